#pragma once

#include "filters/CountTable.h"

#include <string>
#include <vector>

namespace qdg {

// "命中组合过滤": "tip1| tip2| tip3|:2,5", every required hit count must be
// reached exactly by some tip; the count is the required counts missed.
class THitCombFilter : public TCountTableFilter {
public:
    THitCombFilter();
    TArrBinChipF Tips;
    std::uint32_t Required = 0; // bit c: hit count c (0..8) is required
    std::string CountsText;

    bool ParseConditions() override;
    void Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const override;
    // The required counts no tip reaches for a bet (bits).
    std::uint32_t Missed(const TBinChip& bet) const;
};

// "特征串过滤": "[K|D|]pattern:min~max", the non-overlapping occurrences of a
// digit string in the bet's text.
class TCharacterFilter : public TCountTableFilter {
public:
    TCharacterFilter();
    struct TCondition {
        std::string Pattern;
        std::int32_t Min = 0, Max = 0;
        bool Remove = false;
        std::string Line;
    };
    std::vector<TCondition> Conditions;

    bool ParseConditions() override;
    void Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const override;
    int AutoSetRanges(std::vector<std::string>& lines, const TBatFltSet& set) override;
};

// "单注组合特征过滤": "SUM:奇数;C3C0:大于;", removes bets whose code sum has the
// parity, or whose counts of two codes stand in the relation.
class TChipCombFilter : public TCountTableFilter {
public:
    TChipCombFilter();
    struct TEntry {
        bool Sum = false;
        bool Odd = false;
        char First = '0', Second = '0';
        int Relation = 0; // 0 >, 1 >=, 2 <, 3 <=, 4 =, 5 !=
        std::string Line;
    };
    std::vector<TEntry> Entries;

    bool ParseConditions() override;
    void Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const override;
    static bool Fails(const TEntry& e, const TCodeChip& codes, std::string* value);
};

// "历史指标排除过滤": "G0:进球和值", removes the bets whose indicator equals
// its value for the k-th draw before the issue bet on (0 the last).
class THisItemFilter : public TCountTableFilter {
public:
    THisItemFilter();
    struct TCondition {
        int Id = 0;
        std::int32_t Value = 0;
        std::string Line;
    };
    std::vector<TCondition> Conditions;

    bool ReadsIssue() const override { return true; }
    bool ParseConditions() override;
    void Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const override;
};

} // namespace qdg
