/*
 * Tests the group filters of the TCommGroupFilter family. Their lines read "item:marks:lo~hi" with
 * an optional K| or D| prefix and judge one statistic over the positions marked Y. Hand-picked
 * bets fix the meaning of groups, prefixes and tolerance. A seeded random run compares Judge with
 * TLotFunc::IndexValueSel over spread-out single bets, and AutoSet is checked on a small bet set.
 */
#include "filters/GroupFilter.h"

#include "core/LotFunc.h"

#include <gtest/gtest.h>
#include <random>

namespace qdg {
namespace {

// Reuses one filter with new settings, so Prepare must run again before each Judge.
int JudgeOf(TCommGroupFilter& f, const std::string& settings, const char* bet) {
    f.Settings = settings;
    EXPECT_TRUE(f.Prepare()) << settings;
    return f.Judge(TCurBet::FromText(bet));
}

TEST(GroupFilterTest, FamiliesHaveTheirNames) {
    EXPECT_EQ(TCommGroupFilter().Name, "分组场次过滤");
    EXPECT_EQ(TCodeSumFilter().Name, "号码和值过滤");
    EXPECT_EQ(TSeqCodeCountFilter().Name, "连续场次过滤");
    EXPECT_EQ(TDDSFilter().Name, "断点过滤");
    EXPECT_EQ(TCodeDisFilter().Name, "号码间隔过滤");
    TCodeDiffFilter diff;
    EXPECT_EQ(diff.Name, "号码场数差过滤");
    EXPECT_EQ(diff.HistOffset, 8);
    EXPECT_EQ(TCommGroupFilter::FamilyItems(3), (std::vector<std::string>{"断点数", "奇偶断点", "大小断点"}));
}

TEST(GroupFilterTest, ConditionsOnGroups) {
    TCodeSumFilter sum;
    // YnYnYnYn sums the first, third, fifth and seventh digits. For 01020302 that is 0, inside
    // 0~3, so the bet is kept (0). For 30303030 it is 12, outside, so 1.
    EXPECT_EQ(JudgeOf(sum, "进球和值:YnYnYnYn:0~3", "01020302"), 0);
    EXPECT_EQ(JudgeOf(sum, "进球和值:YnYnYnYn:0~3", "30303030"), 1);
    TSeqCodeCountFilter seq;
    // Position 3 lies outside the group and does not break the run.
    EXPECT_EQ(JudgeOf(seq, "最大连0个数:YYnY:3~3", "00300000"), 0);
    EXPECT_EQ(JudgeOf(seq, "K|最大连0个数:YYYY:3~3", "00300000"), 1);
    // A delete line removes exactly the bets inside its range.
    TCommGroupFilter count;
    count.Settings = "d|进3球个数:YYYYYYYY:0~0";
    ASSERT_TRUE(count.Prepare());
    // Every 13th index is sampled. A bet with any 3 has a count above 0 and stays; every other bet
    // is removed.
    for (int i = 0; i < kSingleBetCount; i += 13) {
        const TCodeChip codes = TAChipFunc::IndexToCodes(i);
        bool hasThree = false;
        for (auto c : codes)
            hasThree = hasThree || c == 3;
        TCurBet bet;
        bet.Set(TAChipFunc::CodesToChip(codes));
        ASSERT_EQ(count.Judge(bet), hasThree ? 0 : 1) << bet.TextView();
    }
    // Every condition counts; tolerance applies to the count.
    EXPECT_EQ(JudgeOf(sum, "E|2-2\r\n进球和值:YYYYYYYY:0~0\r\n进球和值:YYYYYYYY:1~1", "11111111"), 0);
}

TEST(GroupFilterTest, MalformedLinesCannotBePrepared) {
    for (const char* bad : {"进球和值 YYYYYYYY 0~3", "不知道:YYYYYYYY:0~3", "进球和值:YYYYYYYY:a~3",
                            "进球和值:YYYYYYYY:0-3", ":YYYYYYYY:0~3", "进球和值:YYYYYYYY"}) {
        TCodeSumFilter f;
        f.Settings = bad;
        EXPECT_FALSE(f.Prepare()) << bad;
    }
}

TEST(GroupFilterTest, MatchesADirectReadingOfRandomConditions) {
    std::mt19937 rng(4);
    const std::vector<std::string> items = {"进0球个数",   "大号个数", "进球和值",     "邻号间距和", "号码位积和",
                                            "最大连2个数", "重号个数", "断点数",       "奇偶断点",   "号码1间隔",
                                            "1-3场数差",   "胜场数",   "进球差绝对和", "号码散度"};
    for (int round = 0; round < 40; ++round) {
        const std::string item = items[rng() % items.size()];
        std::string group;
        TSelection sel{};
        for (std::size_t p = 0; p < 8; ++p) {
            sel[p] = rng() % 2;
            group += sel[p] ? 'Y' : 'n';
        }
        // Bounds within the statistic's range (the grammar refuses others).
        int lowest = 0, highest = 8;
        TLotFunc::IndexRange(TLotFunc::IndexOfName(item), false, lowest, highest);
        int lo = lowest + static_cast<int>(rng() % static_cast<unsigned>(highest - lowest + 1));
        // hi stays at most seven above lo and never goes past the statistic's highest value.
        int hi = std::min(highest, lo + static_cast<int>(rng() % 8));
        bool del = rng() % 3 == 0;
        TCommGroupFilter f;
        f.Settings =
            std::string(del ? "D|" : "") + item + ":" + group + ":" + std::to_string(lo) + "~" + std::to_string(hi);
        ASSERT_TRUE(f.Prepare()) << f.Settings;
        const int id = TLotFunc::IndexOfName(item);
        // Each round starts at its own index and steps by 41, so the rounds sample different bets.
        for (int index = round; index < kSingleBetCount; index += 41) {
            const TCodeChip codes = TAChipFunc::IndexToCodes(index);
            int v = TLotFunc::IndexValueSel(id, codes, sel);
            bool inside = v >= lo && v <= hi;
            TCurBet bet;
            bet.Set(TAChipFunc::CodesToChip(codes));
            // A D line removes bets whose value lies inside the range; a plain line removes those
            // outside it.
            ASSERT_EQ(f.Judge(bet), (del ? inside : !inside) ? 1 : 0) << f.Settings << " " << bet.TextView();
        }
    }
}

TEST(GroupFilterTest, AutoSetRangesUsesTheHistogramOffset) {
    TBatFltSet set;
    for (const char* b : {"00000000", "00000000", "11111111", "10101010"})
        set.Bets.push_back(TAChipFunc::TextToChip(b));
    set.Coverage = 10000;
    TCodeDiffFilter diff; // "0-1场数差" reaches -8: histogram index 0
    std::vector<std::string> lines = {"D|0-1场数差:YYYYYYYY:-8~8"};
    // With full coverage the whole -8~8 range stays, and AutoSet returns 1 even though the line is
    // unchanged.
    EXPECT_EQ(diff.AutoSet(lines, set), 1);
    EXPECT_EQ(lines[0], "D|0-1场数差:YYYYYYYY:-8~8");
    set.Coverage = 7500;
    EXPECT_EQ(diff.AutoSet(lines, set), 1);
    EXPECT_EQ(lines[0], "D|0-1场数差:YYYYYYYY:-7~8"); // the low end moves by one value
}

} // namespace
} // namespace qdg
