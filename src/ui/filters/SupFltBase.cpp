/*
 * Base dialog for filters whose settings are a list of condition lines. `lines_` holds the text
 * and `list_` only mirrors it: every edit changes `lines_` and then calls Refill, which rebuilds
 * the whole view and clears the selection. Editing methods that want a row highlighted call
 * SelectLine afterwards. Subclasses fill the editor area and supply ComposeLine, ShowLine and
 * Decorate, and may replace LineColumns and BoundLimits. Settings round-trip through LoadOwn,
 * which splits the stored text, and ComposeOwn, which joins it with CRLF.
 */
#include "config/SettingsKeys.h"
#include "filters/Filter.h"
#include "filters/FilterDialogModel.h"
#include "filters/FilterKinds.h"
#include "ui/core/BusyCursor.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "ui/filters/FilterDialogBase.h"
#include "ui/stats/BatFltSet.h"

#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace qdg::ui {

// Uses a single headerless column; the counter template's two placeholders are filled by Refill
// and LineSelected.
TfrmSupFltBase::TfrmSupFltBase(QWidget* parent, const std::string& kind, int helpTopic)
    : TfrmFltBase(parent, kind, helpTopic), counter_(QStringLiteral("当前序号/总数：%1/%2")) {
    Build({});
}

// Non-empty `columns` become header labels. `counter` must contain two `%n` placeholders: the
// 1-based current row and the line count.
TfrmSupFltBase::TfrmSupFltBase(QWidget* parent, const std::string& kind, int helpTopic, const QStringList& columns,
                               const QString& counter)
    : TfrmFltBase(parent, kind, helpTopic), counter_(counter) {
    Build(columns);
}

// Differs from its base only in the counter caption.
TfrmSupFltBase2::TfrmSupFltBase2(QWidget* parent, const std::string& kind, int helpTopic, const QStringList& columns)
    : TfrmSupFltBase(parent, kind, helpTopic, columns, QStringLiteral("当前序号/条件个数：%1/%2")) {}

// Layout runs left to right: the editor area (stretch 2), a column of buttons, then the list with
// its counter and note (stretch 3). `editorArea_` is left empty for the subclass to fill.
void TfrmSupFltBase::Build(const QStringList& columns) {
    auto* row = new QHBoxLayout;
    editorArea_ = new QVBoxLayout;
    row->addLayout(editorArea_, 2);

    const auto button = [this](const char* caption, const char* name) {
        return NamedButton(this, Q(caption), Q(name));
    };
    auto* buttons = new QVBoxLayout;
    QPushButton* add = button("添加 =>", "btnAdd");
    btnReplace_ = button("替换 >= ", "btnReplace");
    QPushButton* remove = button("删除 <=", "btnDelete");
    QPushButton* removeAll = button("全删 <<", "btnDeleteAll");
    for (QPushButton* b : {add, btnReplace_, remove, removeAll})
        buttons->addWidget(b);
    buttons->addStretch(1);
    struct TStepper {
        const char* Caption;
        const char* Name;
        bool Upper;
        int Delta;
    };
    // Each stepper's struct is captured by value, so the click handler keeps its Upper and Delta
    // after the loop ends.
    for (const TStepper& s : {TStepper{"下限加1", "btnMinInc", false, 1}, TStepper{"下限减1", "btnMinDec", false, -1},
                              TStepper{"上限加1", "btnMaxInc", true, 1}, TStepper{"上限减1", "btnMaxDec", true, -1}}) {
        QPushButton* b = button(s.Caption, s.Name);
        connect(b, &QPushButton::clicked, this, [this, s] { StepBounds(s.Upper, s.Delta); });
        buttons->addWidget(b);
        steppers_.push_back(b);
    }
    // Hidden until ShowErrorBoundToggle. StepBounds honours its checked state only while it is
    // visible.
    btnErrBound_ = button("容错范围", "btnErrBound");
    btnErrBound_->setCheckable(true);
    btnErrBound_->hide();
    btnBatFltAide_ = button("▲批量过滤助手", "btnBatFltAide");
    btnBatFltAide_->hide();
    connect(btnBatFltAide_, &QPushButton::clicked, this, &TfrmSupFltBase::RunBatchAssistant);
    buttons->addWidget(btnErrBound_);
    buttons->addWidget(btnBatFltAide_);
    row->addLayout(buttons);

    auto* listColumn = new QVBoxLayout;
    list_ = new QTreeWidget(this);
    list_->setObjectName(columns.isEmpty() ? QStringLiteral("lstFilter") : QStringLiteral("lvwFilter"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    if (columns.isEmpty()) {
        list_->setHeaderHidden(true);
        list_->setColumnCount(1);
    } else {
        list_->setHeaderLabels(columns);
        list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    }
    listColumn->addWidget(list_, 1);
    lblFltCountInfo_ = new QLabel(counter_.arg(0).arg(0), this);
    lblFltCountInfo_->setObjectName(QStringLiteral("lblFltCountInfo"));
    listColumn->addWidget(lblFltCountInfo_);
    lblNote_ = new QLabel(QStringLiteral("注：不符合以上条件的投注将被滤除"), this);
    lblNote_->setObjectName(QStringLiteral("lblNote"));
    lblNote_->setWordWrap(true);
    listColumn->addWidget(lblNote_);
    row->addLayout(listColumn, 3);
    FilterPage()->addLayout(row, 1);

    // Replace stays disabled until a row becomes current, because it needs a row to overwrite.
    btnReplace_->setEnabled(false);
    connect(add, &QPushButton::clicked, this, &TfrmSupFltBase::AddLine);
    connect(btnReplace_, &QPushButton::clicked, this, &TfrmSupFltBase::ReplaceLine);
    connect(remove, &QPushButton::clicked, this, &TfrmSupFltBase::DeleteSelected);
    connect(removeAll, &QPushButton::clicked, this, &TfrmSupFltBase::DeleteAll);
    // Double-clicking a row deletes every selected row, not only the clicked one.
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &TfrmSupFltBase::DeleteSelected);
    connect(list_, &QTreeWidget::currentItemChanged, this, &TfrmSupFltBase::LineSelected);

    QPushButton* byValidate = button("删除选定过滤条件", "btnDeleteByValidate");
    // Inserted just before the last widget already in the simulation button row.
    SimulationButtons()->insertWidget(SimulationButtons()->count() - 1, byValidate);
    connect(byValidate, &QPushButton::clicked, this, [this] {
        // Explanation line i is condition i; the tolerance lines after them remove nothing.
        std::vector<int> rows = SelectedSimulationRows();
        // Only rows below `lines_.size()` are conditions and are erased, walking backwards through
        // the list so each earlier index still names the same line.
        std::vector<int> conditions;
        for (int r : rows)
            if (r < static_cast<int>(lines_.size())) conditions.push_back(r);
        for (auto it = conditions.rbegin(); it != conditions.rend(); ++it)
            lines_.erase(lines_.begin() + *it);
        RemoveSimulationRows(conditions);
        Refill();
    });
}

// Default view: a single column holding the whole line.
QStringList TfrmSupFltBase::LineColumns(const std::string& line) const {
    return {Q(line)};
}

// Default limits of 0 and 8 for every line; StepBounds passes them to the model, and a subclass
// may set them per line.
void TfrmSupFltBase::BoundLimits(const std::string& /*line*/, int& lowest, int& highest) const {
    lowest = 0;
    highest = 8;
}

// Lines are joined with CRLF and nothing is appended at the end, e.g. {"a","b"} gives "a\r\nb". An
// empty list gives an empty string.
std::string TfrmSupFltBase::ComposeOwn() const {
    std::string text;
    for (std::size_t i = 0; i < lines_.size(); ++i)
        text += (i ? "\r\n" : "") + lines_[i];
    return text;
}

// Empty lines are dropped, so blank lines in the stored text never become conditions.
void TfrmSupFltBase::LoadOwn(const std::string& text) {
    lines_.clear();
    for (std::string& line : TFilter::SplitSettings(TFilter::StoredToLines(text)))
        if (!line.empty()) lines_.push_back(std::move(line));
    Refill();
}

// Returned ascending; DeleteSelected relies on this to erase from the back and to use the front as
// the first deleted row.
std::vector<int> TfrmSupFltBase::SelectedLines() const {
    std::vector<int> rows;
    for (QTreeWidgetItem* item : list_->selectedItems())
        rows.push_back(list_->indexOfTopLevelItem(item));
    std::sort(rows.begin(), rows.end());
    return rows;
}

// With the FltItemHint setting non-zero, each row gets its full line as a tooltip.
void TfrmSupFltBase::Refill() {
    const bool hints = ReadSettingInt(keys::FltItemHint) != 0;
    // Blocks list signals while rebuilding, so clearing and refilling does not fire LineSelected
    // or a subclass's itemChanged handler against a half-built list.
    const QSignalBlocker block(list_);
    list_->clear();
    // Each row is complete (its check box among it) before the view lays it
    // out: rows decorated after insertion were painted without their box.
    QList<QTreeWidgetItem*> items;
    for (const std::string& line : lines_) {
        auto* item = new QTreeWidgetItem(LineColumns(line));
        if (hints) item->setToolTip(0, Q(line));
        Decorate(item, line);
        items.push_back(item);
    }
    list_->addTopLevelItems(items);
    list_->viewport()->update();
    btnReplace_->setEnabled(false);
    // No row is current after a rebuild, so the counter reads 0/N.
    lblFltCountInfo_->setText(counter_.arg(0).arg(lines_.size()));
}

// Out-of-range indexes are ignored, e.g. -1 after the last line was deleted.
void TfrmSupFltBase::SelectLine(int index) {
    if (index < 0 || index >= list_->topLevelItemCount()) return;
    list_->clearSelection();
    QTreeWidgetItem* item = list_->topLevelItem(index);
    list_->setCurrentItem(item);
    item->setSelected(true);
    // Called directly because setCurrentItem emits no change when the item was already current,
    // and the editors must still show the line.
    LineSelected();
}

// The counter shows the row 1-based: the third of five lines gives "3/5".
void TfrmSupFltBase::LineSelected() {
    const int index = list_->indexOfTopLevelItem(list_->currentItem());
    if (index < 0) return;
    btnReplace_->setEnabled(true);
    lblFltCountInfo_->setText(counter_.arg(index + 1).arg(lines_.size()));
    ShowLine(lines_[static_cast<std::size_t>(index)]);
}

void TfrmSupFltBase::AppendLine(const std::string& line) {
    lines_.push_back(line);
    Refill();
    SelectLine(static_cast<int>(lines_.size()) - 1);
}

// An empty batch returns early, keeping the current selection.
void TfrmSupFltBase::AppendLines(const std::vector<std::string>& lines) {
    if (lines.empty()) return;
    lines_.insert(lines_.end(), lines.begin(), lines.end());
    Refill();
    SelectLine(static_cast<int>(lines_.size()) - 1);
}

// Replaces every line without selecting any, so the counter restarts at 0.
void TfrmSupFltBase::SetLines(const std::vector<std::string>& lines) {
    lines_ = lines;
    Refill();
}

void TfrmSupFltBase::SetListNote(const QString& note, const QColor& color) {
    lblNote_->setText(note);
    // An invalid colour clears the style sheet, back to the default text colour.
    lblNote_->setStyleSheet(color.isValid() ? QStringLiteral("color: %1;").arg(color.name()) : QString());
}

// An empty result means the line is accepted. Kinds with no grammar accept every line.
std::string TfrmSupFltBase::LineError(const std::string& line) const {
    const TFilterKind* kind = FindKind(Kind());
    return kind && kind->Grammar ? kind->Grammar->Check(line) : std::string();
}

// Stops at the first bad line, selecting it so the user sees which one the warning is about.
bool TfrmSupFltBase::CheckConditions() {
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (const std::string why = LineError(lines_[i]); !why.empty()) {
            SelectLine(static_cast<int>(i));
            WarnBox(why, this);
            return false;
        }
    return true;
}

void TfrmSupFltBase::AddLine() {
    // ComposeLine returns empty when the editors do not form a valid line; nothing is added then.
    const std::string line = ComposeLine();
    if (line.empty()) return;
    if (const std::string why = LineError(line); !why.empty()) {
        WarnBox(why, this);
        return;
    }
    // The duplicate question is asked only when `askDuplicate_` is set, and its default answer is
    // No.
    if (askDuplicate_ && std::find(lines_.begin(), lines_.end(), line) != lines_.end() &&
        AskBox("当前过滤条件已经存在，确实需要再次添加吗？", QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
               this) != QMessageBox::Yes)
        return;
    AppendLine(line);
}

void TfrmSupFltBase::ReplaceLine() {
    const std::string line = ComposeLine();
    if (line.empty()) return;
    if (const std::string why = LineError(line); !why.empty()) {
        WarnBox(why, this);
        return;
    }
    // The current row counts only if it is also selected; otherwise the composed line is appended
    // instead of replacing anything.
    const int index = list_->currentItem() && list_->currentItem()->isSelected()
                          ? list_->indexOfTopLevelItem(list_->currentItem())
                          : -1;
    if (index < 0) {
        AppendLine(line);
        return;
    }
    lines_[static_cast<std::size_t>(index)] = line;
    Refill();
    SelectLine(index);
}

void TfrmSupFltBase::DeleteSelected() {
    const std::vector<int> rows = SelectedLines();
    if (rows.empty()) return;
    // Erased from the highest index down, so indexes still to be erased stay valid.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        lines_.erase(lines_.begin() + *it);
    Refill();
    // Selects the row that moved into the first deleted position, or the new last row. With five
    // lines, deleting rows 3 and 4 selects min(3, 2) = 2. Deleting everything gives -1, which
    // SelectLine ignores.
    SelectLine(std::min(rows.front(), static_cast<int>(lines_.size()) - 1));
}

void TfrmSupFltBase::DeleteAll() {
    lines_.clear();
    Refill();
}

void TfrmSupFltBase::StepBounds(bool upper, int delta) {
    const std::vector<int> rows = SelectedLines();
    if (rows.empty()) {
        WarnBox("对不起，请选择要修改的过滤条件！", this);
        return;
    }
    // Steps the second (tolerance) bounds only when the toggle is both visible and checked.
    const bool second = !btnErrBound_->isHidden() && btnErrBound_->isChecked();
    const int current = list_->indexOfTopLevelItem(list_->currentItem());
    for (int r : rows) {
        std::string& line = lines_[static_cast<std::size_t>(r)];
        int lowest = 0, highest = 8;
        BoundLimits(line, lowest, highest);
        TFilterDialogModel::StepBounds(line, second, upper, delta, lowest, highest);
    }
    Refill();
    for (int r : rows)
        list_->topLevelItem(r)->setSelected(true);
    if (current >= 0) {
        // NoUpdate restores the current row without collapsing the multi-selection just rebuilt.
        list_->setCurrentItem(list_->topLevelItem(current), 0, QItemSelectionModel::NoUpdate);
        LineSelected();
    }
}

void TfrmSupFltBase::ShowErrorBoundToggle(bool shown) {
    btnErrBound_->setVisible(shown);
}

void TfrmSupFltBase::ShowSteppers(bool shown) {
    for (QPushButton* b : steppers_)
        b->setVisible(shown);
}

void TfrmSupFltBase::ShowBatchAssistant(bool shown, const QString& caption, bool drawsOnly) {
    btnBatFltAide_->setVisible(shown);
    // An empty caption keeps the button's existing text.
    if (!caption.isEmpty()) btnBatFltAide_->setText(caption);
    batchDrawsOnly_ = drawsOnly;
}

void TfrmSupFltBase::RunBatchAssistant() {
    if (lines_.empty()) {
        WarnBox("对不起，当前过滤条件为空！", this);
        return;
    }
    TBatFltSet set;
    if (!TfrmBatFltSet::Ask(this, set, batchDrawsOnly_)) return;
    // Works on a copy; the visible lines change only when AutoSet reports at least one change.
    std::vector<std::string> lines = lines_;
    int changed = 0;
    {
        TBusyCursor busy;
        // If NewFilter returns nothing, `changed` stays 0. The busy cursor lasts only for this
        // block, so it is gone before the message box.
        if (std::unique_ptr<TFilter> filter = NewFilter()) changed = filter->AutoSet(lines, set);
    }
    if (changed > 0) {
        SetLines(lines);
        SelectLine(0);
    }
    // Said for none as well: the user asked and should learn that nothing moved.
    InfoBox("批量过滤助手完成，本次成功更新 " + std::to_string(changed) + " 条过滤条件的参数值！", this);
}

} // namespace qdg::ui
