/*
 * Scores media tips against drawn results and against a bet, both turned into per-position code
 * masks by TAChipFunc::TextToChip. HitPositions and CountHits give the per-position and total hits
 * that every share and history builds on, and Share turns a count ratio into fixed point rounded
 * to the nearest. StatMediaHits stores each tip's hit count in FL_MediaCommend.MatchNum.
 * GetAvgHits and MediaHitDiffHistory read only stored counts, so an issue shows there after
 * StatMediaHits has run. The static functions work on tips already read; the others query
 * FL_MediaCommend through dm_.
 */
#include "data/Media.h"

#include <cmath>

#include "core/AChipFunc.h"
#include "core/TextUtil.h"
#include "data/LotIssue.h"

#include <cstdlib>

namespace qdg {

namespace {

// Per position whether the tip hits the result.
std::array<bool, 8> HitPositions(const TBinChip& tip, const TBinChip& result) {
    std::array<bool, 8> hit{};
    // A position hits when the result holds every code there, or when result and tip share at
    // least one code; a result position of 0 never hits, whatever the tip.
    for (std::size_t p = 0; p < 8; ++p)
        hit[p] = result[p] == kAllCodesMask || (result[p] != 0 && (tip[p] & result[p]) != 0);
    return hit;
}

int CountHits(const TBinChip& tip, const TBinChip& result) {
    int n = 0;
    for (bool h : HitPositions(tip, result))
        n += h;
    return n;
}

std::int64_t Share(std::int64_t part, std::int64_t whole) {
    // Rounds part * 10000 / whole to the nearest, halves up for non-negative values, because
    // adding whole to the doubled numerator adds one half. For example 2 of 3 gives (40000 + 3) /
    // 6 = 6667. whole must be above 0, and every caller checks that first.
    return (part * 10000 * 2 + whole) / (2 * whole);
}

} // namespace

int TMediaFunc::GetTipHits(std::string_view tip, std::string_view result) {
    // Both texts are trimmed before conversion; the result goes in as CountHits' second argument,
    // the side where the all-codes rule applies.
    return CountHits(TAChipFunc::TextToChip(TrimView(tip)), TAChipFunc::TextToChip(TrimView(result)));
}

bool TMediaFunc::StatMediaHits(bool reset, TProgress* progress) {
    // With reset every stored count is cleared first, so the query below picks up all rows;
    // without it only rows never counted, or counted as 0 or less, are redone.
    if (reset && !dm_.Exec("UPDATE FL_MediaCommend SET MatchNum = NULL")) return false;
    const std::vector<std::vector<TDbValue>> rows = dm_.QueryList(
        "SELECT LotIssue, MediaName, Commend FROM FL_MediaCommend WHERE MatchNum IS NULL OR MatchNum <= 0 "
        "ORDER BY LotIssue",
        {});
    // Nothing to count returns false, as a failure does, even after a successful reset.
    if (rows.empty()) return false;
    if (progress) {
        progress->SetInfo("正在进行历史媒体数据统计，请稍等 ...");
        progress->SetMax(static_cast<std::int64_t>(rows.size()));
        progress->SetPos(0);
    }
    TLotIssue issues(dm_);
    std::string lastIssue, result;
    std::int64_t done = 0;
    // Every update below runs inside this transaction, which is committed only after the last row.
    TTransaction transaction(dm_.Db());
    for (const auto& row : rows) {
        const std::string issue = TdmLottery::ValueText(row[0]);
        // Rows come sorted by LotIssue, so each issue's rows are adjacent and its result is looked
        // up once; done == 0 forces the lookup for the first row. Rows whose trimmed result is
        // shorter than 8 characters are passed over below and keep their MatchNum.
        if (done == 0 || issue != lastIssue) result = Trim(issues.GetIssueResult(issue, 0));
        lastIssue = issue;
        // A failed update stores nothing: the transaction is rolled back.
        if (result.size() >= 8 &&
            !dm_.Exec("UPDATE FL_MediaCommend SET MatchNum = ? WHERE LotIssue = ? AND MediaName = ?",
                      {std::int64_t{GetTipHits(TdmLottery::ValueText(row[2]), result)}, row[0], row[1]}))
            return false;
        if (progress) progress->SetPos(done + 1);
        ++done;
    }
    // The return is whether the commit succeeded; rows skipped for a short result don't make it
    // fail.
    return transaction.Commit().Ok();
}

std::string TMediaFunc::GetMediaNames() {
    const std::vector<std::vector<TDbValue>> rows =
        dm_.QueryList("SELECT DISTINCT MediaName FROM FL_MediaCommend ORDER BY MediaName", {});
    // Each name ends with CRLF, the last one too; no rows give an empty string.
    std::string out;
    for (const auto& row : rows)
        out += TdmLottery::ValueText(row[0]) + "\r\n";
    return out;
}

std::string TMediaFunc::GetTopMedia(int count) {
    // Media ordered by how many tips they have, most first, ties by name, at most count of them,
    // joined by CRLF.
    return dm_.QueryColumn("SELECT MediaName FROM FL_MediaCommend GROUP BY MediaName "
                           "ORDER BY COUNT(MediaName) DESC, MediaName LIMIT ?",
                           "\r\n", true, nullptr, {std::int64_t{count}});
}

std::vector<std::string> TMediaFunc::GetIssueTips(const std::string& issue) {
    const std::vector<std::vector<TDbValue>> rows =
        dm_.QueryList("SELECT Commend FROM FL_MediaCommend WHERE LotIssue = ?", {issue});
    std::vector<std::string> tips;
    // Trimmed here, because TipChips converts its tips without trimming.
    for (const auto& row : rows)
        tips.push_back(Trim(TdmLottery::ValueText(row[0])));
    return tips;
}

std::int64_t TMediaFunc::GetAvgHits(const std::string& issue) {
    const std::vector<std::vector<TDbValue>> rows =
        dm_.QueryList("SELECT SUM(MatchNum), COUNT(MatchNum) FROM FL_MediaCommend WHERE LotIssue = ?", {issue});
    if (rows.empty()) return 0;
    // SUM is NULL when no row of the issue has a stored count, so the integer test fails and 0
    // comes back; COUNT skips NULL counts, so uncounted tips don't lower the mean. Hits 5, 6 and 6
    // give Share(17, 3) = 56667, read as 5.6667.
    const auto* sum = std::get_if<std::int64_t>(&rows[0][0]);
    const auto* n = std::get_if<std::int64_t>(&rows[0][1]);
    return sum && n ? AvgHits(*sum, *n) : 0;
}

std::int64_t TMediaFunc::AvgHits(std::int64_t sum, std::int64_t count) {
    return count > 0 ? Share(sum, count) : 0;
}

std::int64_t TMediaFunc::TipHitShare(const std::string& issue, const std::array<bool, 9>& hits, std::string_view bet) {
    return TipHitShare(GetIssueTips(issue), hits, bet);
}

std::int64_t TMediaFunc::TipHitShare(const std::vector<std::string>& tips, const std::array<bool, 9>& hits,
                                     std::string_view bet) {
    const std::vector<TBinChip> chips = TipChips(tips);
    return TipHitShare(chips, hits, TAChipFunc::TextToChip(bet));
}

std::int64_t TMediaFunc::TipPairDiffShare(const std::string& issue, const std::array<bool, 9>& diffs,
                                          std::string_view bet) {
    return TipPairDiffShare(GetIssueTips(issue), diffs, bet);
}

std::int64_t TMediaFunc::TipPairDiffShare(const std::vector<std::string>& tips, const std::array<bool, 9>& diffs,
                                          std::string_view bet) {
    const std::vector<TBinChip> chips = TipChips(tips);
    return TipPairDiffShare(chips, diffs, TAChipFunc::TextToChip(bet));
}

std::vector<TBinChip> TMediaFunc::TipChips(const std::vector<std::string>& tips) {
    std::vector<TBinChip> chips;
    chips.reserve(tips.size());
    for (const std::string& tip : tips)
        chips.push_back(TAChipFunc::TextToChip(tip));
    return chips;
}

std::int64_t TMediaFunc::TipHitShare(std::span<const TBinChip> tips, const std::array<bool, 9>& hits,
                                     const TBinChip& bet) {
    // The share of tips whose hit count against the bet is marked in hits, which is indexed by
    // count 0..8. Hit counts 8, 7, 7 and 5 with hits[7] and hits[8] set give 3 of 4, so 7500. The
    // bet stands in the result's place, so a bet position holding every code is a hit for any tip.
    if (tips.empty()) return -10000;
    std::int64_t selected = 0;
    for (const TBinChip& tip : tips)
        selected += hits[static_cast<std::size_t>(CountHits(tip, bet))];
    return Share(selected, static_cast<std::int64_t>(tips.size()));
}

std::int64_t TMediaFunc::TipPairDiffShare(std::span<const TBinChip> tips, const std::array<bool, 9>& diffs,
                                          const TBinChip& bet) {
    // Counts unordered pairs of tips whose hit counts differ by an amount marked in diffs (index
    // 0..8); fewer than two tips make no pair.
    if (tips.size() < 2) return -10000;
    // Pairs counted from how many tips hit each count: no list of the counts.
    std::array<std::int64_t, 9> byHits{};
    for (const TBinChip& tip : tips)
        ++byHits[static_cast<std::size_t>(CountHits(tip, bet))];
    std::int64_t selected = 0;
    for (std::size_t a = 0; a < 9; ++a) {
        // Pairs within one count number k(k-1)/2; pairs across counts a < b number their product
        // and are filed under b - a. Hit counts 8, 7, 7 give byHits[7] = 2 and byHits[8] = 1: one
        // pair at 0 and two at 1, so with only diffs[1] set, 2 of 3 pairs give 6667.
        if (diffs[0]) selected += byHits[a] * (byHits[a] - 1) / 2;
        for (std::size_t b = a + 1; b < 9; ++b)
            if (diffs[b - a]) selected += byHits[a] * byHits[b];
    }
    const auto n = static_cast<std::int64_t>(tips.size());
    // n(n-1)/2 is every pair and is at least 1 here, so Share never divides by 0.
    return Share(selected, n * (n - 1) / 2);
}

TCodeCountTable TMediaFunc::CountTipCodes(const std::vector<std::string>& tips) {
    TCodeCountTable table{};
    for (const std::string& raw : tips) {
        // The tip in comma form, one piece per position; each '*' is widened to all four codes
        // before splitting. A tip that does not give exactly 8 pieces is left out; within a piece
        // each character 0..3 counts once, other characters not at all.
        std::string list = TAChipFunc::FsToCommaText(Trim(raw));
        std::string expanded;
        for (char c : list)
            expanded += c == '*' ? std::string("0123") : std::string(1, c);
        const std::vector<std::string> parts = SplitText(expanded, ",");
        if (parts.size() != 8) continue;
        for (std::size_t p = 0; p < 8; ++p)
            for (char c : parts[p])
                if (c >= '0' && c <= '3') ++table[static_cast<std::size_t>(c - '0')][p];
    }
    return table;
}

std::vector<std::string> TMediaFunc::RankTipCodes(const TCodeCountTable& table, int texts) {
    TCodeCountTable left = table;
    std::vector<std::string> out;
    // At most four texts, one per rank: text t holds at each position the code of rank t. The
    // chosen cell is set to -1 so the next text takes the next code, and strict > keeps the lower
    // code on ties. Counts 2, 5, 5, 0 for codes 0..3 give the ranks 1, 2, 0, 3.
    for (int t = 0; t < texts && t < 4; ++t) {
        std::string text(8, '0');
        for (std::size_t p = 0; p < 8; ++p) {
            std::size_t best = 0;
            for (std::size_t c = 1; c < 4; ++c)
                if (left[c][p] > left[best][p]) best = c;
            text[p] = static_cast<char>('0' + best);
            left[best][p] = -1;
        }
        out.push_back(text);
    }
    return out;
}

std::string TMediaFunc::BackFill(const std::vector<std::string>& tips, int threshold,
                                 std::array<std::array<int, 4>, 8>* shares) {
    const TCodeCountTable counts = CountTipCodes(tips);
    const std::vector<std::string> ranked = RankTipCodes(counts, 4);
    std::array<std::array<int, 4>, 8> share{};
    std::string bet;
    for (std::size_t p = 0; p < 8; ++p) {
        int total = 0;
        for (std::size_t c = 0; c < 4; ++c)
            total += counts[c][p];
        // taken counts the codes that pass the threshold. A share never falls as its count rises,
        // and equal counts give equal shares, so those codes are exactly the top taken ranks,
        // which ranked supplies. Counts 1, 6, 3, 0 give 10, 60, 30 and 0 percent: threshold 30
        // gives "(12)", threshold 70 gives "1".
        int taken = 0;
        for (std::size_t c = 0; c < 4; ++c) {
            // Percentages rounded to the nearest, halves to even.
            share[p][c] = total == 0 ? 0 : static_cast<int>(std::nearbyint(counts[c][p] * 100.0 / total));
            taken += share[p][c] > 0 && share[p][c] >= threshold;
        }
        std::string codes;
        // At least the top code is taken. With no countable tip every total is 0, all shares are 0
        // and code 0 wins every tie, so the bet is "00000000".
        for (int k = 0; k < std::max(taken, 1); ++k)
            codes += ranked[static_cast<std::size_t>(k)][p];
        bet += codes.size() > 1 ? "(" + codes + ")" : codes;
    }
    if (shares) *shares = share;
    return bet;
}

TDiffHistory TMediaFunc::MediaHitDiffHistory(const std::string& a, const std::string& b) {
    TDiffHistory h{};
    // The 50 latest issues where both media have a stored count, as a minus b; a difference
    // outside -8..8 or a non-integer value is not counted.
    const std::vector<std::vector<TDbValue>> rows = dm_.QueryList(
        "SELECT x.MatchNum - y.MatchNum FROM FL_MediaCommend AS x, FL_MediaCommend AS y "
        "WHERE x.LotIssue = y.LotIssue AND x.MediaName = ? AND y.MediaName = ? AND x.MatchNum IS NOT NULL "
        "AND y.MatchNum IS NOT NULL ORDER BY x.LotIssue DESC LIMIT 50",
        {a, b});
    for (const auto& row : rows)
        if (const auto* d = std::get_if<std::int64_t>(&row[0]); d && *d >= -8 && *d <= 8)
            ++h[static_cast<std::size_t>(*d + 8)];
    return h;
}

std::vector<TMediaFunc::TPairRow> TMediaFunc::PairRows(const std::string& a, const std::string& b) {
    // The 50 latest issues both media tipped, counted or not. An issue whose trimmed result is
    // shorter than 3 characters is dropped; the result is kept untrimmed and callers trim it.
    const std::vector<std::vector<TDbValue>> rows =
        dm_.QueryList("SELECT x.LotIssue, x.Commend, y.Commend FROM FL_MediaCommend AS x, FL_MediaCommend AS y "
                      "WHERE x.LotIssue = y.LotIssue AND x.MediaName = ? AND y.MediaName = ? "
                      "ORDER BY x.LotIssue DESC LIMIT 50",
                      {a, b});
    TLotIssue issues(dm_);
    std::vector<TPairRow> out;
    for (const auto& row : rows) {
        std::string result = issues.GetIssueResult(TdmLottery::ValueText(row[0]), 0);
        if (Trim(result).size() < 3) continue;
        out.push_back({result, TdmLottery::ValueText(row[1]), TdmLottery::ValueText(row[2])});
    }
    return out;
}

TDiffHistory TMediaFunc::MediaMaskDiffHistory(const std::string& a, const std::string& b, const TSelection& positions) {
    TDiffHistory h{};
    for (const TPairRow& r : PairRows(a, b)) {
        const TBinChip result = TAChipFunc::TextToChip(Trim(r.Result));
        const auto hitA = HitPositions(TAChipFunc::TextToChip(Trim(r.TipA)), result);
        const auto hitB = HitPositions(TAChipFunc::TextToChip(Trim(r.TipB)), result);
        int d = 0;
        for (std::size_t p = 0; p < 8; ++p)
            if (positions[p]) d += static_cast<int>(hitA[p]) - static_cast<int>(hitB[p]);
        ++h[static_cast<std::size_t>(d + 8)];
    }
    return h;
}

TCountHistory TMediaFunc::MediaJointHistory(const std::string& a, const std::string& b, int kind) {
    TCountHistory h{};
    for (const TPairRow& r : PairRows(a, b)) {
        const TBinChip result = TAChipFunc::TextToChip(Trim(r.Result));
        const TBinChip tipA = TAChipFunc::TextToChip(Trim(r.TipA)), tipB = TAChipFunc::TextToChip(Trim(r.TipB));
        int n = 0;
        for (std::size_t p = 0; p < 8; ++p) {
            // A hit here is any shared code bit, without HitPositions' rule for a result holding
            // every code. kind 1 counts positions both missed, kind 2 positions where both agree,
            // and any other kind positions both hit; the count 0..8 indexes h.
            const bool ha = (tipA[p] & result[p]) != 0, hb = (tipB[p] & result[p]) != 0;
            n += kind == 1 ? (!ha && !hb) : kind == 2 ? (ha == hb) : (ha && hb);
        }
        ++h[static_cast<std::size_t>(n)];
    }
    return h;
}

} // namespace qdg
