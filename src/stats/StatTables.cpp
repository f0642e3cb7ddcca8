/*
 * Turns the loaded draws into statistics views: HTML table rows, chart points and a value range.
 * The stathtml helpers make the header, data, sum, average and range rows shared by all tables.
 * ForEachValue walks calc's draws through DrawValue, skipping draws without a value; ItemTable,
 * TrendView and HistogramView use it after calc's item is set. FixedTable maps window tags to the
 * code map, indicator, odds and feature tables, which read draws or database rows directly.
 * MediaDiffView and SameHitView chart database rows over calc's From..To range.
 */
#include "stats/StatTables.h"

#include "core/AChipFunc.h"
#include "core/TextUtil.h"
#include "data/DataModule.h"
#include "data/Fixtures.h"
#include "data/Media.h"
#include "data/StatRows.h"

#include <array>
#include <cmath>
#include <map>

namespace qdg {

namespace stathtml {

// Titles are escaped, and a newline in a title becomes a line break so two-line column heads fit.
std::string HeaderRow(const std::vector<std::string>& titles) {
    std::string row = "<tr align=\"center\" bgcolor=\"#F3F3F3\"><td nowrap height=\"24\"><b>期号</b></td><td "
                      "nowrap><b>开奖结果</b></td>";
    for (const std::string& t : titles)
        row += "<td nowrap><b>" + ReplaceAll(Xml(t), "\n", "<br>") + "</b></td>";
    return row + "</tr>\r\n";
}

// Issue and result are escaped; each value gets its own red cell.
std::string DataRow(const std::string& issue, const std::string& result, const std::vector<std::string>& values) {
    std::string row = "<tr align=\"center\"><td nowrap height=\"20\">" + Xml(issue) + "</td>\r\n<td nowrap>" +
                      Xml(result) + "</td>\r\n";
    for (const std::string& v : values)
        row += "<td><font color=\"#FF0000\">" + Xml(v) + "</font></td>\r\n";
    return row + "</tr>\r\n";
}

namespace {
// The label spans the issue and result columns so the values line up under their column heads.
std::string ClosingRow(const char* label, const std::vector<TStatValue>& values) {
    std::string row =
        std::string("<tr align=\"center\"><td nowrap height=\"22\" colspan=\"2\"><b>") + label + "</b></td>";
    for (TStatValue v : values)
        row += "<td><font color=\"#000080\">" + StatText(v) + "</font></td>";
    return row + "</tr>\r\n";
}
} // namespace

std::string SumRow(const std::vector<TStatValue>& sums) {
    return ClosingRow("合计", sums);
}

// Each column sum is divided by the row count with RoundDivEven; zero rows divide by 1, so an
// empty range shows its sums.
std::string AverageRow(const std::vector<TStatValue>& sums, std::int64_t rows) {
    std::vector<TStatValue> averages;
    for (TStatValue s : sums)
        averages.push_back(RoundDivEven(s, rows > 0 ? rows : 1));
    return ClosingRow("平均值", averages);
}

// The label and the two-column cell match the three columns of ItemTable's header; a zero count
// divides by 1.
std::string RangeRow(TStatValue min, TStatValue max, std::int64_t sum, std::int64_t count) {
    return "<tr align=\"center\"><td nowrap height=\"22\"><b>合计</b></td><td nowrap colspan=\"2\"><font "
           "color=\"#000080\">最小值：" +
           StatText(min) + ", 最大值：" + StatText(max) + ", 平均值：" +
           StatText(RoundDivEven(sum, count > 0 ? count : 1)) + "</font></td></tr>";
}

} // namespace stathtml

namespace {

// Each draw of the range with a value, in issue order, met by the view;
// progress is read every 64 draws and a cancel ends the walk.
template <class Fn> void ForEachValue(TStatCalc& calc, TProgress* progress, TStatView& view, Fn&& fn) {
    // The draw count is read once; progress runs over all draws, including those without a value.
    const std::size_t n = calc.Draws().size();
    if (progress) progress->SetMax(static_cast<std::int64_t>(n));
    for (std::size_t i = 0; i < n; ++i) {
        // Progress is updated and checked only at draws 0, 64, 128 and so on.
        if (progress && (i & 63) == 0) {
            progress->SetPos(static_cast<std::int64_t>(i));
            if (progress->Cancelled()) {
                // A cancel keeps what was gathered so far and flags the view for the caller.
                view.Cancelled = true;
                return;
            }
        }
        const TStatValue v = calc.DrawValue(i);
        // Draws without a value are neither met nor passed on, so they leave no row or point.
        if (v == kNoStatValue) continue;
        view.Meet(v);
        fn(calc.Draws()[i], v);
    }
}

// The first two characters are dropped, e.g. "12345" gives "345"; issues of two characters or
// fewer give an empty label.
std::string IssueLabel(const std::string& issue) {
    return issue.size() > 2 ? issue.substr(2) : std::string();
}

} // namespace

// When `values` is given, each shown value is also appended to it in draw order.
TStatView ItemTable(TStatCalc& calc, const std::string& caption, TProgress* progress, std::vector<TStatValue>* values) {
    TStatView view;
    std::int64_t sum = 0, count = 0;
    view.Content = stathtml::HeaderRow({caption});
    ForEachValue(calc, progress, view, [&](const TStatDraw& d, TStatValue v) {
        if (values) values->push_back(v);
        sum += v;
        ++count;
        view.Content += stathtml::DataRow(d.Issue, d.Result, {StatText(v)});
    });
    view.Content += stathtml::HeaderRow({caption});
    // The closing row's minimum and maximum are the view's as Meet gathered them; the average
    // rounds sum over count.
    view.Content += stathtml::RangeRow(view.Min, view.Max, sum, count);
    return view;
}

TStatView TrendView(TStatCalc& calc, TProgress* progress) {
    TStatView view;
    ForEachValue(calc, progress, view, [&](const TStatDraw& d, TStatValue v) {
        // Points are the fixed-point value divided by kStatUnit.
        view.Points.push_back({IssueLabel(d.Issue), static_cast<double>(v) / kStatUnit});
    });
    return view;
}

TStatView HistogramView(TStatCalc& calc, TProgress* progress) {
    TStatView view;
    // Any whole value gets its bar, not only -40..180: products of odds run far beyond.
    std::map<std::int64_t, int> counters;
    // Tenths-shaped items are multiplied by 10 before rounding, so each bin is a tenth; others are
    // binned by whole units.
    const bool tenths = calc.Item().Stat && calc.Item().Stat->Shape == TStatShape::Tenths;
    ForEachValue(calc, progress, view,
                 [&](const TStatDraw&, TStatValue v) { ++counters[RoundDivEven(tenths ? v * 10 : v, kStatUnit)]; });
    // Every whole value between the first and the last keeps its place, a
    // value no draw took as an empty bar (a range too wide to draw shows the values taken).
    const bool fill = !tenths && !counters.empty() && counters.rbegin()->first - counters.begin()->first <= 200;
    if (fill)
        for (std::int64_t n = counters.begin()->first; n < counters.rbegin()->first; ++n)
            counters.try_emplace(n, 0);
    // The map is ordered, so bars run from the smallest value up.
    for (const auto& [n, c] : counters)
        view.Points.push_back({tenths ? StatText(n * 1000) : std::to_string(n), static_cast<double>(c)});
    return view;
}

TStatView PatternTable(TStatCalc& calc) {
    TStatView view;
    const TStatItem& item = calc.Item();
    // The header names the item and its pattern, and is repeated above the summary row.
    const std::string header = stathtml::HeaderRow({item.Name, item.Pattern});
    view.Content = header;
    std::int64_t n = 0, m = 0;
    for (const TStatDraw& d : calc.Draws()) {
        // Indicator 72 compares the draw's big/small text and 73 its odd/even text; any other
        // indicator compares an empty feature.
        const std::string feature = item.IndicatorId == 72   ? TAChipFunc::BigSmallText(d.Codes)
                                    : item.IndicatorId == 73 ? TAChipFunc::OddEvenText(d.Codes)
                                                             : std::string();
        const bool match = TLotFunc::WildEqual(feature, item.Pattern);
        m += match;
        ++n;
        view.Content += "<tr align=\"center\"><td nowrap height=\"20\">" + Xml(Trim(d.Issue)) + "</td>\r\n<td nowrap>" +
                        Xml(d.Result) + "</td>\r\n<td nowrap>" + Xml(feature) + "</td>\r\n" +
                        (match ? "<td><font color=\"red\">匹配</font></td>\r\n"
                               : "<td><font color=\"blue\">不匹配</font></td>\r\n") +
                        "</tr>\r\n";
    }
    // Guards the ratio's division when there are no draws.
    if (n == 0) n = 1;
    // The ratio is fixed-point: 3 matches of 8 give 3*100*kStatUnit/8, shown as 37.5%.
    view.ResultText = "共计：" + std::to_string(n) + " 个开奖结果, 其中有：" + std::to_string(m) +
                      " 个匹配, 匹配比率为：" + StatText(RoundDivEven(m * 100 * kStatUnit, n)) + "%";
    view.Content += header +
                    "<tr align=\"center\"><td nowrap height=\"22\"><b>合计</b></td><td nowrap "
                    "colspan=\"3\"><font color=\"#000080\">" +
                    view.ResultText + "</font></td></tr>";
    return view;
}

namespace {

// A code that did not appear gets a blank cell instead of a zero.
std::string CountCell(int count) {
    return count > 0
               ? "<td nowrap bgcolor=\"#FF5500\"><font color=\"white\">" + std::to_string(count) + "</font></td>\r\n"
               : std::string("<td>&nbsp;</td>\r\n");
}

// Counts how often each code 0 to 3 appears in each draw; codes above 3 are not counted.
TStatView CodeMap(TStatCalc& calc) {
    TStatView view;
    std::string header = "<tr align=\"center\" bgcolor=\"#F3F3F3\"><td nowrap height=\"24\"><b>期号</b></td><td "
                         "nowrap><b>开奖结果</b></td>";
    for (int c = 0; c < 4; ++c)
        header += "<td><b>" + std::to_string(c) + "</b></td>";
    header += "</tr>\r\n";
    view.Content = header;
    std::array<int, 4> totals{};
    for (const TStatDraw& d : calc.Draws()) {
        std::array<int, 4> n{};
        for (std::uint8_t c : d.Codes)
            if (c < 4) ++n[c];
        view.Content += "<tr align=\"center\"><td nowrap height=\"20\">" + Xml(d.Issue) + "</td>\r\n<td nowrap>" +
                        Xml(Trim(d.Result)) + "</td>\r\n";
        for (std::size_t c = 0; c < 4; ++c) {
            view.Content += CountCell(n[c]);
            totals[c] += n[c];
        }
        view.Content += "</tr>";
    }
    // The closing row gives each code's total appearances over all listed draws.
    view.Content += header + "<tr align=\"center\"><td height=\"22\"><b>出号次数</b></td><td>共 " +
                    std::to_string(calc.Draws().size()) + " 条记录</td>";
    for (int t : totals)
        view.Content += "<td><font color=\"#FF0000\">" + std::to_string(t) + "</font></td>";
    view.Content += "</tr>\r\n<tr align=\"center\"><td height=\"22\">说明</td><td "
                    "colspan=\"5\">表格中的数字为相应号码在某期开奖结果中的出现次数。</td>";
    return view;
}

struct TColumn {
    const char* Title;
    int Indicator;
    // Example: 5 big numbers shown with Complement gives 8 - 5 = 3 small ones.
    bool Complement = false; // 8 minus the indicator
};

// Cells show whole indicator values, while sums are scaled by kStatUnit so the average row keeps a
// fraction.
TStatView IndicatorTable(TStatCalc& calc, const std::vector<TColumn>& columns) {
    TStatView view;
    std::vector<std::string> titles;
    for (const TColumn& c : columns)
        titles.emplace_back(c.Title);
    view.Content = stathtml::HeaderRow(titles);
    std::vector<TStatValue> sums(columns.size(), 0);
    for (const TStatDraw& d : calc.Draws()) {
        std::vector<std::string> cells;
        for (std::size_t k = 0; k < columns.size(); ++k) {
            int v = TLotFunc::IndexValue(columns[k].Indicator, d.Codes);
            if (columns[k].Complement) v = 8 - v;
            sums[k] += TStatValue{v} * kStatUnit;
            cells.push_back(std::to_string(v));
        }
        view.Content += stathtml::DataRow(d.Issue, Trim(d.Result), cells);
    }
    const auto rows = static_cast<std::int64_t>(calc.Draws().size());
    view.Content += stathtml::HeaderRow(titles) + stathtml::SumRow(sums) + stathtml::AverageRow(sums, rows);
    return view;
}

// StatBet310 runs before the favourites rows are read; the odds sum is a double and is rounded to
// fixed point.
TStatView OddsTable(TStatCalc& calc) {
    TStatView view;
    TLotFixtures(calc.Db()).StatBet310(false);
    const std::vector<std::string> titles = {"赔率和", "一赔命中", "二赔命中", "三赔命中", "一等奖金", "二等奖金"};
    view.Content = stathtml::HeaderRow(titles);
    std::vector<TStatValue> sums(titles.size(), 0);
    std::int64_t rows = 0;
    for (const TStatRows::TIssueFavourites& row : TStatRows(calc.Db()).Favourites(calc.From(), calc.To())) {
        const std::vector<TStatValue> values = {std::llround(row.Sum * kStatUnit),
                                                row.Hit1 * kStatUnit,
                                                row.Hit2 * kStatUnit,
                                                row.Hit3 * kStatUnit,
                                                row.Bonus1 * kStatUnit,
                                                row.Bonus2 * kStatUnit};
        std::vector<std::string> cells;
        for (std::size_t k = 0; k < values.size(); ++k) {
            sums[k] += values[k];
            cells.push_back(StatText(values[k]));
        }
        ++rows;
        view.Content += stathtml::DataRow(row.Issue, Trim(row.Result), cells);
    }
    // Only an average row closes this table, with no sum row.
    view.Content += stathtml::HeaderRow(titles) + stathtml::AverageRow(sums, rows);
    return view;
}

TStatView FeatureTable(TStatCalc& calc) {
    TStatView view;
    const std::vector<std::string> titles = {"数字大小特征", "数字奇偶特征"};
    view.Content = stathtml::HeaderRow(titles);
    for (const TStatDraw& d : calc.Draws())
        view.Content += stathtml::DataRow(d.Issue, Trim(d.Result),
                                          {TAChipFunc::BigSmallText(d.Codes), TAChipFunc::OddEvenText(d.Codes)});
    view.Content += stathtml::HeaderRow(titles);
    return view;
}

} // namespace

// Unknown tags give an empty view.
TStatView FixedTable(TStatCalc& calc, int tag) {
    switch (tag) {
    case 2001:
        return CodeMap(calc);
    case 2005:
        return IndicatorTable(calc, {{"进0球\n个数", 1},
                                     {"进1球\n个数", 2},
                                     {"进2球\n个数", 3},
                                     {"进3球\n个数", 4},
                                     {"大号数", 5},
                                     {"小号数", 5, true},
                                     {"奇号数", 6},
                                     {"偶号数", 6, true}});
    case 2006:
        return IndicatorTable(calc,
                              {{"号码和值", 21}, {"进球差\n绝对和", 22}, {"邻号\n间距和", 25}, {"绝对\n位积和", 26}});
    case 2007:
        return IndicatorTable(calc, {{"最大\n连0个数", 41},
                                     {"最大\n连1个数", 42},
                                     {"最大\n连2个数", 43},
                                     {"最大\n连3个数", 44},
                                     {"连号个数", 46},
                                     {"重号个数", 47}});
    case 2008:
        return IndicatorTable(calc, {{"极号间距", 61}, {"号码散度", 62}, {"数字AC值", 63}, {"断点数", 51}});
    case 2604:
        return OddsTable(calc);
    case 2633:
        return FeatureTable(calc);
    default:
        return {};
    }
}

TStatView MediaDiffView(TStatCalc& calc, const std::string& a, const std::string& b) {
    TStatView view;
    // Min starts high and Max low before any row is met; with no rows both are reset to a fixed
    // ±60000 range.
    view.Min = 1000000;
    view.Max = -1000000;
    // StatMediaHits runs before the hit differences are read.
    TMediaFunc(calc.Db()).StatMediaHits(false);
    for (const TStatRows::TIssueValue& row : TStatRows(calc.Db()).HitDifference(a, b, calc.From(), calc.To())) {
        view.Meet(row.Value * kStatUnit);
        // Meet gets the value scaled to fixed point, while the point keeps the raw difference.
        view.Points.push_back({IssueLabel(row.Issue), static_cast<double>(row.Value)});
    }
    if (view.Points.empty()) {
        view.Min = -60000;
        view.Max = 60000;
    }
    return view;
}

TStatView SameHitView(TStatCalc& calc, const std::string& a, const std::string& b, int kind) {
    TStatView view;
    view.Min = 1000000;
    view.Max = -1000000;
    for (const TStatRows::TTipPair& row : TStatRows(calc.Db()).TipPairs(a, b, calc.From(), calc.To())) {
        // Results of two characters or fewer are skipped and leave no point.
        if (row.Result.size() <= 2) continue;
        const int n =
            TLotFunc::SameHitCount(TAChipFunc::TextToChip(Trim(row.Result)), TAChipFunc::TextToChip(Trim(row.TipA)),
                                   TAChipFunc::TextToChip(Trim(row.TipB)), kind);
        view.Meet(TStatValue{n} * kStatUnit);
        view.Points.push_back({IssueLabel(row.Issue), static_cast<double>(n)});
    }
    if (view.Points.empty()) {
        view.Min = 0;
        // With no pairs the range is fixed at 0 to 80000 instead of staying inverted.
        view.Max = 80000;
    }
    return view;
}

} // namespace qdg
