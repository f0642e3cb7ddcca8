#pragma once

#include "core/ChipTypes.h"
#include "core/LotFunc.h"
#include "core/Progress.h"
#include "core/Status.h"
#include "data/Odds.h"
#include "filters/KindStat.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qdg {

class TdmLottery;

// The shortest decimal of a fixed-point value ("1.6667", "5", "-0.5").
std::string StatText(TStatValue value);
// a / b rounded to the nearest integer, halves to even; b > 0.
std::int64_t RoundDivEven(std::int64_t a, std::int64_t b);

// The drawn issues of a range and the value of an item for each. The draws
// are read in one statement; what an item needs besides the draw (earlier
// results, media tips, odds) is read once for the whole range on first use.
class TStatCalc {
public:
    explicit TStatCalc(TdmLottery& dm) : dm_(dm) {}

    // The drawn issues from `from` to `to` (issue texts), oldest first; none
    // when `from` lies after `to`.
    TStatus LoadRange(const std::string& from, const std::string& to);
    // The item; for the tips' average hits the missing media hit counts are computed first.
    TStatus SetItem(int id, std::string_view text);
    const TStatItem& Item() const { return item_; }
    const std::vector<TStatDraw>& Draws() const { return draws_; }
    std::int64_t DrawValue(std::size_t i);
    TdmLottery& Db() { return dm_; }
    const std::string& From() const { return from_; }
    const std::string& To() const { return to_; }

    using TExtras = TStatExtras;
    // The value of one draw, without the database: the item's kind computes it.
    static TStatValue ValueOf(const TStatItem& item, const TStatDraw& draw, const TExtras& extras);
    // Stored odds texts as the items read them: false when empty, malformed or holding an odds of 0.
    static bool ReadScoreOdds(std::string_view text, TScoreOdds& odds);
    static bool ReadGoalOdds(std::string_view text, TGoalOdds& odds);

private:
    void NeedHistory();
    void NeedTips();
    void NeedAvgHits();
    void NeedOdds();

    TdmLottery& dm_;
    TStatItem item_;
    std::string from_, to_;
    std::vector<TStatDraw> draws_;
    // Filled on first use, one entry per draw.
    bool haveHistory_ = false, haveTips_ = false, haveAvg_ = false, haveOdds_ = false;
    std::vector<std::string> history_;   // every issue's result up to `to`, oldest first
    std::vector<std::size_t> historyAt_; // per draw: its place in history_
    std::vector<std::vector<TBinChip>> tips_;
    std::vector<std::int64_t> avgHits_;
    std::vector<TScoreOdds> scoreOdds_;
    std::vector<TGoalOdds> goalOdds_;
    std::vector<std::uint8_t> haveScore_, haveGoal_;
};

// The range lists run newest first (index 0 the newest issue). Each move
// takes the start and end indexes and gives the new ones.
struct TIssueRange {
    int Start = 0; // index of the start (older) issue
    int End = 0;   // index of the end (newer) issue
    bool operator==(const TIssueRange&) const = default;
};
TIssueRange RangeWiden(TIssueRange r, int count);   // "放大"
TIssueRange RangeNarrow(TIssueRange r, int count);  // "缩小"
TIssueRange RangeBack(TIssueRange r, int count);    // "后退"
TIssueRange RangeForward(TIssueRange r, int count); // "前进"
// The start for a range of `issues` issues ending at `end`.
int RangeStartFor(int end, int issues, int count);

} // namespace qdg
