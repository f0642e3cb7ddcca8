#pragma once

#include "filters/HitGrammar.h"

namespace qdg {

// "定位过滤": "K|" (keep the bets matching) or "D|" or no prefix (remove
// them), then a pattern of eight positions ("*" any code).
struct TFreeLine {
    using TPrefix = grammar::TPrefix;
    TPrefix Prefix = TPrefix::None;
    TSelectionText Pattern;
    bool IsDelete() const { return Prefix != TPrefix::Keep; }
};
struct TFreeGrammar {
    using Value = TFreeLine;
    static TParsed<TFreeLine> Parse(std::string_view line);
    static std::string Format(const TFreeLine& value);
};

// "数字特征过滤": the same prefixes, then "数字大小特征" or "数字奇偶特征", ":",
// and per position "1" (big / odd), "0" (small / even) or "*".
struct TEigenLine {
    grammar::TPrefix Prefix = grammar::TPrefix::None;
    std::string Feature;
    std::string Classes; // eight of 1, 0, *
    bool IsDelete() const { return Prefix != grammar::TPrefix::Keep; }
    // The codes each position matches.
    TBinChip Masks() const;
};
struct TEigenGrammar {
    using Value = TEigenLine;
    static TParsed<TEigenLine> Parse(std::string_view line);
    static std::string Format(const TEigenLine& value);
};

// "开奖历史过滤": "D0" .. "D8", remove the bets that differ from a past draw
// in that many positions.
struct TKjRecLine {
    int Differences = 0;
};
struct TKjRecGrammar {
    using Value = TKjRecLine;
    static TParsed<TKjRecLine> Parse(std::string_view line);
    static std::string Format(const TKjRecLine& value);
};

} // namespace qdg
