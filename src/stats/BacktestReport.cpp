/*
 * Turns a back-test's summary and per-issue rows into three outputs: plain text for the command
 * line, a CSV file, and an HTML page with inline SVG charts. SummaryLines is the single list of
 * name/value pairs, and SummaryText, Csv and Html all walk it. Verdict supplies the last pair,
 * "结论". IssueFields builds the per-issue cells that IssueLine and Csv share. Html writes its own
 * cells so that a kept draw can be shown in red.
 */
#include "stats/BacktestReport.h"

#include "core/Encoding.h"
#include "core/TextUtil.h"
#include "stats/LineChance.h"
#include "stats/StatPages.h"

#include <algorithm>
#include <cstdio>

namespace qdg {

namespace {

// Formats with "%.*f" to `places` decimals, so Fixed(0.5, 2) gives "0.50" and Fixed(-3, 1) gives
// "-3.0".
std::string Fixed(double v, int places) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", places, v);
    return text;
}

} // namespace

namespace {

// P-values always use four decimals, so 0.05 reads "0.0500" and 1/1000 reads "0.0010".
std::string PText(double p) {
    return Fixed(p, 4);
}

} // namespace

// The case comes from TBacktest::Judge. NoIssues returns at once, so none of the notes below are
// added to it. Every other case gets its sentence first and then the notes that apply.
std::string TBacktestReport::Verdict(const TBacktestSummary& s) {
    std::string text;
    switch (TBacktest::Judge(s)) {
    case TBacktest::TVerdict::NoIssues:
        return "区间内没有能够回测的期号。";
    case TBacktest::TVerdict::FixedData:
        text = "设置中含有固定数据，回测结果不可信：" + s.FixedData +
               " 的设置保存的是某一期的数据，无法换成各期自己的数据，不作结论。";
        break;
    case TBacktest::TVerdict::KeepsNothing:
        text = "过滤策略在回测的每一期都滤掉了全部投注：一注也没有买，无从与随机选号比较。";
        break;
    case TBacktest::TVerdict::KeepsAll:
        text = "过滤策略在回测的每一期都保留了全部投注：等于买下整个投注范围，没有可以检验的过滤效果。";
        break;
    case TBacktest::TVerdict::NotCompared:
        text = "未与随机选号对比，不作结论。";
        break;
    case TBacktest::TVerdict::TooFewRandom:
        text = "随机对比次数太少（至少 " + std::to_string(kBacktestMinRandom) + " 次），不作结论。";
        break;
    case TBacktest::TVerdict::Better:
        // Better, Worse and NoDifference quote the Holm-corrected p-values. The raw PBetter/PWorse
        // appear only in SummaryLines.
        text = "过滤策略的一等奖命中明显多于同注数的随机选号（p(好于)=" + PText(s.PBetterHolm) + "，不大于 0.05）。";
        break;
    case TBacktest::TVerdict::Worse:
        text = "过滤策略的一等奖命中明显少于同注数的随机选号（p(不如)=" + PText(s.PWorseHolm) +
               "，不大于 0.05）：过滤条件滤掉开奖号码的次数比随机选号还多。";
        break;
    case TBacktest::TVerdict::NoDifference:
        text = "过滤策略的一等奖命中与同注数的随机选号没有明显差别（p(好于)=" + PText(s.PBetterHolm) +
               "，p(不如)=" + PText(s.PWorseHolm) + "，都大于 0.05）。";
        break;
    }
    // The tested counts are added only when there was a random comparison and the strategy kept
    // some, but not all, bets. Otherwise there was nothing to compare.
    if (s.Random > 0 && !s.KeptNone && !s.KeptAll)
        text += "检验的是一等奖命中次数：本策略 " + std::to_string(s.FirstHits) + " 次，" + std::to_string(s.Random) +
                " 个同注数随机选号平均 " + Fixed(s.RandomMeanFirstHits, 2) + " 次。净收益好于 " +
                Fixed(s.NetBetter, 1) + "% 的随机选号（仅供参考，不是检验）。";
    // With one strategy, Holm's correction leaves p unchanged, so the note needs at least two.
    if (s.Strategies > 1 && !s.KeptNone && !s.KeptAll)
        text += "本区间已回测 " + std::to_string(s.Strategies) +
                " 个不同策略，p 已按策略个数校正（Holm）：试得越多，碰巧显得好的越多。";
    if (s.PrizeUnknown > 0) text += std::to_string(s.PrizeUnknown) + " 期奖金未知，未计入金额。";
    // For example, Issues 50 and Judged 47 add "3 期…未参加回测".
    if (s.Judged < s.Issues)
        text += std::to_string(s.Issues - s.Judged) + " 期因过滤条件无法设置或开奖号码不完整未参加回测。";
    return text;
}

// The order here is the order of every output. Html drops the pair named "结论" by its name, so
// renaming it would repeat the verdict on the page.
std::vector<std::pair<std::string, std::string>> TBacktestReport::SummaryLines(const TBacktestSummary& s) {
    std::vector<std::pair<std::string, std::string>> t;
    const auto add = [&t](const char* name, std::string value) { t.emplace_back(name, std::move(value)); };
    add("期数", std::to_string(s.Issues) + "（回测 " + std::to_string(s.Judged) + " 期，奖金未知 " +
                    std::to_string(s.PrizeUnknown) + " 期）");
    add("成本", std::to_string(s.Cost));
    add("奖金", std::to_string(s.Winnings));
    add("净收益", std::to_string(s.Net));
    add("回报率", Fixed(s.Return * 100, 2) + "%");
    // The intervals appear only when more issues were judged than had an unknown prize, that is,
    // when some judged issue has a known prize.
    if (s.Judged > s.PrizeUnknown) {
        add("净收益95%区间", std::to_string(s.NetLow) + " 至 " + std::to_string(s.NetHigh) + "（按期重抽样 " +
                                 std::to_string(kBootstrap) + " 次）");
        add("回报率95%区间", Fixed(s.ReturnLow * 100, 2) + "% 至 " + Fixed(s.ReturnHigh * 100, 2) + "%");
    }
    add("一等奖", std::to_string(s.FirstHits));
    add("二等奖", std::to_string(s.SecondHits));
    add("最长未中", std::to_string(s.LongestDry) + " 期");
    add("最大回撤", std::to_string(s.MaxDrawdown));
    if (s.Random > 0) {
        add("随机对比",
            std::to_string(s.Random) + " 个同注数随机选号，平均一等奖 " + Fixed(s.RandomMeanFirstHits, 2) + " 次");
        // For example, with 999 random picks and none hitting at least as often as the strategy,
        // p(好于) = (1 + 0) / (999 + 1) = 0.0010.
        add("检验",
            "一等奖命中次数与随机选号比较（单侧，p = (1 + 随机选号中命中不少于/不多于本策略的个数) / (随机选号数 "
            "+ "
            "1)）");
        // These two are the raw p-values. The corrected ones follow only when a strategy count was
        // logged.
        add("p(好于)", PText(s.PBetter));
        add("p(不如)", PText(s.PWorse));
        // A strategy count of 0 with a non-empty LogProblem explains why p was not corrected. With
        // neither, no line is added.
        if (s.Strategies > 0)
            add("本区间已回测", std::to_string(s.Strategies) + " 个不同策略；按此校正（Holm）后 p(好于)=" +
                                    PText(s.PBetterHolm) + "，p(不如)=" + PText(s.PWorseHolm));
        else if (!s.LogProblem.empty())
            add("本区间已回测", "未能记录（" + s.LogProblem + "），p 未按其他策略校正");
        add("净收益排位", "好于 " + Fixed(s.NetBetter, 1) + "% 的随机选号（仅供参考）");
        add("中奖注数排位", "好于 " + Fixed(s.HitsBetter, 1) + "% 的随机选号（仅供参考）");
    } else {
        add("随机对比", "未对比");
    }
    if (s.WithOdds > 0) {
        // The lower end of predicted ± 1.96 sd is clipped at zero. For example, predicted 0.8 with
        // sd 0.9 gives 0.00 to 2.56.
        const double low = std::max(0.0, s.PredictedFirst - 1.96 * s.PredictedFirstSd);
        add("预测一等奖", Fixed(s.PredictedFirst, 3) + "（实际 " + std::to_string(s.ActualFirst) + "，" +
                              std::to_string(s.WithOdds) + " 期有赔率；赔率可信时实际次数约 95% 落在 " + Fixed(low, 2) +
                              " 至 " + Fixed(s.PredictedFirst + 1.96 * s.PredictedFirstSd, 2) + "）");
        add("预测二等奖", Fixed(s.PredictedSecond, 1) + "（实际 " + std::to_string(s.ActualSecond) + "）");
        add("Brier", Fixed(s.Brier, 4));
        add("Brier技能分",
            (s.BrierSkill ? Fixed(*s.BrierSkill, 3) + "（与每期都报本区间的保留率相比，大于 0 才是赔率多告诉了些什么）"
                          : std::string("无法计算（区间内开奖号码全被保留或全被滤除）")));
        add("按概率选同注数", "一等奖 " + std::to_string(s.FavouritesFirst) + " 次（本策略 " +
                                  std::to_string(s.ActualFirst) + " 次，同 " + std::to_string(s.WithOdds) +
                                  " 期，每期买同样多注最可能的号码）");
    } else {
        add("Brier", "无赔率数据");
    }
    if (s.WalkForward > 0) {
        // Either the in-sample figures or, when the one-pass fit failed, its reason.
        std::string inSample = s.InSampleProblem.empty() ? "净收益 " + std::to_string(s.InSampleNet) + "，回报率 " +
                                                               Fixed(s.InSampleReturn * 100, 2) + "%，一等奖 " +
                                                               std::to_string(s.InSampleFirstHits) + " 次"
                                                         : "未能进行（" + s.InSampleProblem + "）";
        add("滚动拟合", "每期用之前 " + std::to_string(s.WalkForward) + " 期开奖号码按 " + std::to_string(s.Coverage) +
                            "% 覆盖率拟合范围（样本外，以上各项均为此结果）；用整个区间的开奖号码一次拟合（样本内）：" +
                            inSample);
    }
    add("结论", Verdict(s));
    return t;
}

// The header's nine columns follow the order of IssueFields' cells for a judged issue.
std::string TBacktestReport::Text(const TBacktestResult& r) {
    std::string out = "期号\t开奖号码\t保留注数\t成本\t开奖号码去留\t7场命中\t奖金\t净收益\t一等奖概率\n";
    for (const TBacktestIssue& row : r.Issues)
        out += IssueLine(row) + "\n";
    return out + SummaryText(r.Summary);
}

std::string TBacktestReport::SummaryText(const TBacktestSummary& s) {
    std::string text;
    for (const auto& [name, value] : SummaryLines(s))
        text += name + "=" + value + "\n";
    return text;
}

namespace {

// The first-prize chance as a percentage, or the no-odds text when the issue had no odds.
std::string ChanceCell(const TBacktestIssue& row) {
    return row.Chance ? PercentText(*row.Chance) : std::string("无赔率数据");
}

// A CSV field, quoted where its text needs it.
std::string CsvField(const std::string& text, bool always = false) {
    // Quoting happens only when the text holds a comma, quote, CR or LF, or when `always` is set.
    // Inner quotes are doubled, so a"b becomes "a""b".
    if (!always && text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// A chart of the page, inline: the picture without its XML declaration.
std::string InlineSvg(const std::string& title, const std::vector<TChartPoint>& points, bool bars) {
    // Everything before "<svg" is cut so the picture can sit inside the page. If "<svg" is not
    // found, the text is kept whole.
    std::string svg = ChartSvg(title, points, bars);
    const std::size_t at = svg.find("<svg");
    return at == std::string::npos ? svg : svg.substr(at);
}

// Prize and net cells show the unknown-prize mark instead of a number when the issue's prize is
// not known.
std::string MoneyCell(const TBacktestIssue& row, std::int64_t value) {
    return row.PrizeKnown ? std::to_string(value) : std::string(TBacktest::kPrizeUnknown);
}

} // namespace

// An unjudged issue gives three cells: issue, result and reason. A judged one gives nine, in the
// order of Text's header.
std::vector<std::string> TBacktestReport::IssueFields(const TBacktestIssue& row) {
    if (!row.Judged) return {row.Issue, row.Result, "未回测：" + row.Unprepared};
    return {row.Issue,
            row.Result,
            std::to_string(row.Kept),
            std::to_string(row.Cost),
            row.DrawKept() ? "保留" : "滤除",
            std::to_string(row.SecondLines),
            MoneyCell(row, row.Winnings),
            MoneyCell(row, row.Net),
            ChanceCell(row)};
}

std::string TBacktestReport::IssueLine(const TBacktestIssue& row) {
    std::string line;
    for (const std::string& field : IssueFields(row))
        line += (line.empty() ? "" : "\t") + field;
    return line;
}

// Every row has ten columns. Unjudged rows are padded with seven empty cells and end with their
// reason under 说明. Judged rows get an empty 说明 cell.
std::string TBacktestReport::Csv(const TBacktestResult& r) {
    std::string csv = "期号,开奖号码,保留注数,成本,开奖号码去留,7场命中注数,奖金,净收益,一等奖概率,说明\r\n";
    for (const TBacktestIssue& row : r.Issues) {
        std::vector<std::string> fields = IssueFields(row);
        // The reason an issue was not judged goes under 说明.
        if (!row.Judged)
            fields = {fields[0], fields[1], "", "", "", "", "", "", "", fields[2]};
        else
            fields.emplace_back();
        for (std::size_t i = 0; i < fields.size(); ++i)
            csv += (i ? "," : "") + CsvField(fields[i]);
        csv += "\r\n";
    }
    // A blank line separates the issue rows from the summary. Summary values are always quoted,
    // even when plain.
    csv += "\r\n";
    for (const auto& [name, value] : SummaryLines(r.Summary))
        csv += CsvField(name) + "," + CsvField(value, true) + "\r\n";
    return csv;
}

// The range spans both the random nets and the strategy's own net, so the strategy always has a
// bin. Empty RandomNets or bins <= 0 give no points, low and width 0, and strategyBin -1.
std::vector<TChartPoint> TBacktestReport::RandomHistogram(const TBacktestSummary& s, int bins, std::int64_t& low,
                                                          std::int64_t& width, int& strategyBin) {
    std::vector<TChartPoint> points;
    strategyBin = -1;
    low = width = 0;
    if (s.RandomNets.empty() || bins <= 0) return points;
    const auto [lo, hi] = std::minmax_element(s.RandomNets.begin(), s.RandomNets.end());
    low = std::min(*lo, s.Net);
    const std::int64_t high = std::max(*hi, s.Net);
    // The +1 keeps the highest value inside the last bin. For example, low -500, high 1500 and 20
    // bins give width 2000/20 + 1 = 101, and 2000/101 = 19, the last index.
    width = std::max<std::int64_t>(1, (high - low) / bins + 1);
    points.resize(static_cast<std::size_t>(bins));
    for (int b = 0; b < bins; ++b)
        points[static_cast<std::size_t>(b)].Label = std::to_string(low + width * b);
    for (std::int64_t net : s.RandomNets)
        points[static_cast<std::size_t>((net - low) / width)].Value += 1;
    strategyBin = static_cast<int>((s.Net - low) / width);
    return points;
}

std::string TBacktestReport::Html(const TBacktestResult& r) {
    const TBacktestSummary& s = r.Summary;
    std::string html = "<p><b>" + Xml(Verdict(s)) +
                       "</b></p>\r\n<table border=\"1\" cellspacing=\"0\" "
                       "cellpadding=\"3\" align=\"center\">\r\n";
    // The verdict is left out of the table because it already heads the page in bold.
    for (const auto& [name, value] : SummaryLines(s))
        if (name != "结论") html += "<tr><td>" + Xml(name) + "</td><td>" + Xml(value) + "</td></tr>\r\n";
    html += "</table>\r\n";
    std::vector<TChartPoint> own, random;
    // The cumulative charts plot only judged issues, in row order.
    for (const TBacktestIssue& row : r.Issues) {
        if (!row.Judged) continue;
        own.push_back({row.Issue, static_cast<double>(row.CumulativeNet)});
        random.push_back({row.Issue, static_cast<double>(row.RandomMedianCumulativeNet)});
    }
    html += "<p align=\"center\">" + InlineSvg("累计净收益（本策略）", own, false) + "</p>\r\n";
    if (s.Random > 0) {
        html += "<p align=\"center\">" + InlineSvg("累计净收益（随机选号中位数）", random, false) + "</p>\r\n";
        std::int64_t low = 0, width = 0;
        int mark = -1;
        // Twenty bins. `mark` gives the strategy's bin, whose start value goes into the chart
        // title.
        const std::vector<TChartPoint> bins = RandomHistogram(s, 20, low, width, mark);
        html += "<p align=\"center\">" +
                InlineSvg("随机选号净收益分布（本策略在 " + std::to_string(low + width * mark) + " 起的一栏）", bins,
                          true) +
                "</p>\r\n";
    }
    html += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" align=\"center\"><tr "
            "bgcolor=\"#F3F3F3\"><td>期号</td><td>开奖号码</td><td>保留注数</td><td>成本</td><td>开奖号码去留</td>"
            "<td>7场命中</td><td>奖金</td><td>净收益</td><td>一等奖概率</td></tr>\r\n";
    for (const TBacktestIssue& row : r.Issues) {
        html += "<tr align=\"center\"><td>" + Xml(row.Issue) + "</td><td>" + Xml(row.Result) + "</td>";
        // An unjudged row fills the seven remaining columns with one cell holding its reason.
        if (!row.Judged) {
            html += "<td colspan=\"7\">未回测：" + Xml(row.Unprepared) + "</td></tr>\r\n";
            continue;
        }
        html += "<td>" + std::to_string(row.Kept) + "</td><td>" + std::to_string(row.Cost) + "</td><td>" +
                (row.DrawKept() ? "<font color=red>保留</font>" : "滤除") + "</td><td>" +
                std::to_string(row.SecondLines) + "</td><td>" + MoneyCell(row, row.Winnings) + "</td><td>" +
                MoneyCell(row, row.Net) + "</td><td>" + ChanceCell(row) + "</td></tr>\r\n";
    }
    return html + "</table>\r\n";
}

} // namespace qdg
