#pragma once

#include "filters/Filter.h"

#include <array>
#include <cstdint>

namespace qdg {

// Counts failed conditions per bet index over a block of indices, for the
// column-wise evaluation of the statistic filters. Counting goes through a
// byte per index, which vectorises four times wider than the 32-bit counts;
// the bytes are added to the counts every 255 conditions and at Flush().
class TFailColumns {
public:
    // `counts` is added to, not cleared.
    explicit TFailColumns(TCountBlock counts) : counts_(counts) {}

    // Adds 1 at every index whose value (`values` points at the block's first
    // index in a column of values) lies outside [min, max], or inside it when `failInside`.
    void Add(const std::int8_t* values, std::int32_t min, std::int32_t max, bool failInside);
    // Adds 1 at every index (a condition whose value is the same for every bet).
    void AddEverywhere();
    void Flush();

private:
    void Counted();
    TCountBlock counts_;
    std::array<std::uint8_t, kBlockSize> bytes_{};
    int pending_ = 0;
};

} // namespace qdg
