/*
 * Parses the media-hit settings: a tip line of eight-match selections, then condition lines of
 * hit-count flags, a share range and a tolerance range, all held as percent × 10000 integers.
 * Parsing also precomputes the share for every possible count of matching tips. Judging a bet
 * counts, for each tip, how many positions it hits; each condition then sums the tips whose hit
 * count is flagged and looks up the share. A share outside the share range adds to base, and one
 * also outside the tolerance range adds to super as well.
 */
#include "filters/GroupSpread.h"

#include "core/AChipFunc.h"
#include "core/TextUtil.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace qdg {

namespace {

// Percent × 10000 from a decimal text or an exact ratio: the nearest integer,
// halves to even (the rounding mode the program never changes).
std::int64_t RoundShare(long double value) {
    return static_cast<std::int64_t>(std::nearbyintl(value));
}

} // namespace

bool TGroupSpread::IsConditionLine(std::string_view line) {
    const std::size_t colon = line.find(':');
    // Together with the nine-flag limit in Parse, this means a condition line has 7 to 9 flag
    // characters.
    return colon != std::string_view::npos && colon >= 7;
}

std::vector<std::string> TGroupSpread::TipTexts(std::string_view line) {
    std::vector<std::string> tips;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        // Bars, blanks, CR and LF all end a tip, and runs of them give no empty tips; the extra
        // pass at i == size flushes the last tip, so "a| b| " gives "a" and "b".
        if (i < line.size() && line[i] != '|' && line[i] != ' ' && line[i] != '\r' && line[i] != '\n') continue;
        if (i > start) tips.emplace_back(line.substr(start, i - start));
        start = i + 1;
    }
    return tips;
}

std::string TGroupSpread::TipLine(const std::vector<std::string>& tips) {
    std::string line;
    for (const std::string& t : tips) {
        // Each tip is followed by "| " so that TipTexts reads the line back into the same tips.
        line += TrimView(t);
        line += "| ";
    }
    return line;
}

bool TGroupSpread::ParseShare(std::string_view text, std::int64_t& value) {
    text = TrimView(text);
    if (text.empty() || text.size() > 30) return false;
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::fixed);
    // Only plain decimals that use the whole text pass; the 1e12 limit keeps v × 10000 inside
    // int64, and "37.5" gives 375000.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || std::fabs(v) > 1e12) return false;
    value = RoundShare(static_cast<long double>(v) * 10000);
    return true;
}

std::string TGroupSpread::ShareText(std::int64_t share) {
    const bool negative = share < 0;
    // The negation is done in unsigned arithmetic so that the lowest int64 value does not
    // overflow.
    const std::uint64_t v = negative ? 0 - static_cast<std::uint64_t>(share) : static_cast<std::uint64_t>(share);
    std::string text;
    if (negative) text += '-';
    text += std::to_string(v / 10000);
    std::uint64_t fraction = v % 10000;
    if (fraction == 0) return text;
    std::string digits = std::to_string(fraction);
    // The fraction is padded to four digits and then stripped of trailing zeros: 375000 gives "37"
    // and "5000", which becomes "37.5", while 10005 gives "1.0005".
    digits.insert(0, 4 - digits.size(), '0');
    while (digits.back() == '0')
        digits.pop_back();
    text += '.';
    text += digits;
    return text;
}

bool TGroupSpread::Parse(const std::vector<std::string>& lines, std::string& problem) {
    Tips.clear();
    Conditions.clear();
    // The tip line is the first line that is not blank, however the settings came (typed, a file, the plug-in).
    std::size_t first = 0;
    while (first < lines.size() && TrimView(lines[first]).empty())
        ++first;
    // Leading blank lines are dropped by parsing the tail, so lines.front() is the tip line below.
    if (first > 0)
        return Parse(std::vector<std::string>(lines.begin() + static_cast<long>(first), lines.end()), problem);
    if (lines.empty()) {
        problem = "没有媒体推荐投注";
        return false;
    }
    // A NUL would end the text a plug-in sees: refused here too, so the plug-in and the file filter agree.
    for (const std::string& line : lines)
        if (line.find('\0') != std::string::npos) {
            problem = "设置中含有空字符（NUL）";
            return false;
        }
    // Every tip must be an eight-match selection; the first one that is not refuses the settings.
    for (const std::string& tip : TipTexts(lines.front())) {
        if (!IsSelectionText(tip)) {
            problem = "媒体推荐投注“" + tip + "”不是八场的投注";
            return false;
        }
        Tips.push_back(TAChipFunc::TextToChip(tip));
    }
    if (Tips.empty()) {
        problem = "没有媒体推荐投注";
        return false;
    }
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string_view line = TrimView(lines[i]);
        if (line.empty()) continue;
        if (!IsConditionLine(line)) {
            problem = "条件行无法识别：" + std::string(line);
            return false;
        }
        TMzfbCondition c;
        c.Line = std::string(line);
        const std::string_view flags = line.substr(0, line.find(':'));
        // Only 'Y' flags a hit count, so 'n' and 'N' both leave it unflagged; flag k stands for k
        // hits.
        if (flags.size() > 9 || flags.find_first_not_of("YnN") != std::string_view::npos) {
            problem = "命中个数标记只能是不多于 9 个的“Y”或“n”：" + std::string(line);
            return false;
        }
        for (std::size_t k = 0; k < flags.size(); ++k)
            c.Flags[k] = flags[k] == 'Y';
        const std::string_view ranges = line.substr(line.find(':') + 1);
        const std::size_t bar = ranges.find('|');
        const std::string_view share = ranges.substr(0, bar);
        // A line with no bar gets an empty tolerance part, which has no "~" and is refused below.
        const std::string_view tol = bar == std::string_view::npos ? std::string_view() : ranges.substr(bar + 1);
        const std::size_t t1 = share.find('~'), t2 = tol.find('~');
        if (t1 == std::string_view::npos || t2 == std::string_view::npos ||
            !ParseShare(share.substr(0, t1), c.ShareMin) || !ParseShare(share.substr(t1 + 1), c.ShareMax) ||
            !ParseShare(tol.substr(0, t2), c.TolMin) || !ParseShare(tol.substr(t2 + 1), c.TolMax)) {
            problem = "比例不是数字：" + std::string(line);
            return false;
        }
        // Each range is checked only against itself; the share range is not compared with the
        // tolerance range.
        if (c.ShareMin > c.ShareMax || c.TolMin > c.TolMax) {
            problem = "比例范围的最小值大于最大值：" + std::string(line);
            return false;
        }
        Conditions.push_back(std::move(c));
    }
    // Every share a bet can have: d of the N tips, d = 0..N. Judging then
    // looks shares up instead of dividing per bet.
    shares_.resize(Tips.size() + 1);
    // With 8 tips, d = 3 gives 3*100/8 = 37.5, stored as 375000.
    for (std::size_t d = 0; d <= Tips.size(); ++d)
        shares_[d] = RoundShare(static_cast<long double>(d) * 100 / static_cast<long double>(Tips.size()) * 10000);
    return true;
}

void TGroupSpread::Count(const TBinChip& bet, std::array<int, 9>& counts) const {
    counts.fill(0);
    // All eight positions at once: a position hits when its code bits meet.
    std::uint64_t b = 0;
    // One byte per position is loaded into a single word, so all eight positions are tested
    // together.
    std::memcpy(&b, bet.data(), sizeof b);
    for (const TBinChip& tip : Tips) {
        std::uint64_t t = 0;
        std::memcpy(&t, tip.data(), sizeof t);
        std::uint64_t x = b & t;
        // Each bit that is shifted into a byte's lowest bit comes only from the same byte, so the
        // mask leaves one bit per position that hits, and popcount gives 0..8 hits.
        x = (x | x >> 1 | x >> 2 | x >> 3 | x >> 4 | x >> 5 | x >> 6 | x >> 7) & 0x0101010101010101ULL;
        ++counts[static_cast<std::size_t>(std::popcount(x))];
    }
}

std::int64_t TGroupSpread::Share(const std::array<int, 9>& counts, const TMzfbCondition& c) const {
    std::size_t d = 0;
    for (std::size_t k = 0; k < 9; ++k)
        if (c.Flags[k]) d += static_cast<std::size_t>(counts[k]);
    return shares_[d];
}

void TGroupSpread::Evaluate(const TBinChip& bet, int& base, int& super) const {
    base = super = 0;
    std::array<int, 9> counts;
    Count(bet, counts);
    for (const TMzfbCondition& c : Conditions) {
        const std::int64_t share = Share(counts, c);
        // For example, with "5~20|0~30" a share of 25 adds only to base, while 37.5 adds to both
        // base and super.
        if (share >= c.ShareMin && share <= c.ShareMax) continue;
        ++base;
        if (share < c.TolMin || share > c.TolMax) ++super;
    }
}

void TGroupSpread::Explain(const TBinChip& bet, bool listAll, TDebugResult& out) const {
    std::array<int, 9> counts;
    Count(bet, counts);
    for (const TMzfbCondition& c : Conditions) {
        const std::int64_t share = Share(counts, c);
        int state = 0;
        // State 0 is a pass, 1 fails only the share range, and 2 fails the tolerance range too;
        // passing lines are listed only when listAll is set.
        if (share < c.ShareMin || share > c.ShareMax) state = share < c.TolMin || share > c.TolMax ? 2 : 1;
        out.BaseErrors += state > 0;
        out.SuperErrors += state > 1;
        if (state == 0 && !listAll) continue;
        out.Items.push_back({c.Line, ShareText(share), state});
    }
}

} // namespace qdg
