#pragma once

#include "core/ChipTypes.h"

#include <cstdint>
#include <cstring>

namespace qdg {

// A bet as one 64-bit word (byte i = position i + 1), for comparing bets in a
// few instructions on the shrink and filter paths.
inline std::uint64_t PackChip(const TBinChip& chip) {
    std::uint64_t v;
    std::memcpy(&v, chip.data(), sizeof v);
    return v & 0x0F0F0F0F0F0F0F0Full;
}

// Positions where the two bets share a code.
inline int PackedHits(std::uint64_t a, std::uint64_t b) {
    // Adding 0x0F to a byte of 0..15 sets its bit 4 exactly when the byte is not 0.
    std::uint64_t shared = (a & b) + 0x0F0F0F0F0F0F0F0Full;
    return __builtin_popcountll(shared & 0x1010101010101010ull);
}

inline int PackedMisses(std::uint64_t a, std::uint64_t b) {
    return kPositionCount - PackedHits(a, b);
}

} // namespace qdg
