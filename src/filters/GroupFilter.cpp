/*
 * Six filter kinds share one class and differ only in their family index, which sets the kind
 * name, GroupType and HistOffset. Parsing turns each line into a condition. A condition whose
 * group covers the whole bet reads a precomputed indicator column; any other gets a value table
 * indexed by bet index. Evaluate and EvaluateBlock only look values up, while Explain recomputes
 * each value from the bet's digits. AutoSetRanges rebuilds Settings from lines, prepares the
 * filter again, and hands per-condition values and lines to AutoRangeLines.
 */
#include "filters/GroupFilter.h"

#include "core/KindNames.h"
#include "core/LotFunc.h"
#include "filters/FailColumns.h"
#include "filters/GroupGrammar.h"

#include <array>

namespace qdg {

namespace {

// A family's kind name and the statistic names its dialog offers.
struct TFamily {
    const char* Name;
    std::vector<std::string> Items;
};

// The index is the family's GroupType, 0..5, matching the constructors below.
const TFamily kFamilies[6] = {
    {kind::kCommGroup, {"进0球个数", "进1球个数", "进2球个数", "进3球个数", "大号个数", "奇号个数"}},
    {kind::kCodeSum, {"进球和值", "邻号间距和", "号码位积和"}},
    {kind::kSeqCount, {"最大连0个数", "最大连1个数", "最大连2个数", "最大连3个数", "连号个数", "重号个数"}},
    {kind::kDds, {"断点数", "奇偶断点", "大小断点"}},
    {kind::kCodeDis, {"号码0间隔", "号码1间隔", "号码2间隔", "号码3间隔"}},
    {kind::kCodeDiff, {"0-1场数差", "0-2场数差", "0-3场数差", "1-2场数差", "1-3场数差", "2-3场数差"}},
};

// Sets the kind of a family member.
void SetFamily(TCommGroupFilter& f, int type) {
    f.Name = kFamilies[type].Name;
    f.GroupType = type;
    // Only the difference family (5) gets an offset, 8, which AutoSetRanges passes on to
    // AutoRangeLines.
    f.HistOffset = type == 5 ? 8 : 0;
}

} // namespace

TCommGroupFilter::TCommGroupFilter() {
    SetFamily(*this, 0);
}
TCodeSumFilter::TCodeSumFilter() {
    SetFamily(*this, 1);
}
TSeqCodeCountFilter::TSeqCodeCountFilter() {
    SetFamily(*this, 2);
}
TDDSFilter::TDDSFilter() {
    SetFamily(*this, 3);
}
TCodeDisFilter::TCodeDisFilter() {
    SetFamily(*this, 4);
}
TCodeDiffFilter::TCodeDiffFilter() {
    SetFamily(*this, 5);
}

const char* TCommGroupFilter::FamilyKind(int groupType) {
    // An out-of-range type falls back to family 0's name, while FamilyItems returns an empty list
    // for the same case.
    return kFamilies[groupType >= 0 && groupType < 6 ? groupType : 0].Name;
}

std::vector<std::string> TCommGroupFilter::FamilyItems(int groupType) {
    return groupType >= 0 && groupType < 6 ? kFamilies[groupType].Items : std::vector<std::string>{};
}

int TCommGroupFilter::GroupValue(const TCondition& c, const TCodeChip& codes) {
    return TLotFunc::IndexValueSel(c.ItemId, codes, c.Positions);
}

void TCommGroupFilter::BuildValueTable(TCondition& c) {
    // The positions the value depends on: the group's own, or for the
    // per-match statistics both positions of every match the group selects.
    // The value is computed once per combination of their codes, then spread
    // over every bet index.
    std::vector<std::size_t> group;
    // For items 15, 16, 17 and 22, flag m selects positions 2m and 2m+1; for example, flag 1 adds
    // positions 2 and 3.
    const bool perMatch = c.ItemId == 15 || c.ItemId == 16 || c.ItemId == 17 || c.ItemId == 22;
    for (std::size_t p = 0; p < c.Positions.size(); ++p)
        if (perMatch ? c.Positions[p / 2] != 0 : c.Positions[p] != 0) group.push_back(p);
    // Each group position takes two bits of the key (codes 0..3), so n positions need 4^n entries,
    // and a full group of eight needs 65536.
    const std::size_t size = std::size_t{1} << (2 * group.size());
    std::vector<std::int8_t> byKey(size);
    TCodeChip codes{};
    for (std::size_t key = 0; key < size; ++key) {
        std::size_t rest = key;
        // The last group position takes the lowest two bits, so the key reads as base-4 digits in
        // group order; positions outside the group stay code 0.
        for (std::size_t k = group.size(); k-- > 0;) {
            codes[group[k]] = static_cast<std::uint8_t>(rest & 3);
            rest >>= 2;
        }
        byKey[key] = static_cast<std::int8_t>(GroupValue(c, codes));
    }
    // A bet index holds position 1 in its two highest bits.
    std::array<std::uint16_t, 256> highKey{}, lowKey{};
    // Half 0 handles the high byte (positions 0..3) and half 1 the low byte (positions 4..7), with
    // position p%4 at bits 2*(3-p%4). Group positions in a later half multiply the key by 4 to
    // leave room for their digits. For example, with group {1,5} the high table gives code1*4, the
    // low table gives code5, and their sum is exactly byKey's key.
    for (std::size_t half = 0; half < 2; ++half)
        for (std::size_t byte = 0; byte < 256; ++byte) {
            std::size_t key = 0;
            for (std::size_t p : group)
                if (p / 4 == half)
                    key = key * 4 + ((byte >> (2 * (3 - p % 4))) & 3);
                else if (p / 4 > half)
                    key *= 4;
            (half == 0 ? highKey : lowKey)[byte] = static_cast<std::uint16_t>(key);
        }
    c.Values.resize(kSingleBetCount);
    for (std::size_t index = 0; index < c.Values.size(); ++index)
        c.Values[index] = byKey[highKey[index >> 8] + lowKey[index & 255]];
}

int TCommGroupFilter::FastValue(const TCondition& c, const TCurBet& bet) {
    // A whole-bet condition reads the bet's indicator row; any other reads its table by bet index.
    return c.Column >= 0 ? bet.Indicators[c.Column] : c.Values[static_cast<std::size_t>(bet.Index)];
}

int TCommGroupFilter::WholeBetColumn(const TCondition& c) {
    // Any unselected position means the value is not the whole-bet one.
    for (std::uint8_t p : c.Positions)
        if (!p) return -1;
    // Per-match counts, the spread and the AC value differ between the whole
    // bet and a selection of all positions.
    for (int id : {15, 16, 17, 61, 63})
        if (c.ItemId == id) return -1;
    return TLotFunc::CatalogueColumn(c.ItemId);
}

bool TCommGroupFilter::ParseConditions() {
    // Conditions are cleared so that preparing again replaces them.
    Conditions.clear();
    if (!ParseTolerance()) return false;
    for (const std::string& raw : Lines) {
        const TParsed<TGroupLine> parsed = TGroupGrammar::Parse(raw);
        // The first line that does not parse refuses the whole filter.
        if (!parsed) return Refuse(raw);
        const TGroupLine& v = parsed.Value();
        TCondition c;
        c.IsDelete = v.IsDelete();
        c.ItemId = v.ItemId;
        for (std::size_t p = 0; p < v.Positions.size(); ++p)
            c.Positions[p] = v.Positions[p];
        c.Min = v.Bounds.Min;
        c.Max = v.Bounds.Max;
        c.Line = raw;
        c.Column = WholeBetColumn(c);
        // The table costs 4^n evaluations plus one lookup per bet index, so it is built only when
        // no column serves.
        if (c.Column < 0) BuildValueTable(c);
        Conditions.push_back(std::move(c));
    }
    return true;
}

void TCommGroupFilter::Evaluate(const TCurBet& bet, int& base, int& super) const {
    base = super = 0;
    for (const TCondition& c : Conditions)
        base += InRange(FastValue(c, bet), c.Min, c.Max) == c.IsDelete;
}

void TCommGroupFilter::EvaluateBlock(TIndexMask, int first, TCountBlock base, TCountBlock) const {
    // Each condition adds its value column, offset by first, together with its range and delete
    // flag; the super block is not touched.
    TFailColumns fails(base);
    for (const TCondition& c : Conditions)
        fails.Add((c.Column >= 0 ? TLotFunc::IndicatorColumn(c.ItemId) : c.Values.data()) + first, c.Min, c.Max,
                  c.IsDelete);
    fails.Flush();
}

void TCommGroupFilter::Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const {
    TFilter::Explain(bet, listAll, out);
    for (const TCondition& c : Conditions) {
        // The value is recomputed from the digits on every path, including whole-bet conditions.
        const int v = GroupValue(c, bet.Digits);
        ExplainCondition(out, c.Line, v, InRange(v, c.Min, c.Max) == c.IsDelete, listAll);
    }
}

int TCommGroupFilter::AutoSetRanges(std::vector<std::string>& lines, const TBatFltSet& set) {
    std::string joined;
    // The lines are joined with CRLF into one settings text; if that fails to prepare, no range is
    // set and 0 is returned.
    for (std::size_t i = 0; i < lines.size(); ++i)
        joined += (i ? "\r\n" : "") + lines[i];
    Settings = joined;
    if (!Prepare()) return 0;
    // The callbacks index Conditions, which matches lines one to one after a successful Prepare.
    return AutoRangeLines(
        lines, set, Conditions.size(), HistOffset,
        [this](std::size_t i, const TCodeChip& codes) { return GroupValue(Conditions[i], codes); },
        [this](std::size_t i) -> const std::string& { return Conditions[i].Line; });
}

} // namespace qdg
