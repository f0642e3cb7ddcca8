// The online update from the window against the loopback test service: the
// odds and media window stores what the service serves, stays responsive
// during a slow transfer and stops it on "取消"; the issue download and the
// update check say what they must.
#include "ui/net/OnlineUpdate.h"

#include "UiTestSupport.h"
#include "config/SettingsKeys.h"
#include "support/TestHttpServer.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/UiServices.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace qdg::ui {
namespace {

std::string List(const std::string& rows) {
    return "<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><ROWDATA>" + rows + "</ROWDATA></DATAPACKET>";
}

TEST(OnlineUpdateTest, OddsWindowStoresWhatTheServiceServes) {
    test::TUiFixture fx(true);
    test::TTestHttpServer server;
    fx.Context.DataUrl = server.Base();
    server.Set("/tips.sql", {200, "INSERT INTO FL_MediaCommend (flid, MediaName, Commend) VALUES ('26100', '球报', "
                                  "'33333333')\n"});
    server.Set("/api/Update.jsp",
               {200, List("<ROW DataType=\"1\" UpdateURL=\"" + server.Base() + "tips.sql\" LocalPath=\"tips.sql\"/>")});
    TScriptedAnswers answers;
    TfrmMatchUpdate window(nullptr, *fx.Bench);
    EXPECT_EQ(window.Range()->currentText().toStdString(), "智能数据更新");
    window.ChooseRange(1);
    EXPECT_EQ(window.StartDate()->date(), QDate::currentDate());
    test::Shoot(&window, "match-update");
    ASSERT_TRUE(window.StartUpdate()) << answers.LastText();
    EXPECT_EQ(answers.LastText(), "恭喜，本次赔率及媒体数据下载成功！");
    EXPECT_EQ(fx.Data.QueryStr("SELECT Commend FROM FL_MediaCommend WHERE MediaName = '球报'", ""), "33333333");
    EXPECT_EQ(window.Files()->count(), 1);
    EXPECT_EQ(window.DownloadBar()->value() + window.UpdateBar()->value(), 0) << "both bars back to 0";
    EXPECT_EQ(ReadSettingText(keys::LastUpdate),
              QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toStdString());

    // The service's error text is shown, and the last update stays.
    ASSERT_TRUE(fx.Context.IniFile->WriteString("qx_qdg", "LastUpdate", "20250101"));
    server.Set("/api/Update.jsp", {200, "[e]没有数据"});
    EXPECT_FALSE(window.StartUpdate());
    EXPECT_EQ(answers.LastText(), "[e]没有数据");
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblHint"))->text().toStdString(), "数据更新失败：[e]没有数据");
    EXPECT_EQ(ReadSettingText(keys::LastUpdate), "20250101");
    // "智能数据更新" starts the day after it.
    window.ChooseRange(0);
    EXPECT_EQ(window.StartDate()->date(), QDate(2025, 1, 2));
}

// A refused connection: the box says the cause in Chinese with the address
// tried, libcurl's own line only under "详细信息"; the window says it failed.
TEST(OnlineUpdateTest, ARefusedConnectionIsSaidInChinese) {
    test::TUiFixture fx(true);
    std::string closed;
    {
        test::TTestHttpServer gone;
        closed = gone.Base(); // nothing listens there any more
    }
    fx.Context.DataUrl = closed;
    TfrmMatchUpdate window(nullptr, *fx.Bench);
    std::string text, details;
    // The box comes after the transfer's own event loop: look until it is there.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        poll.stop();
        text = box->text().toStdString();
        details = box->detailedText().toStdString();
        box->button(QMessageBox::Ok)->click();
    });
    poll.start(20);
    EXPECT_FALSE(window.StartUpdate());
    EXPECT_NE(text.find("无法连接到服务器 127.0.0.1:"), std::string::npos) << text;
    EXPECT_EQ(text.find("Couldn't"), std::string::npos) << text;
    EXPECT_FALSE(details.empty());
    EXPECT_NE(window.findChild<QLabel*>(QStringLiteral("lblHint"))->text().toStdString().find("数据更新失败"),
              std::string::npos);
}

TEST(OnlineUpdateTest, SlowTransferKeepsTheWindowResponsiveAndCancelStopsIt) {
    test::TUiFixture fx(true);
    test::TTestHttpServer server;
    fx.Context.DataUrl = server.Base();
    // Ten minutes of trickle: only a working "取消" ends this test.
    test::THttpReply slow{200, std::string(6000, '-')};
    slow.ChunkSize = 1;
    slow.ChunkDelayMs = 100;
    server.Set("/slow.sql", slow);
    server.Set("/api/Update.jsp",
               {200, List("<ROW DataType=\"1\" UpdateURL=\"" + server.Base() + "slow.sql\" LocalPath=\"slow.sql\"/>")});
    TScriptedAnswers answers;
    TfrmMatchUpdate window(nullptr, *fx.Bench);
    window.show();
    int ticks = 0;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&] {
        ++ticks;
        if (ticks == 10) {
            EXPECT_TRUE(window.Running());
            EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("btnClose"))->text().toStdString(), "取消(&C)");
            test::Click(&window, "btnClose");
        }
    });
    clock.start(20);
    EXPECT_FALSE(window.StartUpdate());
    clock.stop();
    EXPECT_GE(ticks, 10) << "events were processed while the transfer ran";
    EXPECT_FALSE(window.Running());
    EXPECT_TRUE(answers.Texts().empty()) << "a cancelled update says nothing";
    EXPECT_TRUE(window.isVisible()) << "取消 stops the update, not the window";
}

// Under a slow service the rows come as soon as the list is known, each with
// its state; the bars move and the hint says what runs.
TEST(OnlineUpdateTest, ProgressShowsWhatRuns) {
    test::TUiFixture fx(true);
    test::TTestHttpServer server;
    fx.Context.DataUrl = server.Base();
    server.Set("/fast.sql", {200, "INSERT INTO FL_MediaCommend (flid, MediaName, Commend) VALUES ('26100', '球报', "
                                  "'33333333')\n"});
    test::THttpReply slow{200, std::string(6000, '-')};
    slow.ChunkSize = 1;
    slow.ChunkDelayMs = 100;
    server.Set("/slow.sql", slow);
    server.Set("/api/Update.jsp",
               {200, List("<ROW DataType=\"1\" UpdateURL=\"" + server.Base() +
                          "fast.sql\" LocalPath=\"media/2026/fast.sql\"/><ROW DataType=\"1\" UpdateURL=\"" +
                          server.Base() + "slow.sql\" LocalPath=\"media/2026/slow.sql\"/>")});
    TScriptedAnswers answers;
    TfrmMatchUpdate window(nullptr, *fx.Bench);
    window.show();
    std::string seenHint, firstRow, secondRow;
    int rows = 0, downloaded = 0, applied = 0;
    QTimer clock;
    QObject::connect(&clock, &QTimer::timeout, [&] {
        // Once the second file is on its way, look, then stop.
        if (window.Files()->count() == 2 && window.Files()->item(1)->text().contains(QStringLiteral("正在下载"))) {
            rows = window.Files()->count();
            firstRow = window.Files()->item(0)->text().toStdString();
            secondRow = window.Files()->item(1)->text().toStdString();
            seenHint = window.Hint()->text().toStdString();
            downloaded = window.DownloadBar()->value() * 100 / window.DownloadBar()->maximum();
            applied = window.UpdateBar()->value() * 100 / window.UpdateBar()->maximum();
            window.Cancel();
        }
    });
    clock.start(20);
    EXPECT_FALSE(window.StartUpdate());
    clock.stop();
    ASSERT_EQ(rows, 2) << "the rows came while the update ran";
    EXPECT_EQ(firstRow, "media/2026/fast.sql    [完成]") << "whole paths, each with its state";
    EXPECT_EQ(secondRow, "media/2026/slow.sql    [正在下载]");
    EXPECT_EQ(seenHint, "正在下载 media/2026/slow.sql（2/2） ...");
    EXPECT_GE(downloaded, 50);
    EXPECT_GE(applied, 50);
    test::Shoot(&window, "match-update-cancelled");
}

// Ending the program while a trickled news request runs: the job owner stops
// the transfer and joins its thread (detached threads used to outlive the application).
TEST(OnlineUpdateTest, BackgroundJobsEndWithTheProgram) {
    test::TTestHttpServer server;
    test::THttpReply slow{200, std::string(6000, 'n')};
    slow.ChunkSize = 1;
    slow.ChunkDelayMs = 100; // ten minutes of trickle
    server.Set("/api/news.txt", slow);
    std::atomic<bool> started{false};
    TStatus outcome;
    {
        TNetJobs jobs;
        jobs.Start(TNetOptions{}, [&](THttpClient& http) {
            started = true;
            TDataService service(http, server.Base(), "");
            std::string text;
            outcome = service.News(text);
        });
        while (!started)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        jobs.CancelAndJoin(); // returns once the thread has ended
        jobs.Start(TNetOptions{}, [&](THttpClient&) { ADD_FAILURE() << "nothing starts after the end"; });
    }
    EXPECT_EQ(outcome.Kind(), TErrorKind::Cancelled) << outcome.Message();
}

TEST(OnlineUpdateTest, IssueDownloadAndUpdateCheck) {
    test::TUiFixture fx(true);
    test::TTestHttpServer server;
    fx.Context.DataUrl = server.Base();
    TScriptedAnswers answers;
    server.Set("/a.sql", {200, "INSERT INTO FL_Issue (flid, Result) VALUES ('27001', '')\n"});
    server.Set("/api/DownIssue.jsp", {200, server.Base() + "a.sql"});
    answers.Push(QMessageBox::Yes);
    EXPECT_TRUE(TOnlineCommands(nullptr, *fx.Bench).DownloadIssues());
    EXPECT_EQ(answers.LastText(), "彩票期号及开奖数据更新成功，感谢使用！\r\n需要立即刷新到当前彩票期号吗？");
    EXPECT_FALSE(fx.Data.QueryIsEmpty("SELECT 1 FROM FL_Issue WHERE LotIssue = '27001'"));
    // The same again stores nothing (the issue exists): said so.
    EXPECT_FALSE(TOnlineCommands(nullptr, *fx.Bench).DownloadIssues());
    EXPECT_EQ(answers.LastText(),
              "彩票数据更新完毕，但本次未更新任何数据！\r\n可能您的彩票期号已经更新，或者服务商未提供最新数据下载！");
    // One file of two failing is said as such, never as success.
    server.Set("/b.sql", {200, "INSERT INTO FL_Issue (flid, Result) VALUES ('27002', '')\n"});
    server.Set("/api/DownIssue.jsp", {200, server.Base() + "b.sql;" + server.Base() + "gone.sql"});
    EXPECT_FALSE(TOnlineCommands(nullptr, *fx.Bench).DownloadIssues());
    EXPECT_EQ(answers.LastText().rfind("已更新 1 个文件，1 个文件失败：", 0), 0u) << answers.LastText();
    server.Set("/api/DownIssue.jsp", {200, "ftp://elsewhere/a.sql"});
    EXPECT_FALSE(TOnlineCommands(nullptr, *fx.Bench).DownloadIssues());
    EXPECT_EQ(answers.LastText(), "对不起，数据更新失败！\r\n请检查网络连接是否正常，或请稍后再试！");

    // A newer version is offered as its address; nothing is run.
    server.Set("/api/isUpdated.jsp", {200, "result=9;ver=1.07;url=https://x.example/qdg.tgz;msg=必须升级"});
    answers.Push(QMessageBox::Yes);
    TOnlineCommands(nullptr, *fx.Bench).CheckUpdate();
    EXPECT_NE(answers.LastText().find("目前的最新版本是 V1.07，这是必须安装的升级。"), std::string::npos)
        << answers.LastText();
    EXPECT_EQ(fx.Opened, "https://x.example/qdg.tgz");
    server.Set("/api/isUpdated.jsp", {200, "result=1;ver=1.07;url=/bin/sh;msg="});
    TOnlineCommands(nullptr, *fx.Bench).CheckUpdate();
    EXPECT_NE(answers.LastText().find("没有有效的下载地址"), std::string::npos) << answers.LastText();
    server.Set("/api/isUpdated.jsp", {200, "result=0;msg="});
    TOnlineCommands(nullptr, *fx.Bench).CheckUpdate();
    EXPECT_EQ(answers.LastText(), "对不起，在线升级失败！");
}

// Without a network both commands find out first, with one short request:
// the download says so and asks nothing of the service; the update check
// asks whether to go on, and No ends it.
TEST(OnlineUpdateTest, ConnectionCheckComesFirst) {
    test::TUiFixture fx(true);
    TScriptedAnswers answers;
    std::string closed;
    {
        test::TTestHttpServer gone; // a port that answered once and is closed now
        closed = gone.Base();
    }
    fx.Context.DataUrl = closed;
    EXPECT_EQ(TOnlineCommands(nullptr, *fx.Bench).CheckOnline(), TOnlineCommands::TOnline::No);
    EXPECT_FALSE(TOnlineCommands(nullptr, *fx.Bench).DownloadIssues());
    EXPECT_EQ(answers.LastText(), "网络忙或计算机未联网，请稍后再试！");
    answers.Push(QMessageBox::No);
    TOnlineCommands(nullptr, *fx.Bench).CheckUpdate();
    EXPECT_EQ(answers.LastText(),
              "连接失败，请确认接入互联网或稍后再试！\r\n如果您使用代理服务器连接，请在[系统设置]里设置代理服务"
              "器信息！\r\n\r\n需要继续执行吗？");
    // Yes goes on, and the check's own failure follows.
    answers.Push(QMessageBox::Yes);
    TOnlineCommands(nullptr, *fx.Bench).CheckUpdate();
    EXPECT_NE(answers.LastText().find("网络连接失败"), std::string::npos) << answers.LastText();

    // A service that answers anything, even "not found", is a network that works;
    // the check asks for its address and nothing else.
    test::TTestHttpServer server;
    fx.Context.DataUrl = server.Base();
    EXPECT_EQ(TOnlineCommands(nullptr, *fx.Bench).CheckOnline(), TOnlineCommands::TOnline::Yes);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests().front().Method, "GET");
    EXPECT_EQ(server.Requests().front().Path, "/");
}

} // namespace
} // namespace qdg::ui
