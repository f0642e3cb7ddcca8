/*
 * Tests the common filter, alone or in a one-filter chain. Each row is an item name with a min~max
 * range, and TotalItems lists the rows that count toward the factory's total tolerance. Judge
 * returns the number of failing rows in the total, or 999999 once a failing row outside it is
 * found. The factory removes a bet when that result leaves the tolerance range. The tests also
 * compare the filter with a direct evaluation, and check refused lines, every stored text form of
 * the rows and automatic narrowing of ranges.
 */
#include "filters/CommFilter.h"

#include "core/LotFunc.h"
#include "filters/FilterFactory.h"

#include "core/Encoding.h"
#include "support/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>

namespace qdg {
namespace {

// A chain holding just the common filter with the given rows.
struct TChain {
    TFilterFactory Factory;
    TCommFilter* Comm;
    // The common filter is taken from the factory so that the factory's total tolerance and
    // PrepareAll act on it.
    TChain(const std::string& settings, const std::string& totalItems, bool totalOn, int min, int max) {
        Comm = static_cast<TCommFilter*>(Factory.GetFilter(kCommFilterName));
        Comm->Settings = settings;
        Comm->TotalItems = totalItems;
        Factory.SetTotal(totalOn, min, max);
        EXPECT_TRUE(Factory.PrepareAll());
    }
    // True means the factory removes the bet.
    bool Removes(const char* bet) { return Factory.JudgeBet(TCurBet::FromText(bet)); }
};

TEST(CommFilterTest, RowsAgainstTheTotalTolerance) {
    TChain off("进0球个数:1~4;", "", false, 0, 0);
    // With the total off, the single failing row (no code 0 against a minimum of 1) removes the
    // bet.
    EXPECT_TRUE(off.Removes("33333333")); // no code 0, below 1
    EXPECT_FALSE(off.Removes("00333333"));

    // Two failing total rows: the filter yields 2.
    const char* rows = "进0球个数:1~4;进1球个数:1~4;进2球个数:0~8;";
    // Both count rows fail for 33333333, and both are in the total, giving 2. A tolerance of 0..1
    // removes the bet and 0..2 keeps it.
    TChain narrow(rows, "进0球个数|进1球个数|", true, 0, 1);
    EXPECT_EQ(narrow.Comm->Judge(TCurBet::FromText("33333333")), 2);
    EXPECT_TRUE(narrow.Removes("33333333"));
    TChain wide(rows, "进0球个数|进1球个数|", true, 0, 2);
    EXPECT_FALSE(wide.Removes("33333333"));

    // A failing row outside the total removes the bet whatever the total allows.
    TChain outside(rows, "进0球个数|", true, 0, 3);
    EXPECT_EQ(outside.Comm->Judge(TCurBet::FromText("33333333")), 999999);
    EXPECT_TRUE(outside.Removes("33333333"));
    EXPECT_EQ(outside.Comm->JudgeRaw(TCurBet::FromText("33333333")), 2);
}

TEST(CommFilterTest, MatchesADirectReadingOfTheRows) {
    std::mt19937 rng(9);
    for (int round = 0; round < 20; ++round) {
        std::string settings, total;
        std::vector<std::tuple<int, int, int, bool>> rows;
        for (const TCommItem& item : kCommItems) {
            if (rng() % 2) continue;
            // lo is drawn within the item's offer range, and hi lies 0 to 3 above it, capped at
            // OfferMax.
            int lo = item.OfferMin + static_cast<int>(rng() % (item.OfferMax - item.OfferMin + 1));
            int hi = std::min(item.OfferMax, lo + static_cast<int>(rng() % 4));
            bool inTotal = rng() % 2;
            settings += std::string(item.Name) + ":" + std::to_string(lo) + "~" + std::to_string(hi) + ";";
            if (inTotal) total += std::string(item.Name) + "|";
            rows.emplace_back(item.Id, lo, hi, inTotal);
        }
        TCommFilter f;
        f.Settings = settings;
        f.TotalItems = total;
        ASSERT_TRUE(f.Prepare());
        // Every seventh bet index is sampled to keep the twenty rounds short.
        for (int index = 0; index < kSingleBetCount; index += 7) {
            const TCodeChip codes = TAChipFunc::IndexToCodes(index);
            int expected = 0;
            // Same rule as the filter: a passing row adds nothing, a failing row outside the total
            // gives 999999 and ends the loop, and one inside adds 1.
            for (auto [id, lo, hi, inTotal] : rows) {
                int v = TLotFunc::ComputeIndexValue(id, codes);
                if (v >= lo && v <= hi) continue;
                if (!inTotal) {
                    expected = 999999;
                    break;
                }
                ++expected;
            }
            TCurBet bet;
            bet.Set(TAChipFunc::CodesToChip(codes));
            ASSERT_EQ(f.Judge(bet), expected) << settings << " " << bet.TextView();
        }
    }
}

TEST(CommFilterTest, ExplainAndUnreadableLines) {
    TCommFilter f;
    // A line with a bad bound is refused with the reason, not passed over.
    f.Settings = "进0球个数:1~4;断点数:x~7;进球和值:0~5;";
    EXPECT_FALSE(f.Prepare());
    EXPECT_EQ(f.Problem, "对不起，过滤条件“断点数:x~7”格式错误：范围“x~7”不是整数");
    f.Settings = "进0球个数:1~4;进球和值:0~5;";
    ASSERT_TRUE(f.Prepare());
    EXPECT_EQ(f.Conditions.size(), 2u);
    TDebugResult r;
    // 33333333 has a goal sum of 3 × 8 = 24, outside 0~5, so row 2 fails (State 1).
    f.ExplainJudge(TCurBet::FromText("33333333"), true, r);
    ASSERT_EQ(r.Items.size(), 2u);
    EXPECT_EQ(r.Items[1].Condition, "进球和值:0~5");
    EXPECT_EQ(r.Items[1].Value, "24");
    EXPECT_EQ(r.Items[1].State, 1);
    // Outcome is the raw count of both failing rows, not the 999999 that Judge gives when a
    // failing row is outside the total.
    EXPECT_EQ(r.Outcome, 2); // not clamped
}

// The frame's ";"-joined text, the stored form of a project (";" + BEL) and
// line breaks of every kind read to the same conditions and verdicts; so does
// the stored form loaded from a project file with its "容错" item list.
TEST(CommFilterTest, EveryStoredFormReadsToTheSameConditions) {
    test::TTempDir dir;
    // The project file is GB-encoded, its rows are joined by ";" plus BEL, and its 容错 section puts
    // only 进0球个数 in the total.
    test::WriteBytes(dir.File("p.zcp"), Utf8ToGb("[过滤]\r\n常用过滤=进0球个数:1~3;\x07进3球个数:1~2\r\n"
                                                 "[容错]\r\n常用过滤=进0球个数|\r\n总容错=Y|0-1\r\n"));
    TFilterFactory fromProject;
    ASSERT_TRUE(fromProject.LoadFromFile(dir.File("p.zcp")));
    auto* loaded = static_cast<TCommFilter*>(fromProject.Item(0));

    const std::string forms[] = {"进0球个数:1~3;进3球个数:1~2",    "进0球个数:1~3;\x07进3球个数:1~2;\x07",
                                 "进0球个数:1~3\r\n进3球个数:1~2", "进0球个数:1~3\r进3球个数:1~2",
                                 "进0球个数:1~3\n进3球个数:1~2\n", loaded->Settings};
    // Every form gets the loaded TotalItems, so CountsInTotal can be compared too.
    std::vector<TCommFilter> filters(std::size(forms));
    for (std::size_t k = 0; k < filters.size(); ++k) {
        filters[k].Settings = forms[k];
        filters[k].TotalItems = loaded->TotalItems;
        ASSERT_TRUE(filters[k].Prepare()) << k;
        ASSERT_EQ(filters[k].Conditions.size(), 2u) << k;
        for (std::size_t c = 0; c < 2; ++c) {
            const auto& got = filters[k].Conditions[c];
            const auto& want = filters[0].Conditions[c];
            EXPECT_EQ(std::tie(got.ItemId, got.Min, got.Max, got.CountsInTotal),
                      std::tie(want.ItemId, want.Min, want.Max, want.CountsInTotal))
                << "form " << k << " condition " << c;
        }
    }
    // The project's 容错 list puts the first row in the total and leaves the second out.
    EXPECT_TRUE(filters[0].Conditions[0].CountsInTotal);
    EXPECT_FALSE(filters[0].Conditions[1].CountsInTotal);
    // Every third index is enough to show the verdicts agree across the forms.
    for (int index = 0; index < kSingleBetCount; index += 3) {
        TCurBet bet;
        bet.SetIndex(index);
        for (std::size_t k = 1; k < filters.size(); ++k)
            ASSERT_EQ(filters[k].Judge(bet), filters[0].Judge(bet)) << k << " " << bet.TextView();
    }
    // The bet of the fault report: one code 3, so 进3球个数 holds.
    TDebugResult r;
    // One code 3 gives 进3球个数 a value of 1, inside 1~2, so the row passes (State 0).
    filters.back().ExplainJudge(TCurBet::FromText("00000013"), true, r);
    ASSERT_EQ(r.Items.size(), 2u);
    EXPECT_EQ(r.Items[1].Value, "1");
    EXPECT_EQ(r.Items[1].State, 0);
}

TEST(CommFilterTest, UnknownItemCannotBePrepared) {
    TFilterFactory chain;
    chain.GetFilter(kCommFilterName)->Settings = "进0球个数:1~3;进9球个数:1~2;";
    std::string asked;
    // The callback gets the question and answers false, declining to continue, so PrepareAll
    // fails.
    EXPECT_FALSE(chain.PrepareAll([&](const std::string& q) {
        asked = q;
        return false;
    }));
    EXPECT_EQ(asked, "常用过滤 过滤条件设置错误，忽略并继续吗？\r\n\r\n"
                     "对不起，过滤条件“进9球个数:1~2”格式错误：未知的统计项目“进9球个数”");
}

TEST(CommFilterTest, AutoSetRangesFromTheBets) {
    TBatFltSet set;
    for (const char* b : {"00000000", "00000001", "00000011", "33333333"})
        set.Bets.push_back(TAChipFunc::TextToChip(b));
    set.Coverage = 7500;
    TCommFilter f;
    std::vector<std::string> lines = {"进球和值:0~24", "进0球个数:0~8"};
    // With 7500 (75 %) coverage each range may drop one of four bets: sum 1~24 loses 00000000, and
    // 1~8 loses 33333333. Both lines change.
    EXPECT_EQ(f.AutoSet(lines, set), 2);
    EXPECT_EQ(lines[0], "进球和值:1~24"); // round 0 drops the low end, then 75 % is reached
    EXPECT_EQ(lines[1], "进0球个数:1~8");
}

} // namespace
} // namespace qdg
