// Neighbour counts of "24注校验选注" against a plain pairwise recount.
#include "bets/NeighbourCount.h"

#include "core/AChipFunc.h"
#include "core/LotFunc.h"

#include <gtest/gtest.h>
#include <random>

namespace qdg {
namespace {

// Builds the single bet with the given index by way of its eight codes.
TBinChip Single(int index) {
    return TAChipFunc::CodesToChip(TAChipFunc::IndexToCodes(index));
}

// Indexes are multiples of 16 below 65536, so 700 draws from only 4096 choices are bound to repeat
// bets, and the recount has to treat repeats the way the counts do.
TArrBinChipF RandomSet(std::mt19937& rng, int n) {
    TArrBinChipF bets;
    for (int i = 0; i < n; ++i)
        bets.push_back(Single(static_cast<int>(rng() % 4096) * 16)); // a dense corner, with repeats
    return bets;
}

TEST(NeighbourCountTest, CountsEqualAPairwiseRecount) {
    std::mt19937 rng(9);
    const TArrBinChipF bets = RandomSet(rng, 700);
    const std::vector<int> quick = TNeighbourCount::QuickCounts(bets);
    std::array<bool, 9> all{};
    all.fill(true);
    const auto shared = TNeighbourCount::SharedCounts(bets, all);
    const std::vector<int> group = TNeighbourCount::GroupCounts(bets, "YYnnYnYn");
    const TSelection sel = {true, true, false, false, true, false, true, false};
    // Every thirteenth bet is recounted by brute force against all other records. Records are
    // skipped by position, so a repeat of bet i still takes part.
    for (std::size_t i = 0; i < bets.size(); i += 13) {
        // One-miss neighbours are counted once per distinct bet, so a repeated neighbour adds
        // nothing. The per-hit tallies count every record.
        std::vector<bool> seen(kSingleBetCount, false);
        int oneMiss = 0;
        std::array<int, 9> byHits{};
        int groupOne = 0;
        for (std::size_t j = 0; j < bets.size(); ++j) {
            if (j == i) continue;
            const int hits = TLotFunc::HitCount(bets[i], bets[j]);
            ++byHits[static_cast<std::size_t>(hits)];
            const int idx = TAChipFunc::ChipToIndex(bets[j]);
            if (hits == 7 && !seen[static_cast<std::size_t>(idx)]) {
                seen[static_cast<std::size_t>(idx)] = true;
                ++oneMiss;
            }
            // The selection marks positions 0, 1, 4 and 6, the Y places of "YYnnYnYn". The group
            // count is the number of records hitting exactly three of those four.
            groupOne += TLotFunc::HitCountSel(bets[i], bets[j], sel) == 3;
        }
        EXPECT_EQ(quick[i], oneMiss) << i;
        // Only hit counts 1 to 7 are compared; a repeat of bet i lands at 8.
        for (int k = 1; k <= 7; ++k)
            EXPECT_EQ(shared[i][static_cast<std::size_t>(k)], byHits[static_cast<std::size_t>(k)]) << i << " " << k;
        EXPECT_EQ(group[i], groupOne) << i;
    }
}

TEST(NeighbourCountTest, SelectionsKeepWhatTheirRangesSay) {
    TArrBinChipF all;
    for (int i = 0; i < kSingleBetCount; ++i)
        all.push_back(Single(i));
    // Every single bet has 8 × 3 = 24 one-miss neighbours. Among all 65536 singles, a range of 0
    // to 24 therefore keeps them all and 0 to 23 keeps none.
    EXPECT_EQ(TNeighbourCount::KeepQuick(all, 0, 24).size(), all.size());
    EXPECT_TRUE(TNeighbourCount::KeepQuick(all, 0, 23).empty());

    const TArrBinChipF one = {Single(5)};
    // Rows are indexed by hit count, so row 7 asks for 16 to 24 one-miss neighbours, and a lone
    // bet has none.
    std::array<TNeighbourCount::TRange, 9> rows{};
    rows[7] = {true, 16, 24};
    EXPECT_TRUE(TNeighbourCount::KeepStandard(one, rows, {}).empty()) << "no neighbour: below 16";
    // With tolerance 1 to 2, a bet meeting every row is dropped by the
    // standard selection and kept by the grouped one.
    const TArrBinChipF pair = {Single(0), Single(1)};
    rows[7] = {true, 1, 24};
    EXPECT_TRUE(TNeighbourCount::KeepStandard(pair, rows, {true, 1, 2}).empty());
    TArrBinChipF kept;
    ASSERT_TRUE(TNeighbourCount::KeepGrouped(pair, {"YYYYYYYY:1~24"}, {true, 1, 2}, kept));
    EXPECT_EQ(kept.size(), 2U);
    EXPECT_FALSE(TNeighbourCount::KeepGrouped(pair, {"YYYYYYYY-1"}, {}, kept));
    // The grouped lines have their grammar: the dialog and the selection read them alike.
    const std::pair<const char*, const char*> refused[] = {
        {"YYYYYYYY-1", "应写作“分组:最小值~最大值”"},
        {"YYYYYYYY:24~1", "最小值 24 大于最大值 1"},
        {"YYxYYYYY:1~24", "场次标记只能是“Y”或“n”"},
    };
    // Each refusal message is the fixed prefix, then the line itself, then its reason.
    for (const auto& [line, why] : refused)
        EXPECT_EQ(TNeighbourCount::KeepGrouped(pair, {line}, {}, kept).Message(),
                  std::string("对不起，过滤条件“") + line + "”格式错误：" + why);
    // Parsing trims the surrounding spaces and formatting writes the canonical line back.
    EXPECT_EQ(TGroupRangeGrammar::Format(TGroupRangeGrammar::Parse(" YYnnYYnn:8~24 ").Value()), "YYnnYYnn:8~24");

    // Each of the two bets has one one-miss neighbour, so the row for count 1 shows 2 bets at
    // 100.00%, and the range 0 to 0 keeps none.
    const std::string report = TNeighbourCount::QuickReport(pair, 0, 0);
    EXPECT_NE(report.find("<tr align=\"center\"><td><b>1</b></td><td>2</td><td>100.00%</td></tr>"), std::string::npos);
    EXPECT_NE(report.find("<td>符合条件注</td><td><font color=red>0</font></td>"), std::string::npos);
}

} // namespace
} // namespace qdg
