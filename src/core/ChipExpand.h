#pragma once

#include "core/ChipTypes.h"
#include "core/Progress.h"

#include <string>
#include <string_view>
#include <vector>

namespace qdg {

// Calls fn(const TBinChip&) for every single bet of `chip`, expanding only
// positions 1..n (n = 8 when 0 is passed; later positions keep their masks).
// Order: codes ascending, position 1 most significant. An empty position among
// the expanded ones yields nothing. No allocation.
template <class Fn> void ForEachExpanded(const TBinChip& chip, int n, Fn&& fn) {
    if (n <= 0 || n > kPositionCount) n = kPositionCount;
    std::uint8_t codes[kPositionCount][4];
    int counts[kPositionCount];
    for (int p = 0; p < n; ++p) {
        counts[p] = 0;
        for (int c = 0; c < 4; ++c)
            if (chip[static_cast<std::size_t>(p)] & (1 << c)) codes[p][counts[p]++] = static_cast<std::uint8_t>(1 << c);
        if (counts[p] == 0) return;
    }
    int digit[kPositionCount] = {};
    TBinChip out = chip;
    for (int p = 0; p < n; ++p)
        out[static_cast<std::size_t>(p)] = codes[p][0];
    for (;;) {
        fn(static_cast<const TBinChip&>(out));
        int p = n - 1;
        while (p >= 0 && ++digit[p] == counts[p]) {
            digit[p] = 0;
            out[static_cast<std::size_t>(p)] = codes[p][0];
            --p;
        }
        if (p < 0) return;
        out[static_cast<std::size_t>(p)] = codes[p][digit[p]];
    }
}

// Appends the single bets of `chip` to `out` (positions 1..n expanded, n = 0 means 8).
void ExpandChipToArray(const TBinChip& chip, int n, TArrBinChipF& out);

// Expands compound texts, one per line, on the text itself: the first group
// is outermost and codes keep their written order ("1(20)3" gives "123" then
// "103"); lines without "(" pass unchanged. Comma-form lines are converted to
// compact form first. With a progress, shows it per line and stops when it is
// cancelled. Returns false when cancelled.
bool ExpandFsTexts(std::string_view text, std::vector<std::string>& out, TProgress* progress);

// One distinct single bet of a merge and the number of times it occurs.
struct TMergedBet {
    std::string Text; // compact form
    int Count = 0;
};
// Expands every compound text (compact or comma form, one per entry) into
// single bets and counts each distinct bet, in bet order. False when cancelled.
bool CountMergedBets(const std::vector<std::string>& texts, std::vector<TMergedBet>& out, TProgress* progress);

} // namespace qdg
