#pragma once

#include "core/ChipTypes.h"

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace qdg {

// The result tools: random selection, replacement, frequency adjustment and
// positional de-duplication, on the result records held in memory.
class TResultTools {
public:
    // --- "自由选注" -----------------------------------------------------------
    enum class TRange { Odd, Even, Uniform, Random };
    // `limit` bets (the money limit div 2, or any number when unlimited) from
    // the records, chosen over the range; shuffled unless uniform.
    static TArrBinChipF RandomSelect(const TArrBinChipF& records, std::int64_t limit, TRange range, std::mt19937& rng);
    // Records numbered a..b (from 1), or records standing for a..b single bets.
    static TArrBinChipF CustomSelect(const TArrBinChipF& records, bool bySequence, std::int64_t a, std::int64_t b);

    // --- "投注结果替换" (records first..last, from 0, inclusive) ----------------
    // Position `pos` (0..7) becomes `codes` (a code set) where it holds
    // `condition` (-1: everywhere).
    static void ReplacePosition(TArrBinChipF& records, std::size_t first, std::size_t last, int pos, std::uint8_t codes,
                                int condition);
    // Every occurrence of `search` in a record's text becomes `replacement` (same length).
    static void ReplaceText(TArrBinChipF& records, std::size_t first, std::size_t last, const std::string& search,
                            const std::string& replacement);
    // Per position, the percentage of records holding each code (integer division).
    static std::array<std::array<int, 4>, 8> Frequencies(const TArrBinChipF& records, std::size_t first,
                                                         std::size_t last);
    // Moves position `pos`'s codes toward the percentages `percent`: a record
    // whose code's quota is spent takes the highest code with quota left.
    static void AdjustFrequencies(TArrBinChipF& records, std::size_t first, std::size_t last, int pos,
                                  const std::array<int, 4>& percent);

    // --- "定位去重复结果" -----------------------------------------------------
    // The combinations of the unselected positions ("n" in `pattern`, fixed
    // positions "#"): every one (`all`), or those the results have, sorted.
    static std::vector<std::string> Combinations(const std::string& pattern, bool all,
                                                 const std::vector<std::string>& results);
    // For each distinct pattern of the results' fixed positions (sorted), at
    // most `keep` bets: the combinations in their order with the fixed codes
    // filled in, taken when `all` or when the results hold the bet.
    static std::vector<std::string> DelPosRepeat(const std::vector<std::string>& results,
                                                 const std::vector<std::string>& combinations,
                                                 const std::string& pattern, int keep, bool all);
};

} // namespace qdg
