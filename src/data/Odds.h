#pragma once

#include "core/ChipTypes.h"
#include "core/Status.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qdg {

// Odds are fixed point: the decimal odds times 10000, rounded. 0 = unknown.
using TOdds = std::int64_t;

// What a single odds value may be: 1.00 to 10000.00.
inline constexpr TOdds kLowestOdds = 10000;
inline constexpr TOdds kHighestOdds = 100000000;
// Products saturate here: one above the largest bound a condition may name
// (1e14), so a saturated product still compares as the true one would.
inline constexpr TOdds kOddsCeiling = 1000000000000000001;

// European win/draw/loss odds of the four matches: [match][0 win, 1 draw, 2 loss].
using TBet310Odds = std::array<std::array<TOdds, 3>, 4>;
// Score odds of the four matches, indexed by home * 10 + away (0..4 each).
using TScoreOdds = std::array<std::array<TOdds, 45>, 4>;
// Goal-count odds of the eight positions, indexed by code 0..3.
using TGoalOdds = std::array<std::array<TOdds, 4>, 8>;

// The three kinds in a ".pl" odds file: section and key.
enum class TOddsKind { European, Score, GoalCount };

class TEuroBet {
public:
    // Decimal text to fixed point ("1.85" -> 18500); false when not a number.
    static bool ToFixed(std::string_view text, TOdds& value);
    // Fixed point as a decimal with two places ("4.20").
    static std::string FixedText(TOdds value);
    // Sums add; a product starts at 1 and rounds at every step, and stays at
    // kOddsCeiling (either sign) once it gets there.
    static TOdds MulFixed(TOdds p, TOdds v);
    // Each value in 1.00..10000.00 (0, unknown, passes); else a message naming the value.
    static bool InRange(TOdds v) { return v == 0 || (v >= kLowestOdds && v <= kHighestOdds); }
    static std::string RangeProblem(TOdds v, const std::string& where);
    // Where an odds value sits, for messages: "第1场客队进3+球", "第2场 1:0", "第3场负".
    static std::string GoalCell(std::size_t position, std::size_t code);
    static std::string ScoreCell(std::size_t match, std::size_t score);
    static std::string OutcomeCell(std::size_t match, std::size_t outcome);
    // The first value out of range, as RangeProblem names it; empty when every value is in range.
    static std::string RangeProblem(const TGoalOdds& odds);
    static std::string RangeProblem(const TScoreOdds& odds);
    static std::string RangeProblem(const TBet310Odds& odds);

    // "w#d#l#w#d#l..." (twelve values). A malformed match reads as 0.
    static TBet310Odds ParseBet310(std::string_view text);
    // "1:0-7.5,2:0-9,...;...": a malformed number fails. A side's goals
    // beyond three count as "3": the cells 3:0, 4:0, 5:0 … fold into the one
    // of 3:0, whose odds are then those of any of them (1 / Σ 1/odds).
    static TStatus ParseBetScore(std::string_view text, TScoreOdds& odds);
    // Each cell "h:a-odds" (h, a single digits) of the four matches as written, unfolded.
    static TStatus ForEachScoreCell(std::string_view text,
                                    const std::function<void(std::size_t match, int home, int away, TOdds v)>& fn);
    // "a,b,c,d;..." (eight positions): a malformed number fails.
    static TStatus ParseBetJqs(std::string_view text, TGoalOdds& odds);

    // Per match the outcome character ('3', '1', '0') of the lowest, middle and
    // highest odds; equal odds keep the order win, draw, loss.
    static std::array<std::string, 3> RankBet310(const TBet310Odds& odds);
    static std::array<std::string, 3> RankBet310Text(std::string_view text) { return RankBet310(ParseBet310(text)); }
    // The outcome of a match from its two codes: '3', '1' or '0' (3:3 is a draw).
    static char Outcome(std::uint8_t home, std::uint8_t away);

    static TOdds Bet310Sum(const TBet310Odds& odds, const TCodeChip& bet);
    // 0 when the product is exactly 1.
    static TOdds Bet310Product(const TBet310Odds& odds, const TCodeChip& bet);
    // Lowest and highest sum: a 3:3 match may be any outcome.
    static void Bet310SumRange(const TBet310Odds& odds, const TCodeChip& bet, TOdds& low, TOdds& high);

    static TOdds ScoreOddsSum(const TScoreOdds& odds, const TCodeChip& bet, const TResultMasks& matches);
    static TOdds ScoreOddsAvg(const TScoreOdds& odds, const TCodeChip& bet, const TResultMasks& matches);
    static TOdds ScoreOddsProduct(const TScoreOdds& odds, const TCodeChip& bet, const TResultMasks& matches);
    static TOdds GoalOddsSum(const TGoalOdds& odds, const TCodeChip& bet, const TSelection& positions);
    static TOdds GoalOddsAvg(const TGoalOdds& odds, const TCodeChip& bet, const TSelection& positions);
    static TOdds GoalOddsProduct(const TGoalOdds& odds, const TCodeChip& bet, const TSelection& positions);
    // Code-character forms over all eight positions: characters other than '0'..'3' are passed over.
    static TOdds GoalOddsSum(const TGoalOdds& odds, std::string_view bet);
    static TOdds GoalOddsProduct(const TGoalOdds& odds, std::string_view bet);
    // Average over the selected positions of each position's smallest odds.
    static TOdds GoalOddsMinAvg(std::string_view goalText, const TSelection& positions);

    // The odds text of a kind from a ".pl" file (a bare line counts for European odds).
    static std::string ReadOddsFile(const std::string& fileName, TOddsKind kind);
    static TStatus WriteOddsFile(const std::string& fileName, TOddsKind kind, const std::string& text);
    static const char* Section(TOddsKind kind);
    static const char* Key(TOddsKind kind);
};

} // namespace qdg
