#pragma once

#include "filters/Filter.h"

#include <memory>
#include <string>
#include <vector>

namespace qdg {

// A statistic of the common filter applied to a group of positions:
// "[K|D|]item:YYnnYYnn:min~max". A keep line fails bets outside its range, a
// delete line ("D|") fails bets inside it. Every line is evaluated.
class TCommGroupFilter : public TSupFilter {
public:
    TCommGroupFilter();

    struct TCondition {
        int ItemId = 0;
        TSelection Positions{};
        std::int32_t Min = 0, Max = 0;
        bool IsDelete = false;
        std::string Line;
        // With every position in the group the value is the whole-bet value,
        // read from the indicator table at this column. Otherwise (-1) it is
        // looked up by bet index in `Values`, built at preparation.
        int Column = -1;
        std::vector<std::int8_t> Values;
    };

    std::vector<TCondition> Conditions;
    std::int32_t GroupType = 0;
    std::int32_t HistOffset = 0;

    bool ParseConditions() override;
    void Evaluate(const TCurBet& bet, int& base, int& super) const override;
    void EvaluateBlock(TIndexMask needed, int first, TCountBlock base, TCountBlock super) const override;
    void Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const override;
    int AutoSetRanges(std::vector<std::string>& lines, const TBatFltSet& set) override;

    // The item's value over the condition's group.
    static int GroupValue(const TCondition& c, const TCodeChip& codes);
    // The indicator-row column to read for a condition on the whole bet, or -1.
    static int WholeBetColumn(const TCondition& c);

    // The statistics a family offers, in dialog order.
    static std::vector<std::string> FamilyItems(int groupType);
    // The kind name of a family (0..5).
    static const char* FamilyKind(int groupType);

private:
    static void BuildValueTable(TCondition& c);
    static int FastValue(const TCondition& c, const TCurBet& bet);
};

class TCodeSumFilter : public TCommGroupFilter {
public:
    TCodeSumFilter();
};
class TSeqCodeCountFilter : public TCommGroupFilter {
public:
    TSeqCodeCountFilter();
};
class TDDSFilter : public TCommGroupFilter {
public:
    TDDSFilter();
};
class TCodeDisFilter : public TCommGroupFilter {
public:
    TCodeDisFilter();
};
class TCodeDiffFilter : public TCommGroupFilter {
public:
    TCodeDiffFilter();
};

} // namespace qdg
