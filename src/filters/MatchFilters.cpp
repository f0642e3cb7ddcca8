/*
 * Implements the filters that read a bet's codes as four matches, with the home score of match m
 * at code 2m and the away score at 2m+1. ParseConditions sends each settings line through the
 * kind's ParseLine into that kind's Conditions vector and keeps the raw line in lines_ at the same
 * index. It then gives CountEveryBet a counter of how many conditions each bet fails. Explain
 * calls the same Fails on one bet to list the lines and their shown values, so each kind's Fails
 * is the single rule behind both the count and the explanation.
 */
#include "filters/MatchFilters.h"

#include "core/KindNames.h"
#include "core/LotFunc.h"
#include "core/TextUtil.h"
#include "filters/MatchGrammar.h"

namespace qdg {

namespace {

constexpr std::uint8_t kHome = T310HitLine::kHome, kDraw = T310HitLine::kDraw, kAway = T310HitLine::kAway;

// The first four flags as matches.
TResultMasks MatchFlags(const std::vector<bool>& flags) {
    // Value-initialised, so a shorter flag vector leaves the remaining matches unselected; flags
    // past the fourth are ignored.
    TResultMasks m{};
    for (std::size_t k = 0; k < 4 && k < flags.size(); ++k)
        m[k] = flags[k];
    return m;
}

// Scores as digit pairs, each followed by `separator` ("1033" or "10|33|").
std::string DigitPairs(const std::vector<grammar::TScore>& scores, const char* separator) {
    std::string d;
    for (const grammar::TScore& s : scores) {
        d += static_cast<char>('0' + s.Home);
        d += static_cast<char>('0' + s.Away);
        d += separator;
    }
    return d;
}

bool HasPair(const std::string& pairs, std::uint8_t home, std::uint8_t away) {
    // Steps by two so only whole pairs match: in "1033" the score 0:3 is not found, although "03"
    // spans the boundary between the two pairs.
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
        if (pairs[i] == '0' + home && pairs[i + 1] == '0' + away) return true;
    return false;
}

// E.g. c=3, t=1 gives "2-3"; with no 3:3 match it is just "3".
std::string CountValue(int c, int t) {
    return t > 0 ? std::to_string(c - t) + "-" + std::to_string(c) : std::to_string(c);
}

} // namespace

bool TMatchFilter::ParseConditions() {
    ClearConditions();
    // Cleared together with Conditions so that lines_[i] stays the text of condition i after a
    // reparse.
    lines_.clear();
    if (!ParseTolerance()) return false;
    for (const std::string& line : Lines) {
        // The first line that breaks the grammar refuses the whole settings.
        if (!ParseLine(std::string(TrimView(line)))) return Refuse(line);
        lines_.push_back(line);
    }
    ResetCounts();
    // A null value pointer lets Fails skip building display text while counting.
    CountEveryBet([this](const TCodeChip& codes) {
        int n = 0;
        for (std::size_t i = 0; i < ConditionCount(); ++i)
            n += Fails(i, codes, nullptr);
        return n;
    });
    return true;
}

void TMatchFilter::Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const {
    TFilter::Explain(bet, listAll, out);
    for (std::size_t i = 0; i < ConditionCount(); ++i) {
        std::string value;
        const bool failed = Fails(i, bet.Digits, &value);
        // Failed conditions add to BaseErrors; passing ones are listed only when listAll is set.
        out.BaseErrors += failed;
        if (failed || listAll) out.Items.push_back({lines_[i], value, failed ? 1 : 0});
    }
}

// ---- 比分过滤 ----

TScoreFilter::TScoreFilter() {
    Name = kind::kScore;
}

bool TScoreFilter::ParseLine(const std::string& line) {
    const TParsed<TScoreLine> parsed = TScoreGrammar::Parse(line);
    if (!parsed) return false;
    TCondition c;
    c.Match = parsed.Value().Match();
    c.Scores = DigitPairs(parsed.Value().Scores, "|");
    Conditions.push_back(std::move(c));
    return true;
}

bool TScoreFilter::Fails(std::size_t i, const TCodeChip& codes, std::string* value) const {
    const TCondition& c = Conditions[i];
    const std::size_t m = static_cast<std::size_t>(c.Match);
    // The trailing '|' makes find hit only an aligned pair, since every '|' in Scores follows a
    // whole pair. A listed score fails the condition.
    const std::string score{static_cast<char>('0' + codes[2 * m]), static_cast<char>('0' + codes[2 * m + 1]), '|'};
    if (value) *value = std::string(1, score[0]) + "-" + score[1];
    return c.Scores.find(score) != std::string::npos;
}

// ---- 比分个数过滤, 冷门比分过滤 ----

TScoreCountFilter::TScoreCountFilter() {
    Name = kind::kScoreCount;
}

TScoreCoolFilter::TScoreCoolFilter() {
    Name = kind::kScoreCool;
    // Set before any ParseLine runs, so every line of this kind is parsed with one score list per
    // match.
    scoresPerMatch_ = true;
}

bool TScoreCountFilter::ParseLine(const std::string& line) {
    const TParsed<TScoreCountLine> parsed = TScoreCountGrammar::Parse(line, scoresPerMatch_);
    if (!parsed) return false;
    const TScoreCountLine& v = parsed.Value();
    TCondition c;
    c.Matches = MatchFlags(v.Matches);
    for (std::size_t m = 0; m < 4; ++m)
        c.Scores[m] = DigitPairs(v.Scores[m], "");
    c.Allowed = v.Counts;
    Conditions.push_back(std::move(c));
    return true;
}

bool TScoreCountFilter::Fails(std::size_t i, const TCodeChip& codes, std::string* value) const {
    const TCondition& c = Conditions[i];
    int k = 0;
    // E.g. scores 0-0|1-1 with all matches selected and a bet of 0:0, 2:1, 1:1, 3:0 gives k=2,
    // which fails a condition allowing only 0 and 1.
    for (std::size_t m = 0; m < 4; ++m)
        k += c.Matches[m] && HasPair(c.Scores[m], codes[2 * m], codes[2 * m + 1]);
    if (value) *value = std::to_string(k);
    return !c.Allowed.test(static_cast<std::size_t>(k));
}

// ---- 310个数过滤, 310命中过滤 ----

T310CountFilter::T310CountFilter() {
    Name = kind::k310Count;
}

T310HitFilter::T310HitFilter() {
    Name = kind::k310Hit;
}

std::array<std::uint8_t, 4> T310CountFilter::BetOutcomes(const TCodeChip& codes) {
    std::array<std::uint8_t, 4> out{};
    for (std::size_t m = 0; m < 4; ++m) {
        const std::uint8_t h = codes[2 * m], a = codes[2 * m + 1];
        // A 3:3 code takes all three bits; otherwise the sign of home minus away picks one, e.g.
        // 2:1 gives kHome.
        out[m] = h == 3 && a == 3 ? kHome | kDraw | kAway : h > a ? kHome : h == a ? kDraw : kAway;
    }
    return out;
}

bool T310CountFilter::ParseLine(const std::string& line) {
    const TParsed<T310CountLine> parsed = T310CountGrammar::Parse(line);
    if (!parsed) return false;
    const T310CountLine& v = parsed.Value();
    // The grammar accepts only ids 15, 16 and 17, so the last branch is 17.
    const std::uint8_t outcome = v.ItemId == 15 ? kHome : v.ItemId == 16 ? kDraw : kAway;
    const TResultMasks matches = MatchFlags(v.Matches);
    TCondition c;
    for (std::size_t m = 0; m < 4; ++m)
        c.Outcomes[m] = matches[m] ? outcome : 0;
    c.Allowed = v.Counts;
    Conditions.push_back(std::move(c));
    return true;
}

bool T310HitFilter::ParseLine(const std::string& line) {
    const TParsed<T310HitLine> parsed = T310HitGrammar::Parse(line);
    if (!parsed) return false;
    TCondition c;
    // '#' stores 0, so Fails skips that match; '*' stores all three bits, so that match always
    // hits.
    c.Outcomes = parsed.Value().Outcomes;
    c.Allowed = parsed.Value().Counts;
    Conditions.push_back(std::move(c));
    return true;
}

bool T310CountFilter::Fails(std::size_t i, const TCodeChip& codes, std::string* value) const {
    const TCondition& cond = Conditions[i];
    const std::array<std::uint8_t, 4> bet = BetOutcomes(codes);
    int c = 0, t = 0;
    for (std::size_t m = 0; m < 4; ++m) {
        if (!cond.Outcomes[m]) continue;
        // A selected 3:3 match always adds to c and also to t, so the real hit count lies in c -
        // t..c. E.g. one 3:3 match and one hit among the selected matches give c=2, t=1, which
        // passes if 1 or 2 is allowed.
        c += (bet[m] & cond.Outcomes[m]) != 0;
        t += codes[2 * m] == 3 && codes[2 * m + 1] == 3;
    }
    if (value) *value = CountValue(c, t);
    return !AnyAllowed(cond.Allowed, c - t, c);
}

// ---- 进球差过滤 ----

TDecValFilter::TDecValFilter() {
    Name = kind::kDecVal;
}

bool TDecValFilter::ParseLine(const std::string& line) {
    const TParsed<TDecValLine> parsed = TDecValGrammar::Parse(line);
    if (!parsed) return false;
    TCondition c;
    c.Matches = MatchFlags(parsed.Value().Matches);
    // The grammar keeps d within -12..12, so only bits 6..30 are used; "+0-1" sets bits 18 and 17.
    for (int d : parsed.Value().Differences)
        c.Allowed |= std::uint64_t{1} << (d + 18);
    Conditions.push_back(std::move(c));
    return true;
}

bool TDecValFilter::Fails(std::size_t i, const TCodeChip& codes, std::string* value) const {
    const TCondition& c = Conditions[i];
    int s = 0;
    for (std::size_t m = 0; m < 4; ++m)
        if (c.Matches[m]) s += codes[2 * m] - codes[2 * m + 1];
    if (value) *value = std::to_string(s);
    // E.g. selected matches 2:1 and 0:2 give s=-1, bit 17, which "+0-1" keeps.
    return !((c.Allowed >> (s + 18)) & 1);
}

} // namespace qdg
