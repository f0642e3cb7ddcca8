// "qdg-cli net ..." against the loopback test service: a fresh database
// filled only through the commands holds what the service serves, and every
// refusal exits 1.
#include "cli/CliApp.h"

#include "config/ExtIniFile.h"
#include "data/DataModule.h"
#include "data/Database.h"
#include "net/DataService.h"

#include "support/CliRun.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"
#include "support/TestPurchaseService.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace qdg::cli {
namespace {

// Net prepends "net" and inserts "--url <server base>" right after the subcommand, so {"issues",
// "--db", db} runs as net issues --url <base> --db db. Because of the insert at position 2, args
// must hold at least the subcommand.
class NetCommandsTest : public ::testing::Test {
protected:
    test::TRun Net(std::vector<std::string> args) {
        args.insert(args.begin(), "net");
        args.insert(args.begin() + 2, {"--url", server.Base()});
        return test::Cli(args);
    }

    // Members initialise in declaration order, so dir must come first: dataDir and db are built
    // from dir's path. They are destroyed in reverse, so the variable is restored before the
    // folder goes.
    test::TTempDir dir;
    // The settings (LastUpdate, the plug-in registry) go to this test's folder.
    test::TScopedEnv dataDir{"QDG_DATA_DIR", dir.Path()};
    // A loopback server. Each test sets its replies path by path with Set and reads back what was
    // asked through Requests.
    test::TTestHttpServer server;
    const std::string db = dir.File("qdg.db");
};

TEST_F(NetCommandsTest, AFreshDatabaseHoldsWhatTheServiceServes) {
    const std::string base = server.Base();
    // One file with two statements. That is why the issues run below reports files=1 but
    // statements=2.
    server.Set("/issues.sql",
               {200, "INSERT INTO FL_Issue (flid, EndTime, Result) VALUES ('2025001', 45778, '01230123')\n"
                     "INSERT INTO FL_Player (flid, ItemID, HostTeam, VisitTeam) VALUES ('2025001', 1, "
                     "'阿森纳', '切尔西')\n"});
    // DownIssue.jsp answers with the URL of the file to fetch, not with the SQL itself. The
    // command downloads that URL in a second request.
    server.Set("/api/DownIssue.jsp", {200, base + "issues.sql"});
    server.Set("/data/zc/match.sql", {200, "INSERT INTO FT_Teams (TeamID, TeamName) VALUES (1, 'Arsenal')\n"});
    server.Set("/odds.sql", {200, "INSERT INTO FL_MediaCommend (flid, MediaName, Commend) VALUES ('2025001', '体坛', "
                                  "'01230123')\n"});
    // Update.jsp answers with a DATAPACKET whose ROW carries the download URL in UpdateURL. Here
    // it points at the odds file set just above.
    server.Set("/api/Update.jsp", {200, "<?xml version=\"1.0\"?><DATAPACKET><ROWDATA><ROW DataType=\"1\" UpdateURL=\"" +
                                            base + "odds.sql\" LocalPath=\"odds.sql\"/></ROWDATA></DATAPACKET>"});

    const test::TRun issues = Net({"issues", "--db", db});
    EXPECT_EQ(issues.Code, 0) << issues.Err;
    // The counters come one per line before the closing message. No statement met an existing row
    // and none failed.
    EXPECT_EQ(issues.Out,
              "files=1\napplied=1\nstatements=2\nexisting=0\nfailed=0\n彩票期号及开奖数据更新成功，感谢使用！\n");
    const test::TRun matches = Net({"matches", "--db", db});
    EXPECT_EQ(matches.Code, 0) << matches.Err;
    EXPECT_NE(matches.Out.find("恭喜，联赛对阵及比分数据更新成功！"), std::string::npos);
    const test::TRun odds = Net({"odds", "--db", db, "--from", "20250501", "--to", "20250502"});
    EXPECT_EQ(odds.Code, 0) << odds.Err;
    EXPECT_NE(odds.Out.find("恭喜，本次赔率及媒体数据下载成功！"), std::string::npos) << odds.Out;
    // A successful odds run stores LastUpdate in qdg.ini inside dir, since QDG_DATA_DIR points
    // there. Only its length of eight characters is checked.
    EXPECT_EQ(TExtIniFile(dir.File("qdg.ini")).ReadString("qx_qdg", "LastUpdate", "").size(), 8u);

    TdmLottery dm;
    ASSERT_TRUE(dm.OpenDatabase(db));
    EXPECT_EQ(dm.QueryStr("SELECT Result FROM FL_Issue WHERE LotIssue = '2025001'", ""), "01230123");
    EXPECT_EQ(dm.QueryStr("SELECT HostTeam || '-' || VisitTeam FROM FL_Player", ""), "阿森纳-切尔西");
    EXPECT_EQ(dm.QueryStr("SELECT TeamName FROM FT_Teams", ""), "Arsenal");
    EXPECT_EQ(dm.QueryStr("SELECT Commend FROM FL_MediaCommend", ""), "01230123");

    // "--smart" starts the day after the last update, which was today: today, five days wider each side.
    server.Set("/api/Update.jsp", {200, "<?xml version=\"1.0\"?><DATAPACKET><ROWDATA/></DATAPACKET>"});
    const test::TRun smart = Net({"odds", "--db", db, "--smart"});
    EXPECT_EQ(smart.Code, 0) << smart.Err;
    // The smart run's window is taken from the last request the server saw. For a day number of
    // 45778 it must ask for DayToYmd(45773) through DayToYmd(45783).
    const int today = static_cast<int>(TDatabase::NowDayNumber());
    EXPECT_EQ(server.Requests().back().Query,
              "softid=98&LotID=18&UpdateStartDate=" + DayToYmd(today - 5) + "&UpdateEndDate=" + DayToYmd(today + 5));
}

TEST_F(NetCommandsTest, RefusalsAndServiceTextsExitOne) {
    // update-check splits the semicolon-separated reply into key=value lines. It exits 0 whatever
    // the result value says.
    server.Set("/api/isUpdated.jsp", {200, "result=9;ver=1.07;url=https://x.example/q.tgz;msg=必须升级"});
    const test::TRun check = Net({"update-check"});
    EXPECT_EQ(check.Code, 0) << check.Err;
    EXPECT_EQ(check.Out, "result=9\nver=1.07\nurl=https://x.example/q.tgz\nmsg=必须升级\n");

    // A reply starting with "[i]" is printed on standard output as it is. Nothing is applied and
    // the exit code is still 1.
    server.Set("/api/DownIssue.jsp", {200, "[i]暂无新数据"});
    const test::TRun info = Net({"issues", "--db", db});
    EXPECT_EQ(info.Code, 1);
    EXPECT_EQ(info.Out, "[i]暂无新数据\n");

    // A reply starting with "[e]" goes to standard error. The failed odds run must leave
    // LastUpdate unset.
    server.Set("/api/Update.jsp", {200, "[e]服务器维护中"});
    const test::TRun error = Net({"odds", "--db", db, "--from", "20250501", "--to", "20250502"});
    EXPECT_EQ(error.Code, 1);
    EXPECT_NE(error.Err.find("[e]服务器维护中"), std::string::npos);
    EXPECT_EQ(TExtIniFile(dir.File("qdg.ini")).ReadString("qx_qdg", "LastUpdate", ""), "") << "not moved on";

    struct TCase {
        std::vector<std::string> Args;
        const char* Says;
    };
    // Missing dates, an impossible 30 February and a reversed range are each refused with their
    // own message. rules and news hit paths this test never set, so the server answers 404.
    const TCase cases[] = {
        {{"odds", "--db", db}, "--from YYYYMMDD --to YYYYMMDD, or --smart"},
        {{"odds", "--db", db, "--from", "20250230", "--to", "20250301"}, "YYYYMMDD"},
        {{"odds", "--db", db, "--from", "20250302", "--to", "20250301"}, "开始日期在结束日期之后"},
        {{"rules", "--db", db}, "HTTP 404"},
        {{"news"}, "HTTP 404"},
    };
    // Args[0] names the subcommand in a failure message, since one loop covers all cases.
    for (const TCase& c : cases) {
        const test::TRun run = Net(c.Args);
        EXPECT_EQ(run.Code, 1) << c.Args[0];
        EXPECT_NE(run.Err.find(c.Says), std::string::npos) << c.Args[0] << ": " << run.Err;
    }
}

// What a hostile or broken service sends is told as it is: no escape sequence
// reaches the terminal, a partial failure is no success, an update run again
// is one, and a purchase without a readable answer prints no code.
TEST_F(NetCommandsTest, HostileRepliesAreToldAsTheyAre) {
    // ESC and BEL bytes sit inside the values of an otherwise valid reply.
    server.Set("/api/isUpdated.jsp",
               {200, "result=1;ver=2\x1b[2J;url=https://x.example/u;msg=升级\x1b[2J\x1b[H说明\x07完"});
    const test::TRun check = Net({"update-check"});
    // Each control byte is printed as "?", while printable text, Chinese included, passes
    // unchanged.
    EXPECT_EQ(check.Out, "result=1\nver=2?[2J\nurl=https://x.example/u\nmsg=升级?[2J?[H说明?完\n");
    // This reply also ends in the single byte 0x9b. The test checks only that no ESC reaches the
    // output.
    server.Set("/api/news.txt", {200, "\x1b[31m新闻\x9b"});
    EXPECT_EQ(Net({"news"}).Out.find('\x1b'), std::string::npos);

    const std::string base = server.Base();
    // Both statements touch the same row. The file is used twice below, first as a fresh insert,
    // then as a repeat.
    server.Set("/a.sql", {200, "INSERT INTO FL_Issue (flid, Result) VALUES ('2025002', '33333333')\n"
                               "UPDATE FL_Issue SET Result = '33333333' WHERE flid = '2025002'\n"});
    // Two URLs separated by ";". The second path is never set on the server, so its download
    // fails.
    server.Set("/api/DownIssue.jsp", {200, base + "a.sql;" + base + "gone.sql"});
    const test::TRun partial = Net({"issues", "--db", db});
    // One file applied and one failed counts as a failure. The word for success must be absent
    // from standard output, and the counts go to standard error.
    EXPECT_EQ(partial.Code, 1);
    EXPECT_EQ(partial.Out.find("成功"), std::string::npos) << partial.Out;
    EXPECT_NE(partial.Err.find("已更新 1 个文件，1 个文件失败"), std::string::npos) << partial.Err;
    // The same statements again: the rows are there, and that is no failure.
    server.Set("/api/Update.jsp", {200, "<?xml version=\"1.0\"?><DATAPACKET><ROWDATA><ROW DataType=\"1\" UpdateURL=\"" +
                                            base + "a.sql\" LocalPath=\"a.sql\"/></ROWDATA></DATAPACKET>"});
    // The odds command now fetches a.sql again. Its row already exists, which is reported as
    // existing=1 and still exits 0.
    const test::TRun again = Net({"odds", "--db", db, "--from", "20250501", "--to", "20250502"});
    EXPECT_EQ(again.Code, 0) << again.Err;
    EXPECT_NE(again.Out.find("existing=1\n"), std::string::npos) << again.Out;
    // The LastUpdate that the failed runs above left empty is written this time.
    EXPECT_NE(TExtIniFile(dir.File("qdg.ini")).ReadString("qx_qdg", "LastUpdate", ""), "") << "moved on";
}

TEST_F(NetCommandsTest, PurchaseWithoutAReadableAnswer) {
    // shop serves the purchase endpoints on the same server, under the pay/ base used by run.
    test::TPurchaseService shop(server);
    TdmLottery dm;
    ASSERT_TRUE(dm.OpenDatabase(db));
    // The issue's EndTime is one day number past now, so it is open for purchase.
    ASSERT_TRUE(
        dm.Exec("INSERT INTO FL_Issue (LotIssue, EndTime) VALUES ('2025021', ?)", {TDatabase::NowDayNumber() + 1}));
    // A result file with one line and CRLF line ends, given to buy as a positional argument.
    test::WriteBytes(dir.File("r.txt"), "33333333\r\n");
    // run works like Net but uses the pay/ base. It feeds "secret\n" on standard input for
    // --password-stdin.
    const auto run = [&](std::vector<std::string> args) {
        args.insert(args.begin(), "net");
        args.insert(args.begin() + 2, {"--url", server.Base() + "pay/"});
        return test::CliWithInput(args, "secret\n");
    };
    const std::vector<std::string> buy = {
        "buy", "--db", db, "--user", "12345678", "--password-stdin", dir.File("r.txt"), "--issue", "2025021", "--yes"};
    // A first purchase with the shop's own reply succeeds. This shows that the failures below come
    // only from the replaced answers.
    const test::TRun bought = run(buy);
    EXPECT_EQ(bought.Code, 0) << bought.Err;
    EXPECT_NE(bought.Out.find("代购投注成功，感谢使用！方案编号：A7001"), std::string::npos) << bought.Out;
    // The broken replies are an HTML page, an HTTP 500, an empty body, and key=value text with an
    // empty result and code given twice.
    for (const test::THttpReply& broken :
         {test::THttpReply{200, "<html><body>busy</body></html>", "text/html"}, test::THttpReply{500, "oops"},
          test::THttpReply{200, ""}, test::THttpReply{200, "code=1;result=;msg=x;code=0"}}) {
        // This overrides the shop's handler for daigou.jsp for the rest of the test.
        server.Set("/pay/daigou.jsp", broken);
        const test::TRun unknown = run(buy);
        EXPECT_EQ(unknown.Code, 1) << broken.Body;
        // A purchase whose outcome cannot be read prints no code line. It exits 1 and says on
        // standard error that the result is unknown.
        EXPECT_EQ(unknown.Out.find("code="), std::string::npos) << unknown.Out;
        EXPECT_NE(unknown.Err.find("投注结果未知"), std::string::npos) << unknown.Err;
    }
    // An amount beyond every limit is refused before anything is sent.
    const std::size_t sent = server.Requests().size();
    // The guarantee is the largest signed 64-bit value.
    const test::TRun huge = run({"hemai", "--db", db, "--user", "12345678", "--password-stdin", dir.File("r.txt"),
                                 "--issue", "2025021", "--share", "1", "--guarantee", "9223372036854775807", "--yes"});
    EXPECT_EQ(huge.Code, 1);
    // Only requests after the mark are checked. Requests before the purchase may still be sent,
    // but hemai.jsp must not be.
    for (std::size_t i = sent; i < server.Requests().size(); ++i)
        EXPECT_NE(server.Requests()[i].Path, "/pay/hemai.jsp");
    // Help needs no server and no --url.
    const test::TRun help = test::Cli({"net", "buy", "--help"});
    EXPECT_NE(help.Out.find("purchase service's base"), std::string::npos) << help.Out;
}

// The purchase commands: the password only from standard input, the summary
// without --yes, one purchase with it.
TEST_F(NetCommandsTest, PurchasesFromAResultFile) {
    test::TPurchaseService shop(server);
    TdmLottery dm;
    ASSERT_TRUE(dm.OpenDatabase(db));
    const double tomorrow = TDatabase::NowDayNumber() + 1;
    ASSERT_TRUE(dm.Exec("INSERT INTO FL_Issue (LotIssue, EndTime) VALUES ('2025021', ?)", {tomorrow}));
    // "0(12)230123" expands to two bets, one per digit in the brackets. Together with 33333333
    // that makes three.
    test::WriteBytes(dir.File("r.txt"), "0(12)230123\r\n33333333\r\n"); // three single bets
    const std::string pay = server.Base() + "pay/";
    const auto run = [&](std::vector<std::string> args, const std::string& input = "secret\n") {
        args.insert(args.begin(), "net");
        args.insert(args.begin() + 2, {"--url", pay});
        return test::CliWithInput(args, input);
    };

    // The three lines are the shop's account data as the command prints them.
    const test::TRun balance = run({"balance", "--user", "12345678", "--password-stdin"});
    EXPECT_EQ(balance.Code, 0) << balance.Err;
    EXPECT_EQ(balance.Out, "user=112345678\nnickname=小王\nbalance=12.50\n");
    const test::TRun wrong = run({"login", "--user", "12345678", "--password-stdin"}, "nope\n");
    EXPECT_EQ(wrong.Code, 1);
    EXPECT_NE(wrong.Err.find("密码错误"), std::string::npos);
    // Without --password-stdin there is no other way to give the password, so the login is
    // refused.
    EXPECT_EQ(run({"login", "--user", "12345678"}).Code, 1) << "no password on the command line";

    const std::vector<std::string> buy = {
        "buy",     "--db",    db,           "--user", "12345678", "--password-stdin", dir.File("r.txt"),
        "--issue", "2025021", "--multiple", "2"};
    // Without --yes only a summary is printed. The amount is 3 bets × multiple 2 × 2 = 12, and
    // 12.50 − 12 leaves 0.50.
    const test::TRun summary = run(buy);
    EXPECT_EQ(summary.Code, 0) << summary.Err;
    EXPECT_EQ(summary.Out, "issue=2025021\nbets=3\nmultiple=2\namount=12\nbalance=12.50\nbalance_after=0.50\n"
                           "nothing bought: add --yes to buy\n");
    std::vector<std::string> yes = buy;
    yes.push_back("--yes");
    // With --yes the service's own code and result lines are printed.
    const test::TRun bought = run(yes);
    EXPECT_EQ(bought.Code, 0) << bought.Err;
    EXPECT_NE(bought.Out.find("code=0\nresult=A7003\n"), std::string::npos) << bought.Out;
    // The shop's balance field after the purchase.
    EXPECT_EQ(shop.Balance, 5000);
    // Now the balance is short: refused before anything is sent.
    const std::size_t sent = server.Requests().size();
    // The same purchase again exceeds the remaining balance, so it is refused locally.
    const test::TRun poor = run(yes);
    EXPECT_EQ(poor.Code, 1);
    EXPECT_NE(poor.Err.find("余额不足"), std::string::npos);
    for (std::size_t i = sent; i < server.Requests().size(); ++i)
        EXPECT_NE(server.Requests()[i].Path, "/pay/daigou.jsp");

    // The balance is raised so the joint purchase below is not refused for lack of funds.
    shop.Balance = 1000000;
    // With the default multiple the amount is 3 × 2 = 6. --full-guarantee covers all but the share
    // of 1, hence guarantee=5.
    const test::TRun joint = run({"hemai", "--db", db, "--user", "12345678", "--password-stdin", dir.File("r.txt"),
                                  "--issue", "2025021", "--share", "1", "--full-guarantee", "--memo", "来吧", "--yes"});
    EXPECT_EQ(joint.Code, 0) << joint.Err;
    EXPECT_NE(joint.Out.find("share=1\nguarantee=5\n"), std::string::npos) << joint.Out;
    // A share of 0 is refused, and the message names the 1% lower bound.
    const test::TRun tooSmall = run({"hemai", "--db", db, "--user", "12345678", "--password-stdin", dir.File("r.txt"),
                                     "--issue", "2025021", "--share", "0", "--yes"});
    EXPECT_EQ(tooSmall.Code, 1);
    EXPECT_NE(tooSmall.Err.find("1%"), std::string::npos);
    // A plain-http service elsewhere is refused.
    const test::TRun open = test::CliWithInput(
        {"net", "balance", "--url", "http://pay.example.org/pay/", "--user", "12345678", "--password-stdin"},
        "secret\n");
    EXPECT_EQ(open.Code, 1);
    EXPECT_NE(open.Err.find("https"), std::string::npos) << open.Err;
}

} // namespace
} // namespace qdg::cli
