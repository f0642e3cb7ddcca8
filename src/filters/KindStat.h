#pragma once

#include "core/ChipTypes.h"
#include "core/LotFunc.h"
#include "core/Status.h"
#include "data/Odds.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qdg {

// Values of the statistics are fixed point: the value times 10000.
using TStatValue = std::int64_t;
inline constexpr TStatValue kStatUnit = 10000;
// A draw without a value for the item: left out of every view.
inline constexpr TStatValue kNoStatValue = 9999990000;

struct TKindStat;

// What a statistics item's text says: the subject of the kind's condition
// line (what a line measures, without its bounds), read by the kind's
// statistic. Which fields are filled depends on the kind.
struct TStatItem {
    int Id = 0;
    const TKindStat* Stat = nullptr; // null: an id no kind has, no values
    std::string Text;
    int IndicatorId = 0;
    std::string Name;
    std::string FlagText;
    TSelection Flags{};
    int InheritType = 0;
    int InheritSteps = 1;
    std::string Pattern;
    std::vector<TScorePair> Scores;
    std::uint8_t CodeSet = 0;
    TBinChip Selection{}; // the positions' chosen codes
    std::array<bool, 9> Shares{};

    // Reads `text` through the statistic of the kind whose statistics id is `id`.
    TStatus Set(int id, std::string_view text);
};

// One drawn issue of a range.
struct TStatDraw {
    std::string Issue;
    std::string Result; // as stored
    TBinChip Mask{};
    TCodeChip Codes{};
};

// What an item may need of a draw besides the draw itself.
struct TStatExtras {
    std::string_view Earlier;          // the result the item's steps back
    std::span<const TBinChip> Tips;    // the media tips of the issue
    std::int64_t AvgHits = 0;          // the tips' average hits
    const TScoreOdds* Score = nullptr; // null when missing or written with a 0
    const TGoalOdds* Goal = nullptr;   // likewise
};

// What a statistic reads besides the draws.
enum class TStatNeeds : std::uint8_t { Nothing, EarlierDraw, TipHits, Odds, Tips };
// How the statistic is shown: a value per draw (whole or in tenths), a
// pattern's match per draw, or the comparison of two media.
enum class TStatShape : std::uint8_t { Values, Tenths, Pattern, MediaPair };

// A kind's statistic over past draws; the kind table points each kind that
// has one at its entry.
struct TKindStat {
    TStatus (*Read)(std::string_view text, TStatItem& item);
    // Null for the shapes that have no value per draw.
    TStatValue (*Value)(const TStatItem& item, const TStatDraw& draw, const TStatExtras& extras);
    TStatNeeds Needs;
    TStatShape Shape;
};

// The statistics, one per way of reading a kind's subject.
namespace kindstat {
extern const TKindStat kIndicator;      // "进球和值": an indicator of the common filter
extern const TKindStat kGroupIndicator; // "进0球个数:YYYYNNNN": an indicator over flagged positions
extern const TKindStat kCodeCount;      // "03": how many positions carry one of the codes
extern const TKindStat kHitCount;       // "(01)2(3)…": how many positions hit the selection
extern const TKindStat kInherit;        // "YC3": hits of the draw that many back (and one)
extern const TKindStat kTipHits;        // the media tips' average hits
extern const TKindStat kEigen;          // "数字大小特征:1*******": the draws the pattern matches
extern const TKindStat kSubstring;      // "33": how often the run appears
extern const TKindStat kScoreCount;     // "YYNN:10-21": how many matches end in the scores
extern const TKindStat kScoreOdds;      // "赔率和:YYNN": the score odds of the draw
extern const TKindStat kGoalOdds;       // "赔率和:YYYYNNNN": the goal odds of the draw
extern const TKindStat kMediaPair;      // "A|B" (or "TC A|B"): two media compared
extern const TKindStat kMediaDiffShare; // "YYN…": the share of tip pairs that differ
extern const TKindStat kMediaHitShare;  // "YYN…": the share of tips with that many hits
} // namespace kindstat

} // namespace qdg
