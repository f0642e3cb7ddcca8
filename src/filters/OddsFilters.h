#pragma once

#include "data/Odds.h"
#include "filters/CountTable.h"

#include <string>
#include <vector>

namespace qdg {

// The goal-count and score odds filters: the first line is the issue's odds
// (";" written as "|"; without it the issue's odds are read from the
// database), each further line "K|" or "D|", "赔率和", "赔率积" or
// "赔率均值", ":", the position (or match) flags, ":", decimal bounds
// "lo~hi". The odds the bet's codes select at the flagged places are
// summed, multiplied or averaged; a keep line fails outside the bounds, a
// delete line inside.
class TOddsFilter : public TCountTableFilter {
public:
    struct TCondition {
        bool Remove = false;
        int Item = 0; // 91 sum, 92 product, 93 average
        TSelection Places{};
        TOdds Min = 0, Max = 0;
        std::string Line;
    };
    std::vector<TCondition> Conditions;

    bool ParseConditions() override;
    bool ReadsIssue() const override { return true; }
    void Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const override;

    // Decimal text to fixed point, halves to even; false when not a number.
    static bool ToFixedEven(std::string_view text, TOdds& value);

protected:
    // Reads the odds line; false (Problem set) when it is malformed or incomplete.
    virtual bool ParseOdds(const std::string& text) = 0;
    virtual TOdds Value(const TCondition& c, const TCodeChip& codes) const = 0;
    virtual TOddsKind Kind() const = 0;

private:
    // The odds of the issue bet on, from the database; empty (Problem set) when there are none.
    std::string IssueOdds();
};

// "进球数赔率过滤": the odds of 0, 1, 2 and 3+ goals of the eight positions.
class TJqsBetFilter : public TOddsFilter {
public:
    TJqsBetFilter();
    TGoalOdds Odds{};

protected:
    bool ParseOdds(const std::string& text) override;
    TOdds Value(const TCondition& c, const TCodeChip& codes) const override;
    TOddsKind Kind() const override { return TOddsKind::GoalCount; }
};

// "波胆赔率过滤": the score odds of the four matches; the flags select matches.
class TScoreBetFilter : public TOddsFilter {
public:
    TScoreBetFilter();
    TScoreOdds Odds{};

protected:
    bool ParseOdds(const std::string& text) override;
    TOdds Value(const TCondition& c, const TCodeChip& codes) const override;
    TOddsKind Kind() const override { return TOddsKind::Score; }
};

} // namespace qdg
