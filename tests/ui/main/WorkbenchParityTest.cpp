// The same requests through the offscreen window, the workbench and qdg-cli:
// the back-test over the last three issues, the sorts, and the odds update
// with and without the plug-in consent and with a settings file that cannot
// be written. Each must give the same typed answer.
#include "main/MainWindowFixture.h"
#include "ui/net/OnlineUpdate.h"
#include "ui/validation/BacktestWindow.h"

#include "config/ExtIniFile.h"
#include "config/LotteryInit.h"
#include "config/SettingsKeys.h"
#include "support/CliRun.h"
#include "support/ScopedEnv.h"
#include "support/TestHttpServer.h"

#include <QDateEdit>
#include <QMessageBox>
#include <filesystem>

namespace qdg::ui {
namespace {

// Builds 16 entries of the form "h:a-odds,", with home and away goals each running 0 to 3 and odds
// of first*h + a + 2; for example, Scores(10) with h=1 and a=2 adds "1:2-14,", and Scores(0) gives
// a+2 whatever h is.
std::string Scores(int first) {
    std::string s;
    for (int h = 0; h < 4; ++h)
        for (int a = 0; a < 4; ++a)
            s += std::to_string(h) + ":" + std::to_string(a) + "-" + std::to_string(first * h + a + 2) + ",";
    return s;
}

TEST_F(MainWindowTest, BacktestAndSortsAnswerAsTheWorkbenchAndTheCommandLine) {
    test::AddSampleDraws(fx);
    // Gives issue 26100 a result, so it holds a draw alongside the sample draws that the back-test
    // reads.
    ASSERT_TRUE(fx.Data.Exec("UPDATE FL_Issue SET Result = '10000000' WHERE LotIssue = '26100'"));
    // Every issue that has a result gets the same Bonus1 and Bonus2, so prize figures in the
    // reports do not depend on which issue is looked at.
    ASSERT_TRUE(fx.Data.Exec("UPDATE FL_Issue SET Bonus1 = 1000, Bonus2 = 10 WHERE Result <> ''"));
    // The sample issue gets four Scores tables joined by ';' as BetScore, and eight groups of four
    // values as BetJqs.
    ASSERT_TRUE(
        fx.Data.Exec("INSERT INTO FL_Bet310 (LotIssue, BetScore, BetJqs) VALUES (?, ?, ?)",
                     {std::string(test::kSampleIssue), Scores(10) + ";" + Scores(3) + ";" + Scores(0) + ";" + Scores(0),
                      std::string("1.8,2,3,4;2.4,3.5,3,4;3,2,4,6;1,2,3,4;2,2,2,2;2,2,2,2;2,2,2,2;2,2,2,2")}));
    // This is set before any window or chain is built, so all three front ends work on the sample
    // issue.
    fx.Context.CurIssue = test::kSampleIssue;
    TickCommonRow(6, "0", "1"); // 进球和值: keeps the lines of at most one goal

    // The back-test over the whole space, the last three drawn issues.
    Trigger("actBacktest");
    // The back-test window opened by the action is found as a child of the main window; its
    // settings (whole space, 50 randoms, seed 3) mirror the request built below.
    auto* lab = window->findChild<TfrmBacktest*>();
    ASSERT_NE(lab, nullptr);
    lab->WholeSpace()->setChecked(true);
    lab->Randoms()->setValue(50);
    lab->Seed()->setValue(3);
    ASSERT_TRUE(lab->Run());
    // The chain is built from the window's own filters over the same database and issue, so the
    // workbench runs the very conditions the window used.
    TFilterFactory chain(factory.Env());
    chain.Data = {&fx.Data, test::kSampleIssue};
    ASSERT_TRUE(window->Filters()->BuildChain(chain));
    TBacktestRequest request;
    // One entry per single bet, all set, matches the whole-space box ticked in the window.
    request.Space.assign(kSingleBetCount, 1);
    request.Last = 3;
    request.Options.Random = 50;
    request.Options.Seed = 3;
    TBacktestResult bench;
    ASSERT_TRUE(fx.Bench->Backtest(chain, request, bench));
    ASSERT_EQ(bench.Issues.size(), 3u);
    // Reports are compared as printed text, so both results must render identically, not just hold
    // equal numbers.
    EXPECT_EQ(TBacktestReport::Text(lab->Result()), TBacktestReport::Text(bench));

    // The chain is saved as a project file for qdg-cli; the inner block ends the TExtIniFile
    // before qdg-cli reads the file.
    const std::string project = fx.Dir.File("p.zcp");
    {
        TExtIniFile file(project);
        ASSERT_TRUE(chain.SaveToFile(file));
    }
    // qdg-cli gets the same options as flags, and its standard output must equal the workbench
    // report word for word.
    const test::TRun cli = test::Cli({"backtest", "--project", project, "--db", fx.Dir.File("qdg.db"), "--last", "3",
                                      "--whole-space", "--random", "50", "--seed", "3"});
    ASSERT_EQ(cli.Code, 0) << cli.Err;
    EXPECT_EQ(cli.Out, TBacktestReport::Text(bench));
    EXPECT_NE(cli.Out.find("本区间已回测=1 个不同策略"), std::string::npos) << "one strategy, from either front end";

    // The sorts of the results menu (tag 20 + k) against the workbench and qdg-cli (tag k).
    const std::string bets = "30000000\r\n00000000\r\n10000000\r\n01230123\r\n33333333\r\n21000000\r\n00100000\r\n";
    test::WriteBytes(fx.Dir.File("r.txt"), bets);
    // Tag 2 is left out; every other tag listed is run through the window, the workbench and
    // qdg-cli on the same seven bets.
    for (int tag : {1, 3, 4, 5, 6, 7, 8, 9, 10}) {
        SCOPED_TRACE(tag);
        // The window's stream is reloaded every round, so each sort starts from the unsorted bets
        // and not from the previous tag's output.
        ASSERT_TRUE(stream.SetText(bets, 7));
        // Tag 1 triggers actResultSort1, while other tags use 20 + tag; for example, tag 5
        // triggers actResultSort25.
        window->findChild<QAction*>(QStringLiteral("actResultSort%1").arg(tag == 1 ? 1 : 20 + tag))->trigger();
        std::string shown;
        ASSERT_TRUE(stream.GetText(shown));
        // The workbench sorts its own in-memory stream, independent of the window's.
        TChipStream own(TBlockFile::InMemory());
        ASSERT_TRUE(own.SetText(bets, 7));
        ASSERT_TRUE(fx.Bench->Sort(own, tag, test::kSampleIssue).Ok());
        std::string sorted;
        ASSERT_TRUE(own.GetText(sorted));
        EXPECT_EQ(shown, sorted);
        // qdg-cli reads r.txt and writes s.txt; the written bytes must equal the workbench's text.
        const test::TRun line = test::Cli({"sort", "--tag", std::to_string(tag), "--issue", test::kSampleIssue, "--db",
                                           fx.Dir.File("qdg.db"), fx.Dir.File("r.txt"), fx.Dir.File("s.txt")});
        ASSERT_EQ(line.Code, 0) << line.Err;
        EXPECT_EQ(test::ReadBytes(fx.Dir.File("s.txt")), sorted);
    }
}

TEST(WorkbenchParityTest, OddsUpdateAnswersAsTheWorkbenchAndTheCommandLine) {
    test::TUiFixture fx(true);
    // qdg-cli's settings and downloads go where the window's do.
    test::TScopedEnv dataDir("QDG_DATA_DIR", fx.Dir.Path());
    test::TTestHttpServer server;
    // The window, the workbench and qdg-cli all fetch from this loopback server.
    fx.Context.DataUrl = server.Base();
    server.Set("/tips.sql", {200, "INSERT INTO FL_MediaCommend (flid, MediaName, Commend) VALUES ('26101', '球报', "
                                  "'33333333')\n"});
    const std::string tips = "<ROW DataType=\"1\" UpdateURL=\"" + server.Base() + "tips.sql\" LocalPath=\"tips.sql\"/>";
    // Replaces the list served at /api/Update.jsp, so each case can change which files the service
    // offers.
    const auto list = [&](const std::string& rows) {
        server.Set("/api/Update.jsp",
                   {200, "<?xml version=\"1.0\"?><DATAPACKET><ROWDATA>" + rows + "</ROWDATA></DATAPACKET>"});
    };
    // A plug-in over https that no one serves: asked about, then (agreed) not reachable.
    list(tips + "<ROW DataType=\"2\" UpdateURL=\"https://127.0.0.1:1/q.so\" LocalPath=\"q.so\"/>");
    // qdg-cli is given the window's start and end dates as yyyyMMdd, so it covers the same days;
    // consent adds --accept-plugins.
    const auto cliRun = [&](const TfrmMatchUpdate& window, bool consent) {
        std::vector<std::string> args{
            "net",    "odds",
            "--url",  server.Base(),
            "--db",   fx.Dir.File("qdg.db"),
            "--from", window.StartDate()->date().toString(QStringLiteral("yyyyMMdd")).toStdString(),
            "--to",   window.EndDate()->date().toString(QStringLiteral("yyyyMMdd")).toStdString()};
        if (consent) args.push_back("--accept-plugins");
        return test::Cli(args);
    };
    // Each problem becomes a "qdg-cli: " line, the form qdg-cli writes to standard error; passing
    // both sides through SteadyText lets them be compared.
    const auto problemLines = [](const std::vector<std::string>& problems) {
        std::string out;
        for (const std::string& p : problems)
            out += "qdg-cli: " + p + "\n";
        return test::SteadyText(out);
    };
    // Turns a date into a day number through YmdToDay; a failed conversion fails the test and
    // returns 0.
    const auto dayOf = [](const QDate& date) {
        int day = 0;
        EXPECT_TRUE(YmdToDay(date.toString(QStringLiteral("yyyyMMdd")).toStdString(), day));
        return day;
    };
    // Consent is the answer to the plug-in question, Plugin says whether the list offers the https
    // plug-in, and Writable says whether qdg.ini can be written.
    struct TCase {
        bool Consent;
        bool Plugin;
        bool Writable;
    };
    // Refused plug-in, accepted but unreachable plug-in, and no plug-in with unwritable settings;
    // each must yield exactly one problem.
    for (const TCase& c : {TCase{false, true, true}, TCase{true, true, true}, TCase{false, false, false}}) {
        SCOPED_TRACE(std::to_string(c.Consent) + std::to_string(c.Plugin) + std::to_string(c.Writable));
        if (!c.Plugin) list(tips);
        if (!c.Writable) { // the data folder's settings file cannot be written
            // Replacing qdg.ini with a folder that is not empty makes the write of the settings
            // fail.
            std::filesystem::remove(fx.Dir.File("qdg.ini"));
            std::filesystem::create_directory(fx.Dir.File("qdg.ini"));
            test::WriteBytes(fx.Dir.File("qdg.ini/keep"), "x"); // a folder that is not empty stays
        }
        TScriptedAnswers answers;
        TfrmMatchUpdate window(nullptr, *fx.Bench);
        window.ChooseRange(1);
        // An answer is queued only when the plug-in is offered, matching the single question
        // asked.
        if (c.Plugin) answers.Push(c.Consent ? QMessageBox::Yes : QMessageBox::No);
        // Each case ends with one problem, so StartUpdate returns false, yet Status stays ok.
        EXPECT_FALSE(window.StartUpdate());
        const TOddsOutcome& shown = window.Outcome();
        ASSERT_TRUE(shown.Status) << shown.Status.Message();
        EXPECT_EQ(shown.Finish.Applied, !c.Plugin) << "every file applied, only the date not kept";
        ASSERT_EQ(shown.Report.Problems.size(), 1u);
        EXPECT_EQ(answers.LastText().find("恭喜"), std::string::npos) << "never success with a problem";

        // The workbench with the same answer and settings.
        TFixedAnswers fixed(false, c.Consent);
        TWorkbench bench = fx.Bench->AskingThrough(fixed);
        THttpClient http;
        TDataService service = bench.Service(http, server.Base());
        TOddsOutcome outcome =
            bench.UpdateOdds(service, fx.Data, dayOf(window.StartDate()->date()), dayOf(window.EndDate()->date()));
        // FinishOdds is given the window's end day, as the window itself finishes.
        bench.FinishOdds(outcome, dayOf(window.EndDate()->date()));
        EXPECT_EQ(problemLines(outcome.Report.Problems), problemLines(shown.Report.Problems));
        EXPECT_EQ(outcome.Finish.Applied, shown.Finish.Applied);

        // qdg-cli with the matching flag, on the same data folder.
        const test::TRun line = cliRun(window, c.Consent);
        // One problem makes qdg-cli exit with code 1.
        EXPECT_EQ(line.Code, 1);
        EXPECT_EQ(test::SteadyText(line.Err), problemLines(shown.Report.Problems));
        // Only read back when qdg.ini is a file; in the unwritable case it is a folder.
        if (c.Writable) {
            EXPECT_EQ(ReadSetting(TExtIniFile(fx.Dir.File("qdg.ini")), keys::LastUpdate), "") << "not whole";
        }
    }
}

} // namespace
} // namespace qdg::ui
