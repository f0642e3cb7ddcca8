/*
 * Gives each widget test a fresh environment. TUiFixture points the program context at a temporary
 * folder and resets the shared UI services so they record what windows open. It also installs a
 * workbench that windows reach through InstallBench, optionally backed by a database of sample
 * issues. The destructor undoes both installs, so no later test sees this fixture. Shoot saves
 * screenshots only when QDG_SCREENSHOT_DIR is set.
 */
#include "UiTestSupport.h"

#include "config/ExtIniFile.h"
#include "data/Database.h"
#include "ui/core/UiServices.h"

#include <QDir>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace qdg::test {

void Click(QWidget* w, const char* name) {
    Child<QPushButton>(w, name)->click();
}

bool ShotsWanted() {
    return !qgetenv("QDG_SCREENSHOT_DIR").isEmpty();
}

void Shoot(QWidget* w, const QString& name) {
    const QString dir = QString::fromLocal8Bit(qgetenv("QDG_SCREENSHOT_DIR"));
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    // Pending layout and paint events run first, so the grab shows the settled widget.
    QApplication::processEvents();
    EXPECT_TRUE(w->grab().save(dir + QStringLiteral("/") + name + QStringLiteral(".png"))) << name.toStdString();
}

TUiFixture::TUiFixture(bool withData) {
    Context.AppDir = Dir.Path();
    Context.DataDir = Dir.Path();
    // Every working file in this test's folder: tests run side by side.
    Context.ResolveWorkingFiles();
    Context.DataUrl = "https://data.example/";
    Context.IniFile = std::make_unique<TExtIniFile>(Dir.File("qdg.ini"));
    ui::TUiServices& s = ui::UiServices();
    // The services are reset before hooking, so no handler from an earlier test survives.
    s = ui::TUiServices{};
    s.OpenDocument = [this](const std::string& target) { Opened = target; };
    s.ShowHelpTopic = [this](int topic) { HelpTopic = topic; };
    const TWorkbenchPlaces places{Context.AppDir, Context.DataDir + "Com/Flt/", Context.DataDir + "Download/",
                                  Context.DataDir};
    // The workbench receives the database before it is opened; without data it gets none at all.
    Bench = std::make_unique<TWorkbench>(withData ? &Data : nullptr, Context, places, NoOne);
    ui::InstallBench(Bench.get());
    if (!withData) return;
    const TStatus opened = Data.OpenDatabase(Dir.File("qdg.db"));
    EXPECT_TRUE(opened) << opened.Message();
    // End times are day numbers: 26100 closed six days ago, 26101 ends tomorrow and 26102 a week
    // after that.
    const double tomorrow = TDatabase::NowDayNumber() + 1;
    EXPECT_TRUE(Data.Exec("INSERT INTO FL_Issue (LotIssue, EndTime) VALUES ('26100', ?), ('26101', ?), ('26102', ?)",
                          {tomorrow - 7, tomorrow, tomorrow + 7}));
    EXPECT_TRUE(Data.Exec("INSERT INTO FL_Player (LotIssue, ItemID, HostTeam, VisitTeam, MatchID) VALUES "
                          "('26101', 1, '阿森纳', '切尔西', 512001), ('26101', 2, '拜仁', '多特', 512002), "
                          "('26101', 3, '米兰', '尤文', 42)"));
    // Issue 26100 gets one tip and the sample issue 26101 gets two.
    EXPECT_TRUE(Data.Exec(
        "INSERT INTO FL_MediaCommend (LotIssue, MediaName, Commend) VALUES "
        "('26100', '体坛周报', '00000000'), ('26101', '体坛周报', '11111111'), ('26101', '足球报', '22222222')"));
}

TUiFixture::~TUiFixture() {
    ui::InstallBench(nullptr);
    ui::UiServices() = ui::TUiServices{};
}

void AddSampleDraws(TUiFixture& fx) {
    ASSERT_TRUE(fx.Data.Exec("UPDATE FL_Issue SET Result = '00001111' WHERE LotIssue = '26100'"));
    ASSERT_TRUE(fx.Data.Exec("INSERT INTO FL_Issue (LotIssue, Result) VALUES ('26001', '01230123'), "
                             "('26002', '33333333')"));
}

} // namespace qdg::test
