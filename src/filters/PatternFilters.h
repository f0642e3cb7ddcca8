#pragma once

#include "filters/CountTable.h"

#include <string>
#include <vector>

namespace qdg {

// "定位过滤": "[K|D|]" and eight characters, "*" or a code, per line; a bet
// matches when its code is allowed at every position. A keep line fails
// the bets that do not match, a delete line (the default) those that do.
class TFreeFilter : public TCountTableFilter {
public:
    TFreeFilter();

    struct TCondition {
        TBinChip Masks{};
        bool IsDelete = true;
        std::string Line;
    };
    std::vector<TCondition> Conditions;

    bool ParseConditions() override;
    void Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const override;

protected:
    // A condition from its line; false when the kind's grammar refuses it.
    virtual bool ParseLine(std::string_view line, TCondition& c) const;
};

// "数字特征过滤": "[K|D|]数字大小特征:" or "数字奇偶特征:" and eight characters:
// "1" the big (2, 3) or odd (1, 3) codes, "0" the small or even ones, "*" all.
class TCodeEigenFilter : public TFreeFilter {
public:
    TCodeEigenFilter();

protected:
    bool ParseLine(std::string_view line, TCondition& c) const override;
};

// "交集滤除": removes the bets that a listed bet (single or compound, one per
// line) covers. "交集保留" keeps only those.
class TIntersectDeleteFilter : public TCountTableFilter {
public:
    TIntersectDeleteFilter();
    bool RemoveListed = true;
    TArrBinChipF Listed;

    bool ParseConditions() override;
    void Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const override;
};

class TIntersectKeepFilter : public TIntersectDeleteFilter {
public:
    TIntersectKeepFilter();
};

// "开奖历史过滤": "D0" .. "D8" per line, the numbers of differences from a past
// draw result that remove a bet; each past draw (before the issue bet on) at
// such a distance counts once.
class TKjRecFilter : public TCountTableFilter {
public:
    TKjRecFilter();
    std::array<bool, 9> Removed{};
    TArrBinChipF History;

    bool ReadsIssue() const override { return true; }
    bool ParseConditions() override;
    void Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const override;

private:
    // Adds 1 at every bet within `farthest` differences of the bet `index`
    // whose number of differences is removed.
    void CountNeighbours(int index, int farthest);
};

} // namespace qdg
