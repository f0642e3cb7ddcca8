#pragma once

#include "stats/StatTables.h"

#include "core/Grammar.h"

#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace qdg {

// A proposed range of a statistic's values (fixed point, kStatUnit to one).
struct TStatRange {
    TStatValue Min = 0, Max = 0;
    std::string Text() const; // "LOW~HIGH" as the statistics show values
    // The whole-number bounds, when both ends are whole.
    std::optional<grammar::TBounds> Whole() const;
};

// "过滤助手": the values of one condition over past draws and the range it proposes.
struct TAssistResult {
    std::string Caption; // kind + "(" + parameters + ")"
    TStatShape Shape = TStatShape::Values;
    TStatView View;                  // a value table (rows), or points for the media series
    std::optional<TStatRange> Range; // the proposal, when the values span one
    std::string Proposal;            // Range as text, or the pattern table's summary
    std::vector<std::pair<std::string, std::string>>
        Draws; // the tolerance assistant's issues and results, oldest first

    // Range and Proposal from the values.
    void Propose(std::span<const TStatValue> values, int coverage);
};

// The narrowest range of observed values that keeps `coverage` percent
// (1-100) of them, dropping the low and high ends in turn; none when there
// is no value.
std::optional<TStatRange> ProposeStatRange(std::span<const TStatValue> values, int coverage);
// The same as text ("3~7"), empty when there is none.
std::string ProposeRange(std::span<const TStatValue> values, int coverage);

// The condition of `kind` (a filter kind's name, "常用过滤" with an indicator
// name as `params`, or the name of a plug-in kind) over the draws loaded in
// `calc`, as the filter assistant shows it. Refused for kinds without a
// statistic and for a coverage outside 1-100.
TStatus AssistCondition(TStatCalc& calc, const std::string& kind, const std::string& params, int coverage,
                        TAssistResult& out);

class TFilterFactory;

// "容错助手": per drawn issue of `from`..`to`, the base count of filter
// `index` of the chain with its tolerance opened (a copy of it is judged, the
// chain keeps its own), or with `index` -1 the chain's total (each filter's
// judgement, 999999 counted as 1). The proposal keeps `coverage` percent.
TStatus AssistTolerance(TdmLottery& db, const std::string& from, const std::string& to, TFilterFactory& chain,
                        int index, int coverage, TAssistResult& out, TProgress* progress = nullptr);

} // namespace qdg
