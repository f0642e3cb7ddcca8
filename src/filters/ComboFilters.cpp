/*
 * Four filters whose conditions depend only on a bet's codes, each built on the count table.
 * ParseConditions clears its old conditions, reads the tolerance and parses its lines through the
 * matching grammar. It then stores, per single-bet index, how much that bet fails, so judging a
 * bet later is a lookup. Explain reruns the same test on one bet to list values and failures, and
 * the character filter's AutoSetRanges rewrites its lines' bounds from a bet set. The history
 * filter also needs the lottery database and the issue being bet on.
 */
#include "filters/ComboFilters.h"

#include "core/Encoding.h"
#include "core/KindNames.h"
#include "core/TextUtil.h"
#include "data/LotIssue.h"
#include "filters/ComboGrammar.h"

#include <algorithm>
#include <bit>

namespace qdg {

// ---- 命中组合过滤 ----

THitCombFilter::THitCombFilter() {
    Name = kind::kHitComb;
}

bool THitCombFilter::ParseConditions() {
    Tips.clear();
    Required = 0;
    if (!ParseTolerance()) return false;
    // With no lines the filter refuses without setting Problem; only the first line is read, and
    // later lines are ignored.
    if (Lines.empty()) return false;
    const TParsed<THitCombLine> parsed = THitCombGrammar::Parse(Lines.front());
    if (!parsed) {
        Problem = parsed.Error();
        return false;
    }
    for (const TSelectionText& tip : parsed.Value().Tips)
        Tips.push_back(tip.Masks);
    CountsText = grammar::FormatCounts(parsed.Value().Counts);
    // The grammar refuses bits above 8, so to_ulong fits the 32-bit mask.
    Required = static_cast<std::uint32_t>(parsed.Value().Counts.to_ulong());
    ResetCounts();
    // The hit counts each bet reaches, tip by tip.
    std::vector<std::uint32_t> reached(counts_.size(), 0);
    // Each tip's split table yields, for every bet index, the bet's hit count against that tip;
    // the bit for that count is set.
    for (const TBinChip& tip : Tips) {
        const TSplitTable t = TSplitTable::Hits(tip);
        for (std::size_t i = 0; i < reached.size(); ++i)
            reached[i] |= 1u << t.Value(static_cast<int>(i));
    }
    // The table holds how many required counts no tip reaches: with Required bits 2 and 5 and a
    // bet hitting 2 and 3 on two tips, reached is bits 2 and 3, leaving bit 5, a count of 1.
    for (std::size_t i = 0; i < counts_.size(); ++i)
        counts_[i] = std::popcount(Required & ~reached[i]);
    return true;
}

// Computes the same missed bits straight from the packed bet, tip by tip, for Explain.
std::uint32_t THitCombFilter::Missed(const TBinChip& bet) const {
    std::uint32_t reached = 0;
    for (const TBinChip& tip : Tips)
        reached |= 1u << TLotFunc::HitCount(bet, tip);
    return Required & ~reached;
}

void THitCombFilter::Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const {
    TFilter::Explain(bet, listAll, out);
    const std::uint32_t missed = Missed(bet.Packed);
    // One base error, whatever the number of missed counts.
    out.BaseErrors += missed != 0;
    if (!missed && !listAll) return;
    std::string value = "未命中：";
    bool first = true;
    // Lists each missed count as a digit; missed bits 2 and 5 give "未命中：2,5".
    for (int c = 0; c <= 8; ++c)
        if ((missed >> c) & 1) {
            if (!first) value += ',';
            value += static_cast<char>('0' + c);
            first = false;
        }
    out.Items.push_back({CountsText, value, missed ? 1 : 0});
}

// ---- 特征串过滤 ----

TCharacterFilter::TCharacterFilter() {
    Name = kind::kCharacter;
}

bool TCharacterFilter::ParseConditions() {
    Conditions.clear();
    if (!ParseTolerance()) return false;
    ResetCounts();
    for (const std::string& raw : Lines) {
        const TParsed<TCharacterLine> parsed = TCharacterGrammar::Parse(raw);
        if (!parsed) return Refuse(raw);
        TCondition c;
        c.Remove = parsed.Value().IsDelete();
        c.Pattern = parsed.Value().Pattern;
        c.Min = parsed.Value().Bounds.Min;
        c.Max = parsed.Value().Bounds.Max;
        c.Line = raw;
        CountEveryBet([&c](const TCodeChip& codes) {
            const int n = TLotFunc::CountSubstr(TAChipFunc::CodesToText(codes), c.Pattern);
            // 1 means the bet fails: a keep line fails it when n is out of range, a delete line
            // when n is in range, so a delete line with 1~2 fails a bet containing the pattern
            // once.
            return InRange(n, c.Min, c.Max) == c.Remove ? 1 : 0;
        });
        Conditions.push_back(std::move(c));
    }
    return true;
}

void TCharacterFilter::Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const {
    TFilter::Explain(bet, listAll, out);
    for (const TCondition& c : Conditions) {
        // Counts the pattern in the bet's text and reports the count and whether this condition
        // fails.
        const int n = TLotFunc::CountSubstr(bet.TextView(), c.Pattern);
        ExplainCondition(out, c.Line, n, InRange(n, c.Min, c.Max) == c.Remove, listAll);
    }
}

int TCharacterFilter::AutoSetRanges(std::vector<std::string>& lines, const TBatFltSet& set) {
    std::string joined;
    // Lines are joined with CRLF so that Prepare re-reads exactly these lines as the filter's
    // settings; on failure the lines stay as they are and 0 is returned.
    for (const std::string& l : lines)
        joined += (joined.empty() ? "" : "\r\n") + l;
    Settings = joined;
    if (!Prepare()) return 0;
    int changed = 0;
    // Buckets for 0 to 8 occurrences, the range the grammar allows for bounds; counts outside it
    // are not tallied.
    std::vector<std::int64_t> histogram(9);
    for (const TCondition& c : Conditions) {
        std::fill(histogram.begin(), histogram.end(), 0);
        for (const TBinChip& bet : set.Bets) {
            const int n = TLotFunc::CountSubstr(TAChipFunc::CodesToText(TAChipFunc::ChipToCodes(bet)), c.Pattern);
            if (n >= 0 && n < 9) ++histogram[static_cast<std::size_t>(n)];
        }
        // SuggestRange picks a range from the histogram for the set's coverage; an empty answer
        // leaves that line unchanged.
        const std::string range = TLotFunc::SuggestRange(histogram, false, 0, set.Coverage);
        if (range.empty()) continue;
        for (std::string& line : lines)
            if (line == c.Line) {
                // Keeps everything up to the first colon (prefix and pattern) and replaces the
                // bounds; only the first matching line is rewritten per condition.
                line = line.substr(0, line.find(':') + 1) + range;
                ++changed;
                break;
            }
    }
    return changed;
}

// ---- 单注组合特征过滤 ----

TChipCombFilter::TChipCombFilter() {
    Name = kind::kChipComb;
}

namespace {

// Relation codes as in TEntry; 0 and any unknown code mean greater-than.
bool Holds(int relation, int a, int b) {
    switch (relation) {
    case 1:
        return a >= b;
    case 2:
        return a < b;
    case 3:
        return a <= b;
    case 4:
        return a == b;
    case 5:
        return a != b;
    default:
        return a > b;
    }
}

} // namespace

bool TChipCombFilter::ParseConditions() {
    Entries.clear();
    if (!ParseTolerance()) return false;
    ResetCounts();
    for (const std::string& raw : Lines) {
        const std::string line(TrimView(raw));
        // Blank lines are skipped; the entry keeps the untrimmed line for reports.
        if (line.empty()) continue;
        const TParsed<TChipCombLine> parsed = TChipCombGrammar::Parse(line);
        if (!parsed) return Refuse(line);
        TEntry e;
        e.Line = raw;
        e.Sum = parsed.Value().Sum;
        e.Odd = parsed.Value().Odd;
        e.First = parsed.Value().First;
        e.Second = parsed.Value().Second;
        e.Relation = parsed.Value().Relation;
        CountEveryBet([&e](const TCodeChip& codes) { return Fails(e, codes, nullptr) ? 1 : 0; });
        Entries.push_back(std::move(e));
    }
    return true;
}

// True when the bet is removed; value, when given, receives the figure shown in reports.
bool TChipCombFilter::Fails(const TEntry& e, const TCodeChip& codes, std::string* value) {
    if (e.Sum) {
        const int s = TLotFunc::CodeSum(codes);
        if (value) *value = std::to_string(s);
        // A sum line fails the bets whose sum has the named parity: with Odd set, a sum of 13
        // fails and 12 passes.
        return (s % 2 == 1) == e.Odd;
    }
    int a = 0, b = 0;
    // Codes are 0..3 while First and Second are digit characters, hence the '0' offset; for C3C0
    // the codes 3,3,1,0,2,1,0,3 give a = 3 and b = 2, reported as "3-2", and 大于 fails the bet.
    for (std::uint8_t c : codes) {
        a += '0' + c == e.First;
        b += '0' + c == e.Second;
    }
    if (value) *value = std::to_string(a) + "-" + std::to_string(b);
    return Holds(e.Relation, a, b);
}

void TChipCombFilter::Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const {
    TFilter::Explain(bet, listAll, out);
    for (const TEntry& e : Entries) {
        std::string value;
        const bool failed = Fails(e, bet.Digits, &value);
        // Each failed entry adds its own base error.
        out.BaseErrors += failed;
        if (failed || listAll) out.Items.push_back({e.Line, value, failed ? 1 : 0});
    }
}

// ---- 历史指标排除过滤 ----

THisItemFilter::THisItemFilter() {
    Name = kind::kHisItem;
}

bool THisItemFilter::ParseConditions() {
    Conditions.clear();
    if (!ParseTolerance()) return false;
    // Both the data and its database are needed to read the draws before the issue.
    if (!Data || !Data->Db) {
        Problem = "没有彩票数据库，无法读取历史开奖结果。";
        return false;
    }
    // Draw texts before the issue being bet on, one per line; a condition's Back value indexes
    // this list.
    const std::vector<std::string> results = SplitLines(TLotIssue(*Data->Db).GetResultsBefore(Data->Issue));
    ResetCounts();
    for (const std::string& raw : Lines) {
        const TParsed<THisItemLine> parsed = THisItemGrammar::Parse(raw);
        if (!parsed) {
            Problem = parsed.Error();
            return false;
        }
        TCondition c;
        c.Id = parsed.Value().ItemId;
        const int k = parsed.Value().Back;
        // k is at least 0 after parsing; widening to 64 bits keeps k + 1 in the message from
        // overflowing.
        if (static_cast<std::size_t>(k) >= results.size()) {
            Problem = "第 " + Data->Issue + " 期之前没有第 " + std::to_string(std::int64_t{k} + 1) + " 期开奖结果。";
            return false;
        }
        const std::string_view result = TrimView(results[static_cast<std::size_t>(k)]);
        if (result.empty()) {
            Problem = "对不起，历史开奖结果不完整，请检查！";
            return false;
        }
        // Empty and malformed draw lines are refused separately, so the message can name the bad
        // text.
        if (!IsDrawText(result)) {
            Problem = "对不起，历史开奖结果“" + std::string(result) + "”不是有效的开奖号码，请检查！";
            return false;
        }
        // The draw's indicator value is compared with each bet index's value, and every bet
        // sharing it gets one more failure.
        c.Value = TLotFunc::IndexValue(c.Id, TAChipFunc::ChipToCodes(TAChipFunc::TextToChip(result)));
        c.Line = raw;
        for (std::size_t i = 0; i < counts_.size(); ++i)
            counts_[i] += TLotFunc::IndexValueOfBet(c.Id, static_cast<int>(i)) == c.Value;
        Conditions.push_back(std::move(c));
    }
    return true;
}

void THisItemFilter::Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const {
    TFilter::Explain(bet, listAll, out);
    for (const TCondition& c : Conditions) {
        const int v = TLotFunc::IndexValue(c.Id, bet.Digits);
        // A bet fails this condition when its value equals the draw's.
        ExplainCondition(out, c.Line, v, v == c.Value, listAll);
    }
}

} // namespace qdg
