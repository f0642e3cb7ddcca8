#pragma once

#include "core/Status.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qdg {

class TdmLottery;

// The rows the history statistics read, each list in issue order; `from` and
// `to` bound the issues (both included).
class TStatRows {
public:
    explicit TStatRows(TdmLottery& db) : db_(db) {}

    struct TIssueText {
        std::string Issue, Text;
    };
    // The drawn issues of the range with their results.
    TStatus Draws(const std::string& from, const std::string& to, std::vector<TIssueText>& out);
    // Every issue up to `to` with its result, drawn or not (the history before each draw).
    std::vector<TIssueText> ResultsUpTo(const std::string& to);
    // Each medium's tip of the range, one row per tip.
    std::vector<TIssueText> Tips(const std::string& from, const std::string& to);
    // Per issue the sum and the count of the tips' hit counts.
    struct TIssueHits {
        std::string Issue;
        std::int64_t Sum = 0, Count = 0;
    };
    std::vector<TIssueHits> TipHits(const std::string& from, const std::string& to);
    // The score and goal odds texts of each issue of the range that has odds.
    struct TIssueOdds {
        std::string Issue, Score, Goals;
    };
    std::vector<TIssueOdds> Odds(const std::string& from, const std::string& to);
    // The favourites' statistics of each issue with odds, beside its draw and prizes.
    struct TIssueFavourites {
        std::string Issue, Result;
        double Sum = 0;
        std::int64_t Hit1 = 0, Hit2 = 0, Hit3 = 0, Bonus1 = 0, Bonus2 = 0;
    };
    std::vector<TIssueFavourites> Favourites(const std::string& from, const std::string& to);
    // Per issue where both media `a` and `b` have a counted tip: a's hits less b's.
    struct TIssueValue {
        std::string Issue;
        std::int64_t Value = 0;
    };
    std::vector<TIssueValue> HitDifference(const std::string& a, const std::string& b, const std::string& from,
                                           const std::string& to);
    // Per issue where both media tipped: both tips and the result.
    struct TTipPair {
        std::string Issue, TipA, TipB, Result;
    };
    std::vector<TTipPair> TipPairs(const std::string& a, const std::string& b, const std::string& from,
                                   const std::string& to);

private:
    TdmLottery& db_;
};

} // namespace qdg
