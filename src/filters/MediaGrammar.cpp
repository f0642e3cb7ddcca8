/*
 * Parses and formats the text lines of the super media, media comparison and same-hit filters and
 * the dialog's media list, each Parse returning the value or a refusal built by BadLine from the
 * trimmed line and a reason. Range fields go through grammar::ParseBounds with each kind's limits:
 * 0..8 for hits, tolerance and same-hit counts, -8..8 for comparison differences. The pair helpers
 * serve both the comparison and the same-hit grammars, and each Format writes the shape its Parse
 * reads.
 */
#include "filters/MediaGrammar.h"

#include "core/TextUtil.h"

namespace qdg {

namespace {

using grammar::BadLine;

// "4-6" within 0..8.
std::string DashRange(std::string_view text, grammar::TBounds& b) {
    const std::string_view t = TrimView(text);
    // Searching from index 1 leaves a leading minus with the minimum; the range then goes to
    // ParseBounds in its "min~max" form, so "4-6" becomes "4~6", bounded to 0..8.
    const std::size_t dash = t.find('-', 1);
    if (dash == std::string_view::npos) return "范围“" + std::string(t) + "”应写作“最小值-最大值”";
    std::string tilde(t);
    tilde[dash] = '~';
    return grammar::ParseBounds(tilde, 0, 8, b);
}

// "A|tipA-B|tipB": the names and tips of the two media.
std::string ParsePair(std::string_view text, TMediaPairLine& v) {
    const std::size_t bar1 = text.find('|');
    // Each separator is sought only after the previous one, and a missing one carries npos
    // forward, so any absence reaches the single check below.
    const std::size_t dash = bar1 == std::string_view::npos ? bar1 : text.find('-', bar1 + 1);
    const std::size_t bar2 = dash == std::string_view::npos ? dash : text.find('|', dash + 1);
    if (bar2 == std::string_view::npos) return "应写作“媒体A|投注-媒体B|投注”";
    // For "A|t1-B|t2": NameA is "A", tip A "t1" (between the first '|' and the '-' after it),
    // NameB "B" and tip B "t2"; tip A therefore holds no '-'.
    v.NameA = std::string(TrimView(text.substr(0, bar1)));
    v.NameB = std::string(TrimView(text.substr(dash + 1, bar2 - dash - 1)));
    if (std::string why = ParseSelection(text.substr(bar1 + 1, dash - bar1 - 1), v.TipA); !why.empty()) return why;
    return ParseSelection(text.substr(bar2 + 1), v.TipB);
}

std::string FormatPair(const TMediaPairLine& v) {
    // Writes each tip's stored Text rather than re-rendering its masks.
    return v.NameA + "|" + v.TipA.Text + "-" + v.NameB + "|" + v.TipB.Text;
}

} // namespace

// ---- 超级媒体过滤 ----

std::string TSupMediaGrammar::FormatRange(const grammar::TBounds& b) {
    return std::to_string(b.Min) + "-" + std::to_string(b.Max);
}

TParsed<TSupMediaLine> TSupMediaGrammar::Parse(std::string_view text) {
    using P = TParsed<TSupMediaLine>;
    const std::string_view line = TrimView(text);
    const std::vector<std::string> f = SplitText(line, "|");
    // Exactly six '|'-separated fields, or the line is refused.
    if (f.size() != 6) return P::Refuse(BadLine(line, "应写作“Y|媒体|投注|命中范围|容错范围|保留”"));
    TSupMediaLine v;
    const std::string_view on = TrimView(f[0]);
    // The state letter's case is ignored; only Y and y switch the line on.
    if (on != "Y" && on != "y" && on != "n" && on != "N") return P::Refuse(BadLine(line, "状态只能是“Y”或“n”"));
    v.On = on == "Y" || on == "y";
    v.Medium = std::string(TrimView(f[1]));
    if (std::string why = ParseSelection(f[2], v.Tip); !why.empty()) return P::Refuse(BadLine(line, why));
    if (std::string why = DashRange(f[3], v.Hits); !why.empty()) return P::Refuse(BadLine(line, why));
    if (std::string why = DashRange(f[4], v.Tolerance); !why.empty()) return P::Refuse(BadLine(line, why));
    const std::string_view op = TrimView(f[5]);
    if (op != "保留" && op != "删除") return P::Refuse(BadLine(line, "操作只能是“保留”或“删除”"));
    v.Remove = op == "删除";
    return v;
}

std::string TSupMediaGrammar::Format(const TSupMediaLine& v) {
    // An off line is always written "n", whatever case it was read with.
    return std::string(v.On ? "Y|" : "n|") + v.Medium + "|" + v.Tip.Text + "|" + FormatRange(v.Hits) + "|" +
           FormatRange(v.Tolerance) + "|" + (v.Remove ? "删除" : "保留");
}

// ---- 超级媒体对比过滤 ----

TParsed<TMediaPairLine> TMediaCompGrammar::Parse(std::string_view text) {
    using P = TParsed<TMediaPairLine>;
    const std::string_view line = TrimView(text);
    const std::size_t bar = line.find('|');
    // The colon is sought from the first '|', so a colon inside name A does not end the pair.
    const std::size_t colon = bar == std::string_view::npos ? bar : line.find(':', bar);
    if (colon == std::string_view::npos) return P::Refuse(BadLine(line, "应写作“媒体A|投注-媒体B|投注:范围|范围”"));
    TMediaPairLine v;
    if (std::string why = ParsePair(line.substr(0, colon), v); !why.empty()) return P::Refuse(BadLine(line, why));
    const std::string_view ranges = line.substr(colon + 1);
    // The first '|' after the colon splits the base range from the super range, both -8..8.
    const std::size_t bar2 = ranges.find('|');
    if (bar2 == std::string_view::npos) return P::Refuse(BadLine(line, "应有两个范围：“范围|容错范围”"));
    if (std::string why = grammar::ParseBounds(ranges.substr(0, bar2), -8, 8, v.Bounds); !why.empty())
        return P::Refuse(BadLine(line, why));
    if (std::string why = grammar::ParseBounds(ranges.substr(bar2 + 1), -8, 8, v.Super); !why.empty())
        return P::Refuse(BadLine(line, why));
    return v;
}

std::string TMediaCompGrammar::Format(const TMediaPairLine& v) {
    return FormatPair(v) + ":" + grammar::FormatBounds(v.Bounds) + "|" + grammar::FormatBounds(v.Super);
}

// ---- 媒体同对同错过滤 ----

TParsed<TMediaPairLine> TSameHitGrammar::Parse(std::string_view text) {
    using P = TParsed<TMediaPairLine>;
    const std::string_view line = TrimView(text);
    TMediaPairLine v;
    // The item code must be exactly two characters with ':' at index 2.
    if (line.size() < 4 || line[2] != ':') return P::Refuse(BadLine(line, "应以“TD:”“TC:”或“DC:”开头"));
    v.Item = std::string(line.substr(0, 2));
    // Upper-cased before the check, so "td:" is accepted and formatted back as "TD:".
    for (char& c : v.Item)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (v.Item != "TD" && v.Item != "TC" && v.Item != "DC")
        return P::Refuse(BadLine(line, "应以“TD:”“TC:”或“DC:”开头"));
    const std::string_view rest = line.substr(3);
    const std::size_t bar = rest.find('|');
    const std::size_t colon = bar == std::string_view::npos ? bar : rest.find(':', bar);
    if (colon == std::string_view::npos) return P::Refuse(BadLine(line, "应写作“TD:媒体A|投注-媒体B|投注:范围”"));
    if (std::string why = ParsePair(rest.substr(0, colon), v); !why.empty()) return P::Refuse(BadLine(line, why));
    // One range, a count of positions, bounded to 0..8.
    if (std::string why = grammar::ParseBounds(rest.substr(colon + 1), 0, 8, v.Bounds); !why.empty())
        return P::Refuse(BadLine(line, why));
    return v;
}

std::string TSameHitGrammar::Format(const TMediaPairLine& v) {
    return v.Item + ":" + FormatPair(v) + ":" + grammar::FormatBounds(v.Bounds);
}

// ---- the media list ----

TMediaListGrammar::Value TMediaListGrammar::Parse(std::string_view line) {
    Value media;
    for (const std::string& entry : SplitText(line, ",")) {
        const std::size_t bar = entry.find('|');
        // Entries without '|' are dropped; the name is the text before the first '|', the value
        // the rest, cut to at most 500 characters and free to hold further '|'.
        if (bar != std::string::npos) media.emplace_back(entry.substr(0, bar), entry.substr(bar + 1, 500));
    }
    return media;
}

std::string TMediaListGrammar::Format(const Value& media) {
    // Joins the pairs with ',' in list order, the inverse of Parse for the entries it keeps.
    std::string text;
    for (std::size_t i = 0; i < media.size(); ++i) {
        if (i) text += ',';
        text += media[i].first + "|" + media[i].second;
    }
    return text;
}

} // namespace qdg
