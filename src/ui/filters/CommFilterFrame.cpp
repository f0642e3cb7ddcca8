/*
 * Builds the common-filter frame as a grid with one row per entry of kCommItems: a tick box, min
 * and max choices, a clickable caption and a tolerance tick. The rows are the only state. The
 * Compose functions write them out as grammar lines or an item list, and the Load functions write
 * text back into them. A caption click, or the batch button, consults the filter assistant and
 * places the proposed ranges through ShowRange. User edits emit Modified.
 */
#include "ui/filters/CommFilterFrame.h"

#include "core/TextUtil.h"
#include "filters/CommFilter.h"
#include "filters/CommGrammar.h"
#include "filters/FilterDialogModel.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/RangeBoxes.h"
#include "ui/stats/BatFltSet.h"
#include "ui/stats/FltAssistant.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace qdg::ui {
namespace {

// findText returns -1 for a value that is not offered, which leaves the box with no current item.
void SelectText(QComboBox* box, const std::string& text) {
    box->setCurrentIndex(box->findText(Q(text)));
}

} // namespace

TfrmCommFlt::TfrmCommFlt(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("fraCommFlt"));
    setToolTip(Q(kCommFilterName));
    auto* grid = new QGridLayout(this);
    grid->setVerticalSpacing(2);
    auto* select = new QPushButton(QStringLiteral("选择"), this);
    select->setObjectName(QStringLiteral("btnSelectFltA"));
    auto* canErr = new QPushButton(QStringLiteral("容错"), this);
    canErr->setObjectName(QStringLiteral("btnCanErrA"));
    auto* batch = new QPushButton(QStringLiteral("↓批量过滤助手"), this);
    batch->setObjectName(QStringLiteral("btnBatFltAide"));
    connect(batch, &QPushButton::clicked, this, &TfrmCommFlt::RunBatchAssistant);
    grid->addWidget(select, 0, 0);
    grid->addWidget(batch, 0, 1, 1, 3);
    grid->addWidget(canErr, 0, 4);
    // Rows are numbered from 1 so they match the grid rows below the button row. rows_ and
    // kCommItems are indexed from 0.
    for (int i = 1; i <= kRows; ++i) {
        const TCommItem& item = kCommItems[i - 1];
        TRow& row = rows_[static_cast<std::size_t>(i - 1)];
        row.Check = new QCheckBox(this);
        row.Check->setObjectName(QStringLiteral("chkComm%1").arg(i));
        row.Check->setToolTip(Q(item.Name));
        row.Min = new QComboBox(this);
        row.Min->setObjectName(QStringLiteral("cbxMin%1").arg(i));
        row.Max = new QComboBox(this);
        row.Max->setObjectName(QStringLiteral("cbxMax%1").arg(i));
        // Min and max offer the same integers, from OfferMin to OfferMax. The initial values are
        // then selected by their text.
        for (int v = item.OfferMin; v <= item.OfferMax; ++v) {
            row.Min->addItem(QString::number(v));
            row.Max->addItem(QString::number(v));
        }
        SelectText(row.Min, std::to_string(item.InitMin));
        SelectText(row.Max, std::to_string(item.InitMax));
        KeepRangeOrdered(row.Min, row.Max);
        row.Caption = new QLabel(QStringLiteral("≤%1≤").arg(Q(item.Name)), this);
        row.Caption->setObjectName(QStringLiteral("lblCommFlt%1").arg(i));
        row.Caption->setAlignment(Qt::AlignCenter);
        // A click on the item asks the filter assistant for its range.
        row.Caption->setCursor(Qt::PointingHandCursor);
        row.Caption->setToolTip(QStringLiteral("过滤助手：%1的历史取值").arg(Q(item.Name)));
        // The frame filters the caption's events so that a left-button release reaches
        // eventFilter.
        row.Caption->installEventFilter(this);
        row.CanErr = new QCheckBox(this);
        row.CanErr->setObjectName(QStringLiteral("chkCanErr%1").arg(i));
        row.CanErr->setToolTip(QStringLiteral("计入总容错"));
        grid->addWidget(row.Check, i, 0);
        grid->addWidget(row.Min, i, 1);
        grid->addWidget(row.Caption, i, 2);
        grid->addWidget(row.Max, i, 3);
        grid->addWidget(row.CanErr, i, 4);
        // Any change of the tick, whether by the user or by code, refreshes the row and emits
        // Modified.
        connect(row.Check, &QCheckBox::toggled, this, [this, i] {
            RefreshRow(i);
            emit Modified();
        });
        // activated fires only on a user's choice, so bounds that a load or ShowRange selects do
        // not emit here.
        connect(row.Min, &QComboBox::activated, this, &TfrmCommFlt::Modified);
        connect(row.Max, &QComboBox::activated, this, &TfrmCommFlt::Modified);
        connect(row.CanErr, &QCheckBox::clicked, this, &TfrmCommFlt::Modified);
        // Sets the initial enabled state, because toggled fires only on a change.
        RefreshRow(i);
    }
    // Bounds sit next to their statistic; spare width goes to the right.
    grid->setColumnStretch(5, 1);
    grid->setRowStretch(kRows + 1, 1);
    connect(select, &QPushButton::clicked, this, [this] {
        // The first row decides for all rows: if it is ticked, every row is unticked, otherwise
        // every row is ticked. Each change emits Modified through its own toggled handler.
        const bool on = !RowBox(1)->isChecked();
        for (int i = 1; i <= kRows; ++i)
            RowBox(i)->setChecked(on);
    });
    connect(canErr, &QPushButton::clicked, this, [this] {
        // setChecked does not emit clicked, so Modified is emitted once here after all boxes are
        // set.
        const bool on = !ErrBox(1)->isChecked();
        for (int i = 1; i <= kRows; ++i)
            ErrBox(i)->setChecked(on);
        emit Modified();
    });
}

bool TfrmCommFlt::eventFilter(QObject* watched, QEvent* event) {
    // A left-button release on a row caption opens the assistant for that row and consumes the
    // event. Every other event is passed on.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        for (int i = 1; i <= kRows; ++i)
            if (watched == rows_[static_cast<std::size_t>(i - 1)].Caption) {
                AskAssistant(i);
                return true;
            }
    return QFrame::eventFilter(watched, event);
}

// Ticks row i and selects its bounds. For example, a row offering 0 to 8 that is given 2 to 11
// shows 2 to 8.
void TfrmCommFlt::ShowRange(int i, int min, int max) {
    // The proposal may reach past what a row offers: its ends are the nearest offered bounds.
    const auto select = [](QComboBox* box, int value) {
        // The first and last items are taken as the offered range, which holds because the
        // constructor fills them in ascending order.
        const int first = box->itemText(0).toInt(), last = box->itemText(box->count() - 1).toInt();
        SelectText(box, std::to_string(std::clamp(value, first, last)));
    };
    RowBox(i)->setChecked(true);
    select(MinBox(i), min);
    select(MaxBox(i), max);
}

void TfrmCommFlt::AskAssistant(int i) {
    // Nothing changes when the assistant is cancelled or gives no whole range.
    const std::optional<TStatRange> range = TfrmFltAssistant::Ask(this, kCommFilterName, kCommItems[i - 1].Name);
    const std::optional<grammar::TBounds> whole = range ? range->Whole() : std::nullopt;
    if (!whole) return;
    ShowRange(i, whole->Min, whole->Max);
    emit Modified();
}

void TfrmCommFlt::RunBatchAssistant() {
    std::vector<std::string> lines;
    // Collects the non-blank lines of the ticked rows. With none ticked, a warning is shown and
    // nothing more happens.
    for (const std::string& line : TFilter::SplitSettings(ComposeSettings()))
        if (!TrimView(line).empty()) lines.push_back(line);
    if (lines.empty()) {
        WarnBox("对不起，请选择要处理的常用过滤项目！", this);
        return;
    }
    TBatFltSet set;
    // If the batch settings dialog is cancelled, the rows are left untouched.
    if (!TfrmBatFltSet::Ask(this, set, false)) return;
    TCommFilter filter;
    // After AutoSet, each line is parsed again, and its bounds are shown on the row with the same
    // item name.
    const int changed = filter.AutoSet(lines, set);
    for (const std::string& line : lines) {
        const TParsed<TCommLine> parsed = TCommGrammar::Parse(line);
        if (!parsed) continue;
        for (int i = 1; i <= kRows; ++i)
            if (parsed.Value().Item == kCommItems[i - 1].Name)
                ShowRange(i, parsed.Value().Bounds.Min, parsed.Value().Bounds.Max);
    }
    // Modified is emitted only when some condition changed, but the report is shown either way,
    // including a count of zero.
    if (changed > 0) emit Modified();
    InfoBox("批量过滤助手完成，本次成功更新 " + std::to_string(changed) + " 条过滤条件的参数值！", this);
}

// A row's bounds follow its tick. Its tolerance box also requires the total tolerance to be on.
void TfrmCommFlt::RefreshRow(int i) {
    const TRow& row = rows_[static_cast<std::size_t>(i - 1)];
    const bool on = row.Check->isChecked();
    row.Min->setEnabled(on);
    row.Max->setEnabled(on);
    row.CanErr->setEnabled(on && totalOn_);
}

std::string TfrmCommFlt::ComposeSettings() const {
    return Compose([this](int i) { return RowBox(i)->isChecked(); });
}

// Keeps unticked rows whose bounds differ from the initial ones, so the user's choices survive an
// untick. A row left at InitMin to InitMax is not written.
std::string TfrmCommFlt::ComposeUnticked() const {
    return Compose([this](int i) {
        return !RowBox(i)->isChecked() && (MinBox(i)->currentText().toInt() != kCommItems[i - 1].InitMin ||
                                           MaxBox(i)->currentText().toInt() != kCommItems[i - 1].InitMax);
    });
}

// Each row that take accepts becomes one grammar line ending in a semicolon, in row order.
std::string TfrmCommFlt::Compose(const std::function<bool(int row)>& take) const {
    std::string text;
    for (int i = 1; i <= kRows; ++i) {
        if (!take(i)) continue;
        TCommLine v;
        v.Item = kCommItems[i - 1].Name;
        v.Bounds = {MinBox(i)->currentText().toInt(), MaxBox(i)->currentText().toInt()};
        text += TCommGrammar::Format(v) + ";";
    }
    return text;
}

// Returns the first ticked row whose min exceeds its max, described with its bounds. An empty
// result means every ticked row is in order.
std::string TfrmCommFlt::RangeProblem() const {
    for (int i = 1; i <= kRows; ++i) {
        if (!RowBox(i)->isChecked()) continue;
        const int min = MinBox(i)->currentText().toInt(), max = MaxBox(i)->currentText().toInt();
        if (min > max)
            return std::string(kRangeInverted) + "\r\n（" + std::to_string(min) + " ≤ " + kCommItems[i - 1].Name +
                   " ≤ " + std::to_string(max) + "）";
    }
    return {};
}

// Joins item names, each followed by |, such as A|B|. A checked tolerance box is left out while it
// is disabled.
std::string TfrmCommFlt::ComposeTotalItems() const {
    std::string text;
    for (int i = 1; i <= kRows; ++i)
        if (RowBox(i)->isChecked() && ErrBox(i)->isEnabled() && ErrBox(i)->isChecked())
            text += std::string(kCommItems[i - 1].Name) + "|";
    return text;
}

void TfrmCommFlt::LoadSettings(const std::string& settings) {
    // Stored settings may use line breaks or ";" between lines.
    std::vector<TCommLine> lines;
    // Only the first parse error is kept for the warning.
    std::string refused;
    for (const std::string& line : TFilter::SplitSettings(settings)) {
        if (TrimView(line).empty()) continue;
        const TParsed<TCommLine> parsed = TCommGrammar::Parse(line);
        if (parsed)
            lines.push_back(parsed.Value());
        else if (refused.empty())
            refused = parsed.Error();
    }
    // A line the rows cannot show would be dropped at the next save: say so now.
    if (!refused.empty()) WarnBox(refused + "\r\n该条件未能载入常规过滤。", this);
    // Each row takes the first parsed line that names its item. A row with no such line is
    // unticked, and its bounds are left as they were.
    for (int i = 1; i <= kRows; ++i) {
        const TCommLine* found = nullptr;
        for (const TCommLine& line : lines)
            if (line.Item == kCommItems[i - 1].Name) {
                found = &line;
                break;
            }
        RowBox(i)->setChecked(found != nullptr);
        if (!found) continue;
        SelectText(MinBox(i), std::to_string(found->Bounds.Min));
        SelectText(MaxBox(i), std::to_string(found->Bounds.Max));
    }
}

// Only rows unticked at this moment take these bounds, so it relies on LoadSettings having already
// set the ticks.
void TfrmCommFlt::LoadUnticked(const std::string& settings) {
    for (const std::string& line : TFilter::SplitSettings(settings)) {
        const TParsed<TCommLine> parsed = TCommGrammar::Parse(line);
        if (!parsed) continue; // only bounds the rows can show were ever kept
        for (int i = 1; i <= kRows; ++i)
            if (parsed.Value().Item == kCommItems[i - 1].Name && !RowBox(i)->isChecked()) {
                SelectText(MinBox(i), std::to_string(parsed.Value().Bounds.Min));
                SelectText(MaxBox(i), std::to_string(parsed.Value().Bounds.Max));
            }
    }
}

// Ticks each row whose name followed by | occurs in items, which is the format ComposeTotalItems
// writes.
void TfrmCommFlt::LoadTotalItems(const std::string& items) {
    for (int i = 1; i <= kRows; ++i)
        ErrBox(i)->setChecked(items.find(std::string(kCommItems[i - 1].Name) + "|") != std::string::npos);
}

void TfrmCommFlt::UntickAll() {
    for (int i = 1; i <= kRows; ++i)
        RowBox(i)->setChecked(false);
}

// The switch is stored first, because RefreshRow reads it for every row.
void TfrmCommFlt::SetTotalEnabled(bool on) {
    totalOn_ = on;
    for (int i = 1; i <= kRows; ++i)
        RefreshRow(i);
}

} // namespace qdg::ui
