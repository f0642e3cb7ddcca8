#pragma once

#include "core/KindNames.h"
#include "filters/Filter.h"

#include <memory>
#include <string>
#include <vector>

namespace qdg {

inline constexpr const char* kCommFilterName = kind::kCommon;

// The fourteen everyday statistics of the common filter, in row order, with
// the bounds offered and the initial selection.
struct TCommItem {
    const char* Name;
    int Id;
    int OfferMin, OfferMax;
    int InitMin, InitMax;
};
extern const TCommItem kCommItems[14];

// The common filter: "item:min~max" lines joined by ";". A failed row that
// counts in the total tolerance adds 1; any other failed row gives 999999,
// which removes the bet whatever the total allows. Its result is not clamped.
class TCommFilter : public TFilter {
public:
    TCommFilter();

    struct TCondition {
        int ItemId = -1;
        int Column = -1; // the item's place in the indicator row of a bet
        std::int32_t Min = 0, Max = 0;
        bool CountsInTotal = false;
        std::string Line;
    };

    std::vector<std::string> Lines;
    std::vector<TCondition> Conditions;
    // Item names whose failures count against the total tolerance, each followed by "|".
    std::string TotalItems;

    // False when a line names an item ItemIdOf does not know; a line whose
    // bounds are not integers is passed over and the others still count.
    bool ParseConditions() override;
    void Evaluate(const TCurBet& bet, int& base, int& super) const override;
    void EvaluateBlock(TIndexMask needed, int first, TCountBlock base, TCountBlock super) const override;
    void EvaluateRaw(const TCurBet& bet, int& base, int& super) const override;
    void Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const override;
    int AutoSetRanges(std::vector<std::string>& lines, const TBatFltSet& set) override;

    int ItemValue(std::size_t condition, const TCodeChip& codes) const;
    static int ItemIdOf(std::string_view name);
};

} // namespace qdg
