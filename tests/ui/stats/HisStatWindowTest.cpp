// "历史数据统计": opened from the main window, items chosen, chart types
// switched, the range moved by its keys, the settings dialog and the pages.
#include "main/MainWindowFixture.h"

#include "ui/core/Bars3D.h"
#include "ui/core/MainRequests.h"
#include "ui/core/UiServices.h"
#include "ui/main/FilterPanel.h"
#include "ui/stats/ChipAssistant.h"
#include "ui/stats/FltErrAssistant.h"
#include "ui/stats/HisStat.h"
#include "ui/stats/StatConfig.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTextBrowser>
#include <QToolBox>
#include <filesystem>

namespace qdg::ui {
namespace {

class HisStatWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Twelve drawn issues before the one on sale; the sum of goals of issue n is n.
        for (int n = 1; n <= 12; ++n) {
            std::string result(8, '0');
            for (int left = n, p = 0; left > 0; ++p) {
                const int c = std::min(left, 3);
                result[static_cast<std::size_t>(p)] = static_cast<char>('0' + c);
                left -= c;
            }
            ASSERT_TRUE(fx.Data.Exec("INSERT INTO FL_Issue (LotIssue, Result) VALUES (?, ?)",
                                     {"260" + std::string(n < 10 ? "0" : "") + std::to_string(n), result}));
        }
    }

    TfrmHisStat* Open(const char* action = "actDataStatView") {
        Trigger(action);
        auto windows = window->findChildren<TfrmHisStat*>();
        return windows.empty() ? nullptr : windows.back();
    }

    // Chooses the item of a group by its caption, as a click does.
    static void Choose(TfrmHisStat* stat, int group, const QString& caption) {
        auto* list = qobject_cast<QListWidget*>(stat->Groups()->widget(group));
        ASSERT_NE(list, nullptr);
        const auto found = list->findItems(caption, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << caption.toStdString();
        emit list->itemClicked(found.front());
    }
};

TEST_F(HisStatWindowTest, TablesTrendHistogramAndRange) {
    TfrmHisStat* stat = Open();
    ASSERT_NE(stat, nullptr);
    EXPECT_TRUE(stat->isVisible());
    // Newest first; the issue on sale ends the range, the default 30 issues reach the oldest.
    EXPECT_EQ(stat->IssueMax()->currentText().toStdString(), "26101");
    EXPECT_EQ(stat->IssueMin()->currentText().toStdString(), "26001");

    // Refreshing before any item is chosen says what to do.
    test::Click(stat, "btnQuery");
    EXPECT_EQ(answers.LastText(), "对不起，请在左边栏目中选择要统计的项目！");

    Choose(stat, 0, QStringLiteral("号码和值统计"));
    EXPECT_EQ(stat->Stack()->currentWidget(), stat->Browser());
    const QString page = stat->Browser()->toPlainText();
    EXPECT_TRUE(page.contains(QStringLiteral("号码和值统计"))) << page.left(200).toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("26012"))) << "every drawn issue has its row";
    test::Shoot(stat, "his-stat-table");

    Choose(stat, 2, QStringLiteral("号码和值走势图"));
    EXPECT_EQ(stat->Stack()->currentWidget(), stat->Chart());
    auto lines = stat->Chart()->chart()->series();
    ASSERT_EQ(lines.size(), 1);
    auto* line = qobject_cast<QLineSeries*>(lines.front());
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->count(), 12);
    EXPECT_EQ(line->at(11).y(), 12);
    test::Shoot(stat, "his-stat-trend");

    test::Click(stat, "btnChartZFT");
    auto* bars = qobject_cast<QBarSeries*>(stat->Chart()->chart()->series().front());
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars->barSets().front()->count(), 12) << "twelve sums, once each";

    test::Click(stat, "btnHtmlTable");
    EXPECT_TRUE(stat->Browser()->toPlainText().contains(QStringLiteral("最小值：1, 最大值：12, 平均值：6.5")));

    // "-" narrows from both ends, "=" widens, "," steps back (older), "." forward.
    // The list, newest first: 26102 (on sale), 26101, 26100, 26012 ... 26001.
    test::Click(stat, "btnChartZST");
    QTest::keyClick(stat, Qt::Key_Minus);
    EXPECT_EQ(stat->IssueMin()->currentText().toStdString(), "26006");
    EXPECT_EQ(stat->IssueMax()->currentText().toStdString(), "26009");
    QTest::keyClick(stat, Qt::Key_Equal);
    EXPECT_EQ(stat->IssueMin()->currentText().toStdString(), "26001");
    EXPECT_EQ(stat->IssueMax()->currentText().toStdString(), "26101");
    QTest::keyClick(stat, Qt::Key_Comma);
    EXPECT_EQ(stat->IssueMax()->currentText().toStdString(), "26101") << "the start is the oldest already";
    QTest::keyClick(stat, Qt::Key_Period);
    EXPECT_EQ(stat->IssueMax()->currentText().toStdString(), "26102");
    EXPECT_EQ(stat->IssueMin()->currentText().toStdString(), "26002");
    EXPECT_EQ(qobject_cast<QLineSeries*>(stat->Chart()->chart()->series().front())->count(), 11);

    // A second window opens beside the first, here from "历史数据统计".
    TfrmHisStat* second = Open("actHisStat");
    EXPECT_NE(second, stat);
    second->close();
}

// The chart tools: a plain background, the grid, the full screen and back;
// without OpenGL (the offscreen platform) the 3D button says why it is off.
TEST_F(HisStatWindowTest, ChartToolsAndFullScreen) {
    TfrmHisStat* stat = Open();
    ASSERT_NE(stat, nullptr);
    Choose(stat, 2, QStringLiteral("号码和值走势图"));
    auto* threeD = stat->findChild<QPushButton*>(QStringLiteral("btnChart3D"));
    ASSERT_NE(threeD, nullptr);
    if (!TBars3D::Available()) {
        EXPECT_FALSE(threeD->isEnabled());
        EXPECT_EQ(threeD->toolTip(), TBars3D::Unavailable());
    }
    // A white background has nothing to clear: the button is off and says so.
    auto* clear = stat->findChild<QPushButton*>(QStringLiteral("btnClearBgImg"));
    ASSERT_NE(clear, nullptr);
    EXPECT_FALSE(clear->isEnabled());
    EXPECT_NE(clear->toolTip().toStdString().find("没有背景图案"), std::string::npos);
    ASSERT_TRUE(fx.Context.IniFile->WriteInteger("LotStat", "GraphBgColor", 0xC0C0FF));
    stat->ApplyChartSettings();
    ASSERT_TRUE(clear->isEnabled());
    test::Click(stat, "btnClearBgImg");
    EXPECT_EQ(stat->Chart()->chart()->backgroundBrush().color(), QColor(Qt::white));
    EXPECT_FALSE(stat->Chart()->chart()->isPlotAreaBackgroundVisible());
    EXPECT_FALSE(clear->isEnabled());
    // The grid off: both ways.
    test::Click(stat, "btnChartAxis");
    for (QAbstractAxis* axis : stat->Chart()->chart()->axes())
        EXPECT_FALSE(axis->isGridLineVisible());

    // The chart alone on the screen; F12 (the holder's action) and "恢复视窗" bring it back.
    test::Click(stat, "btnWindowScreen"); // not full screen: nothing happens
    EXPECT_FALSE(stat->FullScreen());
    test::Click(stat, "btnFullScreen");
    ASSERT_TRUE(stat->FullScreen());
    QWidget* holder = stat->Stack()->window();
    EXPECT_NE(holder, stat);
    EXPECT_EQ(holder->objectName(), QStringLiteral("frmFullScreen"));
    EXPECT_TRUE(holder->isFullScreen());
    ASSERT_EQ(holder->actions().size(), 1);
    EXPECT_EQ(holder->actions().front()->shortcut(), QKeySequence(Qt::Key_F12));
    holder->actions().front()->trigger();
    EXPECT_FALSE(stat->FullScreen());
    EXPECT_EQ(stat->Stack()->window(), stat);
    auto* f12 = stat->findChild<QAction*>(QStringLiteral("actFullScreen"));
    ASSERT_NE(f12, nullptr);
    f12->trigger();
    EXPECT_TRUE(stat->FullScreen());
    stat->Stack()->window()->close(); // closing the full screen puts the chart back too
    QTest::qWait(20);
    EXPECT_FALSE(stat->FullScreen());
    EXPECT_EQ(stat->Stack()->currentWidget(), stat->Chart());
    f12->trigger();
    stat->close();
    delete stat; // closing the window while full screen leaves nothing behind
    QTest::qWait(20);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), QStringLiteral("frmFullScreen")) << (w->isVisible() ? "shown" : "hidden");
}

TEST_F(HisStatWindowTest, SettingsAndPages) {
    TfrmHisStat* stat = Open();
    ASSERT_NE(stat, nullptr);
    test::WhenModal([](QWidget* w) {
        auto* dialog = qobject_cast<TfrmStatConfig*>(w);
        ASSERT_NE(dialog, nullptr);
        w->findChild<QSpinBox*>(QStringLiteral("edtDefaultIssues"))->setValue(5);
        test::Click(w, "btnOK");
    });
    test::Click(stat, "btnConfig");
    EXPECT_EQ(stat->IssueMin()->currentText().toStdString(), "26010") << "five issues ending at 26101";

    const std::string folder = fx.Dir.File("www/");
    EXPECT_EQ(stat->BuildPages(folder), 21);
    EXPECT_TRUE(std::filesystem::exists(folder + "index.htm"));
    EXPECT_TRUE(std::filesystem::exists(folder + "pic/qxd20.svg"));
}

// "总容错助手": the chain's total per past draw lands in the total boxes.
TEST_F(HisStatWindowTest, TotalToleranceAssistant) {
    TfraFilterPanel* panel = window->Filters();
    // Sums of goals 1..12 against 3~8 (row 3, 号码和值过滤): 26001, 26002 and 26009-26012 fail.
    panel->RowBox(3)->setChecked(true);
    panel->RowEdit(3)->setText(QStringLiteral("进球和值:YYYYYYYY:3~8"));
    std::string proposal;
    test::WhenModal([&](QWidget* w) {
        auto* assistant = qobject_cast<TfrmFltErrAssistant*>(w);
        ASSERT_NE(assistant, nullptr);
        proposal = assistant->Proposal()->text().toStdString();
        test::Click(w, "btnOk");
    });
    Trigger("actTotalAide");
    EXPECT_EQ(proposal, "0~1");
    EXPECT_TRUE(panel->TotalBox()->isChecked());
    EXPECT_EQ(panel->TotalMin()->currentText().toStdString(), "0");
    EXPECT_EQ(panel->TotalMax()->currentText().toStdString(), "1");
}

// "投注助手" on a small league: the fixture's teams are 1 and 2 of league 1.
TEST_F(HisStatWindowTest, BetAssistantOnTheIssuesFixtures) {
    ASSERT_TRUE(fx.Data.Exec("INSERT INTO FT_MatchType (TypeID, TypeName) VALUES (1, '甲联赛')"));
    ASSERT_TRUE(fx.Data.Exec("INSERT INTO FT_Teams (TeamID, TeamName, TeamSimpName) VALUES (1, 'Arsenal', '阿森纳'), "
                             "(2, 'Chelsea', '切尔西')"));
    ASSERT_TRUE(fx.Data.Exec(
        "INSERT INTO FT_FixtureDesk (MatchID, MatchType, LeagueSeason, LeagueRound, MatchDate, HostTeam, VisitTeam, "
        "Winning, Losing, Result310) VALUES (1, 1, 2024, 1, 45292, 1, 2, 2, 0, 3), (2, 1, 2024, 2, 45299, 2, 1, 1, 1, "
        "1), "
        "(512001, 1, 2025, 1, 45657, 1, 2, -1, -1, -1)"));
    Trigger("actChipAssistant");
    auto* assistant = window->findChild<TfrmChipAssistant*>(QStringLiteral("frmChipAssistant"));
    ASSERT_NE(assistant, nullptr);
    EXPECT_TRUE(assistant->isVisible());
    EXPECT_EQ(assistant->Fixtures()->count(), 3);
    EXPECT_EQ(assistant->Fixtures()->itemText(0).toStdString(), "[1] 阿森纳 VS 切尔西");
    EXPECT_EQ(assistant->Groups()->itemText(1).toStdString(), "主队 - 阿森纳");
    EXPECT_EQ(assistant->Seasons()->currentText().toStdString(), "2024-2025 赛季") << "the last season";

    // A team name of the entry opens the same window on that fixture's head-to-head record.
    assistant->Seasons()->setCurrentIndex(0); // every season
    emit TMainRequests::Instance().ShowBetAssistant(0);
    EXPECT_EQ(window->findChildren<TfrmChipAssistant*>().size(), 1);
    EXPECT_EQ(assistant->Stack()->currentWidget(), assistant->Browser());
    EXPECT_TRUE(assistant->Browser()->toPlainText().contains(QStringLiteral("共 2 条记录")));
    test::Shoot(assistant, "bet-assistant-h2h");

    // The home team's goals at home as a trend, then the league's score table.
    auto* home = qobject_cast<QListWidget*>(assistant->Groups()->widget(1));
    ASSERT_NE(home, nullptr);
    emit home->itemClicked(home->findItems(QStringLiteral("主队主场进球走势"), Qt::MatchExactly).front());
    auto* line = qobject_cast<QLineSeries*>(assistant->Chart()->chart()->series().front());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->count(), 1);
    EXPECT_EQ(line->at(0).y(), 2);
    auto* leagueItems = qobject_cast<QListWidget*>(assistant->Groups()->widget(3));
    emit leagueItems->itemClicked(leagueItems->findItems(QStringLiteral("甲联赛比分统计"), Qt::MatchExactly).front());
    EXPECT_TRUE(assistant->Browser()->toPlainText().contains(QStringLiteral("50.00")));
    EXPECT_EQ(assistant->findChild<QLabel*>(QStringLiteral("lblInfo"))->text().toStdString(),
              "感谢您使用Lumen系列彩票软件产品！");

    // A fixture index beyond the list changes nothing.
    assistant->ShowFixture(5);
    EXPECT_EQ(assistant->Fixtures()->currentIndex(), 0);
    // Dates: the span cannot be turned upside down.
    assistant->RangeType()->setCurrentIndex(1);
    auto* start = assistant->findChild<QDateEdit*>(QStringLiteral("dtmStart"));
    auto* end = assistant->findChild<QDateEdit*>(QStringLiteral("dtmEnd"));
    end->setDate(QDate(2024, 1, 1));
    start->setDate(QDate(2024, 6, 1));
    EXPECT_GE(end->date(), start->date());
}

} // namespace
} // namespace qdg::ui
