/*
 * Reads and scores odds kept as fixed point, value × 10000 (1.85 is 18500). Text from an odds file
 * (ReadOddsFile) is split by ForEachPiece and read by ToFixed into the win-draw-loss, score and
 * goal-count tables, and RangeProblem names the first cell out of range. The scoring functions
 * look up, per match or position, the odds of a bet's codes and sum, average or multiply them;
 * products go through MulFixed, with half-even rounding and a ceiling. In the score and goal-count
 * functions codes 0..3 are goals, 3 meaning three or more, and a larger code is passed over.
 */
#include "data/Odds.h"

#include <cstdio>

#include "config/ExtIniFile.h"
#include "core/Encoding.h"
#include "core/FileSystem.h"
#include "core/TextUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace qdg {

namespace {

// The pieces between separators, where a line break also separates (CR LF
// and CR before a separator count once); no empty piece after a trailing
// separator. Stops when `fn` returns false; returns whether it ran through.
// Odds texts are read for every drawn issue: no piece is copied.
template <class Fn> bool ForEachPiece(std::string_view text, char separator, Fn&& fn) {
    std::size_t start = 0;
    // For "a#b\r#c#" the pieces are "a", "b", "c"; "a\n\nb" gives "a", "", "b". Empty text calls
    // fn never and returns true.
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != separator && text[end] != '\r' && text[end] != '\n')
            ++end;
        if (end == text.size()) return fn(text.substr(start));
        if (!fn(text.substr(start, end - start))) return false;
        const bool pair =
            text[end] == '\r' && end + 1 < text.size() && (text[end + 1] == '\n' || text[end + 1] == separator);
        start = end + (pair ? 2 : 1);
    }
    return true;
}

// Plain decimals of at most four places, read exactly (as the double path
// would give them); false for anything else.
bool PlainDecimal(std::string_view t, TOdds& value) {
    std::int64_t whole = 0, frac = 0;
    std::size_t i = 0, digits = 0, places = 0;
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++digits)
        whole = whole * 10 + (t[i] - '0');
    if (i < t.size() && t[i] == '.')
        for (++i; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++places)
            frac = frac * 10 + (t[i] - '0');
    // No sign, exponent or spaces; at most 12 whole digits, so whole * 10000 fits. Empty text and
    // "." read as 0. "1.85" gives whole 1 and frac 85 over 2 places, padded to 8500, so the value
    // is 18500.
    if (i != t.size() || digits > 12 || places > 4) return false;
    for (std::size_t k = places; k < 4; ++k)
        frac *= 10;
    value = whole * 10000 + frac;
    return true;
}

// a / b (b > 0) to the nearest integer, halves to the even neighbour: the
// odds kinds round that way throughout.
template <class T> T RoundHalfEven(T a, T b) {
    // Rounds up when the remainder is over half, or exactly half with an odd quotient: 25/10 gives
    // 2, 35/10 gives 4, -35/10 gives -4.
    const bool negative = a < 0;
    const T m = negative ? -a : a;
    T q = m / b;
    const T r = m % b;
    if (r * 2 > b || (r * 2 == b && q % 2 != 0)) ++q;
    return negative ? -q : q;
}

TOdds RoundDiv(TOdds a, TOdds b) {
    return RoundHalfEven<TOdds>(a, b);
}

} // namespace

bool TEuroBet::ToFixed(std::string_view text, TOdds& value) {
    if (PlainDecimal(TrimView(text), value)) return true;
    std::string t = "0" + Trim(text); // "0" in front: ".5" reads as 0.5
    char* end = nullptr;
    // strtod takes what the plain reader refuses, such as exponents or more than four places:
    // "0.12345" is 1234.5 and rounds to 1234. After the leading "0" a sign ends the number, so
    // signed text fails the end check.
    const double v = std::strtod(t.c_str(), &end);
    // Beyond 9e14 the fixed-point value would not fit.
    if (end != t.c_str() + t.size() || !std::isfinite(v) || std::fabs(v) > 9e14) return false;
    value = static_cast<TOdds>(std::nearbyint(v * 10000.0)); // halves to even (the default rounding mode)
    return true;
}

std::string TEuroBet::RangeProblem(TOdds v, const std::string& where) {
    // An empty text means in range; otherwise the message names the cell as where gives it and
    // shows the value with two places.
    if (InRange(v)) return {};
    std::string text = where;
    text += "的赔率 ";
    text += FixedText(v);
    text += " 不在 1.00～10000.00 之间";
    return text;
}

std::string TEuroBet::GoalCell(std::size_t position, std::size_t code) {
    // Two goal-count positions per match, the even one for the home team: position 5, code 3 reads
    // "第3场客队进3+球".
    std::string text = "第" + std::to_string(position / 2 + 1) + "场";
    text += position % 2 ? "客队进" : "主队进";
    text += std::to_string(code) + (code == 3 ? "+球" : "球");
    return text;
}

std::string TEuroBet::ScoreCell(std::size_t match, std::size_t score) {
    std::string text = "第" + std::to_string(match + 1) + "场 ";
    // score is home * 10 + away, as in TScoreOdds: match 0, score 21 reads "第1场 2:1".
    text += std::to_string(score / 10) + ":" + std::to_string(score % 10);
    return text;
}

std::string TEuroBet::OutcomeCell(std::size_t match, std::size_t outcome) {
    static const char* const kOutcomes[3] = {"胜", "平", "负"};
    // outcome is the column, 0 home win, 1 draw, 2 home loss; the % 3 keeps the index inside the
    // table.
    return "第" + std::to_string(match + 1) + "场" + kOutcomes[outcome % 3];
}

namespace {

// The first cell of a [row][column] odds table out of range.
template <class TTable, class TCellName> std::string FirstOutOfRange(const TTable& odds, TCellName name) {
    // Row-major scan: the message is that of the first cell out of range, empty when every cell is
    // in range.
    for (std::size_t r = 0; r < odds.size(); ++r)
        for (std::size_t c = 0; c < odds[r].size(); ++c)
            if (!TEuroBet::InRange(odds[r][c])) return TEuroBet::RangeProblem(odds[r][c], name(r, c));
    return {};
}

} // namespace

std::string TEuroBet::RangeProblem(const TGoalOdds& odds) {
    return FirstOutOfRange(odds, GoalCell);
}

std::string TEuroBet::RangeProblem(const TScoreOdds& odds) {
    return FirstOutOfRange(odds, ScoreCell);
}

std::string TEuroBet::RangeProblem(const TBet310Odds& odds) {
    return FirstOutOfRange(odds, OutcomeCell);
}

std::string TEuroBet::FixedText(TOdds value) {
    char buf[32];
    // Shown through double with two places: 18500 gives "1.85".
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(value) / 10000.0);
    return buf;
}

TOdds TEuroBet::MulFixed(TOdds p, TOdds v) {
    // A p already at or beyond the ceiling is returned unchanged, so a saturated product stays
    // saturated along a chain.
    if (p >= kOddsCeiling || p <= -kOddsCeiling) return p;
    // The product is formed in 128 bits, so it cannot overflow before the division: 15000 × 10001
    // / 10000 = 15001.5 rounds half-even to 15002. The result is then clamped to ±kOddsCeiling.
    const __int128 q = RoundHalfEven<__int128>(static_cast<__int128>(p) * v, 10000);
    if (q >= kOddsCeiling) return kOddsCeiling;
    if (q <= -kOddsCeiling) return -kOddsCeiling;
    return static_cast<TOdds>(q);
}

TBet310Odds TEuroBet::ParseBet310(std::string_view text) {
    TBet310Odds odds{};
    std::vector<std::string_view> values;
    // Values are split on '#' and line breaks; each group of three is one match, at most four, and
    // a trailing incomplete group is dropped.
    ForEachPiece(text, '#', [&](std::string_view v) {
        values.push_back(v);
        return true;
    });
    const std::size_t matches = std::min<std::size_t>(values.size() / 3, 4);
    for (std::size_t k = 0; k < matches; ++k) {
        // A match whose first value is blank, or whose three values do not all read, stays all
        // zero; blanks after the first read as 0. "2.10#3.20#3.50#1.90#3.30#4.00" fills matches 0
        // and 1.
        if (TrimView(values[3 * k]).empty()) continue;
        std::array<TOdds, 3> three{};
        bool ok = true;
        for (std::size_t j = 0; j < 3; ++j)
            ok = ok && ToFixed(values[3 * k + j], three[j]);
        if (ok) odds[k] = three;
    }
    return odds;
}

TStatus TEuroBet::ForEachScoreCell(std::string_view text,
                                   const std::function<void(std::size_t match, int home, int away, TOdds v)>& fn) {
    std::size_t k = 0;
    std::string bad;
    // Matches are split on ';' and line breaks; a fifth match ends the walk without an error.
    ForEachPiece(text, ';', [&](std::string_view match) {
        if (k >= 4) return false;
        const std::size_t at = k++;
        return ForEachPiece(match, ',', [&](std::string_view raw) {
            const std::string_view item = TrimView(raw);
            // An item is "H:A" with its value from the fifth character on, the fourth being any
            // separator, so "2:1=8.50" reads 8.50. Items not in that form, or with a goal outside
            // 0..9, are skipped; "1:0" alone reads as odds 0.
            if (item.size() < 3 || item[1] != ':') return true;
            const int home = item[0] - '0', away = item[2] - '0';
            if (home < 0 || home > 9 || away < 0 || away > 9) return true;
            TOdds v = 0;
            if (!ToFixed(item.size() > 4 ? item.substr(4) : std::string_view(), v)) {
                bad = std::string(item);
                // An unreadable value ends both walks; the cells before it have already gone to
                // fn.
                return false;
            }
            fn(at, home, away, v);
            return true;
        });
    });
    if (!bad.empty()) return TStatus::Error("score odds: not a number in \"" + bad + "\"");
    return {};
}

TStatus TEuroBet::ParseBetScore(std::string_view text, TScoreOdds& odds) {
    odds = TScoreOdds{};
    // Cells beyond three goals add their chances (inverse odds) to their "3" cell.
    std::array<std::array<double, 16>, 4> beyond{};
    TStatus st = ForEachScoreCell(text, [&](std::size_t m, int home, int away, TOdds v) {
        // Cells up to 3:3 land at home * 10 + away; a later cell of the same score replaces an
        // earlier one.
        if (home <= 3 && away <= 3) {
            odds[m][static_cast<std::size_t>(home * 10 + away)] = v;
            return;
        }
        // Beyond cells are filed by capped score: 5:1 goes to cell 3 * 4 + 1 = 13, which maps back
        // below to index 31, score 3:1. Zero odds add no chance.
        if (v > 0) beyond[m][static_cast<std::size_t>(std::min(home, 3) * 4 + std::min(away, 3))] += 1.0 / double(v);
    });
    if (!st) return st;
    for (std::size_t m = 0; m < 4; ++m)
        for (std::size_t cell = 0; cell < 16; ++cell) {
            if (beyond[m][cell] <= 0) continue;
            TOdds& v = odds[m][cell / 4 * 10 + cell % 4];
            // The capped cell's odds become 1 / (sum of inverse odds), its own odds included when
            // known: 3:3 at 500000 and 4:3 at 1000000 give 1 / 0.000003 = 333333, that is 33.3333.
            // Only cells that gathered a beyond score are rewritten.
            const double inverse = beyond[m][cell] + (v > 0 ? 1.0 / double(v) : 0.0);
            v = static_cast<TOdds>(std::llround(1.0 / inverse));
        }
    return {};
}

TStatus TEuroBet::ParseBetJqs(std::string_view text, TGoalOdds& odds) {
    odds = TGoalOdds{};
    std::size_t p = 0;
    std::string bad;
    // Up to eight positions, split on ';' and line breaks; a ninth ends the walk.
    ForEachPiece(text, ';', [&](std::string_view position) {
        if (p >= 8) return false;
        const std::size_t at = p++;
        std::array<std::string_view, 4> values;
        std::size_t n = 0;
        ForEachPiece(position, ',', [&](std::string_view v) {
            if (n < 4) values[n] = v;
            ++n;
            return n <= 4;
        });
        // A position without exactly four values, one per code 0..3, is skipped and stays zero but
        // still takes its index. The inner walk stops after a fifth value, so n is 5 at most.
        if (n != 4) return true;
        for (std::size_t c = 0; c < 4; ++c)
            if (!ToFixed(values[c], odds[at][c])) {
                bad = std::string(values[c]);
                return false;
            }
        return true;
    });
    if (!bad.empty()) return TStatus::Error("goal-count odds: not a number in \"" + bad + "\"");
    return {};
}

char TEuroBet::Outcome(std::uint8_t home, std::uint8_t away) {
    // '3' for a home win, '1' for a draw, '0' for an away win.
    return home > away ? '3' : home < away ? '0' : '1';
}

std::array<std::string, 3> TEuroBet::RankBet310(const TBet310Odds& odds) {
    std::array<std::string, 3> ranks;
    for (const auto& match : odds) {
        std::array<std::pair<float, char>, 3> o = {{{static_cast<float>(match[0]), '3'},
                                                    {static_cast<float>(match[1]), '1'},
                                                    {static_cast<float>(match[2]), '0'}}};
        // Three compare-swaps sort the match's odds ascending, so ranks[0] gets each match's
        // lowest-odds outcome and ranks[2] its highest, one character per match. Odds 4.00, 3.30,
        // 1.90 append '0', '1', '3'.
        auto step = [&](std::size_t a, std::size_t b) {
            if (o[a].first > o[b].first) std::swap(o[a], o[b]);
        };
        step(0, 1);
        step(0, 2);
        step(1, 2);
        for (std::size_t r = 0; r < 3; ++r)
            ranks[r] += o[r].second;
    }
    return ranks;
}

namespace {

std::size_t OutcomeIndex(char outcome) {
    // Maps an outcome character to its TBet310Odds column: '3' to 0, '1' to 1, anything else to 2.
    return outcome == '3' ? 0 : outcome == '1' ? 1 : 2;
}

} // namespace

TOdds TEuroBet::Bet310Sum(const TBet310Odds& odds, const TCodeChip& bet) {
    TOdds sum = 0;
    // Each match takes positions 2k (home goals) and 2k+1 (away goals), and the outcome they imply
    // picks the column: goals 2 and 1 give '3', column 0.
    for (std::size_t k = 0; k < 4; ++k)
        sum += odds[k][OutcomeIndex(Outcome(bet[2 * k], bet[2 * k + 1]))];
    return sum;
}

TOdds TEuroBet::Bet310Product(const TBet310Odds& odds, const TCodeChip& bet) {
    TOdds p = 10000;
    for (std::size_t k = 0; k < 4; ++k)
        p = MulFixed(p, odds[k][OutcomeIndex(Outcome(bet[2 * k], bet[2 * k + 1]))]);
    // The start value 10000 is 1.00; a product that ends there is reported as 0, the same as no
    // product.
    return p == 10000 ? 0 : p;
}

void TEuroBet::Bet310SumRange(const TBet310Odds& odds, const TCodeChip& bet, TOdds& low, TOdds& high) {
    low = high = 0;
    for (std::size_t k = 0; k < 4; ++k) {
        const std::uint8_t h = bet[2 * k], a = bet[2 * k + 1];
        // Both sides at code 3 mean three or more each, so the outcome is open and the range takes
        // the lowest and highest of the three odds.
        if (h == 3 && a == 3) {
            low += std::min({odds[k][0], odds[k][1], odds[k][2]});
            high += std::max({odds[k][0], odds[k][1], odds[k][2]});
        } else {
            const TOdds v = odds[k][OutcomeIndex(Outcome(h, a))];
            low += v;
            high += v;
        }
    }
}

TOdds TEuroBet::ScoreOddsSum(const TScoreOdds& odds, const TCodeChip& bet, const TResultMasks& matches) {
    TOdds sum = 0;
    for (std::size_t k = 0; k < 4; ++k)
        if (matches[k] && bet[2 * k] <= 3 && bet[2 * k + 1] <= 3) sum += odds[k][bet[2 * k] * 10u + bet[2 * k + 1]];
    return sum;
}

TOdds TEuroBet::ScoreOddsAvg(const TScoreOdds& odds, const TCodeChip& bet, const TResultMasks& matches) {
    TOdds n = 0;
    for (std::size_t k = 0; k < 4; ++k)
        n += matches[k] != 0;
    const TOdds sum = ScoreOddsSum(odds, bet, matches);
    // Rounded half to even; with no flagged match the sum, and so the result, is 0.
    return n ? RoundDiv(sum, n) : sum;
}

TOdds TEuroBet::ScoreOddsProduct(const TScoreOdds& odds, const TCodeChip& bet, const TResultMasks& matches) {
    TOdds p = 10000;
    for (std::size_t k = 0; k < 4; ++k) {
        if (!matches[k] || bet[2 * k] > 3 || bet[2 * k + 1] > 3) continue;
        const TOdds v = odds[k][bet[2 * k] * 10u + bet[2 * k + 1]];
        if (v > 0) p = MulFixed(p, v); // unknown score odds are passed over
    }
    return p == 10000 ? 0 : p;
}

TOdds TEuroBet::GoalOddsSum(const TGoalOdds& odds, const TCodeChip& bet, const TSelection& positions) {
    TOdds sum = 0;
    for (std::size_t p = 0; p < 8; ++p)
        if (positions[p] && bet[p] <= 3) sum += odds[p][bet[p]];
    return sum;
}

TOdds TEuroBet::GoalOddsAvg(const TGoalOdds& odds, const TCodeChip& bet, const TSelection& positions) {
    TOdds n = 0;
    for (std::size_t p = 0; p < 8; ++p)
        n += positions[p] && bet[p] <= 3;
    const TOdds sum = GoalOddsSum(odds, bet, positions);
    return n ? RoundDiv(sum, n) : sum;
}

TOdds TEuroBet::GoalOddsProduct(const TGoalOdds& odds, const TCodeChip& bet, const TSelection& positions) {
    TOdds p = 10000;
    for (std::size_t i = 0; i < 8; ++i)
        if (positions[i] && bet[i] <= 3) p = MulFixed(p, odds[i][bet[i]]);
    return p == 10000 ? 0 : p;
}

namespace {

// A bet text as codes; positions without a code get 4, which the odds functions pass over.
void CharsToCodes(std::string_view bet, TCodeChip& codes, TSelection& positions) {
    for (std::size_t p = 0; p < 8; ++p) {
        const char c = p < bet.size() ? bet[p] : ' ';
        const bool code = c >= '0' && c <= '3';
        // Every position is selected; characters other than 0..3, and positions past the text's
        // end, get code 4. "31*2" gives 3, 1, 4, 2, 4, 4, 4, 4.
        codes[p] = code ? static_cast<std::uint8_t>(c - '0') : 4;
        positions[p] = 1;
    }
}

} // namespace

TOdds TEuroBet::GoalOddsSum(const TGoalOdds& odds, std::string_view bet) {
    TCodeChip codes{};
    TSelection all{};
    CharsToCodes(bet, codes, all);
    return GoalOddsSum(odds, codes, all);
}

TOdds TEuroBet::GoalOddsProduct(const TGoalOdds& odds, std::string_view bet) {
    TCodeChip codes{};
    TSelection all{};
    CharsToCodes(bet, codes, all);
    return GoalOddsProduct(odds, codes, all);
}

TOdds TEuroBet::GoalOddsMinAvg(std::string_view goalText, const TSelection& positions) {
    TGoalOdds odds;
    // A parse error gives 0. Each selected position adds the lowest of its four odds, and
    // positions the text did not fill add 0.
    if (!ParseBetJqs(goalText, odds)) return 0;
    TOdds sum = 0, n = 0;
    for (std::size_t p = 0; p < 8; ++p) {
        if (!positions[p]) continue;
        sum += *std::min_element(odds[p].begin(), odds[p].end());
        ++n;
    }
    // Rounded half to even; 0 when no position is selected.
    return n ? RoundDiv(sum, n) : 0;
}

const char* TEuroBet::Section(TOddsKind kind) {
    return kind == TOddsKind::European ? "欧洲赔率" : kind == TOddsKind::Score ? "入球赔率" : "进球数赔率";
}

const char* TEuroBet::Key(TOddsKind kind) {
    // European odds use their own key and the other kinds "std"; WriteOddsFile writes under this
    // pair.
    return kind == TOddsKind::European ? "威廉希尔" : "std";
}

std::string TEuroBet::ReadOddsFile(const std::string& fileName, TOddsKind kind) {
    std::string bytes;
    if (!TFileSystem::Real().ReadAll(fileName, bytes)) return {};
    const std::vector<std::string> lines = SplitLines(FileBytesToUtf8(bytes));
    // The header must equal a whole line as SplitLines gives it. The value is what follows '=' on
    // the next line, whatever its key, trimmed: "[欧洲赔率]" then "k=2.10#3.20#3.50" gives
    // "2.10#3.20#3.50".
    const std::string header = std::string("[") + Section(kind) + "]";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != header) continue;
        if (i + 1 >= lines.size()) return {};
        const std::string next = Trim(lines[i + 1]);
        const std::size_t eq = next.find('=');
        return eq == std::string::npos ? std::string() : Trim(std::string_view(next).substr(eq + 1));
    }
    // Without the header, a European file of one or two lines is taken as the bare odds text, its
    // first line as it stands; anything else, and an unreadable file, gives an empty string.
    if (kind == TOddsKind::European && !lines.empty() && lines.size() <= 2) return lines[0];
    return {};
}

TStatus TEuroBet::WriteOddsFile(const std::string& fileName, TOddsKind kind, const std::string& text) {
    TExtIniFile file(fileName);
    // Written through TExtIniFile under Section(kind), the header ReadOddsFile looks for.
    return file.WriteString(Section(kind), Key(kind), text);
}

} // namespace qdg
