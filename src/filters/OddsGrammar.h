#pragma once

#include "data/Odds.h"
#include "filters/Grammar.h"

namespace qdg {

// A decimal bound as written and as a fixed-point value (times 10000).
struct TDecimalBound {
    std::string Text;
    std::int64_t Fixed = 0;
};

// The condition lines of "进球数赔率过滤" and "波胆赔率过滤":
// "K|赔率和:YYnnnnnn:3.00~5.00" ("D|" removes the bets inside the range): the
// sum, product or average of the odds of the flagged positions (goal-count
// odds, eight flags) or matches (score odds, four flags).
struct TOddsLine {
    bool Remove = false;
    std::string Item; // 赔率和, 赔率积, 赔率均值
    int ItemId = 0;   // 91, 92, 93
    std::vector<bool> Places;
    TDecimalBound Min, Max;
};
struct TOddsLineGrammar {
    using Value = TOddsLine;
    // `width`: 8 for positions, 4 for matches.
    static TParsed<TOddsLine> Parse(std::string_view line, std::size_t width);
    static std::string Format(const TOddsLine& value);
};
struct TJqsOddsGrammar {
    using Value = TOddsLine;
    static TParsed<TOddsLine> Parse(std::string_view line) { return TOddsLineGrammar::Parse(line, 8); }
    static std::string Format(const TOddsLine& value) { return TOddsLineGrammar::Format(value); }
};
struct TScoreOddsGrammar {
    using Value = TOddsLine;
    static TParsed<TOddsLine> Parse(std::string_view line) { return TOddsLineGrammar::Parse(line, 4); }
    static std::string Format(const TOddsLine& value) { return TOddsLineGrammar::Format(value); }
};

// The odds at the head of the settings of "进球数赔率过滤" and "波胆赔率过滤":
// the issue's odds as the odds grid and the database write them (rows joined
// by ";"), stored with "|" in their place. Settings whose first line has the
// shape of a condition ("K|…:…") carry no odds: they take the issue's.
struct TOddsHeaderGrammar {
    static bool IsCondition(std::string_view firstLine);
    static std::string Store(std::string_view odds);
    static std::string Read(std::string_view stored);
    // An odds written as 0 ("0" of a goal count, "-0" after a score): a grid
    // not filled in, or a row of the database that lacks one.
    static bool HasZeroOdds(std::string_view odds, TOddsKind kind);
};

// "胜负赔率过滤": one line, the twelve odds of the issue ("#"-separated; left
// out, they are the issue's from the database), then "," and the parts:
// "PLH:min~max" (the range the odds sum of the bet's outcomes must meet) and
// "PL1:nnYYY" .. "PL3:…" (how many matches may end in the outcome of the
// first, second, third lowest odds).
struct TEuroBetSettings {
    std::string Odds; // as written; empty when the settings start with a part
    bool SumOn = false;
    TDecimalBound SumMin, SumMax;
    std::array<bool, 3> RankOn{};
    std::array<std::string, 3> RankHits; // "Y"/"n" for 0, 1, 2 … hits
};
struct TEuroBetGrammar {
    using Value = TEuroBetSettings;
    static TParsed<TEuroBetSettings> Parse(std::string_view line);
    static std::string Format(const TEuroBetSettings& value);
};

} // namespace qdg
