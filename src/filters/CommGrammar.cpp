/*
 * Parses and formats common-filter lines: an optional prefix up to the first '|', then an item
 * name, a colon and bounds.
 */
#include "filters/CommGrammar.h"

#include "core/LotFunc.h"
#include "core/TextUtil.h"
#include "filters/GroupGrammar.h"

namespace qdg {

TParsed<TCommLine> TCommGrammar::Parse(std::string_view text) {
    using P = TParsed<TCommLine>;
    const std::string_view line = TrimView(text);
    std::string_view rest = line;
    TCommLine v;
    // The prefix ends at the first '|' anywhere in the line and is kept as text without checks.
    if (const std::size_t bar = rest.find('|'); bar != std::string_view::npos) {
        v.Prefix = std::string(rest.substr(0, bar));
        rest.remove_prefix(bar + 1);
    }
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos) return P::Refuse(grammar::BadLine(line, "应写作“统计项目:最小值~最大值”"));
    v.Item = std::string(TrimView(rest.substr(0, colon)));
    v.ItemId = TLotFunc::IndexOfName(v.Item);
    if (v.ItemId < 0) return P::Refuse(grammar::BadLine(line, "未知的统计项目“" + v.Item + "”"));
    // Bounds are checked against 0..8 unless ItemRange sets other limits for the item.
    int lowest = 0, highest = 8;
    TGroupGrammar::ItemRange(v.ItemId, lowest, highest);
    if (std::string why = grammar::ParseBounds(rest.substr(colon + 1), lowest, highest, v.Bounds); !why.empty())
        return P::Refuse(grammar::BadLine(line, why));
    return v;
}

std::string TCommGrammar::Format(const TCommLine& v) {
    // The prefix is written back with its "|" only when one was present.
    return (v.Prefix.empty() ? std::string() : v.Prefix + "|") + v.Item + ":" + grammar::FormatBounds(v.Bounds);
}

} // namespace qdg
