#include "filters/CurBet.h"

#include "filters/Simd.h"

#include <cstring>

namespace qdg {

// Written without branches and with 64-bit shifts only, so that the loop
// vectorises on any x86-64.
QDG_WIDE_LOOP void SingleBetIndices(const TBinChip* records, std::size_t count, std::uint32_t* __restrict out) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint64_t w;
        std::memcpy(&w, records[i].data(), sizeof w);
        // Single bet: every byte one of 1, 2, 4, 8.
        const std::uint64_t bad = (w & ~(kOnes * 0x0F)) | ((w - kOnes) & ~w & (kOnes * 0x80)) | (w & (w - kOnes));
        // Bit 0 of a code is set for masks 2 and 8, bit 1 for 4 and 8.
        const std::uint64_t c = (((w >> 1) | (w >> 3)) & kOnes) | ((((w >> 2) | (w >> 3)) & kOnes) << 1);
        // Byte 0 is position 1, the most significant base-4 digit: pack pairs,
        // then quads, then halves, the lower byte of each pair in front.
        const std::uint64_t pairs = ((c & 0x00FF00FF00FF00FFULL) << 2) | ((c >> 8) & 0x00FF00FF00FF00FFULL);
        const std::uint64_t quads = ((pairs & 0x0000FFFF0000FFFFULL) << 4) | ((pairs >> 16) & 0x0000FFFF0000FFFFULL);
        const std::uint64_t index = ((quads & 0xFFFFFFFFULL) << 8) | (quads >> 32);
        const auto badMask = static_cast<std::uint32_t>(0 - ((bad | (0 - bad)) >> 63));
        out[i] = (static_cast<std::uint32_t>(index) & ~badMask) | (kNotSingle & badMask);
    }
}

} // namespace qdg
