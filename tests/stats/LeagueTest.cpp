#include "stats/League.h"

#include "core/Encoding.h"
#include "core/ShareFunc.h"
#include "data/Database.h"
#include "stats/StatPages.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qdg {
namespace {

class LeagueTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dm.OpenDatabase(dir.File("qdg.db")));
        ASSERT_TRUE(TDatabase::ParseDate("2023-08-05", day));
        ASSERT_TRUE(dm.Exec("INSERT INTO FT_MatchType (TypeID, TypeName) VALUES (1, '英超'), (2, '西甲'), "
                            "(3, '意大利甲级联赛')"));
        ASSERT_TRUE(dm.Exec("INSERT INTO FT_Teams (TeamID, TeamName, TeamSimpName) VALUES (1, 'Alpha FC', 'A'), "
                            "(2, 'Beta FC', 'B'), (3, 'Gamma FC', 'C'), (4, 'D', 'D'), (5, 'E', 'E')"));
        // id, league, season, round, day, home, away, goals, goals, outcome; match 8 is still to be played.
        const std::vector<std::vector<std::int64_t>> matches = {
            {1, 1, 2023, 1, 0, 1, 2, 2, 1, 3},  {2, 1, 2023, 2, 7, 2, 1, 1, 1, 1},
            {3, 1, 2023, 3, 14, 1, 3, 0, 2, 0}, {4, 1, 2024, 1, 21, 3, 2, 3, 0, 3},
            {5, 1, 2024, 2, 28, 1, 2, 1, 0, 3}, {6, 1, 2024, 3, 35, 2, 1, 0, 2, 0},
            {7, 2, 2024, 1, 36, 4, 5, 1, 1, 1}, {8, 1, 2024, 4, 42, 1, 2, -1, -1, -1},
        };
        for (const auto& m : matches)
            ASSERT_TRUE(
                dm.Exec("INSERT INTO FT_FixtureDesk (MatchID, MatchType, LeagueSeason, LeagueRound, MatchDate, "
                        "HostTeam, VisitTeam, Winning, Losing, Result310) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                        {m[0], m[1], m[2], m[3], day + static_cast<double>(m[4]), m[5], m[6], m[7], m[8], m[9]}));
    }

    std::string Text(int tag, const TTeamVs& f = kAB) {
        TStatView view;
        EXPECT_TRUE(league.Show(tag, f, TChartKind::Trend, view)) << tag;
        return HtmlRowsToText(view.Content);
    }

    static constexpr TTeamVs kAB{1, 8, 1, "A", "B", 1, 2};
    test::TTempDir dir;
    TdmLottery dm;
    TLeagueStat league{dm};
    double day = 0;
};

TEST_F(LeagueTest, MatchListsBothOrdersNewestFirstWithAverages) {
    const std::string all = Text(1);
    EXPECT_EQ(all.substr(all.find("\n1\t")), "\n1\t2024\t2023-09-09\t3\tB\tA\t0\t2\t0\n"
                                             "2\t2024\t2023-09-02\t2\tA\tB\t1\t0\t3\n"
                                             "3\t2023\t2023-08-12\t2\tB\tA\t1\t1\t1\n"
                                             "4\t2023\t2023-08-05\t1\tA\tB\t2\t1\t3\n"
                                             "序号\t赛季\t比赛日期\t轮次\t主队\t客队\t主队进球\t客队进球\t310结果\n"
                                             "平均值\t共 4 条记录\t1\t1\t1.75\n");
    EXPECT_NE(Text(2).find("共 2 条记录"), std::string::npos);           // A at home against B
    EXPECT_NE(Text(3).find("\n1\t2024\t2023-09-09"), std::string::npos); // B at home against A
    league.Range = {TLeagueRange::TKind::Season, 2023};
    EXPECT_NE(Text(1).find("共 2 条记录"), std::string::npos);
    league.Range = {TLeagueRange::TKind::Dates, 0, day + 30, day + 40};
    EXPECT_NE(Text(1).find("共 1 条记录"), std::string::npos);
    league.Range = {TLeagueRange::TKind::Season, 2022};
    EXPECT_EQ(Text(1).substr(Text(1).find('\n') + 1), "无相关记录！\n");
}

TEST_F(LeagueTest, CountScoreAndTeamTables) {
    // Outcomes of league 1: 3, 1, 0, 3, 3, 0 (the unplayed match and league 2 left out).
    EXPECT_EQ(Text(211), "排名\t310结果\t出现次数\t百分比\n1\t3\t3\t50.00\n2\t0\t2\t33.33\n3\t1\t1\t16.67\n"
                         "排名\t310结果\t出现次数\t百分比\n");
    // Goal differences 1, 0, -2, 3, 1, -2: equal counts in value order.
    EXPECT_NE(Text(231).find("\n1\t-2\t2\t33.33\n2\t1\t2\t33.33\n"), std::string::npos);
    // A's home scores in its league.
    EXPECT_EQ(Text(51), "排名\t比分\t出现次数\t百分比\n1\t0:2\t1\t33.33\n2\t1:0\t1\t33.33\n3\t2:1\t1\t33.33\n"
                        "排名\t比分\t出现次数\t百分比\n");
    // Slots in order of first appearance; A scored 2, 0, 1 at home and 1, 2 away.
    const std::string goals = Text(261);
    EXPECT_NE(goals.find("Alpha FC\t1\t2\t2\t0\t1\t1\t1\t0\t0\t1\t1\t0\t6\nBeta FC\t"), std::string::npos) << goals;
    EXPECT_LT(goals.find("Beta FC"), goals.find("Gamma FC"));
    // Conceded: A let in 1, 2, 0 at home and 1, 0 away.
    EXPECT_NE(Text(271).find("Alpha FC\t2\t2\t1\t0\t1\t1\t1\t0\t1\t1\t0\t0\t4\n"), std::string::npos);
    TStatView view;
    EXPECT_FALSE(league.Show(299, kAB, TChartKind::Table, view));
}

// The ninth league has its group and tables (tags 2x9), and the team tables
// stop at 500 teams (in order of first appearance).
TEST_F(LeagueTest, TheNinthLeagueAndTheTeamCap) {
    ASSERT_TRUE(dm.Exec("INSERT INTO FT_MatchType (TypeID, TypeName) VALUES (9, '丙联赛')"));
    {
        TTransaction t(dm.Db());
        for (int m = 0; m < 251; ++m) {
            for (int side = 0; side < 2; ++side)
                ASSERT_TRUE(dm.Exec("INSERT INTO FT_Teams (TeamID, TeamName, TeamSimpName) VALUES (?, ?, ?)",
                                    {std::int64_t{1000 + 2 * m + side}, "T" + std::to_string(2 * m + side),
                                     "T" + std::to_string(2 * m + side)}));
            ASSERT_TRUE(
                dm.Exec("INSERT INTO FT_FixtureDesk (MatchID, MatchType, LeagueSeason, LeagueRound, MatchDate, "
                        "HostTeam, VisitTeam, Winning, Losing, Result310) VALUES (?, 9, 2024, 1, ?, ?, ?, 1, "
                        "0, 3)",
                        {std::int64_t{100 + m}, day + m, std::int64_t{1000 + 2 * m}, std::int64_t{1001 + 2 * m}}));
        }
        ASSERT_TRUE(t.Commit());
    }
    bool found = false;
    for (const TLeagueGroup& g : league.Groups(kAB))
        for (const TLeagueItem& item : g.Items)
            found = found || (g.Caption == "其他联赛统计" && item.Tag == 209 && item.Caption == "丙联赛比分统计");
    EXPECT_TRUE(found);
    EXPECT_NE(Text(209).find("\n1\t1:0\t251\t100.00\n"), std::string::npos) << Text(209);
    const std::string teams = Text(269);
    EXPECT_NE(teams.find("\nT499\t"), std::string::npos);
    EXPECT_EQ(teams.find("\nT500\t"), std::string::npos) << "the 501st team is past the cap";
}

TEST_F(LeagueTest, ValueItemsOfATeam) {
    // Fixture C against A: A's away matches were a draw and a win, read 1 and 3.
    const TTeamVs ca{1, 9, 1, "C", "A", 3, 1};
    TStatView view;
    ASSERT_TRUE(league.Show(100012, ca, TChartKind::Trend, view));
    ASSERT_EQ(view.Points.size(), 2u);
    EXPECT_EQ(view.Points[0].Label, "0812");
    EXPECT_EQ(view.Points[0].Value, 1);
    EXPECT_EQ(view.Points[1].Value, 3);
    // A's home goal differences 1, -2, 1 as a histogram.
    ASSERT_TRUE(league.Show(100041, kAB, TChartKind::Histogram, view));
    ASSERT_EQ(view.Points.size(), 2u);
    EXPECT_EQ(view.Points[0].Label, "-2");
    EXPECT_EQ(view.Points[1].Value, 2);
    EXPECT_EQ(view.Min, -20000);
    // The table of a value item is the team's match list.
    ASSERT_TRUE(league.Show(100021, kAB, TChartKind::Table, view));
    EXPECT_NE(HtmlRowsToText(view.Content).find("共 3 条记录"), std::string::npos);

    // A team by where it played: A away (a draw, then a win), B at home
    // (a draw, then a loss), and the goals of A's every match.
    const std::pair<int, std::vector<double>> trends[] = {
        {100013, {1, 3}}, {100014, {1, 0}}, {100055, {3, 2, 2, 1, 2}}};
    for (const auto& [tag, values] : trends) {
        ASSERT_TRUE(league.Show(tag, kAB, TChartKind::Trend, view));
        std::vector<double> got;
        for (const TChartPoint& p : view.Points)
            got.push_back(p.Value);
        EXPECT_EQ(got, values) << tag;
    }
    ASSERT_TRUE(league.Show(100013, kAB, TChartKind::Table, view));
    EXPECT_NE(HtmlRowsToText(view.Content).find("共 2 条记录"), std::string::npos);
}

// The leagues the window names come first in their order, found by their
// short or full name whatever their number; the others share one group.
TEST_F(LeagueTest, NamedLeaguesFirstThenTheOthers) {
    const auto groups = league.Groups(kAB);
    ASSERT_EQ(groups.size(), 6u); // fixture, home, away, 意甲 (3), 英超 (1), the others
    EXPECT_EQ(groups[1].Caption, "主队 - A");
    EXPECT_EQ(groups[3].Caption, "意大利甲级联赛统计");
    EXPECT_EQ(groups[3].Items[2].Caption, "意甲联赛比分统计");
    EXPECT_EQ(groups[3].Items[2].Tag, 203);
    EXPECT_EQ(groups[4].Caption, "英国超级联赛统计");
    EXPECT_EQ(groups[4].Items[0].Caption, "英超联赛球队进球统计");
    EXPECT_EQ(groups[4].Items[0].Tag, 261);
    EXPECT_EQ(groups[5].Caption, "其他联赛统计");
    EXPECT_EQ(groups[5].Items[2].Caption, "西甲联赛比分统计");
    EXPECT_EQ(groups[5].Items[2].Tag, 202);
}

TEST_F(LeagueTest, PagesOfEveryItem) {
    int pages = 0;
    ASSERT_TRUE(BuildLeaguePages(league, kAB, dir.File("www"), LoadStatTemplate(""), pages));
    ASSERT_EQ(LeagueActions().size(), 25u);
    EXPECT_EQ(pages, 25);
    EXPECT_TRUE(std::filesystem::exists(dir.File("www/hisstat0.htm")));
    EXPECT_TRUE(std::filesystem::exists(dir.File("www/match5.htm"))); // "主队主场310走势统计"
    EXPECT_TRUE(std::filesystem::exists(dir.File("www/pic/qxd5.svg")));
    EXPECT_NE(GbToUtf8(TShareFunc::LoadFileText(dir.File("www/index.htm"))).find("联赛比分统计"), std::string::npos);
    // "联赛比分统计" is the table of the fixture's league.
    EXPECT_NE(GbToUtf8(TShareFunc::LoadFileText(dir.File("www/hisstat24.htm"))).find("2:1"), std::string::npos);
    EXPECT_EQ(LeagueActionItem(201, kAB), 201);
    EXPECT_EQ(LeagueActionItem(231, kAB), 231);
    EXPECT_EQ(LeagueActionItem(112, kAB), 271);
    EXPECT_EQ(LeagueActionItem(120, kAB), 51);
    EXPECT_EQ(LeagueActionItem(1009, kAB), 100014);
    // A fixture of a league beyond the tables' numbers: its league pages say there is nothing.
    TTeamVs far = kAB;
    far.MatchType = 12;
    EXPECT_EQ(LeagueActionItem(211, far), 0);
    ASSERT_TRUE(BuildLeaguePages(league, far, dir.File("far"), LoadStatTemplate(""), pages));
    EXPECT_NE(GbToUtf8(TShareFunc::LoadFileText(dir.File("far/hisstat24.htm"))).find("无相关记录！"),
              std::string::npos);
}

// Team and league names come from the network: every page shows them as
// text (escaped), the text output reads them back as they are, and every
// page forbids scripts.
TEST_F(LeagueTest, HostileNamesStayText) {
    const std::string hostile = "<img src=x onerror=alert(1)>&\"'";
    ASSERT_TRUE(
        dm.Exec("UPDATE FT_Teams SET TeamName = ?, TeamSimpName = ? WHERE TeamID IN (1, 2)", {hostile, hostile}));
    ASSERT_TRUE(dm.Exec("UPDATE FT_MatchType SET TypeName = ? WHERE TypeID = 1", {"<script>alert(3)</script>"}));
    EXPECT_NE(Text(1).find("\t" + hostile + "\t"), std::string::npos) << Text(1);
    int pages = 0;
    ASSERT_TRUE(BuildLeaguePages(league, kAB, dir.File("www"), LoadStatTemplate(""), pages));
    int escaped = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.File("www"))) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        std::string page = TShareFunc::LoadFileText(entry.path().string());
        if (entry.path().extension() == ".htm") {
            page = GbToUtf8(page);
            EXPECT_NE(page.find("script-src 'none'"), std::string::npos) << name;
        }
        EXPECT_EQ(page.find("<img src=x"), std::string::npos) << name;
        EXPECT_EQ(page.find("<script"), std::string::npos) << name;
        escaped += page.find("&lt;img src=x onerror=alert(1)&gt;&amp;&quot;&#39;") != std::string::npos;
    }
    EXPECT_GT(escaped, 0);
}

} // namespace
} // namespace qdg
