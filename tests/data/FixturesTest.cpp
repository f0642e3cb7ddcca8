/*
 * Tests TLotFixtures against a fresh database seeded with two leagues, two teams, three fixtures
 * and one issue's three match lines. The first test covers result codes, season, round and league
 * lookups, round and day queries, and the issue's team list. The second stores odds and derives
 * the per-issue statistics kept in FL_Bet310. SetUp runs before each test on its own temporary
 * database, so the seeded rows are all a test sees.
 */
#include "data/Fixtures.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace qdg {
namespace {

class FixturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dm.OpenDatabase(dir.File("qdg.db")));
        EXPECT_TRUE(
            dm.Exec("INSERT INTO FT_MatchType (TypeID, TypeName, ShortName, Selected) VALUES (1, '英超', 'en.1', 1), "
                    "(2, '德甲', 'de.1', 0)"));
        EXPECT_TRUE(dm.Exec("INSERT INTO FT_Teams (TeamID, TeamName, TeamSimpName) VALUES (7, 'Arsenal FC', '阿森纳'), "
                            "(8, 'Chelsea FC', '切尔西')"));
        // Match 101 is seeded with the code 3 for a 1-1 game, and match 102 has -1 goals, a game
        // not yet played.
        EXPECT_TRUE(
            dm.Exec("INSERT INTO FT_FixtureDesk (MatchID, MatchType, LeagueSeason, LeagueRound, MatchDate, HostTeam, "
                    "VisitTeam, Winning, Losing, Result310) VALUES (100, 1, 2016, 3, 42000, 7, 8, 2, 1, NULL), "
                    "(101, 1, 2016, 4, 42007, 8, 7, 1, 1, 3), (102, 1, 2017, 1, 42300, 7, 8, -1, -1, NULL)"));
        // The lines go in out of ItemID order. Item 3 links to no fixture and has team names that
        // are not in FT_Teams.
        EXPECT_TRUE(dm.Exec("INSERT INTO FL_Player (LotIssue, ItemID, HostTeam, VisitTeam, MatchID) VALUES "
                            "('2026001', 2, '切尔西', '阿森纳', 101), ('2026001', 1, '阿森纳', '切尔西', 100), "
                            "('2026001', 3, '某队', '另一队', 0)"));
    }
    test::TTempDir dir;
    TdmLottery dm;
    TLotFixtures fx{dm};
};

TEST_F(FixturesTest, OutcomesLeaguesAndTeams) {
    EXPECT_TRUE(fx.UpdateResult310(false));
    // Without the flag only NULL codes are filled: match 100 gets 3, match 101 keeps its stored 3,
    // and unplayed 102 stays NULL, which reads as empty.
    EXPECT_EQ(dm.QueryColumn("SELECT Result310 FROM FT_FixtureDesk ORDER BY MatchID", ",", false), "3,3,");
    EXPECT_TRUE(fx.UpdateResult310(true)); // recomputes the corrected draw of match 101
    // With the flag every code is recomputed, and the unplayed match gets -1.
    EXPECT_EQ(dm.QueryColumn("SELECT Result310 FROM FT_FixtureDesk ORDER BY MatchID", ",", false), "3,1,-1");

    // The stored season 2016 is shown as 2015-2016, so the stored year is the one a season ends
    // in.
    EXPECT_EQ(fx.GetSeasonList(1), "2015-2016 赛季\r\n2016-2017 赛季\r\n");
    EXPECT_EQ(TLotFixtures::GetSeasonYear("2009-2010 赛季"), 2010);
    // Text with no years in it still gives some year after 2000 rather than an error.
    EXPECT_GT(TLotFixtures::GetSeasonYear("x"), 2000);
    EXPECT_EQ(fx.GetRoundList(1, 2016), "3\r\n4\r\n");
    EXPECT_EQ(fx.GetLeagueID("de.1"), 2);
    EXPECT_EQ(fx.GetLeagueID("英超"), 1);
    EXPECT_EQ(fx.GetLeagueID("nope"), -1);
    EXPECT_EQ(fx.GetLeagueList(true, true), "en.1\r\n");
    EXPECT_EQ(fx.GetLeagueList(false, false), "英超\r\n德甲\r\n");
    EXPECT_EQ(fx.GetTeamShortName(8), "切尔西");
    EXPECT_EQ(fx.GetTeamName(9), "");

    std::vector<std::vector<TDbValue>> rows;
    ASSERT_TRUE(fx.OpenRoundMatches(1, 2016, 3, rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(TdmLottery::ValueText(rows[0][1]), "阿森纳");
    // The fractional day 42007.5 still finds match 101 on day 42007, and league 0 finds a league-1
    // match. League 2 has no fixtures at all.
    ASSERT_TRUE(fx.OpenDayMatches(0, 42007.5, rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(TdmLottery::ValueText(rows[0][0]), "101");
    ASSERT_TRUE(fx.OpenDayMatches(2, 42007, rows));
    EXPECT_TRUE(rows.empty());

    // Lines come back sorted by ItemID, and linked lines take their team IDs from their fixture.
    const TArrTeamVs teams = fx.GetIssueTeams("2026001");
    ASSERT_EQ(teams.size(), 3u);
    EXPECT_EQ(teams[0].ItemID, 1);
    EXPECT_EQ(teams[0].HostTeam, 7);
    EXPECT_EQ(teams[1].HostName, "切尔西");
    EXPECT_EQ(teams[2].MatchID, 0); // unlinked: numbers read as 0
    EXPECT_EQ(teams[2].MatchType, 0);
}

TEST_F(FixturesTest, OddsStorageAndStatistics) {
    EXPECT_EQ(fx.GetOdds("2026001", TOddsKind::European), "");
    ASSERT_TRUE(fx.SaveOdds("2026001", TOddsKind::European, "1.5#3.2#6#2#3#3.5#2.5#3#2.8#1.9#3.3#4"));
    ASSERT_TRUE(fx.SaveOdds("2026001", TOddsKind::GoalCount, "3,2,4,6"));
    EXPECT_EQ(fx.GetOdds("2026001", TOddsKind::GoalCount), "3,2,4,6");
    EXPECT_FALSE(fx.StatBet310(false)); // the issue is not drawn yet
    // The result holds two goal digits per match, home then away: 10, 11, 21 and 00 give the
    // outcomes 3, 1, 3 and 1.
    EXPECT_TRUE(dm.Exec("INSERT INTO FL_Issue (LotIssue, Result) VALUES ('2026001', '10112100')"));
    ASSERT_TRUE(fx.StatBet310(false));
    // Outcomes 3, 1, 3, 1: odds 1.5 + 3 + 2.5 + 3.3; the lowest odds won matches 1 and 3, the middle 2 and 4.
    EXPECT_DOUBLE_EQ(dm.QueryFloat("SELECT Bet310Sum FROM FL_Bet310", 0), 10.3);
    EXPECT_EQ(dm.QueryColumn("SELECT Bet310Hit1 || ',' || Bet310Hit2 || ',' || Bet310Hit3 FROM FL_Bet310", "", false),
              "2,2,0");
    EXPECT_FALSE(fx.StatBet310(false)); // nothing left to compute
    // Forcing the flag recomputes issues that already have statistics.
    EXPECT_TRUE(fx.StatBet310(true));
}

} // namespace
} // namespace qdg
