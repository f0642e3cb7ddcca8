/*
 * Builds the main window's bet entry: an issue combo with an end-of-sale label, the
 * TfraLotChipMain grid, a "原式：" summary and a "投注操作" menu button. Selecting an issue goes through
 * IssueChanged, which writes CurIssue to the program context, shows the issue's teams and end
 * time, then calls AfterIssueChanged. Once InstallCallback has run, each grid change goes through
 * ChipChanged, which refreshes the summary, stores the text in the context, marks the project
 * modified and emits Changed. PanelToChip and ChipToPanel move the entry and method-panel settings
 * to and from a TChip.
 */
#include "ui/entry/ChipEntry.h"

#include "bets/Chip.h"
#include "core/AChipFunc.h"
#include "core/Encoding.h"
#include "core/TextUtil.h"
#include "data/Database.h"
#include "data/LotIssue.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "ui/entry/ChipFrames.h"
#include "ui/entry/MethodPanel.h"
#include "workbench/Workbench.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace qdg::ui {

TfraChipEntry::TfraChipEntry(QWidget* parent) : QWidget(parent) {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* issueCaption = new QLabel(QStringLiteral("彩票期号："), this);
    cbxIssue_ = new QComboBox(this);
    cbxIssue_->setObjectName(QStringLiteral("cbxIssue"));
    cbxIssue_->setMinimumContentsLength(8);
    issueCaption->setBuddy(cbxIssue_);
    lblIssueTime_ = new QLabel(this);
    lblIssueTime_->setObjectName(QStringLiteral("lblIssueTime"));
    fraChip_ = new TfraLotChipMain(this);
    fraChip_->setObjectName(QStringLiteral("fraChip"));
    fraChip_->setFrameShape(QFrame::StyledPanel);
    lblChipInfo_ = new QLabel(QStringLiteral("原式："), this);
    lblChipInfo_->setObjectName(QStringLiteral("lblChipInfo"));
    layout->addWidget(issueCaption, 0, 0);
    layout->addWidget(cbxIssue_, 0, 1);
    layout->addWidget(lblIssueTime_, 0, 2);
    layout->setColumnStretch(2, 1);
    btnChipMenu_ = new QPushButton(QStringLiteral("投注操作"), this);
    btnChipMenu_->setObjectName(QStringLiteral("btnChipMenu"));
    popChip_ = new QMenu(btnChipMenu_);
    popChip_->setObjectName(QStringLiteral("popChip"));
    btnChipMenu_->setMenu(popChip_);
    // Each call appends to popChip_, so the order of these lines is the menu order.
    const auto add = [this](const char* caption) { return popChip_->addAction(Q(caption)); };
    menu_.SaveSettings = add("保存投注设置");
    menu_.LoadSettings = add("调出投注设置");
    popChip_->addSeparator();
    menu_.SmartCodes = add("智能选号");
    // The action is created but hidden, so BetMenu never holds a null SmartCodes.
    menu_.SmartCodes->setVisible(false);
    menu_.RandomCodes = add("随机选号");
    menu_.SelectAll = add("选择全部号码");
    menu_.ClearAll = add("清除全部号码");
    popChip_->addSeparator();
    menu_.InputCodes = add("号码录入");
    menu_.RestoreResult = add("投注结果还原");
    popChip_->addSeparator();
    menu_.MediaBackFill = add("媒体回填");
    popChip_->addSeparator();
    menu_.StatCharts = add("数据统计图表");
    menu_.StatCharts->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F2));
    menu_.BetAssistant = add("投注助手");
    menu_.BetAssistant->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));
    // Only the code actions are wired here; the other actions are left to the window to connect.
    connect(menu_.SmartCodes, &QAction::triggered, this, [this] { fraChip_->SmartCodes(); });
    connect(menu_.RandomCodes, &QAction::triggered, this, [this] { fraChip_->RandomCodes(); });
    connect(menu_.SelectAll, &QAction::triggered, this, [this] { fraChip_->SelectAllCodes(); });
    connect(menu_.ClearAll, &QAction::triggered, this, [this] { fraChip_->ClearAllCodes(); });
    connect(menu_.InputCodes, &QAction::triggered, this, [this] { fraChip_->InputCodes(); });

    layout->addWidget(fraChip_, 1, 0, 1, 3);
    // A row of its own: a long bet summary must not widen the issue box's columns.
    auto* infoRow = new QHBoxLayout;
    infoRow->addWidget(lblChipInfo_, 1);
    infoRow->addWidget(btnChipMenu_);
    layout->addLayout(infoRow, 2, 0, 1, 3);
    // User selections reach IssueChanged through this signal. RefreshIssues and SelectIssue block
    // the signal and call IssueChanged themselves, exactly once.
    connect(cbxIssue_, &QComboBox::currentIndexChanged, this, [this] { IssueChanged(); });
}

std::string TfraChipEntry::GetEntryText() const {
    return fraChip_->GetChipText();
}

bool TfraChipEntry::SetEntryText(const std::string& text) {
    return fraChip_->SetChipText(text);
}

std::string TfraChipEntry::IssueText() const {
    // Empty when no item is selected.
    return Trim(S(cbxIssue_->currentText()));
}

void TfraChipEntry::RefreshIssues() {
    // The blocker keeps clear() and each addItem from firing IssueChanged for every intermediate
    // index.
    const QSignalBlocker block(cbxIssue_);
    cbxIssue_->clear();
    if (TdmLottery* db = Bench().Db()) {
        TLotIssue issues(*db);
        for (const std::string& issue : SplitLines(issues.GetIssueList(ReadSettingInt(keys::ShowExceed) != 0)))
            if (!issue.empty()) cbxIssue_->addItem(Q(issue));
        // The current issue is looked up for yesterday's day number. If it is not listed, the
        // first item is chosen, and an empty box gets index -1.
        const std::string current = issues.GetCurIssue(TDatabase::NowDayNumber() - 1);
        const int at = cbxIssue_->findText(Q(current));
        cbxIssue_->setCurrentIndex(at >= 0 ? at : (cbxIssue_->count() > 0 ? 0 : -1));
    }
    // An empty database says where issues come from instead of an empty box.
    const bool none = cbxIssue_->count() == 0;
    // The hint strings are set only while the box is empty and are cleared once issues exist.
    cbxIssue_->setPlaceholderText(none ? QStringLiteral("没有期号，见“数据”菜单") : QString());
    cbxIssue_->setToolTip(none ? QStringLiteral("数据库中还没有彩票期号。\n"
                                                "在“数据 → 开奖记录维护”中添加期号，或用“导 入”读入开奖记录文件；\n"
                                                "演示数据：qdg-cli db import-matches 与 qdg-cli db demo（scripts/run "
                                                "在第一次启动时自动生成）。")
                               : QString());
    // Runs even without a database, so CurIssue becomes empty and AfterIssueChanged still fires.
    IssueChanged();
}

void TfraChipEntry::SelectIssue(const std::string& issue) {
    const QSignalBlocker block(cbxIssue_);
    // An unlisted issue makes findText return -1, which clears the selection, so IssueChanged then
    // stores an empty CurIssue.
    cbxIssue_->setCurrentIndex(cbxIssue_->findText(Q(issue)));
    IssueChanged();
}

void TfraChipEntry::IssueChanged() {
    const std::string issue = IssueText();
    if (TProgramContext* ctx = Bench().Context()) ctx->CurIssue = issue;
    // With no issue, the team labels and the end-time label keep whatever they showed before.
    if (!issue.empty()) {
        fraChip_->ShowTeams(issue);
        if (TdmLottery* db = Bench().Db()) {
            const double end = TLotIssue(*db).GetEndTime(issue);
            lblIssueTime_->setText(Q(TDatabase::FormatDate(end) + " 截止"));
        }
    }
    if (AfterIssueChanged) AfterIssueChanged();
}

void TfraChipEntry::InstallCallback() {
    // TfraChipBase::InitFrame resets the callback to null, so this must run after any InitFrame on
    // the grid. The direct call syncs the summary at once and also marks the project modified.
    fraChip_->SetChangeCallback([this] { ChipChanged(); });
    ChipChanged();
}

void TfraChipEntry::ShowChipInfo() {
    lblChipInfo_->setText(Q("原式：" + TAChipFunc::TextChipInfo(GetEntryText())));
}

void TfraChipEntry::ChipChanged() {
    const std::string text = GetEntryText();
    ShowChipInfo();
    if (TProgramContext* ctx = Bench().Context()) {
        ctx->CurChipText = text;
        // Any change counts, including an unchanged text reported by SelectAllCodes on an already
        // full grid.
        ctx->ProjectModified = true;
    }
    emit Changed();
}

// InitFields resets the chip first. The context keeps the compact entry text, while the chip
// stores its comma form. The method panel writes its settings next, and the result is the chip's
// own CheckSettings.
bool PanelToChip(TfraChipEntry& entry, const TfraChipMethod& method, TChip& chip) {
    chip.InitFields();
    chip.Issue = entry.IssueText();
    const std::string text = entry.GetEntryText();
    if (TProgramContext* ctx = Bench().Context()) ctx->CurChipText = text;
    chip.ChipText = TAChipFunc::FsToCommaText(text);
    method.WriteSettings(chip);
    return chip.CheckSettings();
}

// When the change callback is installed, SetEntryText marks the project modified through it.
// SelectIssue runs afterwards and redraws only the team labels, so the codes just set remain.
// Always returns true.
bool ChipToPanel(TfraChipEntry& entry, TfraChipMethod& method, const TChip& chip) {
    if (TProgramContext* ctx = Bench().Context()) ctx->CurChipText = chip.ChipText;
    entry.SetEntryText(chip.ChipText);
    entry.SelectIssue(chip.Issue);
    method.ReadSettings(chip);
    return true;
}

} // namespace qdg::ui
