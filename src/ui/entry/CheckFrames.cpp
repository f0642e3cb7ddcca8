/*
 * Builds the check-box frames that sit beside the entry grids. TCheckRow keeps the boxes in
 * insertion order and reads or writes them as a "Y"/"n" string. TWithChecks adds a "全" button and
 * a column of numbered, ticked boxes to its base frame's grid, for the two bases instantiated
 * below. TfraLotTeamVs lays out one row per match whose link label shows that issue's host and
 * visiting team, and a click on it asks the main requests object for the bet assistant.
 */
#include "ui/entry/CheckFrames.h"

#include "data/Fixtures.h"
#include "ui/core/MainRequests.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "ui/entry/ChipLabel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace qdg::ui {
namespace {} // namespace

// Grid layout: the button goes in row 0 and box i in row i of the same column; the stretch on the
// next column keeps them packed left. The button is as wide as the glyph plus 14 px.
template <class TBase> void TWithChecks<TBase>::AddChecks(QGridLayout* grid, int column, int count) {
    btnAll_ = new QPushButton(QStringLiteral("全"), this);
    btnAll_->setObjectName(QStringLiteral("btnSelectAll"));
    btnAll_->setToolTip(QStringLiteral("全选或全清"));
    btnAll_->setFixedWidth(btnAll_->fontMetrics().horizontalAdvance(QStringLiteral("全")) + 14);
    QObject::connect(btnAll_, &QPushButton::clicked, this, [this] { ToggleAllChecks(); });
    grid->addWidget(btnAll_, 0, column);
    for (int i = 1; i <= count; ++i) {
        // Captions are padded to two digits and object names are not: box 3 is captioned "03" and
        // named "chkTeam3".
        auto* box = new QCheckBox(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')), this);
        box->setObjectName(QStringLiteral("chkTeam%1").arg(i));
        box->setChecked(true);
        grid->addWidget(box, i, column);
        checks_.Add(box);
    }
    grid->setColumnStretch(column + 1, 1);
}

// The template body lives in this file, so only these two bases can be used with TWithChecks.
template class TWithChecks<TfraLotTeam>;
template class TWithChecks<TfraLotTeamVs>;

// Example: boxes ticked, unticked, ticked give "YnY"; an empty row gives "".
std::string TCheckRow::GetChecks() const {
    std::string text;
    for (const QCheckBox* box : boxes_)
        text += box->isChecked() ? 'Y' : 'n';
    return text;
}

// Stops at the shorter of boxes and text, and any character other than 'Y' unticks: "Yx" ticks box
// 1 and clears box 2.
void TCheckRow::SetChecks(const std::string& checks) {
    for (std::size_t i = 0; i < boxes_.size() && i < checks.size(); ++i)
        boxes_[i]->setChecked(checks[i] == 'Y');
}

void TCheckRow::SetAllChecks(bool checked) {
    for (QCheckBox* box : boxes_)
        box->setChecked(checked);
}

// A mixed row follows box 1: if box 1 is ticked, every box clears.
void TCheckRow::ToggleAllChecks() {
    if (boxes_.empty()) return;
    SetAllChecks(!boxes_.front()->isChecked());
}

TfraLotCodeCheck::TfraLotCodeCheck(QWidget* parent) : TWithChecks(parent) {
    head_ = new QLabel(QStringLiteral("[号码位选择]"), this);
    head_->setObjectName(QStringLiteral("lblCheckHead"));
    head_->setProperty("frameHead", true);
    // The head spans columns 0 to kFirstColumn-1 of row 0, leaving row 0 of the checks column for
    // the "全" button.
    grid_->addWidget(head_, 0, 0, 1, kFirstColumn);
    AddChecks(grid_, kFirstColumn, kFramePositions);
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
    // Match k (1-based) takes grid row k, with its caption in column 0 and its team link in column
    // 1.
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

// `match` is 1-based and must be 1..kMatches.
QLabel* TfraLotTeamVs::TeamLabel(int match) const {
    return teamLabels_[static_cast<std::size_t>(match - 1)];
}

void TfraLotTeamVs::InitFrame(const std::string& issue) {
    TfraChipBase::InitFrame(issue);
    if (!issue.empty()) ShowTeams(issue);
}

// An empty argument falls back to the issue kept by InitFrame, and if both are empty the labels
// stay as they are. Matches past the end of the fixture list go back to the placeholder with tag
// 0, and fixtures past the fourth are not shown.
void TfraLotTeamVs::ShowTeams(const std::string& issue) {
    const std::string shown = issue.empty() ? issue_ : issue;
    if (shown.empty()) return;
    const TArrTeamVs teams = IssueTeamsOf(shown);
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
    // The 1-based match becomes the 0-based index the request takes.
    emit TMainRequests::Instance().ShowBetAssistant(match - 1);
}

TfraLotVsCheck::TfraLotVsCheck(QWidget* parent) : TWithChecks(parent) {
    // Column 2 is right of the captions and team links, and the head's two-column span leaves row
    // 0 there free for the button.
    AddChecks(grid_, 2, kMatches);
}

} // namespace qdg::ui
