/*
 * Turns played matches into the bet assistant's statistics: HTML table rows for a page template,
 * or chart points for a team's per-match values. Show maps a numeric tag to MatchList, ScoreTable,
 * CountTable, TeamTable or ValueView. Each of these starts from Played, which reads the public
 * Range, so Range must be set before calling them. Each then narrows to the fixture's teams and
 * reads from TPlayedMatches. Groups lists the items a fixture offers, LeagueActionItem maps the
 * fixed page actions onto those tags for BuildLeaguePages, and team names are cached across calls.
 */
#include "stats/League.h"

#include "core/Encoding.h"
#include "data/Database.h"
#include "stats/StatPages.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace qdg {

namespace {

// The text is escaped with Xml but the colour is inserted as given, so it must be a literal; every
// cell ends with CRLF like the other rows of this file.
std::string Cell(const char* colour, const std::string& text) {
    return std::string("<td><font color=\"") + colour + "\">" + Xml(text) + "</font></td>\r\n";
}

// Two decimals; a whole of 0 or below gives "0.00" instead of dividing by zero. Example: part 3 of
// whole 8 gives 3 * 100 / 8 = "37.50".
std::string Percent(std::int64_t part, std::int64_t whole) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%2.2f",
                  whole > 0 ? static_cast<double>(part) * 100.0 / static_cast<double>(whole) : 0.0);
    return buf;
}

// What a count table groups by, and its column title, by tag / 10.
struct TCountKind {
    // Matched against tag / 10, so tag 223 selects group 22, the goal-sum count of league 3.
    int Group;
    TPlayedKey Key;
    const char* Title;
};
constexpr TCountKind kCountKinds[] = {
    {21, TPlayedKey::Result310, "310结果"},     {22, TPlayedKey::GoalSum, "进球和"},
    {23, TPlayedKey::GoalDifference, "进球差"}, {24, TPlayedKey::HomeGoals, "主场进球"},
    {25, TPlayedKey::AwayGoals, "客场进球"},
};

// The leagues the assistant has always offered, in its order: the name the
// match table may give a league, its full name, the group and the captions' prefix.
struct TNamedLeague {
    const char* Name;
    const char* FullName;
    const char* Group;
    const char* Prefix;
};
// Found in the match table's league list by either Name or FullName; a listed league absent from
// the table gets no group.
constexpr TNamedLeague kNamedLeagues[] = {
    {"意甲", "意大利甲级联赛", "意大利甲级联赛统计", "意甲联赛"},
    {"英超", "英国超级联赛", "英国超级联赛统计", "英超联赛"},
    {"德甲", "德国甲级联赛", "德国甲级联赛统计", "德甲联赛"},
};

// The tables of a league group: tag base (plus the league) and caption.
constexpr std::pair<int, const char*> kLeagueTables[] = {
    {260, "球队进球统计"}, {270, "球队失球统计"}, {200, "比分统计"},     {210, "310结果统计"},
    {220, "进球和统计"},   {230, "进球差统计"},   {240, "主队得分统计"}, {250, "客队得分统计"},
};

// "生成网页": the pages in their order, with their tags.
constexpr TLeagueAction kLeagueActions[] = {
    {"主客队历史交手记录", 1},
    {"主队主场历史交手记录", 2},
    {"主队客场历史交手记录", 3},
    {"主队主场战绩", 11},
    {"客队客场战绩", 12},
    {"主队主场310走势统计", 100001},
    {"客队客场310走势统计", 100002},
    {"主队进失球数走势图", 1002},
    {"客队进失球数走势图", 1004},
    {"客队主场胜平负走势图", 1009},
    {"主队主场胜平负走势图", 1005},
    {"主队主场进失球数走势图", 1006},
    {"主队客场胜平负走势图", 1007},
    {"客队主场进失球数走势图", 1010},
    {"主队客场进失球数走势图", 1008},
    {"主队主场比分统计表", 120},
    {"客队客场比分统计表", 121},
    {"联赛进球差统计", 231},
    {"联赛进球和统计", 221},
    {"联赛球队失球统计", 112},
    {"联赛球队进球统计", 111},
    {"联赛310结果统计", 211},
    {"联赛主队得分统计", 241},
    {"联赛客队得分统计", 251},
    {"联赛比分统计", 201},
};

// Split in two so that the table's own column title can be escaped and placed between the halves.
constexpr const char* kRankHeader = "<tr align=\"center\" bgcolor=\"#F3F3F3\"><td nowrap height=\"24\"><b>排名</b></td>"
                                    "<td nowrap><b>";
constexpr const char* kRankHeaderEnd = "</b></td><td nowrap><b>出现次数</b></td><td nowrap><b>百分比</b></td></tr>\r\n";

// A ranked count table: the matches counted by `key`, the most frequent
// first, each with its share of all of them, between two header rows.
std::string RankTable(TdmLottery& dm, const std::string& title, TPlayedKey key, const TPlayedFilter& filter) {
    // The same header row opens and closes the table, so an empty result still yields two header
    // rows and no body.
    TPlayedMatches matches(dm);
    // The denominator is every match the filter admits, so each row's percentage is its count's
    // share of all those matches.
    const std::int64_t total = matches.Count(filter);
    const std::string header = std::string(kRankHeader) + Xml(title) + kRankHeaderEnd;
    std::string out = header;
    int rank = 0;
    for (const auto& [value, count] : matches.CountBy(key, filter)) {
        // Ranks start at 1 and follow the order CountBy returns.
        out += "<tr align=\"center\"><td nowrap height=\"20\">" + std::to_string(++rank) + "</td>\r\n";
        out += Cell("#FF0000", value);
        out += Cell("#FF0000", std::to_string(count));
        out += Cell("#FF0000", Percent(count, total));
        out += "</tr>\r\n";
    }
    return out + header;
}

} // namespace

// Only the date range comes from Range; league 0 leaves every league in. With TKind::All no range
// is set and the filter keeps its defaults.
TPlayedFilter TLeagueStat::Played(int league) const {
    TPlayedFilter f;
    f.League = league;
    switch (Range.Kind) {
    case TLeagueRange::TKind::Season:
        f.Range = TPlayedFilter::TRange::Season;
        f.Season = Range.Season;
        break;
    case TLeagueRange::TKind::Dates:
        f.Range = TPlayedFilter::TRange::Dates;
        f.From = Range.From;
        f.To = Range.To;
        break;
    case TLeagueRange::TKind::All:
        break;
    }
    return f;
}

// Each team's name is fetched from the fixtures once and then served from shortNames_. The
// returned reference stays valid because std::map never moves its nodes.
const std::string& TLeagueStat::ShortName(int team) {
    auto it = shortNames_.find(team);
    if (it == shortNames_.end()) it = shortNames_.emplace(team, fixtures_.GetTeamShortName(team)).first;
    return it->second;
}

// Same caching as ShortName, but kept in a separate map holding the long name.
const std::string& TLeagueStat::FullName(int team) {
    auto it = fullNames_.find(team);
    if (it == fullNames_.end()) it = fullNames_.emplace(team, fixtures_.GetTeamName(team)).first;
    return it->second;
}

std::vector<TLeagueGroup> TLeagueStat::Groups(const TTeamVs& f) {
    std::vector<TLeagueGroup> groups = {
        {f.HostName + " VS " + f.VisitName,
         {{1, "主客队历史交手记录"}, {2, "主队主场历史交手记录"}, {3, "主队客场历史交手记录"}}},
        {"主队 - " + f.HostName,
         {{11, "主队主场战绩"},
          {51, "主队主场比分统计"},
          {100021, "主队主场进球走势"},
          {100031, "主队主场失球走势"},
          {100011, "主队主场310走势"},
          {100041, "主队主场净胜球走势"}}},
        {"客队 - " + f.VisitName,
         {{12, "客队客场战绩"},
          {52, "客队客场比分统计"},
          {100022, "客队客场进球走势"},
          {100032, "客队客场失球走势"},
          {100012, "客队客场310走势"},
          {100042, "客队客场净胜球走势"}}},
    };
    // The three leagues the window has always named come first, by their
    // names, whichever number the match table gives them; the other leagues
    // of the table follow in one group. Numbers 1-9 fit the tags.
    std::vector<std::pair<int, std::string>> leagues = TPlayedMatches(dm_).Leagues();
    // Each league table's tag is its base plus the league number. League 3, for example, gives
    // 263, 273, 203, 213, 223, 233, 243 and 253.
    const auto addItems = [](TLeagueGroup& g, int league, const std::string& prefix) {
        for (const auto& [base, caption] : kLeagueTables)
            g.Items.push_back({base + league, prefix + caption});
    };
    for (const TNamedLeague& named : kNamedLeagues) {
        const auto it = std::find_if(leagues.begin(), leagues.end(), [&](const auto& l) {
            return l.second == named.Name || l.second == named.FullName;
        });
        if (it == leagues.end()) continue;
        TLeagueGroup g{named.Group, {}};
        addItems(g, it->first, named.Prefix);
        groups.push_back(std::move(g));
        // Erased so that the named league does not appear again in the "other leagues" group.
        leagues.erase(it);
    }
    if (!leagues.empty()) {
        TLeagueGroup others{"其他联赛统计", {}};
        for (const auto& [league, name] : leagues)
            addItems(others, league, name.ends_with("联赛") ? name : name + "联赛");
        groups.push_back(std::move(others));
    }
    return groups;
}

// Tags 2 and 3 list the fixture's pairing with one side as host; 11 to 16 list one team's matches
// by venue. Tag 1 and any unlisted tag fall to the default, which lists the two teams' meetings
// either way round. Every league is included.
std::string TLeagueStat::MatchList(int tag, const TTeamVs& f) {
    const std::int64_t h = f.HostTeam, v = f.VisitTeam;
    using T = TPlayedFilter::TTeams;
    TPlayedFilter played = Played(0);
    switch (tag) {
    case 2:
        played.Teams = T::Fixture, played.Team = h, played.Other = v;
        break;
    case 3:
        played.Teams = T::Fixture, played.Team = v, played.Other = h;
        break;
    case 11:
        played.Teams = T::Home, played.Team = h;
        break;
    case 12:
        played.Teams = T::Away, played.Team = v;
        break;
    case 13: // the home team away
        played.Teams = T::Away, played.Team = h;
        break;
    case 14: // the away team at home
        played.Teams = T::Home, played.Team = v;
        break;
    case 15:
    case 16: // a team's every match
        played.Teams = T::Either, played.Team = tag == 15 ? h : v;
        break;
    default:
        played.Teams = T::BothWays, played.Team = h, played.Other = v;
        break;
    }
    const std::string header =
        "<tr align=\"center\" bgcolor=\"#F3F3F3\"><td nowrap height=\"24\"><b>序号</b></td><td nowrap><b>赛季</b></td>"
        "<td nowrap><b>比赛日期</b></td><td nowrap><b>轮次</b></td><td nowrap><b>主队</b></td><td "
        "nowrap><b>客队</b></td><td nowrap><b>主队进球</b></td><td nowrap><b>客队进球</b><td "
        "nowrap><b>310结果</b></td></tr>\r\n";
    std::string out = header;
    std::int64_t count = 0;
    std::array<std::int64_t, 3> sums{};
    for (const TPlayedMatch& m : TPlayedMatches(dm_).List(played, true)) {
        ++count;
        out += "<tr align=\"center\"><td nowrap height=\"20\">" + std::to_string(count) + "</td>\r\n";
        out += "<td>" + std::to_string(m.Season) + "</td>\r\n";
        out += "<td>" + TDatabase::FormatDate(m.Date) + "</td>\r\n";
        out += "<td>" + Xml(m.Round) + "</td>\r\n";
        out += Cell("#FF0000", ShortName(static_cast<int>(m.Home)));
        out += Cell("#0000FF", ShortName(static_cast<int>(m.Away)));
        out += Cell("#FF0000", std::to_string(m.Won));
        out += Cell("#0000FF", std::to_string(m.Lost));
        out += Cell("#FF0000", std::to_string(m.Result310));
        out += "</tr>\r\n";
        // Sums are kept in kStatUnit steps so that RoundDivEven can round the average as an
        // integer before StatText formats it.
        sums[0] += m.Won * kStatUnit;
        sums[1] += m.Lost * kStatUnit;
        sums[2] += m.Result310 * kStatUnit;
    }
    // With no matches there is no average row: just the header and a single "no records" row
    // spanning the nine columns.
    if (count == 0) return out + "<tr align=\"center\"><td colspan=\"9\" height=\"24\">无相关记录！</td></tr>\r\n";
    out += header + "<tr align=\"center\"><td height=\"24\" nowrap><b>平均值<b></td><td colspan=\"5\">共 " +
           std::to_string(count) + " 条记录</td>";
    for (std::size_t k = 0; k < 3; ++k)
        out += "<td>" + StatText(RoundDivEven(sums[k], count)) + (k < 2 ? "</td>" : "</td></tr>\r\n");
    return out;
}

// The league is the tag's last digit, so 223 counts goal sums in league 3. An unknown group
// returns an empty string, which Show reports as NotFound.
std::string TLeagueStat::CountTable(int tag) {
    const TCountKind* kind = nullptr;
    for (const TCountKind& k : kCountKinds)
        if (k.Group == tag / 10) kind = &k;
    if (!kind) return {};
    return RankTable(dm_, kind->Title, kind->Key, Played(tag % 10));
}

std::string TLeagueStat::ScoreTable(int tag, const TTeamVs& f) {
    // Tags 51 and 52 take the fixture's own league (MatchType) and one team's home or away scores.
    // Tags 201 to 209 take league tag % 10 with no team.
    const bool team = tag == 51 || tag == 52;
    TPlayedFilter played = Played(team ? f.MatchType : tag % 10);
    if (tag == 51) {
        played.Teams = TPlayedFilter::TTeams::Home;
        played.Team = f.HostTeam;
    } else if (tag == 52) {
        played.Teams = TPlayedFilter::TTeams::Away;
        played.Team = f.VisitTeam;
    }
    return RankTable(dm_, "比分", TPlayedKey::Score, played);
}

std::string TLeagueStat::TeamTable(int tag) {
    // Tags 27x count goals conceded, and every other tag reaching here (26x) counts goals scored.
    const bool conceded = tag / 10 == 27;
    struct TTeam {
        int Id;
        std::int64_t Total = 0;
        std::array<int, 4> Home{}, Away{};
    };
    std::vector<TTeam> teams;
    std::map<int, std::size_t> slot;
    // Slots in order of first appearance, the home team of a match before its away team; at most 500.
    const auto at = [&](int id) -> TTeam* {
        auto it = slot.find(id);
        if (it != slot.end()) return &teams[it->second];
        if (teams.size() >= 500) return nullptr;
        slot.emplace(id, teams.size());
        teams.push_back({id});
        return &teams.back();
    };
    for (const TPlayedMatch& m : TPlayedMatches(dm_).List(Played(tag % 10), false)) {
        const std::int64_t won = m.Won, lost = m.Lost;
        // When counting goals conceded, the home team's figure is the away side's goals, and vice
        // versa.
        const std::int64_t homeGoals = conceded ? lost : won, awayGoals = conceded ? won : lost;
        if (TTeam* home = at(static_cast<int>(m.Home))) {
            // Buckets are 0, 1, 2 and 3+, so a count of 5 lands in bucket 3; Total keeps the exact
            // sum.
            ++home->Home[static_cast<std::size_t>(std::min<std::int64_t>(homeGoals, 3))];
            home->Total += homeGoals;
        }
        if (TTeam* away = at(static_cast<int>(m.Away))) {
            ++away->Away[static_cast<std::size_t>(std::min<std::int64_t>(awayGoals, 3))];
            away->Total += awayGoals;
        }
    }
    const char* all = conceded ? "失球数" : "进球数";
    const char* home = conceded ? "主场失球" : "主场进球";
    const char* away = conceded ? "客场失球" : "客场进球";
    const char* total = conceded ? "总失球" : "总进球";
    std::string out = std::string("<tr align=\"center\" bgcolor=\"#F3F3F3\"><td nowrap height=\"38\" "
                                  "rowspan=\"2\"><b>球队</b></td><td nowrap colspan=\"4\"><b>") +
                      all + "</b></td><td nowrap colspan=\"4\"><b>" + home + "</b></td><td nowrap colspan=\"4\"><b>" +
                      away + "</b></td><td nowrap rowspan=\"2\"><b>" + total +
                      "</b></td></tr><tr align=\"center\" bgcolor=\"#F3F3F3\">";
    for (int k = 0; k < 3; ++k)
        out += "<td nowrap><b>0</b></td><td nowrap><b>1</b></td><td nowrap><b>2</b></td><td nowrap><b>3+</b></td>";
    out += "</tr>\r\n";
    for (const TTeam& t : teams) {
        out += "<tr align=\"center\"><td nowrap height=\"20\">" + Xml(FullName(t.Id)) + "</td>\r\n";
        // The first four columns combine home and away, so each bucket counts all of the team's
        // matches with that many goals.
        for (std::size_t b = 0; b < 4; ++b)
            out += Cell("#FF0000", std::to_string(t.Home[b] + t.Away[b]));
        for (std::size_t b = 0; b < 4; ++b)
            out += Cell("#FF0000", std::to_string(t.Home[b]));
        for (std::size_t b = 0; b < 4; ++b)
            out += Cell("#FF0000", std::to_string(t.Away[b]));
        out += Cell("#FF0000", std::to_string(t.Total)) + "</tr>\r\n";
    }
    return out;
}

TStatView TLeagueStat::ValueView(int tag, const TTeamVs& f, bool histogram) {
    TStatView view;
    // The last digit names the team and where it played: 1 the home team at
    // home, 2 the away team away, 3 the home team away, 4 the away team at
    // home, 5 and 6 the home and the away team anywhere.
    const int who = tag % 10;
    // The tens digit picks the value: 1 result, 2 own goals, 3 goals against, 5 both sides' goals,
    // and anything else the goal difference. For example, 100021 is the home team's own goals at
    // home.
    const int kind = tag / 10 % 10;
    const std::int64_t team = who == 1 || who == 3 || who == 5 ? f.HostTeam : f.VisitTeam;
    TPlayedFilter played = Played(0);
    played.Teams = who == 1 || who == 4   ? TPlayedFilter::TTeams::Home
                   : who == 2 || who == 3 ? TPlayedFilter::TTeams::Away
                                          : TPlayedFilter::TTeams::Either;
    played.Team = team;
    std::map<std::int64_t, int> counts;
    for (const TPlayedMatch& m : TPlayedMatches(dm_).List(played, false)) {
        // The team's own goals and those against it, and its result as 3, 1 or 0.
        const bool atHome = m.Home == team;
        const std::int64_t own = atHome ? m.Won : m.Lost, against = atHome ? m.Lost : m.Won;
        const std::int64_t result = m.Result310;
        std::int64_t v = 0;
        switch (kind) {
        case 1:
            // Result310 is read from the home side's view (3, 1, 0), so for an away team 3 -
            // result gives 0, 2 or 3. Example: a home win, 3, reads 0 for the away team.
            v = atHome ? result : 3 - result;
            if (v == 2) v = 1; // an away draw reads 1, like the home team's
            break;
        case 2:
            v = own;
            break;
        case 3:
            v = against;
            break;
        case 5:
            v = own + against; // the goals of the match, both ways
            break;
        default:
            v = own - against;
            break;
        }
        // Every value feeds Meet, in both modes, including values the histogram drops.
        view.Meet(v * kStatUnit);
        if (histogram) {
            // The histogram keeps only values from -50 to 50 and skips the trend point.
            if (v >= -50 && v <= 50) ++counts[v];
            continue;
        }
        const std::string date = TDatabase::FormatDate(m.Date); // yyyy-MM-dd
        // The label is the month and day: "2008-03-15" becomes "0315". A shorter date string is
        // used whole.
        view.Points.push_back(
            {date.size() >= 10 ? date.substr(5, 2) + date.substr(8, 2) : date, static_cast<double>(v)});
    }
    // Histogram points come after the loop in ascending value, because the std::map is ordered; a
    // trend view leaves counts empty.
    for (const auto& [v, n] : counts)
        view.Points.push_back({std::to_string(v), static_cast<double>(n)});
    return view;
}

TStatus TLeagueStat::Show(int tag, const TTeamVs& fixture, TChartKind kind, TStatView& view) {
    // Reset first so that a tag matching no branch leaves empty content, which the NotFound check
    // below catches.
    view = TStatView{};
    if (tag >= 100000) {
        if (kind == TChartKind::Table) {
            // Maps the value tag's last digit onto the match list of the same team and venue:
            // 100021 gives 11 and 100055 gives 15.
            view.Content = MatchList(10 + tag % 10, fixture); // the matches the values come from
            return TStatus();
        }
        view = ValueView(tag, fixture, kind == TChartKind::Histogram);
        return TStatus();
    }
    // League tags need a league digit 1 to 9, so 200, 210 and 260 themselves, and anything outside
    // these ranges, fall through to NotFound.
    if ((tag >= 1 && tag <= 3) || (tag >= 11 && tag <= 16))
        view.Content = MatchList(tag, fixture);
    else if (tag == 51 || tag == 52 || (tag > 200 && tag < 210))
        view.Content = ScoreTable(tag, fixture);
    else if (tag > 210 && tag < 260)
        view.Content = CountTable(tag);
    else if (tag > 260 && tag < 280)
        view.Content = TeamTable(tag);
    if (view.Content.empty()) return TStatus::NotFound("没有编号为 " + std::to_string(tag) + " 的统计项目。");
    return TStatus();
}

std::span<const TLeagueAction> LeagueActions() {
    return kLeagueActions;
}

// Actions whose tag is already an item tag are returned unchanged by the default branch.
int LeagueActionItem(int action, const TTeamVs& fixture) {
    // Tables of "the league" are those of the fixture's own league.
    const int league = fixture.MatchType;
    // League tables hold the league in a single digit, so a league outside 1 to 9 maps to 0.
    const bool leagueFits = league >= 1 && league <= 9;
    switch (action) {
    case 100001:
        return 100011;
    case 100002:
        return 100012;
    // Results ("胜平负") and the goals of the matches ("进失球数") of a team, by where it played.
    case 1002:
        // Action 1002 maps to value 5 (both sides' goals) for the home team anywhere; the cases
        // below follow the same tens/units scheme described in ValueView.
        return 100055;
    case 1004:
        return 100056;
    case 1005:
        return 100011;
    case 1006:
        return 100051;
    case 1007:
        return 100013;
    case 1008:
        return 100053;
    case 1009:
        return 100014;
    case 1010:
        return 100054;
    case 120:
        return 51;
    case 121:
        return 52;
    case 111:
        return leagueFits ? 260 + league : 0;
    case 112:
        return leagueFits ? 270 + league : 0;
    case 201:
    case 211:
    case 221:
    case 231:
    case 241:
    case 251:
        // Each league action's base is one above its table's base, so 221 for league 2 gives 221 -
        // 1 + 2 = 222.
        return leagueFits ? action - 1 + league : 0;
    default:
        return action;
    }
}

TStatus BuildLeaguePages(TLeagueStat& league, const TTeamVs& fixture, const std::string& folder,
                         const std::string& templateText, int& pages, TProgress* progress) {
    const std::span<const TLeagueAction> actions = LeagueActions();
    return WritePageFolder(
        folder, templateText, "联赛数据统计", actions.size(),
        [&](std::size_t n, TPageItem& page, TStatView& view) {
            const TLeagueAction& action = actions[n];
            // Tags of 1000 and more, including 100001 and 100002, become trend pages named
            // "match<n>". The rest become table pages named "hisstat<n>", where n is the action's
            // position.
            const bool chart = action.Tag >= 1000;
            page = {(chart ? "match" : "hisstat") + std::to_string(n), action.Caption, chart};
            const int item = LeagueActionItem(action.Tag, fixture);
            // Answered with a placeholder row rather than an error, so the folder still gets a
            // page for every action.
            if (item == 0) {
                // A fixture of a league without tables (its number is beyond them).
                view = TStatView{};
                view.Content = "<tr align=\"center\"><td height=\"24\">无相关记录！</td></tr>\r\n";
                return TStatus();
            }
            // Every page asks for the trend view; for tags below 100000 the kind is not used.
            return league.Show(item, fixture, TChartKind::Trend, view);
        },
        pages, progress);
}

// Works as a single pass through the characters. Text inside "<...>" is collected as a tag name. A
// tag starting "tr" ends the current line and a tag starting "td" adds a tab before every cell but
// the first. Closing tags start with "/", so they change nothing.
std::string HtmlRowsToText(const std::string& rows) {
    std::string out, line;
    bool inTag = false, firstCell = true;
    std::string tag;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const char c = rows[i];
        if (inTag) {
            if (c != '>') {
                tag += c;
                continue;
            }
            inTag = false;
            if (tag.starts_with("tr")) {
                // Rows are written only when the next "tr" opens or the input ends, and empty
                // lines are dropped.
                if (!line.empty()) out += line + "\n";
                line.clear();
                firstCell = true;
            } else if (tag.starts_with("td")) {
                if (!firstCell) line += '\t';
                firstCell = false;
            }
            continue;
        }
        if (c == '<') {
            inTag = true;
            tag.clear();
        } else if (c != '\r' && c != '\n') {
            line += c;
        }
    }
    if (!line.empty()) out += line + "\n";
    // "&nbsp;" stands for an empty cell; the other entities for the text they escape.
    std::string text;
    text.reserve(out.size());
    // Decoding runs after the tags are stripped, so an escaped "&lt;td&gt;" stays text and is
    // never read as a cell.
    for (std::size_t i = 0; i < out.size(); ++i) {
        bool replaced = false;
        // A single pass, with "&amp;" tried last: "&amp;lt;" becomes "&lt;" and is not decoded a
        // second time.
        if (out[i] == '&')
            for (const auto& [entity, plain] : {std::pair<const char*, const char*>{"&nbsp;", ""},
                                                {"&lt;", "<"},
                                                {"&gt;", ">"},
                                                {"&quot;", "\""},
                                                {"&#39;", "'"},
                                                {"&amp;", "&"}})
                if (std::string_view(out).substr(i).starts_with(entity)) {
                    text += plain;
                    // One short of the entity's length, because the loop's ++i steps past its last
                    // character.
                    i += std::string_view(entity).size() - 1;
                    replaced = true;
                    break;
                }
        if (!replaced) text += out[i];
    }
    return text;
}

} // namespace qdg
