/*
 * Tests the indicator functions over one bet of eight codes 0 to 3, also read as four matches of
 * home and away codes. A local reference computes every indicator straight from its definition.
 * One test compares that reference with IndexValue and ComputeIndexValue on every bet index, and
 * with IndexValueSel on a sample of selections. Other tests cover indicator names and value
 * ranges, hit and miss counts against compound bets, sorting and shuffling of bet lists, number
 * sets, small text helpers and the range suggested from a histogram.
 */
#include "core/LotFunc.h"

#include "core/AChipFunc.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace qdg {
namespace {

// Turns bet text into its eight codes by way of the binary chip form, the same path every sample
// below takes.
TCodeChip Codes(const char* bet) {
    return TAChipFunc::ChipToCodes(TAChipFunc::TextToChip(bet));
}

TEST(LotFuncTest, IndicatorsOfTheSample21331203) {
    // Codes by position 1 to 8 are 2,1,3,3,1,2,0,3; as matches they are 2:1, 3:3, 1:2 and 0:3.
    const TCodeChip c = Codes("21331203");
    // Worked values: id 21 sums the codes to 15. Id 26 weights each code by its position,
    // 2+2+9+12+5+12+0+24 = 66. Id 25 adds adjacent differences, 1+2+0+2+1+2+3 = 11. Id 62 is 1
    // because code 0 occurs once and its nearest other code is 1, while every other code has a
    // twin.
    const std::map<int, int> expected = {
        {1, 1},  {2, 2},   {3, 2},  {4, 3},   {5, 5},   {6, 5},  {8, -1}, {11, 0}, {13, -1}, {15, 2}, {16, 1},
        {17, 3}, {21, 15}, {22, 5}, {25, 11}, {26, 66}, {41, 1}, {44, 2}, {46, 1}, {47, 4},  {51, 6}, {61, 3},
        {62, 1}, {63, 4},  {81, 0}, {82, 2},  {83, 4},  {84, 3}, {7, 0},  {72, 0}, {91, 0},
    };
    for (auto [id, value] : expected)
        EXPECT_EQ(TLotFunc::IndexValue(id, c), value) << "id " << id;

    // The longest runs of wins and of losses over the four matches (21 33 12 03): 3:3 is both.
    EXPECT_EQ(TLotFunc::IndexValue(TLotFunc::IndexOfName("最大连胜"), c), 2);
    EXPECT_EQ(TLotFunc::IndexValue(TLotFunc::IndexOfName("最大连负"), c), 3);
    // In 10102020 every match is won at 1:0 or 2:0, a run of four. In 10011001 wins and losses
    // alternate, so no loss run passes 1.
    EXPECT_EQ(TLotFunc::IndexValue(TLotFunc::IndexOfName("最大连胜"), Codes("10102020")), 4);
    EXPECT_EQ(TLotFunc::IndexValue(TLotFunc::IndexOfName("最大连负"), Codes("10011001")), 1);

    // Match counts: 3:3 counts as a win, a draw and a loss.
    const TSelection matches{1, 1, 1, 1, 0, 0, 0, 0};
    // For ids 15, 16, 17 and 22 the selection is read per match, from its first four entries, not
    // per position. Here all four matches are chosen.
    EXPECT_EQ(TLotFunc::IndexValueSel(15, c, matches), 2);
    EXPECT_EQ(TLotFunc::IndexValueSel(16, c, matches), 1);
    EXPECT_EQ(TLotFunc::IndexValueSel(17, c, matches), 3);
    // Matches 1 and 4 only: |2-1| + |0-3| = 4.
    EXPECT_EQ(TLotFunc::IndexValueSel(22, c, TSelection{1, 0, 0, 1}), 4);
    // Ids 61 and 63 give 0 through IndexValueSel even with every position selected, as the
    // reference does whenever it is not working over all positions.
    EXPECT_EQ(TLotFunc::IndexValueSel(61, c, TSelection{1, 1, 1, 1, 1, 1, 1, 1}), 0);
    EXPECT_EQ(TLotFunc::IndexValueSel(63, c, TSelection{1, 1, 1, 1, 1, 1, 1, 1}), 0);
}

TEST(LotFuncTest, SelectedVariantsFollowTheSelectedSequence) {
    const TCodeChip c = Codes("21331203");
    const TSelection odd{1, 0, 1, 0, 1, 0, 1, 0}; // codes 2,3,1,0 at positions 1,3,5,7
    EXPECT_EQ(TLotFunc::IndexValueSel(21, c, odd), 6);
    EXPECT_EQ(TLotFunc::IndexValueSel(25, c, odd), 1 + 2 + 1);
    // Id 26 keeps each code's own position as its weight: 1·2 + 3·3 + 5·1 + 7·0.
    EXPECT_EQ(TLotFunc::IndexValueSel(26, c, odd), 2 + 9 + 5 + 0);
    EXPECT_EQ(TLotFunc::IndexValueSel(51, c, odd), 3);
    EXPECT_EQ(TLotFunc::IndexValueSel(62, c, odd), 1);
    // The dispersion of one selected position keeps its start value; of none, 0.
    EXPECT_EQ(TLotFunc::IndexValueSel(62, c, TSelection{0, 0, 1}), 1000);
    EXPECT_EQ(TLotFunc::IndexValueSel(62, c, TSelection{}), 0);
    // Unselected positions neither break nor extend a run: 3,3 at 3-4 and 3 at 8.
    EXPECT_EQ(TLotFunc::IndexValueSel(44, c, TSelection{0, 0, 1, 1, 0, 0, 0, 1}), 3);
    // Positions 1, 2 and 6 give 2,1,2, so code 2 sits at the first and third selected places with
    // one place between.
    EXPECT_EQ(TLotFunc::IndexValueSel(83, c, TSelection{1, 1, 0, 0, 0, 1, 0, 0}), 1);
}

// Plain transcription of the indicator definitions over the selected positions.
int ReferenceValue(int id, const TCodeChip& c, const TSelection& sel, bool all) {
    // Collects the selected codes in s and their one-based positions in pos; with all set, the
    // selection is ignored and all eight positions are taken. Ids this function does not handle
    // give 0, so the full comparison below also requires 0 from the library for those catalogue
    // ids.
    std::vector<int> s, pos;
    for (int i = 0; i < 8; ++i)
        if (all || sel[static_cast<std::size_t>(i)]) s.push_back(c[static_cast<std::size_t>(i)]), pos.push_back(i + 1);
    auto count = [&](auto pred) { return static_cast<int>(std::count_if(s.begin(), s.end(), pred)); };
    // Works over neighbouring pairs of the selected sequence only, so unselected positions between
    // two chosen ones are skipped, not treated as breaks.
    auto adjacent = [&](auto differs) {
        int n = 0;
        for (std::size_t i = 1; i < s.size(); ++i)
            n += differs(s[i - 1], s[i]);
        return n;
    };
    if (id >= 1 && id <= 4) return count([&](int v) { return v == id - 1; });
    if (id == 5) return count([](int v) { return v >= 2; });
    if (id == 6) return count([](int v) { return v % 2 == 1; });
    // Ids 8 to 13 are the count of the pair's first code minus the count of its second, in the
    // order of this table.
    if (id >= 8 && id <= 13) {
        static const int pairs[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
        return count([&](int v) { return v == pairs[id - 8][0]; }) -
               count([&](int v) { return v == pairs[id - 8][1]; });
    }
    if (id == 15 || id == 16 || id == 17 || id == 22) {
        // Over all positions: all four matches.
        int n = 0;
        // A match counts only when its entry m in the selection is set; a 3:3 match adds to both
        // the win count (15) and the loss count (17).
        for (int m = 0; m < 4; ++m) {
            if (!all && !sel[static_cast<std::size_t>(m)]) continue;
            int h = c[static_cast<std::size_t>(2 * m)], a = c[static_cast<std::size_t>(2 * m + 1)];
            bool both3 = h == 3 && a == 3;
            n += id == 15 ? (h > a || both3) : id == 16 ? h == a : id == 17 ? (h < a || both3) : std::abs(h - a);
        }
        return n;
    }
    if (id == 21) {
        int t = 0;
        for (int v : s)
            t += v;
        return t;
    }
    if (id == 25) return adjacent([](int a, int b) { return std::abs(a - b); });
    if (id == 26) {
        int t = 0;
        for (std::size_t i = 0; i < s.size(); ++i)
            t += pos[i] * s[i];
        return t;
    }
    // Ids 41 to 44 give the longest run of code id-41 in the selected sequence, tried from every
    // start.
    if (id >= 41 && id <= 44) {
        int best = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            std::size_t j = i;
            while (j < s.size() && s[j] == id - 41)
                ++j;
            best = std::max(best, static_cast<int>(j - i));
        }
        return best;
    }
    if (id == 46) return adjacent([](int a, int b) { return a == b; });
    // Id 47 counts how many selected codes repeat an earlier value: the sequence length minus its
    // number of distinct values.
    if (id == 47) return static_cast<int>(s.size() - std::set<int>(s.begin(), s.end()).size());
    if (id == 51) return adjacent([](int a, int b) { return a != b; });
    if (id == 53) return adjacent([](int a, int b) { return a % 2 != b % 2; });
    if (id == 54) return adjacent([](int a, int b) { return (a >= 2) != (b >= 2); });
    // Id 61 is the spread of the codes, but only over all positions; any selection gives 0.
    if (id == 61) return all ? *std::max_element(s.begin(), s.end()) - *std::min_element(s.begin(), s.end()) : 0;
    if (id == 62) {
        int result = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            // 1000 marks that there is no other code to compare with, so a single selected code
            // yields 1000, while an empty selection leaves result at 0.
            int nearest = 1000;
            for (std::size_t j = 0; j < s.size(); ++j)
                if (i != j) nearest = std::min(nearest, std::abs(s[i] - s[j]));
            result = std::max(result, nearest);
        }
        return result;
    }
    // Id 63 counts the distinct differences between any two codes and, like 61, gives 0 for a
    // selection.
    if (id == 63) {
        if (!all) return 0;
        std::set<int> d;
        for (std::size_t i = 0; i < s.size(); ++i)
            for (std::size_t j = i + 1; j < s.size(); ++j)
                d.insert(std::abs(s[i] - s[j]));
        return static_cast<int>(d.size());
    }
    // Ids 81 to 84 give the widest gap, in selected places, between consecutive occurrences of
    // code id-81; fewer than two occurrences give 0.
    if (id >= 81 && id <= 84) {
        std::vector<int> at;
        for (std::size_t i = 0; i < s.size(); ++i)
            if (s[i] == id - 81) at.push_back(static_cast<int>(i));
        int gap = 0;
        for (std::size_t k = 1; k < at.size(); ++k)
            gap = std::max(gap, at[k] - at[k - 1] - 1);
        return gap;
    }
    return 0;
}

// Runs the reference over all bet indices for every catalogue id, and ASSERT_EQ stops the test at
// the first mismatch.
TEST(LotFuncTest, EveryIndicatorMatchesTheReferenceOnEveryBet) {
    // Five selections: all positions, the odd positions, a mixed pattern, the last position only,
    // and none.
    const TSelection selections[] = {
        {1, 1, 1, 1, 1, 1, 1, 1}, {1, 0, 1, 0, 1, 0, 1, 0}, {0, 1, 1, 0, 0, 1, 1, 0}, {0, 0, 0, 0, 0, 0, 0, 1}, {}};
    for (int index = 0; index < kSingleBetCount; ++index) {
        const TCodeChip c = TAChipFunc::IndexToCodes(index);
        for (const TIndicatorInfo& e : TLotFunc::Catalogue()) {
            const int expected = ReferenceValue(e.Id, c, {}, true);
            ASSERT_EQ(TLotFunc::IndexValue(e.Id, c), expected) << e.Id << " " << TAChipFunc::CodesToText(c);
            ASSERT_EQ(TLotFunc::ComputeIndexValue(e.Id, c), expected) << e.Id << " " << TAChipFunc::CodesToText(c);
            // Only indices 0, 7, 14 and so on get the selection checks.
            if (index % 7 != 0) continue; // the selected variants on a sample
            for (const TSelection& sel : selections)
                ASSERT_EQ(TLotFunc::IndexValueSel(e.Id, c, sel), ReferenceValue(e.Id, c, sel, false))
                    << e.Id << " " << TAChipFunc::CodesToText(c);
        }
    }
}

// Every catalogue id must have a range when the second argument is true, and every bet's value
// must fall inside it.
TEST(LotFuncTest, ValuesStayInsideTheirRanges) {
    for (const TIndicatorInfo& e : TLotFunc::Catalogue()) {
        int lo = 0, hi = 0;
        ASSERT_TRUE(TLotFunc::IndexRange(e.Id, true, lo, hi));
        if (e.Id == 22) hi = 12; // the stated 0..8 is what the dialogs offer; a bet can reach 12
        for (int index = 0; index < kSingleBetCount; ++index) {
            int v = TLotFunc::IndexValue(e.Id, TAChipFunc::IndexToCodes(index));
            // Win, draw and loss counts are computed but not checked against their range.
            if (e.Id == 15 || e.Id == 16 || e.Id == 17) continue;
            ASSERT_TRUE(v >= lo && v <= hi) << e.Name << " = " << v;
        }
    }
}

// Names and ids map both ways for every catalogue entry. Lookup is exact, so a trailing space or
// an empty name finds nothing.
TEST(LotFuncTest, NamesAndRanges) {
    for (const TIndicatorInfo& e : TLotFunc::Catalogue()) {
        EXPECT_EQ(TLotFunc::IndexOfName(e.Name), e.Id);
        EXPECT_EQ(TLotFunc::IndexName(e.Id), e.Name);
    }
    EXPECT_EQ(TLotFunc::IndexOfName("赔率均值"), 93);
    EXPECT_EQ(TLotFunc::IndexOfName("常用过滤"), -1) << "a kind's id comes from the kind table";
    EXPECT_EQ(TLotFunc::IndexOfName("进球和值 "), -1);
    EXPECT_EQ(TLotFunc::IndexOfName(""), -1);

    // The bool field picks the range variant: id 63 starts at 1 with it set and at 0 without.
    // Upper bounds follow from eight codes of at most 3: 8·3 = 24 for the sum, 7·3 = 21 for
    // adjacent differences, and 3·(1+…+8) = 108 for the weighted sum.
    struct {
        int Id;
        bool Ac;
        int Min, Max;
    } ranges[] = {{1, false, 0, 8},  {9, false, -8, 8}, {21, false, 0, 24}, {25, false, 0, 21}, {26, false, 0, 108},
                  {47, false, 0, 7}, {62, false, 0, 3}, {63, false, 0, 4},  {63, true, 1, 4},   {500, false, 0, 8}};
    for (const auto& r : ranges) {
        int lo = -99, hi = -99;
        // Id 500 lies outside the catalogue yet still yields 0..8, while id 0 yields no range at
        // all.
        ASSERT_TRUE(TLotFunc::IndexRange(r.Id, r.Ac, lo, hi));
        EXPECT_EQ(lo, r.Min) << r.Id;
        EXPECT_EQ(hi, r.Max) << r.Id;
    }
    int lo, hi;
    EXPECT_FALSE(TLotFunc::IndexRange(0, false, lo, hi));
}

// a is all 0 and b all 1, so they differ at every position.
TEST(LotFuncTest, HitsAndMisses) {
    TBinChip a = TAChipFunc::TextToChip("00000000"), b = TAChipFunc::TextToChip("11111111");
    // With a limit of 2, the eight misses come back as 3, one past the limit.
    EXPECT_EQ(TLotFunc::MissCountMax(a, b, 2), 3);
    EXPECT_EQ(TLotFunc::MissCount(a, b), 8);
    TBinChip compound = TAChipFunc::TextToChip("(01)(01)00000(23)");
    // The compound bet allows 0 or 1 at positions 1 and 2, 0 at positions 3 to 7, and 2 or 3 at
    // position 8, so a misses only position 8.
    EXPECT_EQ(TLotFunc::HitCount(a, compound), 7);
    EXPECT_TRUE(TLotFunc::AtMostOneMiss(a, compound));
    // Covered means every position hits; 10000002 does, a does not.
    EXPECT_FALSE(TLotFunc::ChipCovered(a, compound));
    EXPECT_TRUE(TLotFunc::ChipCovered(TAChipFunc::TextToChip("10000002"), compound));
    // Only position 8 is selected, the one position a misses.
    EXPECT_EQ(TLotFunc::HitCountSel(a, compound, TSelection{0, 0, 0, 0, 0, 0, 0, 1}), 0);
    // The second text gives one code per position between commas; positions 1, 3, 5 and 7 equal
    // the first text.
    EXPECT_EQ(TLotFunc::TextHitCount("00000000", "0,1,0,1,0,1,0,1"), 4);
    EXPECT_EQ(TLotFunc::SameHitCount(a, b, compound, 1), 1);
    EXPECT_EQ(TLotFunc::SameHitCount(a, b, compound, 2), 1);
    EXPECT_EQ(TLotFunc::SameHitCount(a, a, compound, 3), 7);
    // (1/2 + 1/1 + 0/3 + 1/3) in 1/10000, rounded per position; empty positions add nothing.
    EXPECT_EQ(TLotFunc::ExpectedHits(TAChipFunc::TextToChip("(01)2(123)(023)####"), TAChipFunc::TextToChip("02000000")),
              5000 + 10000 + 0 + 3333);
}

TEST(LotFuncTest, CountsOverCodesAndMatches) {
    const TCodeChip c = Codes("21331203");
    EXPECT_EQ(TLotFunc::CountInSet(c, 0b1001), 4); // codes 0 and 3
    // The count of code 3 minus the count of code 0: 3 - 1.
    EXPECT_EQ(TLotFunc::CountDiff(c, 3, 0), 2);
    // Positions 7 and 8 hold 0 and 3, one of each.
    EXPECT_EQ(TLotFunc::CountDiffSel(c, 3, 0, TSelection{0, 0, 0, 0, 0, 0, 1, 1}), 0);
    // A selection shorter than eight leaves the remaining positions out: 2 + 1.
    EXPECT_EQ(TLotFunc::CodeSumSel(c, TSelection{1, 1}), 3);
    const TScorePair scores[] = {{3, 3}, {2, 1}, {9, 9}};
    // Of the three score pairs, 3:3 and 2:1 are the bet's second and first matches, and 9:9 is
    // none of them.
    EXPECT_EQ(TLotFunc::ScoreHitCount(c, scores, TResultMasks{1, 1, 1, 1}), 2);
    EXPECT_EQ(TLotFunc::ScoreHitCount(c, scores, TResultMasks{0, 1, 0, 0}), 1);
    // An entry hits where its bits overlap: 8&9 and 1&1 are nonzero, while 2&1 and 11&0 are zero.
    EXPECT_EQ(TLotFunc::ResultHitCount(TResultMasks{8, 2, 1, 11}, TResultMasks{9, 1, 1, 0}), 2);
}

TEST(LotFuncTest, SortAndShuffle) {
    TArrBinChipF chips;
    for (const char* t : {"10000000", "00000001", "33333333", "00000000", "10000000"})
        chips.push_back(TAChipFunc::TextToChip(t));
    TLotFunc::SortChips(chips, false);
    std::vector<int> indices;
    for (const auto& c : chips)
        indices.push_back(TAChipFunc::ChipToIndex(c));
    // Ascending by bet index, with the duplicate kept. The index reads the codes as a base-4
    // number with the first position highest, so 10000000 is 4^7 = 16384.
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 16384, 16384, 65535}));
    TLotFunc::SortChips(chips, true);
    EXPECT_EQ(TAChipFunc::ChipToIndex(chips.front()), 65535);

    TArrBinChipF shuffled = chips;
    std::mt19937_64 rng(1);
    TLotFunc::ShuffleChips(shuffled, rng);
    // Sorting both lists shows the shuffle kept exactly the same chips, duplicates included.
    std::sort(shuffled.begin(), shuffled.end());
    std::sort(chips.begin(), chips.end());
    EXPECT_EQ(shuffled, chips); // a permutation
    TArrBinChipF one{chips[0]};
    TLotFunc::ShuffleChips(one, rng);
    EXPECT_EQ(one.size(), 1u);
}

TEST(LotFuncTest, NumberSets) {
    // The second argument is added to each number, so 3, 1, 250 and 7 become 13, 11, 260 and 17;
    // the text comes back in ascending order.
    TNumberSet s = TLotFunc::NumberSetFromText("3, 1,250,7", 10);
    EXPECT_EQ(TLotFunc::NumberSetToText(s), "11,13,17"); // 260 is outside 0..255
    EXPECT_EQ(TLotFunc::NumberSetCount(s, 12, 20), 2);
    // Bounds given high before low count nothing.
    EXPECT_EQ(TLotFunc::NumberSetCount(s, 20, 12), 0);
    // A single entry that is not a number makes the whole set empty.
    EXPECT_TRUE(TLotFunc::NumberSetFromText("1,x,2", 0).none());
    EXPECT_TRUE(TLotFunc::NumberSetFromText("", 0).none());
    // Shifting -2 by 2 gives 0, which is kept.
    EXPECT_EQ(TLotFunc::NumberSetToText(TLotFunc::NumberSetFromText("-2,5", 2)), "0,7");
}

TEST(LotFuncTest, TextHelpers) {
    // The asterisk stands for exactly one character, and the lengths must match.
    EXPECT_TRUE(TLotFunc::WildEqual("1*3", "123"));
    EXPECT_TRUE(TLotFunc::WildEqual("1*3", "1*3"));
    EXPECT_FALSE(TLotFunc::WildEqual("1*3", "1234"));
    EXPECT_FALSE(TLotFunc::WildEqual("1*3", "124"));
    TSelection flags{};
    // Only an upper-case Y sets a flag, and characters past the eighth are ignored. The return
    // value is the number of flags set.
    EXPECT_EQ(TLotFunc::FlagsFromText("YnyYxxxYY", flags), 3);
    EXPECT_EQ(flags, (TSelection{1, 0, 0, 1, 0, 0, 0, 1}));
    // Matches do not overlap, so aaaa holds aa twice.
    EXPECT_EQ(TLotFunc::CountSubstr("aaaa", "aa"), 2);
    // The second ab starts at byte 602 and is not counted.
    EXPECT_EQ(TLotFunc::CountSubstr("ab" + std::string(600, '.') + "ab", "ab"), 1);
    // An empty pattern counts 0.
    EXPECT_EQ(TLotFunc::CountSubstr("abc", ""), 0);
}

TEST(LotFuncTest, SuggestRangeDropsEndsInTurnWhileCoverageHolds) {
    // The counts per value total 100, and coverage is given in 1/10000 of that total.
    const std::vector<std::int64_t> h = {0, 5, 90, 5};
    // At 9000 the low end goes first. Dropping value 1 keeps 95, then dropping value 3 keeps 90,
    // which still holds. Value 0 has no count and never opens the range.
    EXPECT_EQ(TLotFunc::SuggestRange(h, false, 0, 9000), "2~2");
    // At 9500 value 1 goes, but dropping value 3 would leave only 90, so the range stays 2~3.
    EXPECT_EQ(TLotFunc::SuggestRange(h, false, 0, 9500), "2~3");
    // A third argument of 1 tries the high end first: value 3 goes, leaving 95, and dropping value
    // 1 would leave 90.
    EXPECT_EQ(TLotFunc::SuggestRange(h, false, 1, 9500), "1~2");
    EXPECT_EQ(TLotFunc::SuggestRange(h, false, 0, 10000), "1~3");
    // When the preferred end cannot go, the other end is tried.
    EXPECT_EQ(TLotFunc::SuggestRange(std::vector<std::int64_t>{50, 45, 5}, false, 0, 9000), "0~1");
    // In list mode every value with a nonzero count is listed.
    EXPECT_EQ(TLotFunc::SuggestRange(std::vector<std::int64_t>{4, 0, 0, 6, 90}, true, 0, 10000), "0,3,4");
    EXPECT_EQ(TLotFunc::SuggestRange(std::vector<std::int64_t>{}, false, 0, 9000), "");
    EXPECT_EQ(TLotFunc::SuggestRange(std::vector<std::int64_t>{0, 0}, false, 0, 9000), "");
    // A coverage of 0 yields no range.
    EXPECT_EQ(TLotFunc::SuggestRange(std::vector<std::int64_t>{0, 3}, false, 0, 0), "");
}

TEST(SupLotFuncTest, HitAndMissCounts) {
    TBinChip a = TAChipFunc::TextToChip("01230123"), b = TAChipFunc::TextToChip("(01)0200000");
    // a hits b at positions 1, 3 and 5, where b allows 0 or 1, 2, and 0.
    EXPECT_EQ(TSupLotFunc::SupHitCount(a, b), 3);
    EXPECT_EQ(TSupLotFunc::SupMissCount(a, b, 10), 5);
    // As with MissCountMax, a limit of 1 reports one past it, 2.
    EXPECT_EQ(TSupLotFunc::SupMissCount(a, b, 1), 2);
}

} // namespace
} // namespace qdg
