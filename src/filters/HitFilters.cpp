/*
 * Implements the hit-count filters and the average-hits filter, which bound how many of a bet's
 * eight positions fall inside per-position code masks. THitRangeFilter::ParseConditions feeds each
 * line through the subclass's ParseLine. For each condition it registers a fail predicate with the
 * count table through AddFails, and Explain recomputes the same test on one bet. The code-inherit
 * filter first checks for a database and complete past draws, then uses the shared parsing. The
 * batch helpers rewrite line ranges in place, either from a histogram over a bet set or from
 * expected hits on a believed result.
 */
#include "filters/HitFilters.h"

#include "core/KindNames.h"
#include "core/TextUtil.h"
#include "data/LotIssue.h"
#include "data/Odds.h"
#include "filters/HitGrammar.h"

#include <algorithm>
#include <cstdio>

namespace qdg {

namespace {

// A hit line of the grammar as a condition.
void FromHitLine(const THitLine& v, THitRangeFilter::TCondition& c) {
    // Cool lines never set a prefix, so their conditions are never delete ones. Only shot-number
    // lines can carry D|.
    c.Masks = v.Selection.Masks;
    c.Min = v.Bounds.Min;
    c.Max = v.Bounds.Max;
    c.IsDelete = v.IsDelete();
}

// Formats a value stored times 10000 to four decimals, then strips trailing zeros and a bare
// point. For example, 28000 gives "2.8000", then "2.8"; 30000 ends as "3"; 0 ends as "0", because
// the loop stops at the point.
std::string Decimal(std::int64_t fixed) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(fixed) / 10000.0);
    std::string text = buf;
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

} // namespace

// Conditions is cleared so that a repeated parse does not pile up conditions. The tolerance is
// read before the counts are reset. The first bad line stops the parse through Refuse, leaving the
// conditions read so far in place.
bool THitRangeFilter::ParseConditions() {
    Conditions.clear();
    if (!ParseTolerance()) return false;
    ResetCounts();
    for (const std::string& raw : Lines) {
        TCondition c;
        // ParseLine sees the trimmed text, but Line keeps the raw text for Explain.
        if (!ParseLine(TrimView(raw), c)) return Refuse(raw);
        c.Line = raw;
        // Copies are captured because c is moved into Conditions right after, so the predicate
        // must not refer to c.
        const std::int32_t min = c.Min, max = c.Max;
        const bool failInside = c.IsDelete;
        // Keep lines fail outside [min, max], and delete lines fail inside it. For example, keep
        // 2~4 with 5 hits gives InRange false, which equals failInside false, so the bet fails.
        AddFails(TSplitTable::Hits(c.Masks),
                 [min, max, failInside](int hits) { return InRange(hits, min, max) == failInside; });
        Conditions.push_back(std::move(c));
    }
    return true;
}

int THitRangeFilter::Hits(const TCondition& c, const TCurBet& bet) {
    return TLotFunc::HitCount(bet.Packed, c.Masks);
}

void THitRangeFilter::Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const {
    TFilter::Explain(bet, listAll, out);
    for (const TCondition& c : Conditions) {
        const int v = Hits(c, bet);
        // This must stay the same test as the predicate registered in ParseConditions, or the
        // explanation and the filtering would disagree.
        ExplainCondition(out, c.Line, v, InRange(v, c.Min, c.Max) == c.IsDelete, listAll);
    }
}

// A line is skipped when it has no colon, when its colon lies before the prefix, or when
// SuggestRange returns nothing. Only lines actually rewritten are counted. The histogram has nine
// slots, one for each hit count 0..8.
int THitRangeFilter::AutoSetSelections(std::vector<std::string>& lines, const TBatFltSet& set, std::size_t prefix) {
    int changed = 0;
    std::vector<std::int64_t> histogram(9);
    for (std::string& line : lines) {
        // The search starts at index 1, so a colon in the first character is not taken as the
        // separator.
        const std::size_t colon = line.find(':', 1);
        if (colon == std::string::npos || colon < prefix) continue;
        const TBinChip selection = TAChipFunc::TextToChip(std::string_view(line).substr(prefix, colon - prefix));
        // The histogram is reused, so it is zeroed for each line before counting that line's hits
        // over the batch.
        std::fill(histogram.begin(), histogram.end(), 0);
        for (const TBinChip& bet : set.Bets)
            ++histogram[static_cast<std::size_t>(TLotFunc::HitCount(bet, selection))];
        const std::string range = TLotFunc::SuggestRange(histogram, false, 0, set.Coverage);
        if (range.empty()) continue;
        // Everything up to and including the colon is kept, and the bounds are replaced. For
        // example, "K|(23)...:0~2" becomes "K|(23)...:" followed by the suggested range.
        line = line.substr(0, colon + 1) + range;
        ++changed;
    }
    return changed;
}

TCodeCountFilter::TCodeCountFilter() {
    Name = kind::kCodeCount;
}

bool TCodeCountFilter::ParseLine(std::string_view line, TCondition& c) const {
    const TParsed<TCodeCountLine> parsed = TCodeCountGrammar::Parse(line);
    if (!parsed) return false;
    // The positions carrying a chosen code are the hits on that code set everywhere.
    c.Masks.fill(parsed.Value().Codes);
    c.Min = parsed.Value().Bounds.Min;
    c.Max = parsed.Value().Bounds.Max;
    return true;
}

TCoolFilter::TCoolFilter() {
    Name = kind::kCool;
}

bool TCoolFilter::ParseLine(std::string_view line, TCondition& c) const {
    const TParsed<THitLine> parsed = TCoolGrammar::Parse(line);
    if (parsed) FromHitLine(parsed.Value(), c);
    return parsed.Ok();
}

int TCoolFilter::AutoSetRanges(std::vector<std::string>& lines, const TBatFltSet& set) {
    // Prefix 0 is used because cool lines begin directly with the selection.
    return AutoSetSelections(lines, set, 0);
}

TShotNumFilter::TShotNumFilter() {
    Name = kind::kShotNum;
}

bool TShotNumFilter::ParseLine(std::string_view line, TCondition& c) const {
    const TParsed<THitLine> parsed = TShotNumGrammar::Parse(line);
    if (parsed) FromHitLine(parsed.Value(), c);
    return parsed.Ok();
}

int TShotNumFilter::AutoSetRanges(std::vector<std::string>& lines, const TBatFltSet& set) {
    // Prefix 2 skips the "K|" or "D|" before the selection.
    return AutoSetSelections(lines, set, 2);
}

int TShotNumFilter::AccuracyRanges(std::vector<std::string>& lines, const TBinChip& believed, std::int64_t below,
                                   std::int64_t above) {
    // Rounds a times-10000 value to the nearest whole number, with halves going away from zero.
    // For example, 25000 gives 3, 24999 gives 2, and -25000 gives -3.
    const auto nearest = [](std::int64_t fixed) {
        return static_cast<int>(fixed >= 0 ? (fixed + 5000) / 10000 : -((-fixed + 5000) / 10000));
    };
    int changed = 0;
    for (std::string& line : lines) {
        const std::size_t colon = line.find(':', 1);
        if (colon == std::string::npos || colon < 2) continue;
        const TBinChip tip = TAChipFunc::TextToChip(std::string_view(line).substr(2, colon - 2));
        // ExpectedHits is in fixed point, times 10000, the same as below and above.
        const std::int64_t accuracy = TLotFunc::ExpectedHits(believed, tip);
        // Example: accuracy 35000, below 10000 and above 15000 give nearest(25000) = 3 and
        // nearest(50000) = 5, so the line becomes "3~5". Unlike AutoSetSelections, every line with
        // a usable colon is rewritten and counted.
        const int low = std::max(0, nearest(accuracy - below));
        const int high = std::min(8, nearest(accuracy + above));
        line = line.substr(0, colon + 1) + std::to_string(low) + "~" + std::to_string(high);
        ++changed;
    }
    return changed;
}

TCodeInheritFilter::TCodeInheritFilter() {
    Name = kind::kCodeInherit;
}

std::string TCodeInheritFilter::PastDraw(int history) const {
    // The picker's first row is the issue just before the one bet on.
    const std::string draw = Trim(TLotIssue(*Data->Db).GetIssueResult(Data->Issue, history + 1));
    // Only an eight-character draw made of codes 0 to 3 is returned. Anything else gives empty,
    // which the callers treat as no draw.
    return draw.size() == 8 && draw.find_first_not_of("0123") == std::string::npos ? draw : std::string();
}

bool TCodeInheritFilter::ParseConditions() {
    // Lines that do not parse are passed over here, so that the base parse can refuse them with
    // their own reason. Each line that does parse must have a complete draw, or the whole parse
    // fails with Problem set.
    if (PastIssue()) {
        if (!Data->Db) {
            Problem = "没有彩票数据库可读取历史开奖号码。";
            return false;
        }
        for (const std::string& line : Lines)
            if (const TParsed<TInheritLine> parsed = TInheritGrammar::Parse(line);
                parsed && PastDraw(parsed.Value().History).empty()) {
                Problem = "第 " + Data->Issue + " 期之前第 " + std::to_string(parsed.Value().History + 1) +
                          " 期没有完整的开奖号码。";
                return false;
            }
    }
    return THitRangeFilter::ParseConditions();
}

bool TCodeInheritFilter::ParseLine(std::string_view line, TCondition& c) const {
    TParsed<TInheritLine> parsed = TInheritGrammar::Parse(line);
    if (!parsed) return false;
    TInheritLine v = parsed.Value();
    // A past issue is judged against the draw the index picks counting back from it.
    if (PastIssue() && !ParseSelection(PastDraw(v.History), v.Pattern).empty()) return false;
    // JO and DX widen the pattern here, so the condition counts same-parity or same-size codes as
    // hits.
    c.Masks = v.Masks();
    c.Min = v.Bounds.Min;
    c.Max = v.Bounds.Max;
    return true;
}

TShotAvgFilter::TShotAvgFilter() {
    Name = kind::kShotAvg;
}

// The header is optional and is recognised by a '~' in the first line. Without one, AvgMin and
// AvgMax stay 0, so only an average of exactly 0 passes.
bool TShotAvgFilter::ParseConditions() {
    Tips.clear();
    AvgMin = AvgMax = 0;
    if (!ParseTolerance()) return false;
    std::size_t first = 0;
    if (!Lines.empty() && Lines.front().find('~') != std::string::npos) {
        const TParsed<TShotAvgHeader> header = TShotAvgHeaderGrammar::Parse(Lines.front());
        if (!header) {
            Problem = header.Error();
            return false;
        }
        AvgMin = header.Value().Min;
        AvgMax = header.Value().Max;
        first = 1;
    }
    // perCode[p][c] counts the tips whose mask allows code c at position p. The predicate passed
    // with it treats the count it receives as the hits summed over all tips.
    TSplitTable::TContributions perCode{}; // how many tips allow each code at each position
    for (std::size_t i = first; i < Lines.size(); ++i) {
        // Blank tip lines are skipped rather than refused.
        if (TrimView(Lines[i]).empty()) continue;
        const TParsed<TSelectionText> tip = TSelectionGrammar::Parse(Lines[i]);
        if (!tip) {
            Problem = tip.Error();
            return false;
        }
        Tips.push_back(tip.Value().Masks);
        // Bit c of a position's mask marks code c as allowed there.
        for (std::size_t p = 0; p < 8; ++p)
            for (std::size_t c = 0; c < 4; ++c)
                perCode[p][c] += (Tips.back()[p] >> c) & 1;
    }
    // With no tips the parse fails without setting Problem, since an average over zero tips cannot
    // be taken.
    if (Tips.empty()) return false;
    ResetCounts();
    const std::int64_t n = static_cast<std::int64_t>(Tips.size());
    const std::int64_t lo = AvgMin, hi = AvgMax;
    AddFails(TSplitTable::Of(perCode), [n, lo, hi](int sum) {
        // Rounds the mean to the nearest 1/10000. For example, a sum of 29 over n = 8 gives
        // (290000 + 4) / 8 = 36250, which is 3.625, and that passes 2.8~4.8.
        const std::int64_t avg = (sum * std::int64_t{10000} + n / 2) / n;
        return avg < lo || avg > hi;
    });
    return true;
}

std::int64_t TShotAvgFilter::Average(const TCurBet& bet) const {
    if (Tips.empty()) return 0;
    std::int64_t sum = 0;
    for (const TBinChip& tip : Tips)
        sum += TLotFunc::HitCount(bet.Packed, tip);
    const std::int64_t n = static_cast<std::int64_t>(Tips.size());
    // This is the same rounding as the fail predicate in ParseConditions, so Explain matches the
    // filtering.
    return (sum * 10000 + n / 2) / n;
}

void TShotAvgFilter::Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const {
    TFilter::Explain(bet, listAll, out);
    const std::int64_t avg = Average(bet);
    const bool failed = avg < AvgMin || avg > AvgMax;
    char bounds[64];
    std::snprintf(bounds, sizeof bounds, "%f-%f", static_cast<double>(AvgMin) / 10000.0,
                  static_cast<double>(AvgMax) / 10000.0);
    // The bool adds 0 or 1 to the error count. The bounds are printed with %f (six decimals),
    // while the average goes through Decimal.
    out.BaseErrors += failed;
    if (failed || listAll) out.Items.push_back({bounds, Decimal(avg), failed ? 1 : 0});
}

} // namespace qdg
