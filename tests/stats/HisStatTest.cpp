#include "stats/Assist.h"
#include "stats/StatPages.h"

#include "core/Encoding.h"
#include "core/KindNames.h"
#include "core/ShareFunc.h"
#include "data/DataModule.h"
#include "filters/FilterKinds.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

#include <filesystem>
#include <functional>

namespace qdg {
namespace {

int Digit(const std::string& r, std::size_t p) {
    return r[p] - '0';
}

// Score odds of a match: each score h:a costs h * 10 + a + 1.
std::string ScoreOddsOfMatch() {
    std::string m;
    for (int h = 0; h < 4; ++h)
        for (int a = 0; a < 4; ++a)
            m += std::to_string(h) + ":" + std::to_string(a) + "-" + std::to_string(h * 10 + a + 1) + ",";
    return m;
}

// Goal odds: code c at any position costs c + 2.
const char* kGoalOdds = "2,3,4,5;2,3,4,5;2,3,4,5;2,3,4,5;2,3,4,5;2,3,4,5;2,3,4,5;2,3,4,5";

class HisStatTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dm.OpenDatabase(dir.File("qdg.db")));
        // 2009060 is on sale (no result), 2009064 was stored but never drawn.
        ASSERT_TRUE(dm.Exec("INSERT INTO FL_Issue (LotIssue, Result) VALUES ('2009058', '01230123'), "
                            "('2009059', '33333333'), ('2009060', ''), ('2009061', '00112233'), "
                            "('2009062', '10332110'), ('2009063', '2313*100'), ('2009064', NULL)"));
        const std::string score = ScoreOddsOfMatch();
        const std::string allScores = score + ";" + score + ";" + score + ";" + score;
        // 2009062 has an odds written as 0: no value there.
        ASSERT_TRUE(dm.Exec("INSERT INTO FL_Bet310 (LotIssue, BetScore, BetJqs) VALUES (?, ?, ?), (?, ?, ?), (?, ?, ?)",
                            {"2009058", allScores, kGoalOdds, "2009061", allScores, kGoalOdds, "2009062",
                             "1:0-0," + allScores.substr(6),
                             "0,3,4,5;2,3,4,5;2,3,4,5;2,3,4,5;2,3,4,5;2,3,4,5;2,3,4,5;2,3,4,5"}));
        ASSERT_TRUE(dm.Exec("INSERT INTO FL_MediaCommend (LotIssue, MediaName, Commend) VALUES "
                            "('2009058', 'A', '01230123'), ('2009058', 'B', '33333333'), "
                            "('2009061', 'A', '00112233'), ('2009061', 'B', '0011(23)(23)(01)(01)'), "
                            "('2009062', 'A', '10332110')"));
        ASSERT_TRUE(calc.LoadRange("2009058", "2009063"));
    }

    // The values of the item for every draw, "-" for no value.
    std::vector<std::string> Values(int id, const std::string& text) {
        EXPECT_TRUE(calc.SetItem(id, text));
        std::vector<std::string> out;
        for (std::size_t i = 0; i < calc.Draws().size(); ++i) {
            const TStatValue v = calc.DrawValue(i);
            out.push_back(v == kNoStatValue ? "-" : StatText(v));
        }
        return out;
    }

    test::TTempDir dir;
    TdmLottery dm;
    TStatCalc calc{dm};
};

TEST_F(HisStatTest, FixedPointText) {
    const std::pair<TStatValue, const char*> cases[] = {
        {0, "0"},         {50000, "5"},  {16667, "1.6667"},    {25000, "2.5"},         {-5000, "-0.5"},
        {-120000, "-12"}, {1, "0.0001"}, {999990000, "99999"}, {-999990000, "-99999"},
    };
    for (const auto& [v, text] : cases)
        EXPECT_EQ(StatText(v), text) << v;
    EXPECT_EQ(RoundDivEven(5 * kStatUnit, 3), 16667);
    EXPECT_EQ(RoundDivEven(5, 2), 2); // halves to even
    EXPECT_EQ(RoundDivEven(7, 2), 4);
    EXPECT_EQ(RoundDivEven(-5, 2), -2);
}

TEST_F(HisStatTest, RangeReadsDrawnIssuesOnly) {
    std::vector<std::string> issues;
    for (const TStatDraw& d : calc.Draws())
        issues.push_back(d.Issue);
    EXPECT_EQ(issues, (std::vector<std::string>{"2009058", "2009059", "2009061", "2009062", "2009063"}));
    TStatCalc inverted(dm);
    ASSERT_TRUE(inverted.LoadRange("2009063", "2009058"));
    EXPECT_TRUE(inverted.Draws().empty());
}

// Each id group against a recomputation from the draw text.
TEST_F(HisStatTest, DrawValuesMatchARecomputation) {
    const std::vector<std::string> draws = {"01230123", "33333333", "00112233", "10332110"};
    struct TCase {
        int Id;
        const char* Text;
        std::function<int(const std::string&)> Plain;
    };
    const TCase cases[] = {
        {501, "进球和值",
         [](const std::string& r) {
             int s = 0;
             for (std::size_t p = 0; p < 8; ++p)
                 s += Digit(r, p);
             return s;
         }},
        {505, "进0球个数:YYYYNNNN",
         [](const std::string& r) {
             int n = 0;
             for (std::size_t p = 0; p < 4; ++p)
                 n += r[p] == '0';
             return n;
         }},
        {601, "03",
         [](const std::string& r) {
             int n = 0;
             for (char c : r)
                 n += c == '0' || c == '3';
             return n;
         }},
        // The hit filters: positions whose drawn code is among the chosen ones.
        {606, "(01)2(3)00(123)11",
         [](const std::string& r) {
             const char* chosen[] = {"01", "2", "3", "0", "0", "123", "1", "1"};
             int n = 0;
             for (std::size_t p = 0; p < 8; ++p)
                 n += std::string(chosen[p]).find(r[p]) != std::string::npos;
             return n;
         }},
        {605, "33333333",
         [](const std::string& r) {
             int n = 0;
             for (char c : r)
                 n += c == '3';
             return n;
         }},
        {634, "33",
         [](const std::string& r) {
             int n = 0;
             for (std::size_t at = r.find("33"); at != std::string::npos; at = r.find("33", at + 2))
                 ++n;
             return n;
         }},
        {644, "YYNN:10|33|",
         [](const std::string& r) {
             int n = 0;
             for (std::size_t m = 0; m < 2; ++m)
                 n += (r[2 * m] == '1' && r[2 * m + 1] == '0') || (r[2 * m] == '3' && r[2 * m + 1] == '3');
             return n;
         }},
    };
    for (const TCase& c : cases) {
        const std::vector<std::string> got = Values(c.Id, c.Text);
        for (std::size_t i = 0; i < draws.size(); ++i)
            EXPECT_EQ(got[i], std::to_string(c.Plain(draws[i]))) << c.Id << " " << c.Text << " " << draws[i];
    }
}

TEST_F(HisStatTest, InheritanceLooksBackOverStoredIssues) {
    // One step back from 2009061 is 2009060, which has no result: no value.
    EXPECT_EQ(Values(622, "YC0"), (std::vector<std::string>{"-", "2", "-", "2", "4"})); // a "*" always hits
    // Two steps back from 2009061 is 2009059 (33333333): positions with a 3.
    EXPECT_EQ(Values(622, "YC1"), (std::vector<std::string>{"-", "-", "2", "-", "2"}));
    // Parity widened: 01230123 against 33333333 hits at every odd code.
    EXPECT_EQ(Values(622, "JO0")[1], "4");
    EXPECT_FALSE(calc.SetItem(622, "YCx"));
}

TEST_F(HisStatTest, OddsAndMediaItems) {
    // Score sum over the first two matches: 01 -> 2, 23 -> 24; 00 -> 1, 11 -> 12; an odds of 0 leaves 2009062 out.
    EXPECT_EQ(Values(647, "赔率和:YYNN"), (std::vector<std::string>{"26", "-", "13", "-", "-"}));
    EXPECT_EQ(Values(647, "赔率积:YYNN")[0], "48");
    // Goal odds sum over all positions: code c costs c + 2.
    EXPECT_EQ(Values(648, "赔率和:YYYYYYYY"), (std::vector<std::string>{"28", "-", "28", "-", "-"}));
    // Share of tips hitting 8: 2009058 8 and 2, 2009061 8 and 6, 2009062 one tip hitting 8.
    EXPECT_EQ(Values(802, "NNNNNNNNY"), (std::vector<std::string>{"50", "-", "50", "100", "-"}));
    // Pair difference share: only issues with two tips.
    EXPECT_EQ(Values(801, "NNNNNNYNN"), (std::vector<std::string>{"100", "-", "0", "-", "-"}));
    // Average hits: StatMediaHits fills the counts first; (8 + 2) / 2 and (8 + 6) / 2.
    EXPECT_EQ(Values(632, ""), (std::vector<std::string>{"5", "0", "7", "8", "0"}));
}

TEST_F(HisStatTest, TablesAndCharts) {
    ASSERT_TRUE(calc.LoadRange("2009059", "2009062"));
    // 33333333, 00112233, 10332110: zeros 0+2+2, ones 0+2+3, twos 0+2+1, threes 8+2+2.
    const TStatView fixed = FixedTable(calc, 2005);
    const auto cell = [](const char* v) { return std::string("<td><font color=\"#000080\">") + v + "</font></td>"; };
    EXPECT_NE(fixed.Content.find("<b>合计</b></td>" + cell("4") + cell("5") + cell("3") + cell("12")),
              std::string::npos);
    EXPECT_NE(fixed.Content.find("<b>平均值</b></td>" + cell("1.3333") + cell("1.6667") + cell("1") + cell("4")),
              std::string::npos);
    // 小号数 and 偶号数 are the complements of 大号数 (8+4+3) and 奇号数 (8+4+5) among 24 codes.
    EXPECT_NE(fixed.Content.find(cell("12") + cell("15") + cell("9") + cell("17") + cell("7")), std::string::npos);

    ASSERT_TRUE(calc.SetItem(634, "33"));
    const TStatView table = ItemTable(calc, "特征串");
    EXPECT_NE(table.Content.find(stathtml::DataRow("2009061", "00112233", {"1"})), std::string::npos);
    EXPECT_NE(table.Content.find("最小值：1, 最大值：4, 平均值：2"), std::string::npos);
    EXPECT_EQ(table.Min, 10000);
    EXPECT_EQ(table.Max, 40000);

    const TStatView trend = TrendView(calc);
    ASSERT_EQ(trend.Points.size(), 3u);
    EXPECT_EQ(trend.Points[1].Label, "09061");
    EXPECT_EQ(trend.Points[1].Value, 1);

    const TStatView bars = HistogramView(calc);
    // 1 twice, 4 once; 2 and 3 keep their places on the axis, empty.
    ASSERT_EQ(bars.Points.size(), 4u);
    EXPECT_EQ(bars.Points[0].Label, "1");
    EXPECT_EQ(bars.Points[0].Value, 2);
    EXPECT_EQ(bars.Points[1].Label, "2");
    EXPECT_EQ(bars.Points[1].Value, 0);
    EXPECT_EQ(bars.Points[3].Label, "4");
    EXPECT_EQ(bars.Points[3].Value, 1);

    // An inverted range: only the header and closing rows.
    ASSERT_TRUE(calc.LoadRange("2009062", "2009059"));
    const TStatView empty = ItemTable(calc, "特征串");
    EXPECT_NE(empty.Content.find("最小值：99999, 最大值：-99999, 平均值：0"), std::string::npos);
    EXPECT_TRUE(TrendView(calc).Points.empty());
}

// Charts of counts step by whole numbers, histograms are titled as such and
// the labels of a long range thin out.
TEST(ChartRules, AxesTitlesAndLabels) {
    struct TCase {
        double Lo, Hi;
        bool Whole;
        double Step, WideLo, WideHi;
    };
    const TCase cases[] = {
        {0, 5.5, true, 2, 0, 6},                                 // a count: 0.275 and 4.95 were the old steps
        {0, 1.1, true, 1, 0, 2},                                 // never below one for whole values
        {0, 99, true, 20, 0, 100}, {0, 1.1, false, 0.5, 0, 1.5}, // fractions may step by fractions
        {-3, 7, true, 2, -4, 8},
    };
    for (const TCase& c : cases) {
        double lo = c.Lo, hi = c.Hi;
        EXPECT_EQ(AxisStep(lo, hi, 5, c.Whole), c.Step) << c.Lo << ".." << c.Hi;
        EXPECT_EQ(lo, c.WideLo);
        EXPECT_EQ(hi, c.WideHi);
    }
    EXPECT_EQ(ChartTitle("胜场数走势图", true), "胜场数分布直方图");
    EXPECT_EQ(ChartTitle("胜场数走势图", false), "胜场数走势图");
    // 378 issue labels of 7 characters on 690 pixels: one in every 30 or so, none overlapping.
    const std::size_t every = LabelEvery(378, 7, 690);
    EXPECT_GE(690.0 / 378 * static_cast<double>(every), 7 * 6.5);
    EXPECT_EQ(LabelEvery(10, 2, 690), 1u);
    std::vector<TChartPoint> points;
    for (int i = 0; i < 378; ++i)
        points.push_back({"2015" + std::to_string(1000 + i).substr(1), static_cast<double>(i % 5)});
    const std::string svg = ChartSvg("t", points, false);
    std::size_t labels = 0;
    for (std::size_t at = 0; (at = svg.find(">2015", at)) != std::string::npos; ++at)
        ++labels;
    EXPECT_LE(labels, 690 / (7 * 6.5) + 1) << "issue labels thinned";
    EXPECT_EQ(svg.find(">0.275<"), std::string::npos);
    // Money over a few dozen issues: values in full, never in scientific
    // notation, and over the points only where each has room.
    std::vector<TChartPoint> money;
    for (int i = 0; i < 40; ++i)
        money.push_back({"2024" + std::to_string(100 + i), 867200.0 + i * 1234.5});
    const std::string net = ChartSvg("net", money, false);
    EXPECT_EQ(net.find("e+0"), std::string::npos);
    EXPECT_EQ(net.find(">867200<"), std::string::npos) << "40 labels of 6+ characters do not fit over the points";
    const std::string few = ChartSvg("few", {money.begin(), money.begin() + 5}, false);
    EXPECT_NE(few.find(">867200<"), std::string::npos);
    EXPECT_NE(few.find(">868434.5<"), std::string::npos);
}

TEST_F(HisStatTest, PatternTableAndAverageHistogram) {
    ASSERT_TRUE(calc.SetItem(633, "数字大小特征:**********"));
    EXPECT_TRUE(calc.Item().IndicatorId == 72);
    ASSERT_TRUE(calc.SetItem(633, "数字奇偶特征:1*******"));
    const TStatView view = PatternTable(calc);
    // An odd first code: 33333333 and 10332110 of the five draws.
    EXPECT_EQ(view.ResultText, "共计：5 个开奖结果, 其中有：2 个匹配, 匹配比率为：40%");

    // Average hits 2.46 counts in the bar labelled 2.5.
    ASSERT_TRUE(dm.Exec("UPDATE FL_MediaCommend SET MatchNum = 0"));
    ASSERT_TRUE(dm.Exec("DELETE FROM FL_MediaCommend"));
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(dm.Exec("INSERT INTO FL_MediaCommend (LotIssue, MediaName, Commend, MatchNum) VALUES (?, ?, ?, ?)",
                            {"2009058", "M" + std::to_string(i), "01230123", std::int64_t{i < 23 ? 3 : 2}}));
    ASSERT_TRUE(calc.LoadRange("2009058", "2009058"));
    ASSERT_TRUE(calc.SetItem(632, ""));
    ASSERT_EQ(calc.DrawValue(0), 24600);
    const TStatView bars = HistogramView(calc);
    ASSERT_EQ(bars.Points.size(), 1u);
    EXPECT_EQ(bars.Points[0].Label, "2.5");
}

TEST_F(HisStatTest, MediaSeriesAndOddsTable) {
    // Hit counts A - B: 8 - 2 at 2009058, 8 - 6 at 2009061; 2009062 has no tip of B.
    const TStatView diff = MediaDiffView(calc, "A", "B");
    ASSERT_EQ(diff.Points.size(), 2u);
    EXPECT_EQ(diff.Points[0].Label, "09058");
    EXPECT_EQ(diff.Points[0].Value, 6);
    EXPECT_EQ(diff.Points[1].Value, 2);
    EXPECT_EQ(diff.Min, 20000);
    EXPECT_EQ(diff.Max, 60000);
    const TStatView none = MediaDiffView(calc, "A", "nobody");
    EXPECT_TRUE(none.Points.empty());
    EXPECT_EQ(none.Min, -60000);
    EXPECT_EQ(none.Max, 60000);
    // Positions where the draw, A and B share a code: 2 and 6; where neither tip hits: none.
    const TStatView both = SameHitView(calc, "A", "B", 0);
    ASSERT_EQ(both.Points.size(), 2u);
    EXPECT_EQ(both.Points[0].Value, 2);
    EXPECT_EQ(both.Points[1].Value, 6);
    EXPECT_EQ(SameHitView(calc, "A", "B", 1).Points[0].Value, 0);
    EXPECT_EQ(SameHitView(calc, "A", "nobody", 0).Max, 80000);

    // 01230123 drew four away wins: their odds 6 + 3 + 4 + 2.6; one was the second lowest odds, three the highest.
    ASSERT_TRUE(
        dm.Exec("UPDATE FL_Bet310 SET Bet310 = '1.5#3#6#2#3#3#1.8#3.2#4#2.5#3#2.6' WHERE LotIssue = '2009058'"));
    ASSERT_TRUE(dm.Exec("UPDATE FL_Issue SET Bonus1 = 120000, Bonus2 = 3000 WHERE LotIssue = '2009058'"));
    const TStatView odds = FixedTable(calc, 2604);
    EXPECT_NE(odds.Content.find(stathtml::DataRow("2009058", "01230123", {"15.6", "0", "1", "3", "120000", "3000"})),
              std::string::npos)
        << odds.Content;
    EXPECT_NE(odds.Content.find("<b>平均值</b></td><td><font color=\"#000080\">15.6</font></td>"), std::string::npos);
}

TEST(ProposeRangeTest, DropsEndsInTurnWhileTheCoverageHolds) {
    const auto u = [](std::initializer_list<int> whole) {
        std::vector<TStatValue> v;
        for (int w : whole)
            v.push_back(TStatValue{w} * kStatUnit);
        return v;
    };
    const std::vector<TStatValue> spread = u({5, 3, 4, 5, 6, 7, 5, 4, 5, 6}); // 3 once, 4 twice, 5 four times, ...
    EXPECT_EQ(ProposeRange(spread, 100), "3~7");
    EXPECT_EQ(ProposeRange(spread, 80), "4~6"); // the 3, then the 7: 8 of 10 kept
    EXPECT_EQ(ProposeRange(spread, 90), "4~7");
    EXPECT_EQ(ProposeRange(spread, 1), "5~5");
    EXPECT_EQ(ProposeRange(u({}), 100), "");
    // Fixed-point values keep their decimals; the bounds are values that occurred.
    EXPECT_EQ(ProposeRange(std::vector<TStatValue>{24600, 32500, 47500}, 100), "2.46~4.75");
    EXPECT_EQ(ProposeRange(std::vector<TStatValue>{-20000, 10000, 10000, 30000}, 75), "1~3");
}

TEST_F(HisStatTest, AssistantProposals) {
    TAssistResult r;
    // The common filter names its indicator; a kind its parameter text.
    ASSERT_TRUE(AssistCondition(calc, "常用过滤", "进球和值", 100, r));
    EXPECT_EQ(r.Caption, "常用过滤(进球和值)");
    EXPECT_EQ(r.Proposal, "10~24"); // 12, 24, 12, 11 and 10 (2313*100, the void match as 0)
    ASSERT_TRUE(AssistCondition(calc, "特征串过滤", "33", 100, r));
    EXPECT_EQ(r.Proposal, "0~4"); // 0, 4, 1, 1, 0
    ASSERT_TRUE(AssistCondition(calc, "特征串过滤", "33", 60, r));
    EXPECT_EQ(r.Proposal, "1~4"); // both 0s dropped first: 3 of 5 kept
    ASSERT_TRUE(AssistCondition(calc, "媒体命中分组分布过滤", "NNNNNNNNY", 100, r));
    EXPECT_EQ(r.Proposal, "50~100");
    ASSERT_TRUE(AssistCondition(calc, "超级媒体对比过滤", "A|B", 100, r));
    EXPECT_EQ(r.Proposal, "2~6");
    ASSERT_TRUE(AssistCondition(calc, "数字特征过滤", "数字奇偶特征:1*******", 100, r));
    EXPECT_EQ(r.Proposal, "共计：5 个开奖结果, 其中有：2 个匹配, 匹配比率为：40%");

    const std::pair<const char*, const char*> refused[] = {
        {"进球差过滤", "进球差过滤"}, // a kind without a statistic
        {"常用过滤", "没有的指标"},   // an indicator the common filter does not know
        {"超级媒体对比过滤", "A"},    // one medium only
        {"冷门过滤", "01x30123"},     // not a selection
    };
    for (const auto& [kind, params] : refused)
        EXPECT_FALSE(AssistCondition(calc, kind, params, 100, r)) << kind << " " << params;
    EXPECT_FALSE(AssistCondition(calc, "常用过滤", "进球和值", 0, r));
    EXPECT_FALSE(AssistCondition(calc, "常用过滤", "进球和值", 101, r));
}

// A kind's statistic is its row's: each reads the subject its dialog hands
// the assistant, and a kind given a statistic without a case here fails.
TEST_F(HisStatTest, EveryKindsStatisticReadsItsSubject) {
    const std::map<std::string, const char*> subjects = {
        {kind::kCommon, "进球和值"},
        {kind::kCommGroup, "进0球个数:YYYYNNNN"},
        {kind::kCodeSum, "进球和值:YYNNYYNN"},
        {kind::kSeqCount, "最大连0个数:YYYYYYYY"},
        {kind::kCodeDis, "号码0间隔:YYYYYYYY"},
        {kind::kCodeDiff, "0-1场数差:YYYYYYYY"},
        {kind::kDds, "断点数:YYYYYYYY"},
        {kind::k310Count, "胜场数:YYYY"},
        {kind::kCodeCount, "03"},
        {kind::kCool, "(23)(23)(23)(23)(23)(23)(23)(23)"},
        {kind::kShotNum, "01230123"},
        {kind::kShotAvg, ""},
        {kind::kCodeInherit, "YC0"},
        {kind::kCodeEigen, "数字大小特征:1*******"},
        {kind::kCharacter, "33"},
        {kind::kMediaComp, "A|B"},
        {kind::kSameHit, "TC A|B"},
        {kind::kHisItem, "进球和值"},
        {kind::kScoreCount, "YYNN:10|33|"},
        {kind::kScoreBet, "赔率和:YYNN"},
        {kind::kJqsBet, "赔率积:YYYYYYYY"},
        {kind::kMediaCompDist, "NNNNNNYNN"},
        {kind::kMediaHitDist, "NNNNNNNNY"},
    };
    for (const TFilterKind& kind : FilterKinds()) {
        const auto it = subjects.find(kind.Name);
        ASSERT_EQ(it != subjects.end(), kind.Stat != nullptr)
            << kind.Name << ": a statistic and its case here go together";
        if (!kind.Stat) continue;
        ASSERT_TRUE(calc.SetItem(kind.StatId, it->second)) << kind.Name;
        EXPECT_EQ(calc.Item().Stat, kind.Stat);
        const bool valued = kind.Stat->Shape == TStatShape::Values || kind.Stat->Shape == TStatShape::Tenths;
        EXPECT_EQ(kind.Stat->Value != nullptr, valued) << kind.Name;
        bool some = false;
        for (std::size_t i = 0; i < calc.Draws().size(); ++i)
            some = some || calc.DrawValue(i) != kNoStatValue;
        EXPECT_EQ(some, valued) << kind.Name << ": a value over the fixture's draws";
        TAssistResult r;
        EXPECT_TRUE(AssistCondition(calc, kind.Name, it->second, 100, r)) << kind.Name;
        EXPECT_EQ(r.Shape, kind.Stat->Shape) << kind.Name;
    }
    // An indicator the catalogue does not know would count nonsense: refused.
    EXPECT_FALSE(calc.SetItem(FindKind(kind::kCommon)->StatId, "没有的指标"));
    EXPECT_FALSE(calc.SetItem(FindKind(kind::kCommGroup)->StatId, "没有的指标:YYYYYYYY"));
    // The history window's trends all read.
    for (const TStatAction& action : HisStatActions()) {
        if (action.Tag < 100000) continue;
        EXPECT_TRUE(calc.SetItem(action.Tag - 100000, action.Hint)) << action.Caption;
        EXPECT_NE(calc.Item().Stat, nullptr) << action.Caption;
    }
}

TEST(IssueRangeTest, Moves) {
    // Ten issues, index 0 the newest.
    struct TCase {
        const char* Move;
        TIssueRange Before, After;
    };
    const TCase cases[] = {
        {"widen", {6, 3}, {9, 0}}, // start three from the oldest: to the oldest; end five newer, or the newest
        {"widen", {2, 1}, {7, 0}},   {"widen", {9, 0}, {9, 0}},   {"narrow", {9, 0}, {4, 4}},
        {"narrow", {3, 1}, {0, 0}}, // start to the newest; end older than it: becomes the start
        {"narrow", {7, 6}, {2, 2}},  {"back", {5, 2}, {6, 3}},    {"back", {9, 4}, {9, 4}},
        {"forward", {5, 2}, {4, 1}}, {"forward", {5, 0}, {5, 0}},
    };
    for (const TCase& c : cases) {
        const std::string m = c.Move;
        const TIssueRange got = m == "widen"    ? RangeWiden(c.Before, 10)
                                : m == "narrow" ? RangeNarrow(c.Before, 10)
                                : m == "back"   ? RangeBack(c.Before, 10)
                                                : RangeForward(c.Before, 10);
        EXPECT_EQ(got, c.After) << m << " " << c.Before.Start << "-" << c.Before.End;
    }
    EXPECT_EQ(RangeStartFor(2, 30, 10), 9);
    EXPECT_EQ(RangeStartFor(0, 5, 10), 4);
}

// Every row of a fixed table spans its columns, no more: a row wider than the
// header leaves empty columns on the right.
TEST_F(HisStatTest, FixedTablesRowsSpanTheirColumns) {
    for (const int tag : {2001, 2005, 2006, 2007, 2008}) {
        const std::string content = FixedTable(calc, tag).Content;
        std::set<int> widths;
        for (std::size_t row = content.find("<tr"); row != std::string::npos;) {
            const std::size_t next = content.find("<tr", row + 3);
            const std::string tr = content.substr(row, next == std::string::npos ? std::string::npos : next - row);
            int width = 0;
            for (std::size_t td = tr.find("<td"); td != std::string::npos; td = tr.find("<td", td + 3)) {
                const std::size_t end = tr.find('>', td);
                const std::size_t span = tr.substr(td, end - td).find("colspan=\"");
                width += span == std::string::npos ? 1 : std::stoi(tr.substr(td + span + 9));
            }
            widths.insert(width);
            row = next;
        }
        EXPECT_EQ(widths.size(), 1u) << tag << ": " << *widths.begin() << ".." << *widths.rbegin();
    }
}

// Issue numbers and results reach the database from the network: in a page
// they are text, never markup, and no page may run a script.
TEST_F(HisStatTest, PagesShowStoredTextAsText) {
    const std::string hostile = "2009061<img src=x onerror=alert(1)><script>alert(2)</script>";
    ASSERT_TRUE(dm.Exec("UPDATE FL_Issue SET LotIssue = ? WHERE LotIssue = '2009061'", {hostile}));
    ASSERT_TRUE(calc.LoadRange("2009058", "2009063"));
    const std::string folder = dir.File("www");
    int pages = 0;
    ASSERT_TRUE(BuildStatPages(calc, folder, LoadStatTemplate(dir.File("missing.htm")), pages));
    bool shown = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        std::string page = TShareFunc::LoadFileText(entry.path().string());
        if (entry.path().extension() == ".htm") {
            page = GbToUtf8(page);
            EXPECT_NE(page.find("Content-Security-Policy\" content=\"" + std::string(kPagePolicy)), std::string::npos)
                << name;
        }
        EXPECT_EQ(page.find("<img src=x"), std::string::npos) << name;
        EXPECT_EQ(page.find("<script"), std::string::npos) << name;
        shown = shown || page.find("2009061&lt;img src=x onerror=alert(1)&gt;") != std::string::npos;
    }
    EXPECT_TRUE(shown) << "the issue is shown, escaped";
}

TEST_F(HisStatTest, PagesOfTheWholeCatalogue) {
    const std::string folder = dir.File("www");
    int pages = 0;
    ASSERT_TRUE(BuildStatPages(calc, folder, LoadStatTemplate(dir.File("missing.htm")), pages));
    EXPECT_EQ(pages, 21);
    for (int n = 0; n < 21; ++n) {
        const std::string page = GbToUtf8(TShareFunc::LoadFileText(folder + "/qxd" + std::to_string(n) + ".htm"));
        EXPECT_NE(page.find("</html>"), std::string::npos) << n;
        EXPECT_EQ(page.find("#content#"), std::string::npos) << n;
        EXPECT_EQ(std::filesystem::exists(folder + "/pic/qxd" + std::to_string(n) + ".svg"), n >= 7) << n;
    }
    const std::string index = GbToUtf8(TShareFunc::LoadFileText(folder + "/index.htm"));
    EXPECT_NE(index.find("<a href=\"qxd20.htm\">数字AC值走势图</a>"), std::string::npos);
    EXPECT_NE(GbToUtf8(TShareFunc::LoadFileText(folder + "/qxd1.htm")).find("进0球<br>个数"), std::string::npos);

    // The template's markers, first occurrence each.
    const std::string filled = FillStatPage("#caption#|#caption#|#content#|#updatetime#", "C", "R", "T");
    EXPECT_TRUE(filled.ends_with("C|#caption#|R|T")) << filled;
    EXPECT_TRUE(filled.starts_with("<meta http-equiv=\"Content-Security-Policy\"")) << filled;
}

} // namespace
} // namespace qdg
