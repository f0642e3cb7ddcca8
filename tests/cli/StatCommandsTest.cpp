/*
 * Runs the history, assist and league commands against a database that SetUp fills with four
 * issues, one of them undrawn with an empty result. Each test compares the exact standard output,
 * or for refusals checks exit code 1 and a message on standard error. Computed values are checked
 * against sums and counts worked by hand from the three drawn results. The assist tests also load
 * a project file written in GB encoding, and the league test first adds teams, fixtures and a
 * player row through the same exec-script command.
 */
#include "cli/CliApp.h"

#include "core/Encoding.h"
#include "core/ShareFunc.h"

#include "support/CliRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace qdg::cli {
namespace {

class StatCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Issue 2026002 has an empty result. The statistics must skip it, which the expected
        // outputs below rely on.
        test::WriteBytes(dir.File("s.sql"), "INSERT INTO FL_Issue (LotIssue, Result) VALUES ('2026001', '01230123')\n"
                                            "INSERT INTO FL_Issue (LotIssue, Result) VALUES ('2026002', '')\n"
                                            "INSERT INTO FL_Issue (LotIssue, Result) VALUES ('2026003', '33333333')\n"
                                            "INSERT INTO FL_Issue (LotIssue, Result) VALUES ('2026004', '00112233')\n");
        // ASSERT stops the test here if the script fails, since every expectation depends on these
        // rows.
        ASSERT_EQ(test::Cli({"db", "--db", db, "exec-script", dir.File("s.sql")}).Code, 0);
    }
    test::TTempDir dir;
    const std::string db = dir.File("qdg.db");
};

TEST_F(StatCommandsTest, HistoryPrintsValuesAndRange) {
    // Item 进球和值 sums the eight digits: 01230123 gives 12, 33333333 gives 24 and 00112233 gives 12.
    // The range is 12~24, and 2026002 is absent.
    const test::TRun run = test::Cli({"history", "--db", db, "--id", "501", "--item", "进球和值"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out, "2026001\t01230123\t12\n2026003\t33333333\t24\n2026004\t00112233\t12\n范围=12~24\n");
    // One step back from 2026003 is the undrawn 2026002: left out.
    EXPECT_EQ(test::Cli({"history", "--db", db, "--id", "622", "--item", "YC0", "--from", "2026002"}).Out,
              "2026004\t00112233\t2\n范围=2~2\n");
    // Item 3 counts the digit 3: eight in 33333333 and two in 00112233. --table also writes an
    // HTML report, read back in GB and converted to UTF-8. Its average of 5 is (8 + 2) / 2.
    const test::TRun table = test::Cli(
        {"history", "--db", db, "--id", "601", "--item", "3", "--from", "2026003", "--table", dir.File("t.htm")});
    EXPECT_EQ(table.Out, "2026003\t33333333\t8\n2026004\t00112233\t2\n范围=2~8\n");
    EXPECT_NE(GbToUtf8(TShareFunc::LoadFileText(dir.File("t.htm"))).find("最小值：2, 最大值：8, 平均值：5"),
              std::string::npos);
}

TEST_F(StatCommandsTest, HistoryRefusesEmptyAndBadInput) {
    struct TCase {
        std::vector<std::string> Args;
        const char* Message;
    };
    // Each case is appended after history --db db. The last case gives no selector at all.
    const TCase cases[] = {
        {{"--id", "501", "--from", "2026004", "--to", "2026001"}, "在结束期号 2026001 之后"},
        {{"--id", "501", "--from", "2027001"}, "统计范围内没有开奖结果"},
        {{"--id", "647", "--item", "赔率和:YYYY"}, "都没有这一项的数据"}, // no odds stored
        {{"--id", "622", "--item", "YCx"}, "不是有效的整数"},
        {{"--tag", "9999", "--table", dir.File("x.htm")}, "没有编号为 9999 的统计表"},
        {{}, "history needs --id, --tag or --pages"},
    };
    // Every case must exit 1 and name its reason on standard error.
    for (const TCase& c : cases) {
        std::vector<std::string> args = {"history", "--db", db};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const test::TRun run = test::Cli(args);
        EXPECT_EQ(run.Code, 1) << c.Message;
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    }
}

TEST_F(StatCommandsTest, HistoryWritesTheCatalogueAndFixedTables) {
    // --pages writes the whole catalogue into the www folder, index.htm included, and prints how
    // many pages it wrote.
    const test::TRun pages = test::Cli({"history", "--db", db, "--pages", dir.File("www")});
    EXPECT_EQ(pages.Code, 0) << pages.Err;
    EXPECT_NE(pages.Out.find("网页数量：21"), std::string::npos);
    EXPECT_FALSE(TShareFunc::LoadFileText(dir.File("www/index.htm")).empty());
    // A fixed table is chosen by --tag instead of --id.
    EXPECT_EQ(test::Cli({"history", "--db", db, "--tag", "2001", "--table", dir.File("map.htm")}).Code, 0);
    EXPECT_NE(GbToUtf8(TShareFunc::LoadFileText(dir.File("map.htm"))).find("共 3 条记录"), std::string::npos);
}

TEST_F(StatCommandsTest, AssistPrintsValuesAndTheProposal) {
    // Sums of goals: 12, 24, 12.
    const test::TRun all = test::Cli({"assist", "--db", db, "--kind", "常用过滤", "--params", "进球和值"});
    EXPECT_EQ(all.Code, 0) << all.Err;
    EXPECT_EQ(all.Out, "2026001\t01230123\t12\n2026003\t33333333\t24\n2026004\t00112233\t12\n建议=12~24\n");
    // With 60% coverage the proposal narrows. The counts of threes are 2, 8 and 2, and 2~2 alone
    // covers two of three issues, 67%.
    const test::TRun most =
        test::Cli({"assist", "--db", db, "--kind", "号码个数过滤", "--params", "3", "--coverage", "60"});
    EXPECT_EQ(most.Out.substr(most.Out.rfind("建议=")), "建议=2~2\n") << most.Out; // threes: 2, 8, 2
    // Both coverage values lie outside what the command accepts.
    for (const char* coverage : {"0", "101"})
        EXPECT_EQ(
            test::Cli({"assist", "--db", db, "--kind", "常用过滤", "--params", "进球和值", "--coverage", coverage})
                .Code,
            1);
    // This filter kind with this parameter leaves nothing to count.
    const test::TRun none = test::Cli({"assist", "--db", db, "--kind", "进球差过滤", "--params", "x"});
    EXPECT_EQ(none.Code, 1);
    EXPECT_NE(none.Err.find("没有可以统计的历史数据"), std::string::npos);
}

TEST_F(StatCommandsTest, ToleranceAssistOfOneFilterAndOfTheChain) {
    const std::string project = dir.File("p.zcp");
    // In the 号码和值过滤 line, \x07 separates the two conditions. The first takes the odd positions
    // with range 0~6, the second the even positions with range 0~3.
    test::WriteBytes(project, Utf8ToGb("[过滤]\r\n常用过滤=进0球个数:1~4;\r\n"
                                       "号码和值过滤=K|进球和值:YnYnYnYn:0~6;\x07K|进球和值:nYnYnYnY:0~3;\x07\r\n"));
    // Sums of the odd and the even positions: 01230123 4 and 8, 33333333 12 and 12, 00112233 6 and 6.
    const test::TRun one = test::Cli({"assist", "--db", db, "--project", project, "--tolerance", "号码和值过滤"});
    EXPECT_EQ(one.Code, 0) << one.Err;
    EXPECT_NE(one.Out.find("2026001\t01230123\t1\n2026003\t33333333\t2\n2026004\t00112233\t1\n"), std::string::npos)
        << one.Out;
    EXPECT_NE(one.Out.find("最小值：1, 最大值：2, 平均值：1.3333"), std::string::npos);
    EXPECT_EQ(one.Out.substr(one.Out.rfind("建议=")), "建议=1~2\n");
    // The chain: each filter's verdict; 33333333 also fails the common filter (no zero).
    const test::TRun total = test::Cli({"assist", "--db", db, "--project", project, "--total", "--coverage", "60"});
    EXPECT_EQ(total.Code, 0) << total.Err;
    EXPECT_NE(total.Out.find("2026003\t33333333\t2\n"), std::string::npos) << total.Out;
    EXPECT_EQ(total.Out.substr(total.Out.rfind("建议=")), "建议=1~1\n");

    // A failed common item outside the total tolerance counts once, not as 999999.
    const test::TRun common = test::Cli({"assist", "--db", db, "--project", project, "--tolerance", "常用过滤"});
    EXPECT_EQ(common.Code, 0) << common.Err;
    EXPECT_NE(common.Out.find("2026003\t33333333\t1\n"), std::string::npos) << common.Out;

    // This filter is not in the project's chain.
    const test::TRun unknown = test::Cli({"assist", "--db", db, "--project", project, "--tolerance", "定位过滤"});
    EXPECT_EQ(unknown.Code, 1);
    EXPECT_NE(unknown.Err.find("链中的过滤器"), std::string::npos);
    EXPECT_EQ(test::Cli({"assist", "--db", db, "--project", project}).Code, 1); // neither --tolerance nor --total
}

TEST_F(StatCommandsTest, LeaguePrintsTheAssistantsTables) {
    // The 2025 fixture has -1 scores and is the match that issue 2026004's item 1 refers to
    // through MatchID 3. The two 2024 fixtures are the played history.
    test::WriteBytes(dir.File("m.sql"),
                     "INSERT INTO FT_MatchType (TypeID, TypeName) VALUES (1, '甲联赛')\n"
                     "INSERT INTO FT_Teams (TeamID, TeamName, TeamSimpName) VALUES (1, 'Alpha FC', 'A')\n"
                     "INSERT INTO FT_Teams (TeamID, TeamName, TeamSimpName) VALUES (2, 'Beta FC', 'B')\n"
                     "INSERT INTO FT_FixtureDesk VALUES (1, 1, 2024, 1, 45292, 1, 2, 2, 0, 3)\n"
                     "INSERT INTO FT_FixtureDesk VALUES (2, 1, 2024, 2, 45299, 2, 1, 1, 1, 1)\n"
                     "INSERT INTO FT_FixtureDesk VALUES (3, 1, 2025, 1, 45657, 1, 2, -1, -1, -1)\n"
                     "INSERT INTO FL_Player (LotIssue, ItemID, HostTeam, VisitTeam, MatchID) VALUES ('2026004', 1, "
                     "'A', 'B', 3)\n");
    ASSERT_EQ(test::Cli({"db", "--db", db, "exec-script", dir.File("m.sql")}).Code, 0);
    // Head-to-head lists the two 2024 matches newest first. The averages are (1 + 2) / 2 = 1.5, (1
    // + 0) / 2 = 0.5 and (1 + 3) / 2 = 2.
    const test::TRun run = test::Cli({"league", "--db", db, "--issue", "2026004", "--item", "主客队历史交手记录"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_NE(run.Out.find("1\t2024\t2024-01-08\t2\tB\tA\t1\t1\t1\n2\t2024\t2024-01-01\t1\tA\tB\t2\t0\t3\n"),
              std::string::npos)
        << run.Out;
    EXPECT_NE(run.Out.find("平均值\t共 2 条记录\t1.5\t0.5\t2"), std::string::npos);
    // Over the 2023-2024 seasons the results 1 and 3 each occur once, 50.00% each.
    EXPECT_EQ(
        test::Cli({"league", "--db", db, "--issue", "2026004", "--item", "甲联赛310结果统计", "--seasons", "2023-2024"})
            .Out,
        "排名\t310结果\t出现次数\t百分比\n1\t1\t1\t50.00\n2\t3\t1\t50.00\n排名\t310结果\t出现次数\t百分比\n");
    EXPECT_EQ(test::Cli({"league", "--db", db, "--issue", "2026004", "--item", "主队主场进球走势"}).Out, "0101\t2\n");

    struct TCase {
        std::vector<std::string> Args;
        const char* Message;
    };
    // Issue 2026001 has no player rows. Issue 2026004 has only one, so --fixture 2 is out of
    // range.
    const TCase cases[] = {
        {{"--issue", "2026001", "--item", "主队主场战绩"}, "没有对阵数据"},
        {{"--issue", "2026004", "--item", "无此项目"}, "可选的项目"},
        {{"--issue", "2026004", "--item", "主队主场战绩", "--seasons", "2024"}, "应写成 2023-2024"},
        {{"--issue", "2026004", "--item", "主队主场战绩", "--from", "2025-01-01", "--to", "2024-01-01"}, "日期范围"},
        {{"--issue", "2026004", "--item", "主队主场战绩", "--fixture", "2"}, "--fixture must be 1-1"},
    };
    // Each case runs as league --db db followed by its arguments, and must exit 1 with its message
    // on standard error.
    for (const TCase& c : cases) {
        std::vector<std::string> args = {"league", "--db", db};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        const test::TRun bad = test::Cli(args);
        EXPECT_EQ(bad.Code, 1) << c.Message;
        EXPECT_NE(bad.Err.find(c.Message), std::string::npos) << bad.Err;
    }
}

} // namespace
} // namespace qdg::cli
