#pragma once

#include "filters/Grammar.h"

namespace qdg {

// A group filter's line "[K|D|]item:YYnnYYnn:min~max": a statistic of the
// common filter over a group of positions. A keep line ("K|" or none) fails
// bets outside the range, a delete line ("D|") bets inside it. The bounds lie
// in the statistic's own range.
struct TGroupLine {
    using TPrefix = grammar::TPrefix;
    TPrefix Prefix = TPrefix::None;
    std::string Item;
    int ItemId = 0;
    std::vector<bool> Positions; // up to 8 flags
    grammar::TBounds Bounds;
    bool IsDelete() const { return Prefix == TPrefix::Delete; }
};

struct TGroupGrammar {
    using Value = TGroupLine;
    static TParsed<TGroupLine> Parse(std::string_view line);
    static std::string Format(const TGroupLine& value);
    // The range of a statistic's value (0..8 for one the catalogue has no range for).
    static void ItemRange(int itemId, int& lowest, int& highest);
};

} // namespace qdg
