#pragma once

#include <string>

namespace qdg {

class TdmLottery;

// What the kinds that judge against past draws, odds or media tips read when
// they are prepared: the lottery database and the issue being bet on. Either
// may be missing; such a kind then cannot be prepared and says why.
struct TFilterData {
    TdmLottery* Db = nullptr;
    std::string Issue;
    // Judging a past issue as if before its draw (the strategy lab): data in
    // the settings that belongs to one issue (odds grids, media tips, a past
    // draw picked by its distance) is taken from Issue instead, and what
    // cannot be taken so is named in the filter's FixedIssueData.
    bool PastIssue = false;
};

// The data of one issue that a kind's settings may carry.
enum class TCarriedData {
    Nothing,
    Odds,        // an odds grid, written by the dialog before the conditions
    HistoryDraw, // a past draw, picked by how many issues before
    MediaTips,   // media tips, by medium name
};

} // namespace qdg
