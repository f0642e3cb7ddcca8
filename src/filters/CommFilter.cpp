/*
 * Implements the common filter over a fixed list of whole-bet statistics. ParseConditions turns
 * the settings into range conditions, recording each item's indicator column and whether its
 * failures count toward the total. Evaluate judges one bet and EvaluateBlock a block of bets, both
 * with the 999999 veto, while EvaluateRaw counts failures without it. Explain and AutoSetRanges
 * recompute item values from the bet's codes.
 */
#include "filters/CommFilter.h"

#include "core/LotFunc.h"
#include "filters/CommGrammar.h"
#include "filters/FailColumns.h"

#include <array>

namespace qdg {

// Each entry holds name, statistic id, offered min and max, then initial min and max.
const TCommItem kCommItems[14] = {
    {"进0球个数", 1, 0, 8, 1, 4},      {"进1球个数", 2, 0, 8, 1, 4},       {"进2球个数", 3, 0, 8, 1, 4},
    {"进3球个数", 4, 0, 8, 0, 4},      {"断点数", 51, 0, 7, 4, 7},         {"进球和值", 21, 0, 24, 6, 18},
    {"最大连0个数", 41, 0, 8, 1, 3},   {"最大连1个数", 42, 0, 8, 1, 3},    {"最大连2个数", 43, 0, 8, 1, 3},
    {"最大连3个数", 44, 0, 8, 0, 2},   {"邻号间距和", 25, 0, 21, 6, 12},   {"数字AC值", 63, 1, 4, 3, 4},
    {"进球差绝对和", 22, 0, 12, 4, 9}, {"号码位积和", 26, 0, 108, 20, 60},
};

TCommFilter::TCommFilter() {
    Name = kCommFilterName;
    InTotal = true;
}

int TCommFilter::ItemIdOf(std::string_view name) {
    return TLotFunc::IndexOfName(name);
}

int TCommFilter::ItemValue(std::size_t condition, const TCodeChip& codes) const {
    return TLotFunc::IndexValue(Conditions[condition].ItemId, codes);
}

bool TCommFilter::ParseConditions() {
    ClampToOne = false;
    Conditions.clear();
    // The frame joins lines with ";", a stored project with ";" and BEL, a
    // text editor with line breaks: all read alike.
    Lines = SplitSettings(Settings);
    for (const std::string& raw : Lines) {
        // Blank pieces, such as one after a trailing ";", are skipped; any other line that fails
        // to parse stops parsing with its message in Problem.
        if (TrimView(raw).empty()) continue;
        const TParsed<TCommLine> parsed = TCommGrammar::Parse(raw);
        if (!parsed) {
            Problem = parsed.Error();
            return false;
        }
        const std::string& name = parsed.Value().Item;
        TCondition c;
        c.ItemId = parsed.Value().ItemId;
        c.Min = parsed.Value().Bounds.Min;
        c.Max = parsed.Value().Bounds.Max;
        c.CountsInTotal = InBarList(name, TotalItems);
        c.Column = TLotFunc::CatalogueColumn(c.ItemId);
        c.Line = raw;
        Conditions.push_back(std::move(c));
    }
    return true;
}

void TCommFilter::Evaluate(const TCurBet& bet, int& base, int& super) const {
    // Branch-free over the rows: which rows fail is not predictable per bet.
    int inTotalFails = 0;
    int otherFails = 0;
    const std::int8_t* row = bet.Indicators;
    for (const TCondition& c : Conditions) {
        // Items with no indicator column are taken as 0.
        const int v = c.Column < 0 ? 0 : row[c.Column];
        const int fail = !InRange(v, c.Min, c.Max);
        inTotalFails += fail & c.CountsInTotal;
        otherFails |= fail & !c.CountsInTotal;
    }
    // Two failed total rows give base 2; add one failed other row and base becomes 999999.
    base = otherFails ? 999999 : inTotalFails;
    super = 0;
}

void TCommFilter::EvaluateBlock(TIndexMask, int first, TCountBlock base, TCountBlock) const {
    // Other-row failures go to a scratch array; total-row failures are built directly in base.
    std::array<std::int32_t, kBlockSize> other{};
    TFailColumns inTotalFails(base), otherFails(other);
    for (const TCondition& c : Conditions) {
        TFailColumns& into = c.CountsInTotal ? inTotalFails : otherFails;
        // The column is offset by first to reach this block's bets; with no column the value is 0
        // for every bet, so either all of them fail or none does.
        if (const std::int8_t* column = TLotFunc::IndicatorColumn(c.ItemId))
            into.Add(column + first, c.Min, c.Max, false);
        else if (!InRange(0, c.Min, c.Max))
            into.AddEverywhere();
    }
    // Both accumulators are flushed before the arrays are read.
    inTotalFails.Flush();
    otherFails.Flush();
    std::int32_t* __restrict b = base.data();
    const std::int32_t* __restrict o = other.data();
    // Same veto as Evaluate; super is left as passed in.
    for (std::size_t i = 0; i < kBlockSize; ++i)
        b[i] = o[i] ? 999999 : b[i];
}

void TCommFilter::EvaluateRaw(const TCurBet& bet, int& base, int& super) const {
    base = super = 0;
    const std::int8_t* row = bet.Indicators;
    for (const TCondition& c : Conditions) {
        const int v = c.Column < 0 ? 0 : row[c.Column];
        // Every failed row adds one, whatever its total setting, and there is no veto.
        base += !InRange(v, c.Min, c.Max);
    }
}

void TCommFilter::Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const {
    TFilter::Explain(bet, listAll, out);
    for (std::size_t i = 0; i < Conditions.size(); ++i) {
        // Values come from the bet's codes, not from the indicator row Evaluate reads.
        const int v = ItemValue(i, bet.Digits);
        ExplainCondition(out, Conditions[i].Line, v, !InRange(v, Conditions[i].Min, Conditions[i].Max), listAll);
    }
}

int TCommFilter::AutoSetRanges(std::vector<std::string>& lines, const TBatFltSet& set) {
    std::string joined;
    // Each line is followed by ";", which ParseConditions splits on.
    for (const std::string& l : lines)
        joined += l + ";";
    Settings = joined;
    if (!ParseConditions()) return 0;
    // Condition i's value and line text let AutoRangeLines rewrite the matching lines; its result
    // is returned.
    return AutoRangeLines(
        lines, set, Conditions.size(), 0, [this](std::size_t i, const TCodeChip& codes) { return ItemValue(i, codes); },
        [this](std::size_t i) -> const std::string& { return Conditions[i].Line; });
}

} // namespace qdg
