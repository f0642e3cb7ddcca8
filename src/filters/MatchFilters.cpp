#include "filters/MatchFilters.h"

#include "core/LotFunc.h"
#include "core/TextUtil.h"

namespace qdg {

namespace {

constexpr std::uint8_t kHome = 8, kDraw = 2, kAway = 1; // the outcome bits of "3", "1", "0"

// The first four flags of a text as matches.
TResultMasks MatchFlags(std::string_view flags) {
    TResultMasks m{};
    for (std::size_t k = 0; k < 4 && k < flags.size(); ++k)
        m[k] = flags[k] == 'Y';
    return m;
}

// The digits of a text, in pairs (other characters dropped).
std::string Digits(std::string_view text) {
    std::string d;
    for (char c : text)
        if (c >= '0' && c <= '9') d += c;
    return d;
}

bool HasPair(const std::string& pairs, std::uint8_t home, std::uint8_t away) {
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
        if (pairs[i] == '0' + home && pairs[i + 1] == '0' + away) return true;
    return false;
}

std::string CountValue(int c, int t) {
    return t > 0 ? std::to_string(c - t) + "-" + std::to_string(c) : std::to_string(c);
}

} // namespace

bool TMatchFilter::ParseConditions() {
    ClearConditions();
    lines_.clear();
    if (!ParseTolerance()) return false;
    for (const std::string& line : Lines) {
        if (!ParseLine(std::string(TrimView(line)))) return false;
        lines_.push_back(line);
    }
    ResetCounts();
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
        out.BaseErrors += failed;
        if (failed || listAll) out.Items.push_back({lines_[i], value, failed ? 1 : 0});
    }
}

// ---- 比分过滤 ----

TScoreFilter::TScoreFilter() {
    Name = "比分过滤";
}

bool TScoreFilter::ParseLine(const std::string& line) {
    if (line.find(':') != 4) return false;
    const std::size_t match = line.substr(0, 4).find('Y');
    if (match == std::string::npos) return false;
    TCondition c;
    c.Match = static_cast<int>(match);
    for (char ch : line.substr(5))
        if (ch != '-') c.Scores += ch;
    Conditions.push_back(std::move(c));
    return true;
}

bool TScoreFilter::Fails(std::size_t i, const TCodeChip& codes, std::string* value) const {
    const TCondition& c = Conditions[i];
    const std::size_t m = static_cast<std::size_t>(c.Match);
    const std::string score{static_cast<char>('0' + codes[2 * m]), static_cast<char>('0' + codes[2 * m + 1]), '|'};
    if (value) *value = std::string(1, score[0]) + "-" + score[1];
    return c.Scores.find(score) != std::string::npos;
}

// ---- 比分个数过滤, 冷门比分过滤 ----

TScoreCountFilter::TScoreCountFilter() {
    Name = "比分个数过滤";
}

TScoreCoolFilter::TScoreCoolFilter() {
    Name = "冷门比分过滤";
    scoresPerMatch_ = true;
}

bool TScoreCountFilter::ParseLine(const std::string& line) {
    if (line.find(':') != 4) return false;
    TCondition c;
    c.Matches = MatchFlags(line);
    const std::size_t second = line.find(':', 5);
    const std::string scores = line.substr(5, second == std::string::npos ? std::string::npos : second - 5);
    if (scoresPerMatch_) {
        const std::vector<std::string> perMatch = SplitText(scores, "|");
        for (std::size_t m = 0; m < 4 && m < perMatch.size(); ++m)
            c.Scores[m] = Digits(perMatch[m]);
    } else {
        c.Scores.fill(Digits(scores));
    }
    if (second != std::string::npos) c.Allowed = ParseCountSet(std::string_view(line).substr(second + 1));
    Conditions.push_back(std::move(c));
    return true;
}

bool TScoreCountFilter::Fails(std::size_t i, const TCodeChip& codes, std::string* value) const {
    const TCondition& c = Conditions[i];
    int k = 0;
    for (std::size_t m = 0; m < 4; ++m)
        k += c.Matches[m] && HasPair(c.Scores[m], codes[2 * m], codes[2 * m + 1]);
    if (value) *value = std::to_string(k);
    return !c.Allowed.test(static_cast<std::size_t>(k));
}

// ---- 310个数过滤, 310命中过滤 ----

T310CountFilter::T310CountFilter() {
    Name = "310个数过滤";
}

T310HitFilter::T310HitFilter() {
    Name = "310命中过滤";
}

std::array<std::uint8_t, 4> T310CountFilter::BetOutcomes(const TCodeChip& codes) {
    std::array<std::uint8_t, 4> out{};
    for (std::size_t m = 0; m < 4; ++m) {
        const std::uint8_t h = codes[2 * m], a = codes[2 * m + 1];
        out[m] = h == 3 && a == 3 ? kHome | kDraw | kAway : h > a ? kHome : h == a ? kDraw : kAway;
    }
    return out;
}

bool T310CountFilter::ParseLine(const std::string& line) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos || colon < 1) return false;
    const int item = TLotFunc::IndexOfName(std::string_view(line).substr(0, colon));
    if (item != 15 && item != 16 && item != 17) return false;
    const std::uint8_t outcome = item == 15 ? kHome : item == 16 ? kDraw : kAway;
    const std::size_t second = line.find(':', colon + 1);
    const TResultMasks matches =
        MatchFlags(std::string_view(line).substr(colon + 1, second == std::string::npos ? 0 : second - colon - 1));
    TCondition c;
    for (std::size_t m = 0; m < 4; ++m)
        c.Outcomes[m] = matches[m] ? outcome : 0;
    if (second != std::string::npos) c.Allowed = ParseCountSet(std::string_view(line).substr(second + 1));
    Conditions.push_back(std::move(c));
    return true;
}

bool T310HitFilter::ParseLine(const std::string& line) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos || colon < 3) return false;
    TCondition c;
    std::size_t m = 0;
    bool open = false;
    for (char ch : std::string_view(line).substr(0, colon)) {
        if (m >= 4) return false;
        const std::uint8_t bit = ch == '3' ? kHome : ch == '1' ? kDraw : ch == '0' ? kAway : 0;
        if (ch == '(' && !open) {
            open = true;
        } else if (ch == ')' && open) {
            open = false;
            ++m;
        } else if (bit) {
            c.Outcomes[m] |= bit;
            m += !open;
        } else if ((ch == '#' || ch == '*') && !open) {
            c.Outcomes[m] = ch == '*' ? kHome | kDraw | kAway : 0;
            ++m;
        } else {
            return false;
        }
    }
    if (m != 4 || open) return false;
    c.Allowed = ParseCountSet(std::string_view(line).substr(colon + 1));
    Conditions.push_back(std::move(c));
    return true;
}

bool T310CountFilter::Fails(std::size_t i, const TCodeChip& codes, std::string* value) const {
    const TCondition& cond = Conditions[i];
    const std::array<std::uint8_t, 4> bet = BetOutcomes(codes);
    int c = 0, t = 0;
    for (std::size_t m = 0; m < 4; ++m) {
        if (!cond.Outcomes[m]) continue;
        c += (bet[m] & cond.Outcomes[m]) != 0;
        t += codes[2 * m] == 3 && codes[2 * m + 1] == 3;
    }
    if (value) *value = CountValue(c, t);
    return !AnyAllowed(cond.Allowed, c - t, c);
}

// ---- 进球差过滤 ----

TDecValFilter::TDecValFilter() {
    Name = "进球差过滤";
}

bool TDecValFilter::ParseLine(const std::string& line) {
    if (line.find(':') != 4) return false;
    TCondition c;
    c.Matches = MatchFlags(line);
    std::string number;
    const auto add = [&c, &number] {
        std::int32_t d = 0;
        if (number.size() > 1 && TryParseInt(number, d) && d >= -18 && d <= 21)
            c.Allowed |= std::uint64_t{1} << (d + 18);
    };
    for (char ch : std::string_view(line).substr(5)) {
        if (ch == '+' || ch == '-') {
            add();
            number = ch;
        } else if (ch >= '0' && ch <= '9' && !number.empty()) {
            number += ch;
        } else {
            return false;
        }
    }
    add();
    Conditions.push_back(std::move(c));
    return true;
}

bool TDecValFilter::Fails(std::size_t i, const TCodeChip& codes, std::string* value) const {
    const TCondition& c = Conditions[i];
    int s = 0;
    for (std::size_t m = 0; m < 4; ++m)
        if (c.Matches[m]) s += codes[2 * m] - codes[2 * m + 1];
    if (value) *value = std::to_string(s);
    return !((c.Allowed >> (s + 18)) & 1);
}

} // namespace qdg
