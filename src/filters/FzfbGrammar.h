#pragma once

#include "filters/Grammar.h"

namespace qdg {

// "批量分组分布过滤": "min-max|file|file…", a group of group-distribution
// ".flt" files and how many of them (0 .. their number) may reject a bet.
struct TFzfbGroupLine {
    grammar::TBounds Rejections;
    std::vector<std::string> Files;
};
struct TFzfbGroupGrammar {
    using Value = TFzfbGroupLine;
    static TParsed<TFzfbGroupLine> Parse(std::string_view line);
    static std::string Format(const TFzfbGroupLine& value);
};

} // namespace qdg
