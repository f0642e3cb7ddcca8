#include "data/DemoData.h"

#include "data/Fixtures.h"
#include "data/MatchImport.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace qdg {
namespace {

// Six weekends of four matches, Saturdays and Sundays from 2016-08-06 (day 42588).
std::string SampleCsv() {
    std::string csv = "league,season,round,date,home,away,home_goals,away_goals\n";
    const char* teams[] = {"A", "B", "C", "D", "E", "F", "G", "H"};
    for (int week = 0; week < 6; ++week)
        for (int m = 0; m < 4; ++m)
            csv += "en.1,2016-17," + std::to_string(week + 1) + "," + TDatabase::FormatDate(42588 + 7 * week + m % 2) +
                   "," + teams[m] + "," + teams[7 - m] + "," + std::to_string((week + m) % 4) + "," +
                   std::to_string((week * m) % 3) + "\n";
    return csv;
}

TEST(DemoDataTest, IssuesFromWeekendsWithoutLookAhead) {
    test::TTempDir dir;
    test::WriteBytes(dir.File("m.csv"), SampleCsv());
    TdmLottery dm;
    ASSERT_TRUE(dm.OpenDatabase(dir.File("db.sqlite")));
    TImportCounts imported;
    ASSERT_TRUE(ImportMatches(dm, dir.File("m.csv"), "", imported));
    TDemoCounts counts;
    ASSERT_TRUE(BuildDemo(dm, TDemoOptions{3, 0}, counts));
    ASSERT_GE(counts.Issues, 4);
    EXPECT_EQ(counts.Tips, counts.Issues * 4);
    const std::string first = dm.QueryStr("SELECT MIN(LotIssue) FROM FL_Issue", "");
    EXPECT_EQ(dm.QueryStr("SELECT Result FROM FL_Issue WHERE LotIssue = ?", "", {first}).size(), 8u);
    EXPECT_EQ(dm.QueryInt("SELECT COUNT(*) FROM FL_Player WHERE LotIssue = ?", 0, {first}), 4);
    TLotFixtures fixtures(dm);
    const std::string odds = fixtures.GetOdds(first, TOddsKind::European);
    EXPECT_EQ(TEuroBet::ParseBet310(odds)[3][0] > 0, true);

    // Later scores cannot change an issue's odds; the same seed gives the same data.
    const std::string last = dm.QueryStr("SELECT MAX(LotIssue) FROM FL_Issue", "");
    const std::string lastOdds = fixtures.GetOdds(last, TOddsKind::European);
    EXPECT_TRUE(dm.Exec(
        "UPDATE FT_FixtureDesk SET Winning = 9 WHERE MatchDate > (SELECT MIN(MatchDate) FROM FT_FixtureDesk) + 10"));
    ASSERT_TRUE(BuildDemo(dm, TDemoOptions{3, 0}, counts));
    EXPECT_EQ(fixtures.GetOdds(first, TOddsKind::European), odds);
    EXPECT_NE(fixtures.GetOdds(last, TOddsKind::European), lastOdds);
    EXPECT_EQ(dm.QueryInt("SELECT COUNT(*) FROM FL_Issue", 0), counts.Issues); // rebuilt, not doubled
}

TEST(DemoDataTest, RealLeagueResultsGiveSeveralHundredIssues) {
    const std::string csv = test::SharedDataFile("football/matches.csv");
    if (csv.empty()) GTEST_SKIP() << "no shared football data";
    test::TTempDir dir;
    TdmLottery dm;
    ASSERT_TRUE(dm.OpenDatabase(dir.File("db.sqlite")));
    TImportCounts imported;
    ASSERT_TRUE(ImportMatches(dm, csv, "", imported));
    TDemoCounts counts;
    ASSERT_TRUE(BuildDemo(dm, TDemoOptions{1, 0}, counts));
    EXPECT_GT(counts.Issues, 300);
    EXPECT_GT(dm.QueryInt("SELECT COUNT(*) FROM FL_Bet310 WHERE Bet310Sum > 0", 0), 300);
    // A pool's economics: buying every line loses on average, returning no
    // more than the first and second prizes' share of the sales.
    EXPECT_GT(counts.BuyAllReturn, 0.2);
    EXPECT_LE(counts.BuyAllReturn, kPrizeShare * (kFirstShare + kSecondShare));
    // The odds keep home advantage: home, draw and away within three points of the results.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(counts.OddsShares[i], counts.ResultShares[i], 0.03) << i;
    EXPECT_GT(counts.ResultShares[0], counts.ResultShares[2]);
    // Each prize is its fund over its winners: never more than the whole fund of an issue's sales
    // and what earlier issues left to it.
    EXPECT_EQ(dm.QueryInt("SELECT COUNT(*) FROM FL_Issue WHERE Count1 = 0 AND Bonus1 <> 0", -1), 0);
    EXPECT_EQ(dm.QueryInt("SELECT COUNT(*) FROM FL_Issue WHERE Bonus2 * Count2 > Sale", -1), 0);
}

} // namespace
} // namespace qdg
