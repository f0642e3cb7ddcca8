#pragma once

#include "core/Progress.h"
#include "core/Status.h"
#include "data/LotIssue.h"
#include "filters/FilterFactory.h"

#include <functional>
#include <string>
#include <vector>

namespace qdg {

class TChipStream;
class TdmLottery;

// "过滤校验": how the chain judges given bets, as an HTML report in GB18030
// (the page the validation window shows and qdg-cli writes).
class TFilterValidation {
public:
    // The HTML block of one bet: a row per explained condition of every filter
    // (only failing ones without `showAll`); empty when no filter adds a row.
    static std::string BetBlock(const TCurBet& bet, const TFilterFactory& chain, bool showAll);
    // The same as text lines: "bet<TAB>filter<TAB>本容<TAB>超容<TAB>总容错", then
    // "<TAB>condition<TAB>value<TAB>对|错|超错" per condition (or the note).
    static std::string BetText(const TCurBet& bet, const TFilterFactory& chain, bool showAll);
    // Each filter's explanation that has a condition line or a note.
    static std::vector<TDebugResult> Explained(const TCurBet& bet, const TFilterFactory& chain, bool showAll);

    // Report of every single bet of `bets` (compound records expanded), in
    // stream order, written to `reportFile` whole or not at all. Cancelled
    // through `progress` (checked every 500 bets): kind Cancelled, no file.
    // With `text`, each row is also handed to it as BetText lines as it is
    // made, so that a printed report needs no memory of its own (an empty
    // `reportFile` then writes no file).
    static TStatus WriteDetailReport(TChipStream& bets, const TFilterFactory& chain, bool showAll,
                                     const std::string& reportFile, TProgress* progress = nullptr,
                                     const std::function<void(const std::string&)>& text = nullptr);

    // The frame of every per-bet report: `head`, then `row` of each single bet
    // of `bets` (compound records expanded, in order), then `tail()`, written
    // to `reportFile` whole (an empty name writes nothing). The progress is
    // set every 500 bets; a cancel ends with kind Cancelled and `cancelText`.
    static TStatus WriteBetReport(TChipStream& bets, const std::string& head,
                                  const std::function<std::string(const TCurBet&)>& row,
                                  const std::function<std::string()>& tail, const std::string& reportFile,
                                  TProgress* progress, const char* cancelText);

    // The batch reports' table: a column per judge (a project, a media
    // filter), × or √ per bet, then the verdict and the count; only the
    // removed bets unless `showAll`.
    struct TColumnReport {
        std::string Title;        // "Quadrigo批量方案过滤校验结果"
        std::string ColumnPrefix; // "方案", "媒体"
        std::size_t Columns = 0;
        std::function<bool(std::size_t column, const TCurBet& bet)> Removes;
        // The verdict from the count and which columns removed the bet.
        std::function<bool(int count, const std::vector<bool>& removedBy)> Decide;
    };
    static TStatus WriteColumnReport(TChipStream& bets, const TColumnReport& report, bool showAll,
                                     const std::string& reportFile, TProgress* progress = nullptr);
    // "批量超媒过滤校验": the report of batch media filtering's chain, one
    // column per filter, judged with the chain's total tolerance.
    static TStatus WriteMediaBatchReport(TChipStream& bets, const TFilterFactory& chain, bool showAll,
                                         const std::string& reportFile, TProgress* progress = nullptr);

    // The history table: one row per drawn issue between `from` and `to`
    // (oldest first when `from` is the older), a column per filter.
    struct THistoryRow {
        std::string Issue, Result;
        std::vector<int> Marks; // JudgeRaw per filter (999999 counted as 1), kNotJudged
        int Total = 0;
    };
    struct THistory {
        std::vector<std::string> Filters;
        std::vector<THistoryRow> Rows;
        std::vector<int> ColumnTotals;
        int Total = 0;
    };
    // A filter that cannot be prepared for an issue (no draws before it, no
    // odds for it) does not judge that issue.
    static constexpr int kNotJudged = -1;
    // Each issue is judged as the chain would have judged it then: the kinds
    // that read an issue's data are prepared for that issue (the chain is
    // prepared for its own issue again afterwards). False (with `problem`)
    // when the database cannot be read or the range holds no drawn issue.
    static bool History(TdmLottery& db, const std::string& from, const std::string& to, TFilterFactory& chain,
                        THistory& out, std::string& problem, TProgress* progress = nullptr);
    static std::string HistoryHtml(const THistory& history);
    // The walk under History: each drawn issue of the range with its draw as a
    // bet, after the kinds that read an issue's data were prepared for it
    // (`judges[f]`: whether filter f could be); the chain is prepared for its
    // own issue again at the end. False (with `problem`) as History.
    using TIssueVisit =
        std::function<void(const TLotIssueInfo& issue, const TCurBet& bet, const std::vector<bool>& judges)>;
    // `info` is the progress line.
    static bool WalkHistory(TdmLottery& db, const std::string& from, const std::string& to, TFilterFactory& chain,
                            const TIssueVisit& visit, std::string& problem, TProgress* progress = nullptr,
                            const std::string& info = kHistoryInfo);

    // The "从" issue of a history range: `issues` newest first, `to` the
    // chosen newest issue, `count` issues long (the last entry when shorter).
    static std::string RangeStart(const std::vector<std::string>& issues, const std::string& to, int count);

    static constexpr const char* kEmptyResult = "过滤结果为空，请先进行投注和过滤操作！";
    static constexpr const char* kCancelled = "过滤校验操作被取消！";
    static constexpr const char* kHistoryInfo = "正在进行历史开奖校验，请稍等 ...";
};

} // namespace qdg
