/*
 * Parses and formats the settings lines of the three odds filters. Condition lines
 * "K|item:flags:min~max" become TOddsLine through grammar::ParseFlags and ParseDecimalRange. The
 * odds header is stored with "|" for ";" and read back by the reverse swap. The one-line
 * win/draw/loss settings split on "," into optional leading odds followed by PLH and PL1..PL3
 * parts. Each Parse reports a bad line as a refusal with the line and a reason, and each Format
 * writes the bounds back in the text they were given.
 */
#include "filters/OddsGrammar.h"

#include "core/LotFunc.h"
#include "core/TextUtil.h"
#include "data/Odds.h"
#include "filters/OddsFilters.h"

namespace qdg {

namespace {

using grammar::BadLine;

// "min~max" of decimals; `even` rounds halves to even, else away from zero.
std::string ParseDecimalRange(std::string_view text, bool even, TDecimalBound& min, TDecimalBound& max) {
    // The text splits at the first "~"; anything after it belongs to the max part.
    const std::size_t tilde = text.find('~');
    if (tilde == std::string_view::npos) return "范围应写作“最小值~最大值”";
    // Each half is checked, then stored both as trimmed text and as a fixed-point value.
    for (auto [part, bound] : {std::pair{text.substr(0, tilde), &min}, std::pair{text.substr(tilde + 1), &max}}) {
        if (std::string why = grammar::CheckDecimal(part); !why.empty()) return why;
        bound->Text = std::string(TrimView(part));
        // The kinds' own conversions, now that the text is known to be a plain decimal in range.
        if (!(even ? TOddsFilter::ToFixedEven(bound->Text, bound->Fixed)
                   : TEuroBet::ToFixed(bound->Text, bound->Fixed)))
            return "“" + bound->Text + "”不是小数";
    }
    // Equal bounds are accepted, a one-value range.
    if (min.Fixed > max.Fixed) return "最小值 " + min.Text + " 大于最大值 " + max.Text;
    return {};
}

} // namespace

// ---- 进球数赔率过滤, 波胆赔率过滤 ----

bool TOddsHeaderGrammar::IsCondition(std::string_view firstLine) {
    const std::string_view first = TrimView(firstLine);
    // Needs at least three characters, "|" second and a ":" anywhere. The first character is not
    // checked, so any "x|…:…" counts.
    return first.size() > 2 && first[1] == '|' && first.find(':') != std::string_view::npos;
}

namespace {
std::string Swapped(std::string_view text, char from, char to) {
    // The text is trimmed first, then every `from` character is replaced.
    std::string out(TrimView(text));
    for (char& c : out)
        if (c == from) c = to;
    return out;
}
} // namespace

std::string TOddsHeaderGrammar::Store(std::string_view odds) {
    return Swapped(odds, ';', '|');
}

std::string TOddsHeaderGrammar::Read(std::string_view stored) {
    return Swapped(stored, '|', ';');
}

bool TOddsHeaderGrammar::HasZeroOdds(std::string_view odds, TOddsKind kind) {
    if (kind == TOddsKind::GoalCount)
        return odds.starts_with("0,") || odds.find(",0,") != std::string_view::npos ||
               odds.find(",0;") != std::string_view::npos || odds.find(";0,") != std::string_view::npos ||
               odds.ends_with(",0");
    // A score odds follows its score after "-", so "-0" ending a field is a zero.
    return odds.find("-0,") != std::string_view::npos || odds.find("-0;") != std::string_view::npos ||
           odds.ends_with("-0");
}

TParsed<TOddsLine> TOddsLineGrammar::Parse(std::string_view text, std::size_t width) {
    using P = TParsed<TOddsLine>;
    const std::string_view line = TrimView(text);
    TOddsLine v;
    // The first character must be K, k, D or d, followed by "|".
    if (line.size() < 2 || line[1] != '|' || std::string_view("KkDd").find(line[0]) == std::string_view::npos)
        return P::Refuse(BadLine(line, "应以“K|”（保留）或“D|”（删除）开头"));
    v.Remove = line[0] == 'D' || line[0] == 'd';
    const std::string_view rest = line.substr(2);
    const std::size_t colon = rest.find(':');
    // Both colons are required, the second searched after the first.
    const std::size_t second = colon == std::string_view::npos ? colon : rest.find(':', colon + 1);
    if (second == std::string_view::npos) return P::Refuse(BadLine(line, "应写作“K|统计项目:场次:最小值~最大值”"));
    // The item is kept as written before the first colon; only its id is checked.
    v.Item = std::string(rest.substr(0, colon));
    v.ItemId = TLotFunc::IndexOfName(v.Item);
    if (v.ItemId != 91 && v.ItemId != 92 && v.ItemId != 93)
        return P::Refuse(BadLine(line, "统计项目只能是“赔率和”“赔率积”或“赔率均值”"));
    if (std::string why = grammar::ParseFlags(rest.substr(colon + 1, second - colon - 1), width, v.Places);
        !why.empty())
        return P::Refuse(BadLine(line, why));
    // These bounds round halves to even, as ToFixedEven does; the PLH bounds below round away from
    // zero.
    if (std::string why = ParseDecimalRange(rest.substr(second + 1), true, v.Min, v.Max); !why.empty())
        return P::Refuse(BadLine(line, why));
    return v;
}

std::string TOddsLineGrammar::Format(const TOddsLine& v) {
    // Lowercase "k|" or "d|" is written back as uppercase.
    return (v.Remove ? "D|" : "K|") + v.Item + ":" + grammar::FormatFlags(v.Places) + ":" + v.Min.Text + "~" +
           v.Max.Text;
}

// ---- 胜负赔率过滤 ----

TParsed<TEuroBetSettings> TEuroBetGrammar::Parse(std::string_view text) {
    using P = TParsed<TEuroBetSettings>;
    const std::string_view line = TrimView(text);
    TEuroBetSettings v;
    std::vector<std::string> items = SplitText(line, ",");
    // Without odds the line starts with its first part, or with "," and it.
    if (!items.empty() && TrimView(items.front()).empty()) {
        items.erase(items.begin());
    } else if (!items.empty() && TrimView(items.front()).rfind("PL", 0) != 0) {
        v.Odds = std::string(TrimView(items.front()));
        // Odds shorter than seven characters are refused before being parsed.
        if (v.Odds.size() < 7) return P::Refuse(BadLine(line, "赔率数据不完整"));
        // Read as the filter reads them: twelve odds, each in 1.00..10000.00.
        const TBet310Odds odds = TEuroBet::ParseBet310(v.Odds);
        for (const auto& match : odds)
            for (TOdds o : match)
                if (o <= 0) return P::Refuse(BadLine(line, "赔率数据不完整"));
        if (std::string why = TEuroBet::RangeProblem(odds); !why.empty()) return P::Refuse(BadLine(line, why));
        items.erase(items.begin());
    }
    for (const std::string& item : items) {
        // Empty parts, such as one after a trailing ",", are skipped.
        if (TrimView(item).empty()) continue;
        const std::size_t colon = item.find(':');
        const std::string name(TrimView(std::string_view(item).substr(0, colon)));
        if (colon == std::string::npos) return P::Refuse(BadLine(line, "条件“" + item + "”应写作“名称:取值”"));
        const std::string_view value = TrimView(std::string_view(item).substr(colon + 1));
        // A repeated name overwrites the earlier part of that name.
        if (name == "PLH") {
            if (std::string why = ParseDecimalRange(value, false, v.SumMin, v.SumMax); !why.empty())
                return P::Refuse(BadLine(line, why));
            v.SumOn = true;
        } else if (name == "PL1" || name == "PL2" || name == "PL3") {
            // PL1 maps to 0, PL2 to 1, PL3 to 2.
            const std::size_t k = static_cast<std::size_t>(name[2] - '1');
            // Up to nine flags, one per hit count from 0 to 8; an empty value passes this check.
            if (value.size() > 9 || value.find_first_not_of("Yn") != std::string_view::npos)
                return P::Refuse(BadLine(line, "“" + name + "”的命中场数标记只能是“Y”或“n”"));
            v.RankOn[k] = true;
            v.RankHits[k] = std::string(value);
        } else {
            return P::Refuse(BadLine(line, "未知的条件“" + name + "”"));
        }
    }
    // At least one part must be on.
    if (!v.SumOn && !v.RankOn[0] && !v.RankOn[1] && !v.RankOn[2]) return P::Refuse(BadLine(line, "没有过滤条件"));
    return v;
}

std::string TEuroBetGrammar::Format(const TEuroBetSettings& v) {
    std::string text = v.Odds;
    // A "," is written only between parts, so settings without odds start directly with their
    // first part.
    const auto part = [&text](const std::string& item) { text += (text.empty() ? "" : ",") + item; };
    if (v.SumOn) part("PLH:" + v.SumMin.Text + "~" + v.SumMax.Text);
    for (std::size_t k = 0; k < 3; ++k)
        if (v.RankOn[k]) part("PL" + std::to_string(k + 1) + ":" + v.RankHits[k]);
    return text;
}

} // namespace qdg
