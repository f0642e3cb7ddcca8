#include "data/Odds.h"

#include "core/AChipFunc.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace qdg {
namespace {

TCodeChip Bet(const char* text) {
    return TAChipFunc::ChipToCodes(TAChipFunc::TextToChip(text));
}

TEST(OddsTest, FixedPointAndProducts) {
    TOdds v = 0;
    ASSERT_TRUE(TEuroBet::ToFixed("1.85", v));
    EXPECT_EQ(v, 18500);
    ASSERT_TRUE(TEuroBet::ToFixed(".5", v));
    EXPECT_EQ(v, 5000);
    EXPECT_FALSE(TEuroBet::ToFixed("1,5", v));
    EXPECT_EQ(TEuroBet::MulFixed(10000, 33333), 33333);
    EXPECT_EQ(TEuroBet::MulFixed(33333, 33333), 111109); // 11.11088889 rounded at four decimals
    // A product past what fits stays at the ceiling, above every bound, as the true product would.
    TBet310Odds huge;
    for (auto& match : huge)
        match = {100000000, 100000000, 100000000}; // 10000.00, the largest odds
    EXPECT_EQ(TEuroBet::Bet310Product(huge, Bet("10101010")), kOddsCeiling);
    // Ties go to the even neighbour: 5.30 × 8.55 × 5.59 = 253.31085 is 253.3108, inside a bound of 253.3108.
    EXPECT_EQ(TEuroBet::MulFixed(TEuroBet::MulFixed(53000, 85500), 55900), 2533108);
    EXPECT_EQ(TEuroBet::MulFixed(15, 5000), 8);  // 7.5
    EXPECT_EQ(TEuroBet::MulFixed(25, 5000), 12); // 12.5
    EXPECT_EQ(TEuroBet::MulFixed(-25, 5000), -12);
    // And so do averages: (1.0001 + 1) / 2 and (1.0003 + 1) / 2.
    TScoreOdds score;
    const TCodeChip bet = Bet("10100000");
    ASSERT_TRUE(TEuroBet::ParseBetScore("1:0-1.0001;1:0-1", score));
    EXPECT_EQ(TEuroBet::ScoreOddsAvg(score, bet, TResultMasks{1, 1, 0, 0}), 10000);
    ASSERT_TRUE(TEuroBet::ParseBetScore("1:0-1.0003;1:0-1", score));
    EXPECT_EQ(TEuroBet::ScoreOddsAvg(score, bet, TResultMasks{1, 1, 0, 0}), 10002);
}

TEST(OddsTest, EuropeanOdds) {
    const TBet310Odds odds = TEuroBet::ParseBet310("2.10#2.10#3.00#1.5#4#6#x#3#3#2#3.2#3.5");
    EXPECT_EQ(odds[0], (std::array<TOdds, 3>{21000, 21000, 30000}));
    EXPECT_EQ(odds[2], (std::array<TOdds, 3>{0, 0, 0})); // a malformed value zeroes its match
    // A bad value in any place zeroes its match.
    EXPECT_EQ(TEuroBet::ParseBet310("2#x#3#1#2#3")[0], (std::array<TOdds, 3>{0, 0, 0}));
    EXPECT_EQ(TEuroBet::ParseBet310("2#3#y#1#2#3")[0], (std::array<TOdds, 3>{0, 0, 0}));
    EXPECT_EQ(TEuroBet::ParseBet310("2#x#3#1#2#3")[1], (std::array<TOdds, 3>{10000, 20000, 30000}));
    // Eleven values: match 4 is not reached.
    EXPECT_EQ(TEuroBet::ParseBet310("1#2#3#1#2#3#1#2#3#1#2")[3], (std::array<TOdds, 3>{0, 0, 0}));

    const auto ranks = TEuroBet::RankBet310(odds);
    EXPECT_EQ(ranks[0].substr(0, 2), "33"); // equal win and draw: win ranks first
    EXPECT_EQ(ranks[1].substr(0, 1), "1");
    EXPECT_EQ(ranks[2].substr(0, 2), "00");

    // Match 2 at 3:3 is a draw for the sum, but any outcome for the range.
    const TCodeChip bet = Bet("10330000");
    EXPECT_EQ(TEuroBet::Bet310Sum(odds, bet), 21000 + 40000 + 0 + 32000);
    TOdds low, high;
    TEuroBet::Bet310SumRange(odds, bet, low, high);
    EXPECT_EQ(low, 21000 + 15000 + 32000);
    EXPECT_EQ(high, 21000 + 60000 + 32000);
    EXPECT_EQ(TEuroBet::Bet310Product(odds, bet), 0); // match 3 has no odds
}

TEST(OddsTest, ScoreAndGoalOdds) {
    TScoreOdds score;
    ASSERT_TRUE(TEuroBet::ParseBetScore("1:0-7.5,2:0-9,0:0-0,5:0-3;;0:1-.5", score));
    EXPECT_EQ(score[0][10], 75000);
    EXPECT_EQ(score[0][20], 90000);
    EXPECT_EQ(score[2][1], 5000);
    TScoreOdds broken;
    EXPECT_FALSE(TEuroBet::ParseBetScore("1:0-abc", broken));

    const TCodeChip bet = Bet("10000001");
    EXPECT_EQ(TEuroBet::ScoreOddsSum(score, bet, TResultMasks{1, 1, 1, 1}), 75000);
    EXPECT_EQ(TEuroBet::ScoreOddsAvg(score, bet, TResultMasks{1, 0, 0, 1}), 37500);
    EXPECT_EQ(TEuroBet::ScoreOddsAvg(score, bet, TResultMasks{}), 0);
    EXPECT_EQ(TEuroBet::ScoreOddsProduct(score, bet, TResultMasks{1, 1, 1, 1}), 75000); // zeros passed over
    EXPECT_EQ(TEuroBet::ScoreOddsProduct(score, bet, TResultMasks{0, 1, 0, 0}), 0);     // nothing known
    // Code 3 (three or more goals) has its score odds too.
    TScoreOdds three;
    ASSERT_TRUE(TEuroBet::ParseBetScore("3:1-5;3:3-20", three));
    const TCodeChip threes = Bet("31330000");
    EXPECT_EQ(TEuroBet::ScoreOddsSum(three, threes, TResultMasks{1, 1, 0, 0}), 50000 + 200000);
    EXPECT_EQ(TEuroBet::ScoreOddsAvg(three, threes, TResultMasks{1, 1, 0, 0}), 125000);

    TGoalOdds goal;
    ASSERT_TRUE(TEuroBet::ParseBetJqs("3,2,4,6;1,2,3;2,2,2,2", goal));
    EXPECT_EQ(goal[0][3], 60000);
    EXPECT_EQ(goal[1][0], 0); // three values: left at 0
    EXPECT_FALSE(TEuroBet::ParseBetJqs("a,1,2,3", goal));
    ASSERT_TRUE(TEuroBet::ParseBetJqs("1,2,3,4,5;2,2,2,2", goal));
    EXPECT_EQ(goal[0], (std::array<TOdds, 4>{0, 0, 0, 0})) << "five values: left at 0, as three are";
    EXPECT_EQ(goal[1][0], 20000);
    ASSERT_TRUE(TEuroBet::ParseBetJqs("3,2,4,6;1,2,3;2,2,2,2", goal));
    const TCodeChip g = Bet("30000000");
    EXPECT_EQ(TEuroBet::GoalOddsSum(goal, g, TSelection{1, 1, 1}), 60000 + 0 + 20000);
    EXPECT_EQ(TEuroBet::GoalOddsAvg(goal, g, TSelection{1, 0, 1}), 40000);
    EXPECT_EQ(TEuroBet::GoalOddsProduct(goal, g, TSelection{1, 1}), 0); // position 2 has odds 0
    EXPECT_EQ(TEuroBet::GoalOddsProduct(goal, g, TSelection{1, 0, 1}), 120000);
    EXPECT_EQ(TEuroBet::GoalOddsSum(goal, "3x0"), 60000 + 20000); // 'x' is passed over
    EXPECT_EQ(TEuroBet::GoalOddsProduct(goal, "3"), 60000);
    EXPECT_EQ(TEuroBet::RankBet310Text("1#2#3")[2], "0000"); // unknown matches keep win, draw, loss
    EXPECT_EQ(TEuroBet::GoalOddsMinAvg("3,2,4,6;1,2,3;2,2,2,2", TSelection{1, 0, 1}), 20000);
}

TEST(OddsTest, OddsFiles) {
    test::TTempDir dir;
    ASSERT_TRUE(TEuroBet::WriteOddsFile(dir.File("a.pl"), TOddsKind::Score, "1:0-7.5"));
    ASSERT_TRUE(TEuroBet::WriteOddsFile(dir.File("a.pl"), TOddsKind::European, "1#2#3"));
    EXPECT_EQ(TEuroBet::ReadOddsFile(dir.File("a.pl"), TOddsKind::Score), "1:0-7.5");
    EXPECT_EQ(TEuroBet::ReadOddsFile(dir.File("a.pl"), TOddsKind::European), "1#2#3");
    EXPECT_EQ(TEuroBet::ReadOddsFile(dir.File("a.pl"), TOddsKind::GoalCount), "");
    test::WriteBytes(dir.File("bare.pl"), "2.1#3.2#3.5\r\n");
    EXPECT_EQ(TEuroBet::ReadOddsFile(dir.File("bare.pl"), TOddsKind::European), "2.1#3.2#3.5");
    EXPECT_EQ(TEuroBet::ReadOddsFile(dir.File("bare.pl"), TOddsKind::Score), "");
    EXPECT_EQ(TEuroBet::ReadOddsFile(dir.File("none.pl"), TOddsKind::European), "");
}

} // namespace
} // namespace qdg
