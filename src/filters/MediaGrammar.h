#pragma once

#include "filters/HitGrammar.h"

#include <utility>

namespace qdg {

// "超级媒体过滤": "Y|name|tip|4-6|2-8|保留", one line per tip: ticked ("Y") or
// not ("n"), the medium, its tip, the range of hits the bet must have against
// it, the wider tolerance range, and "保留" or "删除" (the bets inside the
// hit range are removed).
struct TSupMediaLine {
    bool On = true;
    std::string Medium;
    TSelectionText Tip;
    grammar::TBounds Hits, Tolerance;
    bool Remove = false;
};
struct TSupMediaGrammar {
    using Value = TSupMediaLine;
    static TParsed<TSupMediaLine> Parse(std::string_view line);
    static std::string Format(const TSupMediaLine& value);
    // "4-6" and back, as the lines write a range.
    static std::string FormatRange(const grammar::TBounds& b);
};

// "超级媒体对比过滤": "A|tipA-B|tipB:min~max|min~max", the hits against tip A
// less those against tip B (-8..8) within the first range, or within the
// second at the super level. "媒体同对同错过滤": "TD:A|tipA-B|tipB:min~max",
// how many positions both tips get right ("TD"), wrong ("TC") or alike ("DC").
struct TMediaPairLine {
    std::string Item; // TD, TC, DC for 同对同错; empty for 对比
    std::string NameA, NameB;
    TSelectionText TipA, TipB;
    grammar::TBounds Bounds, Super;
    // 0 same right, 1 same wrong, 2 both.
    int ItemKind() const { return Item == "TC" ? 1 : Item == "DC" ? 2 : 0; }
};
struct TMediaCompGrammar {
    using Value = TMediaPairLine;
    static TParsed<TMediaPairLine> Parse(std::string_view line);
    static std::string Format(const TMediaPairLine& value);
};
struct TSameHitGrammar {
    using Value = TMediaPairLine;
    static TParsed<TMediaPairLine> Parse(std::string_view line);
    static std::string Format(const TMediaPairLine& value);
};

// The first line of both media pair kinds: the dialog's list of media,
// "name|tip,name|tip" (the filters pass over it).
struct TMediaListGrammar {
    using Value = std::vector<std::pair<std::string, std::string>>;
    // Entries without a "|" are passed over, as the filters never read them.
    static Value Parse(std::string_view line);
    static std::string Format(const Value& media);
};

} // namespace qdg
