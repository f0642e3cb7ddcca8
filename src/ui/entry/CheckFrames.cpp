#include "ui/entry/CheckFrames.h"

#include "data/Fixtures.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "ui/entry/ChipLabel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace qdg::ui {
namespace {

QPushButton* MakeAllButton(QWidget* parent) {
    auto* button = new QPushButton(QStringLiteral("全"), parent);
    button->setObjectName(QStringLiteral("btnSelectAll"));
    button->setToolTip(QStringLiteral("全选或全清"));
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("全")) + 14);
    return button;
}

QCheckBox* NumberBox(int i, QWidget* parent) {
    auto* box = new QCheckBox(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')), parent);
    box->setObjectName(QStringLiteral("chkTeam%1").arg(i));
    box->setChecked(true);
    return box;
}

} // namespace

std::string TCheckRow::GetChecks() const {
    std::string text;
    for (const QCheckBox* box : boxes_)
        text += box->isChecked() ? 'Y' : 'n';
    return text;
}

void TCheckRow::SetChecks(const std::string& checks) {
    for (std::size_t i = 0; i < boxes_.size() && i < checks.size(); ++i)
        boxes_[i]->setChecked(checks[i] == 'Y');
}

void TCheckRow::SetAllChecks(bool checked) {
    for (QCheckBox* box : boxes_)
        box->setChecked(checked);
}

void TCheckRow::ToggleAllChecks() {
    if (boxes_.empty()) return;
    SetAllChecks(!boxes_.front()->isChecked());
}

TfraLotCodeCheck::TfraLotCodeCheck(QWidget* parent) : TfraLotTeam(parent) {
    head_ = new QLabel(QStringLiteral("[号码位选择]"), this);
    head_->setObjectName(QStringLiteral("lblCheckHead"));
    head_->setProperty("frameHead", true);
    grid_->addWidget(head_, 0, 0, 1, kFirstColumn);
    btnAll_ = MakeAllButton(this);
    connect(btnAll_, &QPushButton::clicked, this, [this] { ToggleAllChecks(); });
    grid_->addWidget(btnAll_, 0, kFirstColumn);
    for (int p = 1; p <= kFramePositions; ++p) {
        QCheckBox* box = NumberBox(p, this);
        grid_->addWidget(box, p, kFirstColumn);
        checks_.Add(box);
    }
    grid_->setColumnStretch(kFirstColumn + 1, 1);
}

void TfraLotCodeCheck::SetHead(const QString& caption) {
    head_->setText(caption);
}

TfraLotTeamVs::TfraLotTeamVs(QWidget* parent) : TfraChipBase(parent), grid_(new QGridLayout(this)) {
    setStyleSheet(ChipFrameStyle());
    grid_->setContentsMargins(4, 4, 4, 4);
    head_ = new QLabel(QStringLiteral("[本期对阵]"), this);
    head_->setObjectName(QStringLiteral("lblVsHead"));
    head_->setProperty("frameHead", true);
    grid_->addWidget(head_, 0, 0, 1, 2);
    for (int k = 1; k <= kMatches; ++k) {
        auto* match = new QLabel(QStringLiteral("[%1]").arg(k, 2, 10, QLatin1Char('0')), this);
        match->setObjectName(QStringLiteral("lblMatch%1").arg(k));
        auto* team = new TLinkLabel(QStringLiteral("主队 VS 客队"), this);
        team->setObjectName(QStringLiteral("lblTeam%1").arg(k));
        team->setProperty("tag", 0);
        connect(team, &TLinkLabel::Clicked, this, [this, k] { TeamClicked(k); });
        grid_->addWidget(match, k, 0);
        grid_->addWidget(team, k, 1);
        matchLabels_[static_cast<std::size_t>(k - 1)] = match;
        teamLabels_[static_cast<std::size_t>(k - 1)] = team;
    }
}

QLabel* TfraLotTeamVs::TeamLabel(int match) const {
    return teamLabels_[static_cast<std::size_t>(match - 1)];
}

void TfraLotTeamVs::InitFrame(const std::string& issue) {
    TfraChipBase::InitFrame(issue);
    if (!issue.empty()) ShowTeams(issue);
}

void TfraLotTeamVs::ShowTeams(const std::string& issue) {
    const std::string shown = issue.empty() ? issue_ : issue;
    if (shown.empty()) return;
    TArrTeamVs teams;
    if (UiServices().Data) teams = TLotFixtures(*UiServices().Data).GetIssueTeams(shown);
    for (int k = 1; k <= kMatches; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        QLabel* team = TeamLabel(k);
        if (i < teams.size()) {
            team->setText(Q(teams[i].HostName + " VS " + teams[i].VisitName));
            team->setProperty("tag", teams[i].MatchID);
        } else {
            team->setText(QStringLiteral("主队 VS 客队"));
            team->setProperty("tag", 0);
        }
    }
}

void TfraLotTeamVs::TeamClicked(int match) {
    if (UiServices().ShowBetAssistant) UiServices().ShowBetAssistant(match - 1);
}

TfraLotVsCheck::TfraLotVsCheck(QWidget* parent) : TfraLotTeamVs(parent) {
    btnAll_ = MakeAllButton(this);
    connect(btnAll_, &QPushButton::clicked, this, [this] { ToggleAllChecks(); });
    grid_->addWidget(btnAll_, 0, 2);
    for (int k = 1; k <= kMatches; ++k) {
        QCheckBox* box = NumberBox(k, this);
        grid_->addWidget(box, k, 2);
        checks_.Add(box);
    }
    grid_->setColumnStretch(1, 1);
}

} // namespace qdg::ui
