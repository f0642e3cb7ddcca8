/*
 * Computes numeric indicators of a single bet, plus helpers that compare bit-mask bets, parse and
 * format number lists and suggest a value range from a histogram. Sequence indicators run over the
 * 8 position codes, match indicators over the home and away codes of each match. Catalogue
 * indicators are precomputed lazily for every bet index in one shared table, column by column,
 * with a row-major copy built on the first bet-by-bet lookup. Ids 18 and 19 are computed on
 * demand. The remaining functions are independent loops over chips, masks and text.
 */
#include "core/LotFunc.h"

#include "core/AChipFunc.h"
#include "core/TextUtil.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>

namespace qdg {

namespace {

// Each entry's position is its column in the indicator table and FillColumn is instantiated for
// its Id; the ids skip numbers, so the table maps an id to its position through column_.
constexpr TIndicatorInfo kCatalogue[] = {
    {1, "进0球个数"},    {2, "进1球个数"},     {3, "进2球个数"},    {4, "进3球个数"},   {5, "大号个数"},
    {6, "奇号个数"},     {8, "0-1场数差"},     {9, "0-2场数差"},    {10, "0-3场数差"},  {11, "1-2场数差"},
    {12, "1-3场数差"},   {13, "2-3场数差"},    {15, "胜场数"},      {16, "平场数"},     {17, "负场数"},
    {21, "进球和值"},    {22, "进球差绝对和"}, {25, "邻号间距和"},  {26, "号码位积和"}, {41, "最大连0个数"},
    {42, "最大连1个数"}, {43, "最大连2个数"},  {44, "最大连3个数"}, {46, "连号个数"},   {47, "重号个数"},
    {51, "断点数"},      {53, "奇偶断点"},     {54, "大小断点"},    {61, "极号间距"},   {62, "号码散度"},
    {63, "数字AC值"},    {81, "号码0间隔"},    {82, "号码1间隔"},   {83, "号码2间隔"},  {84, "号码3间隔"},
};

// Names that are not computed here: indicators of the filters and odds
// functions. The filter kinds' statistics ids live in the kind table.
constexpr TIndicatorInfo kOtherNames[] = {
    // The longest run of wins (losses) over matches 1 to 4, for the statistics
    // pages' "最大连胜"/"最大连负" (3:3 counts as both, as in the win count).
    {18, "最大连胜"}, {19, "最大连负"}, {72, "数字大小特征"}, {73, "数字奇偶特征"},
    {91, "赔率和"},   {92, "赔率积"},   {93, "赔率均值"},
};

// The code-count differences of ids 8..13.
constexpr std::array<std::array<int, 2>, 6> kDiffPairs = {{{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}};

inline int Abs(int v) {
    return v < 0 ? -v : v;
}

// Indicators over a sequence of codes: all 8 positions, or the selected ones
// in order. `pos` holds the 1-based position of each element (for id 26).
int SequenceValue(int id, const std::uint8_t* seq, const std::uint8_t* pos, int n) {
    // With n = 0 every case yields 0.
    switch (id) {
    case 1:
    case 2:
    case 3:
    case 4: {
        int c = id - 1, k = 0;
        for (int i = 0; i < n; ++i)
            k += seq[i] == c;
        return k;
    }
    case 5: {
        int k = 0;
        for (int i = 0; i < n; ++i)
            k += seq[i] >= 2;
        return k;
    }
    case 6: {
        int k = 0;
        for (int i = 0; i < n; ++i)
            k += seq[i] & 1;
        return k;
    }
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13: {
        // Count of the pair's first code minus its second: id 9 uses codes 0 and 2, so three 0s
        // and one 2 give 2; over 8 positions the range is -8..8.
        const auto& p = kDiffPairs[static_cast<std::size_t>(id - 8)];
        int k = 0;
        for (int i = 0; i < n; ++i)
            k += (seq[i] == p[0]) - (seq[i] == p[1]);
        return k;
    }
    case 21: {
        int s = 0;
        for (int i = 0; i < n; ++i)
            s += seq[i];
        return s;
    }
    // Sum of differences between neighbours: at most 7 steps of 3, that is 21.
    case 25: {
        int s = 0;
        for (int i = 1; i < n; ++i)
            s += Abs(seq[i] - seq[i - 1]);
        return s;
    }
    // Each code is weighted by its 1-based position; eight codes of 3 give 3 × 36 = 108, the top
    // of IndexRange.
    case 26: {
        int s = 0;
        for (int i = 0; i < n; ++i)
            s += pos[i] * seq[i];
        return s;
    }
    case 41:
    case 42:
    case 43:
    case 44: {
        // Longest run of code id - 41: codes 1,1,0,1,1,1 give 3 for id 42.
        int c = id - 41, best = 0, run = 0;
        for (int i = 0; i < n; ++i) {
            run = seq[i] == c ? run + 1 : 0;
            best = std::max(best, run);
        }
        return best;
    }
    case 46:
    case 51: {
        // Adjacent equal pairs; 46 returns them and 51 the changes instead: 0,0,1,1,2 has 2 equal
        // pairs and 4 - 2 = 2 breaks.
        int same = 0;
        for (int i = 1; i < n; ++i)
            same += seq[i] == seq[i - 1];
        return id == 46 ? same : (n > 1 ? n - 1 - same : 0);
    }
    case 47: {
        // Counts elements whose code appeared earlier: 0,1,0,0 gives 2.
        unsigned seen = 0;
        int repeats = 0;
        for (int i = 0; i < n; ++i) {
            unsigned bit = 1u << seq[i];
            repeats += (seen & bit) != 0;
            seen |= bit;
        }
        return repeats;
    }
    case 53: {
        int k = 0;
        for (int i = 1; i < n; ++i)
            k += (seq[i] & 1) != (seq[i - 1] & 1);
        return k;
    }
    case 54: {
        int k = 0;
        for (int i = 1; i < n; ++i)
            k += (seq[i] >= 2) != (seq[i - 1] >= 2);
        return k;
    }
    case 61: {
        // The start values lo = 3 and hi = 0 bracket the codes 0..3; an empty sequence returns 0
        // rather than -3.
        int lo = 3, hi = 0;
        for (int i = 0; i < n; ++i) {
            lo = std::min<int>(lo, seq[i]);
            hi = std::max<int>(hi, seq[i]);
        }
        return n ? hi - lo : 0;
    }
    case 62: {
        // Largest of the per-position distances to the nearest other code;
        // a lone position keeps the start value 1000. Codes are 0..3: the
        // nearest other position is the nearest code any other one holds.
        int count[kMaxCode + 1] = {};
        for (int i = 0; i < n; ++i)
            ++count[seq[i]];
        int result = 0;
        for (int i = 0; i < n; ++i) {
            int nearest = 1000;
            for (int c = 0; c <= kMaxCode; ++c)
                if (count[c] > (c == seq[i])) nearest = std::min(nearest, Abs(c - seq[i]));
            result = std::max(result, nearest);
        }
        return result;
    }
    case 63: {
        // The distinct differences of all pairs, from the codes present.
        int count[kMaxCode + 1] = {};
        for (int i = 0; i < n; ++i)
            ++count[seq[i]];
        unsigned diffs = 0;
        for (int a = 0; a <= kMaxCode; ++a) {
            if (count[a] == 0) continue;
            // Bit 0 stands for a repeated code and bit d for two present codes d apart: codes
            // 0,1,3 give differences 1, 2 and 3, so 3, and a repeat adds a fourth, the maximum 4.
            if (count[a] > 1) diffs |= 1u;
            for (int b = a + 1; b <= kMaxCode; ++b)
                if (count[b] > 0) diffs |= 1u << (b - a);
        }
        return __builtin_popcount(diffs);
    }
    case 81:
    case 82:
    case 83:
    case 84: {
        // Largest count of positions strictly between consecutive occurrences of code id - 81:
        // code 1 at positions 1 and 5 gives 3; fewer than two occurrences give 0.
        int c = id - 81, last = -1, gap = 0;
        for (int i = 0; i < n; ++i) {
            if (seq[i] != c) continue;
            if (last >= 0) gap = std::max(gap, i - last - 1);
            last = i;
        }
        return gap;
    }
    default:
        return 0;
    }
}

// Per-match indicators 15, 16, 17 and 22 over the matches whose flag is set.
int MatchValue(int id, const TCodeChip& codes, const TSelection& matchSel) {
    int k = 0;
    // codes holds two entries per match, home at 2m and away at 2m + 1; matchSel is indexed by
    // match, not by position.
    for (std::size_t m = 0; m < kMatchCount; ++m) {
        if (!matchSel[m]) continue;
        int h = codes[2 * m], a = codes[2 * m + 1];
        bool topDraw = h == kMaxCode && a == kMaxCode; // 3:3 stands for any result
        // 3:3 counts for 15 and 17 through topDraw and, being h == a, for 16 as well.
        switch (id) {
        case 15:
            k += h > a || topDraw;
            break;
        case 16:
            k += h == a;
            break;
        case 17:
            k += h < a || topDraw;
            break;
        case 22:
            k += Abs(h - a);
            break;
        default:
            break;
        }
    }
    return k;
}

bool IsMatchIndicator(int id) {
    return id == 15 || id == 16 || id == 17 || id == 22;
}

constexpr std::array<std::uint8_t, 8> kAllPositions = {1, 2, 3, 4, 5, 6, 7, 8};

int ComputeValue(int id, const TCodeChip& codes) {
    // Over all positions the match indicators count all four matches (a win
    // count that was 0 for every draw charted nothing).
    if (IsMatchIndicator(id)) return MatchValue(id, codes, TSelection{1, 1, 1, 1});
    // The other ids use every position, weighted 1..8 for id 26.
    return SequenceValue(id, codes.data(), kAllPositions.data(), kPositionCount);
}

constexpr int kMaxCatalogueId = 84;
constexpr int kCatalogueSize = static_cast<int>(std::size(kCatalogue));

// One catalogue column for every bet index. The id is fixed per
// instantiation and everything is inlined into the loop, so the switch of
// SequenceValue folds away and each column is a tight loop of its own.
template <int Id> [[gnu::flatten]] void FillColumn(const std::vector<TCodeChip>& codes, std::int8_t* out) {
    // Writes out[index] for every element of codes, so the buffer must hold codes.size() values.
    for (std::size_t index = 0; index < codes.size(); ++index)
        out[index] = static_cast<std::int8_t>(ComputeValue(Id, codes[index]));
}

using TColumnFiller = void (*)(const std::vector<TCodeChip>&, std::int8_t*);
template <std::size_t... K> constexpr std::array<TColumnFiller, sizeof...(K)> MakeFillers(std::index_sequence<K...>) {
    // kColumnFillers[k] fills the column of kCatalogue[k], so a column number indexes the fillers
    // directly.
    return {&FillColumn<kCatalogue[K].Id>...};
}
constexpr auto kColumnFillers = MakeFillers(std::make_index_sequence<std::size(kCatalogue)>{});

// Every catalogue value of every single bet, computed on first use: judging a
// bet by an indicator is then one load. All values fit in a signed byte.
// A whole-set run reads whole columns, each computed alone when first asked
// for (a process judges by the twenty or so indicators of its chain, not all
// of them); the rows (2.3 MB) are built only for bet-by-bet lookups.
class TIndicatorTable {
public:
    TIndicatorTable() {
        // column_ maps an id 0..84 to its catalogue position, -1 for ids outside the catalogue
        // such as 7 or 18.
        column_.fill(-1);
        for (int k = 0; k < kCatalogueSize; ++k)
            column_[static_cast<std::size_t>(kCatalogue[k].Id)] = static_cast<std::int8_t>(k);
    }
    // -1 when the id is not in the catalogue.
    int Column(int id) const { return id >= 0 && id <= kMaxCatalogueId ? column_[static_cast<std::size_t>(id)] : -1; }
    int Value(int column, int betIndex) const { return Row(betIndex)[column]; }
    // One indicator for every bet index, contiguous.
    const std::int8_t* ColumnValues(int column) const {
        const auto k = static_cast<std::size_t>(column);
        // call_once lets the first caller of each column compute it while concurrent callers wait,
        // and the pointer stays valid for the table's life. column must lie in
        // 0..kCatalogueSize-1; it is not checked here.
        std::call_once(columnOnce_[k], [this, column, k] {
            const std::vector<TCodeChip>& codes = Codes();
            // Uninitialized storage is enough because the filler writes every entry.
            auto values = std::make_unique_for_overwrite<std::int8_t[]>(kSingleBetCount);
            kColumnFillers[k](codes, values.get());
            columns_[k] = std::move(values);
        });
        return columns_[k].get();
    }
    const std::int8_t* Row(int betIndex) const {
        std::call_once(rowsOnce_, [this] {
            // Row-major: bet b's values start at b × kCatalogueSize in catalogue order, so
            // Row(b)[k] equals ColumnValues(k)[b].
            rows_.resize(static_cast<std::size_t>(kSingleBetCount) * kCatalogueSize);
            std::array<const std::int8_t*, kCatalogueSize> columns;
            for (int k = 0; k < kCatalogueSize; ++k)
                columns[static_cast<std::size_t>(k)] = ColumnValues(k);
            // In blocks of bets whose rows stay in the cache while every column is copied in.
            constexpr std::size_t kBlock = 2048;
            for (std::size_t first = 0; first < static_cast<std::size_t>(kSingleBetCount); first += kBlock)
                for (std::size_t k = 0; k < columns.size(); ++k)
                    for (std::size_t index = first; index < first + kBlock; ++index)
                        rows_[index * kCatalogueSize + k] = columns[k][index];
        });
        // The mask keeps only the low bits of betIndex, so any int, a negative one too, lands on a
        // row inside the table.
        return rows_.data() + static_cast<std::size_t>(betIndex & (kSingleBetCount - 1)) * kCatalogueSize;
    }

private:
    // The codes of every bet index, for the columns to read.
    const std::vector<TCodeChip>& Codes() const {
        // Computed once, by the first column requested, and shared by all columns.
        std::call_once(codesOnce_, [this] {
            codes_.resize(kSingleBetCount);
            for (int index = 0; index < kSingleBetCount; ++index)
                codes_[static_cast<std::size_t>(index)] = TAChipFunc::IndexToCodes(index);
        });
        return codes_;
    }

    std::array<std::int8_t, kMaxCatalogueId + 1> column_;
    mutable std::array<std::once_flag, kCatalogueSize> columnOnce_;
    mutable std::array<std::unique_ptr<std::int8_t[]>, kCatalogueSize> columns_;
    mutable std::once_flag rowsOnce_, codesOnce_;
    mutable std::vector<std::int8_t> rows_;
    mutable std::vector<TCodeChip> codes_;
};

const TIndicatorTable& Table() {
    // Built once on first use with thread-safe static initialization; the heavy data come later,
    // column by column.
    static const TIndicatorTable table;
    return table;
}

} // namespace

// Catalogue names are searched before the other names; an unknown name gives -1.
int TLotFunc::IndexOfName(std::string_view name) {
    for (const auto& e : kCatalogue)
        if (name == e.Name) return e.Id;
    for (const auto& e : kOtherNames)
        if (name == e.Name) return e.Id;
    return -1;
}

std::span<const TIndicatorInfo> TLotFunc::Catalogue() {
    return kCatalogue;
}

std::string_view TLotFunc::IndexName(int id) {
    for (const auto& e : kCatalogue)
        if (e.Id == id) return e.Name;
    for (const auto& e : kOtherNames)
        if (e.Id == id) return e.Name;
    return {};
}

// On false (id < 1) min and max are left as they were.
bool TLotFunc::IndexRange(int id, bool acFlag, int& min, int& max) {
    if (id < 1) return false;
    min = 0;
    switch (id) {
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
        min = -8;
        max = 8;
        break;
    case 21:
        // At most 3 goals at each of 8 positions.
        max = 24;
        break;
    case 25:
        max = 21;
        break;
    case 26:
        max = 108;
        break;
    case 46:
    case 47:
    case 51:
    case 53:
    case 54:
        max = 7;
        break;
    case 61:
    case 62:
        max = 3;
        break;
    case 63:
        min = acFlag ? 1 : 0;
        max = 4;
        break;
    default:
        max = 8;
        break;
    }
    return true;
}

int TLotFunc::IndexValue(int id, const TCodeChip& codes) {
    return IndexValueOfBet(id, TAChipFunc::CodesToIndex(codes));
}

int TLotFunc::IndexValueOfBet(int id, int betIndex) {
    const TIndicatorTable& table = Table();
    int column = table.Column(id);
    // Ids 18 and 19 have no column and are computed from the codes on each call; any other id
    // outside the catalogue gives 0.
    if (column < 0 && (id == 18 || id == 19)) {
        const TCodeChip codes = TAChipFunc::IndexToCodes(betIndex & (kSingleBetCount - 1));
        int run = 0, longest = 0;
        for (std::size_t m = 0; m < kMatchCount; ++m) {
            const int h = codes[2 * m], a = codes[2 * m + 1];
            const bool both3 = h == kMaxCode && a == kMaxCode;
            // 3:3 extends both runs: 1:0, 2:1, 0:0, 3:3 give win runs 1, 2, 0, 1, so id 18 returns
            // 2.
            run = (id == 18 ? h > a : h < a) || both3 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return longest;
    }
    return column < 0 ? 0 : table.Value(column, betIndex & (kSingleBetCount - 1));
}

const std::int8_t* TLotFunc::IndicatorRow(int betIndex) {
    return Table().Row(betIndex);
}

int TLotFunc::CatalogueColumn(int id) {
    return Table().Column(id);
}

const std::int8_t* TLotFunc::IndicatorColumn(int id) {
    const int column = Table().Column(id);
    // nullptr for ids without a column, 18 and 19 included.
    return column < 0 ? nullptr : Table().ColumnValues(column);
}

int TLotFunc::ComputeIndexValue(int id, const TCodeChip& codes) {
    // Computes straight from the codes without building the table.
    return ComputeValue(id, codes);
}

int TLotFunc::IndexValueSel(int id, const TCodeChip& codes, const TSelection& sel) {
    // Match ids read sel per match; the others read it per position.
    if (IsMatchIndicator(id)) return MatchValue(id, codes, sel);
    if (id == 61 || id == 63) return 0;
    std::uint8_t seq[kPositionCount], pos[kPositionCount];
    int n = 0;
    // Selected positions are packed in order, each keeping its original 1-based number: positions
    // 2 and 5 holding 3 and 1 give 2 × 3 + 5 × 1 = 11 for id 26.
    for (std::size_t i = 0; i < kPositionCount; ++i) {
        if (!sel[i]) continue;
        seq[n] = codes[i];
        pos[n] = static_cast<std::uint8_t>(i + 1);
        ++n;
    }
    return SequenceValue(id, seq, pos, n);
}

int TLotFunc::CodeSum(const TCodeChip& codes) {
    int s = 0;
    for (std::uint8_t c : codes)
        s += c;
    return s;
}

int TLotFunc::CodeSumSel(const TCodeChip& codes, const TSelection& sel) {
    int s = 0;
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (sel[i]) s += codes[i];
    return s;
}

int TLotFunc::HitCount(const TBinChip& a, const TBinChip& b) {
    int n = 0;
    // A position hits when the two masks share any bit.
    for (std::size_t i = 0; i < a.size(); ++i)
        n += (a[i] & b[i]) != 0;
    return n;
}

int TLotFunc::HitCountSel(const TBinChip& a, const TBinChip& b, const TSelection& sel) {
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        n += sel[i] && (a[i] & b[i]) != 0;
    return n;
}

int TLotFunc::MissCountMax(const TBinChip& a, const TBinChip& b, int limit) {
    int n = 0;
    // Counting stops once past limit, so the result is at most limit + 1; with limit 2 a result of
    // 3 means more than two misses.
    for (std::size_t i = 0; i < a.size(); ++i)
        if ((a[i] & b[i]) == 0 && ++n > limit) break;
    return n;
}

int TLotFunc::CountInSet(const TCodeChip& codes, std::uint8_t codeSet) {
    int n = 0;
    for (std::uint8_t c : codes)
        n += (codeSet >> (c & 7)) & 1;
    return n;
}

int TLotFunc::ResultHitCount(const TResultMasks& a, const TResultMasks& b) {
    int n = 0;
    for (std::size_t k = 0; k < a.size(); ++k)
        n += (a[k] & b[k]) != 0;
    return n;
}

int TLotFunc::ScoreHitCount(const TCodeChip& codes, std::span<const TScorePair> pairs, const TResultMasks& matchSel) {
    int n = 0;
    for (std::size_t m = 0; m < kMatchCount; ++m) {
        if (!matchSel[m]) continue;
        // Each listed pair equal to a selected match's score counts once, so a pair listed twice
        // counts twice.
        for (const TScorePair& p : pairs)
            n += p[0] == codes[2 * m] && p[1] == codes[2 * m + 1];
    }
    return n;
}

int TLotFunc::SameHitCount(const TBinChip& x, const TBinChip& a, const TBinChip& b, int kind) {
    int neither = 0, all = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        neither += (x[i] & a[i]) == 0 && (x[i] & b[i]) == 0;
        all += (x[i] & a[i] & b[i]) != 0;
    }
    // kind 1: positions that neither a nor b hits; kind 2: those plus positions both hit; any
    // other kind: only positions both hit.
    if (kind == 1) return neither;
    if (kind == 2) return neither + all;
    return all;
}

int TLotFunc::ExpectedHits(const TBinChip& a, const TBinChip& b) {
    int total = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        int own = __builtin_popcount(a[i] & kAllCodesMask);
        // Positions where a holds no code add nothing.
        if (own == 0) continue;
        int shared = __builtin_popcount(a[i] & b[i] & kAllCodesMask);
        // The shared fraction of a's codes, in units of 1/10000: own 3 and shared 2 give 40003 / 6
        // = 6667.
        total += (shared * 10000 * 2 + own) / (2 * own); // round half up
    }
    return total;
}

int TLotFunc::CountDiff(const TCodeChip& codes, int x, int y) {
    int n = 0;
    for (std::uint8_t c : codes)
        n += (c == x) - (c == y);
    return n;
}

int TLotFunc::CountDiffSel(const TCodeChip& codes, int x, int y, const TSelection& sel) {
    int n = 0;
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (sel[i]) n += (codes[i] == x) - (codes[i] == y);
    return n;
}

void TLotFunc::SortChips(TArrBinChipF& chips, bool descending) {
    // std::array compares byte by byte from position 1: exactly the bet order.
    if (descending)
        std::sort(chips.begin(), chips.end(), [](const TBinChip& a, const TBinChip& b) { return b < a; });
    else
        std::sort(chips.begin(), chips.end());
}

void TLotFunc::ShuffleChips(TArrBinChipF& chips, std::mt19937_64& rng) {
    if (chips.size() < 2) return;
    std::uniform_int_distribution<std::size_t> pick(0, chips.size() - 2);
    for (std::size_t i = 0; i < chips.size(); ++i)
        std::swap(chips[i], chips[pick(rng)]);
}

void TLotFunc::ShuffleChips(TArrBinChipF& chips) {
    // One generator per thread, seeded once from random_device, so threads never share its state.
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    ShuffleChips(chips, rng);
}

TNumberSet TLotFunc::NumberSetFromText(std::string_view text, int offset) {
    TNumberSet set;
    // A blank text gives the empty set; any item that is not an integer also gives the empty set,
    // not a partial one.
    if (TrimView(text).empty()) return set;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = text.find(',', start);
        std::string_view item = TrimView(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        std::int32_t value = 0;
        if (!TryParseInt(item, value)) return TNumberSet{};
        // The offset is applied before the range check and values outside 0..255 are dropped
        // without failing: "1, 3" with offset -1 gives {0, 2}, and "0" with -1 gives the empty
        // set.
        long v = static_cast<long>(value) + offset;
        if (v >= 0 && v <= 255) set.set(static_cast<std::size_t>(v));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return set;
}

std::string TLotFunc::NumberSetToText(const TNumberSet& set) {
    std::string out;
    for (std::size_t v = 0; v < set.size(); ++v) {
        if (!set.test(v)) continue;
        if (!out.empty()) out += ',';
        out += std::to_string(v);
    }
    return out;
}

int TLotFunc::NumberSetCount(const TNumberSet& set, int low, int high) {
    // Bounds are clamped to 0..255; low above high counts 0.
    low = std::max(low, 0);
    high = std::min(high, 255);
    int n = 0;
    for (int v = low; v <= high; ++v)
        n += set.test(static_cast<std::size_t>(v));
    return n;
}

int TLotFunc::TextHitCount(std::string_view a, std::string_view b) {
    return HitCount(TAChipFunc::TextToChip(a), TAChipFunc::TextToChip(b));
}

bool TLotFunc::WildEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // '*' on either side matches any character at that place.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && a[i] != '*' && b[i] != '*') return false;
    return true;
}

int TLotFunc::FlagsFromText(std::string_view text, TSelection& flags) {
    flags.fill(0);
    int n = 0;
    // Only 'Y' sets a flag; text beyond the flags is ignored and flags it does not reach stay 0.
    for (std::size_t i = 0; i < text.size() && i < flags.size(); ++i)
        if (text[i] == 'Y') {
            flags[i] = 1;
            ++n;
        }
    return n;
}

int TLotFunc::CountSubstr(std::string_view text, std::string_view part) {
    // An empty part counts 0 rather than matching everywhere.
    if (part.empty()) return 0;
    int n = 0;
    std::size_t at = text.find(part);
    while (at != std::string_view::npos) {
        ++n;
        text = text.substr(at + part.size(), 500);
        at = text.find(part);
    }
    return n;
}

// Narrows the span of non-empty values until it keeps just the coverage share of the total, in
// units of 1/10000, then formats it minus offset as "lo~hi" or as a list of the values that have
// counts.
std::string TLotFunc::SuggestRange(std::span<const std::int64_t> histogram, bool asList, int offset, int coverage) {
    long lo = -1, hi = -1;
    std::int64_t total = 0;
    for (std::size_t v = 0; v < histogram.size(); ++v) {
        if (histogram[v] <= 0) continue;
        if (lo < 0) lo = static_cast<long>(v);
        hi = static_cast<long>(v);
        total += histogram[v];
    }
    // An empty or all-zero histogram gives the empty string.
    if (total == 0) return {};
    // kept / total * 10000 compared with the coverage, in exact integers.
    auto above = [&](std::int64_t kept) { return kept * 10000 > static_cast<std::int64_t>(coverage) * total; };
    auto holds = [&](std::int64_t kept) { return kept * 10000 >= static_cast<std::int64_t>(coverage) * total; };
    auto count = [&](long v) { return histogram[static_cast<std::size_t>(v)]; };

    std::int64_t kept = total;
    // Ends alternate, low first; an edge value is dropped only if at least the coverage is still
    // kept, and the loop runs while strictly more is kept. Histogram 1, 8, 1 with coverage 8000:
    // value 0 goes (9 of 10 kept), then value 2 (8 of 10), then 8 is no longer above, so the
    // result is "1~1" with offset 0.
    for (int round = 0; lo <= hi && above(kept); ++round) {
        bool lowFirst = round % 2 == 0;
        long first = lowFirst ? lo : hi, second = lowFirst ? hi : lo;
        if (holds(kept - count(first))) {
            kept -= count(first);
            (lowFirst ? lo : hi) += lowFirst ? 1 : -1;
        } else if (holds(kept - count(second))) {
            kept -= count(second);
            (lowFirst ? hi : lo) += lowFirst ? -1 : 1;
        } else {
            break;
        }
    }
    // Empty when the range was narrowed past its last value.
    if (hi < lo) return {};
    if (!asList) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%ld~%ld", lo - offset, hi - offset);
        return buf;
    }
    std::string out;
    for (long v = lo; v <= hi; ++v) {
        // Values inside the range with no count are left out of the list.
        if (count(v) <= 0) continue;
        if (!out.empty()) out += ',';
        out += std::to_string(v - offset);
    }
    return out;
}

} // namespace qdg
