#pragma once

#include "filters/CountTable.h"

#include <string>
#include <vector>

namespace qdg {

// The hit-count filters: each condition holds a count of positions (the
// positions carrying a chosen code, or hitting a selection) to a range.
class THitRangeFilter : public TCountTableFilter {
public:
    struct TCondition {
        TBinChip Masks{}; // the codes allowed per position
        std::int32_t Min = 0, Max = 0;
        bool IsDelete = false;
        std::string Line;
    };
    std::vector<TCondition> Conditions;

    bool ParseConditions() override;
    void Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const override;

    // The count of a condition on a bet.
    static int Hits(const TCondition& c, const TCurBet& bet);

protected:
    // One condition from its line; false when the line is not one.
    virtual bool ParseLine(std::string_view line, TCondition& c) const = 0;
    // The batch assistant for kinds whose line is "[prefix]selection:min~max".
    int AutoSetSelections(std::vector<std::string>& lines, const TBatFltSet& set, std::size_t prefix);
};

// "号码个数过滤": "03:2~4", the positions carrying one of the codes 0 and 3.
class TCodeCountFilter : public THitRangeFilter {
public:
    TCodeCountFilter();

protected:
    bool ParseLine(std::string_view line, TCondition& c) const override;
};

// "冷门过滤": "(23)(23)...:0~2", the hits on a compound selection.
class TCoolFilter : public THitRangeFilter {
public:
    TCoolFilter();
    int AutoSetRanges(std::vector<std::string>& lines, const TBatFltSet& set) override;

protected:
    bool ParseLine(std::string_view line, TCondition& c) const override;
};

// "命中场次过滤": "K|" or "D|", a compound selection, ":min~max"; a delete
// line fails the bets whose hits lie inside the range.
class TShotNumFilter : public THitRangeFilter {
public:
    TShotNumFilter();
    int AutoSetRanges(std::vector<std::string>& lines, const TBatFltSet& set) override;
    // The accuracy ranges: each line's range becomes its tip's expected hits
    // on the believed result, less `below` and plus `above` (times 10000),
    // rounded, within 0..8. Returns the lines changed.
    static int AccuracyRanges(std::vector<std::string>& lines, const TBinChip& believed, std::int64_t below,
                              std::int64_t above);

protected:
    bool ParseLine(std::string_view line, TCondition& c) const override;
};

// "号码遗传过滤": "YC", "JO" or "DX", the history index, ":", a pattern of a
// past draw, ":min~max"; JO and DX widen the pattern to the codes of the same
// parity or size.
class TCodeInheritFilter : public THitRangeFilter {
public:
    TCodeInheritFilter();
    // For a past issue, each pattern is the draw its history index picks
    // counting back from that issue.
    bool ParseConditions() override;

protected:
    bool ParseLine(std::string_view line, TCondition& c) const override;

private:
    // The full draw `history` + 1 issues before Data->Issue; empty when none.
    std::string PastDraw(int history) const;
};

// "平均命中过滤": "2.8~4.8", then one compound selection per line; the average
// hits of a bet over the selections must lie in the range.
class TShotAvgFilter : public TCountTableFilter {
public:
    TShotAvgFilter();
    std::int64_t AvgMin = 0, AvgMax = 0; // times 10000
    TArrBinChipF Tips;

    bool ParseConditions() override;
    void Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const override;
    // The average hits of a bet, times 10000, rounded.
    std::int64_t Average(const TCurBet& bet) const;
};

} // namespace qdg
