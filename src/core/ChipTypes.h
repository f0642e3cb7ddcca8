#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qdg {

// A bet is 8 bytes, one per position (home and away goals of matches 1 to 4).
// In mask form each byte is a set of codes: bit c stands for code c (0..3).
// A single bet has exactly one bit per byte; mask 0 means "no code".
using TBinChip = std::array<std::uint8_t, 8>;

// Code form of a single bet: each byte holds the code 0..3 itself. Same layout
// as TBinChip, different meaning; the names of the operations say which form.
using TCodeChip = std::array<std::uint8_t, 8>;

// Position selection of the selecting indicators: position i counts when byte
// i is not 0. Per-match indicators read bytes 0..3 as the four matches.
using TSelection = std::array<std::uint8_t, 8>;

// Result masks of the four matches (home win 8, draw 2, away win 1).
using TResultMasks = std::array<std::uint8_t, 4>;

using TArrBinChipF = std::vector<TBinChip>;
using TArrBinChipD = std::vector<TCodeChip>;
using TStrArrayChip = std::vector<std::string>;
using TIntArrayChip = std::vector<std::int32_t>;
using TByteArrayChip = std::vector<std::uint8_t>;

inline constexpr int kPositionCount = 8;
inline constexpr int kMatchCount = 4;
inline constexpr int kMaxCode = 3;
inline constexpr std::uint8_t kAllCodesMask = 15;
inline constexpr int kSingleBetCount = 65536;

inline constexpr std::array<std::uint8_t, 4> kCodeToMask = {1, 2, 4, 8};

// Result codes reuse the code-to-mask table: away win "0", draw "1", home win "3".
inline constexpr std::uint8_t kAwayWinMask = 1;
inline constexpr std::uint8_t kDrawMask = 2;
inline constexpr std::uint8_t kHomeWinMask = 8;
inline constexpr std::uint8_t kAnyResultMask = 11;

} // namespace qdg
