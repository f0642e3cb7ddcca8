// The smallest shrink: always a covering, inside the union of the set's
// codes, never larger than the result shrink or the free shrink.
#include "bets/MinShrink.h"
#include "bets/Chip.h"
#include "bets/ChipStream.h"
#include "bets/Coverage.h"
#include "support/StreamHelpers.h"

#include "core/AChipFunc.h"
#include "core/ChipExpand.h"

#include <gtest/gtest.h>
#include <random>

namespace qdg {
namespace {

TBinChip Single(int index) {
    return TAChipFunc::CodesToChip(TAChipFunc::IndexToCodes(index));
}

std::int64_t ShrinkCopy(const TArrBinChipF& bets, int code, TArrBinChipF* out = nullptr, double seconds = 0.3) {
    TChipStream stream(TBlockFile::InMemory());
    EXPECT_TRUE(stream.WriteAll(bets, static_cast<std::int64_t>(bets.size())));
    TChip chip(stream, QDG_MATRIX_DIR);
    chip.ShrinkSeconds = seconds;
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
        const std::int64_t n = ShrinkCopy(bets, 200 + k, &kept);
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

TEST(MinShrinkTest, AWholeCompoundSpaceNeedsNoMoreThanItsMatrix) {
    TArrBinChipF all;
    ExpandChipToArray(TAChipFunc::TextToChip("(01)(01)(012)(012)(012)(012)00"), 0, all);
    EXPECT_LE(ShrinkCopy(all, 201), ShrinkCopy(all, 101));
    EXPECT_LE(ShrinkCopy(all, 202), ShrinkCopy(all, 102));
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
    struct TCancelling : TSilentProgress {
        bool Cancelled() const override { return GetPos() > 0; }
    } cancelling;
    EXPECT_EQ(chip.Shrink(201, &cancelling), -1);
    EXPECT_EQ(stream.RecCount(), static_cast<std::int64_t>(targets.size()));
}

} // namespace
} // namespace qdg
