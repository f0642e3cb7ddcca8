/*
 * Runs a dialog for picking one match, found either by league, season and round or by league and
 * day, each on its own tab with a seven-column grid. Changing the league refills the seasons,
 * choosing the last, and that refills the rounds; the query buttons fetch rows through the
 * TLotFixtures member and show them with ShowRows. Choose takes the id and team names from the
 * current row of the visible tab's grid into chosen_ and accepts, and SelectMatch returns that
 * pick or an empty TTeamVs.
 */
#include "ui/data/MatchQuery.h"

#include "core/Encoding.h"
#include "data/Database.h"
#include "ui/core/BusyCursor.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/WindowGeometry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace qdg::ui {

namespace {

// Lines become items with blank ones skipped, and signals are blocked so filling never triggers
// LeagueChanged or SeasonChanged, leaving callers to run the follow-up themselves; selectLast
// picks the last item, e.g. index 2 of three seasons, and an empty list leaves no current item.
void FillBox(QComboBox* box, const std::string& lines, bool selectLast = false) {
    const QSignalBlocker block(box);
    box->clear();
    for (const std::string& line : SplitLines(lines))
        if (!line.empty()) box->addItem(Q(line));
    box->setCurrentIndex(selectLast ? box->count() - 1 : 0);
}

} // namespace

TfrmMatchQuery::TfrmMatchQuery(TdmLottery& dm, QWidget* parent)
    : TfrmDialogShell(parent, QStringLiteral("frmMatchQuery"), QStringLiteral("比赛信息查询"), kHelpMatchQuery),
      dm_(dm), fixtures_(dm) {
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("pageQuery"));
    Body()->addWidget(pages_, 1);

    auto* season = new QWidget(pages_);
    auto* sg = new QGridLayout(season);
    cbxLeague_ = new QComboBox(season);
    cbxLeague_->setObjectName(QStringLiteral("cbxLeague"));
    cbxSeason_ = new QComboBox(season);
    cbxSeason_->setObjectName(QStringLiteral("cbxSeason"));
    cbxRound_ = new QComboBox(season);
    cbxRound_->setObjectName(QStringLiteral("cbxRound"));
    QPushButton* query = NamedButton(season, QStringLiteral("查 询"), QStringLiteral("btnQuery"));
    QPushButton* ok = NamedButton(season, QStringLiteral("确 定"), QStringLiteral("btnOK"));
    sg->addWidget(new QLabel(QStringLiteral("联赛："), season), 0, 0);
    sg->addWidget(cbxLeague_, 0, 1);
    sg->addWidget(new QLabel(QStringLiteral("赛季："), season), 0, 2);
    sg->addWidget(cbxSeason_, 0, 3);
    sg->addWidget(new QLabel(QStringLiteral("轮次："), season), 0, 4);
    sg->addWidget(cbxRound_, 0, 5);
    sg->addWidget(query, 0, 6);
    sg->addWidget(ok, 0, 7);
    seasonGrid_ = Grid("grdSeason", season);
    sg->addWidget(seasonGrid_, 1, 0, 1, 8);
    pages_->addTab(season, QStringLiteral(" 按赛季查询 "));

    auto* day = new QWidget(pages_);
    auto* dg = new QGridLayout(day);
    cbxDayLeague_ = new QComboBox(day);
    cbxDayLeague_->setObjectName(QStringLiteral("cbxDayLeague"));
    dtpDay_ = new QDateEdit(QDate::currentDate(), day);
    dtpDay_->setObjectName(QStringLiteral("dtpDay"));
    dtpDay_->setCalendarPopup(true);
    dtpDay_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    QPushButton* queryDay = NamedButton(day, QStringLiteral("查 询"), QStringLiteral("btnQueryDay"));
    QPushButton* okDay = NamedButton(day, QStringLiteral("确 定"), QStringLiteral("btnOKDay"));
    dg->addWidget(new QLabel(QStringLiteral("联赛："), day), 0, 0);
    dg->addWidget(cbxDayLeague_, 0, 1);
    dg->addWidget(new QLabel(QStringLiteral("日期："), day), 0, 2);
    dg->addWidget(dtpDay_, 0, 3);
    dg->addWidget(queryDay, 0, 4);
    dg->addWidget(okDay, 0, 5);
    dg->setColumnStretch(6, 1);
    dayGrid_ = Grid("grdDay", day);
    dg->addWidget(dayGrid_, 1, 0, 1, 7);
    pages_->addTab(day, QStringLiteral(" 按日期查询 "));

    AddHelpButton();
    QPushButton* close = AddButton(QStringLiteral("关 闭"), QStringLiteral("btnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(query, &QPushButton::clicked, this, &TfrmMatchQuery::QuerySeason);
    connect(queryDay, &QPushButton::clicked, this, &TfrmMatchQuery::QueryDay);
    connect(ok, &QPushButton::clicked, this, &TfrmMatchQuery::Choose);
    connect(okDay, &QPushButton::clicked, this, &TfrmMatchQuery::Choose);
    // These fire on a user's choice only, as FillBox blocks them, which is why the constructor
    // calls LeagueChanged itself.
    connect(cbxLeague_, &QComboBox::currentIndexChanged, this, &TfrmMatchQuery::LeagueChanged);
    connect(cbxSeason_, &QComboBox::currentIndexChanged, this, &TfrmMatchQuery::SeasonChanged);

    // The leagues by their names; the short codes ("en.1") say little to a user.
    const std::string leagues = fixtures_.GetLeagueList(false, true);
    FillBox(cbxLeague_, leagues);
    // The day page has an extra first item standing for every league, which QueryDay maps to
    // league 0.
    FillBox(cbxDayLeague_, "--全部--\r\n" + leagues);
    LeagueChanged();
    // The season tab shows matches at once, for the first league, its last season and its first
    // round.
    QuerySeason();
    FitFirstSize(this, 940, 560); // the names and dates in full
}

QTableWidget* TfrmMatchQuery::Grid(const char* name, QWidget* page) {
    auto* grid = new QTableWidget(0, 7, page);
    grid->setObjectName(Q(name));
    grid->setHorizontalHeaderLabels({QStringLiteral("比赛编号"), QStringLiteral("主队"), QStringLiteral("客队"),
                                     QStringLiteral("比赛时间"), QStringLiteral("主队得分"), QStringLiteral("客队得分"),
                                     QStringLiteral("胜负结果")});
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // A double click in either grid picks its current row, the same as OK.
    connect(grid, &QTableWidget::cellDoubleClicked, this, [this] { Choose(); });
    return grid;
}

void TfrmMatchQuery::LeagueChanged() {
    // Seasons of the newly chosen league, the last one selected, then the rounds for it.
    FillBox(cbxSeason_, fixtures_.GetSeasonList(fixtures_.GetLeagueID(S(cbxLeague_->currentText()))), true);
    SeasonChanged();
}

void TfrmMatchQuery::SeasonChanged() {
    // Rounds of the league and the season's year, with the first round selected.
    FillBox(cbxRound_, fixtures_.GetRoundList(fixtures_.GetLeagueID(S(cbxLeague_->currentText())),
                                              TLotFixtures::GetSeasonYear(S(cbxSeason_->currentText()))));
}

void TfrmMatchQuery::ShowRows(QTableWidget* grid, const std::vector<std::vector<TDbValue>>& rows) {
    grid->setRowCount(0);
    grid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < grid->rowCount(); ++r) {
        const auto& row = rows[static_cast<std::size_t>(r)];
        // At most seven values per row are shown; a shorter row leaves its remaining cells without
        // items.
        for (int c = 0; c < 7 && c < static_cast<int>(row.size()); ++c) {
            const TDbValue& v = row[static_cast<std::size_t>(c)];
            // In the time column a double is a database day and is shown as a date; anything else
            // there, and every other column, goes through ValueText.
            const auto* day = std::get_if<double>(&v);
            grid->setItem(
                r, c,
                new QTableWidgetItem(c == 3 && day ? Q(TDatabase::FormatDate(*day)) : Q(TdmLottery::ValueText(v))));
        }
    }
    // Selecting the first row gives Choose a current row without a click.
    if (grid->rowCount() > 0) grid->selectRow(0);
}

void TfrmMatchQuery::QuerySeason() {
    TBusyCursor busy;
    std::vector<std::vector<TDbValue>> rows;
    const TStatus st = fixtures_.OpenRoundMatches(fixtures_.GetLeagueID(S(cbxLeague_->currentText())),
                                                  TLotFixtures::GetSeasonYear(S(cbxSeason_->currentText())),
                                                  cbxRound_->currentText().toInt(), rows);
    // The grid is refreshed with whatever rows came back before any failure is reported.
    ShowRows(seasonGrid_, rows);
    SucceededOrWarn(st, "对不起，查询赛事数据失败！", this);
}

void TfrmMatchQuery::QueryDay() {
    TBusyCursor busy;
    // Index 0 is the all-leagues item and -1 means none, both sent as league 0.
    const int league = cbxDayLeague_->currentIndex() <= 0 ? 0 : fixtures_.GetLeagueID(S(cbxDayLeague_->currentText()));
    double day = 0;
    // The picked date goes through its yyyy-MM-dd text to become the day number the query expects.
    TDatabase::ParseDate(S(dtpDay_->date().toString(QStringLiteral("yyyy-MM-dd"))), day);
    std::vector<std::vector<TDbValue>> rows;
    const TStatus st = fixtures_.OpenDayMatches(league, day, rows);
    ShowRows(dayGrid_, rows);
    SucceededOrWarn(st, "对不起，查询赛事数据失败！", this);
}

bool TfrmMatchQuery::Choose() {
    // Tab 0 is the season page, any other the day page.
    QTableWidget* grid = pages_->currentIndex() == 0 ? seasonGrid_ : dayGrid_;
    if (grid->rowCount() == 0) {
        WarnBox("对不起，比赛信息为空！", this);
        return false;
    }
    // Without a current row the first row is taken.
    const int row = grid->currentRow() < 0 ? 0 : grid->currentRow();
    // chosen_ is reset first so fields not read from the grid stay at their defaults.
    chosen_ = {};
    // Column 0 text becomes the match id; text that is not a number gives 0.
    chosen_.MatchID = grid->item(row, 0)->text().toInt();
    chosen_.HostName = S(grid->item(row, 1)->text());
    chosen_.VisitName = S(grid->item(row, 2)->text());
    accept();
    return true;
}

TTeamVs SelectMatch(QWidget* parent, TdmLottery& dm) {
    TfrmMatchQuery query(dm, parent);
    query.exec();
    // Closing without OK yields an empty TTeamVs.
    return query.result() == QDialog::Accepted ? query.Chosen() : TTeamVs{};
}

} // namespace qdg::ui
