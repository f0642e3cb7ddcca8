/*
 * Helpers for count-table filters: count sets parsed from comma lists, split tables that turn a
 * bet index into per-half sums, and the table lookups that answer Evaluate and EvaluateBlock.
 */
#include "filters/CountTable.h"

#include "core/TextUtil.h"

#include <algorithm>

namespace qdg {

TCountSet ParseCountSet(std::string_view text) {
    TCountSet set;
    for (const std::string& piece : SplitText(text, ",")) {
        std::int32_t n = 0;
        // One unreadable piece empties the whole set; numbers outside 0..255 are dropped.
        if (!TryParseInt(TrimView(piece), n)) return {};
        if (n >= 0 && n <= 255) set.set(static_cast<std::size_t>(n));
    }
    return set;
}

bool AnyAllowed(const TCountSet& set, int low, int high) {
    // The range is clipped to 0..255, so an empty or wholly negative range finds nothing.
    for (int v = std::max(low, 0); v <= high && v <= 255; ++v)
        if (set.test(static_cast<std::size_t>(v))) return true;
    return false;
}

TSplitTable TSplitTable::Of(const TContributions& perCode) {
    TSplitTable t;
    // Index digits are base 4, position 1 the most significant.
    for (std::size_t i = 0; i < 256; ++i)
        for (std::size_t p = 0; p < 4; ++p) {
            // i = 228 (binary 11 10 01 00) gives codes 3, 2, 1, 0 for positions 1 to 4; Hi sums
            // positions 1 to 4 and Lo positions 5 to 8.
            const std::size_t code = (i >> (2 * (3 - p))) & 3;
            t.Hi[i] += perCode[p][code];
            t.Lo[i] += perCode[p + 4][code];
        }
    return t;
}

TSplitTable TSplitTable::Hits(const TBinChip& masks) {
    TContributions perCode{};
    for (std::size_t p = 0; p < 8; ++p)
        for (std::size_t c = 0; c < 4; ++c)
            perCode[p][c] = (masks[p] >> c) & 1;
    return Of(perCode);
}

void TCountTableFilter::ResetCounts() {
    counts_.assign(kSingleBetCount, 0);
    superCounts_.clear();
}

void TCountTableFilter::Evaluate(const TCurBet& bet, int& base, int& super) const {
    const std::size_t i = static_cast<std::size_t>(bet.Index);
    // An empty table, before any ResetCounts, counts 0; without super counts, super is 0.
    base = counts_.empty() ? 0 : counts_[i];
    super = superCounts_.empty() ? 0 : superCounts_[i];
}

void TCountTableFilter::EvaluateBlock(TIndexMask, int first, TCountBlock base, TCountBlock super) const {
    // Without a table the block is left as passed; otherwise first + kBlockSize must not pass
    // kSingleBetCount.
    if (counts_.empty()) return;
    std::copy_n(counts_.begin() + first, kBlockSize, base.begin());
    if (!superCounts_.empty()) std::copy_n(superCounts_.begin() + first, kBlockSize, super.begin());
}

} // namespace qdg
