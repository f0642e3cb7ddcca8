#include "stats/Backtest.h"
#include "stats/BacktestReport.h"
#include "stats/LineChance.h"

#include "core/AChipFunc.h"
#include "data/DataModule.h"
#include "data/IssueRecords.h"
#include "data/Odds.h"
#include "filters/FilterFactory.h"
#include "filters/FilterKinds.h"
#include "filters/HitFilters.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace qdg {
namespace {

int IndexOf(const std::string& line) {
    return TCurBet::FromText(line).Index;
}

// Sixteen score odds of one match: score h:a at `odds(h, a)`.
template <class Fn> std::string MatchScores(Fn odds) {
    std::string m;
    for (int h = 0; h < 4; ++h)
        for (int a = 0; a < 4; ++a)
            m += std::to_string(h) + ":" + std::to_string(a) + "-" + std::to_string(odds(h, a)) + ",";
    return m;
}

std::string FourMatches(const std::string& match) {
    return match + ";" + match + ";" + match + ";" + match;
}

// Goal odds: code c at any position costs c + 2.
const char* kGoalOdds = "2,3,4,5;2,3,4,5;2,3,4,5;2,3,4,5;2,3,4,5;2,3,4,5;2,3,4,5;2,3,4,5";

TEST(LineChanceTest, ScoreOddsLoseTheirMarginAndLinesMultiplyTheirMatches) {
    // Score h:a at odds 10h + a + 1: the chance is its inverse over the sum of inverses.
    const std::string match = MatchScores([](int h, int a) { return 10 * h + a + 1; });
    const TLineChances c = TLineChances::FromTexts(FourMatches(match), "");
    ASSERT_TRUE(c.Known());
    EXPECT_EQ(c.SourceText(), "比分");
    double inverse = 0;
    for (int h = 0; h < 4; ++h)
        for (int a = 0; a < 4; ++a)
            inverse += 1.0 / (10 * h + a + 1);
    auto score = [&](int h, int a) { return 1.0 / (10 * h + a + 1) / inverse; };
    EXPECT_NEAR(c.Matches()[2][1 * 4 + 3], score(1, 3), 1e-15);
    EXPECT_NEAR(c.Of(IndexOf("01230123")), score(0, 1) * score(2, 3) * score(0, 1) * score(2, 3), 1e-18);

    std::vector<std::uint32_t> all(kSingleBetCount, 1);
    const TSetChance whole = SetChance(c, all);
    EXPECT_NEAR(whole.First, 1.0, 1e-12);
    // Every draw has 24 lines next to it.
    EXPECT_NEAR(whole.Second, 24.0, 1e-9);

    // The chance next to a line is the sum over its 24 neighbours.
    for (const char* line : {"01230123", "33333333", "00000000", "21032103"}) {
        const int index = IndexOf(line);
        double near = 0;
        for (int p = 0; p < 8; ++p)
            for (int code = 0; code < 4; ++code) {
                std::string other = line;
                if (other[static_cast<std::size_t>(p)] == '0' + code) continue;
                other[static_cast<std::size_t>(p)] = static_cast<char>('0' + code);
                near += c.Of(IndexOf(other));
            }
        EXPECT_NEAR(c.NearOf(index), near, 1e-15) << line;
    }
    // One line, counted twice: its chance once, its 7-hit expectation twice.
    std::vector<std::uint32_t> one(kSingleBetCount, 0);
    one[static_cast<std::size_t>(IndexOf("01230123"))] = 2;
    const TSetChance single = SetChance(c, one);
    EXPECT_DOUBLE_EQ(single.First, c.Of(IndexOf("01230123")));
    EXPECT_DOUBLE_EQ(single.Second, 2 * c.NearOf(IndexOf("01230123")));
}

// A side's goals beyond three are "3": 4:4 joins 3:3, 4:0 and 5:0 join 3:0,
// in the chances and in the odds the score kinds read.
TEST(LineChanceTest, ScoresBeyondThreeGoalsFoldIntoThree) {
    const std::string match = MatchScores([](int, int) { return 20; }) + "4:4-40,5:0-10,4:0-40";
    const TLineChances c = TLineChances::FromTexts(FourMatches(match), "");
    ASSERT_TRUE(c.Known());
    const double sum = 16.0 / 20 + 1.0 / 40 + 1.0 / 10 + 1.0 / 40;
    EXPECT_NEAR(c.Matches()[0][3 * 4 + 3], (1.0 / 20 + 1.0 / 40) / sum, 1e-6);
    EXPECT_NEAR(c.Matches()[0][3 * 4 + 0], (1.0 / 20 + 1.0 / 10 + 1.0 / 40) / sum, 1e-6);
    EXPECT_NEAR(c.Matches()[0][1 * 4 + 2], (1.0 / 20) / sum, 1e-6);

    TScoreOdds odds{};
    ASSERT_TRUE(TEuroBet::ParseBetScore(match, odds));
    TOdds third = 0, fifth = 0;
    ASSERT_TRUE(TEuroBet::ToFixed("13.3333", third)); // 1 / (1/20 + 1/40)
    ASSERT_TRUE(TEuroBet::ToFixed("5.7143", fifth));  // 1 / (1/20 + 1/10 + 1/40)
    EXPECT_EQ(odds[0][33], third);
    EXPECT_EQ(odds[0][30], fifth);
    EXPECT_EQ(odds[0][40], 0); // nothing left beyond three
    // Each cell is checked as written: 4:4 at 0.5 is out of range even though its fold would not be.
    EXPECT_FALSE(TIssueRecords::CheckOdds(TOddsKind::Score, MatchScores([](int, int) { return 20; }) + "4:4-0.5"));
    EXPECT_TRUE(TIssueRecords::CheckOdds(TOddsKind::Score, match));
}

TEST(LineChanceTest, GoalOddsStandInWhereScoreOddsAreMissingAndNothingIsMadeUp) {
    auto goal = [](int code) { return 1.0 / (code + 2) / (1.0 / 2 + 1.0 / 3 + 1.0 / 4 + 1.0 / 5); };
    const TLineChances goals = TLineChances::FromTexts("", kGoalOdds);
    ASSERT_TRUE(goals.Known());
    EXPECT_EQ(goals.SourceText(), "进球数");
    double line = 1;
    for (char ch : std::string("01230123"))
        line *= goal(ch - '0');
    EXPECT_NEAR(goals.Of(IndexOf("01230123")), line, 1e-18);

    // One score of match 2 written as 0: that match alone falls back to goals.
    const std::string uniform = MatchScores([](int, int) { return 16; });
    std::string holed = MatchScores([](int h, int a) { return h == 1 && a == 1 ? 0 : 16; });
    const TLineChances mixed =
        TLineChances::FromTexts(uniform + ";" + holed + ";" + uniform + ";" + uniform, kGoalOdds);
    ASSERT_TRUE(mixed.Known());
    EXPECT_EQ(mixed.SourceText(), "比分+进球数");
    EXPECT_NEAR(mixed.Of(IndexOf("00120000")), std::pow(1.0 / 16, 3) * goal(1) * goal(2), 1e-18);

    // Neither kind complete for a match: no chances at all.
    for (const auto& [score, jqs] : {std::pair<std::string, std::string>{"", ""},
                                     {uniform + ";" + holed + ";" + uniform + ";" + uniform, ""},
                                     {"", "2,3,4,5;2,3,4,0;2,3,4,5;2,3,4,5;2,3,4,5;2,3,4,5;2,3,4,5;2,3,4,5"},
                                     {"garbage", "garbage"}}) {
        const TLineChances none = TLineChances::FromTexts(score, jqs);
        EXPECT_FALSE(none.Known()) << score << " / " << jqs;
        EXPECT_EQ(none.SourceText(), "无赔率数据");
        EXPECT_EQ(ChanceText(SetChance(none, std::vector<std::uint32_t>(kSingleBetCount, 1))), "中奖概率：无赔率数据");
    }
}

TEST(LineChanceTest, TextAndTheMostProbableLines) {
    TSetChance c{true, 0.123456, 3.26};
    EXPECT_EQ(ChanceText(c), "中奖概率：一等奖 12.35%，二等奖期望 3.3 注");
    EXPECT_EQ(PercentText(0.0000123), "0.0012%");

    // Match 1's home side scores 0 most often, then 1, 2, 3; the rest are uniform.
    const std::string uniform = MatchScores([](int, int) { return 16; });
    const std::string first = MatchScores([](int h, int) { return 4 * (h + 1); });
    const TLineChances chances = TLineChances::FromTexts(first + ";" + uniform + ";" + uniform + ";" + uniform, "");
    std::vector<std::uint32_t> counts(kSingleBetCount, 0);
    for (const char* line : {"30000000", "00000000", "10000000", "20000000", "01000000"})
        counts[static_cast<std::size_t>(IndexOf(line))] = 1;
    const std::vector<int> two = MostProbableLines(chances, counts, 2, 0);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0], IndexOf("00000000")); // ties keep index order
    EXPECT_EQ(two[1], IndexOf("01000000"));
    // The fewest lines reaching a chance: the two home-0 lines, then a home-1 line.
    const double p0 = chances.Of(IndexOf("00000000")), p1 = chances.Of(IndexOf("10000000"));
    EXPECT_EQ(MostProbableLines(chances, counts, 0, 2 * p0).size(), 2u);
    EXPECT_EQ(MostProbableLines(chances, counts, 0, 2 * p0 + p1 / 2).size(), 3u);
    EXPECT_EQ(MostProbableLines(chances, counts, 0, 1.0).size(), 5u); // unreachable: all of them
}

// Keeps the lines it is given, removes every other.
class TKeepLines : public TFilter {
public:
    explicit TKeepLines(std::set<int> keep) : keep_(std::move(keep)) { Name = "保留"; }
    bool ParseConditions() override { return true; }
    void Evaluate(const TCurBet& bet, int& base, int& super) const override {
        base = keep_.count(bet.Index) ? 0 : 1;
        super = 0;
    }

private:
    std::set<int> keep_;
};

// Reads its issue's data: cannot be prepared for `missing`, removes nothing.
class TIssueData : public TFilter {
public:
    explicit TIssueData(std::string missing) : missing_(std::move(missing)) { Name = "赔率"; }
    bool ReadsIssue() const override { return true; }
    bool ParseConditions() override { return Data && Data->Issue != missing_; }
    void Evaluate(const TCurBet&, int& base, int& super) const override { base = super = 0; }

private:
    std::string missing_;
};

// Reads its issue's data and removes every bet at `at`, none elsewhere.
class TEmptiesIssue : public TFilter {
public:
    explicit TEmptiesIssue(std::string at) : at_(std::move(at)) { Name = "清空"; }
    bool ReadsIssue() const override { return true; }
    bool ParseConditions() override {
        empty_ = Data && Data->Issue == at_;
        return true;
    }
    void Evaluate(const TCurBet&, int& base, int& super) const override {
        base = empty_ ? 1 : 0;
        super = 0;
    }

private:
    std::string at_;
    bool empty_ = false;
};

class BacktestTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dm.OpenDatabase(dir.File("qdg.db")));
        // 2020002 has no prizes stored; 2020005 is on sale.
        ASSERT_TRUE(dm.Exec("INSERT INTO FL_Issue (LotIssue, Result, Bonus1, Bonus2) VALUES "
                            "('2020001', '00000000', 100000, 1000), ('2020002', '11111111', 0, 0), "
                            "('2020003', '12312312', 80000, 800), ('2020004', '22222222', 50000, 500), "
                            "('2020005', '', 0, 0)"));
        // Every score at the same odds: each line 1 / 65536. 2020002 has none.
        const std::string uniform = FourMatches(MatchScores([](int, int) { return 20; }));
        for (const char* issue : {"2020001", "2020003", "2020004"})
            ASSERT_TRUE(dm.Exec("INSERT INTO FL_Bet310 (LotIssue, BetScore) VALUES (?, ?)", {issue, uniform}));
        chain.Data = {&dm, "2020005"};
    }

    void Keep(std::initializer_list<const char*> lines) {
        std::set<int> keep;
        std::string settings; // what tells one strategy from another in the log
        for (const char* line : lines) {
            keep.insert(IndexOf(line));
            settings += std::string(line) + "\n";
        }
        chain.Add(std::make_unique<TKeepLines>(keep));
        chain.Item(chain.Count() - 1)->Settings = settings;
    }

    TBacktestResult Run(const TBacktestOptions& o, const std::vector<std::uint32_t>& space) {
        EXPECT_TRUE(chain.PrepareAll());
        TBacktestResult r;
        const TStatus st = TBacktest::Run(dm, chain, space, o, r);
        EXPECT_TRUE(st) << st.Message();
        return r;
    }

    test::TTempDir dir;
    TdmLottery dm;
    TFilterFactory chain;
    const std::vector<std::uint32_t> whole = std::vector<std::uint32_t>(kSingleBetCount, 1);
};

TEST_F(BacktestTest, CostWinningsAndTheSumsOfAKnownSet) {
    // Next to 00000000: 00000001 and 00000010; next to 22222222: 22222223.
    Keep({"00000000", "00000001", "00000010", "22222223", "33333333"});
    TBacktestOptions o;
    o.From = "2020004"; // either order: walked oldest first
    o.To = "2020001";
    o.Multiple = 2;
    o.Random = 0;
    const TBacktestResult r = Run(o, whole);
    ASSERT_EQ(r.Issues.size(), 4u);
    const TBacktestIssue& a = r.Issues[0];
    EXPECT_EQ(a.Issue, "2020001");
    EXPECT_EQ(a.Kept, 5);
    EXPECT_EQ(a.Cost, 20);
    EXPECT_TRUE(a.DrawKept());
    EXPECT_EQ(a.SecondLines, 2);
    EXPECT_EQ(a.Winnings, 2 * (100000 + 2 * 1000));
    EXPECT_EQ(a.Net, 204000 - 20);
    ASSERT_TRUE(a.Chance.has_value());
    EXPECT_NEAR(*a.Chance, 5.0 / 65536, 1e-15);
    EXPECT_NEAR(*a.Expected, 5 * 24.0 / 65536, 1e-15);
    EXPECT_FALSE(r.Issues[1].PrizeKnown); // no prizes stored
    EXPECT_FALSE(r.Issues[1].Chance.has_value());
    EXPECT_EQ(TBacktestReport::IssueLine(r.Issues[1]),
              "2020002\t11111111\t5\t20\t滤除\t0\t奖金未知\t奖金未知\t无赔率数据");
    EXPECT_EQ(r.Issues[2].Net, -20);
    EXPECT_EQ(r.Issues[3].SecondLines, 1);
    EXPECT_EQ(r.Issues[3].Winnings, 1000);
    EXPECT_EQ(TBacktestReport::IssueLine(r.Issues[3]), "2020004\t22222222\t5\t20\t滤除\t1\t1000\t980\t0.0076%");

    const TBacktestSummary& s = r.Summary;
    EXPECT_EQ(s.Issues, 4);
    EXPECT_EQ(s.Judged, 4);
    EXPECT_EQ(s.PrizeUnknown, 1);
    EXPECT_EQ(s.Cost, 60); // the issue without prizes is left out
    EXPECT_EQ(s.Winnings, 205000);
    EXPECT_EQ(s.Net, 204940);
    EXPECT_EQ(s.FirstHits, 1);
    EXPECT_EQ(s.SecondHits, 3);
    EXPECT_EQ(s.LongestDry, 2);   // 2020002 and 2020003
    EXPECT_EQ(s.MaxDrawdown, 20); // 2020003's cost after the high of 2020001
    EXPECT_EQ(s.WithOdds, 3);
    EXPECT_EQ(s.ActualFirst, 1);
    const double p = 5.0 / 65536;
    EXPECT_NEAR(s.Brier, ((p - 1) * (p - 1) + 2 * p * p) / 3, 1e-12);
    // Against always forecasting the range's rate of kept draws (1 of 3).
    ASSERT_TRUE(s.BrierSkill);
    EXPECT_NEAR(*s.BrierSkill, 1 - s.Brier / (1.0 / 3 * 2.0 / 3), 1e-12);
    EXPECT_NEAR(s.PredictedFirstSd, std::sqrt(3 * p * (1 - p)), 1e-15);
    // Equal odds everywhere: the "most probable" five are the first five by
    // index, 00000000 to 00000011, which hold 2020001's draw only.
    EXPECT_EQ(s.FavouritesFirst, 1);
    // The resampled sums lie between three times the smallest and the largest issue net.
    std::int64_t least = INT64_MAX, most = INT64_MIN;
    for (const TBacktestIssue& row : r.Issues)
        if (row.PrizeKnown) {
            least = std::min(least, row.Net);
            most = std::max(most, row.Net);
        }
    EXPECT_GE(s.NetLow, 3 * least);
    EXPECT_LE(s.NetHigh, 3 * most);
    EXPECT_LT(s.NetLow, s.NetHigh);
    EXPECT_LE(s.ReturnLow, s.Return);
    const std::string text = TBacktestReport::SummaryText(s);
    for (const char* line : {"成本=60\n", "奖金=205000\n", "净收益=204940\n", "回报率=341666.67%\n", "一等奖=1\n",
                             "二等奖=3\n", "随机对比=未对比\n", "Brier="})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_NE(TBacktestReport::Csv(r).find("2020001,00000000,5,20,保留,2,204000,203980,"), std::string::npos);
}

TEST_F(BacktestTest, AgainstChanceTheRanksAreRepeatableAndHonest) {
    // A set that holds every draw beats every random set of its size.
    Keep({"00000000", "11111111", "12312312", "22222222", "33333333"});
    TBacktestOptions o;
    o.From = "2020001";
    o.To = "2020004";
    o.Random = 200;
    o.Seed = 7;
    o.LogFile = TBacktestLog::FileOf(dir.File("qdg.db"));
    const TBacktestResult lucky = Run(o, whole);
    EXPECT_EQ(lucky.Summary.Strategies, 1);
    EXPECT_EQ(lucky.Summary.FirstHits, 4);
    // No random set of five lines holds a draw: the strategy is one of 201, so p is 1/201, not 0.
    EXPECT_DOUBLE_EQ(lucky.Summary.PBetter, 1.0 / 201);
    EXPECT_DOUBLE_EQ(lucky.Summary.PWorse, 1.0);
    EXPECT_EQ(lucky.Summary.NetBetter, 100);
    EXPECT_EQ(TBacktest::Judge(lucky.Summary), TBacktest::TVerdict::Better);
    ASSERT_EQ(lucky.Summary.RandomNets.size(), 200u);
    TBacktestResult again;
    ASSERT_TRUE(TBacktest::Run(dm, chain, whole, o, again));
    EXPECT_EQ(again.Summary.RandomNets, lucky.Summary.RandomNets);

    // A set that holds no draw and no neighbour ties with nearly every random set.
    chain.Clear();
    Keep({"01010101", "02020202", "03030303", "32323232", "31313131"});
    const TBacktestResult cut = Run(o, whole);
    EXPECT_EQ(cut.Summary.FirstHits, 0);
    EXPECT_DOUBLE_EQ(cut.Summary.PBetter, 1.0);
    EXPECT_GT(cut.Summary.NetBetter, 40);
    EXPECT_LT(cut.Summary.NetBetter, 60);
    EXPECT_EQ(TBacktest::Judge(cut.Summary), TBacktest::TVerdict::NoDifference);
    EXPECT_EQ(cut.Summary.Strategies, 2);
    // The lucky set again, the second strategy of the range: its p is doubled.
    chain.Clear();
    Keep({"00000000", "11111111", "12312312", "22222222", "33333333"});
    const TBacktestResult twice = Run(o, whole);
    EXPECT_EQ(twice.Summary.Strategies, 2);
    EXPECT_DOUBLE_EQ(twice.Summary.PBetterHolm, 2.0 / 201);
    EXPECT_NE(TBacktestReport::Verdict(twice.Summary).find("本区间已回测 2 个不同策略"), std::string::npos);
}

TEST_F(BacktestTest, RandomSetsHitAsOftenAsTheirShareOfTheSpace) {
    // The 16 lines "0000" + codes 0 and 1; the chain keeps 12 of them. A
    // small space with a large share shows a bias of the draw at once.
    std::vector<std::uint32_t> space(kSingleBetCount, 0);
    std::set<int> keep;
    for (int bits = 0; bits < 16; ++bits) {
        std::string line = "0000";
        for (int p = 3; p >= 0; --p)
            line += static_cast<char>('0' + ((bits >> p) & 1));
        space[static_cast<std::size_t>(IndexOf(line))] = 1;
        if (bits >= 4) keep.insert(IndexOf(line));
    }
    chain.Add(std::make_unique<TKeepLines>(keep));
    for (const auto& [issue, draw] :
         {std::pair{"2020002", "00000101"}, {"2020003", "00001010"}, {"2020004", "00001111"}})
        ASSERT_TRUE(
            dm.Exec("UPDATE FL_Issue SET Result = ? WHERE LotIssue = ?", {std::string(draw), std::string(issue)}));
    TBacktestOptions o;
    o.From = "2020001";
    o.To = "2020004";
    o.Random = 4000;
    const TBacktestResult r = Run(o, space);
    EXPECT_EQ(r.Issues[0].Kept, 12);
    // Each draw is in the space with 4 neighbours there: a random three
    // quarters of it holds the draw three quarters of the time, and each
    // neighbour likewise.
    const double firstMean = r.Summary.RandomMeanFirstHits;
    EXPECT_NEAR(firstMean, 4 * 0.75, 0.1);
    double prizes = 0;
    for (std::int64_t hits : r.Summary.RandomPrizeHits)
        prizes += static_cast<double>(hits);
    EXPECT_NEAR(prizes / 4000 - firstMean, 4 * 4 * 0.75, 0.1);
}

// Two lines in the space, the chain keeps the draw's: a random pick of one
// holds the draw half of the time, so ties with the strategy's hits are
// common and both p count them, with the strategy as one of the R + 1.
TEST_F(BacktestTest, PCountsTiesAndTheStrategyItself) {
    std::vector<std::uint32_t> space(kSingleBetCount, 0);
    for (const char* line : {"00000000", "11111111", "12312312", "22222222", "33333333", "02020202"})
        space[static_cast<std::size_t>(IndexOf(line))] = 1;
    // Holds 00000000 and 22222222 (kept), not 11111111 (no prizes: still a hit) nor 12312312.
    Keep({"00000000", "11111111", "33333333"});
    TBacktestOptions o;
    o.From = "2020001";
    o.To = "2020004";
    o.Random = 300;
    const TBacktestResult r = Run(o, space);
    const TBacktestSummary& s = r.Summary;
    EXPECT_EQ(s.FirstHits, 2);
    int atLeast = 0, atMost = 0;
    for (std::int64_t hits : s.RandomPrizeHits) { // no neighbours in the space: prize hits are first hits
        atLeast += hits >= 2;
        atMost += hits <= 2;
    }
    EXPECT_GT(atLeast, 0);
    EXPECT_GT(atMost, atLeast / 2);
    EXPECT_DOUBLE_EQ(s.PBetter, (1.0 + atLeast) / 301);
    EXPECT_DOUBLE_EQ(s.PWorse, (1.0 + atMost) / 301);
    EXPECT_EQ(TBacktest::Judge(s), TBacktest::TVerdict::NoDifference);
}

// The verdict follows its test and says nothing where there is nothing to test.
TEST(BacktestVerdict, FollowsPAndNamesWhatWasTested) {
    using V = TBacktest::TVerdict;
    struct TCase {
        int Judged, Random;
        double Better, Worse;
        bool All, None;
        V Expected;
        const char* Says;
    };
    const TCase cases[] = {
        {0, 1000, 0.001, 1, false, false, V::NoIssues, "没有能够回测"},
        {30, 1000, 0.001, 1, false, true, V::KeepsNothing, "滤掉了全部投注"},
        {30, 1000, 0.001, 1, true, false, V::KeepsAll, "保留了全部投注"},
        {30, 0, 1, 1, false, false, V::NotCompared, "未与随机选号对比"},
        {30, 199, 0.005, 1, false, false, V::TooFewRandom, "至少 200 次"},
        {30, 399, 0.05, 1, false, false, V::Better, "明显多于"}, // p exactly at the level: 20/400
        {30, 399, 0.0525, 1, false, false, V::NoDifference, "没有明显差别"},
        {30, 1000, 1, 0.05, false, false, V::Worse, "明显少于"},
        {30, 1000, 0.3, 0.8, false, false, V::NoDifference, "p(不如)=0.8000"},
    };
    for (const TCase& c : cases) {
        TBacktestSummary s;
        s.Issues = 30;
        s.Judged = c.Judged;
        s.Random = c.Random;
        s.PBetter = s.PBetterHolm = c.Better;
        s.PWorse = s.PWorseHolm = c.Worse;
        s.KeptAll = c.All;
        s.KeptNone = c.None;
        EXPECT_EQ(TBacktest::Judge(s), c.Expected) << c.Says;
        const std::string text = TBacktestReport::Verdict(s);
        EXPECT_NE(text.find(c.Says), std::string::npos) << text;
        // Nothing said about cost: a filter that keeps everything reduces none.
        EXPECT_EQ(text.find("减少了投注成本"), std::string::npos) << text;
    }
}

// Settings that carry one issue's data (a past draw picked by its distance,
// an odds grid, a medium's tip) judge each past issue with that issue's own
// data: with the saved data, the issue the settings were made for would look
// foreseen.
class BacktestIssueDataTest : public BacktestTest {
protected:
    TFilter* Add(const char* kind, const std::string& settings) {
        chain.Add(CreateFilter(kind));
        TFilter* f = chain.Item(chain.Count() - 1);
        f->Settings = settings;
        return f;
    }
    TBacktestResult RunFrom(const char* from) {
        TBacktestOptions o;
        o.From = from;
        o.To = "2020004";
        o.Random = 0;
        chain.Data.PastIssue = true;
        return Run(o, whole);
    }
    static std::vector<std::string> Marks(const TBacktestResult& r) {
        std::vector<std::string> marks;
        for (const TBacktestIssue& row : r.Issues)
            marks.push_back(!row.Judged ? "未回测：" + row.Unprepared : row.DrawKept() ? "保留" : "滤除");
        return marks;
    }
};

TEST_F(BacktestIssueDataTest, AHistoryPatternIsTheDrawBeforeTheJudgedIssue) {
    // 11111122 shares six positions with the draw before it; no other draw does.
    ASSERT_TRUE(dm.Exec("UPDATE FL_Issue SET Result = '11111122' WHERE LotIssue = '2020003'"));
    // Made for 2020005: the draw just before it (2020004's) at six hits or more.
    TFilter* inherit = Add("号码遗传过滤", "YC0:22222222:6~8");
    const TBacktestResult r = RunFrom("2020001");
    EXPECT_EQ(Marks(r), (std::vector<std::string>{"未回测：号码遗传过滤（第 2020001 期之前第 1 期没有完整的开奖号码）",
                                                  "滤除", "保留", "滤除"}));
    EXPECT_EQ(r.Issues[1].Kept, 277); // 28·9 + 8·3 + 1 lines within two codes of 00000000
    EXPECT_EQ(TBacktest::Judge(r.Summary), TBacktest::TVerdict::NotCompared);
    // Prepared from its saved settings again afterwards.
    EXPECT_FALSE(chain.Data.PastIssue);
    EXPECT_TRUE(inherit->Judge(TCurBet::FromText("22222200")) == 0);
    EXPECT_TRUE(inherit->Judge(TCurBet::FromText("11111111")) != 0);
}

TEST_F(BacktestIssueDataTest, AnOddsGridSavedWithTheSettingsGivesWayToEachIssuesOdds) {
    // The saved grid prices 0:0 of the first match at 10, every other score at
    // 20: with it the condition would remove the 4096 lines of 0:0 there. Each
    // issue's own odds are all 20; 2020002 has none.
    std::string grid = MatchScores([](int h, int a) { return h == 0 && a == 0 ? 10 : 20; });
    const std::string uniform = MatchScores([](int, int) { return 20; });
    grid += "|" + uniform + "|" + uniform + "|" + uniform;
    Add("波胆赔率过滤", grid + "\r\nK|赔率和:YYYY:80~80");
    const TBacktestResult r = RunFrom("2020001");
    ASSERT_EQ(r.Issues.size(), 4u);
    EXPECT_EQ(r.Issues[0].Kept, 65536);
    EXPECT_EQ(Marks(r)[1], "未回测：波胆赔率过滤（第 2020002 期没有波胆赔率数据）");
    EXPECT_EQ(r.Issues[3].Kept, 65536);
}

TEST_F(BacktestIssueDataTest, AMediumsSavedTipGivesWayToItsTipOfEachIssue) {
    // The tip saved is the one 体坛 gave for 2020004: it holds that draw.
    ASSERT_TRUE(dm.Exec("INSERT INTO FL_MediaCommend (LotIssue, MediaName, Commend) VALUES "
                        "('2020003', '体坛', '12312312'), ('2020004', '体坛', '00000000')"));
    Add("超级媒体过滤", "Y|体坛|22222222|8-8|8-8|保留");
    const TBacktestResult r = RunFrom("2020002");
    EXPECT_EQ(Marks(r),
              (std::vector<std::string>{"未回测：超级媒体过滤（第 2020002 期没有媒体“体坛”的推荐）", "保留", "滤除"}));
    EXPECT_TRUE(r.Summary.FixedData.empty());

    // A tip without its medium cannot be replaced: no verdict on it.
    chain.Clear();
    Add("超级媒体过滤", "Y||22222222|8-8|8-8|保留");
    const TBacktestResult fixed = RunFrom("2020003");
    EXPECT_EQ(TBacktest::Judge(fixed.Summary), TBacktest::TVerdict::FixedData);
    EXPECT_NE(TBacktestReport::Verdict(fixed.Summary).find("设置中含有固定数据，回测结果不可信"), std::string::npos);
}

// Many strategies tried on one range: each p is corrected for the others in
// the log, so the best of many is not called better by luck.
TEST(BacktestVerdict, HolmCorrectsForTheStrategiesTriedOnTheRange) {
    // Three p: 0.01, 0.04, 0.03. Sorted 0.01, 0.03, 0.04: ×3, ×2, ×1, never decreasing.
    const std::vector<double> ps{0.01, 0.04, 0.03};
    EXPECT_DOUBLE_EQ(TBacktestLog::Holm(ps, 0), 0.03);
    EXPECT_DOUBLE_EQ(TBacktestLog::Holm(ps, 2), 0.06);
    EXPECT_DOUBLE_EQ(TBacktestLog::Holm(ps, 1), 0.06); // 0.04 ×1, raised to the one before it
    EXPECT_DOUBLE_EQ(TBacktestLog::Holm({0.5, 0.9}, 1), 1.0);

    test::TTempDir dir;
    const std::string log = TBacktestLog::FileOf(dir.File("qdg.db"));
    std::vector<TBacktestLog::TEntry> range;
    ASSERT_TRUE(TBacktestLog::Record(log, {"2020001", "2020004", "a", 0.01, 1}, range));
    ASSERT_TRUE(TBacktestLog::Record(log, {"2020001", "2020009", "b", 0.5, 0.5}, range)); // another range
    ASSERT_TRUE(TBacktestLog::Record(log, {"2020001", "2020004", "c", 0.04, 1}, range));
    ASSERT_TRUE(TBacktestLog::Record(log, {"2020001", "2020004", "a", 0.03, 1}, range)); // run again: replaced
    ASSERT_EQ(range.size(), 2u);
    EXPECT_EQ(range.back().Strategy, "a");
    EXPECT_DOUBLE_EQ(range.back().PBetter, 0.03);
    // Numbers with a point whatever the locale; a line that is not ours is dropped.
    EXPECT_NE(test::ReadBytes(log).find("2020001\t2020004\ta\t0.03\t1\n"), std::string::npos);
    test::WriteBytes(log, test::ReadBytes(log) + "2020001\t2020004\td\t0,5\t1\n");
    ASSERT_TRUE(TBacktestLog::Record(log, {"2020001", "2020004", "a", 0.03, 1}, range));
    EXPECT_EQ(range.size(), 2u);
    ASSERT_TRUE(TBacktestLog::Clear(log));
    ASSERT_TRUE(TBacktestLog::Record(log, {"2020001", "2020004", "c", 0.04, 1}, range));
    EXPECT_EQ(range.size(), 1u);
}

// Two processes back-testing on one database at once (the window and
// qdg-cli): every strategy either tried is in the log, none lost to the other's rewrite.
TEST(BacktestVerdict, TwoProcessesLoseNoEntryOfTheLog) {
    test::TTempDir dir;
    const std::string log = TBacktestLog::FileOf(dir.File("qdg.db"));
    constexpr int kEach = 60;
    const auto record = [&log](const char* who) {
        std::vector<TBacktestLog::TEntry> range;
        for (int i = 0; i < kEach; ++i)
            if (!TBacktestLog::Record(log, {"2020001", "2020004", who + std::to_string(i), 0.5, 0.5}, range))
                return false;
        return true;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(record("a") ? 0 : 1);
    const bool mine = record("b");
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(mine);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::vector<TBacktestLog::TEntry> range;
    ASSERT_TRUE(TBacktestLog::Record(log, {"2020001", "2020004", "last", 0.5, 0.5}, range));
    EXPECT_EQ(range.size(), 2u * kEach + 1);
}

// Walk-forward: before each issue the ranges are fitted from the draws before
// it, so an issue is never judged with ranges its own draw helped to fit.
TEST_F(BacktestIssueDataTest, WalkForwardFitsEachIssueFromTheDrawsBeforeIt) {
    TFilter* sum = Add("号码和值过滤", "进球和值:YYYYYYYY:0~24");
    TBacktestOptions o;
    o.From = "2020001";
    o.To = "2020004";
    o.Random = 0;
    o.WalkForward = 1;
    o.Coverage = 100;
    const TBacktestResult r = Run(o, whole);
    ASSERT_EQ(r.Issues.size(), 4u);
    EXPECT_EQ(Marks(r)[0], "未回测：滚动拟合（第 2020001 期之前不足 1 期开奖号码）");
    // Fitted to the one draw before: sums 0, then 8, then 15 (the draws' own are 8, 15, 16).
    EXPECT_EQ(r.Issues[1].Kept, 1);    // only 00000000 sums to 0
    EXPECT_EQ(r.Issues[2].Kept, 3823); // lines of eight codes 0-3 summing to 8
    EXPECT_EQ(r.Issues[3].Kept, 5328); // ... to 15
    EXPECT_EQ(r.Summary.FirstHits, 0);
    // Fitted once on the whole range (sums 0 to 16), every draw is kept: what hindsight shows.
    EXPECT_EQ(r.Summary.InSampleFirstHits, 4);
    EXPECT_NE(TBacktestReport::SummaryText(r.Summary).find("滚动拟合=每期用之前 1 期开奖号码"), std::string::npos);
    EXPECT_TRUE(r.Summary.InSampleProblem.empty());
    // No whole draw in the range: the one fit is said not to be made, never shown as zeros.
    ASSERT_TRUE(dm.Exec("UPDATE FL_Issue SET Result = '2222222*' WHERE LotIssue = '2020004'"));
    o.From = o.To = "2020004";
    const TBacktestResult cut = Run(o, whole);
    EXPECT_EQ(cut.Summary.InSampleProblem, "区间内没有完整的开奖号码");
    EXPECT_NE(TBacktestReport::SummaryText(cut.Summary).find("一次拟合（样本内）：未能进行"), std::string::npos);
    // The chain is as it was.
    EXPECT_EQ(chain.Count(), 1);
    EXPECT_EQ(sum->Settings, "进球和值:YYYYYYYY:0~24");
}

// The back-test's own rules, each where a slip would hide.
TEST_F(BacktestTest, TheRulesOfJudgingAnIssue) {
    TBacktestOptions o;
    o.From = "2020001";
    o.To = "2020004";
    o.Random = 0;
    // A chain whose first filter reads the issue and removes everything there,
    // then a settings-only filter: nothing is kept at that issue, all elsewhere.
    chain.Add(std::make_unique<TEmptiesIssue>("2020003"));
    Keep({"00000000", "12312312", "22222222"});
    TBacktestResult r = Run(o, whole);
    ASSERT_EQ(r.Issues.size(), 4u);
    EXPECT_EQ(r.Issues[2].Kept, 0);
    EXPECT_FALSE(r.Issues[2].DrawKept());
    EXPECT_EQ(r.Issues[3].Kept, 3);

    // A draw with a "*" (a match called off) is not judged.
    ASSERT_TRUE(dm.Exec("UPDATE FL_Issue SET Result = '2222222*' WHERE LotIssue = '2020004'"));
    r = Run(o, whole);
    EXPECT_FALSE(r.Issues[3].Judged);
    EXPECT_EQ(r.Issues[3].Unprepared, "开奖号码不完整");
    ASSERT_TRUE(dm.Exec("UPDATE FL_Issue SET Result = '22222222' WHERE LotIssue = '2020004'"));

    // Second prizes stored as 0: known while no kept line has 7 hits, unknown once one has.
    ASSERT_TRUE(dm.Exec("UPDATE FL_Issue SET Bonus2 = 0 WHERE LotIssue = '2020004'"));
    chain.Clear();
    Keep({"22222222"});
    EXPECT_TRUE(Run(o, whole).Issues[3].PrizeKnown);
    chain.Clear();
    Keep({"22222223"}); // 7 hits on 22222222
    r = Run(o, whole);
    EXPECT_FALSE(r.Issues[3].PrizeKnown);
    EXPECT_EQ(r.Issues[3].SecondLines, 1);

    // The prize-hit rank counts second prizes too: the 24 lines next to every
    // draw win no first prize but beat random sets of their size on prize hits.
    chain.Clear();
    std::set<int> near;
    for (const char* draw : {"00000000", "11111111", "12312312", "22222222"})
        for (int p = 0; p < 8; ++p)
            for (char code = '0'; code <= '3'; ++code) {
                std::string line = draw;
                if (line[static_cast<std::size_t>(p)] == code) continue;
                line[static_cast<std::size_t>(p)] = code;
                near.insert(IndexOf(line));
            }
    chain.Add(std::make_unique<TKeepLines>(near));
    o.Random = 200;
    r = Run(o, whole);
    EXPECT_EQ(r.Summary.FirstHits, 0);
    EXPECT_GT(r.Summary.HitsBetter, 99);

    // The draw history judges an issue by the draws strictly before it: at
    // 2020003 its own draw is no past draw, and is kept.
    chain.Clear();
    chain.Add(CreateFilter("开奖历史过滤"));
    chain.Item(0)->Settings = "D0";
    o.Random = 0;
    r = Run(o, whole);
    EXPECT_TRUE(r.Issues[2].DrawKept());
    EXPECT_EQ(r.Issues[2].Kept, 65536 - 2); // 00000000 and 11111111 removed
}

class CancelAt : public TSilentProgress {
public:
    explicit CancelAt(std::int64_t at) : at_(at) {}
    bool Cancelled() const override { return GetPos() >= at_; }

private:
    std::int64_t at_;
};

TEST_F(BacktestTest, IssuesTheChainCannotJudgeAndBadInput) {
    Keep({"00000000"});
    chain.Add(std::make_unique<TIssueData>("2020003"));
    TBacktestOptions o;
    o.From = "2020001";
    o.To = "2020004";
    o.Random = 10;
    const TBacktestResult r = Run(o, whole);
    ASSERT_EQ(r.Issues.size(), 4u);
    EXPECT_FALSE(r.Issues[2].Judged);
    EXPECT_EQ(r.Issues[2].Unprepared, "赔率");
    EXPECT_EQ(TBacktestReport::IssueLine(r.Issues[2]), "2020003\t12312312\t未回测：赔率");
    EXPECT_EQ(r.Summary.Judged, 3);
    EXPECT_EQ(r.Summary.Cost, 4); // 2020001 and 2020004 (2020002 has no prizes)
    EXPECT_NE(TBacktestReport::Verdict(r.Summary).find("1 期因过滤条件无法设置"), std::string::npos);
    // The chain is prepared for its own issue again.
    EXPECT_EQ(chain.Data.Issue, "2020005");

    TBacktestResult out;
    CancelAt cancel(2);
    const TStatus cancelled = TBacktest::Run(dm, chain, whole, o, out, &cancel);
    EXPECT_EQ(cancelled.Kind(), TErrorKind::Cancelled);
    EXPECT_TRUE(out.Issues.empty());
    o.Multiple = 100;
    EXPECT_FALSE(TBacktest::Run(dm, chain, whole, o, out));
    o.Multiple = 1;
    EXPECT_FALSE(TBacktest::Run(dm, chain, std::vector<std::uint32_t>(kSingleBetCount, 0), o, out));
    o.From = o.To = "2030001";
    const TStatus none = TBacktest::Run(dm, chain, whole, o, out);
    EXPECT_FALSE(none);
    EXPECT_NE(none.Message().find("没有已开奖的期号"), std::string::npos);

    std::string from, to;
    ASSERT_TRUE(TBacktest::LastDrawn(dm, 2, from, to));
    EXPECT_EQ(from, "2020003");
    EXPECT_EQ(to, "2020004");
}

// The histogram of the random nets: every net in a bin, the largest in the
// last, whether the range divides by the bins or not (an off-by-one there
// writes past the end).
TEST(BacktestHistogram, EveryNetHasItsBinTheLargestTheLast) {
    struct TCase {
        std::vector<std::int64_t> Nets;
        std::int64_t Own;
        int Bins;
    };
    const TCase cases[] = {
        {{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}, 50, 10}, // the range a multiple of the bins
        {{-37, 5, 12, 999}, -400, 7},
        {{5, 5, 5}, 5, 4}, // one value
        {{0, 1}, 1, 20},
    };
    for (const TCase& c : cases) {
        TBacktestSummary s;
        s.RandomNets = c.Nets;
        s.Net = c.Own;
        std::int64_t low = 0, width = 0;
        int own = -1;
        const std::vector<TChartPoint> bins = TBacktestReport::RandomHistogram(s, c.Bins, low, width, own);
        ASSERT_EQ(bins.size(), static_cast<std::size_t>(c.Bins));
        double total = 0;
        for (const TChartPoint& b : bins)
            total += b.Value;
        EXPECT_EQ(total, static_cast<double>(c.Nets.size()));
        const std::int64_t largest = *std::max_element(c.Nets.begin(), c.Nets.end());
        EXPECT_LT((largest - low) / width, c.Bins);
        EXPECT_GE(own, 0);
        EXPECT_LT(own, c.Bins);
        EXPECT_LE(low + width * own, c.Own);
        EXPECT_GT(low + width * (own + 1), c.Own);
    }
}

} // namespace
} // namespace qdg
