#pragma once

#include "stats/Backtest.h"

#include <string>
#include <utility>
#include <vector>

namespace qdg {

// The texts of a back-test's result, for both front ends: the verdict, the
// summary lines, the per-issue cells, the CSV file and the page.
class TBacktestReport {
public:
    // Plain words on the result: does the strategy do better than chance,
    // with what was tested.
    static std::string Verdict(const TBacktestSummary& s);
    // The summary: names and values, "期数" to "结论".
    static std::vector<std::pair<std::string, std::string>> SummaryLines(const TBacktestSummary& s);
    // The same as lines "name=value", LF-separated, as qdg-cli prints them.
    static std::string SummaryText(const TBacktestSummary& s);
    // One tab-separated line per issue, as qdg-cli prints it.
    static std::string IssueLine(const TBacktestIssue& row);
    // The whole result as qdg-cli prints it: the header, a line per issue, the summary.
    static std::string Text(const TBacktestResult& r);
    // The whole result as CSV (header, issues, summary), UTF-8 text.
    static std::string Csv(const TBacktestResult& r);
    // The content of a page (UTF-8): the verdict, the summary, the charts of
    // the cumulative net and of the random strategies' nets, the table.
    static std::string Html(const TBacktestResult& r);
    // The random strategies' nets in `bins` bins of `width` from `low`, and
    // the bin the strategy's net falls in.
    static std::vector<TChartPoint> RandomHistogram(const TBacktestSummary& s, int bins, std::int64_t& low,
                                                    std::int64_t& width, int& strategyBin);

    // The cells of an issue's line; an issue not judged has its reason in the third.
    static std::vector<std::string> IssueFields(const TBacktestIssue& row);
};

} // namespace qdg
