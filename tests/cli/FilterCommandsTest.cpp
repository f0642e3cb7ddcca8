/*
 * Runs the filtering commands end to end through the command line. Projects are INI text stored in
 * GB encoding via Utf8ToGb, and bet files come from generate. The tests compare what run, filter,
 * explain, validate, batch, cover and media-filter print and write. Several check that two routes
 * keep the same bets: run against generate followed by filter, the stored form against the plain
 * form, and a plug-in against the built-in reading of the same settings. The plug-in tests point
 * QDG_DATA_DIR at a temp directory so the registry and qdg.ini live there, and unset it so later
 * tests read the default.
 */
#include "cli/CliApp.h"
#include "support/CliRun.h"

#include "core/Encoding.h"
#include "core/ShareFunc.h"
#include "data/DataModule.h"
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace qdg::cli {
namespace {

using test::Cli;
using test::TRun;

// The chip gives 96 bets. The two common-filter ranges and the goal sum at Y positions 1, 3, 5 and
// 7 are the conditions the explain and validate cases below trace.
const char* kProject = "[投注]\r\n彩票期号=2026150\r\n投注复式=310,32,0,31,01,12,3,03\r\n投注方式=全排列\r\n\r\n"
                       "[过滤]\r\n常用过滤=进0球个数:1~4;断点数:4~7;\r\n"
                       "号码和值过滤=K|进球和值:YnYnYnYn:0~6\r\n"
                       "[容错]\r\n高级过滤=\r\n总容错=N|0-4\r\n";

TEST(FilterCommandsTest, RunGivesWhatGenerateThenFilterGives) {
    test::TTempDir dir;
    const std::string project = dir.File("p.zcp");
    // Project files are stored in GB encoding, so the UTF-8 text is converted before it is
    // written.
    test::WriteBytes(project, Utf8ToGb(kProject));

    TRun run = Cli({"run", project, dir.File("run.txt")});
    ASSERT_EQ(run.Code, 0) << run.Err;
    // run prints the pre-filter count alone on its first line. The rest of its report must match
    // what filter prints.
    EXPECT_EQ(run.Out.substr(0, 3), "96\n");
    EXPECT_NE(run.Out.find("过滤前为：96 注。\n过滤后为："), std::string::npos);

    ASSERT_EQ(Cli({"generate", "--chip", "310,32,0,31,01,12,3,03", dir.File("gen.zsf")}).Code, 0);
    TRun filter = Cli({"filter", "--project", project, dir.File("gen.zsf"), dir.File("kept.txt"), "--removed",
                       dir.File("removed.txt")});
    ASSERT_EQ(filter.Code, 0) << filter.Err;
    // Dropping the first three bytes, the "96" line, leaves filter's report, so both routes must
    // count and keep the same bets.
    EXPECT_EQ(run.Out.substr(3), filter.Out);
    EXPECT_EQ(test::ReadBytes(dir.File("kept.txt")), test::ReadBytes(dir.File("run.txt")));
    EXPECT_FALSE(test::ReadBytes(dir.File("removed.txt")).empty());
}

TEST(FilterCommandsTest, ExplainShowsEveryCondition) {
    test::TTempDir dir;
    const std::string project = dir.File("p.zcp");
    test::WriteBytes(project, Utf8ToGb(kProject));
    // 33030130 has three 0 digits, inside 1~4, and its goals at positions 1, 3, 5 and 7 are
    // 3+0+0+3 = 6, inside 0~6. Every condition's last column is therefore 0 and the bet is kept.
    TRun r = Cli({"explain", "--project", project, "33030130"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "常用过滤\n进0球个数:1~4\t3\t0\n断点数:4~7\t6\t0\noutcome\t0\n"
                     "号码和值过滤\nK|进球和值:YnYnYnYn:0~6\t6\t0\noutcome\t0\nkeep\n");
    // 33333333 has no 0 digit, which is outside 1~4, so the final line is remove.
    TRun removed = Cli({"explain", "--project", project, "33333333"});
    EXPECT_EQ(removed.Out.substr(removed.Out.size() - 7), "remove\n");
    // Four digits are not a full bet and give exit 1.
    EXPECT_EQ(Cli({"explain", "--project", project, "3333"}).Code, 1);
}

TEST(FilterCommandsTest, UnpreparedFilterStopsWithoutWriting) {
    test::TTempDir dir;
    // x~6 is not an integer range, so preparing the filter fails before any bet is read.
    test::WriteBytes(dir.File("bad.zcp"), Utf8ToGb("[过滤]\r\n号码和值过滤=进球和值:YYYYYYYY:x~6\r\n"));
    ASSERT_EQ(Cli({"generate", "--chip", "310,32,0,31,01,12,3,03", dir.File("gen.zsf")}).Code, 0);
    TRun r = Cli({"filter", "--project", dir.File("bad.zcp"), dir.File("gen.zsf"), dir.File("out.txt")});
    EXPECT_EQ(r.Code, 1);
    // The grammar's reason follows.
    EXPECT_EQ(r.Err,
              "号码和值过滤 过滤条件设置错误：对不起，过滤条件“进球和值:YYYYYYYY:x~6”格式错误：范围“x~6”不是整数\n");
    EXPECT_EQ(test::ReadBytes(dir.File("out.txt")), "");
    // A project file that does not exist also gives exit 1.
    EXPECT_EQ(Cli({"filter", "--project", dir.File("none.zcp"), dir.File("gen.zsf"), dir.File("o.txt")}).Code, 1);
}

// A project in the stored form: lines joined by ";" and BEL, as the window saves them.
TEST(FilterCommandsTest, StoredFormProjectsJudgeByTheirRealValues) {
    test::TTempDir dir;
    const std::string project = dir.File("stored.zcp");
    // Here ";" followed by BEL separates the conditions, instead of ";" ending each one.
    test::WriteBytes(project, Utf8ToGb("[过滤]\r\n常用过滤=进0球个数:1~3;\x07进3球个数:1~2\r\n"
                                       "[容错]\r\n常用过滤=进0球个数|\r\n总容错=N|0-4\r\n"));
    // 00000013 has six 0 digits, outside 1~3, so that row's last column is 1. Its single 3 lies
    // inside 1~2. The outcome is 1 and the bet is removed.
    TRun r = Cli({"explain", "--project", project, "00000013"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "常用过滤\n进0球个数:1~3\t6\t1\n进3球个数:1~2\t1\t0\noutcome\t1\nremove\n");

    // The same chain with line breaks keeps and removes the same bets.
    const std::string plain = dir.File("plain.zcp");
    test::WriteBytes(plain, Utf8ToGb("[过滤]\r\n常用过滤=进0球个数:1~3;进3球个数:1~2;\r\n"
                                     "[容错]\r\n常用过滤=进0球个数|\r\n总容错=N|0-4\r\n"));
    // Both projects filter the same generated set. Equal, non-empty outputs show that the BEL form
    // and the plain form are read as the same conditions.
    ASSERT_EQ(Cli({"generate", "--chip", "*(0123)(0123)(0123)(0123)(0123)(0123)(0123)", dir.File("all.zsf")}).Code, 0);
    ASSERT_EQ(Cli({"filter", "--project", project, dir.File("all.zsf"), dir.File("a.txt")}).Code, 0);
    ASSERT_EQ(Cli({"filter", "--project", plain, dir.File("all.zsf"), dir.File("b.txt")}).Code, 0);
    EXPECT_EQ(test::ReadBytes(dir.File("a.txt")), test::ReadBytes(dir.File("b.txt")));
    EXPECT_FALSE(test::ReadBytes(dir.File("a.txt")).empty());

    // An item the common filter does not know is refused, not read as 0.
    test::WriteBytes(dir.File("unknown.zcp"), Utf8ToGb("[过滤]\r\n常用过滤=进0球个数:1~3;进9球个数:1~2;\r\n"));
    TRun bad = Cli({"explain", "--project", dir.File("unknown.zcp"), "00000013"});
    EXPECT_EQ(bad.Code, 1);
    EXPECT_EQ(bad.Err,
              "常用过滤 过滤条件设置错误：对不起，过滤条件“进9球个数:1~2”格式错误：未知的统计项目“进9球个数”\n");
    EXPECT_EQ(Cli({"filter", "--project", dir.File("unknown.zcp"), dir.File("all.zsf"), dir.File("c.txt")}).Code, 1);
}

// Kinds that read past draws take them from --db for the project's issue
// (or --issue); without draws before that issue they say so and nothing runs.
TEST(FilterCommandsTest, DrawHistoryComesFromTheDatabaseAndTheIssue) {
    test::TTempDir dir;
    const std::string db = dir.File("qdg.db");
    // Two drawn issues just before the project's issue, 2026150.
    test::WriteBytes(dir.File("s.sql"), "INSERT INTO FL_Issue (LotIssue, Result) VALUES ('2026148', '01230123')\n"
                                        "INSERT INTO FL_Issue (LotIssue, Result) VALUES ('2026149', '33330000')\n");
    ASSERT_EQ(Cli({"db", "--db", db, "exec-script", dir.File("s.sql")}).Code, 0);
    const std::string project = dir.File("h.zcp");
    test::WriteBytes(project, Utf8ToGb("[投注]\r\n彩票期号=2026150\r\n[过滤]\r\n开奖历史过滤=D0;\aD1\r\n"));
    // Each past draw gets a row with the draw, the number of positions where the bet differs from
    // it, and a flag. Against itself, 01230123 differs in 0 positions and is flagged 1; against
    // 33330000 it differs in 6.
    TRun twice = Cli({"explain", "--project", project, "--db", db, "01230123"});
    ASSERT_EQ(twice.Code, 0) << twice.Err;
    EXPECT_EQ(twice.Out, "开奖历史过滤\n01230123\t0\t1\n33330000\t6\t0\noutcome\t1\nremove\n");
    // With --issue 2026149 only 2026148 counts. 33330001 differs from 01230123 in six positions,
    // so nothing is flagged and the bet is kept.
    TRun early = Cli({"explain", "--project", project, "--db", db, "--issue", "2026149", "33330001"});
    EXPECT_EQ(early.Out, "开奖历史过滤\n01230123\t6\t0\noutcome\t0\nkeep\n") << "only draws before the issue";
    test::WriteBytes(dir.File("x.txt"), "01230123\r\n");
    // There is no draw before 2026148, so the filter cannot be prepared and no output file is
    // created.
    TRun none =
        Cli({"filter", "--project", project, "--db", db, "--issue", "2026148", dir.File("x.txt"), dir.File("y.txt")});
    EXPECT_EQ(none.Code, 1);
    EXPECT_EQ(none.Err.rfind("开奖历史过滤 过滤条件设置错误：第 2026148 期之前没有已开奖的历史期号", 0), 0u)
        << none.Err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("y.txt")));
    // A --db path that does not exist fails as well.
    EXPECT_EQ(Cli({"explain", "--project", project, "--db", dir.File("nope.db"), "01230123"}).Code, 1);
}

// Odds kinds whose settings carry no odds read the issue's from --db; an
// issue without them stops the run with the reason.
TEST(FilterCommandsTest, OddsComeFromTheDatabaseWhenTheSettingsHaveNone) {
    test::TTempDir dir;
    const std::string db = dir.File("qdg.db");
    // Issue 2026150 has no result yet but has odds: twelve "#"-separated Bet310 values and eight
    // ";"-separated BetJqs groups of four.
    test::WriteBytes(dir.File("s.sql"), "INSERT INTO FL_Issue (LotIssue, Result) VALUES ('2026150', '')\n"
                                        "INSERT INTO FL_Bet310 (LotIssue, Bet310, BetJqs) VALUES ('2026150', "
                                        "'1.5#3.2#5#1.6#3.3#4.8#1.7#3.4#4.2#1.8#3.1#4', "
                                        "'1.8,2,3,4;2.4,3.5,3,4;1,1,1,1;1,1,1,1;1,1,1,1;1,1,1,1;1,1,1,1;1,1,1,1')\n");
    ASSERT_EQ(Cli({"db", "--db", db, "exec-script", dir.File("s.sql")}).Code, 0);
    const std::string project = dir.File("o.zcp");
    test::WriteBytes(project, Utf8ToGb("[投注]\r\n彩票期号=2026150\r\n[过滤]\r\n"
                                       "进球数赔率过滤=K|赔率和:YYnnnnnn:3.00~5.00\r\n胜负赔率过滤=PL1:nnnnY\r\n"));
    // At the two Y positions the odds sum takes the group value indexed by the bet's digit. The
    // digit 1 picks 2 from the first group and the digit 0 picks 2.4 from the second, giving 4.40,
    // inside 3.00~5.00.
    TRun kept = Cli({"explain", "--project", project, "--db", db, "10102030"});
    ASSERT_EQ(kept.Code, 0) << kept.Err;
    EXPECT_EQ(kept.Out, "进球数赔率过滤\nK|赔率和:YYnnnnnn:3.00~5.00\t4.40\t0\noutcome\t0\n"
                        "胜负赔率过滤\nPL1:nnnnY\t4\t0\noutcome\t0\nkeep\n");
    // 2026149 has no odds row, so the run stops with that reason.
    TRun none = Cli({"explain", "--project", project, "--db", db, "--issue", "2026149", "10102030"});
    EXPECT_EQ(none.Code, 1);
    EXPECT_EQ(none.Err, "进球数赔率过滤 过滤条件设置错误：第 2026149 期没有球队进球数赔率数据。\n");
}

TEST(FilterCommandsTest, MediaFilterRunsEveryFileWithTheTotalTolerance) {
    test::TTempDir dir;
    test::WriteBytes(dir.File("a.jsm"), Utf8ToGb("Y|体坛|00000000|4-8|0-8|保留\r\n"));
    test::WriteBytes(dir.File("b.jsm"), Utf8ToGb("Y|球报|11111111|4-8|0-8|保留\r\n"));
    // a.jsm names 00000000 and b.jsm names 11111111. The outputs below are consistent with a bet
    // passing a file when it hits 4 to 8 positions.
    test::WriteBytes(dir.File("in.txt"), "00000000\r\n11111111\r\n22222222\r\n00001111\r\n");
    // Without --total a bet must pass both files. 00001111 hits each in four positions and is the
    // only bet left.
    TRun both = Cli({"media-filter", dir.File("in.txt"), dir.File("out.txt"), "--jsm", dir.File("a.jsm"),
                     dir.File("b.jsm"), "--removed", dir.File("rm.txt")});
    ASSERT_EQ(both.Code, 0) << both.Err;
    EXPECT_EQ(test::ReadBytes(dir.File("out.txt")), "00001111\r\n");
    // With --total 0-1 one failed file is allowed. 00000000 and 11111111 each fail one file and
    // stay, while 22222222 fails both and is removed.
    TRun total = Cli({"media-filter", dir.File("in.txt"), dir.File("out.txt"), "--jsm", dir.File("a.jsm"),
                      dir.File("b.jsm"), "--total", "0-1"});
    ASSERT_EQ(total.Code, 0) << total.Err;
    EXPECT_EQ(test::ReadBytes(dir.File("out.txt")), "00000000\r\n11111111\r\n00001111\r\n");
    TRun missing = Cli({"media-filter", dir.File("in.txt"), dir.File("out.txt"), "--jsm", dir.File("no.jsm")});
    EXPECT_EQ(missing.Code, 1);
    EXPECT_NE(missing.Err.find("no.jsm"), std::string::npos) << missing.Err;
    // An empty or damaged file is refused as such, like every other reader's.
    test::WriteBytes(dir.File("empty.jsm"), "");
    test::WriteBytes(dir.File("bad.jsm"), "hello world\r\n");
    for (const auto& [file, says] : {std::pair{"empty.jsm", "超级媒体文件是空的"}, {"bad.jsm", "文件已损坏"}}) {
        TRun r = Cli({"media-filter", dir.File("in.txt"), dir.File("out.txt"), "--jsm", dir.File(file)});
        EXPECT_EQ(r.Code, 1) << file;
        EXPECT_NE(r.Err.find(says), std::string::npos) << r.Err;
    }
    // A named file is a file whatever its name: "A.JSM" and "tips.txt" filter
    // as "a.jsm" does, and a missing "tips.txt" is said to be missing (these
    // used to become empty inline settings that kept every bet).
    test::WriteBytes(dir.File("A.JSM"), test::ReadBytes(dir.File("a.jsm")));
    test::WriteBytes(dir.File("tips.txt"), test::ReadBytes(dir.File("a.jsm")));
    for (const char* file : {"A.JSM", "tips.txt"}) {
        TRun r = Cli({"media-filter", dir.File("in.txt"), dir.File("out.txt"), "--jsm", dir.File(file)});
        ASSERT_EQ(r.Code, 0) << file << r.Err;
        // With a.jsm alone, 00000000 (eight hits) and 00001111 (four hits) stay.
        EXPECT_EQ(test::ReadBytes(dir.File("out.txt")), "00000000\r\n00001111\r\n") << file;
    }
    TRun gone = Cli({"media-filter", dir.File("in.txt"), dir.File("out.txt"), "--jsm", dir.File("gone.txt")});
    EXPECT_EQ(gone.Code, 1);
    EXPECT_NE(gone.Err.find("gone.txt"), std::string::npos) << gone.Err;
}

TEST(FilterCommandsTest, KindsListsTheKindTable) {
    // kinds prints one tab-separated row per kind, and a few rows are checked as whole lines.
    TRun r = Cli({"kinds"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    for (const char* line : {"常用过滤\t501\tframe\tcommon\tbuilt\n", "号码和值过滤\t506\t3\tgroup\tbuilt\n",
                             "冷门过滤\t606\t5\thit\tbuilt\n", "批量分组分布过滤\t803\t33\tdistribution\tbuilt\n",
                             "进球差过滤\t-\t21\toutcome\tbuilt\n", "媒体对比分布过滤\t801\t-\tplug-in\tplug-in\n"})
        EXPECT_NE(r.Out.find(line), std::string::npos) << line;
    // A group-distribution file that is not there is named.
    test::TTempDir dir;
    // The batch group-distribution kind takes a range and a file path separated by "|". A missing
    // file is named with its full path.
    test::WriteBytes(dir.File("batch.zcp"), Utf8ToGb("[过滤]\r\n批量分组分布过滤=0-1|" + dir.File("no.flt") + "\r\n"));
    TRun batch = Cli({"explain", "--project", dir.File("batch.zcp"), "00000013"});
    EXPECT_EQ(batch.Code, 1);
    EXPECT_EQ(batch.Err,
              "批量分组分布过滤 过滤条件设置错误：不是分组分布过滤文件或过滤条件为空：" + dir.File("no.flt") + "\n");
}

// The registry is maintained from the command line, and a chain with the
// GroupSpread plug-in filters as the program's own reading of the file its
// dialog saves.
TEST(FilterCommandsTest, PluginsRegisterAndFilterInAChain) {
    test::TTempDir dir;
    ::setenv("QDG_DATA_DIR", dir.File("data").c_str(), 1);
    // The shipped library is looked for under the program's own directory.
    const std::string shipped = TShareFunc::ProgramDir() + "Com/Flt/groupspread.so";
    TRun add = Cli({"plugin", "add", shipped});
    ASSERT_EQ(add.Code, 0) << add.Err;
    // add prints the fields read from the library, followed by its path.
    EXPECT_EQ(add.Out, "分组分布\t1.0.1\tNorvale\t" + shipped + "\n");
    // A library without the GetFilterStr and SetFilterStr entry points is refused and not
    // registered.
    TRun refused = Cli({"plugin", "add", std::string(QDG_TEST_PLUGINS) + "/qdg_test_plugin3.so"});
    EXPECT_EQ(refused.Code, 1);
    EXPECT_NE(refused.Err.find("GetFilterStr、SetFilterStr"), std::string::npos) << refused.Err;
    TRun list = Cli({"plugin", "list"});
    // list appends the row's state, here ok.
    EXPECT_EQ(list.Out, "分组分布\t1.0.1\tNorvale\t" + shipped + "\tok\n");

    // Five parts are joined by ";" and BEL. The same text goes once to the built-in kind inside a
    // .flt file and once to the plug-in under its registered name.
    const std::string settings = "E|0-1;\x07S|0-0;\x07"
                                 "00000111| 00000111| 00000011| 00011111| 00111111| 11111111| 11111111| 11111111| ;\x07"
                                 "nnnnnYYnn:5.0~20.0|0.0~30.0;\x07YYYnnnnnn:40~80|20~90";
    test::WriteBytes(dir.File("g.flt"), Utf8ToGb("[过滤]\r\n媒体命中分组分布过滤=" + settings + "\r\n"));
    test::WriteBytes(dir.File("plugin.zcp"), Utf8ToGb("[过滤]\r\n分组分布=" + settings + "\r\n"));
    test::WriteBytes(dir.File("file.zcp"), Utf8ToGb("[过滤]\r\n批量分组分布过滤=0-0|" + dir.File("g.flt") + "\r\n"));
    // All 4^8 = 65536 bets, so both routes judge every bet.
    ASSERT_EQ(Cli({"generate", "--chip", "(0123)(0123)(0123)(0123)(0123)(0123)(0123)(0123)", dir.File("all.zsf")}).Code,
              0);
    TRun viaPlugin = Cli({"filter", "--project", dir.File("plugin.zcp"), dir.File("all.zsf"), dir.File("p.txt")});
    ASSERT_EQ(viaPlugin.Code, 0) << viaPlugin.Err;
    TRun viaFile = Cli({"filter", "--project", dir.File("file.zcp"), dir.File("all.zsf"), dir.File("f.txt")});
    ASSERT_EQ(viaFile.Code, 0) << viaFile.Err;
    // Equal reports and equal kept files show that the plug-in and the built-in reading agree.
    EXPECT_EQ(viaPlugin.Out, viaFile.Out);
    EXPECT_EQ(test::ReadBytes(dir.File("p.txt")), test::ReadBytes(dir.File("f.txt")));
    TRun explain = Cli({"explain", "--project", dir.File("plugin.zcp"), "00000000"});
    // The condition's value and count for 00000000 are fixed, and the bet ends up removed.
    EXPECT_NE(explain.Out.find("nnnnnYYnn:5.0~20.0|0.0~30.0\t37.5\t2\n"), std::string::npos) << explain.Out;
    EXPECT_NE(explain.Out.find("remove\n"), std::string::npos);

    // A plug-in library named from elsewhere is refused with a message, not loaded.
    TRun elsewhere = Cli({"filter", "--project", dir.File("plugin.zcp"), "--plugin-dir", dir.File("none"),
                          dir.File("all.zsf"), dir.File("x.txt")});
    EXPECT_EQ(elsewhere.Code, 1);
    EXPECT_NE(elsewhere.Err.find("不在程序的插件目录中"), std::string::npos) << elsewhere.Err;

    // Removing by name empties the list. A second removal finds nothing and gives exit 1.
    ASSERT_EQ(Cli({"plugin", "remove", "分组分布"}).Code, 0);
    EXPECT_EQ(Cli({"plugin", "list"}).Out, "");
    EXPECT_EQ(Cli({"plugin", "remove", "分组分布"}).Code, 1);
    ::unsetenv("QDG_DATA_DIR");
}

// The shipped plug-in is registered on the command line's first use too, not
// only by the window's first start; a user who removes it keeps it removed.
TEST(FilterCommandsTest, TheShippedPluginIsRegisteredOnFirstUse) {
    test::TTempDir dir;
    ::setenv("QDG_DATA_DIR", dir.File("fresh").c_str(), 1);
    const std::string shipped = TShareFunc::ProgramDir() + "Com/Flt/groupspread.so";
    // With a fresh data directory, the first plugin command registers the shipped library by
    // itself.
    EXPECT_EQ(Cli({"plugin", "list"}).Out, "分组分布\t1.0.1\tNorvale\t" + shipped + "\tok\n");
    ASSERT_EQ(Cli({"plugin", "remove", "分组分布"}).Code, 0);
    // The removal is kept in the data directory, so the next command does not register the library
    // again.
    EXPECT_EQ(Cli({"plugin", "list"}).Out, "");
    ::unsetenv("QDG_DATA_DIR");
}

// Each registered row shows its real state, looked at without loading it.
TEST(FilterCommandsTest, PluginListShowsEachRowsRealState) {
    test::TTempDir dir;
    ::setenv("QDG_DATA_DIR", dir.File("data").c_str(), 1);
    // The first command auto-registers the shipped plug-in. Removing it leaves only the rows
    // written to qdg.ini below.
    ASSERT_EQ(Cli({"plugin", "remove", "分组分布"}).Code, 0); // the shipped one, registered on first use
    std::filesystem::create_directories(dir.File("data/Com/Flt"));
    test::WriteBytes(dir.File("data/Com/Flt/text.so"), "just text");
    std::filesystem::copy_file("/bin/true", dir.File("data/Com/Flt/program.so")); // an ELF object of no plug-in
    // A plug-in that names itself but cannot execute; a blank line before it hides it from no one.
    std::filesystem::copy_file(std::string(QDG_TEST_PLUGINS) + "/qdg_test_plugin0.so",
                               dir.File("data/Com/Flt/noexec.so"));
    // Each row holds three "&_&"-separated fields ending in the library path. The file is written
    // in GB encoding, like the projects.
    test::WriteBytes(dir.File("data/qdg.ini"),
                     Utf8ToGb("[过滤插件]\r\n甲=1&_&x&_&" + dir.File("data/Com/Flt/gone.so") + "\r\n乙=1&_&x&_&" +
                              dir.File("data/Com/Flt/text.so") + "\r\n丙=1&_&x&_&" +
                              dir.File("data/Com/Flt/program.so") + "\r\n\r\n丁=1&_&x&_&" +
                              dir.File("data/Com/Flt/noexec.so") + "\r\n"));
    // Four states are told apart: a missing file, a file that is not a library, and two loadable
    // objects that lack the entry points.
    const std::string out = Cli({"plugin", "list"}).Out;
    EXPECT_NE(out.find("noexec.so\tlacks entry points\n"), std::string::npos) << out;
    EXPECT_NE(out.find("gone.so\tmissing\n"), std::string::npos) << out;
    EXPECT_NE(out.find("text.so\tnot a library\n"), std::string::npos) << out;
    EXPECT_NE(out.find("program.so\tlacks entry points\n"), std::string::npos) << out;
    // A filter of a missing library says it is missing, not that it is elsewhere.
    test::WriteBytes(dir.File("p.zcp"), Utf8ToGb("[过滤]\r\n甲=x\r\n"));
    const TRun run = Cli({"explain", "--project", dir.File("p.zcp"), "00000000"});
    EXPECT_NE(run.Err.find("不存在"), std::string::npos) << run.Err;
    ::unsetenv("QDG_DATA_DIR");
}

TEST(FilterCommandsTest, ValidatePrintsWhatTheWindowReports) {
    test::TTempDir dir;
    const std::string project = dir.File("p.zcp");
    test::WriteBytes(project, Utf8ToGb(kProject));
    // Mode one prints a row per kind and an indented row per condition with its value and verdict.
    // 21331203 has one 0, and its goals at positions 1, 3, 5 and 7 sum to 2+3+1+0 = 6.
    TRun one = Cli({"validate", "--project", project, "--mode", "one", "--bet", "21331203"});
    ASSERT_EQ(one.Code, 0) << one.Err;
    EXPECT_EQ(one.Out, "21331203\t常用过滤\t0\t0\t0\n\t进0球个数:1~4\t1\t对\n\t断点数:4~7\t6\t对\n"
                       "21331203\t号码和值过滤\t0\t0\t0\n\tK|进球和值:YnYnYnYn:0~6\t6\t对\n校验注数：1\n");
    // The removed bets are exactly those filter --removed writes; each has a failing line.
    TRun removed = Cli({"validate", "--project", project, "--mode", "removed", "--report", dir.File("r.htm")});
    ASSERT_EQ(removed.Code, 0) << removed.Err;
    TRun run = Cli({"run", project, dir.File("kept.txt"), "--removed", dir.File("removed.txt")});
    ASSERT_EQ(run.Code, 0) << run.Err;
    const std::string removedBets = test::ReadBytes(dir.File("removed.txt"));
    const auto lines = std::count(removedBets.begin(), removedBets.end(), '\n');
    EXPECT_NE(removed.Out.find("校验注数：" + std::to_string(lines) + "\n"), std::string::npos) << removed.Out;
    // The report is GB-encoded HTML and is converted back before its start is compared.
    EXPECT_EQ(GbToUtf8(test::ReadBytes(dir.File("r.htm"))).rfind("<head><title>Quadrigo过滤校验结果</title>", 0), 0U);

    // Past draws from a database: one row per drawn issue, a total row.
    TdmLottery dm;
    ASSERT_TRUE(dm.OpenDatabase(dir.File("d.db")));
    // 2026150 has an empty result, so it is not a drawn issue.
    ASSERT_TRUE(dm.Exec("INSERT INTO FL_Issue (LotIssue, Result) VALUES ('2026148', '21331203'), "
                        "('2026149', '33333333'), ('2026150', '')"));
    // Of the three issues, only the two drawn ones get rows, followed by a total row.
    TRun history = Cli({"validate", "--project", project, "--mode", "history", "--db", dir.File("d.db"), "--issues",
                        "3", "--report", dir.File("h.htm")});
    ASSERT_EQ(history.Code, 0) << history.Err;
    EXPECT_EQ(history.Out, "期号\t开奖号码\t常用过滤\t号码和值过滤\t总容错\n2026148\t21331203\t√\t√\t0\n"
                           "2026149\t33333333\t2\t×\t3\n合计\t2 期\t2\t1\t3\n");
    // With --issues 1 the one issue taken has no result, leaving nothing to check, so the command
    // fails.
    TRun none = Cli({"validate", "--project", project, "--mode", "history", "--db", dir.File("d.db"), "--issues", "1"});
    EXPECT_EQ(none.Code, 1);
    EXPECT_NE(none.Err.find("没有已开奖的期号"), std::string::npos) << none.Err;
}

TEST(FilterCommandsTest, CoverReportsWhatAShrunkSetGuarantees) {
    test::TTempDir dir;
    // The first four positions take every value and the rest are 0, giving 4^4 = 256 bets.
    ASSERT_EQ(Cli({"generate", "--chip", "(0123)(0123)(0123)(0123)0000", dir.File("all.txt")}).Code, 0);
    test::WriteBytes(dir.File("one.txt"), "00000000\r\n");
    TRun r = Cli({"cover", dir.File("one.txt"), dir.File("all.txt"), "--want", "6", "--report", dir.File("c.htm")});
    ASSERT_EQ(r.Code, 0) << r.Err;
    // 256 bets around 00000000: 1 at 8 hits, 12 at 7, 54 at 6, 108 at 5, 81 at 4.
    EXPECT_EQ(r.Out.substr(0, r.Out.find("低于")),
              "命中8=1\n命中7=12\n命中6=54\n命中5=108\n命中4及以下=81\n保证=中8保4\n");
    // With --want 6, every bet with 5 hits or fewer falls below the guarantee: 108 + 81 = 189.
    EXPECT_NE(r.Out.find("低于中8保6=189\n"), std::string::npos) << r.Out;
    // Seven summary lines come first, then at most ten of the 189 bets below the wanted level.
    EXPECT_EQ(std::count(r.Out.begin(), r.Out.end(), '\n'), 7 + 10) << "the first ten below are listed";
    EXPECT_NE(GbToUtf8(test::ReadBytes(dir.File("c.htm"))).find("保证：中8保4"), std::string::npos);
    test::WriteBytes(dir.File("empty.txt"), "");
    // An empty set to cover against gives exit 1.
    EXPECT_EQ(Cli({"cover", dir.File("one.txt"), dir.File("empty.txt")}).Code, 1);
}

TEST(FilterCommandsTest, BatchRunsTheProjectsOfAListAndWritesWholeOrNothing) {
    test::TTempDir dir;
    test::WriteBytes(dir.File("a.zcp"), Utf8ToGb("[过滤]\r\n定位过滤=D|0*******\r\n"));
    test::WriteBytes(dir.File("b.zcp"), Utf8ToGb("[过滤]\r\n定位过滤=D|*0******\r\n"));
    // E|0-1 heads the list, and each following line ends with a project path.
    test::WriteBytes(dir.File("l.zcb"), Utf8ToGb("E|0-1\r\n@1 1 --- --- " + dir.File("a.zcp") + "\r\n@1 1 --- --- " +
                                                 dir.File("b.zcp") + "\r\n"));
    test::WriteBytes(dir.File("in.txt"), "(01)(01)000000\r\n");
    // (01)(01)000000 gives four bets. Only 00000000 has 0 in both the first and second positions,
    // and it alone is removed, which is consistent with one failing project being allowed but not
    // two.
    TRun r = Cli({"batch", dir.File("l.zcb"), dir.File("in.txt"), dir.File("out.txt"), "--removed", dir.File("r.txt")});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out.rfind("过滤前为：4 注。\n过滤后为：3 注。", 0), 0U) << r.Out;
    EXPECT_EQ(test::ReadBytes(dir.File("r.txt")), "00000000\r\n");
    // A list that names a missing project writes nothing.
    test::WriteBytes(dir.File("bad.zcb"), dir.File("gone.zcp") + "\r\n");
    TRun bad = Cli({"batch", dir.File("bad.zcb"), dir.File("in.txt"), dir.File("none.txt")});
    EXPECT_EQ(bad.Code, 1);
    EXPECT_NE(bad.Err.find(dir.File("gone.zcp")), std::string::npos) << bad.Err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("none.txt")));
}

} // namespace
} // namespace qdg::cli
