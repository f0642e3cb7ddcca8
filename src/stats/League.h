#pragma once

#include "data/Fixtures.h"
#include "data/PlayedMatches.h"
#include "stats/StatTables.h"

#include <map>
#include <span>
#include <string>
#include <vector>

namespace qdg {

// Which matches the league statistics look at: every one, one season (by
// its second year) or the matches between two dates (day numbers).
struct TLeagueRange {
    enum class TKind { All, Season, Dates } Kind = TKind::All;
    int Season = 0;
    double From = 0, To = 0;
};

// One item of the bet assistant.
struct TLeagueItem {
    int Tag;
    std::string Caption;
};

struct TLeagueGroup {
    std::string Caption;
    std::vector<TLeagueItem> Items;
};

// "投注助手": league and team statistics from the match table for a fixture
// of the issue (head-to-head, home and away records, score and goal
// counts, trends) and for whole leagues. Tags: 1-3, 11-16 match lists; 51,
// 52 a team's scores; 200 + L ... 270 + L league tables of league L
// (the TypeID of the league); 1000kw a team's values per match, k the
// value (1 result, 2 goals, 3 against, 4 difference, 5 both) and w the team
// and where it played (see ValueView).
class TLeagueStat {
public:
    explicit TLeagueStat(TdmLottery& dm) : dm_(dm), fixtures_(dm) {}

    TLeagueRange Range;

    // The item groups for a fixture: the fixture, its home and away team, then one group per league.
    std::vector<TLeagueGroup> Groups(const TTeamVs& fixture);
    // The content of a tag: table rows for the page template (kind ignored
    // for tags below 100000), or a value item's chart points.
    TStatus Show(int tag, const TTeamVs& fixture, TChartKind kind, TStatView& view);

    std::string MatchList(int tag, const TTeamVs& fixture);
    std::string CountTable(int tag);
    std::string ScoreTable(int tag, const TTeamVs& fixture);
    std::string TeamTable(int tag);
    TStatView ValueView(int tag, const TTeamVs& fixture, bool histogram);

private:
    // The played matches of `league` (0: every league) in the range.
    TPlayedFilter Played(int league) const;
    const std::string& ShortName(int team);
    const std::string& FullName(int team);

    TdmLottery& dm_;
    TLotFixtures fixtures_;
    std::map<int, std::string> shortNames_, fullNames_;
};

// The pages of "生成网页", in their order: caption and tag.
struct TLeagueAction {
    const char* Caption;
    int Tag;
};
std::span<const TLeagueAction> LeagueActions();
// The item an action of that list shows for a fixture: the item of the same
// tag, else the item with the same content (a team's trend by where it
// played, its score table, a table of the fixture's league); 0 when there is
// none (a league whose number the tables cannot hold).
int LeagueActionItem(int action, const TTeamVs& fixture);

// "生成网页" of the bet assistant: the 25 actions for the fixture as pages of
// `folder` (tables "hisstat<n>.htm", trends "match<n>.htm" with their chart
// in pic/qxd<n>.svg) and index.htm linking them.
TStatus BuildLeaguePages(TLeagueStat& league, const TTeamVs& fixture, const std::string& folder,
                         const std::string& templateText, int& pages, TProgress* progress = nullptr);

// Table rows as text: a line per row, cells separated by tabs, tags dropped.
std::string HtmlRowsToText(const std::string& rows);

} // namespace qdg
