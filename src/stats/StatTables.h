#pragma once

#include "stats/HisStat.h"

#include <string>
#include <vector>

namespace qdg {

// How an item is shown: a trend line, a histogram or a table of values.
enum class TChartKind { Trend, Histogram, Table };

// One point of a trend line or one bar of a histogram.
struct TChartPoint {
    std::string Label;
    double Value = 0;
};

// What a view gives: table rows for the page template, or chart points,
// with the smallest and largest value met and a summary for the caller.
struct TStatView {
    std::string Content;
    std::vector<TChartPoint> Points;
    TStatValue Min = 999990000;
    TStatValue Max = -999990000;
    std::string ResultText;
    bool Cancelled = false;

    void Meet(TStatValue v) {
        Min = std::min(Min, v);
        Max = std::max(Max, v);
    }
};

// The rows every statistics table is made of.
namespace stathtml {
// Every text is escaped; a line feed in a title breaks its line.
std::string HeaderRow(const std::vector<std::string>& titles);
std::string DataRow(const std::string& issue, const std::string& result, const std::vector<std::string>& values);
std::string SumRow(const std::vector<TStatValue>& sums);
std::string AverageRow(const std::vector<TStatValue>& sums, std::int64_t rows);
// The closing row of a value table: smallest, largest and average of `count` values summing to `sum`.
std::string RangeRow(TStatValue min, TStatValue max, std::int64_t sum, std::int64_t count);
} // namespace stathtml

// The views of the current item over the loaded range. Progress (when given)
// runs over the draws; a cancelled view says so and keeps what it had.
// `values`, when given, receives every value shown.
TStatView ItemTable(TStatCalc& calc, const std::string& caption, TProgress* progress = nullptr,
                    std::vector<TStatValue>* values = nullptr);
TStatView TrendView(TStatCalc& calc, TProgress* progress = nullptr);
TStatView HistogramView(TStatCalc& calc, TProgress* progress = nullptr);
// Statistics id 633: each draw's feature text against the item's pattern.
TStatView PatternTable(TStatCalc& calc);
// The fixed tables of the history window (tags 2001, 2005-2008, 2604, 2633); empty for other tags.
TStatView FixedTable(TStatCalc& calc, int tag);
// Statistics id 623: media A's hit count minus B's, per issue of the range.
TStatView MediaDiffView(TStatCalc& calc, const std::string& a, const std::string& b);
// Statistics id 625: the joint hits of two media's tips against each draw.
TStatView SameHitView(TStatCalc& calc, const std::string& a, const std::string& b, int kind);

} // namespace qdg
