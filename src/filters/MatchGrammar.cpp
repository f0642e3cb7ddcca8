/*
 * Parses and formats the text lines of the four-match filter kinds. Each Parse trims the line,
 * splits it at colons and passes the pieces to the shared grammar helpers for flags, scores and
 * counts. The first failing step returns a refused TParsed that carries the line and its reason.
 * Each Format writes the fields back in the layout its Parse reads. The 310-hit outcomes and the
 * goal differences are scanned here character by character.
 */
#include "filters/MatchGrammar.h"

#include "core/LotFunc.h"
#include "core/TextUtil.h"

#include <algorithm>

namespace qdg {

namespace {

using grammar::BadLine;

// "flags:rest" with exactly four flags before the first ":".
std::string SplitMatches(std::string_view line, std::vector<bool>& matches, std::string_view& rest) {
    const std::size_t colon = line.find(':');
    // The first ':' must sit at index 4, so a missing colon or a flag part of any other length is
    // refused before the flags are read.
    if (colon != 4) return "应以四场比赛的标记开头，例如“YYnn:”";
    rest = line.substr(colon + 1);
    return grammar::ParseFlags(line.substr(0, 4), 4, matches);
}

std::string FormatScores(const std::vector<grammar::TScore>& scores, bool dashed, const char* separator,
                         bool trailing) {
    std::string text;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        // With trailing set, the separator follows each score ("1-0|3-3|"); otherwise it goes only
        // between scores ("1-0|3-3").
        if (i && !trailing) text += separator;
        text += static_cast<char>('0' + scores[i].Home);
        if (dashed) text += '-';
        text += static_cast<char>('0' + scores[i].Away);
        if (trailing) text += separator;
    }
    return text;
}

} // namespace

// ---- 比分过滤 ----

int TScoreLine::Match() const {
    // Later flags are accepted but ignored; -1 means no flag is set, which Parse refuses.
    for (std::size_t m = 0; m < Matches.size(); ++m)
        if (Matches[m]) return static_cast<int>(m);
    return -1;
}

TParsed<TScoreLine> TScoreGrammar::Parse(std::string_view text) {
    using P = TParsed<TScoreLine>;
    const std::string_view line = TrimView(text);
    TScoreLine v;
    std::string_view rest;
    if (std::string why = SplitMatches(line, v.Matches, rest); !why.empty()) return P::Refuse(BadLine(line, why));
    if (v.Match() < 0) return P::Refuse(BadLine(line, "没有选择比赛"));
    if (std::string why = grammar::ParseScores(rest, true, v.Scores); !why.empty())
        return P::Refuse(BadLine(line, why));
    return v;
}

std::string TScoreGrammar::Format(const TScoreLine& v) {
    return grammar::FormatFlags(v.Matches) + ":" + FormatScores(v.Scores, true, "|", true);
}

// ---- 比分个数过滤, 冷门比分过滤 ----

TParsed<TScoreCountLine> TScoreCountGrammar::Parse(std::string_view text, bool perMatch) {
    using P = TParsed<TScoreCountLine>;
    const std::string_view line = TrimView(text);
    TScoreCountLine v;
    std::string_view rest;
    if (std::string why = SplitMatches(line, v.Matches, rest); !why.empty()) return P::Refuse(BadLine(line, why));
    const std::size_t colon = rest.find(':');
    // The second colon, searched within rest, separates the scores from the allowed counts.
    if (colon == std::string_view::npos) return P::Refuse(BadLine(line, "缺少保留值"));
    const std::string_view scores = rest.substr(0, colon);
    if (perMatch) {
        const std::vector<std::string> texts = SplitText(scores, "|");
        // "10|20||33" splits into four texts, the third one empty. A fifth text is refused, and
        // fewer than four texts leave the last matches with no scores.
        if (texts.size() > 4) return P::Refuse(BadLine(line, "冷门比分多于四场"));
        for (std::size_t m = 0; m < texts.size(); ++m)
            if (std::string why = grammar::ParseScores(texts[m], false, v.Scores[m]); !why.empty())
                return P::Refuse(BadLine(line, why));
    } else {
        if (std::string why = grammar::ParseScores(scores, true, v.Scores[0]); !why.empty())
            return P::Refuse(BadLine(line, why));
        // Copies the single list to all four matches, so the filter can look up scores per match
        // for both kinds.
        v.Scores.fill(v.Scores[0]);
    }
    if (std::string why = grammar::ParseCounts(rest.substr(colon + 1), v.Counts); !why.empty())
        return P::Refuse(BadLine(line, why));
    return v;
}

std::string TScoreCountGrammar::Format(const TScoreCountLine& v, bool perMatch) {
    std::string scores;
    if (perMatch) {
        for (std::size_t m = 0; m < 4; ++m) {
            if (m) scores += '|';
            scores += FormatScores(v.Scores[m], false, "", false);
        }
        // Four empty lists join to "|||", which is written as nothing, e.g. "YYYY::0".
        if (scores == "|||") scores.clear();
    } else {
        scores = FormatScores(v.Scores[0], true, "|", false);
    }
    return grammar::FormatFlags(v.Matches) + ":" + scores + ":" + grammar::FormatCounts(v.Counts);
}

// ---- 310个数过滤 ----

TParsed<T310CountLine> T310CountGrammar::Parse(std::string_view text) {
    using P = TParsed<T310CountLine>;
    const std::string_view line = TrimView(text);
    T310CountLine v;
    const std::size_t colon = line.find(':');
    // Searched only when a first colon exists; if either is missing the result is npos and the
    // line is refused.
    const std::size_t second = colon == std::string_view::npos ? colon : line.find(':', colon + 1);
    if (second == std::string_view::npos) return P::Refuse(BadLine(line, "应写作“统计项目:场次:保留值”"));
    v.Item = std::string(line.substr(0, colon));
    v.ItemId = TLotFunc::IndexOfName(v.Item);
    if (v.ItemId != 15 && v.ItemId != 16 && v.ItemId != 17)
        return P::Refuse(BadLine(line, "统计项目只能是“胜场数”“平场数”或“负场数”"));
    // Eight flags are read here, of which the filter uses only the first four.
    if (std::string why = grammar::ParseFlags(line.substr(colon + 1, second - colon - 1), 8, v.Matches); !why.empty())
        return P::Refuse(BadLine(line, why));
    if (std::string why = grammar::ParseCounts(line.substr(second + 1), v.Counts); !why.empty())
        return P::Refuse(BadLine(line, why));
    return v;
}

std::string T310CountGrammar::Format(const T310CountLine& v) {
    return v.Item + ":" + grammar::FormatFlags(v.Matches) + ":" + grammar::FormatCounts(v.Counts);
}

// ---- 310命中过滤 ----

std::string T310HitGrammar::ParseOutcomes(std::string_view text, T310HitLine& v) {
    using L = T310HitLine;
    // Both arrays are reset because the caller's value may still hold earlier outcomes.
    v.Outcomes.fill(0);
    v.Any.fill(false);
    std::size_t m = 0;
    bool open = false;
    for (char ch : text) {
        // Checked before each character, so anything after the fourth complete match is refused.
        if (m >= 4) return "胜平负多于四场";
        const std::uint8_t bit = ch == '3' ? L::kHome : ch == '1' ? L::kDraw : ch == '0' ? L::kAway : 0;
        // Digits inside parentheses all join the current match; a nested '(' or an unmatched ')'
        // falls through to the error.
        if (ch == '(' && !open) {
            open = true;
        } else if (ch == ')' && open) {
            open = false;
            ++m;
        } else if (bit) {
            v.Outcomes[m] |= bit;
            // Outside a group a digit is a whole match and advances m; inside a group, m moves
            // only at ')'.
            m += !open;
        } else if ((ch == '#' || ch == '*') && !open) {
            // '#' gives no outcome and '*' gives all three; Any is kept so that Format writes '*'
            // back rather than "(310)".
            v.Any[m] = ch == '*';
            v.Outcomes[m] = ch == '*' ? L::kHome | L::kDraw | L::kAway : 0;
            ++m;
        } else {
            return "胜平负只能由 3、1、0、括号、“#”和“*”组成";
        }
    }
    // E.g. "3(10)#*" gives outcomes 8, 3, 0 and 11 with m=4, while "()" gives 0 just like '#'.
    if (m != 4 || open) return "胜平负应正好四场";
    return {};
}

std::string T310HitGrammar::FormatOutcomes(const T310HitLine& v) {
    using L = T310HitLine;
    std::string text;
    for (std::size_t m = 0; m < 4; ++m) {
        std::string digits;
        // Digits come out in the order 3, 1, 0, so "(01)" formats as "(10)" and "(3)" as a bare
        // "3".
        for (auto [bit, digit] : {std::pair{L::kHome, '3'}, std::pair{L::kDraw, '1'}, std::pair{L::kAway, '0'}})
            if (v.Outcomes[m] & bit) digits += digit;
        if (v.Any[m])
            text += '*';
        else if (digits.empty())
            text += '#';
        else
            text += digits.size() == 1 ? digits : "(" + digits + ")";
    }
    return text;
}

TParsed<T310HitLine> T310HitGrammar::Parse(std::string_view text) {
    using P = TParsed<T310HitLine>;
    const std::string_view line = TrimView(text);
    const std::size_t colon = line.find(':');
    // Only the first colon splits; everything after it goes to the counts.
    if (colon == std::string_view::npos) return P::Refuse(BadLine(line, "应写作“四场胜平负:命中个数”"));
    T310HitLine v;
    if (std::string why = ParseOutcomes(line.substr(0, colon), v); !why.empty()) return P::Refuse(BadLine(line, why));
    if (std::string why = grammar::ParseCounts(line.substr(colon + 1), v.Counts); !why.empty())
        return P::Refuse(BadLine(line, why));
    return v;
}

std::string T310HitGrammar::Format(const T310HitLine& v) {
    return FormatOutcomes(v) + ":" + grammar::FormatCounts(v.Counts);
}

// ---- 进球差过滤 ----

TParsed<TDecValLine> TDecValGrammar::Parse(std::string_view text) {
    using P = TParsed<TDecValLine>;
    const std::string_view line = TrimView(text);
    TDecValLine v;
    std::string_view rest;
    if (std::string why = SplitMatches(line, v.Matches, rest); !why.empty()) return P::Refuse(BadLine(line, why));
    std::string number;
    const auto add = [&v, &number]() -> std::string {
        // Nothing has been collected yet, as before the first sign, and that is not an error.
        if (number.empty()) return {};
        std::int32_t d = 0;
        // A lone sign is refused by the length check.
        if (number.size() < 2 || !TryParseInt(number, d)) return "进球差“" + number + "”应写作“+1”或“-1”";
        if (d < -12 || d > 12) return "进球差 " + number + " 超出 -12~+12";
        // Duplicates are dropped and first-seen order is kept, e.g. "+1+1-2" gives {1, -2}.
        if (std::find(v.Differences.begin(), v.Differences.end(), d) == v.Differences.end()) v.Differences.push_back(d);
        number.clear();
        return {};
    };
    for (char ch : rest) {
        if (ch == '+' || ch == '-') {
            if (std::string why = add(); !why.empty()) return P::Refuse(BadLine(line, why));
            number = ch;
        } else if (ch >= '0' && ch <= '9' && !number.empty()) {
            number += ch;
        } else {
            return P::Refuse(BadLine(line, "进球差应写作“+1”或“-1”"));
        }
    }
    // The last number has no following sign to flush it, so it is flushed here.
    if (std::string why = add(); !why.empty()) return P::Refuse(BadLine(line, why));
    return v;
}

std::string TDecValGrammar::Format(const TDecValLine& v) {
    std::string text = grammar::FormatFlags(v.Matches) + ":";
    for (int d : v.Differences) {
        // to_string already writes '-' for negatives, so {0, -1, 2} becomes "+0-1+2".
        if (d >= 0) text += '+';
        text += std::to_string(d);
    }
    return text;
}

} // namespace qdg
