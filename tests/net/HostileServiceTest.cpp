// The network client against loopback services written to misbehave: it does
// not hang, writes nothing outside its folder, sends no signature elsewhere,
// and tells no failure as success. Each refusal leaves the database and the
// download folder as they were.
#include "net/DataService.h"
#include "net/WebUser.h"

#include "core/Encoding.h"
#include "data/Database.h"
#include "support/HostileService.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"
#include "support/TestPurchaseService.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace qdg {
namespace {

namespace fs = std::filesystem;

// Options whose time limits a test can wait for.
TNetOptions QuickOptions() {
    TNetOptions o;
    o.TextTimeoutMs = 1500;
    o.FileFloorBytesPerSecond = 1000;
    o.FloorSeconds = 1;
    return o;
}

class HostileServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dm.OpenDatabase(dir.File("qdg.db")));
        ASSERT_TRUE(dm.Exec("INSERT INTO FL_Issue (LotIssue, Result) VALUES ('2025001', '01230123')"));
        fs::create_directories(downloads);
    }
    // The update list naming one statement file.
    void ListOne(const std::string& url, const std::string& localPath) {
        server.Set("/api/Update.jsp",
                   {200, "<?xml version=\"1.0\"?><DATAPACKET><ROWDATA><ROW DataType=\"1\" UpdateURL=\"" + url +
                             "\" LocalPath=\"" + localPath + "\"/></ROWDATA></DATAPACKET>"});
    }
    TStatus UpdateOdds(TDataService::TOddsReport& report) {
        return service.UpdateOdds(dm, 45800, 45801, nullptr, report);
    }

    test::TTempDir dir;
    test::TTestHttpServer server;
    const std::string downloads = dir.File("Download/");
    TdmLottery dm;
    THttpClient http{QuickOptions()};
    TDataService service{http, server.Base(), downloads};
};

TEST(RedirectRules, EveryHopIsCheckedAgain) {
    struct TCase {
        const char* First;
        bool SeenHttps;
        const char* Next;
        bool Allowed;
    };
    const TCase cases[] = {
        {"http://127.0.0.1:1/", false, "http://127.0.0.1:2/x", true},
        {"http://127.0.0.1:1/", false, "http://localhost:2/x", true},
        {"http://127.0.0.1:1/", false, "http://127.0.0.2:2/x", false}, // another host in clear text
        {"http://127.0.0.1:1/", false, "https://data.example.org/x", true},
        {"http://127.0.0.1:1/", true, "http://127.0.0.1:2/x", false}, // down from https
        {"https://data.example.org/", false, "http://data.example.org/x", false},
        {"https://data.example.org/", false, "https://cdn.example.org/x", true},
        {"http://data.example.org/", false, "http://cdn.example.org/x", true},
        {"http://data.example.org/", false, "ftp://cdn.example.org/x", false},
        {"http://data.example.org/", false, "file:///etc/passwd", false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(RedirectAllowed(c.First, c.SeenHttps, c.Next), c.Allowed) << c.First << " -> " << c.Next;
}

TEST(ReplyText, ControlCharactersNeverReachTheScreen) {
    EXPECT_EQ(PrintableText("\x1b[2J\x1b]0;title\x07ok\r\nnext\tx\x7f\xC2\x9B"
                            "31m"),
              "?[2J?]0;title?ok\nnext?x??31m");
    EXPECT_EQ(PrintableText("升级到 V2.0"), "升级到 V2.0");
    std::string text;
    ASSERT_TRUE(DecodeReply(test::WithBom("result=1"), "text/plain", TReplyCode::Gb18030, text));
    EXPECT_EQ(text, "result=1");
    ASSERT_TRUE(DecodeReply(Utf8ToGb("msg=新版本"), "text/plain", TReplyCode::Gb18030, text));
    EXPECT_EQ(text, "msg=新版本");
    ASSERT_TRUE(DecodeReply(Utf8ToGb("msg=新版本"), "text/plain; charset=GB2312", TReplyCode::Utf8, text));
    EXPECT_EQ(text, "msg=新版本");
    EXPECT_FALSE(DecodeReply(Utf8ToGb("msg=新版本"), "text/plain; charset=utf-8", TReplyCode::Gb18030, text));
    // A server's ISO-8859-1 default says nothing about the bytes.
    ASSERT_TRUE(DecodeReply(Utf8ToGb("msg=新版本"), "text/html;charset=ISO-8859-1", TReplyCode::Gb18030, text));
    EXPECT_EQ(text, "msg=新版本");
    // gb18030 is a GB charset; a pair that is no GB character is refused under it.
    ASSERT_TRUE(DecodeReply(Utf8ToGb("msg=新版本"), "text/plain; charset=gb18030", TReplyCode::Utf8, text));
    EXPECT_EQ(text, "msg=新版本");
    EXPECT_FALSE(DecodeReply("msg=\x81\x20", "text/plain; charset=gbk", TReplyCode::Utf8, text));
    // A web page is one after leading blank lines too.
    EXPECT_TRUE(IsHtmlReply("\r\n\r\n  \n<!DOCTYPE html><html></html>"));
    EXPECT_FALSE(IsHtmlReply("\r\nresult=1"));
}

// The connection check before an online command: any answer from the
// service means the network works, whatever it is (an error, a page, a
// redirect, which is not followed, a body it does not read or one cut
// short); silence longer than it waits, or no service, mean it does not.
TEST_F(HostileServiceTest, ConnectionCheckTakesAnyAnswerAndOnlyThat) {
    const std::pair<test::THttpReply, bool> cases[] = {
        {test::THttpReply{500, "oops"}, true},
        {test::MaintenancePage(), true},
        {test::Redirect(302, "http://127.0.0.2:1/elsewhere"), true},
        {test::Trickle(std::string(100000, 'x'), 1000), true},
        {test::THttpReply{200, "\x1b[2J\xff\xfe"}, true},
    };
    for (const auto& [reply, online] : cases) {
        server.Set("/", reply);
        EXPECT_EQ(service.Reachable(), online) << reply.Status << " " << reply.Body.substr(0, 20);
    }
    for (const test::THttpRequest& r : server.Requests())
        EXPECT_EQ(r.Path, "/") << "the check asks for the service's address and nothing else";

    // Silence longer than the check waits: no network.
    TNetOptions quick = TDataService::CheckOptions(QuickOptions());
    quick.TextTimeoutMs = 300;
    THttpClient impatient(quick);
    test::TTestHttpServer silent;
    silent.SetHandler([](const test::THttpRequest&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(900));
        return test::THttpReply{200, "late"};
    });
    EXPECT_FALSE(TDataService(impatient, silent.Base(), downloads).Reachable());
    // A body cut short still came with an answer; no service at all is none.
    test::THttpReply cut{200, "body"};
    cut.CutAfter = 0;
    server.Set("/", cut);
    EXPECT_TRUE(service.Reachable());
    std::string closed;
    {
        test::TTestHttpServer gone;
        closed = gone.Base();
    }
    EXPECT_FALSE(TDataService(http, closed, downloads).Reachable());
}

// Five redirects are followed, a sixth is refused.
TEST_F(HostileServiceTest, RedirectsUpToTheLimit) {
    for (int n = 1; n <= 6; ++n)
        server.Set("/hop" + std::to_string(n),
                   test::Redirect(302, server.Base() + (n == 6 ? std::string("end") : "hop" + std::to_string(n + 1))));
    server.Set("/end", {200, "arrived"});
    std::string body;
    ASSERT_TRUE(http.GetText(server.Base() + "hop2", body)); // hop2 .. hop6, end: five redirects
    EXPECT_EQ(body, "arrived");
    const TStatus six = http.GetText(server.Base() + "hop1", body);
    EXPECT_FALSE(six);
    EXPECT_NE(six.Message().find("转向次数过多"), std::string::npos) << six.Message();
}

TEST_F(HostileServiceTest, SignedRequestsFollowNoRedirect) {
    test::TTestHttpServer elsewhere("127.0.0.2");
    elsewhere.Set("/pay/login.jsp", {200, "UserID=7;user_name=112345678"});
    elsewhere.Set("/pay/daigou.jsp", {200, "code=0;result=A1;msg="});
    for (const int status : {302, 307, 308}) {
        server.Set("/pay/login.jsp", test::Redirect(status, elsewhere.Base() + "pay/login.jsp"));
        server.Set("/pay/daigou.jsp", test::Redirect(status, elsewhere.Base() + "pay/daigou.jsp"));
        TWebUser web(http, server.Base() + "pay/", "1");
        TCurUserInfo user;
        const TStatus login = web.Login("12345678", "secret", user);
        EXPECT_FALSE(login);
        EXPECT_NE(login.Message().find(elsewhere.Base()), std::string::npos) << "the refusal names the target";
        user.UserName = "112345678";
        user.Password = "secret";
        TOrder order;
        order.Issue = "2025021";
        order.Bets = {"01230123"};
        TRetRecord reply;
        const TStatus bought = web.BuyAgent(user, order, reply);
        EXPECT_NE(bought.Message().find("投注结果未知"), std::string::npos) << bought.Message();
    }
    EXPECT_TRUE(elsewhere.Requests().empty()) << "nothing, above all no signature, went to the other host";

    // Data downloads follow a redirect on this machine, and not one to another host.
    server.Set("/api/news.txt", test::Redirect(302, server.Base() + "real-news.txt"));
    server.Set("/real-news.txt", {200, "今日新闻"});
    std::string news;
    ASSERT_TRUE(service.News(news));
    EXPECT_EQ(news, "今日新闻");
    server.Set("/api/news.txt", test::Redirect(307, elsewhere.Base() + "news.txt"));
    EXPECT_FALSE(service.News(news));
    EXPECT_TRUE(elsewhere.Requests().empty());
}

TEST_F(HostileServiceTest, NoProxyForThisMachine) {
    test::TTestHttpServer proxy;
    proxy.SetHandler([](const test::THttpRequest&) { return test::THttpReply{200, "from the proxy"}; });
    server.Set("/api/news.txt", {200, "direct"});
    const char* was = std::getenv("http_proxy");
    const std::string saved = was ? was : "";
    ::setenv("http_proxy", proxy.Base().c_str(), 1);
    std::string news;
    const TStatus st = service.News(news);
    if (saved.empty())
        ::unsetenv("http_proxy");
    else
        ::setenv("http_proxy", saved.c_str(), 1);
    ASSERT_TRUE(st) << st.Message();
    EXPECT_EQ(news, "direct");
    EXPECT_TRUE(proxy.Requests().empty());
}

TEST_F(HostileServiceTest, LinksInTheDownloadFolderAreNeverFollowed) {
    const std::string outside = dir.File("outside/");
    fs::create_directories(outside);
    test::WriteBytes(outside + "victim.txt", "precious");
    server.Set("/odds.sql", {200, "INSERT INTO FL_Issue (LotIssue) VALUES ('2025009')\n"});
    const std::string db = test::DatabaseState(dm);

    // A linked folder on the way.
    fs::create_directory_symlink(outside, downloads + "link");
    ListOne(server.Base() + "odds.sql", "link/x.sql");
    const auto before = test::FolderState(dir.Path());
    TDataService::TOddsReport report;
    ASSERT_TRUE(UpdateOdds(report));
    ASSERT_EQ(report.Problems.size(), 1u);
    EXPECT_NE(report.Problems[0].find("符号链接"), std::string::npos) << report.Problems[0];
    EXPECT_TRUE(test::FolderState(dir.Path()) == before);
    EXPECT_TRUE(test::DatabaseState(dm) == db);

    // A link at the scratch name and at the file's own name: the targets keep their bytes.
    fs::create_symlink(outside + "victim.txt", downloads + "odds.sql.part~");
    ListOne(server.Base() + "odds.sql", "odds.sql");
    ASSERT_TRUE(UpdateOdds(report));
    EXPECT_TRUE(report.Problems.empty()) << report.Problems[0];
    fs::create_symlink(outside + "victim.txt", downloads + "~down.sql");
    server.Set("/api/DownIssue.jsp", {200, server.Base() + "odds.sql"});
    TDataService::TIssueReport issues;
    ASSERT_TRUE(service.DownloadIssues(dm, issues));
    EXPECT_EQ(test::ReadBytes(outside + "victim.txt"), "precious");

    // Control characters in a path are refused before anything is fetched.
    for (const char* bad : {"a\nb.sql", "a\tb.sql", "a\x1b[2Jb.sql"}) {
        std::string out;
        EXPECT_FALSE(ConfinePath(downloads, bad, out)) << bad;
    }
}

// Two downloads in one data folder at once, each with its own connection:
// each scratch file has a name of its own, neither run removes or applies
// the other's, and both issues are stored.
TEST_F(HostileServiceTest, TwoDownloadsAtOnceKeepToTheirOwnFiles) {
    test::TTestHttpServer other;
    const std::string a = "INSERT INTO FL_Issue (LotIssue, Result) VALUES ('2025101', '01230123')\n";
    const std::string b = "INSERT INTO FL_Issue (LotIssue, Result) VALUES ('2025102', '33221100')\n";
    server.Set("/a.sql", test::Trickle(a, 100));
    other.Set("/b.sql", test::Trickle(b, 100));
    server.Set("/api/DownIssue.jsp", {200, server.Base() + "a.sql"});
    other.Set("/api/DownIssue.jsp", {200, other.Base() + "b.sql"});
    TDataService::TIssueReport reportA, reportB;
    TStatus stA, stB;
    // Each run as its own program would: its own connection and client.
    const auto run = [&](const std::string& base, TDataService::TIssueReport& report, TStatus& st) {
        TdmLottery own;
        ASSERT_TRUE(own.OpenDatabase(dir.File("qdg.db")));
        THttpClient client;
        TDataService mine(client, base, downloads);
        st = mine.DownloadIssues(own, report);
    };
    std::thread first(run, server.Base(), std::ref(reportA), std::ref(stA));
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the first is half way
    std::thread second(run, other.Base(), std::ref(reportB), std::ref(stB));
    first.join();
    second.join();
    ASSERT_TRUE(stA) << stA.Message();
    ASSERT_TRUE(stB) << stB.Message();
    EXPECT_EQ(reportA.Applied, 1) << (reportA.Problems.empty() ? "" : reportA.Problems[0]);
    EXPECT_EQ(reportB.Applied, 1) << (reportB.Problems.empty() ? "" : reportB.Problems[0]);
    EXPECT_EQ(dm.QueryColumn("SELECT LotIssue || '=' || Result FROM FL_Issue WHERE LotIssue > '2025100' ORDER BY 1",
                             ";", false),
              "2025101=01230123;2025102=33221100");
    EXPECT_TRUE(test::FolderState(downloads).empty()) << test::FolderState(downloads).begin()->first;
}

// Names the file system cannot hold with the scratch suffix, and paths deeper
// than it allows, are refused before anything is fetched or created.
TEST_F(HostileServiceTest, OverlongPathsAreRefusedBeforeAnythingIsMade) {
    const std::string longName = std::string(kMaxDownloadName + 1, 'n');
    std::string deep;
    for (int i = 0; i < 25; ++i)
        deep += std::string(200, 'd') + "/";
    for (const std::string& path : {longName, "sub/" + longName, deep + "x.sql"}) {
        std::string out;
        const TStatus st = ConfinePath(downloads, path, out);
        EXPECT_FALSE(st) << path.size();
        EXPECT_NE(st.Message().find("过长"), std::string::npos) << st.Message();
    }
    std::string fits;
    EXPECT_TRUE(ConfinePath(downloads, std::string(kMaxDownloadName, 'n'), fits));
    ListOne(server.Base() + "x.sql", deep + "x.sql");
    server.Set("/x.sql", {200, "INSERT INTO FL_Issue (LotIssue) VALUES ('2025009')\n"});
    TDataService::TOddsReport report;
    EXPECT_FALSE(UpdateOdds(report));
    EXPECT_TRUE(test::FolderState(downloads).empty());
    EXPECT_TRUE(server.Requests().size() == 1) << "only the list was asked for";
}

// A header line past libcurl's limit says so, not "Out of memory".
TEST_F(HostileServiceTest, AnOverlongHeaderSaysSo) {
    server.Set("/api/news.txt", {200, "x", "text/plain", {{"X-Filler", std::string(1 << 20, 'h')}}});
    std::string news;
    const TStatus st = service.News(news);
    EXPECT_FALSE(st);
    EXPECT_NE(st.Message().find("服务器答复的头部过长"), std::string::npos) << st.Message();
}

// A database that cannot be written stops the download at the first file,
// saying so once; the files after it are not fetched.
TEST_F(HostileServiceTest, AReadOnlyDatabaseStopsTheDownloadOnce) {
    for (const char* f : {"/1.sql", "/2.sql", "/3.sql"})
        server.Set(f, {200, "INSERT INTO FL_Issue (LotIssue) VALUES ('2025009')\n"});
    server.Set("/api/DownIssue.jsp",
               {200, server.Base() + "1.sql<br>" + server.Base() + "2.sql<br>" + server.Base() + "3.sql"});
    TdmLottery reader;
    ASSERT_TRUE(reader.OpenExisting(dir.File("qdg.db"), true));
    TDataService::TIssueReport report;
    const TStatus st = service.DownloadIssues(reader, report);
    EXPECT_FALSE(st);
    EXPECT_EQ(st.Kind(), TErrorKind::Database);
    EXPECT_NE(st.Message().find("数据库文件只读"), std::string::npos) << st.Message();
    EXPECT_EQ(server.Requests().size(), 2u) << "the list and the first file";
    EXPECT_TRUE(test::FolderState(downloads).empty());
}

TEST_F(HostileServiceTest, StatementsThatSpinOrSwellAreStopped) {
    // Seed rows a swelling update can feed on (our own statements).
    {
        TTransaction seed(dm.Db());
        for (int i = 0; i < 3000; ++i)
            ASSERT_TRUE(dm.Exec("INSERT INTO FL_Issue (LotIssue, Memo) VALUES (?, ?)",
                                {std::to_string(2030000 + i), std::string(1000, 'm')}));
        ASSERT_TRUE(seed.Commit());
    }
    const std::string swell = "UPDATE FL_Issue SET Memo = Memo || Memo || Memo || Memo || Memo || Memo || Memo";
    const std::string db = test::DatabaseState(dm);
    const auto files = test::FolderState(downloads);
    for (const std::string& line :
         {std::string(test::kSpinForever), std::string(test::kInsertSpinning), std::string(test::kPrintfBomb),
          std::string(test::kZeroblobBomb), swell,
          std::string("INSERT INTO FL_Issue (LotIssue) SELECT LotIssue || 'x' FROM FL_Issue"),
          std::string("INSERT INTO FL_Issue (LotIssue, Memo) VALUES ('2099003', randomblob(1000000))"),
          std::string("UPDATE FL_Issue SET Memo = replace(Memo, 'm', 'mmmmmmmmmmmmmmmm')"),
          std::string("INSERT INTO FL_Issue (LotIssue, Memo) VALUES ('2099004', char(27, 91, 50, 74))")}) {
        server.Set("/bad.sql", {200, line + "\n"});
        server.Set("/api/DownIssue.jsp", {200, server.Base() + "bad.sql"});
        TDataService::TIssueReport report;
        ASSERT_TRUE(service.DownloadIssues(dm, report)) << line;
        EXPECT_EQ(report.Applied, 0) << line;
        EXPECT_FALSE(report.Problems.empty()) << line;
        EXPECT_EQ(report.Summary().find("成功"), std::string::npos) << report.Summary();
        EXPECT_TRUE(test::DatabaseState(dm) == db) << line;
        EXPECT_TRUE(test::FolderState(downloads) == files) << line;
    }
    // A statement out of steps refuses its file whole, naming its line (SQLite
    // rolls the transaction back with it); the budget is lowered to reach it.
    dm.Db().SetScriptStepBudget(20000);
    const TdmLottery::TScriptResult r =
        dm.RunScript({"INSERT INTO FL_Issue (LotIssue) VALUES ('2099009')", "UPDATE FL_Issue SET Memo = 'x'"});
    EXPECT_FALSE(r.Committed);
    EXPECT_NE(r.Committed.Message().find("第 2 行"), std::string::npos) << r.Committed.Message();
    EXPECT_TRUE(test::DatabaseState(dm) == db);
    EXPECT_EQ(dm.ExecSQLList({"INSERT INTO FL_Issue (LotIssue) VALUES ('2099010')"}), 1) << "usable again";
}

// The guard lets ordinary statements through: an allowed function, a dozen
// updates each within a small step budget (the budget is a statement's, not
// the file's), a file on a database already larger than the growth budget
// (it counts growth, not size); an UPDATE that breaks a key fails as such.
TEST_F(HostileServiceTest, TheStatementGuardLetsGoodLinesRun) {
    {
        TTransaction seed(dm.Db());
        for (int i = 0; i < 5000; ++i)
            ASSERT_TRUE(dm.Exec("INSERT INTO FL_Issue (LotIssue, Memo) VALUES (?, ?)",
                                {std::to_string(2040000 + i), std::string(2000, 'm')}));
        ASSERT_TRUE(seed.Commit());
    }
    // Larger than the growth budget of a small file (8 MB and four times the file).
    ASSERT_GT(dm.QueryInt("PRAGMA page_count", 0) * dm.QueryInt("PRAGMA page_size", 0), 8 << 20);
    std::string twelve;
    for (int i = 0; i < 12; ++i)
        twelve += "UPDATE FL_Issue SET Sale = " + std::to_string(i) + " WHERE LotIssue = '" +
                  std::to_string(2040000 + i) + "'\n";
    dm.Db().SetScriptStepBudget(20000);
    const TdmLottery::TScriptResult updates = [&] {
        test::WriteBytes(dir.File("u.sql"), twelve);
        return ApplyDataFile(dm, dir.File("u.sql"));
    }();
    ASSERT_TRUE(updates.Committed) << updates.Committed.Message();
    EXPECT_EQ(updates.Ran, 12);
    EXPECT_TRUE(updates.Failed.empty());
    dm.Db().SetScriptStepBudget(TDatabase::kScriptStepBudget);

    test::WriteBytes(dir.File("f.sql"),
                     "INSERT INTO FL_Issue (LotIssue, Memo, EndTime) VALUES ('2099101', lower('ABC'), "
                     "julianday('2025-05-01'))\n");
    const TdmLottery::TScriptResult functions = ApplyDataFile(dm, dir.File("f.sql"));
    ASSERT_TRUE(functions.Committed) << functions.Committed.Message();
    EXPECT_EQ(functions.Ran, 1) << (functions.Failed.empty() ? "" : functions.Failed[0].second);
    EXPECT_EQ(dm.QueryStr("SELECT Memo FROM FL_Issue WHERE LotIssue = '2099101'", ""), "abc");

    const TdmLottery::TScriptResult key =
        dm.RunScript({"UPDATE FL_Issue SET LotIssue = '2040001' WHERE LotIssue = '2040002'"});
    ASSERT_TRUE(key.Committed);
    EXPECT_EQ(key.Existing, 0) << "an update is never \"already present\"";
    ASSERT_EQ(key.Failed.size(), 1u);
}

TEST_F(HostileServiceTest, TrickledRepliesAreGivenUp) {
    server.Set("/api/news.txt", test::Trickle(std::string(200, 'n'), 2));
    std::string news;
    const TStatus text = service.News(news);
    EXPECT_FALSE(text);
    EXPECT_NE(text.Message().find("网络连接失败"), std::string::npos) << text.Message();
    server.Set("/data/qdg/LotRule8.sql", test::Trickle("INSERT INTO FT_Teams (TeamID) VALUES (1)\n", 2));
    TdmLottery::TScriptResult result;
    EXPECT_FALSE(service.RunScript(dm, kRuleScriptPath, result));
    EXPECT_EQ(dm.QueryInt("SELECT COUNT(*) FROM FT_Teams", -1), 0);
}

TEST_F(HostileServiceTest, RepliesAreReadInTheirCodePage) {
    // Scripts and texts of the system code page, with no charset named.
    server.Set("/data/zc/match.sql", test::GbText("INSERT INTO FT_Teams (TeamID, TeamName) VALUES (1, '阿森纳')\r\n"));
    TdmLottery::TScriptResult result;
    ASSERT_TRUE(service.RunScript(dm, kMatchScriptPath, result)) << result.Committed.Message();
    EXPECT_EQ(dm.QueryStr("SELECT TeamName FROM FT_Teams WHERE TeamID = 1", ""), "阿森纳");
    server.Set("/api/isUpdated.jsp", test::GbText("result=1;ver=2.0;url=https://x.example.org/u;msg=请升级"));
    TUpdateInfo info;
    ASSERT_TRUE(service.CheckUpdate(info));
    EXPECT_EQ(info.Msg, "请升级");
    server.Set("/api/isUpdated.jsp", {200, test::WithBom("result=0;msg=已是最新")});
    ASSERT_TRUE(service.CheckUpdate(info));
    EXPECT_EQ(info.Result, "0");
    server.Set("/api/DownIssue.jsp", test::GbText("[i]本期数据尚未发布"));
    TDataService::TIssueReport issues;
    ASSERT_TRUE(service.DownloadIssues(dm, issues));
    EXPECT_EQ(issues.Info, "[i]本期数据尚未发布");
    // A data file declared GB2312, an XML list behind a byte-order mark.
    server.Set("/odds.sql", {200, Utf8ToGb("INSERT INTO FL_Issue (LotIssue, Memo) VALUES ('2025010', '体坛')\n"),
                             "text/plain; charset=gb2312"});
    server.Set("/api/Update.jsp",
               {200, test::WithBom("<?xml version=\"1.0\"?><DATAPACKET><ROWDATA><ROW DataType=\"1\" UpdateURL=\"" +
                                   server.Base() + "odds.sql\" LocalPath=\"odds.sql\"/></ROWDATA></DATAPACKET>")});
    TDataService::TOddsReport report;
    ASSERT_TRUE(UpdateOdds(report));
    EXPECT_TRUE(report.Problems.empty()) << report.Problems[0];
    EXPECT_EQ(dm.QueryStr("SELECT Memo FROM FL_Issue WHERE LotIssue = '2025010'", ""), "体坛");
}

TEST_F(HostileServiceTest, AnUpdateRunAgainIsNoFailure) {
    server.Set("/a.sql", {200, "INSERT INTO FL_Issue (flid, Result) VALUES ('2025002', '33333333')\n"
                               "UPDATE FL_Issue SET Result = '33333333' WHERE flid = '2025002'\n"});
    server.Set("/b.sql", {404, "gone"});
    server.Set("/api/DownIssue.jsp", {200, server.Base() + "a.sql"});
    TDataService::TIssueReport report;
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(service.DownloadIssues(dm, report));
        EXPECT_TRUE(report.Problems.empty()) << "run " << run << ": " << report.Problems[0];
        EXPECT_EQ(report.Existing, run) << "the second INSERT finds its row";
        EXPECT_EQ(report.Summary(), "彩票期号及开奖数据更新成功，感谢使用！");
    }
    // One file of two failing is said, never told as success.
    server.Set("/api/DownIssue.jsp", {200, server.Base() + "a.sql;" + server.Base() + "b.sql"});
    ASSERT_TRUE(service.DownloadIssues(dm, report));
    EXPECT_EQ(report.Applied, 1);
    EXPECT_EQ(report.FailedFiles, 1);
    EXPECT_EQ(report.Summary().substr(0, report.Summary().find("：")), "已更新 1 个文件，1 个文件失败");
    // A maintenance page is a web page, not a broken connection.
    server.Set("/api/DownIssue.jsp", test::MaintenancePage());
    const TStatus page = service.DownloadIssues(dm, report);
    EXPECT_EQ(page.Message(), kHtmlReply);
}

TEST_F(HostileServiceTest, ProgressCoversEveryFile) {
    server.Set("/a.sql", {200, "INSERT INTO FL_Issue (LotIssue) VALUES ('2025002')\n"});
    server.Set("/b.sql", {200, "INSERT INTO FL_Issue (LotIssue) VALUES ('2025003')\n"});
    server.Set("/api/DownIssue.jsp", {200, server.Base() + "a.sql;" + server.Base() + "b.sql"});
    // Where the bar stood while the second file had not been asked for yet.
    class TRecorder final : public TSilentProgress {
    public:
        explicit TRecorder(test::TTestHttpServer& server) : server_(server) {}
        void SetPos(std::int64_t pos, bool) override {
            TSilentProgress::SetPos(pos);
            const double at = Max() > 0 ? static_cast<double>(pos) / Max() : 0;
            last = at;
            if (server_.Requests().size() < 3) beforeSecond = std::max(beforeSecond, at);
        }
        double beforeSecond = 0;
        double last = 0;

    private:
        test::TTestHttpServer& server_;
    } progress(server);
    TDataService::TIssueReport report;
    ASSERT_TRUE(service.DownloadIssues(dm, report, &progress));
    EXPECT_EQ(report.Applied, 2);
    EXPECT_LE(progress.beforeSecond, 0.5) << "one bar for both files";
    EXPECT_DOUBLE_EQ(progress.last, 1.0);

    TUpdateMonitor monitor;
    server.Set("/api/Update.jsp",
               {200, "<?xml version=\"1.0\"?><DATAPACKET><ROWDATA><ROW DataType=\"1\" UpdateURL=\"" + server.Base() +
                         "a.sql\" LocalPath=\"odds/a.sql\"/><ROW DataType=\"1\" "
                         "UpdateURL=\"" +
                         server.Base() +
                         "missing.sql\" LocalPath=\"b.sql\"/>"
                         "</ROWDATA></DATAPACKET>"});
    ASSERT_TRUE(dm.Exec("DELETE FROM FL_Issue WHERE LotIssue = '2025002'"));
    TDataService::TOddsReport odds;
    ASSERT_TRUE(service.UpdateOdds(dm, 45800, 45801, nullptr, odds, nullptr, &monitor));
    const TUpdateMonitor::TSnapshot end = monitor.Snapshot();
    ASSERT_EQ(end.Rows.size(), 2u);
    EXPECT_EQ(end.Rows[0].Name, "odds/a.sql");
    EXPECT_EQ(end.Rows[0].State, TUpdateMonitor::TState::Done);
    EXPECT_EQ(end.Rows[1].State, TUpdateMonitor::TState::Failed);
    EXPECT_DOUBLE_EQ(end.Downloaded, 2.0);
    EXPECT_DOUBLE_EQ(end.Applied, 2.0);
}

} // namespace
} // namespace qdg
