#pragma once

#include "core/Progress.h"
#include "data/DataModule.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qdg {

// One row of FL_Issue.
struct TLotIssueInfo {
    std::string Issue;
    double EndTime = 0; // day number
    std::string Result;
    std::int32_t Sale = 0;
    std::int32_t Bonus1 = 0, Bonus2 = 0, Bonus3 = 0;
    std::int32_t Count1 = 0, Count2 = 0, Count3 = 0;
    std::string Memo;
};

// Issues and draw results. Issue numbers compare as text; lists are one entry
// per line joined by CR LF. `today` arguments of 0 mean the current date.
class TLotIssue {
public:
    explicit TLotIssue(TdmLottery& dm) : dm_(dm) {}

    double GetEndTime(const std::string& issue);
    // Newest first; without `all` only issues still on sale.
    std::string GetIssueList(bool all, double today = 0);
    // The issue on sale whose sale ends first; empty when none.
    std::string GetCurIssue(double date = 0);
    std::string GetPrevIssue(const std::string& issue);
    // Results of drawn issues (7 characters or more), oldest first; with an issue, only those before it.
    std::string GetHisResults(const std::string& issue);
    // The result of the drawn issue (8 characters or more) with the latest end of sale.
    std::string GetLastResult();
    // The result n issues before `issue` (0: its own); empty when there is none.
    std::string GetIssueResult(const std::string& issue, int stepsBack);
    void GetIssueInfo(const std::string& issue, TLotIssueInfo& info);

    int CountOpenIssues(double date = 0);
    double GetLastEndTime();
    // Results of all issues before `issue`, newest first, as stored.
    std::string GetResultsBefore(const std::string& issue);
    // Issue and result of every issue whose result has at least `minLength`
    // codes (7: drawn, 8: drawn in full), oldest or newest first.
    std::vector<std::pair<std::string, std::string>> GetDrawnResults(int minLength, bool newestFirst);
    // The drawn issues between a and b (both included), in the direction given.
    bool GetDrawnRange(const std::string& a, const std::string& b, std::vector<TLotIssueInfo>& issues);
    std::string GetLastMediaIssue();
    bool Exists(const std::string& issue);
    // Whether the issue exists and its sale ends on day `today` or later.
    bool OnSale(const std::string& issue, double today);
    // The newest `limit` issues, drawn or not, newest first.
    TStatus Latest(int limit, std::vector<TLotIssueInfo>& issues);

    // Recomputes the data derived from draw results: media hit counts, odds
    // sums and ranks, match outcomes; StatAll from scratch, StatNew what is missing.
    TStatus StatAll(TProgress* progress = nullptr);
    TStatus StatNew(TProgress* progress = nullptr);

    // A typed result: only 0-3, '*' and '#' kept, at most eight of them.
    static std::string CleanResult(const std::string& typed);

private:
    static double Today(double date);
    TdmLottery& dm_;
};

} // namespace qdg
