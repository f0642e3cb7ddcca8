/*
 * Builds the history window's statistics pages: it routes an action either to a fixed table or to
 * an item view, fills an HTML page template, and draws charts as SVG. ShowHisItem sends tags below
 * 100000 to FixedTable. Other tags go through calc.SetItem and then to a trend, histogram or table
 * view. WritePageFolder asks a caller-supplied callback for each page, writes charts with ChartSvg
 * and pages with WriteStatPage, and writes index.htm only after every page succeeded.
 * BuildStatPages binds that callback to the flat action list.
 */
#include "stats/StatPages.h"

#include "core/Encoding.h"
#include "core/ShareFunc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace qdg {

namespace {

// Tags here are all below 100000, so ShowHisItem hands them straight to FixedTable, which picks
// the table by tag.
constexpr TStatAction kNormal[] = {
    {2001, "号码分布图", ""},   {2005, "号码个数统计", ""},     {2007, "连号个数统计", ""},
    {2006, "号码和值统计", ""}, {2008, "其他常规项目统计", ""},
};
constexpr TStatAction kAdvanced[] = {{2633, "号码特征分析", ""}, {2604, "胜负赔率统计", ""}};
// Every entry shares tag 100501, so SetItem always gets statistic 501; the hint text, not the
// caption, selects which indicator is computed.
constexpr TStatAction kTrends[] = {
    {100501, "进0球个数走势图", "进0球个数"},     {100501, "进1球个数走势图", "进1球个数"},
    {100501, "进2球个数走势图", "进2球个数"},     {100501, "进3球个数走势图", "进3球个数"},
    {100501, "大号个数走势图", "大号个数"},       {100501, "奇号个数走势图", "奇号个数"},
    {100501, "最大连0个数走势图", "最大连0个数"}, {100501, "最大连1个数走势图", "最大连1个数"},
    {100501, "最大连2个数走势图", "最大连2个数"}, {100501, "最大连3个数走势图", "最大连3个数"},
    {100501, "号码和值走势图", "进球和值"},       {100501, "进球差绝对和走势图", "进球差绝对和"},
    {100501, "邻号间距和走势图", "邻号间距和"},   {100501, "号码位积和走势图", "号码位积和"},
    {100501, "连号个数走势图", "连号个数"},       {100501, "号码散度走势图", "号码散度"},
    {100501, "断点数走势图", "断点数"},           {100501, "奇偶断点数走势图", "奇偶断点"},
    {100501, "大小断点数走势图", "大小断点"},
};
// Each array converts to a span carrying its own length, so adding an entry to an array needs no
// count elsewhere.
constexpr TStatGroup kGroups[] = {
    {"常规数据分析", kNormal},
    {"高级数据分析", kAdvanced},
    {"走势图分析", kTrends},
};

// Hints that name no indicator of this game read as the nearest one.
constexpr TStatAction kActions[] = {
    {2001, "号码分布图", ""},
    {2005, "号码个数统计", ""},
    {2006, "号码和值统计", ""},
    {2007, "连号个数统计", ""},
    {2008, "其他常规项目统计", ""},
    {2633, "号码特征分析", ""},
    {2604, "胜负赔率统计", ""},
    {100501, "奇号个数走势图", "奇号个数"},
    {100501, "大号个数走势图", "大号个数"},
    {100501, "胜场数走势图", "胜场数"},
    {100501, "号码和值走势图", "进球和值"},
    {100501, "绝对和值走势图", "进球差绝对和"},
    {100501, "邻号间距和走势图", "邻号间距和"},
    {100501, "绝对位积和走势图", "号码位积和"},
    {100501, "最大连胜走势图", "最大连胜"},
    {100501, "最大连负走势图", "最大连负"},
    {100501, "重号个数走势图", "重号个数"},
    {100501, "断点数走势图", "断点数"},
    {100501, "极号间距走势图", "极号间距"},
    {100501, "号码散度走势图", "号码散度"},
    {100501, "数字AC值走势图", "数字AC值"},
};

// Used whenever the loaded template lacks "#content#"; it carries all three markers FillStatPage
// replaces.
constexpr const char* kBuiltInTemplate =
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">"
    "<title>统计</title><style type=\"text/css\">body {font-size: 9pt} td {font-size: 9pt}</style></head>\r\n"
    "<body bgcolor=\"#FFFFFF\"><p align=\"center\"><b>#caption#</b></p>\r\n"
    "<table align=\"center\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\" bordercolor=\"#C0C0C0\">\r\n"
    "#content#</table>\r\n<p align=\"center\">更新时间：#updatetime#</p></body></html>\r\n";

// Only the first occurrence is replaced; a missing marker leaves the text as it was.
void ReplaceFirst(std::string& text, const std::string& marker, const std::string& with) {
    if (const auto at = text.find(marker); at != std::string::npos) text.replace(at, marker.size(), with);
}

// Coordinates in one decimal, e.g. 12.345 becomes "12.3", which keeps the SVG short.
std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// A value as a label: whole numbers in full (never "8.672e+05"), others
// with at most two decimals.
std::string ValueLabel(double v) {
    char buf[48];
    // Whole values below 1e15 print with no decimals, e.g. 867200.0 gives "867200".
    if (v == std::floor(v) && std::fabs(v) < 1e15) {
        std::snprintf(buf, sizeof buf, "%.0f", v);
        return buf;
    }
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string text = buf;
    // Trailing zeros and a bare point are trimmed: 2.5 prints "2.50" then "2.5"; 0.999 prints
    // "1.00" then "1". The point in "%.2f" output stops the loop.
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

} // namespace

std::span<const TStatGroup> HisStatGroups() {
    return kGroups;
}

std::span<const TStatAction> HisStatActions() {
    return kActions;
}

TStatus ShowHisItem(TStatCalc& calc, const TStatAction& action, TChartKind kind, TStatView& view, TProgress* progress) {
    // Fixed tables ignore the chart kind and progress and are never cancelled.
    if (action.Tag < 100000) {
        view = FixedTable(calc, action.Tag);
        return TStatus();
    }
    // The statistic id is the tag minus 100000, e.g. 100501 gives 501; on failure the view is left
    // untouched.
    if (TStatus s = calc.SetItem(action.Tag - 100000, action.Hint); !s) return s;
    switch (kind) {
    case TChartKind::Trend:
        view = TrendView(calc, progress);
        break;
    case TChartKind::Histogram:
        view = HistogramView(calc, progress);
        break;
    case TChartKind::Table:
        view = ItemTable(calc, action.Caption, progress);
        break;
    }
    // Cancellation is learned only from the flag the value walk sets in the view.
    if (view.Cancelled) return TStatus::Cancelled("统计已取消。");
    return TStatus();
}

std::string LoadStatTemplate(const std::string& file) {
    const std::string bytes = TShareFunc::LoadFileText(file);
    const std::string text = bytes.empty() ? std::string() : FileBytesToUtf8(bytes);
    // An unreadable or empty file, or one without "#content#", falls back to the built-in
    // template.
    return text.find("#content#") != std::string::npos ? text : std::string(kBuiltInTemplate);
}

std::string FillStatPage(std::string templateText, const std::string& caption, const std::string& content,
                         const std::string& updateTime) {
    // Caption and time are escaped; content is inserted as is because it is already table-row
    // HTML.
    ReplaceFirst(templateText, "#caption#", Xml(caption));
    ReplaceFirst(templateText, "#content#", content);
    ReplaceFirst(templateText, "#updatetime#", Xml(updateTime));
    return WithPagePolicy(std::move(templateText));
}

std::string StatTimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct instead of a shared static one.
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
    return buf;
}

TStatus WriteStatPage(const std::string& file, const std::string& templateText, const std::string& caption,
                      const std::string& content) {
    // The page is filled with the current time, then converted from UTF-8 to GB before saving.
    return TShareFunc::SaveFileText(file, Utf8ToGb(FillStatPage(templateText, caption, content, StatTimeText())));
}

std::string ChartTitle(const std::string& caption, bool histogram) {
    if (!histogram) return caption;
    static const std::string kTrend = "走势图";
    // "X走势图" becomes "X分布直方图"; any other caption gets the histogram note appended in full-width
    // brackets.
    if (caption.ends_with(kTrend)) return caption.substr(0, caption.size() - kTrend.size()) + "分布直方图";
    return caption + "（分布直方图）";
}

double AxisStep(double& lo, double& hi, int lines, bool whole) {
    // An empty or inverted range is made one unit tall, so raw is positive and log10 is defined.
    if (hi <= lo) hi = lo + 1;
    const double raw = (hi - lo) / std::max(1, lines);
    double step = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (step * m >= raw) {
            step *= m;
            break;
        }
    // For whole values, a fractional step rounds to at least 1: 0.5 becomes 1, and 0.2 rounds to 0
    // and is lifted to 1.
    if (whole) step = std::max(1.0, std::round(step));
    lo = std::floor(lo / step) * step;
    hi = std::ceil(hi / step) * step;
    return step;
}

// Example: 100 labels of 4 characters on 690 pixels leave 6.9 pixels each against 34 needed, so
// every 5th label is shown. A zero count returns 1 so callers never take a modulo by zero.
std::size_t LabelEvery(std::size_t count, std::size_t chars, double width) {
    if (count == 0) return 1;
    const double perLabel = width / static_cast<double>(count), need = static_cast<double>(chars) * 6.5 + 8;
    return std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(need / perLabel)));
}

std::string ChartSvg(const std::string& title, const std::vector<TChartPoint>& points, bool bars) {
    // The plot area is 690 by 270 pixels inside the margins.
    constexpr double kWidth = 760, kHeight = 360, kLeft = 50, kRight = 20, kTop = 40, kBottom = 50;
    double lo = 0, hi = 1;
    bool whole = true;
    std::size_t chars = 1;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The first point seeds the range but clamped to include 0 and 1, so the axis always spans
        // at least 0..1.
        lo = i == 0 ? std::min(0.0, points[i].Value) : std::min(lo, points[i].Value);
        hi = i == 0 ? std::max(1.0, points[i].Value) : std::max(hi, points[i].Value);
        whole = whole && points[i].Value == std::floor(points[i].Value);
        chars = std::max(chars, points[i].Label.size());
    }
    // Room above the highest point for its value mark, then whole steps.
    if (!bars) hi += std::max(whole ? 1.0 : 0.0, (hi - lo) * 0.1);
    // Example: whole values 0..10 on a line chart get hi 11 from the headroom, then AxisStep gives
    // step 5 and hi 15.
    const double gridStep = AxisStep(lo, hi, 5, whole);
    const double plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    // Each point owns an equal slot and sits at its centre; with no points the step is unused.
    const double step = points.empty() ? plotW : plotW / static_cast<double>(points.size());
    const auto x = [&](std::size_t i) { return kLeft + step * (static_cast<double>(i) + 0.5); };
    // lo maps to the plot's bottom and hi to its top; AxisStep keeps hi above lo, so the division
    // is never by zero.
    const auto y = [&](double v) { return kTop + plotH * (1 - (v - lo) / (hi - lo)); };
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                      "width=\"760\" height=\"360\" font-family=\"sans-serif\" font-size=\"10\">\n"
                      "<rect width=\"760\" height=\"360\" fill=\"white\"/>\n"
                      "<text x=\"380\" y=\"22\" text-anchor=\"middle\" font-size=\"14\">" +
                      Xml(title) + "</text>\n";
    // Axes and grid lines with their values, in whole steps for whole values.
    for (double v = lo; v <= hi + gridStep / 2; v += gridStep) {
        // The loop bound lets the top line at hi still be drawn despite floating-point drift in
        // the repeated additions.
        const double gy = y(v);
        svg += "<line x1=\"" + Number(kLeft) + "\" y1=\"" + Number(gy) + "\" x2=\"" + Number(kWidth - kRight) +
               "\" y2=\"" + Number(gy) + "\" stroke=\"#DDDDDD\"/>\n<text x=\"" + Number(kLeft - 4) + "\" y=\"" +
               Number(gy + 3) + "\" text-anchor=\"end\">" + ValueLabel(v) + "</text>\n";
    }
    // With no points the grid over 0..1 is still drawn, with a placeholder message over it.
    if (points.empty()) svg += "<text x=\"380\" y=\"180\" text-anchor=\"middle\">没有数据</text>\n";
    // Labels thinned so that they never overlap, however long the range; the
    // values over the points only where each has the room of its own.
    const std::size_t every = LabelEvery(points.size(), chars, plotW);
    std::size_t valueChars = 1;
    for (const TChartPoint& p : points)
        valueChars = std::max(valueChars, ValueLabel(p.Value).size());
    // Value marks appear only when the widest value text fits at every point, i.e. LabelEvery
    // returns 1; otherwise none appear.
    const bool valueLabels = LabelEvery(points.size(), valueChars, plotW) == 1;
    std::string line;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double px = x(i), py = y(points[i].Value);
        if (bars) {
            // Bars rise from the baseline at lo, so their height is y(lo) minus the point's y.
            svg += "<rect x=\"" + Number(px - step * 0.35) + "\" y=\"" + Number(py) + "\" width=\"" +
                   Number(step * 0.7) + "\" height=\"" + Number(y(lo) - py) + "\" fill=\"#3366CC\"/>\n";
        } else {
            // Line points are collected and drawn as one polyline after the loop.
            line += Number(px) + "," + Number(py) + " ";
            svg += "<circle cx=\"" + Number(px) + "\" cy=\"" + Number(py) + "\" r=\"2.5\" fill=\"#FF0000\"/>\n";
        }
        if (valueLabels)
            svg += "<text x=\"" + Number(px) + "\" y=\"" + Number(py - 5) + "\" text-anchor=\"middle\">" +
                   ValueLabel(points[i].Value) + "</text>\n";
        // Labels are shown from the first point on, then every `every`-th one.
        if (i % every == 0)
            svg += "<text x=\"" + Number(px) + "\" y=\"" + Number(kHeight - kBottom + 14) +
                   "\" text-anchor=\"middle\">" + Xml(points[i].Label) + "</text>\n";
    }
    // Bar charts leave the string empty, so no polyline is written.
    if (!line.empty())
        svg += "<polyline fill=\"none\" stroke=\"#FF0000\" stroke-width=\"1\" points=\"" + line + "\"/>\n";
    return svg + "</svg>\n";
}

TStatus WritePageFolder(const std::string& folder, const std::string& templateText, const std::string& indexCaption,
                        std::size_t count, const std::function<TStatus(std::size_t, TPageItem&, TStatView&)>& show,
                        int& pages, TProgress* progress) {
    pages = 0;
    // A '/' is appended unless the folder is empty or already ends in one; an empty folder gives
    // relative paths.
    const std::string dir = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    if (!TShareFunc::ForceDirectories(dir + "pic")) return TStatus::Error("对不起，无法创建网页目录“" + dir + "”！");
    const auto cannotWrite = [&](const std::string& file, const TStatus& why) {
        return TStatus::Error("对不起，无法写入文件“" + dir + file + "”！\r\n" + why.Message());
    };
    // Progress counts pages, one step per item.
    if (progress) progress->SetMax(static_cast<std::int64_t>(count));
    std::string index;
    for (std::size_t n = 0; n < count; ++n) {
        if (progress) {
            progress->SetPos(static_cast<std::int64_t>(n));
            // A cancel before a page stops the folder: pages already written stay, and no index is
            // written.
            if (progress->Cancelled()) return TStatus::Cancelled("生成网页已取消。");
        }
        TPageItem item;
        TStatView view;
        // A failing page stops the folder with the callback's own status.
        if (TStatus s = show(n, item, view); !s) return s;
        if (item.Chart) {
            // Charts are drawn as lines under the page caption, and the page content becomes a
            // single image row pointing at the file.
            const std::string picture = "pic/qxd" + std::to_string(n) + ".svg";
            if (TStatus st = TShareFunc::SaveFileText(dir + picture,
                                                      ChartSvg(ChartTitle(item.Caption, false), view.Points, false));
                !st)
                return cannotWrite(picture, st);
            view.Content = "<tr><td><img src=\"" + picture + "\"></td></tr>";
        }
        if (TStatus st = WriteStatPage(dir + item.Name + ".htm", templateText, item.Caption, view.Content); !st)
            return cannotWrite(item.Name + ".htm", st);
        index += "<tr><td nowrap height=\"22\"><a href=\"" + Xml(item.Name) + ".htm\">" + Xml(item.Caption) +
                 "</a></td></tr>\r\n";
        ++pages;
    }
    // The index is written last and only lists pages that were written.
    if (TStatus st = WriteStatPage(dir + "index.htm", templateText, indexCaption, index); !st)
        return cannotWrite("index.htm", st);
    if (progress) progress->SetPos(static_cast<std::int64_t>(count));
    return TStatus();
}

TStatus BuildStatPages(TStatCalc& calc, const std::string& folder, const std::string& templateText, int& pages,
                       TProgress* progress) {
    const auto actions = HisStatActions();
    return WritePageFolder(
        folder, templateText, "开奖数据统计", actions.size(),
        [&](std::size_t n, TPageItem& item, TStatView& view) {
            const TStatAction& action = actions[n];
            // Pages are named qxd<n>. Item actions (tag above 99999) are charted; fixed tables
            // keep their rows. No progress is passed down, so the per-item walk is not cancellable
            // here.
            item = {"qxd" + std::to_string(n), action.Caption, action.Tag > 99999};
            return ShowHisItem(calc, action, TChartKind::Trend, view);
        },
        pages, progress);
}

} // namespace qdg
