#pragma once

#include "core/ChipTypes.h"
#include "data/Media.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qdg {

// Per-position code counts of a bet set ("投注结果统计").
struct TBetCodeStat {
    std::array<std::array<std::int64_t, 4>, 8> Count{}; // [position][code]
    std::int64_t Total = 0;                             // single bets of the set

    // Whole percent, rounded down, as the chart plots it.
    std::array<std::array<int, 4>, 8> Percents() const;
    // "-" for none, else "count (pp.pp%)".
    std::string Cell(int position, int code) const;
};

// Counts the records in compact form: the p-th character, when a code,
// counts for position p (the window expands compound records first).
TBetCodeStat CountBetCodes(const TArrBinChipF& records, std::int64_t total);

// Code shares of a list of compound bets ("复式310统计"), over the texts
// that name each position.
struct TTipCodeStat {
    TCodeCountTable Count{};                             // [code][position]
    std::array<int, 8> Named{};                          // texts that give the position a code
    std::array<std::array<double, 4>, 8> Shares() const; // [position][code], percent
    // First, second and third choice bets; none when no tip was counted.
    std::vector<std::string> Proposals() const;
};

TTipCodeStat CountTipTexts(const std::vector<std::string>& tips);

} // namespace qdg
