/*
 * Implements filters that judge each single bet by code patterns, listed bets and past draws. Each
 * ParseConditions reads the tolerance, parses its lines, calls ResetCounts and then fills the
 * per-bet fail counts in counts_. It does this through AddFails with hit tables, by direct
 * assignment, or through CountNeighbours. Explain recomputes one bet's outcome per condition for
 * display. TCodeEigenFilter reuses TFreeFilter's counting and swaps only the line grammar through
 * ParseLine, and TIntersectKeepFilter only sets RemoveListed to false.
 */
#include "filters/PatternFilters.h"

#include "core/Encoding.h"
#include "core/KindNames.h"
#include "core/TextUtil.h"
#include "data/LotIssue.h"
#include "filters/PatternGrammar.h"

#include <functional>

namespace qdg {

namespace {

// Calls `visit` with the index of every single bet the mask list covers.
void ForEachCovered(const TBinChip& masks, const std::function<void(int)>& visit) {
    // The index is built base 4 with position 0 as the most significant digit, and bit c of a mask
    // allows code c. A position mask of 0 makes the walk visit nothing. For example, a first mask
    // 0b0101 with every other mask 0b0001 visits 0 and 2·4^7 = 32768.
    std::function<void(std::size_t, int)> walk = [&](std::size_t p, int index) {
        if (p == masks.size()) {
            visit(index);
            return;
        }
        for (int c = 0; c < 4; ++c)
            if ((masks[p] >> c) & 1) walk(p + 1, index * 4 + c);
    };
    walk(0, 0);
}

bool Matches(const TBinChip& masks, const TCurBet& bet) {
    // A bet matches only when all eight positions hit.
    return TLotFunc::HitCount(bet.Packed, masks) == 8;
}

} // namespace

TFreeFilter::TFreeFilter() {
    Name = kind::kFree;
}

bool TFreeFilter::ParseLine(std::string_view line, TCondition& c) const {
    const TParsed<TFreeLine> parsed = TFreeGrammar::Parse(line);
    if (!parsed) return false;
    c.Masks = parsed.Value().Pattern.Masks;
    c.IsDelete = parsed.Value().IsDelete();
    return true;
}

bool TFreeFilter::ParseConditions() {
    Conditions.clear();
    if (!ParseTolerance()) return false;
    ResetCounts();
    for (const std::string& raw : Lines) {
        TCondition c;
        if (!ParseLine(raw, c)) return Refuse(raw);
        c.Line = raw;
        const bool keep = !c.IsDelete;
        // A keep line fails the bets with fewer than eight hits, and a delete line fails those
        // with all eight.
        AddFails(TSplitTable::Hits(c.Masks), [keep](int hits) { return (hits == 8) != keep; });
        Conditions.push_back(std::move(c));
    }
    return true;
}

void TFreeFilter::Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const {
    TFilter::Explain(bet, listAll, out);
    for (const TCondition& c : Conditions) {
        const bool match = Matches(c.Masks, bet);
        // A delete line fails a match, and a keep line fails a mismatch.
        const bool failed = match == c.IsDelete;
        out.BaseErrors += failed;
        if (failed || listAll) out.Items.push_back({c.Line, match ? "匹配" : "不匹配", failed ? 1 : 0});
    }
}

TCodeEigenFilter::TCodeEigenFilter() {
    Name = kind::kCodeEigen;
}

bool TCodeEigenFilter::ParseLine(std::string_view line, TCondition& c) const {
    const TParsed<TEigenLine> parsed = TEigenGrammar::Parse(line);
    if (!parsed) return false;
    c.Masks = parsed.Value().Masks();
    c.IsDelete = parsed.Value().IsDelete();
    return true;
}

TIntersectDeleteFilter::TIntersectDeleteFilter() {
    Name = kind::kIntersectDelete;
}

TIntersectKeepFilter::TIntersectKeepFilter() {
    Name = kind::kIntersectKeep;
    RemoveListed = false;
}

bool TIntersectDeleteFilter::ParseConditions() {
    Listed.clear();
    if (!ParseTolerance()) return false;
    // Whether each bet is listed; the list is walked once, not per bet.
    std::vector<std::uint8_t> listed(kSingleBetCount, 0);
    for (const std::string& line : Lines) {
        const TParsed<TSelectionText> bet = TSelectionGrammar::Parse(line);
        if (!bet) {
            Problem = bet.Error();
            return false;
        }
        Listed.push_back(bet.Value().Masks);
        // A bet covered by several lines is marked once.
        ForEachCovered(Listed.back(), [&listed](int index) { listed[static_cast<std::size_t>(index)] = 1; });
    }
    ResetCounts();
    // Each count is 0 or 1: listed bets fail when RemoveListed is set, and unlisted ones fail when
    // it is not.
    for (std::size_t i = 0; i < counts_.size(); ++i)
        counts_[i] = (listed[i] != 0) == RemoveListed;
    return true;
}

void TIntersectDeleteFilter::Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const {
    TFilter::Explain(bet, listAll, out);
    // Before a successful parse counts_ is empty, and nothing is reported as failing.
    const bool failed = counts_.empty() ? false : counts_[static_cast<std::size_t>(bet.Index)] != 0;
    out.BaseErrors += failed;
    if (!failed && !listAll) return;
    // The whole list is reported as one entry rather than per line.
    out.Items.push_back({"...", !failed ? "保留" : RemoveListed ? "存在" : "不存在", failed ? 1 : 0});
}

TKjRecFilter::TKjRecFilter() {
    Name = kind::kKjRec;
}

bool TKjRecFilter::ParseConditions() {
    // Both are cleared before any early return, so a failed parse leaves no stale state.
    Removed.fill(false);
    History.clear();
    if (!ParseTolerance()) return false;
    for (const std::string& line : Lines) {
        const TParsed<TKjRecLine> parsed = TKjRecGrammar::Parse(line);
        if (!parsed) {
            Problem = parsed.Error();
            return false;
        }
        Removed[static_cast<std::size_t>(parsed.Value().Differences)] = true;
    }
    if (!Data || !Data->Db) {
        Problem = "没有彩票数据库，无法读取历史开奖结果。";
        return false;
    }
    // The lines become the past results, oldest first.
    Lines.clear();
    for (const std::string& result : SplitLines(TLotIssue(*Data->Db).GetHisResults(Data->Issue))) {
        if (TrimView(result).empty()) continue;
        // Every non-empty, trimmed result must be draw text; the first bad one stops the parse.
        if (!IsDrawText(TrimView(result))) {
            Problem = "对不起，历史开奖结果“" + std::string(TrimView(result)) + "”不是有效的开奖号码，请检查！";
            return false;
        }
        Lines.push_back(std::string(TrimView(result)));
        History.push_back(TAChipFunc::TextToChip(Lines.back()));
    }
    if (History.empty()) {
        // A run on no draws would pass every bet without a word.
        Problem = "第 " + Data->Issue + " 期之前没有已开奖的历史期号，开奖历史过滤无从判断。";
        return false;
    }
    std::uint32_t removedHits = 0; // bit h: a result with h hits (8 - h differences) counts
    int farthest = -1;
    // For example, D0 and D1 set bits 8 and 7 and leave farthest at 1.
    for (int d = 0; d <= 8; ++d)
        if (Removed[static_cast<std::size_t>(d)]) {
            removedHits |= 1u << (8 - d);
            farthest = d;
        }
    ResetCounts();
    for (const TBinChip& result : History) {
        // Few differences from a drawn single bet: visit its neighbours (25
        // within one difference) instead of every bet.
        if (farthest <= 3 && TAChipFunc::ChipCount(result) == 1)
            CountNeighbours(TAChipFunc::ChipToIndex(result), farthest);
        else
            AddFails(TSplitTable::Hits(result), [removedHits](int hits) { return (removedHits >> hits) & 1; });
    }
    return true;
}

void TKjRecFilter::CountNeighbours(int index, int farthest) {
    // Position p is base-4 digit 7 - p of the index.
    const auto visit = [&](const auto& self, int p, int at, int differences) -> void {
        if (p == 8) {
            // This adds 1 rather than setting it, so a bet near several draws counts once per
            // draw.
            if (Removed[static_cast<std::size_t>(differences)]) ++counts_[static_cast<std::size_t>(at)];
            return;
        }
        const int shift = 2 * (7 - p);
        const int own = (index >> shift) & 3;
        self(self, p + 1, at, differences);
        if (differences == farthest) return;
        for (int c = 0; c < 4; ++c)
            if (c != own) self(self, p + 1, (at & ~(3 << shift)) | (c << shift), differences + 1);
    };
    visit(visit, 0, index, 0);
}

void TKjRecFilter::Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const {
    TFilter::Explain(bet, listAll, out);
    for (std::size_t i = 0; i < History.size(); ++i) {
        // The bet's differences from draw i pick its Removed flag, which decides the outcome
        // shown.
        const int d = TLotFunc::MissCount(bet.Packed, History[i]);
        ExplainCondition(out, Lines[i], d, Removed[static_cast<std::size_t>(d)], listAll);
    }
}

} // namespace qdg
