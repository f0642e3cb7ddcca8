#pragma once

#include "filters/HitGrammar.h"

namespace qdg {

// "命中组合过滤": "tip| tip|:2,5", the tips (one compound bet each), then the
// hit counts (0..8) that some tip must reach.
struct THitCombLine {
    std::vector<TSelectionText> Tips;
    grammar::TCounts Counts;
};
struct THitCombGrammar {
    using Value = THitCombLine;
    static TParsed<THitCombLine> Parse(std::string_view line);
    static std::string Format(const THitCombLine& value);
};

// "特征串过滤": "[K|D|]pattern:min~max", how often a run of codes (one to
// eight of 0..3) appears in a bet's text.
struct TCharacterLine {
    using TPrefix = grammar::TPrefix;
    TPrefix Prefix = TPrefix::None;
    std::string Pattern;
    grammar::TBounds Bounds;
    bool IsDelete() const { return Prefix == TPrefix::Delete; }
};
struct TCharacterGrammar {
    using Value = TCharacterLine;
    static TParsed<TCharacterLine> Parse(std::string_view line);
    static std::string Format(const TCharacterLine& value);
};

// "单注组合特征过滤": "SUM:奇数" or "SUM:偶数" (remove the bets whose code sum is
// of that parity), or "CaCb:relation" (remove the bets whose count of code a
// stands in the relation to the count of code b).
struct TChipCombLine {
    bool Sum = false;
    bool Odd = false;
    char First = '0', Second = '0';
    int Relation = 0; // 0 >, 1 >=, 2 <, 3 <=, 4 =, 5 !=
};
struct TChipCombGrammar {
    using Value = TChipCombLine;
    static TParsed<TChipCombLine> Parse(std::string_view line);
    static std::string Format(const TChipCombLine& value);
    // "大于", "大于等于", "小于", "小于等于", "等于", "不等于".
    static const char* RelationName(int relation);
};

// "历史指标排除过滤": "G" and how many draws back (0 the last one), ":", an
// indicator: remove the bets that share that draw's value of it.
struct THisItemLine {
    int Back = 0;
    std::string Item;
    int ItemId = 0;
};
struct THisItemGrammar {
    using Value = THisItemLine;
    static TParsed<THisItemLine> Parse(std::string_view line);
    static std::string Format(const THisItemLine& value);
};

} // namespace qdg
