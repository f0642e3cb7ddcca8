#pragma once

#include "filters/Grammar.h"

namespace qdg {

// The lines of the kinds that read a bet as four matches. Match flags are
// "Y"/"n" per match; counts are the allowed values "0,1,3".

// "比分过滤": "nYnn:1-0|3-3|", the scores of one match (the first flagged)
// that remove a bet.
struct TScoreLine {
    std::vector<bool> Matches;
    std::vector<grammar::TScore> Scores;
    int Match() const;
};
struct TScoreGrammar {
    using Value = TScoreLine;
    static TParsed<TScoreLine> Parse(std::string_view line);
    static std::string Format(const TScoreLine& value);
};

// "比分个数过滤": "YYYY:0-0|1-1:0,1", how many flagged matches end in one of
// the scores; "冷门比分过滤": "YYYY:10|20||33:0", each match with its own
// digit pairs.
struct TScoreCountLine {
    std::vector<bool> Matches;
    std::array<std::vector<grammar::TScore>, 4> Scores; // per match; all equal for 比分个数
    grammar::TCounts Counts;
};
struct TScoreCountGrammar {
    using Value = TScoreCountLine;
    static TParsed<TScoreCountLine> Parse(std::string_view line) { return Parse(line, false); }
    static std::string Format(const TScoreCountLine& value) { return Format(value, false); }
    static TParsed<TScoreCountLine> Parse(std::string_view line, bool perMatch);
    static std::string Format(const TScoreCountLine& value, bool perMatch);
};
struct TScoreCoolGrammar {
    using Value = TScoreCountLine;
    static TParsed<TScoreCountLine> Parse(std::string_view line) { return TScoreCountGrammar::Parse(line, true); }
    static std::string Format(const TScoreCountLine& value) { return TScoreCountGrammar::Format(value, true); }
};

// "310个数过滤": "胜场数:YYYYnnnn:2", how many flagged matches (the first four
// flags) end in the item's outcome.
struct T310CountLine {
    std::string Item; // 胜场数, 平场数 or 负场数
    int ItemId = 0;   // 15, 16, 17
    std::vector<bool> Matches;
    grammar::TCounts Counts;
};
struct T310CountGrammar {
    using Value = T310CountLine;
    static TParsed<T310CountLine> Parse(std::string_view line);
    static std::string Format(const T310CountLine& value);
};

// "310命中过滤": "3(10)#*:1,2,3", per match the outcomes that hit ("3", "1",
// "0", a group in parentheses, "#" none, "*" any), then the hit counts.
struct T310HitLine {
    static constexpr std::uint8_t kHome = 8, kDraw = 2, kAway = 1;
    std::array<std::uint8_t, 4> Outcomes{};
    std::array<bool, 4> Any{}; // written as "*"
    grammar::TCounts Counts;
};
struct T310HitGrammar {
    using Value = T310HitLine;
    static TParsed<T310HitLine> Parse(std::string_view line);
    static std::string Format(const T310HitLine& value);
    // The part before ":" alone; empty when it parses, else why not.
    static std::string ParseOutcomes(std::string_view text, T310HitLine& value);
    static std::string FormatOutcomes(const T310HitLine& value);
};

// "进球差过滤": "YYnn:+0-1+2", the sums of home minus away goals over the
// flagged matches that keep a bet (-12..12).
struct TDecValLine {
    std::vector<bool> Matches;
    std::vector<int> Differences;
};
struct TDecValGrammar {
    using Value = TDecValLine;
    static TParsed<TDecValLine> Parse(std::string_view line);
    static std::string Format(const TDecValLine& value);
};

} // namespace qdg
