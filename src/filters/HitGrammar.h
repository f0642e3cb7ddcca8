#pragma once

#include "filters/Grammar.h"

namespace qdg {

// The hit-count kinds: each line holds a count of positions (0..8) to a range.

// A selection of eight positions as the lines store it ("0(12)3*#..." or the
// comma form): its text as written and its code masks.
struct TSelectionText {
    std::string Text;
    TBinChip Masks{};
};
// Empty when `text` is a selection; else why not.
std::string ParseSelection(std::string_view text, TSelectionText& out);

// "号码个数过滤": "03:2~4", how many positions carry one of the codes.
struct TCodeCountLine {
    std::uint8_t Codes = 0; // bit c for code c
    grammar::TBounds Bounds;
};
struct TCodeCountGrammar {
    using Value = TCodeCountLine;
    static TParsed<TCodeCountLine> Parse(std::string_view line);
    static std::string Format(const TCodeCountLine& value);
};

// "冷门过滤": "(23)(23)...:0~2"; "命中场次过滤": "K|" or "D|", then the same.
// How many positions hit the selection; a delete line fails the bets inside
// the range.
struct THitLine {
    using TPrefix = grammar::TPrefix;
    TPrefix Prefix = TPrefix::None;
    TSelectionText Selection;
    grammar::TBounds Bounds;
    bool IsDelete() const { return Prefix == TPrefix::Delete; }
};
struct TCoolGrammar {
    using Value = THitLine;
    static TParsed<THitLine> Parse(std::string_view line);
    static std::string Format(const THitLine& value);
};
struct TShotNumGrammar {
    using Value = THitLine;
    static TParsed<THitLine> Parse(std::string_view line);
    static std::string Format(const THitLine& value);
};

// "号码遗传过滤": "YC", "JO" or "DX", the history index (the picker's row),
// ":", the pattern of that past draw, ":min~max". JO and DX widen the pattern
// to the codes of the same parity or size.
struct TInheritLine {
    std::string Type; // YC, JO, DX
    int History = 0;
    TSelectionText Pattern;
    grammar::TBounds Bounds;
    // The codes that count as inherited per position.
    TBinChip Masks() const;
};
struct TInheritGrammar {
    using Value = TInheritLine;
    static TParsed<TInheritLine> Parse(std::string_view line);
    static std::string Format(const TInheritLine& value);
};

// "平均命中过滤": a header "2.8~4.8" (the average hits a bet must reach over
// the tips, decimals of up to four places, 0..8), then one tip per line.
struct TShotAvgHeader {
    std::string MinText, MaxText;
    std::int64_t Min = 0, Max = 0; // times 10000
};
struct TShotAvgHeaderGrammar {
    using Value = TShotAvgHeader;
    static TParsed<TShotAvgHeader> Parse(std::string_view line);
    static std::string Format(const TShotAvgHeader& value);
};
// One selection per line: the tips of 平均命中过滤, the bets of 交集滤除 and 交集保留.
struct TSelectionGrammar {
    using Value = TSelectionText;
    static TParsed<TSelectionText> Parse(std::string_view line);
    static std::string Format(const TSelectionText& value) { return value.Text; }
};

} // namespace qdg
