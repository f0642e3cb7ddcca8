/*
 * Parses and formats three kinds of filter lines: position patterns, per-position big/small or
 * odd/even features, and a past-draw difference count. Each Parse trims the line, takes the
 * optional prefix where the kind has one, and refuses with BadLine quoting the trimmed line and
 * the reason; each Format writes the parts back in the order Parse reads them.
 */
#include "filters/PatternGrammar.h"

#include "core/TextUtil.h"
#include "filters/CountTable.h"

namespace qdg {

namespace {

using grammar::BadLine;

} // namespace

TParsed<TFreeLine> TFreeGrammar::Parse(std::string_view text) {
    using P = TParsed<TFreeLine>;
    const std::string_view line = TrimView(text);
    std::string_view rest = line;
    TFreeLine v;
    // TakePrefix consumes the prefix from rest, so ParseSelection sees only the pattern.
    if (std::string why = grammar::TakePrefix(rest, v.Prefix); !why.empty()) return P::Refuse(BadLine(line, why));
    if (std::string why = ParseSelection(rest, v.Pattern); !why.empty()) return P::Refuse(BadLine(line, why));
    // A pattern names all eight positions ("*" for any code).
    if (SelectionPositions(v.Pattern.Text) != 8) return P::Refuse(BadLine(line, "格式应正好八场"));
    return v;
}

std::string TFreeGrammar::Format(const TFreeLine& v) {
    return grammar::PrefixText(v.Prefix) + v.Pattern.Text;
}

TBinChip TEigenLine::Masks() const {
    const bool size = Feature == "数字大小特征";
    // Bit n of a mask stands for code n; zero holds the other two of the four codes, so a
    // position's "1" and "0" masks together make 0b1111, the mask of "*".
    const std::uint8_t one = size ? 0b1100 : 0b1010; // 2, 3 or 1, 3
    const std::uint8_t zero = size ? 0b0011 : 0b0101;
    TBinChip masks{};
    // Positions past the end of Classes keep mask 0 and match no code; Parse always leaves eight.
    for (std::size_t p = 0; p < masks.size() && p < Classes.size(); ++p)
        masks[p] = Classes[p] == '*' ? 0b1111 : Classes[p] == '1' ? one : zero;
    return masks;
}

TParsed<TEigenLine> TEigenGrammar::Parse(std::string_view text) {
    using P = TParsed<TEigenLine>;
    const std::string_view line = TrimView(text);
    std::string_view rest = line;
    TEigenLine v;
    if (std::string why = grammar::TakePrefix(rest, v.Prefix); !why.empty()) return P::Refuse(BadLine(line, why));
    const std::size_t colon = rest.find(':');
    if (colon == std::string_view::npos) return P::Refuse(BadLine(line, "应写作“特征类型:特征”"));
    v.Feature = std::string(TrimView(rest.substr(0, colon)));
    if (v.Feature != "数字大小特征" && v.Feature != "数字奇偶特征")
        return P::Refuse(BadLine(line, "特征类型只能是“数字大小特征”或“数字奇偶特征”"));
    v.Classes = std::string(TrimView(rest.substr(colon + 1)));
    if (v.Classes.size() != 8 || v.Classes.find_first_not_of("01*") != std::string::npos)
        return P::Refuse(BadLine(line, "特征应是八位“1”“0”或“*”"));
    return v;
}

std::string TEigenGrammar::Format(const TEigenLine& v) {
    return grammar::PrefixText(v.Prefix) + v.Feature + ":" + v.Classes;
}

TParsed<TKjRecLine> TKjRecGrammar::Parse(std::string_view text) {
    const std::string_view line = TrimView(text);
    // Only "D" and one digit 0 to 8 pass, so Differences is 0..8 after Parse and Format writes one
    // character back.
    if (line.size() != 2 || line[0] != 'D' || line[1] < '0' || line[1] > '8')
        return TParsed<TKjRecLine>::Refuse(BadLine(line, "应是“D0”到“D8”"));
    return TKjRecLine{line[1] - '0'};
}

std::string TKjRecGrammar::Format(const TKjRecLine& v) {
    std::string text(1, 'D');
    text += static_cast<char>('0' + v.Differences);
    return text;
}

} // namespace qdg
