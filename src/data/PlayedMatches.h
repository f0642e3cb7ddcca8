#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qdg {

class TdmLottery;

// Which played matches of the fixture desk (those with a result) a league
// statistic reads.
struct TPlayedFilter {
    int League = 0; // the match type; 0: every league
    enum class TTeams {
        Any,
        Home,    // Team at home
        Away,    // Team away
        Either,  // Team on either side
        Fixture, // Team at home against Other
        BothWays // Team and Other, either at home
    } Teams = TTeams::Any;
    std::int64_t Team = 0, Other = 0;
    enum class TRange { All, Season, Dates } Range = TRange::All;
    int Season = 0;
    double From = 0, To = 0; // day numbers, both included
};

struct TPlayedMatch {
    std::int64_t Season = 0;
    double Date = 0;
    std::string Round;
    std::int64_t Home = 0, Away = 0;
    std::int64_t Won = 0, Lost = 0, Result310 = 0; // the home side's goals, its opponent's, 3/1/0
};

// What the counts of played matches group by.
enum class TPlayedKey { Result310, GoalSum, GoalDifference, HomeGoals, AwayGoals, Score };

class TPlayedMatches {
public:
    explicit TPlayedMatches(TdmLottery& db) : db_(db) {}

    // The leagues numbered 1 to 9, by number.
    std::vector<std::pair<int, std::string>> Leagues();
    // The matches, newest first or oldest first (ties by match number).
    std::vector<TPlayedMatch> List(const TPlayedFilter& filter, bool newestFirst);
    std::int64_t Count(const TPlayedFilter& filter);
    // How often each value of `key` occurs, the most frequent first (ties by value).
    std::vector<std::pair<std::string, std::int64_t>> CountBy(TPlayedKey key, const TPlayedFilter& filter);

private:
    TdmLottery& db_;
};

} // namespace qdg
