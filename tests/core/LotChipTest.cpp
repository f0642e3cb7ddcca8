/*
 * Checks the per-bet flag set: one flag per bet index from 0 to 65535, with set, clear, clear-all,
 * lookup by a bet's codes, and indices outside that range never stored or reported as set.
 */
#include "core/LotChip.h"

#include "core/AChipFunc.h"

#include <gtest/gtest.h>

namespace qdg {
namespace {

TEST(LotChipTest, FlagsPerBetIndex) {
    TLotChip flags;
    EXPECT_EQ(flags.Size(), kSingleBetCount);
    EXPECT_FALSE(flags.IsSet(0));
    flags.SetFlag(0);
    flags.SetFlag(65535);
    flags.SetFlag(40803);
    EXPECT_TRUE(flags.IsSet(0));
    EXPECT_TRUE(flags.IsSet(65535));
    // Index 40803 is 21331203 read as base-4 digits with the first position highest: 2·4^7 + 1·4^6
    // + 3·4^5 + 3·4^4 + 1·4^3 + 2·4^2 + 0·4 + 3.
    EXPECT_TRUE(flags.IsSetChip(TAChipFunc::ChipToCodes(TAChipFunc::TextToChip("21331203"))));
    flags.ClearFlag(0);
    EXPECT_FALSE(flags.IsSet(0));
    EXPECT_TRUE(flags.IsSet(65535));
    flags.ClearAll();
    EXPECT_FALSE(flags.IsSet(65535));
    // Out of range indices are never set and never written.
    flags.SetFlag(-1);
    flags.SetFlag(65536);
    EXPECT_FALSE(flags.IsSet(-1));
    EXPECT_FALSE(flags.IsSet(65536));
}

} // namespace
} // namespace qdg
