#pragma once

#include "core/ChipTypes.h"
#include "core/Progress.h"
#include "data/DataModule.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace qdg {

// Per code (0..3) and position: how many tips hold that code there.
using TCodeCountTable = std::array<std::array<int, 8>, 4>;
// Counters by difference + 8 (-8..8) or by count (0..8).
using TDiffHistory = std::array<int, 17>;
using TCountHistory = std::array<int, 9>;

// Media tips: hit counts, shares and comparisons. Shares are fixed point
// (value * 10000); -10000 means there are no tips.
class TMediaFunc {
public:
    explicit TMediaFunc(TdmLottery& dm) : dm_(dm) {}

    // Positions where the tip and the result share a code; a '*' in the result
    // always hits, a '#' never does.
    static int GetTipHits(std::string_view tip, std::string_view result);
    bool StatMediaHits(bool reset, TProgress* progress = nullptr);
    std::string GetMediaNames();
    std::string GetTopMedia(int count);
    std::vector<std::string> GetIssueTips(const std::string& issue);
    std::int64_t GetAvgHits(const std::string& issue);
    // The mean of `sum` over `count` tips (0 when there is none).
    static std::int64_t AvgHits(std::int64_t sum, std::int64_t count);
    std::int64_t TipHitShare(const std::string& issue, const std::array<bool, 9>& hits, std::string_view bet);
    std::int64_t TipPairDiffShare(const std::string& issue, const std::array<bool, 9>& diffs, std::string_view bet);
    // The same over tips already read.
    static std::int64_t TipHitShare(const std::vector<std::string>& tips, const std::array<bool, 9>& hits,
                                    std::string_view bet);
    static std::int64_t TipPairDiffShare(const std::vector<std::string>& tips, const std::array<bool, 9>& diffs,
                                         std::string_view bet);
    // The same over tips and a bet in mask form.
    static std::int64_t TipHitShare(std::span<const TBinChip> tips, const std::array<bool, 9>& hits,
                                    const TBinChip& bet);
    static std::int64_t TipPairDiffShare(std::span<const TBinChip> tips, const std::array<bool, 9>& diffs,
                                         const TBinChip& bet);
    static std::vector<TBinChip> TipChips(const std::vector<std::string>& tips);
    static TCodeCountTable CountTipCodes(const std::vector<std::string>& tips);
    // Per position the codes by count, highest first (lower code on ties).
    static std::vector<std::string> RankTipCodes(const TCodeCountTable& table, int texts);
    // "媒体回填": per position the codes whose share of the tips is above 0 and
    // at least `threshold` percent (the most frequent one when none is), as a
    // compound bet; `shares` gets each code's percentage per position.
    static std::string BackFill(const std::vector<std::string>& tips, int threshold,
                                std::array<std::array<int, 4>, 8>* shares = nullptr);
    TDiffHistory MediaHitDiffHistory(const std::string& a, const std::string& b);
    TDiffHistory MediaMaskDiffHistory(const std::string& a, const std::string& b, const TSelection& positions);
    TCountHistory MediaJointHistory(const std::string& a, const std::string& b, int kind);

private:
    struct TPairRow {
        std::string Result, TipA, TipB;
    };
    std::vector<TPairRow> PairRows(const std::string& a, const std::string& b);
    TdmLottery& dm_;
};

} // namespace qdg
