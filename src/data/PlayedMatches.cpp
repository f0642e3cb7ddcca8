/*
 * Reads the played matches of the fixture desk for league statistics. Where turns a TPlayedFilter
 * into a WHERE clause plus a parameter list. List, Count and CountBy each build a fresh parameter
 * vector, splice the clause after their own SELECT and pass both to the database module, so filter
 * values reach the query only as bound parameters.
 */
#include "data/PlayedMatches.h"

#include "data/DataModule.h"

namespace qdg {

namespace {

// The WHERE clause of `filter` (from fixed texts only) and its parameters.
std::string Where(const TPlayedFilter& f, std::vector<TDbValue>& params) {
    // Winning >= 0 keeps only matches with a result, since a NULL or negative score fails it;
    // every filter below is added with AND.
    std::string where = "WHERE (Winning >= 0)";
    if (f.League != 0) {
        where += " AND (MatchType = ?)";
        params.emplace_back(std::int64_t{f.League});
    }
    using T = TPlayedFilter::TTeams;
    switch (f.Teams) {
    case T::Any:
        break;
    case T::Home:
        where += " AND (HostTeam = ?)";
        params.emplace_back(f.Team);
        break;
    case T::Away:
        where += " AND (VisitTeam = ?)";
        params.emplace_back(f.Team);
        break;
    case T::Either:
        where += " AND (HostTeam = ? OR VisitTeam = ?)";
        params.insert(params.end(), {f.Team, f.Team});
        break;
    case T::Fixture:
        where += " AND (HostTeam = ? AND VisitTeam = ?)";
        params.insert(params.end(), {f.Team, f.Other});
        break;
    case T::BothWays:
        where += " AND ((HostTeam = ? AND VisitTeam = ?) OR (HostTeam = ? AND VisitTeam = ?))";
        // Parameters must follow the placeholders in order: BothWays binds Team, Other, Other,
        // Team, so Team 5 and Other 8 match both 5 v 8 and 8 v 5.
        params.insert(params.end(), {f.Team, f.Other, f.Other, f.Team});
        break;
    }
    switch (f.Range) {
    case TPlayedFilter::TRange::All:
        break;
    case TPlayedFilter::TRange::Season:
        where += " AND (LeagueSeason = ?)";
        params.emplace_back(std::int64_t{f.Season});
        break;
    case TPlayedFilter::TRange::Dates:
        where += " AND (MatchDate >= ? AND MatchDate <= ?)";
        params.emplace_back(f.From);
        params.emplace_back(f.To);
        break;
    }
    return where;
}

// Returns fixed SQL text spliced into the SELECT, since a bound parameter cannot name a column.
// Score, like any value not listed, falls through to home and away goals joined by a colon, e.g. 2
// and 1 give 2:1.
const char* KeyExpression(TPlayedKey key) {
    switch (key) {
    case TPlayedKey::Result310:
        return "Result310";
    case TPlayedKey::GoalSum:
        return "Winning + Losing";
    case TPlayedKey::GoalDifference:
        return "Winning - Losing";
    case TPlayedKey::HomeGoals:
        return "Winning";
    case TPlayedKey::AwayGoals:
        return "Losing";
    case TPlayedKey::Score:
        break;
    }
    return "Winning || ':' || Losing";
}

} // namespace

std::vector<std::pair<int, std::string>> TPlayedMatches::Leagues() {
    std::vector<std::pair<int, std::string>> out;
    for (const auto& row :
         db_.QueryList("SELECT TypeID, TypeName FROM FT_MatchType WHERE TypeID BETWEEN 1 AND 9 ORDER BY TypeID", {}))
        out.emplace_back(static_cast<int>(TdmLottery::ValueInt(row[0])), TdmLottery::ValueText(row[1]));
    return out;
}

std::vector<TPlayedMatch> TPlayedMatches::List(const TPlayedFilter& filter, bool newestFirst) {
    std::vector<TDbValue> params;
    const std::string where = Where(filter, params);
    std::vector<TPlayedMatch> out;
    // Only the oldest-first order breaks date ties by MatchID; newest first leaves ties in
    // whatever order the database returns.
    for (const auto& row :
         db_.QueryList("SELECT LeagueSeason, MatchDate, LeagueRound, HostTeam, VisitTeam, Winning, "
                       "Losing, Result310 FROM FT_FixtureDesk " +
                           where + (newestFirst ? " ORDER BY MatchDate DESC" : " ORDER BY MatchDate, MatchID"),
                       params))
        out.push_back({TdmLottery::ValueInt(row[0]), TdmLottery::ValueReal(row[1]), TdmLottery::ValueText(row[2]),
                       TdmLottery::ValueInt(row[3]), TdmLottery::ValueInt(row[4]), TdmLottery::ValueInt(row[5]),
                       TdmLottery::ValueInt(row[6]), TdmLottery::ValueInt(row[7])});
    return out;
}

std::int64_t TPlayedMatches::Count(const TPlayedFilter& filter) {
    std::vector<TDbValue> params;
    const std::string where = Where(filter, params);
    return db_.QueryInt("SELECT COUNT(*) FROM FT_FixtureDesk " + where, 0, params);
}

std::vector<std::pair<std::string, std::int64_t>> TPlayedMatches::CountBy(TPlayedKey key, const TPlayedFilter& filter) {
    std::vector<TDbValue> params;
    const std::string where = Where(filter, params);
    std::vector<std::pair<std::string, std::int64_t>> out;
    // Groups by the nKey alias and sorts ties by it, so Score keys compare as text, where 10:0
    // comes before 2:0; each key is read back through ValueText.
    for (const auto& row : db_.QueryList(std::string("SELECT ") + KeyExpression(key) +
                                             " AS nKey, COUNT(*) AS nCount FROM FT_FixtureDesk " + where +
                                             " GROUP BY nKey ORDER BY COUNT(*) DESC, nKey",
                                         params))
        out.emplace_back(TdmLottery::ValueText(row[0]), TdmLottery::ValueInt(row[1]));
    return out;
}

} // namespace qdg
