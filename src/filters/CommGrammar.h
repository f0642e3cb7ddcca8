#pragma once

#include "filters/Grammar.h"

namespace qdg {

// A line of "常用过滤": "item:min~max" (lines joined by ";"), the range a
// statistic of the whole bet must lie in. Text up to a "|" in front is
// carried along unread, as older files wrote it.
struct TCommLine {
    std::string Prefix; // without its "|"; empty when there is none
    std::string Item;
    int ItemId = 0;
    grammar::TBounds Bounds;
};
struct TCommGrammar {
    using Value = TCommLine;
    static TParsed<TCommLine> Parse(std::string_view line);
    static std::string Format(const TCommLine& value);
};

} // namespace qdg
