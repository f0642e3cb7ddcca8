/*
 * Reads and writes a group filter line "[K|D|]item:flags:min~max". After the optional keep/delete
 * prefix, the text before the first colon must name a catalogue statistic, the text between the
 * two colons gives up to eight position flags, and the rest gives bounds that must lie in that
 * statistic's value range; Format rebuilds the line from the parsed parts.
 */
#include "filters/GroupGrammar.h"

#include "core/LotFunc.h"
#include "core/TextUtil.h"

namespace qdg {

void TGroupGrammar::ItemRange(int itemId, int& lowest, int& highest) {
    // The defaults 0..8 stand when the catalogue gives no range for the item.
    lowest = 0;
    highest = 8;
    TLotFunc::IndexRange(itemId, false, lowest, highest);
    if (itemId == 22) highest = 12; // four matches of 3:0 reach it; the catalogue states the dialogs' 8
}

TParsed<TGroupLine> TGroupGrammar::Parse(std::string_view text) {
    using P = TParsed<TGroupLine>;
    const std::string_view line = TrimView(text);
    std::string_view rest = line;
    TGroupLine v;
    // The prefix is consumed from rest, so the colon search below starts after it.
    if (std::string why = grammar::TakePrefix(rest, v.Prefix); !why.empty())
        return P::Refuse(grammar::BadLine(line, why));
    const std::size_t colon = rest.find(':');
    // Only the first two colons split the line; any later colon stays in the bounds text.
    const std::size_t colon2 = colon == std::string_view::npos ? colon : rest.find(':', colon + 1);
    if (colon2 == std::string_view::npos)
        return P::Refuse(grammar::BadLine(line, "应写作“统计项目:分组:最小值~最大值”"));
    v.Item = std::string(rest.substr(0, colon));
    // A negative id means the name is not in the catalogue.
    v.ItemId = TLotFunc::IndexOfName(v.Item);
    if (v.ItemId < 0) return P::Refuse(grammar::BadLine(line, "未知的统计项目“" + v.Item + "”"));
    // At most eight flags are accepted, one per position.
    if (std::string why = grammar::ParseFlags(rest.substr(colon + 1, colon2 - colon - 1), 8, v.Positions); !why.empty())
        return P::Refuse(grammar::BadLine(line, why));
    int lowest = 0, highest = 8;
    ItemRange(v.ItemId, lowest, highest);
    if (std::string why = grammar::ParseBounds(rest.substr(colon2 + 1), lowest, highest, v.Bounds); !why.empty())
        return P::Refuse(grammar::BadLine(line, why));
    return v;
}

std::string TGroupGrammar::Format(const TGroupLine& v) {
    // The item is written back as it was typed, with the prefix, flags and bounds in their
    // formatted forms.
    return grammar::PrefixText(v.Prefix) + v.Item + ":" + grammar::FormatFlags(v.Positions) + ":" +
           grammar::FormatBounds(v.Bounds);
}

} // namespace qdg
