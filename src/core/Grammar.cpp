/*
 * Parses and formats the small pieces of a filter condition line: a K|/D| prefix, integer bounds,
 * decimals, Y/n flags, count sets and score lists. Each parser returns an empty string on success
 * and otherwise a message naming the fault. It writes its result through an out parameter, which
 * may hold partial values after a refusal. BadLine wraps such a message into the full text shown
 * for a line, and the Format functions write values back in the form the matching parser reads.
 */
#include "core/Grammar.h"

#include "core/TextUtil.h"

#include <algorithm>
#include <cstdlib>

namespace qdg::grammar {

std::string BadLine(std::string_view line, std::string_view why) {
    return "对不起，过滤条件“" + std::string(line) + "”格式错误：" + std::string(why);
}

std::string TakePrefix(std::string_view& rest, TPrefix& prefix) {
    prefix = TPrefix::None;
    // A prefix exists only when the second character is "|", so "abc" has none and stays whole,
    // while "X|abc" is refused with rest left unchanged.
    if (rest.size() < 2 || rest[1] != '|') return {};
    if (rest[0] == 'K' || rest[0] == 'k')
        prefix = TPrefix::Keep;
    else if (rest[0] == 'D' || rest[0] == 'd')
        prefix = TPrefix::Delete;
    else
        return "前缀只能是“K|”（保留）或“D|”（删除）";
    rest.remove_prefix(2);
    return {};
}

const char* PrefixText(TPrefix prefix) {
    return prefix == TPrefix::Keep ? "K|" : prefix == TPrefix::Delete ? "D|" : "";
}

std::string ParseBounds(std::string_view text, int lowest, int highest, TBounds& out) {
    const std::size_t tilde = text.find('~');
    if (tilde == std::string_view::npos) return "范围应写作“最小值~最大值”";
    // Both halves are trimmed, so " 3 ~ 8 " parses; with lowest 0 and highest 10 it is accepted,
    // "5~2" fails the order check and "0~12" fails the range check.
    if (!TryParseInt(TrimView(text.substr(0, tilde)), out.Min) ||
        !TryParseInt(TrimView(text.substr(tilde + 1)), out.Max))
        return "范围“" + std::string(text) + "”不是整数";
    if (out.Min > out.Max) return "最小值 " + std::to_string(out.Min) + " 大于最大值 " + std::to_string(out.Max);
    if (out.Min < lowest || out.Max > highest)
        return "范围 " + FormatBounds(out) + " 超出 " + std::to_string(lowest) + "~" + std::to_string(highest);
    return {};
}

std::string CheckDecimal(std::string_view text) {
    const std::string_view t = TrimView(text);
    const std::size_t dot = t.find('.');
    // Only digits and at most one dot, and not a lone dot: "3.25" and ".5" pass, while "-1", "1e5"
    // and "1.2.3" do not.
    const bool plain = !t.empty() && t != "." && t.find_first_not_of("0123456789.") == std::string_view::npos &&
                       (dot == std::string_view::npos || t.find('.', dot + 1) == std::string_view::npos);
    if (!plain) return "“" + std::string(t) + "”不是小数";
    const std::string_view whole = t.substr(0, dot);
    // Counts the digits of the whole part after its leading zeros, so "000123.4" counts 3. "0.5"
    // and ".5" count 0, because a missing non-zero position clamps to the part's length.
    const std::size_t digits = whole.size() - std::min(whole.size(), whole.find_first_not_of('0'));
    // The digit count is tested first; the value test then catches 15-digit numbers above
    // kMaxDecimal, such as "100000000000000.5".
    if (digits > 15 || std::strtod(std::string(t).c_str(), nullptr) > kMaxDecimal)
        return "数值 " + std::string(t) + " 过大";
    return {};
}

std::string FormatBounds(const TBounds& b) {
    return std::to_string(b.Min) + "~" + std::to_string(b.Max);
}

std::string ParseFlags(std::string_view text, std::size_t width, std::vector<bool>& out) {
    out.clear();
    // The width is counted in bytes before any flag is checked.
    if (text.size() > width) return "场次标记多于 " + std::to_string(width) + " 个";
    for (char c : text) {
        if (c != 'Y' && c != 'n' && c != 'N') return "场次标记只能是“Y”或“n”";
        // "N" is read as unselected but written back as "n" by FormatFlags.
        out.push_back(c == 'Y');
    }
    return {};
}

std::string FormatFlags(const std::vector<bool>& flags) {
    std::string text;
    for (bool f : flags)
        text += f ? 'Y' : 'n';
    return text;
}

std::vector<bool> FlagsOf(std::string_view checks) {
    std::vector<bool> flags;
    for (char c : checks)
        flags.push_back(c == 'Y');
    return flags;
}

int CountFlags(const std::vector<bool>& flags) {
    int n = 0;
    for (bool f : flags)
        n += f;
    return n;
}

std::string ParseCounts(std::string_view text, TCounts& out) {
    out.reset();
    for (const std::string& piece : SplitText(text, ",")) {
        std::int32_t n = 0;
        if (!TryParseInt(TrimView(piece), n) || n < 0 || n > 255) return "保留值“" + piece + "”不是 0 到 255 的整数";
        // A repeated count sets the same bit, so "1,1,3" equals "1,3".
        out.set(static_cast<std::size_t>(n));
    }
    return {};
}

std::string FormatCounts(const TCounts& counts) {
    std::string text;
    // The bits are walked from 0, which gives ascending order: {3,0,1} is written "0,1,3".
    for (std::size_t n = 0; n < counts.size(); ++n)
        if (counts.test(n)) {
            if (!text.empty()) text += ',';
            text += std::to_string(n);
        }
    return text;
}

std::string ParseScores(std::string_view text, bool dashed, std::vector<TScore>& out) {
    out.clear();
    std::string digits;
    for (const std::string& piece : SplitText(text, "|")) {
        const std::string_view s = TrimView(piece);
        if (s.empty()) continue;
        // A dashed piece must be exactly digit, dash, digit.
        if (dashed && (s.size() != 3 || s[1] != '-')) return "比分“" + std::string(s) + "”应写作“主-客”";
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (dashed && i == 1) continue;
            if (s[i] < '0' || s[i] > '3') return "比分“" + std::string(s) + "”只能由 0 到 3 组成";
            digits += s[i];
        }
    }
    // Digits from all pieces are paired only after collecting, so undashed "1033" and "10|33" both
    // give (1,0) and (3,3), while "103" has an odd count and is refused.
    if (digits.size() % 2) return "比分“" + std::string(text) + "”不成对";
    for (std::size_t i = 0; i < digits.size(); i += 2)
        out.push_back({static_cast<std::uint8_t>(digits[i] - '0'), static_cast<std::uint8_t>(digits[i + 1] - '0')});
    return {};
}

} // namespace qdg::grammar
