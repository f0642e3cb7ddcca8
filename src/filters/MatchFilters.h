#pragma once

#include "filters/CountTable.h"

#include <array>
#include <string>
#include <vector>

namespace qdg {

// The kinds that read a bet as four matches (home code at position 2m-1,
// away code at 2m): scores, outcomes and goal differences. Each line is one
// condition; a kind gives its count of failed conditions for a bet's codes,
// built for every bet at preparation.
class TMatchFilter : public TCountTableFilter {
public:
    bool ParseConditions() override;
    void Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const override;

protected:
    // Parses line `i`; false when it breaks the grammar.
    virtual bool ParseLine(const std::string& line) = 0;
    virtual void ClearConditions() = 0;
    virtual std::size_t ConditionCount() const = 0;
    // Whether condition `i` fails the bet, and the value the explanation shows.
    virtual bool Fails(std::size_t i, const TCodeChip& codes, std::string* value) const = 0;
    std::vector<std::string> lines_;
};

// "比分过滤": "nYnn:1-0|3-3|", the scores of one match that remove a bet.
class TScoreFilter : public TMatchFilter {
public:
    TScoreFilter();
    struct TCondition {
        int Match = 0;      // 0..3
        std::string Scores; // "10|33|"
    };
    std::vector<TCondition> Conditions;

protected:
    bool ParseLine(const std::string& line) override;
    void ClearConditions() override { Conditions.clear(); }
    std::size_t ConditionCount() const override { return Conditions.size(); }
    bool Fails(std::size_t i, const TCodeChip& codes, std::string* value) const override;
};

// "比分个数过滤": "YYYY:0-0|1-1:0,1", how many selected matches end in one of
// the scores; "冷门比分过滤": "YYYY:10|20||33:0", each match with its own scores.
class TScoreCountFilter : public TMatchFilter {
public:
    TScoreCountFilter();
    struct TCondition {
        TResultMasks Matches{};
        std::array<std::string, 4> Scores; // digit pairs per match
        TCountSet Allowed;
    };
    std::vector<TCondition> Conditions;

protected:
    bool ParseLine(const std::string& line) override;
    void ClearConditions() override { Conditions.clear(); }
    std::size_t ConditionCount() const override { return Conditions.size(); }
    bool Fails(std::size_t i, const TCodeChip& codes, std::string* value) const override;
    // One score text for every match (false), or one per match split at "|" (true).
    bool scoresPerMatch_ = false;
};

class TScoreCoolFilter : public TScoreCountFilter {
public:
    TScoreCoolFilter();
};

// "310个数过滤": "胜场数:YYYYnnnn:2", how many selected matches end in the
// item's outcome; "310命中过滤": "3(10)#*:1,2,3", how many matches hit their
// chosen outcomes. A 3:3 match may be any outcome: some count from c - t to
// c must be allowed, t the selected 3:3 matches.
class T310CountFilter : public TMatchFilter {
public:
    T310CountFilter();
    struct TCondition {
        std::array<std::uint8_t, 4> Outcomes{}; // per match the outcome bits (0: 1, 1: 2, 3: 8)
        TCountSet Allowed;
    };
    std::vector<TCondition> Conditions;

    // A bet's outcome bits per match: a 3:3 match holds all three.
    static std::array<std::uint8_t, 4> BetOutcomes(const TCodeChip& codes);

protected:
    bool ParseLine(const std::string& line) override;
    void ClearConditions() override { Conditions.clear(); }
    std::size_t ConditionCount() const override { return Conditions.size(); }
    bool Fails(std::size_t i, const TCodeChip& codes, std::string* value) const override;
};

class T310HitFilter : public T310CountFilter {
public:
    T310HitFilter();

protected:
    bool ParseLine(const std::string& line) override;
};

// "进球差过滤": "YYnn:+0-1+2", the sum of home minus away goals over the
// selected matches must be one of the differences.
class TDecValFilter : public TMatchFilter {
public:
    TDecValFilter();
    struct TCondition {
        TResultMasks Matches{};
        std::uint64_t Allowed = 0; // bit d + 18 for d in -18..21
    };
    std::vector<TCondition> Conditions;

protected:
    bool ParseLine(const std::string& line) override;
    void ClearConditions() override { Conditions.clear(); }
    std::size_t ConditionCount() const override { return Conditions.size(); }
    bool Fails(std::size_t i, const TCodeChip& codes, std::string* value) const override;
};

} // namespace qdg
