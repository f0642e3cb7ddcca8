#pragma once

#include "core/ChipTypes.h"

#include <array>
#include <cstdint>

namespace qdg {

// One bit per single bet (by bet index). Conditions that depend only on the
// bet's codes are decided once per index at preparation, so judging a bet is
// one bit test.
class TBetBitmap {
public:
    template <class Pred> void Build(Pred&& pred) {
        bits_.fill(0);
        for (int i = 0; i < kSingleBetCount; ++i)
            if (pred(i)) bits_[static_cast<std::size_t>(i) >> 6] |= std::uint64_t{1} << (i & 63);
    }
    bool Test(int index) const { return (bits_[static_cast<std::size_t>(index & 0xFFFF) >> 6] >> (index & 63)) & 1u; }

private:
    std::array<std::uint64_t, kSingleBetCount / 64> bits_{};
};

} // namespace qdg
