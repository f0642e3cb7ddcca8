#pragma once

#include "core/TextUtil.h"
#include "stats/StatTables.h"

#include <functional>
#include <span>
#include <string>

namespace qdg {

// An item of a statistics window: tags below 100000 are fixed tables, the
// others statistics id + 100000 with the hint as the item text.
struct TStatAction {
    int Tag;
    const char* Caption;
    const char* Hint;
};

struct TStatGroup {
    const char* Caption;
    std::span<const TStatAction> Items;
};

// The history window's item groups and the list "生成网页" walks.
std::span<const TStatGroup> HisStatGroups();
std::span<const TStatAction> HisStatActions();

// One item over the loaded range as the history window shows it: a fixed
// table, or the item's trend, histogram or value table. Fails when the
// item's text cannot be read.
TStatus ShowHisItem(TStatCalc& calc, const TStatAction& action, TChartKind kind, TStatView& view,
                    TProgress* progress = nullptr);

// The page template (UTF-8): the file when it reads, else a built-in one.
std::string LoadStatTemplate(const std::string& file);
// The template with its first "#caption#", "#content#" and "#updatetime#" filled.
std::string FillStatPage(std::string templateText, const std::string& caption, const std::string& content,
                         const std::string& updateTime);
// The local time as "yyyy-MM-dd hh:mm:ss".
std::string StatTimeText();
// Fills the template and writes the page (GB18030).
TStatus WriteStatPage(const std::string& file, const std::string& templateText, const std::string& caption,
                      const std::string& content);

// A chart as an SVG picture: a line with its points, or bars.
std::string ChartSvg(const std::string& title, const std::vector<TChartPoint>& points, bool bars);

// A chart's title: a histogram of an item captioned "…走势图" is titled "…分布直方图".
std::string ChartTitle(const std::string& caption, bool histogram);
// The grid of a value axis from `lo` to `hi`: a step of 1, 2 or 5 times a
// power of ten giving at most `lines` steps, whole when the values are whole
// (a count is never stepped by 0.275); `lo` and `hi` widened to whole steps.
double AxisStep(double& lo, double& hi, int lines, bool whole);
// Every how many labels of `count` one is shown so that labels of `chars`
// characters do not overlap on `width` pixels (about 6.5 pixels a character).
std::size_t LabelEvery(std::size_t count, std::size_t chars, double width);

// One page of a "生成网页" folder: the file name without ".htm", the
// caption, and whether the view's points are drawn (as pic/qxd<n>.svg)
// rather than its rows shown.
struct TPageItem {
    std::string Name;
    std::string Caption;
    bool Chart = false;
};
// Writes `count` pages into `folder`, page n as `show(n, item, view)` makes
// it, and index.htm linking them; `pages` counts what was written.
TStatus WritePageFolder(const std::string& folder, const std::string& templateText, const std::string& indexCaption,
                        std::size_t count, const std::function<TStatus(std::size_t, TPageItem&, TStatView&)>& show,
                        int& pages, TProgress* progress);

// "生成网页": every action of the list over the loaded range as qxd<n>.htm
// in `folder` (charts as pic/qxd<n>.svg), and index.htm linking them.
// Returns the number of pages, or an error when the folder cannot be written.
TStatus BuildStatPages(TStatCalc& calc, const std::string& folder, const std::string& templateText, int& pages,
                       TProgress* progress = nullptr);

} // namespace qdg
