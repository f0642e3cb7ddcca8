// The data service commands end to end against the loopback test service:
// what is stored, what is refused, and the database unchanged on refusal.
#include "net/DataService.h"
#include "net/OddsUpdate.h"

#include "config/ExtIniFile.h"
#include "config/LotteryInit.h"
#include "config/SettingsKeys.h"
#include "core/ProgramContext.h"
#include "data/Database.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace qdg {
namespace {

// Every row of the lottery tables, as one text (to compare a database before and after).
std::string Dump(TdmLottery& dm) {
    std::string out;
    for (const char* table : {"FL_Issue", "FL_Player", "FL_MediaCommend", "FL_Bet310", "FT_FixtureDesk", "FT_Teams",
                              "FT_MatchType", "Sys_FltModel"}) {
        out += std::string(table) + ":";
        for (const auto& row : dm.QueryList(std::string("SELECT * FROM ") + table + " ORDER BY 1, 2"))
            for (const TDbValue& v : row)
                out += TdmLottery::ValueText(v) + "|";
        out += "\n";
    }
    return out;
}

class DataServiceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dm.OpenDatabase(dir.File("qdg.db"))); }

    test::TTempDir dir;
    test::TTestHttpServer server;
    TdmLottery dm;
    THttpClient http;
    TDataService service{http, server.Base(), dir.File("download/")};
};

TEST_F(DataServiceTest, IssueStatementsAreAppliedFileByFile) {
    // "flid" reads as LotIssue; a failing line is skipped and listed, the rest of its file stays.
    server.Set("/files/a.sql", {200, "insert into fl_issue (flid, result) values ('2025001', '01230123')\n"
                                     "INSERT INTO FL_Nothing VALUES (1)\n"
                                     "INSERT INTO FL_Issue (LotIssue, Result) VALUES ('2025002', '33333333')\r\n"});
    server.Set("/files/b.sql", {200, "UPDATE FL_Issue SET Result = '00000000' WHERE FLID = '2025002'\n"});
    server.Set("/api/DownIssue.jsp",
               {200, "  " + server.Base() + "files/a.sql<br>" + server.Base() + "files/b.sql; \n"});
    TDataService::TIssueReport report;
    ASSERT_TRUE(service.DownloadIssues(dm, report));
    EXPECT_EQ(report.Files, 2);
    EXPECT_EQ(report.Applied, 2);
    EXPECT_EQ(report.Statements, 3);
    ASSERT_EQ(report.Problems.size(), 1u);
    EXPECT_NE(report.Problems[0].find("第 2 行"), std::string::npos) << report.Problems[0];
    EXPECT_EQ(dm.QueryColumn("SELECT LotIssue || '=' || Result FROM FL_Issue ORDER BY 1", ";", false),
              "2025001=01230123;2025002=00000000");
    EXPECT_FALSE(std::filesystem::exists(dir.File("download/~down.sql"))) << "the scratch file is deleted";
    EXPECT_EQ(server.Requests()[0].Query, "softid=98&LotID=18");

    // An information reply is shown and nothing is downloaded.
    server.Set("/api/DownIssue.jsp", {200, "[i]本期数据尚未发布"});
    ASSERT_TRUE(service.DownloadIssues(dm, report));
    EXPECT_EQ(report.Info, "[i]本期数据尚未发布");
    EXPECT_EQ(report.Files, 0);
}

TEST_F(DataServiceTest, RefusedFilesChangeNothing) {
    ASSERT_TRUE(dm.Exec("INSERT INTO FL_Issue (LotIssue, Result) VALUES ('2025001', '01230123')"));
    ASSERT_TRUE(dm.Exec("INSERT INTO Sys_FltModel (ModelName, ModelText) VALUES ('mine', 'x')"));
    const std::string before = Dump(dm);
    struct TCase {
        const char* Name;
        std::string Body;
        const char* Says; // in the problem (empty: every line refused, listed)
    };
    const TCase cases[] = {
        // The last line has no end: a transfer cut in the middle of a statement.
        {"cut", "INSERT INTO FL_Issue (LotIssue) VALUES ('2025009')\nDELETE FROM FL_Issue WHERE LotIssue = '20",
         "不完整"},
        {"latin1", "INSERT INTO FL_Issue (LotIssue, Memo) VALUES ('2025009', '\xE9t\xE9')\n", "UTF-8"},
        // Statements outside the lottery data are refused line by line.
        {"outside",
         "INSERT INTO Sys_FltModel (ModelName) VALUES ('evil')\nDROP TABLE FL_Issue\nATTACH DATABASE 'x.db' AS x\n"
         "PRAGMA writable_schema = 1\nCREATE TRIGGER t AFTER INSERT ON FL_Issue BEGIN DELETE FROM FL_Issue; END\n"
         "DELETE FROM Sys_FltModel\nSELECT load_extension('x')\n",
         ""},
    };
    for (const TCase& c : cases) {
        server.Set("/f.sql", {200, c.Body});
        server.Set("/api/DownIssue.jsp", {200, server.Base() + "f.sql"});
        TDataService::TIssueReport report;
        ASSERT_TRUE(service.DownloadIssues(dm, report)) << c.Name;
        EXPECT_EQ(report.Applied, 0) << c.Name;
        ASSERT_FALSE(report.Problems.empty()) << c.Name;
        EXPECT_NE(report.Problems[0].find(c.Says), std::string::npos) << c.Name << ": " << report.Problems[0];
        EXPECT_EQ(Dump(dm), before) << c.Name;
    }

    // A web page where a statement file should be is refused whole by each
    // download alike (the odds update ran it as statements before).
    server.Set("/page.sql", {200, "<html><body>maintenance</body></html>\n"});
    server.Set("/api/DownIssue.jsp", {200, server.Base() + "page.sql"});
    TDataService::TIssueReport issues;
    ASSERT_TRUE(service.DownloadIssues(dm, issues));
    ASSERT_EQ(issues.Problems.size(), 1u);
    EXPECT_NE(issues.Problems[0].find(kHtmlReply), std::string::npos) << issues.Problems[0];
    server.Set("/api/Update.jsp",
               {200, "<?xml version=\"1.0\"?><DATAPACKET><ROWDATA><ROW DataType=\"1\" UpdateURL=\"" + server.Base() +
                         "page.sql\" LocalPath=\"page.sql\"/></ROWDATA></DATAPACKET>"});
    TDataService::TOddsReport odds;
    ASSERT_TRUE(service.UpdateOdds(dm, 46000, 46001, nullptr, odds));
    ASSERT_EQ(odds.Problems.size(), 1u);
    EXPECT_NE(odds.Problems[0].find(kHtmlReply), std::string::npos) << odds.Problems[0];
    EXPECT_EQ(odds.Applied, 0);
    EXPECT_EQ(Dump(dm), before);

    // Replies that are no list: the failure message, nothing downloaded.
    for (const test::THttpReply& reply : {test::THttpReply{200, "<html><body>portal</body></html>"},
                                          test::THttpReply{200, ""}, test::THttpReply{500, "x"}}) {
        server.Set("/api/DownIssue.jsp", reply);
        TDataService::TIssueReport report;
        EXPECT_FALSE(service.DownloadIssues(dm, report)) << reply.Body;
        EXPECT_EQ(Dump(dm), before);
    }
}

TEST_F(DataServiceTest, OddsUpdateAppliesListedFilesAndConfinesTheirPaths) {
    const auto list = [&](const std::string& rows) {
        return "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
               "<FIELD attrname=\"DataType\" fieldtype=\"i4\"/><FIELD attrname=\"UpdateURL\" fieldtype=\"string\" "
               "WIDTH=\"200\"/><FIELD attrname=\"LocalPath\" fieldtype=\"string\" WIDTH=\"200\"/></FIELDS>"
               "<PARAMS/></METADATA><ROWDATA>" +
               rows + "</ROWDATA></DATAPACKET>";
    };
    const std::string base = server.Base();
    server.Set("/odds.sql", {200, "INSERT INTO FL_Bet310 (flid, Bet310) VALUES ('2025001', '1.5,3.2,4.1')\n"});
    server.Set("/tips.sql", {200, "INSERT INTO FL_MediaCommend (flid, MediaName, Commend) VALUES ('2025001', "
                                  "'体坛', '01230123')\n"});
    server.Set("/Update.jsp", {200, ""}); // unused: the list lives under api/
    server.Set("/api/Update.jsp", {200, list("<ROW DataType=\"1\" UpdateURL=\"" + base +
                                             "odds.sql\" LocalPath=\"data/odds.sql\"/>"
                                             "<ROW DataType=\"1\" UpdateURL=\"" +
                                             base +
                                             "tips.sql\" LocalPath=\"tips.sql\"/>"
                                             "<ROW DataType=\"1\" UpdateURL=\"\" LocalPath=\"none.sql\"/>"
                                             "<ROW DataType=\"2\" UpdateURL=\"" +
                                             base +
                                             "p.so\" LocalPath=\"Com/Flt/p.so\"/>"
                                             "<ROW DataType=\"2\" UpdateURL=\"https://127.0.0.1:1/q.so\" "
                                             "LocalPath=\"q.so\"/>")});
    int start = 0, end = 0;
    ASSERT_TRUE(YmdToDay("20250510", start));
    ASSERT_TRUE(YmdToDay("20250512", end));
    TDataService::TOddsReport report;
    ASSERT_TRUE(service.UpdateOdds(dm, start, end, nullptr, report));
    EXPECT_EQ(report.Records.size(), 4u) << "a record without an address is left out";
    EXPECT_EQ(report.Applied, 2);
    EXPECT_EQ(dm.QueryStr("SELECT Bet310 FROM FL_Bet310 WHERE LotIssue = '2025001'", ""), "1.5,3.2,4.1");
    EXPECT_EQ(dm.QueryStr("SELECT Commend FROM FL_MediaCommend WHERE LotIssue = '2025001'", ""), "01230123");
    // Plug-ins: over plain http refused; over https only with consent, asked with the record.
    ASSERT_EQ(report.Problems.size(), 2u);
    EXPECT_NE(report.Problems[0].find("只能通过 https 下载"), std::string::npos) << report.Problems[0];
    EXPECT_NE(report.Problems[1].find("需要用户确认"), std::string::npos) << report.Problems[1];
    EXPECT_TRUE(report.Plugins.empty());
    std::vector<std::string> consent;
    ASSERT_TRUE(service.UpdateOdds(
        dm, start, end,
        [&](const TUpdateRecord& r) {
            consent.push_back(r.Url + " " + r.LocalPath);
            return true;
        },
        report));
    EXPECT_EQ(consent, std::vector<std::string>{"https://127.0.0.1:1/q.so " + dir.File("download/q.so")});
    EXPECT_NE(report.Problems.back().find(kConnectFailed), std::string::npos) << "agreed, then downloaded (and failed)";
    EXPECT_TRUE(report.Plugins.empty());
    EXPECT_FALSE(std::filesystem::exists(dir.File("download/Com/Flt/p.so")));
    // The range asked for is five days wider on each side.
    const std::vector<test::THttpRequest> requests = server.Requests();
    EXPECT_EQ(requests[0].Path, "/api/Update.jsp");
    EXPECT_EQ(requests[0].Query, "softid=98&LotID=18&UpdateStartDate=20250505&UpdateEndDate=20250517");

    // A path out of the download folder refuses the whole list before any download.
    const std::string before = Dump(dm);
    for (const char* path : {"../evil.sql", "/etc/evil.sql", "C:\\evil.sql", "data\\..\\..\\evil.sql", "a/../../b"}) {
        server.Set("/api/Update.jsp",
                   {200, list("<ROW DataType=\"1\" UpdateURL=\"" + base + "odds.sql\" LocalPath=\"" + path + "\"/>")});
        const std::size_t asked = server.Requests().size();
        const TStatus st = service.UpdateOdds(dm, start, end, nullptr, report);
        EXPECT_FALSE(st) << path;
        EXPECT_NE(st.Message().find("已拒绝"), std::string::npos) << st.Message();
        EXPECT_EQ(server.Requests().size(), asked + 1) << "only the list was asked for";
    }
    EXPECT_EQ(Dump(dm), before);

    // The service's error text, and a malformed packet.
    server.Set("/api/Update.jsp", {200, "[E]日期范围错误"});
    EXPECT_EQ(service.UpdateOdds(dm, start, end, nullptr, report).Message(), "[E]日期范围错误");
    server.Set("/api/Update.jsp", {200, "<?xml version=\"1.0\"?><DATAPACKET><ROWDATA><ROW"});
    EXPECT_NE(service.UpdateOdds(dm, start, end, nullptr, report).Message().find("更新列表格式错误"),
              std::string::npos);
    EXPECT_EQ(Dump(dm), before);
}

TEST_F(DataServiceTest, ScriptsUpdateCheckAndNews) {
    server.Set("/data/zc/match.sql",
               {200, "INSERT INTO FT_Teams (TeamID, TeamName) VALUES (1, 'Arsenal')\n"
                     "INSERT INTO FT_FixtureDesk (MatchID, HostTeam, VisitTeam) VALUES (7, 1, 2)\n"});
    TdmLottery::TScriptResult result;
    ASSERT_TRUE(service.RunScript(dm, kMatchScriptPath, result));
    EXPECT_EQ(result.Ran, 2);
    EXPECT_EQ(dm.QueryStr("SELECT TeamName FROM FT_Teams WHERE TeamID = 1", ""), "Arsenal") << "no case change";
    server.Set("/data/qdg/LotRule8.sql", {200, "<!DOCTYPE html><html>login</html>"});
    EXPECT_FALSE(service.RunScript(dm, kRuleScriptPath, result));
    server.Set("/data/qdg/LotRule8.sql", {404, "missing"});
    EXPECT_FALSE(service.RunScript(dm, kRuleScriptPath, result));

    server.Set("/api/isUpdated.jsp", {200, "result=1; ver = 1.06 ;url=https://x.example/qdg.tar.gz;msg=新版本"});
    TUpdateInfo info;
    ASSERT_TRUE(service.CheckUpdate(info));
    EXPECT_EQ(info.Result, "1");
    EXPECT_EQ(info.Ver, "1.06");
    EXPECT_EQ(info.Url, "https://x.example/qdg.tar.gz");
    EXPECT_EQ(info.Msg, "新版本");
    EXPECT_EQ(server.Requests().back().Query, "softid=98&ver=1.05");
    server.Set("/api/isUpdated.jsp", {200, "nothing here"});
    EXPECT_FALSE(service.CheckUpdate(info));

    std::string news;
    server.Set("/api/news.txt", {200, "  今日开售 2025001 期\n"});
    ASSERT_TRUE(service.News(news));
    EXPECT_EQ(news, "今日开售 2025001 期");
    server.Set("/api/news.txt", {200, "\xFF\xFE"});
    EXPECT_FALSE(service.News(news));
}

// What follows an odds update, for both front ends: the date moves on only
// when everything was applied, and a failed write is said, never dropped.
TEST(DataServiceRules, AnOddsUpdateMovesTheLastUpdateOnlyWhenWhole) {
    test::TTempDir dir;
    const int today = 46000;
    {
        TExtIniFile ini(dir.File("s.ini"));
        TDataService::TOddsReport report;
        report.Problems.push_back("b.sql：拒绝");
        EXPECT_FALSE(FinishOddsUpdate(report, ini, dir.Path(), dir.File("Flt/"), today).Applied);
        EXPECT_EQ(ReadSetting(ini, keys::LastUpdate), "");
        EXPECT_EQ(report.Problems.size(), 1u);
    }
    {
        TExtIniFile ini(dir.File("s.ini"));
        TDataService::TOddsReport report;
        report.Plugins.push_back(dir.File("missing.so")); // cannot be registered: not whole
        EXPECT_FALSE(FinishOddsUpdate(report, ini, dir.Path(), dir.File("Flt/"), today).Applied);
        EXPECT_EQ(ReadSetting(ini, keys::LastUpdate), "");
        EXPECT_EQ(report.Problems.size(), 1u);
    }
    {
        TExtIniFile ini(dir.File("s.ini"));
        TDataService::TOddsReport report;
        EXPECT_TRUE(FinishOddsUpdate(report, ini, dir.Path(), dir.File("Flt/"), today).Applied);
        EXPECT_EQ(ReadSetting(TExtIniFile(dir.File("s.ini")), keys::LastUpdate), DayToYmd(today));
        EXPECT_TRUE(report.Problems.empty());
    }
    {
        TExtIniFile ini(dir.File("no-folder/s.ini")); // a settings file that cannot be written
        TDataService::TOddsReport report;
        EXPECT_TRUE(FinishOddsUpdate(report, ini, dir.Path(), dir.File("Flt/"), today).Applied);
        ASSERT_EQ(report.Problems.size(), 1u);
        EXPECT_NE(report.Problems[0].find("上次更新日期未能保存"), std::string::npos);
    }
}

TEST(DataServiceRules, StatementsDatesAndAddresses) {
    EXPECT_EQ(DataStatement("  insert into fl_issue (flid, Result) values ('2025001', 'ab')  "),
              "INSERT INTO FL_ISSUE (LOTISSUE, RESULT) VALUES ('2025001', 'AB')");
    EXPECT_EQ(DataStatement("UPDATE x SET FlId = 1"), "UPDATE X SET LOTISSUE = 1");
    EXPECT_EQ(SplitIssueAddresses(" HTTP://a/1.sql<br>http://a/2.sql;;http://a/3.sql "),
              (std::vector<std::string>{"HTTP://a/1.sql", "http://a/2.sql", "http://a/3.sql"}));
    EXPECT_TRUE(SplitIssueAddresses("[i]x").empty());

    int today = 0, yesterday = 0, media = 0;
    ASSERT_TRUE(YmdToDay("20251213", today));
    yesterday = today - 1;
    ASSERT_TRUE(YmdToDay("20251101", media));
    int notADay = 0;
    EXPECT_FALSE(YmdToDay("20250230", notADay));
    struct TCase {
        TUpdateRange Range;
        const char* Last;
        int LastMedia;
        int Start, End;
    };
    const TCase cases[] = {
        {TUpdateRange::Smart, "20251213", 0, today, today},               // updated today: today
        {TUpdateRange::Smart, "20251212", 0, today, today},               // yesterday: today
        {TUpdateRange::Smart, "20251201", 0, today - 11, today},          // the day after
        {TUpdateRange::Smart, "", yesterday - 10, yesterday - 10, today}, // a media issue's end less one, plus one
        {TUpdateRange::Smart, "garbage", 0, today - 89, today},           // nothing known: 90 days back, plus one
        {TUpdateRange::Today, "", 0, today, today},
        {TUpdateRange::Week, "", 0, today - 7, today},
        {TUpdateRange::Month, "", 0, today - 30, today},
    };
    for (const TCase& c : cases) {
        int start = -1, end = -1;
        UpdateRangeDates(c.Range, today, c.Last, c.LastMedia, start, end);
        EXPECT_EQ(DayToYmd(start), DayToYmd(c.Start)) << c.Last << " " << static_cast<int>(c.Range);
        EXPECT_EQ(end, c.End);
    }
    std::string confined;
    ASSERT_TRUE(ConfinePath("/d/", "data/x.sql", confined));
    EXPECT_EQ(confined, "/d/data/x.sql");
}

} // namespace
} // namespace qdg
