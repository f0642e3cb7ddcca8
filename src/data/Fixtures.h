#pragma once

#include "core/Progress.h"
#include "data/DataModule.h"
#include "data/Odds.h"

#include <string>
#include <vector>

namespace qdg {

// One match of an issue's ticket.
struct TTeamVs {
    std::int32_t ItemID = 0;
    std::int32_t MatchID = 0;
    std::int32_t MatchType = 0;
    std::string HostName;
    std::string VisitName;
    std::int32_t HostTeam = 0;
    std::int32_t VisitTeam = 0;
};
using TArrTeamVs = std::vector<TTeamVs>;

// Fixtures, league matches and the odds stored per issue.
class TLotFixtures {
public:
    explicit TLotFixtures(TdmLottery& dm) : dm_(dm) {}

    // Derives Result310 from the scores; with `reset` every outcome is recomputed.
    TStatus UpdateResult310(bool reset);
    // "2015-2016 赛季" lines, oldest first, each followed by CR LF.
    std::string GetSeasonList(int leagueId);
    // The second year of a season line; the current year when unreadable.
    static int GetSeasonYear(const std::string& seasonText);
    std::string GetRoundList(int leagueId, int season);
    int GetLeagueID(const std::string& name);
    std::string GetLeagueList(bool shortNames, bool selectedOnly);
    std::string GetTeamName(int teamId);
    std::string GetTeamShortName(int teamId);
    TArrTeamVs GetIssueTeams(const std::string& issue);
    // Matches of a round, or of a day (league 0 or less: every league), for
    // display: MatchID, home short name, away short name, date, goals, goals, outcome.
    TStatus OpenRoundMatches(int leagueId, int season, int round, std::vector<std::vector<TDbValue>>& rows);
    TStatus OpenDayMatches(int leagueId, double day, std::vector<std::vector<TDbValue>>& rows);

    // Odds texts per issue; saving an empty text removes that kind.
    std::string GetOdds(const std::string& issue, TOddsKind kind);
    TStatus SaveOdds(const std::string& issue, TOddsKind kind, const std::string& text);
    // Odds sum and ranks of the drawn outcome for every drawn issue (all with `reset`,
    // else those not yet computed). False when there was nothing to compute.
    bool StatBet310(bool reset, TProgress* progress = nullptr);

private:
    TdmLottery& dm_;
};

} // namespace qdg
