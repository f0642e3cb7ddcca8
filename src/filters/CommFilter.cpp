#include "filters/CommFilter.h"

#include "core/LotFunc.h"

namespace qdg {

const TCommItem kCommItems[14] = {
    {"进0球个数", 1, 0, 8, 1, 4},      {"进1球个数", 2, 0, 8, 1, 4},       {"进2球个数", 3, 0, 8, 1, 4},
    {"进3球个数", 4, 0, 8, 0, 4},      {"断点数", 51, 0, 7, 4, 7},         {"进球和值", 21, 0, 24, 6, 18},
    {"最大连0个数", 41, 0, 8, 1, 3},   {"最大连1个数", 42, 0, 8, 1, 3},    {"最大连2个数", 43, 0, 8, 1, 3},
    {"最大连3个数", 44, 0, 8, 0, 2},   {"邻号间距和", 25, 0, 21, 6, 12},   {"数字AC值", 63, 1, 4, 3, 4},
    {"进球差绝对和", 22, 0, 12, 4, 9}, {"号码位积和", 26, 0, 108, 20, 60},
};

namespace {} // namespace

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
    Lines.clear();
    Conditions.clear();
    std::string text = Settings;
    for (char& c : text)
        if (c == ';') c = '\n';
    Lines = SplitSettings(text);
    for (const std::string& raw : Lines) {
        std::string_view line = raw;
        if (std::size_t bar = line.find('|'); bar != std::string_view::npos) line.remove_prefix(bar + 1);
        std::size_t colon = line.find(':');
        std::size_t tilde = line.find('~', colon == std::string_view::npos ? 0 : colon);
        TCondition c;
        // A line without integer bounds is passed over; the others still count.
        if (colon == std::string_view::npos || tilde == std::string_view::npos ||
            !TryParseInt(line.substr(colon + 1, tilde - colon - 1), c.Min) ||
            !TryParseInt(line.substr(tilde + 1, 10), c.Max))
            continue;
        std::string_view name = line.substr(0, colon);
        c.ItemId = ItemIdOf(name);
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
        const int v = c.Column < 0 ? 0 : row[c.Column];
        const int fail = static_cast<unsigned>(v - c.Min) > static_cast<unsigned>(c.Max - c.Min);
        inTotalFails += fail & c.CountsInTotal;
        otherFails |= fail & !c.CountsInTotal;
    }
    base = otherFails ? 999999 : inTotalFails;
    super = 0;
}

void TCommFilter::EvaluateRaw(const TCurBet& bet, int& base, int& super) const {
    base = super = 0;
    const std::int8_t* row = bet.Indicators;
    for (const TCondition& c : Conditions) {
        const int v = c.Column < 0 ? 0 : row[c.Column];
        base += v < c.Min || v > c.Max;
    }
}

void TCommFilter::Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const {
    TFilter::Explain(bet, listAll, out);
    for (std::size_t i = 0; i < Conditions.size(); ++i) {
        int v = ItemValue(i, bet.Digits);
        bool failed = v < Conditions[i].Min || v > Conditions[i].Max;
        out.BaseErrors += failed;
        if (failed || listAll) out.Items.push_back({Conditions[i].Line, std::to_string(v), failed ? 1 : 0});
    }
}

int TCommFilter::AutoSetRanges(std::vector<std::string>& lines, const TBatFltSet& set) {
    std::string joined;
    for (const std::string& l : lines)
        joined += l + ";";
    Settings = joined;
    if (!ParseConditions()) return 0;
    int changed = 0;
    std::vector<std::int64_t> histogram(316);
    for (std::size_t i = 0; i < Conditions.size(); ++i) {
        std::fill(histogram.begin(), histogram.end(), 0);
        for (const TBinChip& b : set.Bets) {
            int v = ItemValue(i, TAChipFunc::ChipToCodes(b));
            if (v >= 0 && v < static_cast<int>(histogram.size())) ++histogram[static_cast<std::size_t>(v)];
        }
        std::string range = TLotFunc::SuggestRange(histogram, false, 0, set.Coverage);
        if (range.empty()) continue;
        for (std::string& line : lines) {
            if (line != Conditions[i].Line) continue;
            line = line.substr(0, line.find(':') + 1) + range;
            ++changed;
            break;
        }
    }
    return changed;
}

} // namespace qdg
