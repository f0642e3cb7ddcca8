// The result tools against plain recomputations on small sets.
#include "bets/ResultTools.h"

#include "core/AChipFunc.h"

#include <gtest/gtest.h>

namespace qdg {
namespace {

// Parses each text into a bet; Texts below writes bets back so that expectations read as strings.
TArrBinChipF Bets(const std::vector<std::string>& texts) {
    TArrBinChipF out;
    for (const std::string& t : texts)
        out.push_back(TAChipFunc::TextToChip(t));
    return out;
}
std::vector<std::string> Texts(const TArrBinChipF& bets) {
    std::vector<std::string> out;
    for (const TBinChip& b : bets)
        out.push_back(TAChipFunc::ChipToText(b));
    return out;
}

// Odd keeps records 1, 3 and 5, counted from one. Uniform with a limit of 2 over five records
// picks the first and the third.
TEST(ResultToolsTest, SelectionsKeepTheRecordsTheirRulesName) {
    const TArrBinChipF bets = Bets({"00000000", "11111111", "22222222", "33333333", "0000000(01)"});
    std::mt19937 rng(1);
    EXPECT_TRUE(TResultTools::RandomSelect(bets, 0, TResultTools::TRange::Random, rng).empty()) << "a limit of 1 div 2";
    EXPECT_EQ(TResultTools::RandomSelect(bets, 10, TResultTools::TRange::Random, rng), bets) << "all, in their order";
    EXPECT_EQ(Texts(TResultTools::RandomSelect(bets, 10, TResultTools::TRange::Odd, rng)),
              (std::vector<std::string>{"00000000", "22222222", "0000000(01)"}));
    EXPECT_EQ(Texts(TResultTools::RandomSelect(bets, 10, TResultTools::TRange::Uniform, rng)).size(), 5U)
        << "a limit above the count keeps every record";
    EXPECT_EQ(Texts(TResultTools::RandomSelect(bets, 2, TResultTools::TRange::Uniform, rng)),
              (std::vector<std::string>{"00000000", "22222222"}));
    EXPECT_EQ(TResultTools::RandomSelect(bets, 3, TResultTools::TRange::Random, rng).size(), 3U);
    // With true, the numbers are record positions 2 to 3, counted from one. With false, the only
    // record kept is the one that expands to two single bets; all the others are single.
    EXPECT_EQ(Texts(TResultTools::CustomSelect(bets, true, 2, 3)), (std::vector<std::string>{"11111111", "22222222"}));
    EXPECT_EQ(Texts(TResultTools::CustomSelect(bets, false, 2, 9)), (std::vector<std::string>{"0000000(01)"}));
}

TEST(ResultToolsTest, ReplacementsAndFrequencyAdjustment) {
    TArrBinChipF bets = Bets({"00000000", "10000000", "20000000", "30000000"});
    // The arguments are the first and last record, the position, the mask of codes to write and
    // the code to match. Here the masks 0x1, 0x3 and 0x8 write 0, (01) and 3.
    TResultTools::ReplacePosition(bets, 0, 3, 0, 0x1, 0); // 0 -> 0 where 0: nothing changes
    EXPECT_EQ(Texts(bets)[0], "00000000");
    // With -1 as the code to match, records 1 and 2 change whatever digit they hold at position 0.
    TResultTools::ReplacePosition(bets, 1, 2, 0, 0x8, -1);
    EXPECT_EQ(Texts(bets), (std::vector<std::string>{"00000000", "30000000", "30000000", "30000000"}));
    TResultTools::ReplacePosition(bets, 0, 3, 1, 0x3, 0);
    EXPECT_EQ(Texts(bets)[0], "0(01)000000");
    TArrBinChipF text = Bets({"01230123", "00000000"});
    // Each character maps to the one at the same place in the second string, so 0→3, 1→2, 2→1 and
    // 3→0 turn 01230123 into 32103210.
    TResultTools::ReplaceText(text, 0, 1, "0123", "3210");
    EXPECT_EQ(Texts(text)[0], "32103210");

    TArrBinChipF mix = Bets({"00000000", "10000000", "20000000", "30000000"});
    // Percentages are taken per position over records 0 to 3. Position 0 holds each code once,
    // giving 25 each; position 1 holds only 0.
    const auto freq = TResultTools::Frequencies(mix, 0, 3);
    EXPECT_EQ(freq[0], (std::array<int, 4>{25, 25, 25, 25}));
    EXPECT_EQ(freq[1], (std::array<int, 4>{100, 0, 0, 0}));
    // Asking position 0 for 100% of code 0 rewrites every record's first digit to 0.
    TResultTools::AdjustFrequencies(mix, 0, 3, 0, {100, 0, 0, 0});
    EXPECT_EQ(Texts(mix), (std::vector<std::string>{"00000000", "00000000", "00000000", "00000000"}));
}

TEST(ResultToolsTest, PositionalDeDuplicationKeepsNPerFixedPattern) {
    const std::string pattern = "YYnnnnnn";
    const std::vector<std::string> results = {"01000000", "01000001", "01000002", "12000000", "01000001"};
    // Y places are hidden as # and the fixed places are kept, one entry per distinct pattern
    // present. With true and no results, all 4^6 = 4096 patterns of the six fixed places are
    // listed.
    const std::vector<std::string> present = TResultTools::Combinations(pattern, false, results);
    EXPECT_EQ(present, (std::vector<std::string>{"##000000", "##000001", "##000002"}));
    EXPECT_EQ(TResultTools::Combinations(pattern, true, {}).size(), 4096U);
    // With 2, the repeated 01000001 and the 01000002 result are dropped, and the rest keep their
    // input order.
    EXPECT_EQ(TResultTools::DelPosRepeat(results, present, pattern, 2, false),
              (std::vector<std::string>{"01000000", "01000001", "12000000"}));
    // More to keep than there are combinations: every distinct result stays.
    EXPECT_EQ(TResultTools::DelPosRepeat(results, present, pattern, 10, false).size(), 4U);
}

} // namespace
} // namespace qdg
