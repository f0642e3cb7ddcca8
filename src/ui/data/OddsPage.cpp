/*
 * Edits the odds of the issue picked in a combo box, with one odds grid per kind, each on its own
 * tab. Changing the issue, switching tabs or pressing refresh all lead to LoadOdds, which
 * re-captions every editor from the issue's fixtures but fetches stored text only for the showing
 * kind. Save and delete go through TIssueRecords for the showing kind only, and import and export
 * move the showing editor's text to and from a .pl file. The tab order, odds_, kOddsKinds and the
 * TOddsKind values must stay in the same order, because ShowingKind maps a tab index through
 * kOddsKinds while OddsEditor and ShowOddsKind use the enum's integer value directly.
 */
#include "ui/data/OddsPage.h"

#include "core/AChipFunc.h"
#include "core/Encoding.h"
#include "core/ProgramContext.h"
#include "core/TextUtil.h"
#include "data/Media.h"
#include "ui/core/BusyCursor.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "ui/data/MatchQuery.h"
#include "ui/data/OddsEditors.h"
#include "ui/entry/ChipEdit.h"

#include "ui/core/FileBase.h"
#include "ui/data/DataPageWidgets.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qdg::ui {

using namespace data_pages;

namespace {

// Tab index i maps to kOddsKinds[i]. This array and the casts in OddsEditor and ShowOddsKind agree
// only while the enum's values run 0, 1, 2 in this order.
constexpr TOddsKind kOddsKinds[3] = {TOddsKind::European, TOddsKind::Score, TOddsKind::GoalCount};

} // namespace

TfraOddsPage::TfraOddsPage(TdmLottery& dm, TIssueRecords& records, QWidget* parent)
    : QWidget(parent), dm_(dm), records_(records) {
    QWidget* page = this;
    auto* layout = new QVBoxLayout(page);
    QPushButton* save = NamedButton(page, QStringLiteral("保 存"), QStringLiteral("btnSaveBet"));
    QPushButton* remove = NamedButton(page, QStringLiteral("删 除"), QStringLiteral("btnDeleteBet"));
    QPushButton* refresh = NamedButton(page, QStringLiteral("刷 新"), QStringLiteral("btnRefreshBet"));
    QPushButton* load = NamedButton(page, QStringLiteral("导入文件"), QStringLiteral("btnLoadBetFile"));
    QPushButton* write = NamedButton(page, QStringLiteral("保存文件"), QStringLiteral("btnSaveBetFile"));
    QHBoxLayout* top = IssueRow(page, "cbxIssueBet", cbxIssueBet_, "lblBetEndTime", lblBetEndTime_,
                                {save, remove, refresh, load, write});
    layout->addLayout(top);
    pageBet_ = new QTabWidget(page);
    pageBet_->setObjectName(QStringLiteral("pageBet"));
    odds_ = {new TfraBetEdit(pageBet_), new TfraBetScoreEdit(pageBet_), new TfraBetJqsEdit(pageBet_)};
    for (const char* caption : {"标准胜负赔率", "波胆赔率", "球队进球数赔率"})
        pageBet_->addTab(odds_[static_cast<std::size_t>(pageBet_->count())], Q(caption));
    layout->addWidget(pageBet_, 1);

    connect(cbxIssueBet_, &QComboBox::currentIndexChanged, this, &TfraOddsPage::LoadOdds);
    // An editor shows its stored odds as soon as it shows: saving one never
    // loaded would overwrite the stored odds with zeros.
    connect(pageBet_, &QTabWidget::currentChanged, this, &TfraOddsPage::LoadOdds);
    connect(refresh, &QPushButton::clicked, this, &TfraOddsPage::LoadOdds);
    connect(save, &QPushButton::clicked, this, &TfraOddsPage::SaveOdds);
    connect(remove, &QPushButton::clicked, this, &TfraOddsPage::DeleteOdds);
    connect(load, &QPushButton::clicked, this, [this] {
        const std::string file = TfrmFileBase(this).AskOpenFile("赔率文件(*.pl)|*.pl", OddsFileDir());
        // An empty name means the dialog was cancelled. The result of SetText is ignored; on text
        // of the wrong kind, the editor warns and keeps its cells.
        if (file.empty()) return;
        OddsEditor(ShowingKind())->SetText(TEuroBet::ReadOddsFile(file, ShowingKind()));
    });
    connect(write, &QPushButton::clicked, this, [this] {
        const std::string file =
            TfrmFileBase(this).AskSaveFile(OddsIssue() + "赔率.pl", OddsFileDir(), "pl", "赔率文件(*.pl)|*.pl");
        if (file.empty()) return;
        if (TStatus st = TEuroBet::WriteOddsFile(file, ShowingKind(), OddsEditor(ShowingKind())->GetText()); !st)
            WarnBox("对不起，保存赔率文件失败！\r\n" + st.Message(), this);
    });
}

std::string TfraOddsPage::OddsIssue() const {
    return S(cbxIssueBet_->currentText());
}

TOddsKind TfraOddsPage::ShowingKind() const {
    // The clamp keeps the array index in range even when currentIndex returns -1.
    return kOddsKinds[std::clamp(pageBet_->currentIndex(), 0, 2)];
}

TfraOddsGrid* TfraOddsPage::OddsEditor(TOddsKind kind) const {
    return odds_[static_cast<std::size_t>(kind)];
}

void TfraOddsPage::ShowOddsKind(TOddsKind kind) {
    pageBet_->setCurrentIndex(static_cast<int>(kind));
}

void TfraOddsPage::LoadOdds() {
    const std::string issue = OddsIssue();
    const TArrTeamVs teams = TLotFixtures(dm_).GetIssueTeams(issue);
    // All three editors are re-captioned, so a tab shown later already names this issue's teams.
    for (TfraOddsGrid* editor : odds_)
        editor->SetIssue(teams);
    // Only the showing kind is read. The other editors keep their last cells until their tab is
    // shown, which fires LoadOdds again.
    OddsEditor(ShowingKind())->SetText(TLotFixtures(dm_).GetOdds(issue, ShowingKind()));
    lblBetEndTime_->setText(Q(EndOfSale(dm_, issue)));
}

bool TfraOddsPage::SaveOdds() {
    const std::string text = OddsEditor(ShowingKind())->GetText();
    int missing = 0;
    // A failed save warns and returns false without setting oddsSaved_.
    if (TStatus st = records_.SaveOdds(OddsIssue(), ShowingKind(), text, &missing); !st) {
        WarnBox(st.Message(), this);
        return false;
    }
    // Once a save succeeds, nothing in this file clears the flag again.
    oddsSaved_ = true;
    // Empty entries do not stop the save; they are counted by SaveOdds and reported here.
    if (missing > 0)
        WarnBox("本期赔率数据已保存，但有 " + std::to_string(missing) +
                    " 项赔率为空（0 表示没有赔率）。赔率过滤要用完整的赔率，请补全后再保存。",
                this);
    else
        InfoBox("恭喜，本期赔率数据保存成功！", this);
    return true;
}

void TfraOddsPage::DeleteOdds() {
    if (AskBox("确认要删除本期赔率数据吗？", QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) !=
        QMessageBox::Yes)
        return;
    // Deleting stores empty text for the showing kind only. The reload then shows what is stored
    // now, even when the delete failed.
    if (TStatus st = records_.SaveOdds(OddsIssue(), ShowingKind(), ""); !st) WarnBox(st.Message(), this);
    LoadOdds();
}

void TfraOddsPage::FixturesSaved(const std::string& issue) {
    // The odds rows are captioned with the fixtures; the odds typed there stay.
    if (OddsIssue() != issue) return;
    for (TfraOddsGrid* editor : odds_)
        editor->SetIssue(TLotFixtures(dm_).GetIssueTeams(issue));
}

} // namespace qdg::ui
