#include "filters/GroupFilter.h"

#include "core/LotFunc.h"

namespace qdg {

namespace {

struct TFamily {
    const char* Name;
    std::vector<std::string> Items;
};

const TFamily kFamilies[6] = {
    {"分组场次过滤", {"进0球个数", "进1球个数", "进2球个数", "进3球个数", "大号个数", "奇号个数"}},
    {"号码和值过滤", {"进球和值", "邻号间距和", "号码位积和"}},
    {"连续场次过滤", {"最大连0个数", "最大连1个数", "最大连2个数", "最大连3个数", "连号个数", "重号个数"}},
    {"断点过滤", {"断点数", "奇偶断点", "大小断点"}},
    {"号码间隔过滤", {"号码0间隔", "号码1间隔", "号码2间隔", "号码3间隔"}},
    {"号码场数差过滤", {"0-1场数差", "0-2场数差", "0-3场数差", "1-2场数差", "1-3场数差", "2-3场数差"}},
};

// Sets the kind of a family member.
void SetFamily(TCommGroupFilter& f, int type) {
    f.Name = kFamilies[type].Name;
    f.GroupType = type;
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

std::vector<std::string> TCommGroupFilter::FamilyItems(int groupType) {
    return groupType >= 0 && groupType < 6 ? kFamilies[groupType].Items : std::vector<std::string>{};
}

int TCommGroupFilter::GroupValue(const TCondition& c, const TCodeChip& codes) {
    return TLotFunc::IndexValueSel(c.ItemId, codes, c.Positions);
}

void TCommGroupFilter::BuildValueTable(TCondition& c) {
    // The positions the value depends on: the group's own, or for the
    // per-match statistics both positions of every match the group selects.
    c.GroupPositions.clear();
    const bool perMatch = c.ItemId == 15 || c.ItemId == 16 || c.ItemId == 17 || c.ItemId == 22;
    for (std::size_t p = 0; p < c.Positions.size(); ++p)
        if (perMatch ? c.Positions[p / 2] != 0 : c.Positions[p] != 0)
            c.GroupPositions.push_back(static_cast<std::uint8_t>(p));
    const std::size_t size = std::size_t{1} << (2 * c.GroupPositions.size());
    c.Values.resize(size);
    TCodeChip codes{};
    for (std::size_t key = 0; key < size; ++key) {
        std::size_t rest = key;
        for (std::size_t k = c.GroupPositions.size(); k-- > 0;) {
            codes[c.GroupPositions[k]] = static_cast<std::uint8_t>(rest & 3);
            rest >>= 2;
        }
        c.Values[key] = static_cast<std::int8_t>(GroupValue(c, codes));
    }
}

int TCommGroupFilter::FastValue(const TCondition& c, const TCurBet& bet) {
    if (c.Column >= 0) return bet.Indicators[c.Column];
    std::size_t key = 0;
    for (std::uint8_t p : c.GroupPositions)
        key = key * 4 + bet.Digits[p];
    return c.Values[key];
}

int TCommGroupFilter::WholeBetColumn(const TCondition& c) {
    for (std::uint8_t p : c.Positions)
        if (!p) return -1;
    // Per-match counts, the spread and the AC value differ between the whole
    // bet and a selection of all positions.
    for (int id : {15, 16, 17, 61, 63})
        if (c.ItemId == id) return -1;
    return TLotFunc::CatalogueColumn(c.ItemId);
}

bool TCommGroupFilter::ParseConditions() {
    Conditions.clear();
    if (!ParseTolerance()) return false;
    for (const std::string& raw : Lines) {
        std::string_view line = raw;
        TCondition c;
        if (line.size() >= 2 && line[1] == '|') {
            c.IsDelete = line[0] == 'D' || line[0] == 'd';
            line.remove_prefix(2);
        }
        std::size_t colon = line.find(':');
        if (colon == std::string_view::npos || colon == 0) return false;
        c.ItemId = TLotFunc::IndexOfName(line.substr(0, colon));
        if (c.ItemId < 0) return false;
        std::size_t colon2 = line.find(':', colon + 1);
        if (colon2 == std::string_view::npos) return false;
        TLotFunc::FlagsFromText(line.substr(colon + 1, colon2 - colon - 1), c.Positions);
        std::string_view range = line.substr(colon2 + 1);
        std::size_t tilde = range.find('~');
        if (tilde == std::string_view::npos || !TryParseInt(range.substr(0, tilde), c.Min) ||
            !TryParseInt(range.substr(tilde + 1, 10), c.Max))
            return false;
        c.Line = raw;
        c.Column = WholeBetColumn(c);
        if (c.Column < 0) BuildValueTable(c);
        Conditions.push_back(std::move(c));
    }
    return true;
}

void TCommGroupFilter::Evaluate(const TCurBet& bet, int& base, int& super) const {
    base = super = 0;
    for (const TCondition& c : Conditions) {
        const int v = FastValue(c, bet);
        const int inside = static_cast<unsigned>(v - c.Min) <= static_cast<unsigned>(c.Max - c.Min);
        base += inside ^ !c.IsDelete;
    }
}

void TCommGroupFilter::Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const {
    TFilter::Explain(bet, listAll, out);
    for (const TCondition& c : Conditions) {
        int v = GroupValue(c, bet.Digits);
        bool inside = v >= c.Min && v <= c.Max;
        bool failed = c.IsDelete ? inside : !inside;
        out.BaseErrors += failed;
        if (failed || listAll) out.Items.push_back({c.Line, std::to_string(v), failed ? 1 : 0});
    }
}

int TCommGroupFilter::AutoSetRanges(std::vector<std::string>& lines, const TBatFltSet& set) {
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i)
        joined += (i ? "\r\n" : "") + lines[i];
    Settings = joined;
    if (!Prepare()) return 0;
    int changed = 0;
    std::vector<std::int64_t> histogram(316);
    for (const TCondition& c : Conditions) {
        std::fill(histogram.begin(), histogram.end(), 0);
        for (const TBinChip& b : set.Bets) {
            int v = HistOffset + GroupValue(c, TAChipFunc::ChipToCodes(b));
            if (v >= 0 && v < static_cast<int>(histogram.size())) ++histogram[static_cast<std::size_t>(v)];
        }
        std::string range = TLotFunc::SuggestRange(histogram, false, HistOffset, set.Coverage);
        if (range.empty()) continue;
        for (std::string& line : lines) {
            if (line != c.Line) continue;
            line = line.substr(0, line.rfind(':') + 1) + range;
            ++changed;
            break;
        }
    }
    return changed;
}

} // namespace qdg
