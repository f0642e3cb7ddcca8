// The coverage report of a bet set: its best-hit table against a brute-force
// count, and the guarantee of sets built by the covering-matrix shrinks.
#include "bets/Coverage.h"
#include "bets/Chip.h"
#include "bets/ChipStream.h"
#include "support/StreamHelpers.h"

#include "core/AChipFunc.h"
#include "core/ChipExpand.h"
#include "core/LotFunc.h"

#include <gtest/gtest.h>
#include <random>

namespace qdg {
namespace {

TBinChip Single(int index) {
    return TAChipFunc::CodesToChip(TAChipFunc::IndexToCodes(index));
}

TEST(CoverageTest, BestHitsMatchABruteForceCount) {
    std::mt19937 rng(7);
    for (const int size : {1, 5, 40, 300}) {
        TArrBinChipF set;
        for (int i = 0; i < size; ++i)
            set.push_back(Single(static_cast<int>(rng() % kSingleBetCount)));
        // One compound record too: it covers every bet it holds.
        set.push_back(TAChipFunc::TextToChip("(01)2(13)0000(23)"));
        TCoverage coverage;
        coverage.SetCovering(set);
        TArrBinChipF singles;
        for (const TBinChip& r : set)
            ExpandChipToArray(r, 0, singles);
        for (int i = 0; i < kSingleBetCount; i += 37) {
            int best = 0;
            for (const TBinChip& s : singles)
                best = std::max(best, TLotFunc::HitCount(Single(i), s));
            ASSERT_EQ(coverage.BestHits()[static_cast<std::size_t>(i)], best) << size << " " << i;
        }
    }
}

TEST(CoverageTest, ReportCountsRepeatsAndListsBetsBelowTheWantedGuarantee) {
    TCoverage coverage;
    coverage.SetCovering({TAChipFunc::TextToChip("00000000")});
    // 00000000 (8), 00000001 twice (7), 00000011 (6), 33333333 (0), and a
    // compound record of two singles at 7 hits each.
    const TArrBinChipF original = {TAChipFunc::TextToChip("00000000"), TAChipFunc::TextToChip("00000001"),
                                   TAChipFunc::TextToChip("00000001"), TAChipFunc::TextToChip("00000011"),
                                   TAChipFunc::TextToChip("33333333"), TAChipFunc::TextToChip("0000000(12)")};
    const TCoverage::TReport r = coverage.Report(original, 7, 2);
    EXPECT_EQ(r.Total, 7);
    EXPECT_EQ(r.Count[8], 1);
    EXPECT_EQ(r.Count[7], 4);
    EXPECT_EQ(r.Count[6], 1);
    EXPECT_EQ(r.Count[0], 1);
    EXPECT_EQ(r.Guarantee, 0);
    EXPECT_EQ(r.BelowWanted, 2);
    ASSERT_EQ(r.FirstBelow.size(), 2U);
    EXPECT_EQ(r.FirstBelow[0], (std::pair<std::string, int>{"00000011", 6}));
    EXPECT_EQ(TCoverage::Lines(r), "命中8=1\n命中7=4\n命中6=1\n命中5=0\n命中4及以下=1\n保证=中8保0\n");
    // An empty set covers nothing.
    TCoverage none;
    none.SetCovering({});
    EXPECT_EQ(none.Report(original, 7).Guarantee, 0);
}

// A set from the covering-matrix shrinks reports exactly the guarantee it was built for.
TEST(CoverageTest, MatrixShrinksReportTheirGuarantee) {
    TArrBinChipF all;
    for (int i = 0; i < kSingleBetCount; ++i)
        all.push_back(Single(i));
    for (const int code : {101, 102, 103}) {
        TChipStream stream(TBlockFile::InMemory());
        EXPECT_TRUE(stream.WriteAll(all, static_cast<std::int64_t>(all.size())));
        TChip chip(stream, QDG_MATRIX_DIR);
        ASSERT_GT(chip.Shrink(code, nullptr), 0) << code;
        ASSERT_FALSE(chip.ShrinkFailed) << chip.Message;
        TCoverage coverage;
        coverage.SetCovering(test::All(stream));
        EXPECT_EQ(coverage.Report(all, 8 - (code - 100)).Guarantee, 8 - (code - 100)) << code;
    }
}

} // namespace
} // namespace qdg
