#pragma once

#include "core/ChipTypes.h"
#include "core/Grammar.h"
#include "core/Progress.h"
#include "core/Status.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qdg {

// "24注校验选注": how each single bet of a set relates to the other bets of
// the set. Every count works through a table over the 65536 bet indices (or
// over the selected positions' codes), never bet against bet.
// A line of the grouped 24-bet selection: "YYnnYYnn:8~24", the positions of
// the group, then the range the bet's count over them must lie in. Read and
// written here for the selection and its dialog alike.
struct TGroupRangeLine {
    std::vector<bool> Positions; // up to 8 flags
    grammar::TBounds Bounds;
};
struct TGroupRangeGrammar {
    using Value = TGroupRangeLine;
    static TParsed<TGroupRangeLine> Parse(std::string_view line);
    static std::string Format(const TGroupRangeLine& value);
};

class TNeighbourCount {
public:
    // Bets of the set one miss away (0..24), per bet in order.
    static std::vector<int> QuickCounts(const TArrBinChipF& bets);
    // For each bet, the bets of the set (copies counted) sharing exactly k of
    // the 8 positions, for each k with `wanted[k]`; counts[i][k].
    static std::vector<std::array<int, 9>> SharedCounts(const TArrBinChipF& bets, const std::array<bool, 9>& wanted);
    // For each bet, the bets of the set whose codes at the selected positions
    // (a "Y"/"n" text of 8 flags) differ at exactly one of them.
    static std::vector<int> GroupCounts(const TArrBinChipF& bets, const std::string& group);

    // The three selections: the bets kept, in their order.
    struct TRange {
        bool On = false;
        int Min = 0, Max = 0;
    };
    struct TTolerance {
        bool On = false;
        int Min = 0, Max = 0;
    };
    // Rows k = 1..7 of the standard page.
    static TArrBinChipF KeepStandard(const TArrBinChipF& bets, const std::array<TRange, 9>& rows,
                                     const TTolerance& tol);
    // Lines "YYnnYYnn:8~24" of the grouped page (TGroupRangeGrammar); the
    // refusal of the first line that does not parse.
    [[nodiscard]] static TStatus KeepGrouped(const TArrBinChipF& bets, const std::vector<std::string>& lines,
                                             const TTolerance& tol, TArrBinChipF& kept);
    static TArrBinChipF KeepQuick(const TArrBinChipF& bets, int min, int max);

    // The statistics report of the quick counts (GB18030 is the caller's).
    static std::string QuickReport(const TArrBinChipF& bets, int min, int max);
};

} // namespace qdg
