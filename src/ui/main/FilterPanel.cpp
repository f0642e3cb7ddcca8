/*
 * Builds the main window's filter page and moves its state to and from plain values. The
 * constructor stacks the method panel and common filter in scroll areas, builds three row tabs for
 * the 33 filter rows and a plug-in tab that SetPlugins rebuilds, then adds the total tolerance bar
 * and its buttons. Each row is a tick, an edit that is enabled only while ticked, a "…" button
 * that opens the kind's editor, and a tick that counts the row in the total. Rows() reads every
 * control into a TFilterRows and ShowRows writes one back; BuildChain and LoadChain go through
 * them. SyncTotal must follow any change of the total tick or a row tick, and changes are reported
 * through Modified.
 */
#include "ui/main/FilterPanel.h"

#include "filters/FilterRows.h"
#include "plugins/PluginRegistry.h"
#include "ui/core/QtText.h"
#include "ui/core/RangeBoxes.h"
#include "ui/entry/MethodPanel.h"
#include "ui/filters/CommFilterFrame.h"
#include "ui/filters/FilterDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace qdg::ui {
namespace {

// Rows of each "高级" tab.
constexpr int kTabFirst[4] = {1, 12, 23, 34};

// The total tolerance counts items 0 to 47 (common items and rows), plus one per plug-in row.
constexpr int kTotalItems = 47;
// Tag of the plug-in tab in TabHead, ToggleTabRows and ToggleTabErrs. Row tabs use tags 1 to 3,
// and tag t covers rows kTabFirst[t-1] to kTabFirst[t]-1. For example, tag 2 covers rows 12 to 22,
// and the 34 entry closes tag 3 at row 33.
constexpr int kPluginTab = 4;

} // namespace

// Creates the page's outer layout with the tab's two buttons on top; callers add their scroll area
// below it. Each button captures `tab` and passes it to ToggleTabRows or ToggleTabErrs, and the
// "tag" property records the same number on the widget.
QVBoxLayout* TfraFilterPanel::TabHead(QWidget* page, int tab) {
    auto* outer = new QVBoxLayout(page);
    auto* head = new QHBoxLayout;
    auto* select = new QPushButton(QStringLiteral("选择"), page);
    select->setObjectName(QStringLiteral("btnSelectFlt%1").arg(tab));
    select->setProperty("tag", tab);
    auto* canErr = new QPushButton(QStringLiteral("容错"), page);
    canErr->setObjectName(QStringLiteral("btnCanErr%1").arg(tab));
    canErr->setProperty("tag", tab);
    select->setToolTip(QStringLiteral("选择（或取消选择）本页的全部过滤"));
    canErr->setToolTip(QStringLiteral("本页选中的过滤全部计入（或不计入）总容错"));
    connect(select, &QPushButton::clicked, this, [this, tab] { ToggleTabRows(tab); });
    connect(canErr, &QPushButton::clicked, this, [this, tab] { ToggleTabErrs(tab); });
    head->addWidget(select);
    head->addStretch(1);
    head->addWidget(canErr);
    outer->addLayout(head);
    return outer;
}

// Puts the four controls in columns 0 to 3 of grid line `line`. The edit starts disabled, and only
// the caller's tick handler enables it. Only the tolerance tick is wired here, and it reports a
// user click as Modified; callers connect the tick and the button themselves. The button is two
// ellipses wide plus 12 pixels.
TfraFilterPanel::TRow TfraFilterPanel::AddRow(QWidget* box, QGridLayout* grid, int line, const QString& caption,
                                              const QString& checkName, const QString& editName,
                                              const QString& buttonName, const QString& errName) {
    TRow row;
    row.Check = new QCheckBox(caption, box);
    row.Check->setObjectName(checkName);
    row.Edit = new QLineEdit(box);
    row.Edit->setObjectName(editName);
    row.Edit->setEnabled(false);
    row.Button = new QPushButton(QStringLiteral("…"), box);
    row.Button->setObjectName(buttonName);
    row.Button->setFixedWidth(row.Button->fontMetrics().horizontalAdvance(QStringLiteral("……")) + 12);
    row.Err = new QCheckBox(box);
    row.Err->setObjectName(errName);
    row.Err->setToolTip(QStringLiteral("计入总容错"));
    grid->addWidget(row.Check, line, 0);
    grid->addWidget(row.Edit, line, 1);
    grid->addWidget(row.Button, line, 2);
    grid->addWidget(row.Err, line, 3);
    connect(row.Err, &QCheckBox::clicked, this, &TfraFilterPanel::Modified);
    return row;
}

// Both lookups read the same KindOfRow record. The kind name selects the row's editor and is
// passed to StoreRow; the caption labels the tick.
const char* TfraFilterPanel::RowKind(int row) {
    return KindOfRow(row)->Name;
}
const char* TfraFilterPanel::RowCaption(int row) {
    return KindOfRow(row)->Caption;
}

// The tab order is method, common, 高级A to C, plug-ins; the tolerance bar and the button row go
// below the tabs.
TfraFilterPanel::TfraFilterPanel(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("pgcFilter"));

    auto* chipPage = new QWidget(tabs_);
    auto* chipLayout = new QVBoxLayout(chipPage);
    chkDoChip_ = new QCheckBox(QStringLiteral("使用原单处理对投注复式进行处理"), chipPage);
    chkDoChip_->setObjectName(QStringLiteral("chkDoChip"));
    method_ = new TfraChipMethod(chipPage);
    method_->setObjectName(QStringLiteral("fraMethod"));
    chipLayout->addWidget(chkDoChip_);
    chipLayout->addWidget(method_, 1);
    auto* chipScroll = new QScrollArea(tabs_);
    chipScroll->setWidget(chipPage);
    chipScroll->setWidgetResizable(true);
    tabs_->addTab(chipScroll, QStringLiteral("原单处理"));

    common_ = new TfrmCommFlt(tabs_);
    auto* commonScroll = new QScrollArea(tabs_);
    commonScroll->setWidget(common_);
    commonScroll->setWidgetResizable(true);
    tabs_->addTab(commonScroll, QStringLiteral("常规过滤"));

    // Row tabs get tags 1 to 3 and their row ranges from kTabFirst; for example, t = 0 builds rows
    // 1 to 11 as "高级A".
    static const char* const tabNames[3] = {"高级A", "高级B", "高级C"};
    for (int t = 0; t < 3; ++t)
        tabs_->addTab(BuildRowTab(t + 1, kTabFirst[t], kTabFirst[t + 1] - 1), Q(tabNames[t]));
    BuildPluginTab();
    layout->addWidget(tabs_, 1);

    auto* total = new QHBoxLayout;
    chkTotalErr_ = new QCheckBox(QStringLiteral("总容错"), this);
    chkTotalErr_->setObjectName(QStringLiteral("chkTotalErr"));
    cbxTotalErr1_ = new QComboBox(this);
    cbxTotalErr1_->setObjectName(QStringLiteral("cbxTotalErr1"));
    cbxTotalErr2_ = new QComboBox(this);
    cbxTotalErr2_->setObjectName(QStringLiteral("cbxTotalErr2"));
    // Fills the combo boxes before any index is set, because they start empty. With no plug-ins
    // each box holds "0" to "47", so the default range is 0 to 4.
    FillTotalRange();
    cbxTotalErr1_->setCurrentIndex(0);
    cbxTotalErr2_->setCurrentIndex(4);
    KeepRangeOrdered(cbxTotalErr1_, cbxTotalErr2_);
    total->addWidget(chkTotalErr_);
    total->addWidget(cbxTotalErr1_);
    lblTotalErr_ = new QLabel(QStringLiteral("≤总容错≤"), this);
    lblTotalErr_->setObjectName(QStringLiteral("lblTotalErr"));
    lblTotalErr_->setCursor(Qt::PointingHandCursor);
    lblTotalErr_->setToolTip(QStringLiteral("点击打开总容错助手"));
    lblTotalErr_->installEventFilter(this);
    total->addWidget(lblTotalErr_);
    total->addWidget(cbxTotalErr2_);
    total->addStretch(1);
    btnFilter_ = new QPushButton(QStringLiteral("处理"), this);
    btnFilter_->setObjectName(QStringLiteral("btnFilter"));
    auto* addModel = new QPushButton(QStringLiteral("加入模型管家"), this);
    addModel->setObjectName(QStringLiteral("btnAddToModel"));
    auto* models = new QPushButton(QStringLiteral("模型管家"), this);
    models->setObjectName(QStringLiteral("btnFltModel"));
    auto* menuButton = new QPushButton(QStringLiteral("过滤操作"), this);
    menuButton->setObjectName(QStringLiteral("btnFilterMenu"));
    popFilter_ = new QMenu(menuButton);
    popFilter_->setObjectName(QStringLiteral("popFilter"));
    menuButton->setMenu(popFilter_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnFilter_);
    buttons->addWidget(addModel);
    buttons->addWidget(models);
    buttons->addStretch(1);
    buttons->addWidget(menuButton);
    layout->addLayout(total);
    layout->addLayout(buttons);

    // SyncTotal runs before Modified, so the tolerance ticks and combo boxes are enabled or
    // disabled before listeners read the panel.
    connect(chkTotalErr_, &QCheckBox::toggled, this, [this] {
        SyncTotal();
        emit Modified();
    });
    connect(cbxTotalErr1_, &QComboBox::activated, this, &TfraFilterPanel::Modified);
    connect(cbxTotalErr2_, &QComboBox::activated, this, &TfraFilterPanel::Modified);
    connect(common_, &TfrmCommFlt::Modified, this, &TfraFilterPanel::Modified);
    connect(method_, &TfraChipMethod::Modified, this, &TfraFilterPanel::Modified);
    connect(chkDoChip_, &QCheckBox::clicked, this, &TfraFilterPanel::Modified);
    // The total tick starts unchecked, so this first call disables both combo boxes and the common
    // frame's total part.
    SyncTotal();
}

// The label is not a button, so a left-button release on it is taken here, turned into
// TotalAideRequested and consumed. Other events and objects pass to the base filter.
bool TfraFilterPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblTotalErr_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        emit TotalAideRequested();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TfraFilterPanel::FillTotalRange() {
    // Refilled quietly: the emptied boxes must not pull each other's bound along.
    const QSignalBlocker quiet1(cbxTotalErr1_), quiet2(cbxTotalErr2_);
    // The inclusive loop gives kTotalItems + PluginCount() + 1 entries; with two plug-ins that is
    // "0" to "49". A kept index beyond the new last entry is clamped to it, so removing plug-ins
    // cannot leave a bound past the range.
    for (QComboBox* box : {cbxTotalErr1_, cbxTotalErr2_}) {
        const int keep = box->currentIndex();
        box->clear();
        for (int i = 0; i <= kTotalItems + PluginCount(); ++i)
            box->addItem(QString::number(i));
        if (keep >= 0) box->setCurrentIndex(std::min(keep, box->count() - 1));
    }
}

// A placeholder label fills the box until SetPlugins replaces its layout and children.
void TfraFilterPanel::BuildPluginTab() {
    auto* page = new QWidget(tabs_);
    page->setObjectName(QStringLiteral("tsDllFlt"));
    QVBoxLayout* outer = TabHead(page, kPluginTab);
    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("scbDllDlt"));
    scroll->setWidgetResizable(true);
    pluginBox_ = new QWidget(scroll);
    auto* grid = new QGridLayout(pluginBox_);
    grid->setVerticalSpacing(2);
    grid->addWidget(new QLabel(QStringLiteral("没有已注册的过滤插件。"), pluginBox_), 0, 0);
    grid->setRowStretch(1, 1);
    scroll->setWidget(pluginBox_);
    outer->addWidget(scroll, 1);
    tabs_->addTab(page, QStringLiteral("过滤插件"));
}

// Deletes the old grid and the box's direct child widgets, then rebuilds one row per entry. The
// ticks and texts of the previous rows go with them, so a chain must be shown again afterwards.
// plugins_ and pluginRows_ are filled in the same loop, so index i names the same plug-in in both.
void TfraFilterPanel::SetPlugins(const std::vector<TDllFltInfo>& plugins) {
    delete pluginBox_->layout();
    qDeleteAll(pluginBox_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    pluginRows_.clear();
    plugins_.clear();
    auto* grid = new QGridLayout(pluginBox_);
    grid->setVerticalSpacing(2);
    if (plugins.empty()) grid->addWidget(new QLabel(QStringLiteral("没有已注册的过滤插件。"), pluginBox_), 0, 0);
    for (std::size_t i = 0; i < plugins.size(); ++i) {
        const int n = static_cast<int>(i);
        plugins_.emplace_back(plugins[i].Name, plugins[i].File);
        TRow row = AddRow(pluginBox_, grid, n, Q(plugins[i].Name), QStringLiteral("chkDllFlt%1").arg(n),
                          QStringLiteral("edtDllFlt%1").arg(n), QStringLiteral("btnDllFlt%1").arg(n),
                          QStringLiteral("chkDllError%1").arg(n));
        row.Check->setToolTip(Q(plugins[i].Name));
        // A plug-in's text is changed only through its "…" dialog, unlike row edits, which also
        // accept typing.
        row.Edit->setReadOnly(true);
        row.Button->setToolTip(Q(plugins[i].Name + "&_&" + plugins[i].File));
        connect(row.Check, &QCheckBox::toggled, this, [this, n](bool on) {
            PluginEdit(n)->setEnabled(on);
            SyncTotal();
            emit Modified();
        });
        connect(row.Button, &QPushButton::clicked, this, [this, n] { EditPlugin(n); });
        pluginRows_.push_back(row);
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(std::max<int>(1, static_cast<int>(plugins.size())), 1);
    // The total range grows or shrinks by one entry per plug-in, and SyncTotal applies the current
    // total tick to the new tolerance ticks.
    FillTotalRange();
    SyncTotal();
}

// With no editor set, the button does nothing. The text is resolved, edited, and stored again
// under the plug-in's name, or converted by TFilter::LinesToStored when no StoreRow is set. On
// cancel the edit keeps its text and no Modified is sent.
void TfraFilterPanel::EditPlugin(int i) {
    if (!pluginEditor_) return;
    const auto& [name, library] = plugins_[static_cast<std::size_t>(i)];
    std::string settings = S(PluginEdit(i)->text());
    if (ResolveRow) settings = ResolveRow(settings);
    if (!pluginEditor_(this, name, library, settings)) return;
    PluginEdit(i)->setText(Q(StoreRow ? StoreRow(settings, name) : TFilter::LinesToStored(settings)));
    emit Modified();
}

QWidget* TfraFilterPanel::BuildRowTab(int tab, int firstRow, int lastRow) {
    auto* page = new QWidget(tabs_);
    QVBoxLayout* outer = TabHead(page, tab);

    auto* scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    auto* box = new QWidget(scroll);
    auto* grid = new QGridLayout(box);
    grid->setVerticalSpacing(2);
    // The columns say what they are: the tick, the settings, and the tick
    // that counts a row in the total tolerance.
    const std::pair<int, const char*> heads[] = {{0, "选择过滤"}, {1, "过滤条件"}, {3, "容错"}};
    for (const auto& [column, text] : heads) {
        auto* label = new QLabel(QString::fromUtf8(text), box);
        label->setStyleSheet(QStringLiteral("color: #555;"));
        grid->addWidget(label, 0, column);
    }
    for (int r = firstRow; r <= lastRow; ++r) {
        TRow& row = rows_[Index(r)];
        row = AddRow(box, grid, r - firstRow + 1, Q(RowCaption(r)), QStringLiteral("chkSupFlt%1").arg(r),
                     QStringLiteral("edtSupFlt%1").arg(r), QStringLiteral("btnSupFlt%1").arg(r),
                     QStringLiteral("chkSupFltErr%1").arg(r));
        row.Check->setToolTip(Q(RowKind(r)));
        row.Button->setToolTip(Q(RowKind(r)));
        connect(row.Check, &QCheckBox::toggled, this, [this, r](bool on) {
            // A tick that is disabled keeps its edit disabled even when checked, so only usable
            // rows accept typing.
            RowEdit(r)->setEnabled(on && RowBox(r)->isEnabled());
            SyncTotal();
            emit Modified();
        });
        // Only typing emits textEdited; setText from the dialog or from ShowRows does not, which
        // is why EditRowWith sends Modified itself.
        connect(row.Edit, &QLineEdit::textEdited, this, &TfraFilterPanel::Modified);
        connect(row.Button, &QPushButton::clicked, this, [this, r] { EditRow(r); });
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(lastRow - firstRow + 1, 1);
    scroll->setWidget(box);
    outer->addWidget(scroll, 1);
    return page;
}

// A tolerance tick is usable only while the total is on and its own row is ticked. Its checked
// state is left as it is, so it keeps counting in Rows() while disabled.
void TfraFilterPanel::SyncTotal() {
    const bool on = chkTotalErr_->isChecked();
    common_->SetTotalEnabled(on);
    for (int r = 1; r <= kRows; ++r)
        RowErrBox(r)->setEnabled(on && RowBox(r)->isChecked());
    for (int i = 0; i < PluginCount(); ++i)
        PluginErrBox(i)->setEnabled(on && PluginBox(i)->isChecked());
    cbxTotalErr1_->setEnabled(on);
    cbxTotalErr2_->setEnabled(on);
}

// The new state is the inverse of the first enabled row's tick. For example, in rows 12 to 22 with
// row 12 disabled and row 13 ticked, every enabled row becomes unticked. Each changed tick raises
// toggled, whose handler sends Modified, so no separate emit is needed.
void TfraFilterPanel::ToggleTabRows(int tab) {
    if (tab == kPluginTab) {
        if (PluginCount() == 0) return;
        const bool on = !PluginBox(0)->isChecked();
        for (int i = 0; i < PluginCount(); ++i)
            PluginBox(i)->setChecked(on);
        return;
    }
    // Rows of kinds not built yet keep their state: they cannot be ticked.
    const int first = kTabFirst[tab - 1], last = kTabFirst[tab] - 1;
    int lead = first;
    while (lead <= last && !RowBox(lead)->isEnabled())
        ++lead;
    if (lead > last) return;
    const bool on = !RowBox(lead)->isChecked();
    for (int r = lead; r <= last; ++r)
        if (RowBox(r)->isEnabled()) RowBox(r)->setChecked(on);
}

// Unlike ToggleTabRows, this flips against the tab's first row whether or not it is enabled, and
// it sets every tolerance tick, disabled ones included. setChecked does not raise clicked, so
// Modified is sent once here.
void TfraFilterPanel::ToggleTabErrs(int tab) {
    if (tab == kPluginTab) {
        if (PluginCount() == 0) return;
        const bool on = !PluginErrBox(0)->isChecked();
        for (int i = 0; i < PluginCount(); ++i)
            PluginErrBox(i)->setChecked(on);
        emit Modified();
        return;
    }
    const int first = kTabFirst[tab - 1], last = kTabFirst[tab] - 1;
    const bool on = !RowErrBox(first)->isChecked();
    for (int r = first; r <= last; ++r)
        RowErrBox(r)->setChecked(on);
    emit Modified();
}

// ResolveRow, when set, expands the stored text before the dialog sees it.
void TfraFilterPanel::EditRow(int row) {
    std::string stored = S(RowEdit(row)->text());
    if (ResolveRow) stored = ResolveRow(stored);
    EditRowWith(row, std::move(stored));
}

// A window-supplied rowEditor_ takes priority over the kind's default editor. The text is written
// back only on OK, and it passes through StoreRow keyed by the row's kind when StoreRow is set.
void TfraFilterPanel::EditRowWith(int row, std::string stored) {
    const bool ok =
        rowEditor_ ? rowEditor_(this, RowKind(row), stored) : FilterEditorOf(RowKind(row))(this, RowKind(row), stored);
    if (!ok) return;
    RowEdit(row)->setText(Q(StoreRow ? StoreRow(stored, RowKind(row)) : stored));
    emit Modified();
}

// The bounds are read from the combo texts; these equal the indices because entry i shows i.
TFilterRows TfraFilterPanel::Rows() const {
    TFilterRows rows;
    rows.Common = common_->ComposeSettings();
    rows.CommonTotalItems = common_->ComposeTotalItems();
    rows.CommonUnticked = common_->ComposeUnticked();
    for (int r = 1; r <= kRows; ++r)
        rows.Row(r) = {RowBox(r)->isChecked(), S(RowEdit(r)->text()), RowErrBox(r)->isChecked()};
    for (int i = 0; i < PluginCount(); ++i)
        rows.Plugins.push_back({plugins_[static_cast<std::size_t>(i)].first,
                                plugins_[static_cast<std::size_t>(i)].second,
                                {PluginBox(i)->isChecked(), S(PluginEdit(i)->text()), PluginErrBox(i)->isChecked()}});
    rows.TotalOn = chkTotalErr_->isChecked();
    rows.TotalMin = cbxTotalErr1_->currentText().toInt();
    rows.TotalMax = cbxTotalErr2_->currentText().toInt();
    return rows;
}

// The bounds are set by index, which matches Rows() for the same reason. A row that is unticked in
// `rows` keeps its own tolerance tick, and it keeps its text when the stored one is empty.
void TfraFilterPanel::ShowRows(const TFilterRows& rows) {
    chkTotalErr_->setChecked(rows.TotalOn);
    cbxTotalErr1_->setCurrentIndex(rows.TotalMin);
    cbxTotalErr2_->setCurrentIndex(rows.TotalMax);
    common_->LoadSettings(rows.Common);
    common_->LoadUnticked(rows.CommonUnticked);
    common_->LoadTotalItems(rows.CommonTotalItems);
    for (int r = 1; r <= kRows; ++r) {
        const TFilterRows::TRow& row = rows.Row(r);
        RowBox(r)->setChecked(row.Ticked);
        // An unticked row shows the settings kept for it, else keeps its own.
        if (!row.Ticked) {
            if (!row.Text.empty()) RowEdit(r)->setText(Q(row.Text));
            continue;
        }
        RowEdit(r)->setText(Q(row.Text));
        RowErrBox(r)->setChecked(row.InTotal);
    }
    // Plug-ins are matched by name, not by position. A registered plug-in missing from `rows` is
    // unticked and keeps its text, and entries naming unregistered plug-ins are ignored.
    for (int i = 0; i < PluginCount(); ++i) {
        const std::string& name = plugins_[static_cast<std::size_t>(i)].first;
        const auto found = std::find_if(rows.Plugins.begin(), rows.Plugins.end(),
                                        [&name](const TFilterRows::TPluginRow& p) { return p.Name == name; });
        const bool ticked = found != rows.Plugins.end() && found->Row.Ticked;
        PluginBox(i)->setChecked(ticked);
        if (!ticked) {
            if (found != rows.Plugins.end() && !found->Row.Text.empty()) PluginEdit(i)->setText(Q(found->Row.Text));
            continue;
        }
        PluginEdit(i)->setText(Q(found->Row.Text));
        PluginErrBox(i)->setChecked(found->Row.InTotal);
    }
    // Runs once more, because unchanged ticks raise no toggled and so would not call SyncTotal.
    SyncTotal();
}

// Builds from a fresh snapshot of the controls, so it sees exactly what Rows() would return.
bool TfraFilterPanel::BuildChain(TFilterFactory& factory) const {
    return BuildChainFromRows(Rows(), factory);
}

// RowsFromChain receives StoreRow so that loaded settings take the same stored form as edited
// ones.
void TfraFilterPanel::LoadChain(const TFilterFactory& factory) {
    ShowRows(RowsFromChain(factory, StoreRow));
}

// The total range boxes keep their values; only the total tick is cleared, and SyncTotal then
// disables them.
void TfraFilterPanel::ClearAllRows() {
    common_->UntickAll();
    for (int r = 1; r <= kRows; ++r) {
        RowBox(r)->setChecked(false);
        RowEdit(r)->clear();
        RowErrBox(r)->setChecked(false);
    }
    for (int i = 0; i < PluginCount(); ++i) {
        PluginBox(i)->setChecked(false);
        PluginEdit(i)->clear();
        PluginErrBox(i)->setChecked(false);
    }
    chkTotalErr_->setChecked(false);
    SyncTotal();
}

} // namespace qdg::ui
