#pragma once

#include "data/DataModule.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qdg {

// The media statistics window's three views of the stored tips: one issue,
// one medium over a range of issues, and every medium summed up.
struct TIssueTipRow {
    std::string MediaName, Commend;
    std::int64_t FsCount = 0, MatchNum = -1; // MatchNum -1: not computed yet (0 is a count)
};

struct TMediumTipRow {
    std::string LotIssue, Result, Commend;
    std::int64_t Bonus1 = 0, FsCount = 0, MatchNum = 0;
};

// The range of one medium's rows: hits and first prizes; the prize range
// starts from 5000000 down and 0 up, as the window has always shown it.
struct TMediumSummary {
    std::vector<std::int64_t> Hits; // the chart's points, in the rows' order
    std::int64_t HitMin = 0, HitMax = 0;
    std::int64_t BonusMin = 5000000, BonusMax = 0;
};

struct TMediaSummaryRow {
    std::string MediaName;
    std::int64_t MtTimes = 0;
    double CountAvg = 0;
    std::int64_t ShotMin = 0, ShotMax = 0;
};

// The filters of the summary over all media; a range takes part when its box is on.
struct TMediaSummaryFilter {
    bool Issues = false;
    std::string IssueMin, IssueMax;
    bool Prize = false;
    double PrizeMin = 100000, PrizeMax = 5000000;
    bool Times = false;
    std::int64_t TimesMin = 1, TimesMax = 100;
    bool Size = false;
    std::int64_t SizeMin = 1, SizeMax = 9999;
    int Sort = 0; // 媒体名称, 推荐次数, 平均推荐注数, 最小命中场次, 最大命中场次
    bool Descending = false;
};

class TMediaStat {
public:
    explicit TMediaStat(TdmLottery& dm) : dm_(dm) {}

    // Sort 0 媒体名称, 1 命中场次数, 2 复式注数.
    std::vector<TIssueTipRow> IssueTips(const std::string& issue, int sort, bool descending);
    // Tips of drawn issues with a computed hit count (0 included); sort 0 彩票期号, 1 命中场次数, 2 复式注数, 3
    // 一等奖奖金.
    std::vector<TMediumTipRow> MediumTips(const std::string& medium, const std::string& issueMin,
                                          const std::string& issueMax, int sort, bool descending);
    static TMediumSummary Summarise(const std::vector<TMediumTipRow>& rows);
    std::vector<TMediaSummaryRow> Summary(const TMediaSummaryFilter& filter);
    // The statement Summary runs (values bound as parameters).
    static std::string SummarySql(const TMediaSummaryFilter& filter, std::vector<TDbValue>& params);
    // A template value for a medium's hit range: "min-max@_@min-1-max+1" within 0..8.
    static std::string TemplateValue(std::int64_t shotMin, std::int64_t shotMax);

private:
    TdmLottery& dm_;
};

} // namespace qdg
