// The smallest shrink: always a covering, inside the union of the set's
// codes, never larger than the result shrink or the free shrink.
#include "bets/MinShrink.h"
#include "bets/Chip.h"
#include "bets/ChipStream.h"
#include "bets/Coverage.h"
#include "bets/Coverings.h"
#include "support/StreamHelpers.h"

#include "core/AChipFunc.h"
#include "core/ChipExpand.h"

#include <algorithm>
#include <bit>
#include <gtest/gtest.h>
#include <random>

namespace qdg {
namespace {

TBinChip Single(int index) {
    return TAChipFunc::CodesToChip(TAChipFunc::IndexToCodes(index));
}

std::int64_t ShrinkCopy(const TArrBinChipF& bets, int code, TArrBinChipF* out = nullptr, double seconds = 0.3,
                        bool withinSet = true) {
    TChipStream stream(TBlockFile::InMemory());
    EXPECT_TRUE(stream.WriteAll(bets, static_cast<std::int64_t>(bets.size())));
    TChip chip(stream, QDG_MATRIX_DIR);
    chip.ShrinkSeconds = seconds;
    chip.ShrinkWithinSet = withinSet;
    const std::int64_t kept = chip.Shrink(code, nullptr);
    EXPECT_FALSE(chip.ShrinkFailed) << chip.Message;
    if (out) *out = test::All(stream);
    return kept;
}

TEST(MinShrinkTest, RandomSetsAreCoveredInsideTheirUnionAndNoLarger) {
    std::mt19937 rng(3);
    for (int round = 0; round < 6; ++round) {
        // Random bets inside a random compound bet, so that the union is a real restriction.
        TBinChip space{};
        for (auto& m : space)
            while (!(m = static_cast<std::uint8_t>(rng() % 16))) {
            }
        TArrBinChipF all, bets;
        ExpandChipToArray(space, 0, all);
        for (const TBinChip& b : all)
            if (rng() % 3 == 0) bets.push_back(b);
        if (bets.empty()) continue;
        const int k = 1 + round % 3;
        TArrBinChipF kept;
        const std::int64_t n = ShrinkCopy(bets, 200 + k, &kept, 0.3, false);
        ASSERT_GT(n, 0);
        TCoverage coverage;
        coverage.SetCovering(kept);
        EXPECT_GE(coverage.Report(bets, 8 - k).Guarantee, 8 - k) << "round " << round;
        TBinChip unionChip{};
        for (const TBinChip& b : bets)
            for (std::size_t p = 0; p < 8; ++p)
                unionChip[p] |= b[p];
        for (const TBinChip& b : kept)
            for (std::size_t p = 0; p < 8; ++p)
                ASSERT_EQ(b[p] & ~unionChip[p], 0) << "outside the union";
        EXPECT_LE(n, std::min(ShrinkCopy(bets, k), ShrinkCopy(bets, 100 + k))) << "round " << round;
    }
}

// By default the smallest shrink buys nothing the filters removed; with any
// bet of the union allowed it may be smaller, and says how many lie outside.
TEST(MinShrinkTest, TheSetItselfOrAnyBetOfItsUnion) {
    // The eight bets one goal away from 00000000 (which the filters removed):
    // no two of them are within one miss of each other.
    TArrBinChipF ring;
    for (int p = 0; p < 8; ++p) {
        std::string text = "00000000";
        text[static_cast<std::size_t>(p)] = '1';
        ring.push_back(TAChipFunc::TextToChip(text));
    }
    for (const bool within : {true, false}) {
        TChipStream stream(TBlockFile::InMemory());
        ASSERT_TRUE(stream.WriteAll(ring, 8));
        TChip chip(stream, QDG_MATRIX_DIR);
        chip.ShrinkSeconds = 0.3;
        chip.ShrinkWithinSet = within;
        const std::int64_t kept = chip.Shrink(201, nullptr);
        if (within) {
            EXPECT_EQ(kept, 8);
            TArrBinChipF bought = test::All(stream), set = ring;
            std::sort(bought.begin(), bought.end());
            std::sort(set.begin(), set.end());
            EXPECT_EQ(bought, set) << "every bet bought is one of the set";
            EXPECT_EQ(chip.ShrinkOutside, 0);
            EXPECT_EQ(chip.LowerBoundText(kept), "最少注数缩水：8 注（下界 8 注）");
        } else {
            EXPECT_EQ(kept, 1);
            EXPECT_EQ(chip.ShrinkOutside, 1);
            EXPECT_EQ(chip.LowerBoundText(kept), "最少注数缩水：1 注（下界 1 注），其中 1 注不在过滤后的投注中");
        }
    }
}

TEST(MinShrinkTest, AWholeCompoundSpaceNeedsNoMoreThanItsMatrix) {
    TArrBinChipF all;
    ExpandChipToArray(TAChipFunc::TextToChip("(01)(01)(012)(012)(012)(012)00"), 0, all);
    EXPECT_LE(ShrinkCopy(all, 201), ShrinkCopy(all, 101));
    EXPECT_LE(ShrinkCopy(all, 202), ShrinkCopy(all, 102));
}

// With no time for more, the bound is the sphere bound, rounded up: 26
// targets of balls of 25 need at least two bets.
TEST(MinShrinkTest, TheSphereBoundRoundsUp) {
    std::vector<int> targets;
    for (int i = 0; i < 26; ++i)
        targets.push_back(i * 2521);
    const TMinShrink search(targets, std::vector<std::uint8_t>(kSingleBetCount, 1), 1);
    EXPECT_EQ(search.LowerBound(0, 100), 2);
}

TEST(MinShrinkTest, TheGreedyCoversAndACancelChangesNothing) {
    std::vector<int> targets;
    for (int i = 0; i < kSingleBetCount; i += 7)
        targets.push_back(i);
    const TMinShrink search(targets, std::vector<std::uint8_t>(kSingleBetCount, 1), 1);
    const std::vector<int> greedy = search.Greedy();
    EXPECT_TRUE(search.Covers(greedy));
    EXPECT_FALSE(search.Covers({targets.front()}));

    TChipStream stream(TBlockFile::InMemory());
    for (int t : targets)
        stream.AppendRecord(Single(t));
    TChip chip(stream, QDG_MATRIX_DIR);
    chip.ShrinkWithinSet = false; // within the set every bet here is its own covering: nothing to search
    struct TCancelling : TSilentProgress {
        bool Cancelled() const override { return GetPos() > 0; }
    } cancelling;
    EXPECT_EQ(chip.Shrink(201, &cancelling), -1);
    EXPECT_EQ(stream.RecCount(), static_cast<std::int64_t>(targets.size()));
}

} // namespace
} // namespace qdg

namespace qdg {
namespace {

// Tiny sets whose fewest covering is found by trying every subset of the
// candidates: the lower bound never lies above it, and a construction
// restricted to a set still covers the set.
TEST(MinShrinkTest, TheLowerBoundNeverExceedsTheOptimumOfTinySets) {
    std::mt19937 rng(12);
    const TBinChip space = TAChipFunc::TextToChip("(01)(01)(012)(01)0000"); // 24 bets
    TArrBinChipF all;
    ExpandChipToArray(space, 0, all);
    std::vector<std::uint8_t> allowed(kSingleBetCount, 0);
    std::vector<int> candidates;
    for (const TBinChip& b : all) {
        candidates.push_back(TAChipFunc::ChipToIndex(b));
        allowed[static_cast<std::size_t>(candidates.back())] = 1;
    }
    for (int round = 0; round < 12; ++round) {
        const int radius = 1 + round % 2;
        std::vector<int> targets;
        for (int c : candidates)
            if (rng() % 2) targets.push_back(c);
        if (targets.empty()) continue;
        const TMinShrink search(targets, allowed, radius);
        // The fewest: subsets by size, the first that covers.
        std::size_t optimum = candidates.size();
        for (std::uint32_t m = 1; m < (1u << candidates.size()); ++m) {
            const auto size = static_cast<std::size_t>(std::popcount(m));
            if (size >= optimum) continue;
            std::vector<int> code;
            for (std::size_t i = 0; i < candidates.size(); ++i)
                if ((m >> i) & 1) code.push_back(candidates[i]);
            if (search.Covers(code)) optimum = size;
        }
        const std::int64_t bound = search.LowerBound(0.2, static_cast<std::int64_t>(optimum));
        EXPECT_GE(bound, 1) << round;
        EXPECT_LE(bound, static_cast<std::int64_t>(optimum)) << round;
        const std::vector<int> restricted = search.Restrict(TCoverings::Build(space, radius));
        EXPECT_TRUE(search.Covers(restricted)) << round;
        bool cancelled = false;
        const std::vector<int> found = search.Search(restricted, {radius, 0.05, 1, nullptr}, cancelled);
        EXPECT_TRUE(search.Covers(found));
        EXPECT_LE(found.size(), restricted.size());
        EXPECT_GE(static_cast<std::int64_t>(found.size()), bound);
        // The search improves: on sets this small it reaches the optimum (the
        // floor ends it there; the seconds are only a ceiling).
        const std::vector<int> best =
            search.Search(search.Greedy(), {radius, 5, 1, nullptr, static_cast<std::int64_t>(optimum)}, cancelled);
        EXPECT_EQ(best.size(), optimum) << round;
    }
}

// The report states the smallest shrink against its bound; a perfect code is shown to be optimal.
TEST(MinShrinkTest, TheShrinkReportsItsLowerBound) {
    TArrBinChipF all;
    ExpandChipToArray(TAChipFunc::TextToChip("(0123)(0123)(0123)(0123)(0123)000"), 0, all);
    TChipStream stream(TBlockFile::InMemory());
    ASSERT_TRUE(stream.WriteAll(all, static_cast<std::int64_t>(all.size())));
    TChip chip(stream, QDG_MATRIX_DIR);
    chip.ShrinkSeconds = 0.5;
    EXPECT_EQ(chip.Shrink(201, nullptr), 64);
    EXPECT_EQ(chip.LowerBoundText(64), "最少注数缩水：64 注（下界 64 注）");
    EXPECT_EQ(chip.Shrink(1, nullptr) > 0, true);
    EXPECT_EQ(chip.LowerBoundText(64), "") << "only after a smallest shrink";
}

} // namespace
} // namespace qdg
