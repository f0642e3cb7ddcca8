/*
 * Works out, for every single-bet index, the most positions that some bet of a record set can
 * match, then measures an original set of bets against that table. SetCovering must run first: it
 * fills best_ by a breadth-first walk in which each step changes one position's code. Either
 * Report overload, taking an array or a stream read chunk by chunk, expands each original record
 * into singles and tallies each one through Add. Lines and Html then turn a TReport into plain
 * text or an HTML page declared as gb2312.
 */
#include "bets/Coverage.h"

#include "bets/ChipStream.h"
#include "core/AChipFunc.h"
#include "core/ChipExpand.h"
#include "core/TextUtil.h"

#include <algorithm>
#include <cstdio>

namespace qdg {

namespace {

int IndexOf(const TBinChip& single) {
    return TAChipFunc::ChipToIndex(single);
}

// Gives n as a share of total, to two decimals with a percent sign, so 1 of 3 becomes "33.33%"; a
// total of zero or less gives "0.00%" rather than dividing by zero.
std::string Percent(std::int64_t n, std::int64_t total) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f%%",
                  total > 0 ? 100.0 * static_cast<double>(n) / static_cast<double>(total) : 0.0);
    return text;
}

} // namespace

void TCoverage::SetCovering(const TArrBinChipF& records) {
    // Multi-source breadth-first walk: distance 0 at the set's bets, then
    // every index one miss further at each round.
    constexpr std::uint8_t kUnseen = 0xFF;
    // dist[i] is the fewest position changes from index i to any bet of the set; 0xFF marks an
    // index not yet reached, and a real distance never exceeds 8, so a byte holds it.
    std::array<std::uint8_t, kSingleBetCount> dist;
    dist.fill(kUnseen);
    std::vector<std::uint32_t> frontier, next;
    frontier.reserve(kSingleBetCount);
    next.reserve(kSingleBetCount);
    // A single produced more than once is seeded only once, so the frontier holds no duplicates.
    for (const TBinChip& r : records)
        ForEachExpanded(r, 8, [&](const TBinChip& single) {
            const int i = IndexOf(single);
            if (dist[static_cast<std::size_t>(i)] == kUnseen) {
                dist[static_cast<std::size_t>(i)] = 0;
                frontier.push_back(static_cast<std::uint32_t>(i));
            }
        });
    // Breadth-first order means the first distance written to an index is its smallest. Eight
    // rounds are always enough, because any two indexes differ in at most 8 positions; the loop
    // stops sooner once a round finds nothing new.
    for (std::uint8_t d = 1; !frontier.empty() && d <= 8; ++d) {
        next.clear();
        for (const std::uint32_t i : frontier)
            for (int p = 0; p < kPositionCount; ++p) {
                // Position p is the base-4 digit at shift 2 * (7 - p).
                const int shift = 2 * (kPositionCount - 1 - p);
                const std::uint32_t own = (i >> shift) & 3u;
                for (std::uint32_t c = 0; c < 4; ++c) {
                    if (c == own) continue;
                    // Clears the two bits of position p and puts code c in their place; for
                    // example i = 0, p = 7 (shift 0) and c = 2 give j = 2.
                    const std::uint32_t j = (i & ~(3u << shift)) | (c << shift);
                    if (dist[j] != kUnseen) continue;
                    dist[j] = d;
                    next.push_back(j);
                }
            }
        frontier.swap(next);
    }
    // best_ is 8 minus the distance, so an index two changes away can match 6 positions; an index
    // never reached, as when records is empty, gets 0.
    for (std::size_t i = 0; i < dist.size(); ++i)
        best_[i] = dist[i] == kUnseen ? 0 : static_cast<std::uint8_t>(8 - dist[i]);
}

void TCoverage::Add(TReport& r, const TBinChip& single, std::size_t firstBelow) const {
    const int best = best_[static_cast<std::size_t>(IndexOf(single))];
    ++r.Count[static_cast<std::size_t>(best)];
    ++r.Total;
    r.Guarantee = std::min(r.Guarantee, best);
    if (best >= r.Wanted) return;
    ++r.BelowWanted;
    // All singles below wanted are counted, but only the first firstBelow of them are kept as
    // examples with their text.
    if (r.FirstBelow.size() < firstBelow) r.FirstBelow.emplace_back(TAChipFunc::ChipToText(single), best);
}

TCoverage::TReport TCoverage::Report(const TArrBinChipF& original, int wanted, std::size_t firstBelow) const {
    TReport r;
    r.Wanted = wanted;
    for (const TBinChip& rec : original)
        ForEachExpanded(rec, 8, [&](const TBinChip& single) { Add(r, single, firstBelow); });
    return r;
}

// out is reset before the read; if a chunk read fails, that status is returned and out keeps only
// the singles tallied up to that point.
TStatus TCoverage::Report(TChipStream& original, int wanted, TReport& out, std::size_t firstBelow) const {
    out = TReport{};
    out.Wanted = wanted;
    return original.ForEachChunk([&](const TBinChip* records, std::size_t count) -> TStatus {
        for (std::size_t i = 0; i < count; ++i)
            ForEachExpanded(records[i], 8, [&](const TBinChip& single) { Add(out, single, firstBelow); });
        return {};
    });
}

std::string TCoverage::Lines(const TReport& r) {
    std::int64_t low = 0;
    // Counts for 0 to 4 hits are added into one figure, while hits 8 down to 5 each get their own
    // line.
    for (int h = 0; h <= 4; ++h)
        low += r.Count[static_cast<std::size_t>(h)];
    std::string text;
    for (int h = 8; h >= 5; --h)
        text += "命中" + std::to_string(h) + "=" + std::to_string(r.Count[static_cast<std::size_t>(h)]) + "\n";
    text += "命中4及以下=" + std::to_string(low) + "\n";
    text += "保证=中8保" + std::to_string(r.Guarantee) + "\n";
    return text;
}

std::string TCoverage::Html(const TReport& r, const std::string& shrunk, const std::string& original) {
    std::string html = "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"
                       "<title>覆盖报告</title></head><body>\r\n<h2>覆盖报告</h2>\r\n";
    html = WithPagePolicy(std::move(html));
    html += "<p>缩水结果：" + Xml(shrunk) + "<br>原投注：" + Xml(original) + "（" + std::to_string(r.Total) +
            " 注单式）</p>\r\n";
    html += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\"><tr bgcolor=\"#F3F3F3\"><td>开出原投注中的一注时"
            "</td><td>注数</td><td>比例</td></tr>\r\n";
    std::int64_t low = 0;
    for (int h = 0; h <= 4; ++h)
        low += r.Count[static_cast<std::size_t>(h)];
    for (int h = 8; h >= 4; --h) {
        // The row for 4 shows that summed figure for 0 to 4, and its percentage is taken against
        // all singles.
        const std::int64_t n = h == 4 ? low : r.Count[static_cast<std::size_t>(h)];
        html += "<tr><td>最多命中 " + std::to_string(h) + (h == 4 ? " 及以下" : "") + "</td><td align=\"right\">" +
                std::to_string(n) + "</td><td align=\"right\">" + Percent(n, r.Total) + "</td></tr>\r\n";
    }
    html += "</table>\r\n<p><b>保证：中8保" + std::to_string(r.Guarantee) + "</b></p>\r\n";
    // Lists the bets kept in FirstBelow, while the count in the text is every single below wanted;
    // when there are none, a sentence says the whole set meets the guarantee.
    if (r.BelowWanted > 0) {
        html += "<p>低于中8保" + std::to_string(r.Wanted) + "的原投注：" + std::to_string(r.BelowWanted) + " 注，前 " +
                std::to_string(r.FirstBelow.size()) +
                " 注：</p>\r\n<table border=\"1\" cellspacing=\"0\" "
                "cellpadding=\"4\"><tr bgcolor=\"#F3F3F3\"><td>投注</td><td>最多命中</td></tr>\r\n";
        for (const auto& [bet, best] : r.FirstBelow)
            html += "<tr><td>" + Xml(bet) + "</td><td align=\"right\">" + std::to_string(best) + "</td></tr>\r\n";
        html += "</table>\r\n";
    } else {
        html += "<p>原投注全部满足中8保" + std::to_string(r.Wanted) + "。</p>\r\n";
    }
    html += "</body></html>";
    return html;
}

} // namespace qdg
