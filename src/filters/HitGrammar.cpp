/*
 * Parses and formats the lines of the hit-count kinds: code-count, cool, shot-number,
 * code-inherit, the average-hits header, and bare selections. Each Parse trims its line, splits it
 * at ':' or '~', and checks each piece in order. It returns either the filled value or a refusal
 * that wraps the first reason with BadLine. Each Format writes a value back in the same shape.
 * ParseSelection and SelectionAndBounds are shared by several kinds, and bounds always go through
 * grammar::ParseBounds limited to 0..8.
 */
#include "filters/HitGrammar.h"

#include "core/AChipFunc.h"
#include "core/TextUtil.h"
#include "data/Odds.h"
#include "filters/CountTable.h"

namespace qdg {

namespace {

using grammar::BadLine;

// "selection:min~max" into the line's selection and bounds (0..8).
std::string SelectionAndBounds(std::string_view text, THitLine& v) {
    // The text is split at the first colon.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return "应写作“投注:最小值~最大值”";
    // The selection is checked before the bounds, so the reason names the first bad part.
    if (std::string why = ParseSelection(text.substr(0, colon), v.Selection); !why.empty()) return why;
    return grammar::ParseBounds(text.substr(colon + 1), 0, 8, v.Bounds);
}

} // namespace

// An empty string means success, which is why callers test !empty() for failure. out is written
// only on success.
std::string ParseSelection(std::string_view text, TSelectionText& out) {
    const std::string_view s = TrimView(text);
    if (!IsSelectionText(s)) return "“" + std::string(s) + "”不是八场的投注";
    out.Text = std::string(s);
    out.Masks = TAChipFunc::TextToChip(s);
    return {};
}

// ---- 号码个数过滤 ----

TParsed<TCodeCountLine> TCodeCountGrammar::Parse(std::string_view text) {
    using P = TParsed<TCodeCountLine>;
    const std::string_view line = TrimView(text);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return P::Refuse(BadLine(line, "应写作“号码:最小值~最大值”"));
    TCodeCountLine v;
    // Each character before the colon sets the bit of its code. For example, "03" sets bits 0 and
    // 3, giving 9. Repeated codes are harmless, and an empty code part leaves Codes at 0, which is
    // refused below.
    for (char c : line.substr(0, colon)) {
        if (c < '0' || c > '3') return P::Refuse(BadLine(line, "号码只能是 0 到 3"));
        v.Codes |= static_cast<std::uint8_t>(1u << (c - '0'));
    }
    if (!v.Codes) return P::Refuse(BadLine(line, "没有选择号码"));
    if (std::string why = grammar::ParseBounds(line.substr(colon + 1), 0, 8, v.Bounds); !why.empty())
        return P::Refuse(BadLine(line, why));
    return v;
}

std::string TCodeCountGrammar::Format(const TCodeCountLine& v) {
    return TAChipFunc::CodesOfMask(v.Codes) + ":" + grammar::FormatBounds(v.Bounds);
}

// ---- 冷门过滤, 命中场次过滤 ----

TParsed<THitLine> TCoolGrammar::Parse(std::string_view text) {
    const std::string_view line = TrimView(text);
    THitLine v;
    if (std::string why = SelectionAndBounds(line, v); !why.empty())
        return TParsed<THitLine>::Refuse(BadLine(line, why));
    return v;
}

std::string TCoolGrammar::Format(const THitLine& v) {
    return v.Selection.Text + ":" + grammar::FormatBounds(v.Bounds);
}

TParsed<THitLine> TShotNumGrammar::Parse(std::string_view text) {
    const std::string_view line = TrimView(text);
    THitLine v;
    std::string_view rest = line;
    // TakePrefix consumes "K|" or "D|" from rest. A line with no prefix is refused even if
    // TakePrefix reported nothing wrong, so shot-number lines must name keep or delete.
    const std::string why = grammar::TakePrefix(rest, v.Prefix);
    if (!why.empty() || v.Prefix == THitLine::TPrefix::None)
        return TParsed<THitLine>::Refuse(BadLine(line, "应以“K|”（保留）或“D|”（删除）开头"));
    if (std::string why2 = SelectionAndBounds(rest, v); !why2.empty())
        return TParsed<THitLine>::Refuse(BadLine(line, why2));
    return v;
}

std::string TShotNumGrammar::Format(const THitLine& v) {
    return (v.IsDelete() ? "D|" : "K|") + TCoolGrammar::Format(v); // the prefix is never left out
}

// ---- 号码遗传过滤 ----

TBinChip TInheritLine::Masks() const {
    // JO widens to the same parity and DX to the same size, while YC keeps the pattern as drawn.
    return Type == "JO"   ? TAChipFunc::WidenParity(Pattern.Masks)
           : Type == "DX" ? TAChipFunc::WidenSize(Pattern.Masks)
                          : Pattern.Masks;
}

TParsed<TInheritLine> TInheritGrammar::Parse(std::string_view text) {
    using P = TParsed<TInheritLine>;
    const std::string_view line = TrimView(text);
    TInheritLine v;
    // substr clamps on short lines, so a line under two characters simply fails the type check.
    v.Type = std::string(line.substr(0, 2));
    if (v.Type != "YC" && v.Type != "JO" && v.Type != "DX") return P::Refuse(BadLine(line, "应以“YC”“JO”或“DX”开头"));
    const std::size_t first = line.find(':');
    // The second colon is searched for only when a first one exists. A missing first colon carries
    // npos through and is refused.
    const std::size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
    if (second == std::string_view::npos) return P::Refuse(BadLine(line, "应写作“类型期号:开奖号码:最小值~最大值”"));
    // The history index is the text between the two-letter type and the first colon. For example,
    // "YC3:..." gives History 3. Negative values are refused.
    if (!TryParseInt(line.substr(2, first - 2), v.History) || v.History < 0)
        return P::Refuse(BadLine(line, "历史期号序号应是不小于 0 的整数"));
    if (std::string why = ParseSelection(line.substr(first + 1, second - first - 1), v.Pattern); !why.empty())
        return P::Refuse(BadLine(line, why));
    if (std::string why = grammar::ParseBounds(line.substr(second + 1), 0, 8, v.Bounds); !why.empty())
        return P::Refuse(BadLine(line, why));
    return v;
}

std::string TInheritGrammar::Format(const TInheritLine& v) {
    return v.Type + std::to_string(v.History) + ":" + v.Pattern.Text + ":" + grammar::FormatBounds(v.Bounds);
}

// ---- 平均命中过滤 ----

TParsed<TShotAvgHeader> TShotAvgHeaderGrammar::Parse(std::string_view text) {
    using P = TParsed<TShotAvgHeader>;
    const std::string_view line = TrimView(text);
    // The header is split at its first '~'.
    const std::size_t tilde = line.find('~');
    if (tilde == std::string_view::npos) return P::Refuse(BadLine(line, "平均命中范围应写作“最小值~最大值”"));
    TShotAvgHeader v;
    v.MinText = std::string(TrimView(line.substr(0, tilde)));
    v.MaxText = std::string(TrimView(line.substr(tilde + 1)));
    // Empty sides are refused before conversion. ToFixed gives values times 10000, so "2.8"
    // becomes 28000.
    if (v.MinText.empty() || v.MaxText.empty() || !TEuroBet::ToFixed(v.MinText, v.Min) ||
        !TEuroBet::ToFixed(v.MaxText, v.Max))
        return P::Refuse(BadLine(line, "平均命中范围应是两个小数"));
    if (v.Min > v.Max) return P::Refuse(BadLine(line, "最小值 " + v.MinText + " 大于最大值 " + v.MaxText));
    // 80000 is eight hits times 10000, the most a bet can score.
    if (v.Min < 0 || v.Max > 80000) return P::Refuse(BadLine(line, "平均命中范围超出 0~8"));
    return v;
}

std::string TShotAvgHeaderGrammar::Format(const TShotAvgHeader& v) {
    return v.MinText + "~" + v.MaxText;
}

// The text is not trimmed here, because ParseSelection trims for itself. The refusal quotes the
// trimmed line.
TParsed<TSelectionText> TSelectionGrammar::Parse(std::string_view text) {
    TSelectionText v;
    if (std::string why = ParseSelection(text, v); !why.empty())
        return TParsed<TSelectionText>::Refuse(BadLine(TrimView(text), why));
    return v;
}

} // namespace qdg
