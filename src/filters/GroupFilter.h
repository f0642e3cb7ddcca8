#pragma once

#include "filters/BetBitmap.h"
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
    };

    std::vector<TCondition> Conditions;
    std::int32_t GroupType = 0;
    std::int32_t HistOffset = 0;

    bool ParseConditions() override;
    void Evaluate(const TCurBet& bet, int& base, int& super) const override;
    void Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const override;
    int AutoSetRanges(std::vector<std::string>& lines, const TBatFltSet& set) override;

    // The item's value over the condition's group.
    static int GroupValue(const TCondition& c, const TCodeChip& codes);
    // The statistics a family offers, in dialog order.
    static std::vector<std::string> FamilyItems(int groupType);

private:
    std::vector<std::unique_ptr<TBetBitmap>> fails_;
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
