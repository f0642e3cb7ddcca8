#pragma once

#include "core/ChipTypes.h"
#include "filters/DebugResult.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qdg {

// One condition of the media-hit group distribution: which hit counts (0..8)
// count, and the range of the share of tips having them, in percent × 10000.
struct TMzfbCondition {
    std::array<bool, 9> Flags{};
    std::int64_t ShareMin = 0, ShareMax = 0;
    std::int64_t TolMin = 0, TolMax = 0;
    std::string Line;
};
using TArrMZFB = std::vector<TMzfbCondition>;

// The media-hit group distribution: for a bet, how many tips it hits in
// exactly k positions, and per condition the share of tips whose hit count is
// flagged. The GroupSpread plug-in and the group-distribution file filters
// judge with this one code, so a saved file gives the plug-in's verdicts.
class TGroupSpread {
public:
    TArrBinChipF Tips;
    TArrMZFB Conditions;

    // Lines after the tolerance lines: the tip line ("|" and blanks end a
    // tip), then the condition lines "YnnYYnnnn:5.0~20.0|0.0~30.0". False with
    // `problem` set when a line does not parse or there is no tip (a share of
    // no tips means nothing).
    bool Parse(const std::vector<std::string>& lines, std::string& problem);
    void Evaluate(const TBinChip& bet, int& base, int& super) const;
    void Explain(const TBinChip& bet, bool listAll, TDebugResult& out) const;

    // The tip line of the settings: each tip followed by "| ".
    static std::string TipLine(const std::vector<std::string>& tips);
    // The tips of a tip line, as texts.
    static std::vector<std::string> TipTexts(std::string_view line);
    // "37.5" -> 375000, rounded half to even; false when not a number.
    static bool ParseShare(std::string_view text, std::int64_t& value);
    // 375000 -> "37.5" (the shortest decimal).
    static std::string ShareText(std::int64_t share);
    // Whether a condition line has its first ":" at the eighth character or later.
    static bool IsConditionLine(std::string_view line);

private:
    std::int64_t Share(const std::array<int, 9>& counts, const TMzfbCondition& c) const;
    void Count(const TBinChip& bet, std::array<int, 9>& counts) const;
    // The share of d tips, d = 0..N: percent × 10000, rounded half to even.
    std::vector<std::int64_t> shares_;
};

} // namespace qdg
