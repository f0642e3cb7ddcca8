/*
 * TLotFixtures reads and writes the league fixture tables and the per-issue odds through the
 * TdmLottery it holds, running each query on the spot with no caching. List getters return one
 * text per line, each ended by CR LF, for display lists. Match rows come back as raw TDbValue rows
 * in the column order of kMatchRows. Result310 must be filled by UpdateResult310 before outcomes
 * can be read from the fixtures. StatBet310 joins the stored odds with drawn issue results and
 * writes per-issue statistics inside one transaction.
 */
#include "data/Fixtures.h"

#include "core/AChipFunc.h"
#include "core/TextUtil.h"

#include <cmath>
#include <ctime>

namespace qdg {

namespace {

// European maps to Bet310 and Score to BetScore; any other kind falls to BetJqs.
const char* OddsColumn(TOddsKind kind) {
    return kind == TOddsKind::European ? "Bet310" : kind == TOddsKind::Score ? "BetScore" : "BetJqs";
}

std::int32_t Int(const TDbValue& v) {
    return static_cast<std::int32_t>(TdmLottery::ValueInt(v));
}

// Takes the first column of each row as text and ends it with CR LF; no rows give an empty string.
std::string Lines(TdmLottery& dm, const std::string& sql, const std::vector<TDbValue>& params) {
    const std::vector<std::vector<TDbValue>> rows = dm.QueryList(sql, params);
    std::string out;
    for (const auto& row : rows)
        out += TdmLottery::ValueText(row[0]) + "\r\n";
    return out;
}

} // namespace

// Outcomes are coded 3 for a home win, 1 for a draw and 0 for an away win, from Winning minus
// Losing; for example 2-1 gives 3. With reset every row is first set to -1, so all rows become
// open again.
TStatus TLotFixtures::UpdateResult310(bool reset) {
    if (reset)
        if (TStatus st = dm_.Exec("UPDATE FT_FixtureDesk SET Result310 = -1"); !st) return st;
    // Only rows with a score (Winning >= 0) and no outcome yet are touched, so rows without a
    // score keep -1 or NULL, and a normal run leaves stored outcomes alone.
    const std::string open = " AND Winning >= 0 AND (Result310 < 0 OR Result310 IS NULL)";
    for (const char* set :
         {"3 WHERE Winning - Losing > 0", "1 WHERE Winning - Losing = 0", "0 WHERE Winning - Losing < 0"})
        if (TStatus st = dm_.Exec(std::string("UPDATE FT_FixtureDesk SET Result310 = ") + set + open); !st) return st;
    return {};
}

// LeagueSeason holds a season's second year, so 2016 becomes "2015-2016 赛季". A league id of 0 or
// less lists the seasons of every league.
std::string TLotFixtures::GetSeasonList(int leagueId) {
    const std::vector<std::vector<TDbValue>> rows =
        leagueId > 0 ? dm_.QueryList(
                           "SELECT DISTINCT LeagueSeason FROM FT_FixtureDesk WHERE MatchType = ? ORDER BY LeagueSeason",
                           {std::int64_t{leagueId}})
                     : dm_.QueryList("SELECT DISTINCT LeagueSeason FROM FT_FixtureDesk ORDER BY LeagueSeason");
    std::string out;
    for (const auto& row : rows) {
        const int season = Int(row[0]);
        out += std::to_string(season - 1) + "-" + std::to_string(season) + " 赛季\r\n";
    }
    return out;
}

// Reads the four characters from index 5, so "2015-2016 赛季" gives 2016. Text shorter than 9
// characters, or text that does not parse, falls back to the local current year.
int TLotFixtures::GetSeasonYear(const std::string& seasonText) {
    std::int32_t year = 0;
    if (seasonText.size() >= 9 && TryParseInt(seasonText.substr(5, 4), year)) return year;
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_year + 1900;
}

std::string TLotFixtures::GetRoundList(int leagueId, int season) {
    return Lines(dm_,
                 "SELECT DISTINCT LeagueRound FROM FT_FixtureDesk WHERE MatchType = ? AND LeagueSeason = ? "
                 "ORDER BY LeagueRound",
                 {std::int64_t{leagueId}, std::int64_t{season}});
}

// Matches either the full or the short name. Returns -1 when neither matches.
int TLotFixtures::GetLeagueID(const std::string& name) {
    return static_cast<int>(
        dm_.QueryInt("SELECT TypeID FROM FT_MatchType WHERE TypeName = ? OR ShortName = ?", -1, {name, name}));
}

// The list is ordered by TypeID, whichever name column is shown; selectedOnly keeps only the rows
// with Selected = 1.
std::string TLotFixtures::GetLeagueList(bool shortNames, bool selectedOnly) {
    const std::string column = shortNames ? "ShortName" : "TypeName";
    return Lines(dm_,
                 "SELECT " + column + " FROM FT_MatchType " + (selectedOnly ? "WHERE Selected = 1 " : "") +
                     "ORDER BY TypeID",
                 {});
}

// Gives an empty string when no team has that id; GetTeamShortName below does the same.
std::string TLotFixtures::GetTeamName(int teamId) {
    return dm_.QueryStr("SELECT TeamName FROM FT_Teams WHERE TeamID = ?", "", {std::int64_t{teamId}});
}

std::string TLotFixtures::GetTeamShortName(int teamId) {
    return dm_.QueryStr("SELECT TeamSimpName FROM FT_Teams WHERE TeamID = ?", "", {std::int64_t{teamId}});
}

TArrTeamVs TLotFixtures::GetIssueTeams(const std::string& issue) {
    const std::vector<std::vector<TDbValue>> rows =
        dm_.QueryList("SELECT a.ItemID, a.MatchID, b.MatchType, b.HostTeam, b.VisitTeam, a.HostTeam, a.VisitTeam "
                      "FROM FL_Player AS a LEFT JOIN FT_FixtureDesk AS b ON a.MatchID = b.MatchID "
                      "WHERE a.LotIssue = ? ORDER BY a.ItemID",
                      {issue});
    TArrTeamVs teams;
    // The brace order follows TTeamVs, so the names come from FL_Player's text columns r[5] and
    // r[6] and come before the fixture's team ids r[3] and r[4].
    for (const auto& r : rows)
        teams.push_back({Int(r[0]), Int(r[1]), Int(r[2]), TdmLottery::ValueText(r[5]), TdmLottery::ValueText(r[6]),
                         Int(r[3]), Int(r[4])});
    return teams;
}

namespace {

// Team ids are swapped for short names by correlated subqueries. The text ends with the alias a
// and a space, so callers append their WHERE clause directly.
constexpr const char* kMatchRows =
    "SELECT MatchID, (SELECT TeamSimpName FROM FT_Teams WHERE TeamID = a.HostTeam) AS HostTeam, "
    "(SELECT TeamSimpName FROM FT_Teams WHERE TeamID = a.VisitTeam) AS VisitTeam, MatchDate, Winning, Losing, "
    "Result310 FROM FT_FixtureDesk AS a ";

} // namespace

TStatus TLotFixtures::OpenRoundMatches(int leagueId, int season, int round, std::vector<std::vector<TDbValue>>& rows) {
    return dm_.QueryRows(std::string(kMatchRows) +
                             "WHERE MatchType = ? AND LeagueSeason = ? AND LeagueRound = ? ORDER BY MatchDate",
                         {std::int64_t{leagueId}, std::int64_t{season}, std::int64_t{round}}, rows);
}

TStatus TLotFixtures::OpenDayMatches(int leagueId, double day, std::vector<std::vector<TDbValue>>& rows) {
    // With no league chosen, MatchType >= 0 selects every league. A match is kept when its
    // DateDiff in days from the given day number is less than 1 in absolute value.
    const std::string league = leagueId > 0 ? "MatchType = ?" : "MatchType >= ?";
    return dm_.QueryRows(std::string(kMatchRows) + "WHERE " + league +
                             " AND ABS(DateDiff('d', MatchDate, ?)) < 1 ORDER BY MatchDate",
                         {std::int64_t{leagueId > 0 ? leagueId : 0}, day}, rows);
}

std::string TLotFixtures::GetOdds(const std::string& issue, TOddsKind kind) {
    return dm_.QueryStr(std::string("SELECT ") + OddsColumn(kind) + " FROM FL_Bet310 WHERE LotIssue = ?", "", {issue});
}

TStatus TLotFixtures::SaveOdds(const std::string& issue, TOddsKind kind, const std::string& text) {
    const std::string column = OddsColumn(kind);
    // Updates only this kind's column when the issue already has a row. Otherwise it inserts a row
    // holding just this column, and the other kinds stay empty.
    if (!dm_.QueryIsEmpty("SELECT LotIssue FROM FL_Bet310 WHERE LotIssue = ?", {issue}))
        return dm_.Exec("UPDATE FL_Bet310 SET " + column + " = ? WHERE LotIssue = ?", {text, issue});
    return dm_.Exec("INSERT INTO FL_Bet310 (LotIssue, " + column + ") VALUES (?, ?)", {issue, text});
}

bool TLotFixtures::StatBet310(bool reset, TProgress* progress) {
    // Clearing Bet310Sum makes every drawn issue match the selection below again.
    if (reset && !dm_.Exec("UPDATE FL_Bet310 SET Bet310Sum = NULL")) return false;
    const std::vector<std::vector<TDbValue>> rows = dm_.QueryList(
        "SELECT a.LotIssue, b.Result, a.Bet310 FROM FL_Bet310 AS a, FL_Issue AS b "
        "WHERE a.LotIssue = b.LotIssue AND b.Result IS NOT NULL AND (a.Bet310Sum IS NULL OR a.Bet310Sum <= 0)",
        {});
    if (rows.empty()) return false;
    if (progress) {
        progress->SetInfo("正在进行历史赔率数据统计，请稍等 ...");
        progress->SetMax(static_cast<std::int64_t>(rows.size()));
        progress->SetPos(0);
    }
    TTransaction transaction(dm_.Db());
    std::int64_t done = 0;
    for (const auto& row : rows) {
        const std::string result = Trim(TdmLottery::ValueText(row[1]));
        if (result.size() >= 8) {
            const TCodeChip codes = TAChipFunc::ChipToCodes(TAChipFunc::FsTextToChip(result));
            const TBet310Odds odds = TEuroBet::ParseBet310(TdmLottery::ValueText(row[2]));
            const auto ranks = TEuroBet::RankBet310(odds);
            // hit1 and hit2 count the matches whose drawn outcome equals the odds' first or second
            // rank, and the rest are stored as Bet310Hit3. The sum is rounded through hundreds:
            // for example 123456 gives round(1234.56) = 1235, stored as 12.35.
            int hit1 = 0, hit2 = 0;
            for (std::size_t k = 0; k < 4; ++k) {
                // The eight codes pair up per match, and TEuroBet::Outcome turns each pair into
                // the drawn outcome.
                const char drawn = TEuroBet::Outcome(codes[2 * k], codes[2 * k + 1]);
                hit1 += ranks[0][k] == drawn;
                hit2 += ranks[1][k] == drawn;
            }
            // Two decimals, as the sum is stored.
            const double sum = std::round(static_cast<double>(TEuroBet::Bet310Sum(odds, codes)) / 100.0) / 100.0;
            // A failed update stores nothing: the transaction is rolled back.
            if (!dm_.Exec("UPDATE FL_Bet310 SET Bet310Sum = ?, Bet310Hit1 = ?, Bet310Hit2 = ?, Bet310Hit3 = ? "
                          "WHERE LotIssue = ?",
                          {sum, std::int64_t{hit1}, std::int64_t{hit2}, std::int64_t{4 - hit1 - hit2}, row[0]}))
                return false;
        }
        // Issues whose result is shorter than 8 characters are skipped but still advance the
        // progress.
        if (progress) progress->SetPos(++done);
    }
    return transaction.Commit().Ok();
}

} // namespace qdg
