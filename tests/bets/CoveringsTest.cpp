// Covering constructions: every bet of the space within the radius of a
// word, checked exhaustively, and the sizes the perfect codes give.
#include "bets/Coverings.h"
#include "bets/MinShrink.h"

#include "core/AChipFunc.h"
#include "core/ChipExpand.h"

#include <gtest/gtest.h>

namespace qdg {
namespace {

// Whether every bet of the space of `mask` lies within `radius` of a word, and every word in the space.
bool CoversSpace(const TBinChip& mask, int radius, const std::vector<int>& code) {
    std::vector<std::uint8_t> covered(kSingleBetCount, 0);
    for (int c : code) {
        const TCodeChip codes = TAChipFunc::IndexToCodes(c);
        for (std::size_t p = 0; p < kPositionCount; ++p)
            if (!((mask[p] >> codes[p]) & 1)) return false;
        TMinShrink::ForEachWithin(c, radius, [&](int t) { covered[static_cast<std::size_t>(t)] = 1; });
    }
    TArrBinChipF all;
    ExpandChipToArray(mask, 0, all);
    for (const TBinChip& b : all)
        if (!covered[static_cast<std::size_t>(TAChipFunc::ChipToIndex(b))]) return false;
    return true;
}

TEST(CoveringsTest, ConstructionsCoverTheirWholeSpace) {
    for (const char* space : {"(0123)(0123)(0123)(0123)(0123)000", "(012)(012)(012)(012)0000",
                              "(0123)(012)(01)(0123)(12)(013)(0123)(23)", "(01)(01)(01)(01)(01)(01)(01)0",
                              "(0123)(0123)(0123)(0123)(0123)(0123)(0123)(0123)", "(123)(0123)(02)0(0123)(13)(012)1"})
        for (int radius = 1; radius <= 3; ++radius) {
            const TBinChip mask = TAChipFunc::TextToChip(space);
            const std::vector<int> code = TCoverings::Build(mask, radius);
            EXPECT_EQ(static_cast<std::int64_t>(code.size()), TCoverings::Size(mask, radius)) << space;
            EXPECT_TRUE(CoversSpace(mask, radius, code)) << space << " radius " << radius;
        }
}

TEST(CoveringsTest, PerfectCodesGiveTheirSizes) {
    const auto size = [](const char* space, int radius) {
        return TCoverings::Size(TAChipFunc::TextToChip(space), radius);
    };
    EXPECT_EQ(size("(0123)(0123)(0123)(0123)(0123)000", 1), 64);
    EXPECT_EQ(size("(012)(012)(012)(012)0000", 1), 9);
    EXPECT_EQ(size("(01)(01)(01)(01)(01)(01)(01)0", 1), 16);
    EXPECT_LE(size("(0123)(0123)(0123)(0123)(0123)(0123)(0123)(0123)", 1), 4096);
    EXPECT_EQ(size("00000000", 1), 1);
    EXPECT_EQ(size("(01)0000000", 1), 1);
    EXPECT_TRUE(TCoverings::Build(TBinChip{}, 1).empty()) << "no codes at a position: no space";
}

// Beyond the perfect codes the constructions' sizes are pinned (no larger
// than today's), so that a weaker block covering shows.
TEST(CoveringsTest, ConstructionSizesDoNotGrow) {
    struct TCase {
        const char* Space;
        std::int64_t Sizes[3]; // radius 1, 2, 3
    };
    const TCase cases[] = {
        {"(0123)(012)(01)(0123)(12)(013)(0123)(23)", {480, 96, 28}},
        {"(012)(012)(012)(012)(012)000", {27, 9, 3}},
        {"(123)(0123)(02)0(0123)(13)(012)1", {72, 20, 6}},
        {"(01)(01)(01)(01)(01)(01)(01)0", {16, 8, 2}},
    };
    for (const TCase& c : cases)
        for (int radius = 1; radius <= 3; ++radius)
            EXPECT_LE(TCoverings::Size(TAChipFunc::TextToChip(c.Space), radius), c.Sizes[radius - 1])
                << c.Space << " radius " << radius;
}

} // namespace
} // namespace qdg
