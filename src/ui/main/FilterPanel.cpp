#include "ui/main/FilterPanel.h"

#include "filters/CommFilter.h"
#include "filters/FilterFactory.h"
#include "ui/core/QtText.h"
#include "ui/entry/MethodPanel.h"
#include "ui/filters/CommFilterFrame.h"
#include "ui/filters/PlainFilterEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qdg::ui {
namespace {

struct TRowInfo {
    const char* Caption;
    const char* Kind;
};
constexpr TRowInfo kRowInfo[TfraFilterPanel::kRows] = {
    {"分组场次", "分组场次过滤"},     {"连续场次", "连续场次过滤"},     {"号码和值", "号码和值过滤"},
    {"号码个数", "号码个数过滤"},     {"冷门过滤", "冷门过滤"},         {"定位过滤", "定位过滤"},
    {"号码间隔", "号码间隔过滤"},     {"交集保留", "交集保留"},         {"数字特征", "数字特征过滤"},
    {"特征串", "特征串过滤"},         {"命中场次", "命中场次过滤"},     {"交集滤除", "交集滤除"},
    {"超级媒体", "超级媒体过滤"},     {"断点过滤", "断点过滤"},         {"平均命中", "平均命中过滤"},
    {"号码遗传", "号码遗传过滤"},     {"开奖过滤", "开奖历史过滤"},     {"胜负赔率", "胜负赔率过滤"},
    {"超级对比", "超级媒体对比过滤"}, {"历史排除", "历史指标排除过滤"}, {"进球差", "进球差过滤"},
    {"310个数", "310个数过滤"},       {"单注组合", "单注组合特征过滤"}, {"310命中", "310命中过滤"},
    {"比分过滤", "比分过滤"},         {"比分个数", "比分个数过滤"},     {"冷门比分", "冷门比分过滤"},
    {"波胆赔率", "波胆赔率过滤"},     {"进球赔率", "进球数赔率过滤"},   {"命中组合", "命中组合过滤"},
    {"场数差", "号码场数差过滤"},     {"同对同错", "媒体同对同错过滤"}, {"批量分布", "批量分组分布过滤"},
};

// Rows of each "高级" tab.
constexpr int kTabFirst[4] = {1, 12, 23, 34};

// Plug-in rows come with the plug-in host; each adds one unit of total tolerance.
constexpr int kPluginRows = 0;

} // namespace

const char* TfraFilterPanel::RowKind(int row) {
    return kRowInfo[row - 1].Kind;
}
const char* TfraFilterPanel::RowCaption(int row) {
    return kRowInfo[row - 1].Caption;
}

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
    tabs_->addTab(chipPage, QStringLiteral("原单处理"));

    common_ = new TfrmCommFlt(tabs_);
    auto* commonScroll = new QScrollArea(tabs_);
    commonScroll->setWidget(common_);
    commonScroll->setWidgetResizable(true);
    tabs_->addTab(commonScroll, QStringLiteral("常规过滤"));

    static const char* const tabNames[3] = {"高级A", "高级B", "高级C"};
    for (int t = 0; t < 3; ++t)
        tabs_->addTab(BuildRowTab(t + 1, kTabFirst[t], kTabFirst[t + 1] - 1), Q(tabNames[t]));
    auto* pluginPage = new QWidget(tabs_);
    auto* pluginLayout = new QVBoxLayout(pluginPage);
    pluginLayout->addWidget(new QLabel(QStringLiteral("没有已注册的过滤插件。"), pluginPage));
    pluginLayout->addStretch(1);
    tabs_->addTab(pluginPage, QStringLiteral("过滤插件"));
    layout->addWidget(tabs_, 1);

    auto* total = new QHBoxLayout;
    chkTotalErr_ = new QCheckBox(QStringLiteral("总容错"), this);
    chkTotalErr_->setObjectName(QStringLiteral("chkTotalErr"));
    cbxTotalErr1_ = new QComboBox(this);
    cbxTotalErr1_->setObjectName(QStringLiteral("cbxTotalErr1"));
    cbxTotalErr2_ = new QComboBox(this);
    cbxTotalErr2_->setObjectName(QStringLiteral("cbxTotalErr2"));
    for (int i = 0; i <= 47 + kPluginRows; ++i) {
        cbxTotalErr1_->addItem(QString::number(i));
        cbxTotalErr2_->addItem(QString::number(i));
    }
    cbxTotalErr1_->setCurrentIndex(0);
    cbxTotalErr2_->setCurrentIndex(4);
    total->addWidget(chkTotalErr_);
    total->addWidget(cbxTotalErr1_);
    total->addWidget(new QLabel(QStringLiteral("≤总容错≤"), this));
    total->addWidget(cbxTotalErr2_);
    total->addStretch(1);
    btnFilter_ = new QPushButton(QStringLiteral("处理"), this);
    btnFilter_->setObjectName(QStringLiteral("btnFilter"));
    auto* addModel = new QPushButton(QStringLiteral("加入模型管家"), this);
    addModel->setObjectName(QStringLiteral("btnAddToModel"));
    addModel->setEnabled(false);
    auto* models = new QPushButton(QStringLiteral("模型管家"), this);
    models->setObjectName(QStringLiteral("btnFltModel"));
    models->setEnabled(false);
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

    connect(chkTotalErr_, &QCheckBox::toggled, this, [this] {
        SyncTotal();
        emit Modified();
    });
    connect(cbxTotalErr1_, &QComboBox::activated, this, &TfraFilterPanel::Modified);
    connect(cbxTotalErr2_, &QComboBox::activated, this, &TfraFilterPanel::Modified);
    connect(common_, &TfrmCommFlt::Modified, this, &TfraFilterPanel::Modified);
    connect(method_, &TfraChipMethod::Modified, this, &TfraFilterPanel::Modified);
    connect(chkDoChip_, &QCheckBox::clicked, this, &TfraFilterPanel::Modified);
    SyncTotal();
}

QWidget* TfraFilterPanel::BuildRowTab(int tab, int firstRow, int lastRow) {
    auto* page = new QWidget(tabs_);
    auto* outer = new QVBoxLayout(page);
    auto* head = new QHBoxLayout;
    auto* select = new QPushButton(QStringLiteral("选择"), page);
    select->setObjectName(QStringLiteral("btnSelectFlt%1").arg(tab));
    select->setProperty("tag", tab);
    auto* canErr = new QPushButton(QStringLiteral("容错"), page);
    canErr->setObjectName(QStringLiteral("btnCanErr%1").arg(tab));
    canErr->setProperty("tag", tab);
    connect(select, &QPushButton::clicked, this, [this, tab] { ToggleTabRows(tab); });
    connect(canErr, &QPushButton::clicked, this, [this, tab] { ToggleTabErrs(tab); });
    head->addWidget(select);
    head->addStretch(1);
    head->addWidget(canErr);
    outer->addLayout(head);

    auto* scroll = new QScrollArea(page);
    scroll->setWidgetResizable(true);
    auto* box = new QWidget(scroll);
    auto* grid = new QGridLayout(box);
    grid->setVerticalSpacing(2);
    for (int r = firstRow; r <= lastRow; ++r) {
        TRow& row = rows_[Index(r)];
        row.Check = new QCheckBox(Q(RowCaption(r)), box);
        row.Check->setObjectName(QStringLiteral("chkSupFlt%1").arg(r));
        row.Check->setToolTip(Q(RowKind(r)));
        row.Edit = new QLineEdit(box);
        row.Edit->setObjectName(QStringLiteral("edtSupFlt%1").arg(r));
        row.Edit->setEnabled(false);
        row.Button = new QPushButton(QStringLiteral("…"), box);
        row.Button->setObjectName(QStringLiteral("btnSupFlt%1").arg(r));
        row.Button->setToolTip(Q(RowKind(r)));
        row.Button->setFixedWidth(row.Button->fontMetrics().horizontalAdvance(QStringLiteral("……")) + 12);
        row.Err = new QCheckBox(box);
        row.Err->setObjectName(QStringLiteral("chkSupFltErr%1").arg(r));
        row.Err->setToolTip(QStringLiteral("计入总容错"));
        const int line = r - firstRow;
        grid->addWidget(row.Check, line, 0);
        grid->addWidget(row.Edit, line, 1);
        grid->addWidget(row.Button, line, 2);
        grid->addWidget(row.Err, line, 3);
        connect(row.Check, &QCheckBox::toggled, this, [this, r](bool on) {
            RowEdit(r)->setEnabled(on);
            SyncTotal();
            emit Modified();
        });
        connect(row.Edit, &QLineEdit::textEdited, this, &TfraFilterPanel::Modified);
        connect(row.Err, &QCheckBox::clicked, this, &TfraFilterPanel::Modified);
        connect(row.Button, &QPushButton::clicked, this, [this, r] { EditRow(r); });
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(lastRow - firstRow + 1, 1);
    scroll->setWidget(box);
    outer->addWidget(scroll, 1);
    return page;
}

void TfraFilterPanel::SyncTotal() {
    const bool on = chkTotalErr_->isChecked();
    common_->SetTotalEnabled(on);
    for (int r = 1; r <= kRows; ++r)
        RowErrBox(r)->setEnabled(on && RowBox(r)->isChecked());
    cbxTotalErr1_->setEnabled(on);
    cbxTotalErr2_->setEnabled(on);
}

void TfraFilterPanel::ToggleTabRows(int tab) {
    const int first = kTabFirst[tab - 1], last = kTabFirst[tab] - 1;
    const bool on = !RowBox(first)->isChecked();
    for (int r = first; r <= last; ++r)
        RowBox(r)->setChecked(on);
}

void TfraFilterPanel::ToggleTabErrs(int tab) {
    const int first = kTabFirst[tab - 1], last = kTabFirst[tab] - 1;
    const bool on = !RowErrBox(first)->isChecked();
    for (int r = first; r <= last; ++r)
        RowErrBox(r)->setChecked(on);
    emit Modified();
}

void TfraFilterPanel::EditRow(int row) {
    std::string stored = S(RowEdit(row)->text());
    if (ResolveRow) stored = ResolveRow(stored);
    const bool ok =
        rowEditor_ ? rowEditor_(this, RowKind(row), stored) : EditFilterSettingsPlain(this, RowKind(row), stored);
    if (!ok) return;
    RowEdit(row)->setText(Q(StoreRow ? StoreRow(stored, RowKind(row)) : stored));
    emit Modified();
}

bool TfraFilterPanel::BuildChain(TFilterFactory& factory) const {
    factory.Clear();
    const bool totalOn = chkTotalErr_->isChecked();
    const std::string common = common_->ComposeSettings();
    if (!common.empty()) {
        auto* filter = dynamic_cast<TCommFilter*>(factory.GetFilter(kCommFilterName));
        if (!filter) return false;
        filter->Settings = common;
        filter->TotalItems = common_->ComposeTotalItems();
    }
    for (int r = 1; r <= kRows; ++r) {
        if (!RowBox(r)->isChecked()) continue;
        TFilter* filter = factory.GetFilter(RowKind(r));
        if (!filter) return false;
        filter->Settings = factory.ResolveSettings(S(RowEdit(r)->text()));
        filter->InTotal = RowErrBox(r)->isChecked() && totalOn;
    }
    if (totalOn)
        factory.SetTotal(true, cbxTotalErr1_->currentText().toInt(), cbxTotalErr2_->currentText().toInt());
    else
        factory.SetTotal(false, 0, 0);
    return true;
}

void TfraFilterPanel::LoadChain(const TFilterFactory& factory) {
    chkTotalErr_->setChecked(factory.TotalOn);
    cbxTotalErr1_->setCurrentIndex(factory.TotalMin);
    cbxTotalErr2_->setCurrentIndex(factory.TotalMax);
    const TFilter* common = nullptr;
    for (int i = 0; i < factory.Count(); ++i)
        if (factory.Item(i)->Name == kCommFilterName) common = factory.Item(i);
    if (const auto* c = dynamic_cast<const TCommFilter*>(common)) {
        common_->LoadSettings(c->Settings);
        common_->LoadTotalItems(c->TotalItems);
    } else {
        common_->UntickAll();
    }
    for (int r = 1; r <= kRows; ++r) {
        const TFilter* found = nullptr;
        for (int i = 0; i < factory.Count() && !found; ++i)
            if (factory.Item(i)->Name == RowKind(r)) found = factory.Item(i);
        RowBox(r)->setChecked(found != nullptr);
        if (!found) continue;
        RowEdit(r)->setText(
            Q(StoreRow ? StoreRow(found->Settings, RowKind(r)) : TFilter::LinesToStored(found->Settings)));
        RowErrBox(r)->setChecked(found->InTotal);
    }
    SyncTotal();
}

void TfraFilterPanel::ClearAllRows() {
    common_->UntickAll();
    for (int r = 1; r <= kRows; ++r) {
        RowBox(r)->setChecked(false);
        RowEdit(r)->clear();
        RowErrBox(r)->setChecked(false);
    }
    chkTotalErr_->setChecked(false);
    SyncTotal();
}

} // namespace qdg::ui
