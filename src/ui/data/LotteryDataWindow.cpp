/*
 * Builds the lottery data dialog as four tab pages that share one TIssueRecords member and the
 * database, and ties them together: issue edits on the first page refill the issue boxes of the
 * others, and saved fixtures are passed on to the odds page. Every public page operation forwards
 * to the page that owns it, which lets callers and tests drive a page through the window. The free
 * functions at the end check that the database is open, run the window modally on a chosen page,
 * and return what the user picked when it is closed with OK.
 */
#include "ui/data/LotteryDataWindow.h"

#include "core/Encoding.h"
#include "core/ProgramContext.h"
#include "core/TextUtil.h"
#include "data/LotIssue.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "ui/data/DataPageWidgets.h"
#include "ui/data/FixturePage.h"
#include "ui/data/IssuePage.h"
#include "ui/data/OddsEditors.h"
#include "ui/data/OddsPage.h"
#include "ui/data/TipsPage.h"
#include "workbench/Workbench.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace qdg::ui {

using namespace data_pages;

TfrmLotteryData::TfrmLotteryData(TdmLottery& dm, int page, bool pick, QWidget* parent)
    : TfrmDialogShell(parent, QStringLiteral("frmLotteryData"), QStringLiteral("彩票数据维护"), kHelpLotteryData),
      dm_(dm), records_(dm) {
    pageData_ = new QTabWidget(this);
    pageData_->setObjectName(QStringLiteral("pageData"));
    Body()->addWidget(pageData_, 1);
    issues_ = new TfraIssuePage(dm_, records_, pageData_);
    fixtures_ = new TfraFixturePage(dm_, records_, pageData_);
    odds_ = new TfraOddsPage(dm_, records_, pageData_);
    tips_ = new TfraTipsPage(dm_, records_, pageData_);
    pageData_->addTab(issues_, QStringLiteral(" 彩票期号与开奖 "));
    pageData_->addTab(fixtures_, QStringLiteral(" 进球彩对阵 "));
    pageData_->addTab(odds_, QStringLiteral(" 足球赔率数据 "));
    pageData_->addTab(tips_, QStringLiteral(" 媒体推荐投注 "));
    connect(issues_, &TfraIssuePage::IssuesChanged, this, &TfrmLotteryData::FillIssueBoxes);
    // The odds page hears of each fixtures save with its issue through this window rather than
    // through a direct link between the pages.
    connect(fixtures_, &TfraFixturePage::FixturesSaved, this,
            [this](const std::string& issue) { odds_->FixturesSaved(issue); });

    auto* game = new QLabel(Q(GameName()), this);
    game->setObjectName(QStringLiteral("lblLotteryName"));
    game->setStyleSheet(QStringLiteral("font-weight: bold;"));
    LeftOfButtons()->addWidget(game);
    QPushButton* ok = AddButton(QStringLiteral("确 定"), QStringLiteral("btnOK"));
    // OK exists only in picker mode; without it the window can only be closed, which the picker
    // functions treat as nothing chosen.
    ok->setVisible(pick);
    QPushButton* close = AddButton(QStringLiteral("关 闭"), QStringLiteral("btnClose"));
    AddHelpButton();
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // The table is filled first, then the issue boxes, and only then is the context's current
    // issue chosen, since ChooseIssue looks it up in boxes that must already hold the list; with
    // no Context the issue is empty and no box item is selected.
    ReloadIssues();
    FillIssueBoxes();
    const std::string current = Context() ? Context()->CurIssue : std::string();
    ChooseIssue(current);
    // An out-of-range page falls back to the first: page 7 or -1 opens the issue page.
    pageData_->setCurrentIndex(page >= 0 && page < pageData_->count() ? page : 0);
}

void TfrmLotteryData::FillIssueBoxes() {
    // One issue per line, blank lines skipped, shared by both combo boxes and the tips list.
    const std::string list = TLotIssue(dm_).GetIssueList(true);
    // The texts shown before the refill are kept so each box can return to the same issue
    // afterwards.
    const QString keep = fixtures_->IssueBox()->currentText(), keepBet = odds_->IssueBox()->currentText();
    const QString keepMT = tips_->ShownIssue();
    for (QComboBox* box : {fixtures_->IssueBox(), odds_->IssueBox()}) {
        // Blocking keeps clear and addItem from emitting index changes while the box is rebuilt.
        const QSignalBlocker block(box);
        box->clear();
        for (const std::string& issue : SplitLines(list))
            if (!issue.empty()) box->addItem(Q(issue));
    }
    tips_->IssueList()->clear();
    for (const std::string& issue : SplitLines(list))
        if (!issue.empty()) tips_->IssueList()->addItem(Q(issue));
    const QSignalBlocker b1(fixtures_->IssueBox()), b2(odds_->IssueBox());
    // findText gives -1 when the kept issue no longer exists, which leaves the box with no current
    // item.
    fixtures_->IssueBox()->setCurrentIndex(fixtures_->IssueBox()->findText(keep));
    odds_->IssueBox()->setCurrentIndex(odds_->IssueBox()->findText(keepBet));
    // The tips page is emptied only when the issue it showed has left the list.
    if (!keepMT.isEmpty() && tips_->IssueList()->findItems(keepMT, Qt::MatchExactly).isEmpty()) tips_->ShowTips({});
}

void TfrmLotteryData::ChooseIssue(const std::string& issue) {
    {
        // Both boxes change with signals blocked, so each page loads once through the explicit
        // calls below instead of reacting to the index change.
        const QSignalBlocker b1(fixtures_->IssueBox()), b2(odds_->IssueBox());
        fixtures_->IssueBox()->setCurrentIndex(fixtures_->IssueBox()->findText(Q(issue)));
        odds_->IssueBox()->setCurrentIndex(odds_->IssueBox()->findText(Q(issue)));
    }
    fixtures_->LoadFixtures();
    odds_->LoadOdds();
    // Tips change only for an issue present in the tips list; otherwise the tips page keeps what
    // it showed.
    if (!issue.empty() && !tips_->IssueList()->findItems(Q(issue), Qt::MatchExactly).isEmpty()) tips_->ShowTips(issue);
}

// ---- the pages' operations, for the callers below and the tests ----

void TfrmLotteryData::ReloadIssues() {
    issues_->ReloadIssues();
}
bool TfrmLotteryData::AddIssue() {
    return issues_->AddIssue();
}
bool TfrmLotteryData::SaveIssue() {
    return issues_->SaveIssue();
}
void TfrmLotteryData::DeleteIssue() {
    issues_->DeleteIssue();
}
void TfrmLotteryData::ClearIssues() {
    issues_->ClearIssues();
}
void TfrmLotteryData::ImportRecords(const std::string& fileName) {
    issues_->ImportRecords(fileName);
}
void TfrmLotteryData::ExportRecords(const std::string& fileName, bool codesOnly) {
    issues_->ExportRecords(fileName, codesOnly);
}
void TfrmLotteryData::SelectIssueRow(const std::string& issue) {
    issues_->SelectIssueRow(issue);
}
std::string TfrmLotteryData::CurrentResult() const {
    return issues_->CurrentResult();
}
void TfrmLotteryData::LoadFixtures() {
    fixtures_->LoadFixtures();
}
void TfrmLotteryData::SaveFixtures() {
    fixtures_->SaveFixtures();
}
void TfrmLotteryData::DeleteFixtures() {
    fixtures_->DeleteFixtures();
}
void TfrmLotteryData::ChooseMatch(int row) {
    fixtures_->ChooseMatch(row);
}
void TfrmLotteryData::ShowOddsKind(TOddsKind kind) {
    odds_->ShowOddsKind(kind);
}
TOddsKind TfrmLotteryData::ShowingKind() const {
    return odds_->ShowingKind();
}
TfraOddsGrid* TfrmLotteryData::OddsEditor(TOddsKind kind) const {
    return odds_->OddsEditor(kind);
}
void TfrmLotteryData::LoadOdds() {
    odds_->LoadOdds();
}
bool TfrmLotteryData::SaveOdds() {
    return odds_->SaveOdds();
}
void TfrmLotteryData::DeleteOdds() {
    odds_->DeleteOdds();
}
bool TfrmLotteryData::OddsSaved() const {
    return odds_->OddsSaved();
}
void TfrmLotteryData::ShowTips(const std::string& issue) {
    tips_->ShowTips(issue);
}
void TfrmLotteryData::AddTip() {
    tips_->AddTip();
}
void TfrmLotteryData::EditTip() {
    tips_->EditTip();
}
void TfrmLotteryData::DeleteTips() {
    tips_->DeleteTips();
}
void TfrmLotteryData::ClearTips() {
    tips_->ClearTips();
}
void TfrmLotteryData::ExportTips(const std::string& fileName) {
    tips_->ExportTips(fileName);
}
std::string TfrmLotteryData::TipsText() const {
    return tips_->TipsText();
}

// ---- Callers ----

namespace {

TdmLottery* OpenData(QWidget* parent) {
    // Returns the workbench's database when it exists and is open; otherwise warns and returns
    // null, and every caller then gives up with an empty or false result.
    TdmLottery* dm = Bench().Db();
    if (dm && dm->IsOpen()) return dm;
    WarnBox("对不起，彩票数据库没有打开，不能进行数据维护！", parent);
    return nullptr;
}

} // namespace

void OpenLotteryData(QWidget* parent, int page) {
    TdmLottery* dm = OpenData(parent);
    if (!dm) return;
    // The window lives on the stack and runs modally, so it is gone when this returns.
    TfrmLotteryData window(*dm, page, false, parent);
    window.exec();
}

std::string PickDrawResult(QWidget* parent) {
    TdmLottery* dm = OpenData(parent);
    if (!dm) return {};
    TfrmLotteryData window(*dm, TfrmLotteryData::kIssuePage, true, parent);
    // The result is read after exec while the window still exists; Cancel, closing the window or a
    // missing database give an empty string.
    return window.exec() == QDialog::Accepted ? window.CurrentResult() : std::string();
}

std::string PickOdds(QWidget* parent, TOddsKind kind, const std::string& issue) {
    TdmLottery* dm = OpenData(parent);
    if (!dm) return {};
    TfrmLotteryData window(*dm, TfrmLotteryData::kOddsPage, true, parent);
    // The kind is shown before the issue is chosen; an empty issue keeps the one the constructor
    // chose from the context.
    window.ShowOddsKind(kind);
    if (!issue.empty()) window.ChooseIssue(issue);
    // The chosen kind's editor text is returned as it stands at OK, whether or not it was saved.
    return window.exec() == QDialog::Accepted ? window.OddsEditor(kind)->GetText() : std::string();
}

std::string PickMediaTips(QWidget* parent, const std::string& issue) {
    TdmLottery* dm = OpenData(parent);
    if (!dm) return {};
    TfrmLotteryData window(*dm, TfrmLotteryData::kMediaPage, true, parent);
    if (!issue.empty()) window.ShowTips(issue);
    return window.exec() == QDialog::Accepted ? window.TipsText() : std::string();
}

bool EditIssueOdds(QWidget* parent, const std::string& issue, TOddsKind kind) {
    TdmLottery* dm = OpenData(parent);
    if (!dm) return false;
    TfrmLotteryData window(*dm, TfrmLotteryData::kOddsPage, false, parent);
    window.ShowOddsKind(kind);
    window.ChooseIssue(issue);
    window.exec();
    // True only when odds were saved during this session and the database now holds odds of that
    // kind for the issue.
    return window.OddsSaved() && !TLotFixtures(*dm).GetOdds(issue, kind).empty();
}

} // namespace qdg::ui
