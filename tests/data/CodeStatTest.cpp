// Per-position code statistics of a bet set and of a list of compound bets.
#include "data/CodeStat.h"

#include "core/AChipFunc.h"

#include <gtest/gtest.h>

namespace qdg {
namespace {

TArrBinChipF Chips(std::initializer_list<const char*> texts) {
    TArrBinChipF out;
    for (const char* t : texts)
        out.push_back(TAChipFunc::FsTextToChip(t));
    return out;
}

TEST(CodeStatTest, BetSetCellsAndPercents) {
    const TBetCodeStat two = CountBetCodes(Chips({"01230123", "33333333"}), 2);
    EXPECT_EQ(two.Cell(0, 0), "1 (50.00%)");
    EXPECT_EQ(two.Cell(0, 3), "1 (50.00%)");
    EXPECT_EQ(two.Cell(0, 1), "-");
    EXPECT_EQ(two.Cell(0, 2), "-");
    EXPECT_EQ(two.Cell(3, 3), "2 (100.00%)");
    EXPECT_EQ(two.Percents()[3][3], 100);

    // One in three plots 33: whole percent, rounded down.
    const TBetCodeStat three = CountBetCodes(Chips({"00000000", "11111111", "22222222"}), 3);
    EXPECT_EQ(three.Percents()[0][0], 33);
    EXPECT_EQ(three.Cell(0, 0), "1 (33.33%)");
    EXPECT_EQ(CountBetCodes({}, 0).Percents()[0][0], 0) << "no bets, no division";
}

TEST(CodeStatTest, CompoundBetShares) {
    // Position 2 is empty in the second tip and "*" in the third; the fourth
    // tip, with a "*" and not eight positions, adds nothing. A short tip
    // without "*" is written again with "#" for the missing positions.
    const TTipCodeStat stat = CountTipTexts({"10000000", "1#000000", "1*000000", "1*00"});
    EXPECT_EQ(stat.Named[0], 3);
    EXPECT_EQ(stat.Named[1], 2) << "the empty position is not counted";
    EXPECT_EQ(stat.Count[1][0], 3);
    EXPECT_EQ(stat.Count[0][1], 2) << "the first tip's 0 and the third tip's *";
    EXPECT_EQ(stat.Count[3][1], 1);
    const auto shares = stat.Shares();
    EXPECT_DOUBLE_EQ(shares[1][0], 100.0);
    EXPECT_DOUBLE_EQ(shares[1][3], 50.0);
    EXPECT_DOUBLE_EQ(shares[0][1], 100.0);

    const std::vector<std::string> proposals = CountTipTexts({"(01)0000000", "10000000", "(13)2000000"}).Proposals();
    ASSERT_EQ(proposals.size(), 3U);
    EXPECT_EQ(proposals[0], "10000000") << "1 named three times";
    EXPECT_EQ(proposals[1].substr(0, 2), "02") << "a tie goes to the lower code";
    EXPECT_EQ(CountTipTexts({}).Shares()[0][0], 0.0);
    EXPECT_TRUE(CountTipTexts({"1*00"}).Proposals().empty()) << "nothing counted, nothing proposed";
    const TTipCodeStat shortTip = CountTipTexts({"1000"});
    EXPECT_EQ(shortTip.Named[3], 1);
    EXPECT_EQ(shortTip.Named[4], 0);
}

} // namespace
} // namespace qdg
