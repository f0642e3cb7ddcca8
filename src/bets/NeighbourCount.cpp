/*
 * Measures, for each bet of a set, how many other bets of the same set lie at given distances, and
 * keeps or reports bets by those counts. Bets become 16-bit indices of eight base-4 digits, and
 * counting goes through tables over those indices or over group keys. QuickCounts feeds KeepQuick
 * and QuickReport, SharedCounts feeds KeepStandard, and GroupCounts feeds KeepGrouped once per
 * parsed group line. TGroupRangeGrammar reads and writes the "flags:bounds" lines that KeepGrouped
 * takes.
 */
#include "bets/NeighbourCount.h"

#include "core/AChipFunc.h"
#include "core/TextUtil.h"

#include <cstdio>

namespace qdg {

namespace {

// Copies of each bet index in the set.
std::vector<int> CountTable(const std::vector<int>& indices) {
    // Sized to every bet index, so any index from ChipToIndex fits. Copies add up: a bet appearing
    // twice adds 2 to every lookup that lands on it.
    std::vector<int> table(kSingleBetCount, 0);
    for (int i : indices)
        ++table[static_cast<std::size_t>(i)];
    return table;
}

std::vector<int> Indices(const TArrBinChipF& bets) {
    std::vector<int> out;
    out.reserve(bets.size());
    for (const TBinChip& b : bets)
        out.push_back(TAChipFunc::ChipToIndex(b));
    return out;
}

// Calls fn with every index at exactly `d` misses from `index`.
template <class Fn> void AtDistance(int index, int d, int from, Fn& fn) {
    // Positions change in increasing order from `from`, so each set of d positions is visited
    // once. This gives C(8, d) * 3^d calls, for example 24 when d is 1.
    if (d == 0) {
        fn(index);
        return;
    }
    // The bound leaves room for the d - 1 later changes. With d = 2 from 0, p runs to 6, since p =
    // 7 would leave no position for the second change.
    for (int p = from; p <= kPositionCount - d; ++p) {
        const int shift = 2 * (kPositionCount - 1 - p);
        const int digit = (index >> shift) & 3;
        for (int c = 0; c < 4; ++c)
            if (c != digit) AtDistance((index & ~(3 << shift)) | (c << shift), d - 1, p + 1, fn);
    }
}

} // namespace

std::vector<int> TNeighbourCount::QuickCounts(const TArrBinChipF& bets) {
    const std::vector<int> indices = Indices(bets);
    // These are presence flags, not counts, so a repeated bet counts once as a neighbour. A bet's
    // own copies are never counted because they are zero misses away.
    std::vector<std::uint8_t> in(kSingleBetCount, 0);
    for (int i : indices)
        in[static_cast<std::size_t>(i)] = 1;
    std::vector<int> counts;
    counts.reserve(indices.size());
    for (int i : indices) {
        int n = 0;
        // Walks all eight two-bit digits. Base clears the digit, and the three codes other than
        // `own` give the 8 * 3 = 24 one-miss neighbours, so n lies in 0..24.
        for (int shift = 0; shift < 2 * kPositionCount; shift += 2) {
            const int base = i & ~(3 << shift), own = (i >> shift) & 3;
            for (int c = 0; c < 4; ++c)
                n += c != own && in[static_cast<std::size_t>(base | (c << shift))];
        }
        counts.push_back(n);
    }
    return counts;
}

std::vector<std::array<int, 9>> TNeighbourCount::SharedCounts(const TArrBinChipF& bets,
                                                              const std::array<bool, 9>& wanted) {
    const std::vector<int> indices = Indices(bets);
    const std::vector<int> table = CountTable(indices);
    std::vector<std::array<int, 9>> counts(indices.size());
    for (auto& c : counts)
        c.fill(0);
    // Per row the cheaper way: the bets at that distance looked up by index
    // (C(8, d) * 3^d of them), or, for a small set, every pair once.
    static constexpr int kSphere[9] = {1, 24, 252, 1512, 5670, 13608, 20412, 17496, 6561};
    // Rows marked here skip the lookup and are filled by the single pass over all pairs below.
    std::array<bool, 9> pairwise{};
    bool anyPairwise = false;
    for (int k = 1; k <= 7; ++k) {
        if (!wanted[static_cast<std::size_t>(k)]) continue;
        // Sharing k positions means 8 - k misses, so kSphere[8 - k] lookups per bet. For example,
        // with 10 bets the k = 7 row needs 24 lookups per bet, which is more than 10, so it goes
        // pairwise.
        if (static_cast<std::size_t>(kSphere[8 - k]) > indices.size()) {
            pairwise[static_cast<std::size_t>(k)] = anyPairwise = true;
            continue;
        }
        for (std::size_t b = 0; b < indices.size(); ++b) {
            int n = 0;
            auto add = [&](int j) { n += table[static_cast<std::size_t>(j)]; };
            // The distance is at least 1, so the bet itself is never counted, but its copies in
            // the table are not at distance 0 and other bets' copies each count.
            AtDistance(indices[b], 8 - k, 0, add);
            counts[b][static_cast<std::size_t>(k)] = n;
        }
    }
    if (anyPairwise)
        for (std::size_t i = 0; i < indices.size(); ++i)
            for (std::size_t j = i + 1; j < indices.size(); ++j) {
                // XOR leaves a nonzero digit where codes differ. Folding the high bit onto the low
                // one and masking with 0x5555 keeps one bit per differing position; for example,
                // digits 01 and 10 give 11, which gives 1. The popcount is then the number of
                // misses.
                int x = indices[i] ^ indices[j];
                x = (x | (x >> 1)) & 0x5555;
                const int hits = 8 - __builtin_popcount(static_cast<unsigned>(x));
                // Identical bets (8 hits) and bets sharing nothing fall outside rows 1..7. Only
                // pairwise rows are counted here, and each pair adds to both of its bets.
                if (hits >= 1 && hits <= 7 && pairwise[static_cast<std::size_t>(hits)]) {
                    ++counts[i][static_cast<std::size_t>(hits)];
                    ++counts[j][static_cast<std::size_t>(hits)];
                }
            }
    return counts;
}

std::vector<int> TNeighbourCount::GroupCounts(const TArrBinChipF& bets, const std::string& group) {
    std::vector<int> selected;
    // Characters past the eighth are ignored, and any character other than Y or y leaves its
    // position out. The first selected position becomes the most significant key digit.
    for (int p = 0; p < kPositionCount && p < static_cast<int>(group.size()); ++p)
        if (group[static_cast<std::size_t>(p)] == 'Y' || group[static_cast<std::size_t>(p)] == 'y')
            selected.push_back(p);
    // Each bet's codes at the selected positions, as a base-4 key.
    std::vector<int> keys;
    keys.reserve(bets.size());
    for (const TBinChip& b : bets) {
        const TCodeChip codes = TAChipFunc::ChipToCodes(b);
        int key = 0;
        for (int p : selected)
            key = key * 4 + codes[static_cast<std::size_t>(p)];
        keys.push_back(key);
    }
    // The table has 4^s entries. With no position selected it has one entry, and every count is 0
    // since there is no digit to change.
    std::vector<int> table(static_cast<std::size_t>(1) << (2 * selected.size()), 0);
    for (int key : keys)
        ++table[static_cast<std::size_t>(key)];
    std::vector<int> counts;
    counts.reserve(keys.size());
    for (int key : keys) {
        int n = 0;
        for (std::size_t s = 0; s < selected.size(); ++s) {
            // Counts from the top digit down, matching how the key was built, so s indexes the
            // same position in both.
            const int shift = static_cast<int>(2 * (selected.size() - 1 - s));
            const int base = key & ~(3 << shift), own = (key >> shift) & 3;
            for (int c = 0; c < 4; ++c)
                if (c != own) n += table[static_cast<std::size_t>(base | (c << shift))];
        }
        counts.push_back(n);
    }
    return counts;
}

TArrBinChipF TNeighbourCount::KeepStandard(const TArrBinChipF& bets, const std::array<TRange, 9>& rows,
                                           const TTolerance& tol) {
    std::array<bool, 9> wanted{};
    // Rows 0 and 8 are never requested, and a row that is off is not counted.
    for (int k = 1; k <= 7; ++k)
        wanted[static_cast<std::size_t>(k)] = rows[static_cast<std::size_t>(k)].On;
    const std::vector<std::array<int, 9>> counts = SharedCounts(bets, wanted);
    TArrBinChipF kept;
    for (std::size_t b = 0; b < bets.size(); ++b) {
        int failed = 0;
        for (int k = 1; k <= 7; ++k) {
            const TRange& r = rows[static_cast<std::size_t>(k)];
            const int c = counts[b][static_cast<std::size_t>(k)];
            // Each enabled row whose count falls outside its inclusive range adds 1.
            failed += r.On && (c < r.Min || c > r.Max);
        }
        // Without tolerance any failing row drops the bet; with it the count of
        // failing rows must lie in the range (so a bet failing nothing may drop).
        const bool keep = tol.On ? failed >= tol.Min && failed <= tol.Max : failed == 0;
        if (keep) kept.push_back(bets[b]);
    }
    return kept;
}

TParsed<TGroupRangeLine> TGroupRangeGrammar::Parse(std::string_view text) {
    using P = TParsed<TGroupRangeLine>;
    const std::string_view line = TrimView(text);
    const std::size_t colon = line.find(':');
    // Without a colon there is no split between group and bounds, so the line is refused outright.
    if (colon == std::string_view::npos) return P::Refuse(grammar::BadLine(line, "应写作“分组:最小值~最大值”"));
    TGroupRangeLine v;
    // The flags come from the text before the first colon and the bounds from the text after it.
    // The first part that fails refuses the whole line with its reason.
    if (std::string why = grammar::ParseFlags(line.substr(0, colon), kPositionCount, v.Positions); !why.empty())
        return P::Refuse(grammar::BadLine(line, why));
    if (std::string why = grammar::ParseBounds(line.substr(colon + 1), 0, INT32_MAX, v.Bounds); !why.empty())
        return P::Refuse(grammar::BadLine(line, why));
    return v;
}

std::string TGroupRangeGrammar::Format(const TGroupRangeLine& v) {
    // Writes the same "flags:bounds" shape that Parse reads.
    return grammar::FormatFlags(v.Positions) + ":" + grammar::FormatBounds(v.Bounds);
}

TStatus TNeighbourCount::KeepGrouped(const TArrBinChipF& bets, const std::vector<std::string>& lines,
                                     const TTolerance& tol, TArrBinChipF& kept) {
    std::vector<int> errors(bets.size(), 0);
    for (const std::string& raw : lines) {
        // Blank lines neither count as a group nor refuse.
        if (TrimView(raw).empty()) continue;
        const TParsed<TGroupRangeLine> parsed = TGroupRangeGrammar::Parse(raw);
        // This returns before `kept` is cleared, so on a refusal the caller's `kept` is left as it
        // was.
        if (!parsed) return TStatus::Format(parsed.Error());
        const grammar::TBounds& b = parsed.Value().Bounds;
        // GroupCounts takes the group as text, so the parsed flags are formatted back into text
        // for it.
        const std::vector<int> counts = GroupCounts(bets, grammar::FormatFlags(parsed.Value().Positions));
        for (std::size_t i = 0; i < bets.size(); ++i)
            errors[i] += counts[i] < b.Min || counts[i] > b.Max;
    }
    kept.clear();
    // Unlike KeepStandard, a bet failing no line is always kept here; tolerance only adds bets
    // whose error count lies in its range.
    for (std::size_t i = 0; i < bets.size(); ++i)
        if (errors[i] == 0 || (tol.On && errors[i] >= tol.Min && errors[i] <= tol.Max)) kept.push_back(bets[i]);
    return {};
}

TArrBinChipF TNeighbourCount::KeepQuick(const TArrBinChipF& bets, int min, int max) {
    const std::vector<int> counts = QuickCounts(bets);
    TArrBinChipF kept;
    for (std::size_t b = 0; b < bets.size(); ++b)
        if (counts[b] >= min && counts[b] <= max) kept.push_back(bets[b]);
    return kept;
}

std::string TNeighbourCount::QuickReport(const TArrBinChipF& bets, int min, int max) {
    // Quick counts run from 0 to 24, hence 25 bins.
    std::array<std::int64_t, 25> h{};
    for (int c : QuickCounts(bets))
        ++h[static_cast<std::size_t>(c)];
    // Every percentage below is taken over the whole set's size.
    const double total = static_cast<double>(bets.size());
    char buf[256];
    std::string html = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">\r\n "
                       "<STYLE type=text/css>\r\n BODY {FONT-SIZE: 12px; COLOR: #666666; FONT-FAMILY: 宋体}\r\n TD "
                       "{FONT-SIZE: 12px; COLOR: #666666; FONT-FAMILY: 宋体}\r\n </STYLE>\r\n<table width=\"92%\" "
                       "border=\"1\" cellspacing=\"0\" cellpadding=\"3\" align=\"center\" bordercolor=\"#ffffff\" "
                       "bordercolorlight=\"#6699ff\">\r\n";
    html += "<tr align=\"center\" bgcolor=\"#F3F3F3\"><td rowspan=2 nowrap height=\"24\"><b>错一场注数</b></td><td "
            "colspan=2 nowrap><b>对应的投注结果数</b></td></tr>\r\n<tr align=\"center\" "
            "bgcolor=\"#F3F3F3\"><td><b>注数</b></td><td><b>百分比</b></td></tr>";
    std::int64_t all = 0, inside = 0;
    for (int i = 0; i <= 24; ++i) {
        const std::int64_t n = h[static_cast<std::size_t>(i)];
        // The range is inclusive, and rows inside it are printed in red.
        const bool in = i >= min && i <= max;
        std::snprintf(buf, sizeof buf,
                      in ? "<tr align=\"center\"><td><b>%d</b></td><td><font color=red>%lld</font></td><td><font "
                           "color=red>%0.2f%%</font></td></tr>"
                         : "<tr align=\"center\"><td><b>%d</b></td><td>%lld</td><td>%0.2f%%</td></tr>",
                      i, static_cast<long long>(n), static_cast<double>(n) * 100 / total);
        html += buf;
        html += "\r\n";
        all += n;
        // The same inclusive test as KeepQuick, so `inside` equals the number of bets KeepQuick
        // would keep for this min and max.
        inside += in ? n : 0;
    }
    std::snprintf(buf, sizeof buf,
                  "<tr align=\"center\" bgcolor=\"#F3F3F3\"><td>合计</td><td>%lld</td><td>%0.2f%%</td></tr>",
                  static_cast<long long>(all), static_cast<double>(all) * 100 / total);
    html += buf;
    std::snprintf(buf, sizeof buf,
                  "<tr align=\"center\" bgcolor=\"#F3F3F3\"><td>符合条件注</td><td><font color=red>%lld</font></td>"
                  "<td><font color=red>%0.2f%%</font></td></tr>",
                  static_cast<long long>(inside), static_cast<double>(inside) * 100 / total);
    html += buf;
    html += "</table>";
    return html;
}

} // namespace qdg
