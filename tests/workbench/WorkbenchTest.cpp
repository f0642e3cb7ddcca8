// The use-cases without Qt, on a small database and the loopback test
// service, each beside the same request through qdg-cli: what the workbench
// answers is what the command line prints.
#include "workbench/Workbench.h"

#include "config/ExtIniFile.h"
#include "config/LotteryInit.h"
#include "config/SettingsKeys.h"
#include "core/Encoding.h"
#include "core/ShareFunc.h"
#include "data/DataModule.h"
#include "filters/CurBet.h"
#include "filters/FilterFactory.h"
#include "project/Project.h"
#include "support/CliRun.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <numeric>

namespace qdg {
namespace {

using test::Cli;

// The sixteen score cells of one match, each at `odds(h, a)`.
template <typename F> std::string Scores(F odds) {
    std::string s;
    for (int h = 0; h < 4; ++h)
        for (int a = 0; a < 4; ++a)
            s += std::to_string(h) + ":" + std::to_string(a) + "-" + std::to_string(odds(h, a)) + ",";
    return s;
}

// Three drawn issues with prizes and the issue on sale, all with score and
// goal odds; the data folder (settings, downloads) is this test's own.
class WorkbenchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.OpenDatabase(dbFile));
        const std::string score = Scores([](int h, int a) { return 10 * h + a + 2; }) + ";" +
                                  Scores([](int h, int a) { return 3 * a + h + 5; }) + ";" +
                                  Scores([](int, int) { return 20; }) + ";" + Scores([](int, int) { return 20; });
        const std::string goals = "1.8,2,3,4;2.4,3.5,3,4;3,2,4,6;1,2,3,4;2,2,2,2;2,2,2,2;2,2,2,2;2,2,2,2";
        std::string sql;
        for (const auto& [issue, result] : std::vector<std::pair<std::string, std::string>>{
                 {"2026001", "00000000"}, {"2026002", "00000003"}, {"2026003", "11111111"}, {"2026004", ""}})
            sql += "INSERT INTO FL_Issue (LotIssue, Result, Bonus1, Bonus2) VALUES ('" + issue + "', '" + result +
                   "', 1000, 10)\nINSERT INTO FL_Bet310 (LotIssue, BetScore, BetJqs) VALUES ('" + issue + "', '" +
                   score + "', '" + goals + "')\n";
        test::WriteBytes(dir.File("s.sql"), sql);
        TdmLottery::TScriptResult ran;
        ASSERT_TRUE(bench.RunStatements(dir.File("s.sql"), ran));
        ASSERT_TRUE(ran.Failed.empty() && ran.Committed) << ran.Committed.Message();
    }
    TWorkbenchPlaces Places() const {
        const std::string data = TShareFunc::DataFolder();
        return {TShareFunc::AppPath(""), data + "Com/Flt/", data + "Download/", dir.Path()};
    }

    test::TTempDir dir;
    test::TScopedEnv dataDir{"QDG_DATA_DIR", dir.Path()};
    const std::string dbFile = dir.File("qdg.db");
    TdmLottery db;
    TFixedAnswers noOne{false, false};
    TWorkbench bench{&db, nullptr, Places(), noOne};
};

// The chain of a project file, attached to the database for `issue`.
void LoadChain(TFilterFactory& chain, TdmLottery& db, const std::string& project) {
    chain.Data = {&db, "2026004"};
    ASSERT_TRUE(TProject::LoadFilterSet(project, chain));
}

TEST_F(WorkbenchTest, ABacktestAnswersWhatTheCommandLinePrints) {
    const std::string project = dir.File("p.zcp");
    test::WriteBytes(project,
                     Utf8ToGb("[投注]\r\n彩票期号=2026004\r\n[过滤]\r\n号码和值过滤=进球和值:YYYYYYYY:0~1\r\n"));
    TFilterFactory chain;
    LoadChain(chain, db, project);
    TBacktestRequest request;
    request.Space.assign(kSingleBetCount, 1);
    request.Last = 3;
    request.Options.Random = 50;
    request.Options.Seed = 3;
    TBacktestResult result;
    ASSERT_TRUE(bench.Backtest(chain, request, result));
    ASSERT_EQ(result.Issues.size(), 3u);
    // The same strategy on the same range: the log beside the database counts it once.
    const test::TRun cli = Cli({"backtest", "--project", project, "--db", dbFile, "--last", "3", "--random", "50",
                                "--seed", "3", "--whole-space"});
    ASSERT_EQ(cli.Code, 0) << cli.Err;
    EXPECT_EQ(cli.Out, TBacktestReport::Text(result));
    EXPECT_NE(cli.Out.find("本区间已回测=1 个不同策略"), std::string::npos) << cli.Out;

    // A filter that cannot be prepared: qdg-cli asks no one and names it; the
    // window's "no" ends the run the same way; its "yes" runs without it.
    test::WriteBytes(project, Utf8ToGb("[投注]\r\n彩票期号=2026004\r\n[过滤]\r\n号码和值过滤=进球和值:YYYYYYYY:x~1\r\n"
                                       "常用过滤=进球和值:0~1\r\n"));
    const test::TRun refused = Cli({"backtest", "--project", project, "--db", dbFile, "--last", "3", "--whole-space"});
    EXPECT_EQ(refused.Code, 1);
    TFilterFactory bad;
    LoadChain(bad, db, project);
    const TStatus declined = bench.Backtest(bad, request, result);
    EXPECT_EQ(declined.Kind(), TErrorKind::Cancelled);
    EXPECT_EQ(refused.Err, declined.Message() + "\n");
    EXPECT_NE(declined.Message().find("号码和值过滤 过滤条件设置错误"), std::string::npos) << declined.Message();
    TFixedAnswers yes(true, false);
    TFilterFactory letGo;
    LoadChain(letGo, db, project);
    EXPECT_TRUE(TWorkbench(&db, nullptr, Places(), yes).Backtest(letGo, request, result));
    EXPECT_EQ(yes.Asked().size(), 1u);
}

TEST_F(WorkbenchTest, EverySortOrdersAsTheCommandLineDoes) {
    test::WriteBytes(dir.File("r.txt"), "30000000\r\n00000000\r\n10000000\r\n(01)0000000\r\n01230123\r\n33333333\r\n"
                                        "21000000\r\n00100000\r\n");
    for (int tag : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 21, 22}) {
        SCOPED_TRACE(tag);
        TChipStream stream(TBlockFile::InMemory());
        ASSERT_TRUE(stream.LoadFromFile(dir.File("r.txt")));
        const TSortOutcome sorted = bench.Sort(stream, tag, "2026004");
        ASSERT_TRUE(sorted.Ok()) << static_cast<int>(sorted.Problem) << sorted.Status.Message();
        ASSERT_TRUE(stream.SaveToFile(dir.File("bench.txt")));
        const test::TRun cli = Cli({"sort", "--tag", std::to_string(tag), "--issue", "2026004", "--db", dbFile,
                                    dir.File("r.txt"), dir.File("cli.txt")});
        ASSERT_EQ(cli.Code, 0) << cli.Err;
        EXPECT_EQ(test::ReadBytes(dir.File("cli.txt")), test::ReadBytes(dir.File("bench.txt")));
    }
    // The first match's score odds decide tag 3 among these: 0:0 at 2, 1:0 at 12, 3:0 at 32.
    TChipStream three(TBlockFile::InMemory());
    ASSERT_TRUE(three.SetText("30000000\r\n00000000\r\n10000000", 3));
    ASSERT_TRUE(bench.Sort(three, 3, "2026004").Ok());
    std::string text;
    ASSERT_TRUE(three.GetText(text));
    EXPECT_EQ(text, "00000000\r\n10000000\r\n30000000\r\n");

    // What stops a sort, typed, and the command line's refusal for each.
    TChipStream stream(TBlockFile::InMemory());
    ASSERT_TRUE(stream.LoadFromFile(dir.File("r.txt")));
    TdmLottery empty;
    ASSERT_TRUE(empty.OpenDatabase(dir.File("empty.db")));
    TFixedAnswers none(false, false);
    const TWorkbench withoutOdds(&empty, nullptr, Places(), none);
    const TWorkbench withoutDb(nullptr, nullptr, Places(), none);
    struct TCase {
        const TWorkbench* Bench;
        int Tag;
        const char* Issue;
        TSortProblem Problem;
        std::vector<std::string> Args;
    };
    const std::vector<TCase> cases = {
        {&bench, 2, "2026004", TSortProblem::BadTag, {"--tag", "2"}},
        {&bench, 3, "", TSortProblem::NoIssue, {"--tag", "3"}},
        {&withoutDb, 3, "2026004", TSortProblem::NoDatabase, {}},
        {&withoutOdds,
         7,
         "2026004",
         TSortProblem::NoOdds,
         {"--tag", "7", "--issue", "2026004", "--db", dir.File("empty.db")}},
        {&withoutOdds,
         12,
         "2026004",
         TSortProblem::NoChances,
         {"--tag", "12", "--issue", "2026004", "--db", dir.File("empty.db")}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Tag);
        EXPECT_EQ(c.Bench->Sort(stream, c.Tag, c.Issue).Problem, c.Problem);
        if (c.Args.empty()) continue;
        std::vector<std::string> args{"sort"};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        args.insert(args.end(), {dir.File("r.txt"), dir.File("x.txt")});
        EXPECT_EQ(Cli(args).Code, 1);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("x.txt")));
}

// The bets of a compound bet, and the same counted per line as a back-test's input space.
TEST_F(WorkbenchTest, BetsAndTheirSpace) {
    TChipStream stream(TBlockFile::InMemory());
    TChip chip(stream, TShareFunc::AppPath("Matrix/"));
    chip.ChipText = "01,0,0,0,0,0,0,23";
    chip.ChipMode = kChipModes[0];
    std::int64_t count = 0;
    ASSERT_TRUE(TWorkbench::Generate(chip, count));
    EXPECT_EQ(count, 4);
    std::vector<std::uint32_t> space;
    ASSERT_TRUE(TWorkbench::BetSpace(chip, space));
    ASSERT_EQ(space.size(), static_cast<std::size_t>(kSingleBetCount));
    EXPECT_EQ(std::accumulate(space.begin(), space.end(), 0u), 4u);
    EXPECT_EQ(space[static_cast<std::size_t>(TCurBet::FromText("10000003").Index)], 1u);
    chip.ChipText = "0,0,0"; // too short: refused with the reason
    const TStatus refused = TWorkbench::Generate(chip, count);
    EXPECT_EQ(refused.Kind(), TErrorKind::Format);
    EXPECT_FALSE(refused.Message().empty());
}

// The selection by chance keeps the most probable lines, each once, as qdg-cli does.
TEST_F(WorkbenchTest, ASelectionByChanceKeepsTheMostProbableLines) {
    test::WriteBytes(dir.File("r.txt"), "30000000\r\n00000000\r\n(01)0000000\r\n33333333\r\n21000000\r\n");
    const TLineChances chances = bench.Chances("2026004");
    ASSERT_TRUE(chances.Known());
    for (const TChanceSelection& how : {TChanceSelection{2, 0}, TChanceSelection{0, 0.5}}) {
        SCOPED_TRACE(how.Keep);
        TChipStream stream(TBlockFile::InMemory());
        ASSERT_TRUE(stream.LoadFromFile(dir.File("r.txt")));
        std::vector<int> chosen;
        ASSERT_TRUE(TWorkbench::SelectByChance(stream, chances, how, &chosen));
        ASSERT_FALSE(chosen.empty());
        for (std::size_t i = 1; i < chosen.size(); ++i)
            EXPECT_GE(chances.Of(chosen[i - 1]), chances.Of(chosen[i])) << "most probable first";
        if (how.Keep) {
            EXPECT_EQ(chosen.size(), 2u);
        }
        EXPECT_EQ(stream.ChipTotal(), static_cast<std::int32_t>(chosen.size()));
        ASSERT_TRUE(stream.SaveToFile(dir.File("bench.txt")));
        std::vector<std::string> args{"select", "--issue", "2026004", "--db", dbFile};
        if (how.Keep)
            args.insert(args.end(), {"--keep", std::to_string(how.Keep)});
        else
            args.insert(args.end(), {"--reach", "50"});
        args.insert(args.end(), {dir.File("r.txt"), dir.File("cli.txt")});
        const test::TRun cli = Cli(args);
        ASSERT_EQ(cli.Code, 0) << cli.Err;
        EXPECT_EQ(test::ReadBytes(dir.File("cli.txt")), test::ReadBytes(dir.File("bench.txt")));
    }
    // The first match's odds make 00000000 the most probable of these lines.
    TChipStream one(TBlockFile::InMemory());
    ASSERT_TRUE(one.LoadFromFile(dir.File("r.txt")));
    ASSERT_TRUE(TWorkbench::SelectByChance(one, chances, {1, 0}));
    std::string text;
    ASSERT_TRUE(one.GetText(text));
    EXPECT_EQ(text, "00000000\r\n");
    EXPECT_FALSE(TWorkbench::SelectByChance(one, TLineChances(), {1, 0})) << "no odds, no selection";
    EXPECT_EQ(Cli({"select", "--issue", "2026004", "--db", dbFile, dir.File("r.txt"), dir.File("x.txt")}).Code, 1);
}

// A shrink keeps the bets before it as the coverage report's reference,
// for as long as the results are the shrunk ones; qdg-cli shrinks alike.
TEST_F(WorkbenchTest, AShrinkKeepsItsReferenceWhileTheResultsStayShrunk) {
    test::WriteBytes(dir.File("in.txt"), "(01)(01)(01)00000\r\n");
    TChipStream results(TBlockFile::InMemory());
    ASSERT_TRUE(results.LoadFromFile(dir.File("in.txt")));
    TChip chip(results, TShareFunc::AppPath("Matrix/"));
    const TShrinkOutcome shrunk = bench.Shrink(chip, 101, true); // the free shrink, 中8保7
    ASSERT_TRUE(shrunk.Status) << shrunk.Message();
    EXPECT_EQ(shrunk.Before, 8);
    EXPECT_LT(shrunk.Kept, 8);
    EXPECT_EQ(bench.ShrinkWanted(), 7);
    ASSERT_TRUE(results.SaveToFile(dir.File("bench.txt")));
    const test::TRun cli = Cli({"shrink", "--code", "101", dir.File("in.txt"), dir.File("cli.txt")});
    ASSERT_EQ(cli.Code, 0) << cli.Err;
    EXPECT_EQ(cli.Out, "缩水处理前：8 注\n缩水处理后：" + std::to_string(shrunk.Kept) + " 注\n");
    EXPECT_EQ(test::ReadBytes(dir.File("cli.txt")), test::ReadBytes(dir.File("bench.txt")));

    ASSERT_EQ(bench.ShrinkReference(results), TShrinkReference::Current);
    TChipStream before(TBlockFile::InMemory());
    ASSERT_TRUE(before.LoadFromFile(bench.ShrinkReferenceFile()));
    TCoverage::TReport report;
    ASSERT_TRUE(TWorkbench::Coverage(results, before, bench.ShrinkWanted(), report));
    EXPECT_EQ(report.Total, 8);
    EXPECT_EQ(report.BelowWanted, 0) << "every bet before the shrink keeps 7 hits";

    // Changed results: the reference no longer belongs to them and goes.
    ASSERT_TRUE(results.SetText("00000000", 1));
    EXPECT_EQ(bench.ShrinkReference(results), TShrinkReference::Stale);
    EXPECT_FALSE(std::filesystem::exists(bench.ShrinkReferenceFile()));
    EXPECT_EQ(bench.ShrinkReference(results), TShrinkReference::None);
}

// The update list of the loopback service: one statement file, and a plug-in
// over https that no one can serve (the consent is asked before the download).
class OddsUpdateTest : public WorkbenchTest {
protected:
    void SetUp() override {
        WorkbenchTest::SetUp();
        server.Set("/odds.sql", {200, "INSERT INTO FL_MediaCommend (flid, MediaName, Commend) VALUES ('2026004', "
                                      "'体坛', '01230123')\n"});
        server.Set("/api/Update.jsp",
                   {200, "<?xml version=\"1.0\"?><DATAPACKET><ROWDATA><ROW DataType=\"1\" UpdateURL=\"" +
                             server.Base() +
                             "odds.sql\" LocalPath=\"odds.sql\"/><ROW DataType=\"2\" "
                             "UpdateURL=\"https://127.0.0.1:1/q.so\" LocalPath=\"q.so\"/></ROWDATA></DATAPACKET>"});
        ASSERT_TRUE(YmdToDay("20260501", start));
        ASSERT_TRUE(YmdToDay("20260502", end));
    }
    // The update through the workbench, finished with the settings file of the data folder.
    TOddsOutcome Update(TFixedAnswers& answers) {
        TExtIniFile ini(TShareFunc::DataFolder() + "qdg.ini");
        TWorkbench own(&db, &ini, Places(), answers);
        THttpClient http;
        TDataService service = own.Service(http, server.Base());
        TOddsOutcome outcome = own.UpdateOdds(service, db, start, end);
        own.FinishOdds(outcome, end);
        return outcome;
    }
    std::string LastUpdate() const {
        return ReadSetting(TExtIniFile(TShareFunc::DataFolder() + "qdg.ini"), keys::LastUpdate);
    }
    test::TRun CliUpdate(bool consent) {
        std::vector<std::string> args{"net",  "odds",   "--url",    server.Base(), "--db",
                                      dbFile, "--from", "20260501", "--to",        "20260502"};
        if (consent) args.push_back("--accept-plugins");
        return Cli(args);
    }

    test::TTestHttpServer server;
    int start = 0, end = 0;
};

// What the command line prints of the problems: one "qdg-cli: " line each.
std::string ProblemLines(const std::vector<std::string>& problems) {
    std::string out;
    for (const std::string& p : problems)
        out += "qdg-cli: " + p + "\n";
    return test::SteadyText(out);
}

TEST_F(OddsUpdateTest, ConsentAndTheSettingsWriteAsTheCommandLineDoes) {
    for (bool consent : {false, true}) {
        SCOPED_TRACE(consent);
        TFixedAnswers answers(false, consent);
        const TOddsOutcome outcome = Update(answers);
        ASSERT_TRUE(outcome.Status) << outcome.Status.Message();
        // Asked about the plug-in either way; a "yes" downloads it, which fails here.
        EXPECT_EQ(answers.Asked().size(), 1u);
        ASSERT_EQ(outcome.Report.Problems.size(), 1u);
        EXPECT_NE(outcome.Report.Problems[0].find(consent ? "连接" : "需要用户确认"), std::string::npos)
            << outcome.Report.Problems[0];
        EXPECT_FALSE(outcome.Finish.Applied);
        EXPECT_EQ(LastUpdate(), "") << "not a whole update";
        const test::TRun cli = CliUpdate(consent);
        EXPECT_EQ(cli.Code, 1);
        EXPECT_EQ(test::SteadyText(cli.Err), ProblemLines(outcome.Report.Problems));
        EXPECT_EQ(cli.Out.find("下载成功"), std::string::npos);
        EXPECT_EQ(LastUpdate(), "");
    }

    // Without the plug-in the update is whole and the date moves on; when the
    // settings file cannot be written, both say so and neither says success.
    server.Set("/api/Update.jsp",
               {200, "<?xml version=\"1.0\"?><DATAPACKET><ROWDATA><ROW DataType=\"1\" UpdateURL=\"" + server.Base() +
                         "odds.sql\" LocalPath=\"odds.sql\"/></ROWDATA></DATAPACKET>"});
    TFixedAnswers answers(false, false);
    TOddsOutcome whole = Update(answers);
    EXPECT_TRUE(whole.Finish.Applied);
    EXPECT_EQ(LastUpdate(), DayToYmd(end));
    {
        // The next smart range starts the day after, for the window and qdg-cli alike.
        TExtIniFile ini(TShareFunc::DataFolder() + "qdg.ini");
        int from = 0, to = 0;
        TWorkbench(&db, &ini, Places(), answers).OddsRange(TUpdateRange::Smart, end + 10, from, to);
        EXPECT_EQ(from, end + 1);
        EXPECT_EQ(to, end + 10);
    }
    const test::TRun cli = CliUpdate(false);
    EXPECT_EQ(cli.Code, 0) << cli.Err;
    EXPECT_NE(cli.Out.find("恭喜，本次赔率及媒体数据下载成功！"), std::string::npos);

    std::filesystem::remove(TShareFunc::DataFolder() + "qdg.ini");
    std::filesystem::create_directory(TShareFunc::DataFolder() + "qdg.ini"); // cannot be written as a file
    TOddsOutcome unsaved = Update(answers);
    ASSERT_EQ(unsaved.Report.Problems.size(), 1u);
    EXPECT_NE(unsaved.Report.Problems[0].find("上次更新日期未能保存"), std::string::npos);
    const test::TRun failed = CliUpdate(false);
    EXPECT_EQ(failed.Code, 1);
    EXPECT_EQ(failed.Out.find("下载成功"), std::string::npos) << "no success beside a problem";
    EXPECT_EQ(failed.Err, ProblemLines(unsaved.Report.Problems));

    // No settings file at all: nothing registered, no date kept, said.
    TWorkbench bare(&db, nullptr, Places(), answers);
    THttpClient http;
    TDataService service = bare.Service(http, server.Base());
    TOddsOutcome noSettings = bare.UpdateOdds(service, db, start, end);
    bare.FinishOdds(noSettings, end);
    EXPECT_FALSE(noSettings.Finish.Applied);
    EXPECT_EQ(noSettings.Report.Problems.size(), 1u);
}

TEST_F(OddsUpdateTest, IssuesScriptsAndTheFilterRunWithoutQt) {
    server.Set("/issues.sql", {200, "INSERT INTO FL_Issue (flid, Result) VALUES ('2026005', '')\n"});
    server.Set("/api/DownIssue.jsp", {200, server.Base() + "issues.sql"});
    server.Set("/data/zc/match.sql", {200, "INSERT INTO FT_Teams (TeamID, TeamName) VALUES (1, 'Arsenal')\n"});
    THttpClient http;
    TDataService service = bench.Service(http, server.Base());
    TDataService::TIssueReport issues;
    ASSERT_TRUE(bench.DownloadIssues(service, db, issues));
    EXPECT_EQ(issues.Applied, 1);
    EXPECT_EQ(db.QueryStr("SELECT COUNT(*) FROM FL_Issue WHERE LotIssue = '2026005'", ""), "1");
    TdmLottery::TScriptResult script;
    ASSERT_TRUE(bench.RunScript(service, db, kMatchScriptPath, script));
    EXPECT_EQ(script.Ran, 1);

    // The filter run: a declined question names the filter and changes nothing.
    const std::string project = dir.File("f.zcp");
    test::WriteBytes(project, Utf8ToGb("[过滤]\r\n号码和值过滤=进球和值:YYYYYYYY:x~1\r\n常用过滤=进球和值:0~1\r\n"));
    TFilterFactory chain;
    LoadChain(chain, db, project);
    TChipStream bets(TBlockFile::InMemory()), removed(TBlockFile::InMemory());
    ASSERT_TRUE(bets.SetText("00000000\r\n00000001\r\n33333333", 3));
    const TFilterOutcome refused = bench.Filter(bets, chain, removed, "3");
    EXPECT_NE(refused.Unprepared.find("号码和值过滤 过滤条件设置错误"), std::string::npos) << refused.Unprepared;
    EXPECT_EQ(bets.ChipTotal(), 3);
    TFixedAnswers yes(true, false);
    TFilterFactory again;
    LoadChain(again, db, project);
    const TFilterOutcome ran = TWorkbench(&db, nullptr, Places(), yes).Filter(bets, again, removed, "3");
    EXPECT_TRUE(ran.Unprepared.empty());
    EXPECT_TRUE(ran.Run.Completed);
    EXPECT_EQ(bets.ChipTotal(), 2) << "the common filter alone keeps sums 0 and 1";
}

} // namespace
} // namespace qdg
