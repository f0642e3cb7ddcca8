// The odds, score, outcome-count and goal-difference kinds: their worked
// examples checked over every bet against the rule, and both run paths.
#include "filters/FilterFactory.h"
#include "filters/FilterKinds.h"
#include "filters/FilterRun.h"
#include "filters/MatchFilters.h"
#include "filters/OddsFilters.h"
#include "filters/PatternFilters.h"

#include "core/AChipFunc.h"
#include "data/DataModule.h"
#include "support/FilterChecks.h"
#include "support/Mutations.h"
#include "support/TempDir.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <tuple>

namespace qdg {
namespace {

using test::Bet;
using test::ExpectKeeps;
using test::Prepared;

// Match m's two codes sit at c[2m] and c[2m+1]. The result is 3 when the first code is larger, 1
// when the two are equal and 0 otherwise, so codes 1 and 0 give 3.
int Outcome(const TCodeChip& c, std::size_t m) {
    return c[2 * m] > c[2 * m + 1] ? 3 : c[2 * m] == c[2 * m + 1] ? 1 : 0;
}

// True only when both codes of match m are 3. The outcome-count predicate counts such a match as a
// possible win rather than a fixed one.
bool Open(const TCodeChip& c, std::size_t m) {
    return c[2 * m] == 3 && c[2 * m + 1] == 3;
}

// Goal-count odds: position p, code c has odds 1 + p / 10 + c / 100, except
// the two values the examples name.
std::string GoalOdds() {
    // Builds 8 positions of 4 values each, joining positions with '|' and values with ','. That
    // gives 32 values, three of them the named exceptions.
    std::string text;
    for (int p = 0; p < 8; ++p)
        for (int c = 0; c < 4; ++c) {
            // 16 bytes hold every value printed here, since each is below 4 with two decimals,
            // e.g. "1.33" for p = 3, c = 3.
            char v[16];
            std::snprintf(v, sizeof v, "%.2f",
                          p == 0 && c == 0   ? 1.80
                          : p == 1 && c == 0 ? 2.40
                          : p == 1 && c == 1 ? 3.50
                                             : 1 + p / 10.0 + c / 100.0);
            // The first value of the text gets no separator, the first value of each later
            // position gets '|', and every other value gets ','. So p = 0 gives
            // "1.80,1.01,1.02,1.03" and p = 1 starts "|2.40,3.50".
            text += std::string(c ? "," : p ? "|" : "") + v;
        }
    return text;
}

// Score odds: every score of every match 2.00, except 1:0 of match 1 at 3.00.
std::string ScoreOdds() {
    // Sixteen score labels per match. Only the first label, 1:0, of the first match gets odds 3;
    // every other entry gets 2.
    const char* labels[] = {"1:0", "2:0", "2:1", "3:0", "3:1", "3:2", "0:0", "1:1",
                            "2:2", "3:3", "0:1", "0:2", "1:2", "0:3", "1:3", "2:3"};
    std::string text;
    for (int m = 0; m < 4; ++m) {
        // Matches are joined by '|', so the text begins "1:0-3,2:0-2" and the second match starts
        // "|1:0-2".
        text += m ? "|" : "";
        for (int i = 0; i < 16; ++i)
            text += std::string(i ? "," : "") + labels[i] + "-" + (m == 0 && i == 0 ? "3" : "2");
    }
    return text;
}

// Each case pairs a kind and its settings with a predicate saying which bets it should keep.
// ExpectKeeps compares the prepared filter with that predicate and labels any mismatch with the
// kind and settings.
TEST(MatchOddsFiltersTest, WorkedExamples) {
    struct TCase {
        const char* Kind;
        std::string Settings;
        // Maps a bet's codes to true where the filter should keep the bet.
        std::function<bool(const TCodeChip&)> Kept;
    };
    const TCase cases[] = {
        {"比分过滤", "nYnn:1-0|3-3|",
         [](const TCodeChip& c) { return !((c[2] == 1 && c[3] == 0) || (c[2] == 3 && c[3] == 3)); }},
        {"比分个数过滤", "YYYY:0-0|1-1|2-2|3-3:0,1",
         [](const TCodeChip& c) {
             // Counts draws over the four matches. The named scores are exactly the four draws, so
             // the condition's counts 0,1 mean at most one draw.
             int draws = 0;
             for (std::size_t m = 0; m < 4; ++m)
                 draws += c[2 * m] == c[2 * m + 1];
             return draws <= 1;
         }},
        {"冷门比分过滤", "YYYY:|||1020:0", [](const TCodeChip& c) { return !((c[6] == 1 || c[6] == 2) && c[7] == 0); }},
        {"比分个数过滤", "YYYY:1-0:5", [](const TCodeChip&) { return false; }},
        {"310个数过滤", "胜场数:YYYY:2",
         [](const TCodeChip& c) {
             // An open match may count as a win or not, so the bet's win count lies between wins -
             // open and wins. The bet is kept when 2 falls in that range. For 3, 1, 1, 3:3, wins
             // is 2 and open is 1, giving the range 1..2, so the bet is kept.
             int wins = 0, open = 0;
             for (std::size_t m = 0; m < 4; ++m) {
                 wins += Outcome(c, m) == 3 || Open(c, m);
                 open += Open(c, m);
             }
             return wins - open <= 2 && wins >= 2;
         }},
        {"310命中过滤", "3#*(10):4",
         [](const TCodeChip&) { return false; }}, // match 2 never counts: 4 hits are impossible
        {"310命中过滤", "3#*(10):3",
         [](const TCodeChip& c) { return (Outcome(c, 0) == 3 || Open(c, 0)) && (Outcome(c, 3) != 3 || Open(c, 3)); }},
        {"进球差过滤", "YYnn:+0", [](const TCodeChip& c) { return c[0] - c[1] + c[2] - c[3] == 0; }},
        {"进球差过滤", "YYYY:-2+0+3",
         [](const TCodeChip& c) {
             // The sum of the four goal differences. The bet is kept when the sum is one of the
             // three signed values the settings list.
             const int s = c[0] - c[1] + c[2] - c[3] + c[4] - c[5] + c[6] - c[7];
             return s == -2 || s == 0 || s == 3;
         }},
    };
    for (const TCase& c : cases)
        ExpectKeeps(*Prepared(c.Kind, c.Settings), c.Kept, std::string(c.Kind) + " " + c.Settings);

    // The Parts' single bets.
    EXPECT_EQ(Prepared("比分过滤", "nYnn:1-0|3-3|")->Judge(TCurBet::FromText("00330000")), 1);
    // Judge gives 1 for a removed bet and 0 for a kept one. Match 2 at 3:3 is named and removed;
    // at 0:1 nothing matches, so the bet stays.
    EXPECT_EQ(Prepared("比分过滤", "nYnn:1-0|3-3|")->Judge(TCurBet::FromText("00010000")), 0);
    std::unique_ptr<TFilter> wins = Prepared("310个数过滤", "胜场数:YYYY:2");
    // Outcomes 3, 3, 1, 0 give exactly two wins and no open match, so Judge gives 0.
    EXPECT_EQ(wins->Judge(TCurBet::FromText("10201101")), 0); // 3, 3, 1, 0
    TDebugResult why;
    // Wins is 2 and one match is open, so the explanation shows the win count as the range 1-2.
    // That range contains 2, so the outcome is kept.
    wins->ExplainJudge(TCurBet::FromText("10111133"), true, why); // 3, 1, 1, 3:3
    ASSERT_EQ(why.Items.size(), 1u);
    EXPECT_EQ(why.Items[0].Value, "1-2");
    EXPECT_EQ(why.Outcome, 0);
    std::unique_ptr<TFilter> diff = Prepared("进球差过滤", "YYnn:+0");
    // Differences 2-1 and 0-1 sum to 0, so the bet is kept; 3-0 and 1-1 sum to 3, so it is
    // removed.
    EXPECT_EQ(diff->Judge(TCurBet::FromText("21010000")), 0);
    EXPECT_EQ(diff->Judge(TCurBet::FromText("30110000")), 1);

    // Lines that break their grammar.
    for (const auto& [kind, settings] :
         std::initializer_list<std::pair<const char*, const char*>>{{"比分过滤", "YY:1-0|"},
                                                                    {"比分过滤", "nnnn:1-0|"},
                                                                    {"比分个数过滤", "YYYYY:1-0:1"},
                                                                    {"310个数过滤", "赢场数:YYYY:2"},
                                                                    {"310命中过滤", "3#*:1"},
                                                                    {"310命中过滤", "3#*x:1"},
                                                                    {"进球差过滤", "YYnn:0"},
                                                                    {"进球差过滤", "YYn:+0"}}) {
        // Each filter is created directly rather than through Prepared so that Prepare's failure
        // can be checked. The cases are two or five place flags, no place selected, an unknown
        // count name, a hit pattern without its bracket group or with a stray character, a
        // difference without a sign, and three flags.
        std::unique_ptr<TFilter> f = FindKind(kind)->Create();
        f->Settings = settings;
        EXPECT_FALSE(f->Prepare()) << kind << ": " << settings;
    }
}

TEST(MatchOddsFiltersTest, OddsExamples) {
    // Sum over positions 1 and 2 within 3.00..5.00: 1.80 + 2.40 passes, 1.80 + 3.50 fails.
    std::unique_ptr<TFilter> sum = Prepared("进球数赔率过滤", GoalOdds() + "\r\nK|赔率和:YYnnnnnn:3.00~5.00");
    // Positions 1 and 2 at code 0 have odds 1.80 and 2.40, summing to 4.20, inside the range, so
    // Judge gives 0.
    EXPECT_EQ(sum->Judge(TCurBet::FromText("00000000")), 0);
    // Code 1 at position 2 takes 3.50, so the sum is 5.30, outside the range, and the bet is
    // removed.
    EXPECT_EQ(sum->Judge(TCurBet::FromText("01000000")), 1);
    TDebugResult why;
    // The explanation item carries the computed sum to two decimals.
    sum->ExplainJudge(TCurBet::FromText("01000000"), false, why);
    ASSERT_EQ(why.Items.size(), 1u);
    EXPECT_EQ(why.Items[0].Value, "5.30");
    // A lower bound above the upper is refused with the reason, not read as an empty range.
    std::unique_ptr<TFilter> inverted = CreateFilter("进球数赔率过滤");
    inverted->Settings = GoalOdds() + "\r\nD|赔率和:YYYYYYYY:9~1";
    EXPECT_FALSE(inverted->Prepare());
    EXPECT_NE(inverted->Problem.find("最小值 9 大于最大值 1"), std::string::npos) << inverted->Problem;
    // The average divides by the selected places; the score filter's by matches.
    std::unique_ptr<TFilter> avg = Prepared("波胆赔率过滤", ScoreOdds() + "\r\nK|赔率均值:YYnn:2.50~2.50");
    EXPECT_EQ(avg->Judge(TCurBet::FromText("10000000")), 0); // (3 + 2) / 2
    // 1:0 of match 1 at 3 and 0:0 of match 2 at 2 average to 2.50, inside the single-point range.
    // 2:0 at 2 gives 2.00, so that bet is removed.
    EXPECT_EQ(avg->Judge(TCurBet::FromText("20000000")), 1);
    // A product of exactly 1.0000 reads as 0.
    std::string ones;
    for (int p = 0; p < 8; ++p)
        ones += std::string(p ? "|" : "") + "1,1,1,1";
    // Every odds is 1, so positions 1 and 2 multiply to exactly 1. Judge gives 1, removed, in line
    // with the rule stated above.
    std::unique_ptr<TFilter> product = Prepared("进球数赔率过滤", ones + "\r\nK|赔率积:YYnnnnnn:0.5~2");
    EXPECT_EQ(product->Judge(TCurBet::FromText("00000000")), 1);

    // Incomplete or missing odds, unknown items: not prepared.
    std::string missing = GoalOdds();
    // The first odds value becomes 0.
    missing.replace(missing.find("1.80"), 4, "0");
    // Refused in turn: a zero odds, an unknown item, a non-numeric lower bound, and odds text with
    // only two values.
    for (const std::string& settings :
         {missing + "\r\nK|赔率和:YYnnnnnn:1~5", GoalOdds() + "\r\nK|赔率差:YYnnnnnn:1~5",
          GoalOdds() + "\r\nK|赔率和:YYnnnnnn:a~5", std::string("1,2\r\nK|赔率和:YYnnnnnn:1~5")}) {
        std::unique_ptr<TFilter> f = FindKind("进球数赔率过滤")->Create();
        f->Settings = settings;
        EXPECT_FALSE(f->Prepare()) << settings;
    }
    std::unique_ptr<TFilter> f = FindKind("波胆赔率过滤")->Create();
    // Setting match 1's 1:0 odds to 0 makes the score odds incomplete, and the Problem text says
    // so.
    f->Settings = ScoreOdds().replace(ScoreOdds().find("1:0-3"), 5, "1:0-0") + "\r\nK|赔率和:YYnn:1~9";
    EXPECT_FALSE(f->Prepare());
    EXPECT_NE(f->Problem.find("不完整"), std::string::npos);
}

// Products that leave the fixed-point range saturate beyond every bound a
// condition may name, so they compare as the true product would; odds
// outside 1.00..10000.00 are refused with the value named.
TEST(MatchOddsFiltersTest, OddsArithmeticStaysInRange) {
    std::string thirties, huge;
    for (int p = 0; p < 8; ++p) {
        thirties += std::string(p ? "|" : "") + "30,30,30,30";
        huge += std::string(p ? "|" : "") + "10000,10000,10000,10000";
    }
    // 30^8 = 656,100,000,000 fits: inside 0~1e12, the keep line keeps it.
    std::unique_ptr<TFilter> fits = Prepared("进球数赔率过滤", thirties + "\r\nK|赔率积:YYYYYYYY:0~1000000000000");
    // Eight positions of 30 multiply to 656,100,000,000, under the 1e12 bound, so the keep line
    // keeps the bet (Judge 0).
    EXPECT_EQ(fits->Judge(TCurBet::FromText("33333333")), 0);
    // 10000^8 does not: it lies above the largest bound, never wraps round to a negative value.
    for (const auto& [line, expected] :
         std::vector<std::pair<std::string, int>>{{"K|赔率积:YYYYYYYY:0~100000000000000", 1},
                                                  {"D|赔率积:YYYYYYYY:0~100000000000000", 0},
                                                  {"K|赔率积:YYYYYYYn:0~100000000000000", 1},
                                                  {"K|赔率积:YYYnnnnn:1000000000000~1000000000000", 0}}) {
        std::unique_ptr<TFilter> f = Prepared("进球数赔率过滤", huge + "\r\n" + line);
        EXPECT_EQ(f->Judge(TCurBet::FromText("33333333")), expected) << line;
        TDebugResult why;
        f->ExplainJudge(TCurBet::FromText("33333333"), true, why);
        ASSERT_EQ(why.Items.size(), 1u);
        // Only the seven- and eight-place lines saturate. Their explanation shows the bound with a
        // greater-than sign rather than a wrapped number.
        if (line.find("YYYYYYY") != std::string::npos) {
            EXPECT_EQ(why.Items[0].Value, "> 100000000000000.00");
        }
    }
    // Multiplication clamps at kOddsCeiling in both signs: a positive overflow returns the ceiling
    // and a negative one returns its negation.
    EXPECT_EQ(TEuroBet::MulFixed(kOddsCeiling, 5000), kOddsCeiling);
    EXPECT_EQ(TEuroBet::MulFixed(-900000000000000000, 1000000000), -kOddsCeiling);

    // Odds outside the range, in each kind, and bounds beyond what a product can hold.
    std::string big = GoalOdds();
    // Each replacement puts one odds value out of range: far too large, below 1.00, or a score
    // odds of 20000.
    big.replace(big.find("2.40"), 4, "500000000000000");
    std::string tiny = GoalOdds();
    tiny.replace(tiny.find("2.40"), 4, "0.50");
    std::string score = ScoreOdds();
    score.replace(score.find("1:0-3"), 5, "1:0-20000");
    // Each setting must be refused with a Problem containing the listed text. The cases are an
    // out-of-range value with its place, the non-decimal bound 1e20, and a bound of 1e15 that is
    // too large, whereas 1e14 was accepted above.
    for (const auto& [kind, settings, said] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"进球数赔率过滤", big + "\r\nK|赔率和:YYYYYYYY:0~9", "第1场客队进0球的赔率 50000000000000"},
             {"进球数赔率过滤", tiny + "\r\nK|赔率和:YYYYYYYY:0~9", "第1场客队进0球的赔率 0.50"},
             {"波胆赔率过滤", score + "\r\nK|赔率和:YYYY:0~9", "第1场 1:0的赔率 20000.00"},
             {"胜负赔率过滤", "2#3#4#2#3#4#2#3#40000#2#3#4#,PLH:1~20", "第3场负的赔率 40000.00"},
             {"进球数赔率过滤", GoalOdds() + "\r\nK|赔率积:YYYYYYYY:0~1e20", "不是小数"},
             {"进球数赔率过滤", GoalOdds() + "\r\nK|赔率积:YYYYYYYY:0~1000000000000000", "过大"}}) {
        std::unique_ptr<TFilter> f = CreateFilter(kind);
        f->Settings = settings;
        EXPECT_FALSE(f->Prepare()) << settings;
        EXPECT_NE(f->Problem.find(said), std::string::npos) << f->Problem;
    }
}

TEST(MatchOddsFiltersTest, BothRunPathsAgree) {
    // Seven kinds in one factory chain, each set through GetFilter.
    TFilterFactory chain;
    chain.GetFilter("比分个数过滤")->Settings = "E|0-1\r\nYYYY:0-0|1-1:0,1\r\nYnYn:1-0|2-0|3-0:0";
    chain.GetFilter("冷门比分过滤")->Settings = "nYYn:||0313|22:0,1";
    chain.GetFilter("310个数过滤")->Settings = "平场数:YYYY:0,1,2";
    chain.GetFilter("310命中过滤")->Settings = "(31)*1#:1,2,3";
    chain.GetFilter("进球差过滤")->Settings = "YYYY:-3-2-1+0+1+2+3+4";
    chain.GetFilter("进球数赔率过滤")->Settings = GoalOdds() + "\r\nK|赔率和:YYYYnnnn:4~5.1";
    chain.GetFilter("波胆赔率过滤")->Settings = ScoreOdds() + "\r\nD|赔率积:YYnn:4.5~6.5";
    // PrepareAll must succeed before either path runs.
    ASSERT_TRUE(chain.PrepareAll());
    const TArrBinChipF all = test::AllSingles();
    // ExpectPathsAgree runs every single bet through both run paths, checks that they agree and
    // returns the kept bets. The chain must keep some bets and remove others.
    const TArrBinChipF kept = test::ExpectPathsAgree(all, chain, "the chain");
    EXPECT_GT(kept.size(), 0u);
    EXPECT_LT(kept.size(), all.size());
}

} // namespace
} // namespace qdg

namespace qdg {
namespace {

// Damaged odds and draws in the database: the kinds that read them either
// refuse, saying why, or judge with values that are odds and draws.
TEST(MatchOddsFiltersTest, MutatedStoredOddsAndDrawsAreUsedWholeOrRefused) {
    // A fresh database for the test. Each of the 150 rounds rewrites the rows before the five
    // kinds read them.
    test::TTempDir dir;
    TdmLottery dm;
    ASSERT_TRUE(dm.OpenDatabase(dir.File("qdg.db")));
    // The filters read data for the issue whose result is stored empty.
    const TFilterData data{&dm, "2026009"};
    const std::string euro = "1.5#3.2#5#1.6#3.3#4.8#1.7#3.4#4.2#1.8#3.1#4#";
    // A fixed seed, so every run applies the same mutations.
    std::mt19937 rng(31);
    for (int round = 0; round < 150; ++round) {
        // Both tables are emptied each round so that only this round's mutated rows exist.
        ASSERT_TRUE(dm.Exec("DELETE FROM FL_Issue"));
        ASSERT_TRUE(dm.Exec("DELETE FROM FL_Bet310"));
        // Two past draws, each mutated, and the target issue with no result.
        ASSERT_TRUE(dm.Exec("INSERT INTO FL_Issue (LotIssue, Result) VALUES ('2026001', ?), ('2026002', ?), "
                            "('2026009', '')",
                            {test::Mutate("01230123", rng), test::Mutate("3*112200", rng)}));
        // The target issue's three odds texts, each mutated.
        ASSERT_TRUE(dm.Exec("INSERT INTO FL_Bet310 (LotIssue, Bet310, BetJqs, BetScore) VALUES ('2026009', ?, ?, ?)",
                            {test::Mutate(euro, rng), test::Mutate(GoalOdds(), rng), test::Mutate(ScoreOdds(), rng)}));
        for (const auto& [kind, settings] :
             std::vector<std::pair<std::string, std::string>>{{"进球数赔率过滤", "K|赔率积:YYYYYYYY:0~100000"},
                                                              {"波胆赔率过滤", "K|赔率和:YYYY:0~50"},
                                                              {"胜负赔率过滤", "PLH:4~20"},
                                                              {"开奖历史过滤", "D0\r\nD1"},
                                                              {"历史指标排除过滤", "G0:进球和值\r\nG1:进3球个数"}}) {
            std::unique_ptr<TFilter> f = CreateFilter(kind);
            f->Data = &data;
            f->Settings = settings;
            // A refusal must carry a reason. A prepared filter must hold only valid values and
            // must still judge a bet.
            if (!f->Prepare()) {
                ASSERT_FALSE(f->Problem.empty()) << round << " " << kind;
                continue;
            }
            if (auto* goal = dynamic_cast<TJqsBetFilter*>(f.get())) {
                // Every prepared goal-count odds must lie within kLowestOdds..kHighestOdds.
                for (const auto& position : goal->Odds)
                    for (TOdds o : position)
                        ASSERT_TRUE(o >= kLowestOdds && o <= kHighestOdds) << round;
            }
            if (auto* score = dynamic_cast<TScoreBetFilter*>(f.get())) {
                // Every prepared score odds must pass TEuroBet::InRange.
                for (const auto& match : score->Odds)
                    for (TOdds o : match)
                        ASSERT_TRUE(TEuroBet::InRange(o)) << round;
            }
            if (auto* draws = dynamic_cast<TKjRecFilter*>(f.get())) {
                // Every stored draw the history filter holds must read as a draw.
                for (const std::string& draw : draws->Lines)
                    ASSERT_TRUE(IsDrawText(draw)) << round << " " << draw;
            }
            (void)f->Judge(TCurBet::FromText("01230123"));
        }
    }
}

} // namespace
} // namespace qdg
