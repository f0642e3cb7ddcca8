/*
 * Runs the backtest and chance commands of the command-line program against a small database
 * loaded from an SQL script and a GB-encoded project file. It checks the printed tables,
 * summaries, CSV file, error texts and exit codes. Each test builds its own fixture in a fresh
 * temporary directory, so runs never share a database or its log. The last test checks that Ctrl-C
 * cancels only while an interrupt guard is alive.
 */
#include "cli/CliApp.h"
#include "cli/TerminalProgress.h"
#include "support/CliRun.h"

#include "core/Encoding.h"
#include "support/TempDir.h"

#include <csignal>
#include <gtest/gtest.h>

#include <filesystem>

namespace qdg::cli {
namespace {

using test::Cli;
using test::TRun;

// Three drawn issues with prizes, uniform score odds for the first, a
// project of the four lines 0000000x whose chain keeps 00000000 and 00000001.
struct TFixture {
    // dir is declared before the paths, so it already exists when their initializers call
    // dir.File.
    test::TTempDir dir;
    std::string db = dir.File("qdg.db"), project = dir.File("p.zcp");
    TFixture() {
        std::string scores;
        // Sixteen score cells at 20 each make one match's odds. Four copies joined by semicolons
        // fill the issue's four matches, all of them uniform.
        for (int h = 0; h < 4; ++h)
            for (int a = 0; a < 4; ++a)
                scores += std::to_string(h) + ":" + std::to_string(a) + "-20,";
        test::WriteBytes(dir.File("s.sql"),
                         "INSERT INTO FL_Issue (LotIssue, Result, Bonus1, Bonus2) VALUES ('2026001', '00000000', "
                         "1000, 10)\n"
                         "INSERT INTO FL_Issue (LotIssue, Result, Bonus1, Bonus2) VALUES ('2026002', '00000003', "
                         "1000, 10)\n"
                         "INSERT INTO FL_Issue (LotIssue, Result, Bonus1, Bonus2) VALUES ('2026003', '11111111', "
                         "1000, 10)\n"
                         "INSERT INTO FL_Bet310 (LotIssue, BetScore) VALUES ('2026001', '" +
                             scores + ";" + scores + ";" + scores + ";" + scores + "')\n");
        // The database has to be built before the project is written and any command runs against
        // it.
        EXPECT_EQ(Cli({"db", "--db", db, "exec-script", dir.File("s.sql")}).Code, 0);
        test::WriteBytes(project, Utf8ToGb("[投注]\r\n彩票期号=2026004\r\n投注复式=0,0,0,0,0,0,0,0123\r\n"
                                           "投注方式=全排列\r\n[过滤]\r\n号码和值过滤=进球和值:YYYYYYYY:0~1\r\n"));
    }
};

TEST(BacktestCommandsTest, TheTableAndTheSummaryOfAProject) {
    TFixture f;
    TRun r = Cli({"backtest", "--project", f.project, "--db", f.db, "--last", "3", "--random", "50", "--seed", "3",
                  "--csv", f.dir.File("b.csv")});
    ASSERT_EQ(r.Code, 0) << r.Err;
    // Rows are tab-separated, and the summary sums them. Prizes come to 1010 + 20 + 0 = 1030, cost
    // to 3 × 4 = 12, and net to 1018. At 10 each, second prizes number 1 + 2 = 3. Only the first
    // issue has odds: two kept bets among 65536 equally likely results give 2/65536 ≈ 0.0031%.
    for (const char* line :
         {"2026001\t00000000\t2\t4\t保留\t1\t1010\t1006\t0.0031%\n",
          "2026002\t00000003\t2\t4\t滤除\t2\t20\t16\t无赔率数据\n",
          "2026003\t11111111\t2\t4\t滤除\t0\t0\t-4\t无赔率数据\n", "成本=12\n", "奖金=1030\n", "净收益=1018\n",
          "一等奖=1\n", "二等奖=3\n", "随机对比=", "p(好于)=", "p(不如)=", "Brier="})
        EXPECT_NE(r.Out.find(line), std::string::npos) << line << "\n" << r.Out;
    // The same seed draws the same random selections.
    EXPECT_EQ(
        Cli({"backtest", "--project", f.project, "--db", f.db, "--last", "3", "--random", "50", "--seed", "3"}).Out,
        r.Out);
    // The CSV is GB-encoded and comma-separated, and summary values are quoted.
    const std::string csv = GbToUtf8(test::ReadBytes(f.dir.File("b.csv")));
    EXPECT_NE(csv.find("2026001,00000000,2,4,保留,1,1010,1006,"), std::string::npos) << csv;
    EXPECT_NE(csv.find("净收益,\"1018\""), std::string::npos);

    // The whole space: 65536 bets an issue; a range by its ends.
    TRun whole = Cli({"backtest", "--project", f.project, "--db", f.db, "--from", "2026002", "--to", "2026003",
                      "--whole-space", "--random", "0"});
    // --from and --to select issues by their ends, so 2026001 must be absent from the table.
    ASSERT_EQ(whole.Code, 0) << whole.Err;
    EXPECT_NE(whole.Out.find("2026002\t00000003\t9\t18\t滤除\t"), std::string::npos) << whole.Out;
    EXPECT_EQ(whole.Out.find("2026001\t"), std::string::npos);

    // The same chain on the whole space is a second strategy of the range
    // the first run used; the log beside the database remembers both, until cleared.
    const std::vector<std::string> again{"backtest", "--project", f.project,  "--db", f.db,
                                         "--last",   "3",         "--random", "50",   "--whole-space"};
    // The same filter chain run over the whole space counts as a different strategy from the first
    // run. --clear-log leaves only the current run logged, and the log file beside the database
    // remains.
    TRun second = Cli(again);
    EXPECT_NE(second.Out.find("本区间已回测=2 个不同策略"), std::string::npos) << second.Out;
    std::vector<std::string> cleared = again;
    cleared.push_back("--clear-log");
    EXPECT_NE(Cli(cleared).Out.find("本区间已回测=1 个不同策略"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(f.db + ".backtests"));

    // Walk-forward: the first issue has no draw before it to fit from.
    TRun walk = Cli({"backtest", "--project", f.project, "--db", f.db, "--last", "3", "--random", "0", "--walk-forward",
                     "1", "--coverage", "100"});
    // With a window of one draw, issue 2026001 has nothing before it. It is reported as not
    // backtested rather than failing the run.
    ASSERT_EQ(walk.Code, 0) << walk.Err;
    EXPECT_NE(walk.Out.find("2026001\t00000000\t未回测：滚动拟合（第 2026001 期之前不足 1 期开奖号码）"),
              std::string::npos)
        << walk.Out;
    EXPECT_NE(walk.Out.find("滚动拟合=每期用之前 1 期开奖号码按 100% 覆盖率拟合范围"), std::string::npos);
    // --coverage on its own is refused.
    EXPECT_EQ(Cli({"backtest", "--project", f.project, "--db", f.db, "--coverage", "50"}).Code,
              1); // needs --walk-forward
}

// Each case must exit 1 with its reason in stderr. 9223372036854775808 is one past the largest
// signed 64-bit value, so both it and -1 fall outside the seed's range.
TEST(BacktestCommandsTest, RefusalsSayWhy) {
    TFixture f;
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"backtest", "--project", f.project, "--db", f.dir.File("none.db")}, "database not found"},
        {{"backtest", "--project", f.dir.File("none.zcp"), "--db", f.db}, "投注方案调出失败"},
        {{"backtest", "--project", f.project, "--db", f.db, "--from", "2030001", "--to", "2030009"},
         "没有已开奖的期号"},
        {{"backtest", "--project", f.project, "--db", f.db, "--multiple", "100"}, "--multiple"},
        {{"backtest", "--project", f.project, "--db", f.db, "--last", "3", "--from", "2026001"}, "excludes"},
        {{"backtest", "--project", f.project, "--db", f.db, "--from", "2026001x"}, "期号只能由数字组成"},
        {{"backtest", "--project", f.project, "--db", f.db, "--seed", "9223372036854775808"}, "--seed"},
        {{"backtest", "--project", f.project, "--db", f.db, "--seed", "-1"}, "--seed"},
    };
    for (const auto& [args, why] : cases) {
        TRun r = Cli(args);
        EXPECT_EQ(r.Code, 1) << args[4];
        EXPECT_NE(r.Err.find(why), std::string::npos) << r.Err;
    }
    // A filter that cannot be prepared is named, and nothing runs.
    const std::string bad = f.dir.File("bad.zcp");
    // This filter asks for a goal sum of at least 9 and at most 1, so it cannot be prepared, and
    // no table header may appear.
    test::WriteBytes(bad, Utf8ToGb("[投注]\r\n彩票期号=2026004\r\n投注复式=0,0,0,0,0,0,0,0123\r\n"
                                   "投注方式=全排列\r\n[过滤]\r\n号码和值过滤=进球和值:YYYYYYYY:9~1\r\n"));
    TRun refused = Cli({"backtest", "--project", bad, "--db", f.db, "--random", "0"});
    EXPECT_EQ(refused.Code, 1);
    EXPECT_NE(refused.Err.find("号码和值过滤"), std::string::npos) << refused.Err;
    EXPECT_EQ(refused.Out.find("期号\t"), std::string::npos);
    // The largest multiple runs.
    TRun largest = Cli({"backtest", "--project", f.project, "--db", f.db, "--multiple", "99", "--random", "0", "--seed",
                        "9223372036854775807"});
    // The largest accepted multiple and the largest seed still run.
    EXPECT_EQ(largest.Code, 0) << largest.Err;
}

// Issue 2026002 has a draw but no odds, and 2099001 is not in the database; each is refused with
// its own message.
TEST(BacktestCommandsTest, ChanceOfAResultFile) {
    TFixture f;
    test::WriteBytes(f.dir.File("r.txt"), "00000000\r\n00000001\r\n");
    TRun r = Cli({"chance", f.dir.File("r.txt"), "--issue", "2026001", "--db", f.db});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "一等奖概率=0.0031%\n二等奖期望=0.00\n赔率=比分\n");
    TRun none = Cli({"chance", f.dir.File("r.txt"), "--issue", "2026002", "--db", f.db});
    EXPECT_EQ(none.Code, 1);
    EXPECT_EQ(none.Err, "qdg-cli: 第 2026002 期无赔率数据（没有完整的比分赔率或进球数赔率）\n");
    TRun unknown = Cli({"chance", f.dir.File("r.txt"), "--issue", "2099001", "--db", f.db});
    EXPECT_EQ(unknown.Code, 1);
    EXPECT_EQ(unknown.Err, "qdg-cli: 数据库中没有第 2099001 期\n");
}

// A list of bets is counted a line at a time as it is read: compound lines
// count their single bets, repeats count again, and the answer is the one the
// loaded stream gives (a report or a stream file loads as before).
TEST(BacktestCommandsTest, ChanceCountsAListAsItReadsIt) {
    // A list with a blank line, a compound line, a comma-separated line and a repeat must give the
    // same answer as the stream file converted from it.
    TFixture f;
    test::WriteBytes(f.dir.File("list.txt"), "00000000\r\n\r\n0000000(01)\r\n3,1,0,0,0,0,0,0\n00000000\n");
    TRun streamed = Cli({"chance", f.dir.File("list.txt"), "--issue", "2026001", "--db", f.db});
    ASSERT_EQ(streamed.Code, 0) << streamed.Err;
    ASSERT_EQ(Cli({"convert", f.dir.File("list.txt"), f.dir.File("list.zsf")}).Code, 0);
    TRun loaded = Cli({"chance", f.dir.File("list.zsf"), "--issue", "2026001", "--db", f.db});
    ASSERT_EQ(loaded.Code, 0) << loaded.Err;
    EXPECT_EQ(streamed.Out, loaded.Out);
    // An unreadable bet is reported together with the line it sits on.
    test::WriteBytes(f.dir.File("bad.txt"), "00000000\r\n0000000x\r\n");
    TRun bad = Cli({"chance", f.dir.File("bad.txt"), "--issue", "2026001", "--db", f.db});
    EXPECT_EQ(bad.Code, 1);
    EXPECT_NE(bad.Err.find("第 2 行"), std::string::npos) << bad.Err;
}

TEST(BacktestCommandsTest, CtrlCCancelsWhileACommandRunsAndOnlyThen) {
    EXPECT_FALSE(CliProgress()->Cancelled());
    {
        // The guard turns SIGINT into a cancel request. Once it goes out of scope, the cancel flag
        // is clear again.
        TInterruptCancels interrupt;
        std::raise(SIGINT); // handled: the process goes on
        EXPECT_TRUE(CliProgress()->Cancelled());
    }
    EXPECT_FALSE(CliProgress()->Cancelled());
}

} // namespace
} // namespace qdg::cli
