#pragma once

#include "core/ChipTypes.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qdg {

// One entry of the indicator catalogue.
struct TIndicatorInfo {
    int Id;
    const char* Name;
};

// (home code, away code) of a score, compared byte for byte with a bet's codes.
using TScorePair = std::array<std::uint8_t, 2>;
using TNumberSet = std::bitset<256>;

// Per-bet indicators, hit and miss counts, bet order and number sets.
// Indicators take single bets in code form; comparisons take mask form, where a
// position is a hit when the two masks share a code. Nothing here allocates on
// the per-bet paths.
class TLotFunc {
public:
    // Id of an indicator or filter-type name (exact text); -1 when unknown.
    static int IndexOfName(std::string_view name);
    // The computed indicators, in id order.
    static std::span<const TIndicatorInfo> Catalogue();
    // Name of an indicator id; empty when the id has no name.
    static std::string_view IndexName(int id);
    // False for id < 1; otherwise the value range (0..8 for ids outside the
    // catalogue). With `acFlag` the AC value's range is 1..4.
    static bool IndexRange(int id, bool acFlag, int& min, int& max);
    // 0 for ids that are not computed here. A table lookup after the first call.
    static int IndexValue(int id, const TCodeChip& codes);
    // The same by bet index (0..65535), for callers that already hold it.
    static int IndexValueOfBet(int id, int betIndex);
    // The precomputed catalogue values of one bet, in Catalogue() order, and
    // the position of an id in that row (-1 when not in the catalogue): a
    // caller reading several indicators of one bet loads one row.
    static const std::int8_t* IndicatorRow(int betIndex);
    static int CatalogueColumn(int id);
    // One indicator over every bet index 0..65535 (column-major copy of the
    // table), for evaluating a condition on the whole set at once; null when
    // the id is not in the catalogue.
    static const std::int8_t* IndicatorColumn(int id);
    // The same computed from the codes, without the table.
    static int ComputeIndexValue(int id, const TCodeChip& codes);
    static int IndexValueSel(int id, const TCodeChip& codes, const TSelection& sel);

    static int CodeSum(const TCodeChip& codes);
    static int CodeSumSel(const TCodeChip& codes, const TSelection& sel);

    static int HitCount(const TBinChip& a, const TBinChip& b);
    static int HitCountSel(const TBinChip& a, const TBinChip& b, const TSelection& sel);
    static int MissCount(const TBinChip& a, const TBinChip& b) { return 8 - HitCount(a, b); }
    // Stops counting once the count exceeds `limit` (result at most limit + 1).
    static int MissCountMax(const TBinChip& a, const TBinChip& b, int limit);
    static bool AtMostOneMiss(const TBinChip& a, const TBinChip& b) { return MissCountMax(a, b, 1) <= 1; }
    static bool ChipEqual(const TBinChip& a, const TBinChip& b) { return a == b; }
    // True when every position hits (single bet a lies inside compound b).
    static bool ChipCovered(const TBinChip& a, const TBinChip& b) { return HitCount(a, b) == 8; }

    // Positions whose code is in `codeSet` (bit k = code k).
    static int CountInSet(const TCodeChip& codes, std::uint8_t codeSet);
    // Matches whose result masks share a result.
    static int ResultHitCount(const TResultMasks& a, const TResultMasks& b);
    // For each selected match, the number of pairs equal to its (home, away) codes.
    static int ScoreHitCount(const TCodeChip& codes, std::span<const TScorePair> pairs, const TResultMasks& matchSel);
    // kind 1: positions where x shares a code with neither a nor b; kind 2: that
    // plus the positions where all three share a code; else only the latter.
    static int SameHitCount(const TBinChip& x, const TBinChip& a, const TBinChip& b, int kind);
    // Expected hits of compound a against b in 1/10000, rounded per position.
    // Positions of a must not be empty (an empty one adds nothing).
    static int ExpectedHits(const TBinChip& a, const TBinChip& b);
    static int CountDiff(const TCodeChip& codes, int x, int y);
    static int CountDiffSel(const TCodeChip& codes, int x, int y, const TSelection& sel);

    // Byte order from position 1 (the bet index order for single bets).
    static void SortChips(TArrBinChipF& chips, bool descending);
    // For each i from the first, swaps element i with a random index 0..len-2.
    static void ShuffleChips(TArrBinChipF& chips, std::mt19937_64& rng);
    static void ShuffleChips(TArrBinChipF& chips);

    // Integers separated by ","; each plus `offset` is kept when in 0..255.
    // Any item that is not an integer makes the whole set empty.
    static TNumberSet NumberSetFromText(std::string_view text, int offset);
    static std::string NumberSetToText(const TNumberSet& set);
    static int NumberSetCount(const TNumberSet& set, int low, int high);

    static int TextHitCount(std::string_view a, std::string_view b);
    // Same length, and every character equal or one of the two is "*".
    static bool WildEqual(std::string_view a, std::string_view b);
    // Flag i set for character i == "Y" (first 8 characters); returns the count.
    static int FlagsFromText(std::string_view text, TSelection& flags);
    // Non-overlapping occurrences; after each one only the next 500 characters are searched.
    static int CountSubstr(std::string_view text, std::string_view part);

    // Narrowest range of values that keeps `coverage` (1/10000) of the
    // histogram (entry v = how often value v occurred): "lo~hi" or, with
    // `asList`, the occurring values joined by ",", each minus `offset`.
    static std::string SuggestRange(std::span<const std::int64_t> histogram, bool asList, int offset, int coverage);
};

// Hit tests of the media filters on bets in mask form.
class TSupLotFunc {
public:
    // Positions where a and b share a code.
    static int SupHitCount(const TBinChip& a, const TBinChip& b) { return TLotFunc::HitCount(a, b); }
    // Positions where a and b share no code; stops once the count exceeds `limit`.
    static int SupMissCount(const TBinChip& a, const TBinChip& b, int limit) {
        return TLotFunc::MissCountMax(a, b, limit);
    }
    static TArrBinChipF SupCopyChips(const TArrBinChipF& chips) { return chips; }
};

} // namespace qdg
