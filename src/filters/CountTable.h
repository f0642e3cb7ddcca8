#pragma once

#include "core/AChipFunc.h"
#include "filters/Filter.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

namespace qdg {

// A statistic that is a sum over the eight positions of per-position,
// per-code contributions, split into the first and the last four positions:
// the value of bet index i is Hi[i >> 8] + Lo[i & 255]. Building it costs
// 512 sums, whatever the number of bets.
struct TSplitTable {
    std::array<std::int32_t, 256> Hi{}, Lo{};

    using TContributions = std::array<std::array<std::int32_t, 4>, 8>; // [position][code]
    static TSplitTable Of(const TContributions& perCode);
    // The hits of a bet on a mask list: 1 for each position whose code the list allows.
    static TSplitTable Hits(const TBinChip& masks);
    int Value(int index) const {
        return Hi[static_cast<std::size_t>(index) >> 8] + Lo[static_cast<std::size_t>(index) & 255];
    }
};

// Allowed counts 0..255 from "0,1,3": a count above 255 is passed over, a
// piece that is not a number empties the set (the condition then fails every bet).
using TCountSet = std::bitset<256>;
TCountSet ParseCountSet(std::string_view text);
// Whether some count from low to high (both at least 0) is allowed.
bool AnyAllowed(const TCountSet& set, int low, int high);

// Filters whose whole judgement is a count per bet index that depends only
// on their settings (and the data read at preparation): the count of every
// index is built once when the filter is prepared, so that judging a bet is
// a lookup and a block of bets a copy.
class TCountTableFilter : public TSupFilter {
public:
    void Evaluate(const TCurBet& bet, int& base, int& super) const override;
    void EvaluateBlock(TIndexMask needed, int first, TCountBlock base, TCountBlock super) const override;

protected:
    // Clears the counts for a new preparation.
    void ResetCounts();
    // Adds 1 at every bet index for which `fails(value)` holds.
    template <class TFails> void AddFails(const TSplitTable& t, TFails fails) {
        for (std::size_t hi = 0; hi < 256; ++hi) {
            std::int32_t* row = counts_.data() + hi * 256;
            const std::int32_t h = t.Hi[hi];
            for (std::size_t lo = 0; lo < 256; ++lo)
                row[lo] += fails(h + t.Lo[lo]) ? 1 : 0;
        }
    }
    // Adds to the base count where `fails(value)` gives 1 or 2, and to the
    // super count where it gives 2 (the condition failed both levels).
    template <class TFails> void AddLevelFails(const TSplitTable& t, TFails fails) {
        if (superCounts_.empty()) superCounts_.assign(counts_.size(), 0);
        for (std::size_t hi = 0; hi < 256; ++hi) {
            const std::int32_t h = t.Hi[hi];
            for (std::size_t lo = 0; lo < 256; ++lo) {
                const int f = fails(h + t.Lo[lo]);
                counts_[hi * 256 + lo] += f > 0;
                superCounts_[hi * 256 + lo] += f > 1;
            }
        }
    }
    // Adds `count(codes)` at every bet index: for counts that are no sum over
    // positions, computed once per bet at preparation.
    template <class TCount> void CountEveryBet(TCount count) {
        for (std::size_t i = 0; i < counts_.size(); ++i)
            counts_[i] += count(TAChipFunc::IndexToCodes(static_cast<int>(i)));
    }
    std::vector<std::int32_t> counts_;
    std::vector<std::int32_t> superCounts_; // empty for the kinds without a super level
};

} // namespace qdg
