/*
 * Text grammars for four filter line kinds. Each Parse trims the line, checks its shape and
 * returns either the parsed value or a refusal built by BadLine with a reason. Each Format writes
 * a value back in the form Parse reads. Every Parse splits a line at the first ':' only.
 */
#include "filters/ComboGrammar.h"

#include "core/LotFunc.h"
#include "core/TextUtil.h"

namespace qdg {

namespace {

using grammar::BadLine;

// Indexed by relation code, in the order TEntry and Holds use; the names are distinct, so an exact
// match finds at most one.
constexpr const char* kRelations[6] = {"大于", "大于等于", "小于", "小于等于", "等于", "不等于"};

} // namespace

// ---- 命中组合过滤 ----

TParsed<THitCombLine> THitCombGrammar::Parse(std::string_view text) {
    using P = TParsed<THitCombLine>;
    const std::string_view line = TrimView(text);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return P::Refuse(BadLine(line, "应写作“投注|投注|:命中个数”"));
    THitCombLine v;
    // Tips are the pieces between '|' before the colon; empty pieces, such as the one after a
    // trailing '|', are skipped.
    for (const std::string& tip : SplitText(line.substr(0, colon), "|")) {
        if (TrimView(tip).empty()) continue;
        v.Tips.emplace_back();
        if (std::string why = ParseSelection(tip, v.Tips.back()); !why.empty()) return P::Refuse(BadLine(line, why));
    }
    if (v.Tips.empty()) return P::Refuse(BadLine(line, "没有媒体推荐投注"));
    if (std::string why = grammar::ParseCounts(line.substr(colon + 1), v.Counts); !why.empty())
        return P::Refuse(BadLine(line, why));
    if (v.Counts.none()) return P::Refuse(BadLine(line, "没有命中个数"));
    // Hit counts must stay 0..8, the range the filter's 32-bit mask and its Explain loop cover.
    if ((v.Counts >> 9).any()) return P::Refuse(BadLine(line, "命中个数只能是 0 到 8"));
    return v;
}

std::string THitCombGrammar::Format(const THitCombLine& v) {
    std::string text;
    for (std::size_t i = 0; i < v.Tips.size(); ++i) {
        text += v.Tips[i].Text;
        // Tips are separated by "| " and the last gets a bare "|", giving "A| B|:" before the
        // counts.
        text += i + 1 < v.Tips.size() ? "| " : "|";
    }
    return text + ":" + grammar::FormatCounts(v.Counts);
}

// ---- 特征串过滤 ----

TParsed<TCharacterLine> TCharacterGrammar::Parse(std::string_view text) {
    using P = TParsed<TCharacterLine>;
    const std::string_view line = TrimView(text);
    std::string_view rest = line;
    TCharacterLine v;
    if (std::string why = grammar::TakePrefix(rest, v.Prefix); !why.empty()) return P::Refuse(BadLine(line, why));
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos) return P::Refuse(BadLine(line, "应写作“特征串:最小值~最大值”"));
    // The prefix is taken first; the pattern is what lies between it and the colon, trimmed.
    v.Pattern = std::string(TrimView(rest.substr(0, colon)));
    if (v.Pattern.empty() || v.Pattern.size() > 8 || v.Pattern.find_first_not_of("0123") != std::string::npos)
        return P::Refuse(BadLine(line, "特征串应是一到八个 0 到 3 的号码"));
    if (std::string why = grammar::ParseBounds(rest.substr(colon + 1), 0, 8, v.Bounds); !why.empty())
        return P::Refuse(BadLine(line, why));
    return v;
}

std::string TCharacterGrammar::Format(const TCharacterLine& v) {
    return grammar::PrefixText(v.Prefix) + v.Pattern + ":" + grammar::FormatBounds(v.Bounds);
}

// ---- 单注组合特征过滤 ----

const char* TChipCombGrammar::RelationName(int relation) {
    // Out-of-range codes fall back to 0, 大于.
    return kRelations[relation >= 0 && relation < 6 ? relation : 0];
}

TParsed<TChipCombLine> TChipCombGrammar::Parse(std::string_view text) {
    using P = TParsed<TChipCombLine>;
    const std::string_view line = TrimView(text);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return P::Refuse(BadLine(line, "应写作“项目:取值”"));
    const std::string_view key = TrimView(line.substr(0, colon));
    const std::string_view value = TrimView(line.substr(colon + 1));
    TChipCombLine v;
    if (key == "SUM") {
        v.Sum = true;
        if (value != "奇数" && value != "偶数") return P::Refuse(BadLine(line, "积分和只能是“奇数”或“偶数”"));
        v.Odd = value == "奇数";
        return v;
    }
    // Any other key must be exactly C, a code 0..3, C, a code 0..3, as in "C3C0"; First and Second
    // keep the digit characters.
    if (key.size() != 4 || key[0] != 'C' || key[2] != 'C' || key[1] < '0' || key[1] > '3' || key[3] < '0' ||
        key[3] > '3')
        return P::Refuse(BadLine(line, "项目只能是“SUM”或“C3C0”这样的号码个数比较"));
    v.First = key[1];
    v.Second = key[3];
    // -1 marks no match; the loop leaves the matching index, and without one the line is refused.
    v.Relation = -1;
    for (int r = 0; r < 6; ++r)
        if (value == kRelations[r]) v.Relation = r;
    if (v.Relation < 0) return P::Refuse(BadLine(line, "比较只能是大于、大于等于、小于、小于等于、等于或不等于"));
    return v;
}

std::string TChipCombGrammar::Format(const TChipCombLine& v) {
    if (v.Sum) return std::string("SUM:") + (v.Odd ? "奇数" : "偶数");
    // Rebuilds a line such as "C3C0:大于" from the stored characters and relation.
    return std::string{'C', v.First, 'C', v.Second, ':'} + RelationName(v.Relation);
}

// ---- 历史指标排除过滤 ----

TParsed<THisItemLine> THisItemGrammar::Parse(std::string_view text) {
    using P = TParsed<THisItemLine>;
    const std::string_view line = TrimView(text);
    const std::size_t colon = line.find(':');
    if (line.empty() || line[0] != 'G' || colon == std::string_view::npos)
        return P::Refuse(BadLine(line, "应写作“G期数:统计项目”"));
    THisItemLine v;
    // The digits between G and the colon; line[0] is G, so colon is at least 1 and the length
    // never wraps; "G0:进球和值" gives Back 0.
    if (!TryParseInt(line.substr(1, colon - 1), v.Back) || v.Back < 0)
        return P::Refuse(BadLine(line, "往前的期数应是不小于 0 的整数"));
    v.Item = std::string(TrimView(line.substr(colon + 1)));
    // A negative id means the name is unknown.
    v.ItemId = TLotFunc::IndexOfName(v.Item);
    if (v.ItemId < 0) return P::Refuse(BadLine(line, "未知的统计项目“" + v.Item + "”"));
    return v;
}

// Writes G, Back, the colon and the item name as stored.
std::string THisItemGrammar::Format(const THisItemLine& v) {
    std::string text(1, 'G');
    text += std::to_string(v.Back);
    text += ':';
    return text + v.Item;
}

} // namespace qdg
