/*
 * Drives the lottery data window against the fixture's database. Issues are added, checked, edited
 * and deleted, then fixtures, odds and media tips are stored through the window's pages, and each
 * result is read back by SQL. TScriptedAnswers answers the message boxes with queued replies and
 * keeps the last text shown, while WhenModal clicks through the dialogs the window opens. Further
 * tests cover record export and import, pickers that return a choice only on OK, the odds editors'
 * text formats, and a size check with optional screenshots, repeated on a demo database when
 * shared data exists.
 */
#include "ui/data/LotteryDataWindow.h"

#include "UiTestSupport.h"
#include "core/Encoding.h"
#include "data/DemoData.h"
#include "data/MatchImport.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/UiServices.h"
#include "ui/data/MatchQuery.h"
#include "ui/data/OddsEditors.h"
#include "ui/entry/ChipEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace qdg::ui {
namespace {

using test::Child;
using test::Click;
using test::TUiFixture;
using test::WhenModal;

// Fails the test, through Child, when the field is missing.
void SetText(QWidget* w, const char* name, const char* text) {
    Child<QLineEdit>(w, name)->setText(QString::fromUtf8(text));
}

// A league with one round of two matches, for the match query.
void AddLeague(TdmLottery& dm) {
    // Adds league 7 with four teams and two matches of round 3 in season 2026; the match query
    // lists these two matches.
    ASSERT_TRUE(dm.Exec("INSERT INTO FT_MatchType (TypeID, TypeName, ShortName, Selected) VALUES (7, '英格兰超级联赛', "
                        "'英超', 1)"));
    ASSERT_TRUE(
        dm.Exec("INSERT INTO FT_Teams (TeamID, TeamName, TeamSimpName) VALUES (1, '阿森纳足球俱乐部', '阿森纳'), "
                "(2, '切尔西足球俱乐部', '切尔西'), (3, '利物浦', '利物浦'), (4, '埃弗顿', '埃弗顿')"));
    ASSERT_TRUE(dm.Exec("INSERT INTO FT_FixtureDesk (MatchID, MatchType, LeagueSeason, LeagueRound, MatchDate, "
                        "HostTeam, VisitTeam, Winning, Losing) VALUES (9001, 7, 2026, 3, 46000, 1, 2, 2, 1), "
                        "(9002, 7, 2026, 3, 46000, 3, 4, 0, 0)"));
}

// Rows are joined by '|', as the expected strings below show.
std::string Column(TdmLottery& dm, const std::string& sql) {
    return dm.QueryColumn(sql, "|", true);
}

TEST(LotteryDataWindowTest, AddsEditsAndDeletesAnIssueWithFixturesOddsAndTips) {
    TUiFixture fx(true);
    AddLeague(fx.Data);
    TScriptedAnswers answers;
    // Opened on the issue page and not as a picker, so the OK button stays hidden.
    TfrmLotteryData window(fx.Data, TfrmLotteryData::kIssuePage, false);
    EXPECT_TRUE(Child<QPushButton>(&window, "btnOK")->isHidden()) << "no OK outside picker mode";
    auto* grid = Child<QTableWidget>(&window, "grdIssue");
    // These are the fixture's three issues.
    ASSERT_EQ(grid->rowCount(), 3);

    Child<QComboBox>(&window, "cbxYear")->setCurrentText(QStringLiteral("2026"));
    // The year and number make the issue 2026001, which the added row shows below.
    Child<QComboBox>(&window, "cbxNumber")->setCurrentText(QStringLiteral("001"));
    Child<QDateEdit>(&window, "dtpEnd")->setDate(QDate(2026, 1, 3));
    // Bad fields are refused naming the field; the database stays as it was.
    const std::string before = Column(fx.Data, "SELECT LotIssue FROM FL_Issue");
    // A result needs eight characters, so four are refused before anything is written.
    SetText(&window, "edtResult", "0123");
    EXPECT_FALSE(window.AddIssue());
    EXPECT_NE(answers.LastText().find("开奖结果"), std::string::npos) << answers.LastText();
    SetText(&window, "edtResult", "01230123");
    SetText(&window, "edtSale", "12.5");
    // The button runs the same checks; here the sale must be a whole number.
    Click(&window, "btnAdd");
    EXPECT_EQ(answers.LastText(), "对不起，销售金额必须为一整数！");
    SetText(&window, "edtSale", "5000");
    SetText(&window, "edtCount1", "一");
    EXPECT_FALSE(window.AddIssue());
    EXPECT_NE(answers.LastText().find("一等奖个数"), std::string::npos);
    EXPECT_EQ(Column(fx.Data, "SELECT LotIssue FROM FL_Issue"), before);
    SetText(&window, "edtCount1", "2");
    // With every field valid, the grid grows to four rows and the new issue becomes the current
    // row.
    Click(&window, "btnAdd");
    ASSERT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->item(grid->currentRow(), 0)->text().toStdString(), "2026001");
    EXPECT_FALSE(window.AddIssue()) << "the issue exists now";
    EXPECT_NE(answers.LastText().find("已经存在"), std::string::npos);
    // Typing keeps only what a result may hold.
    QLineEdit* result = Child<QLineEdit>(&window, "edtResult");
    result->clear();
    // Letters and '-' are dropped, which leaves 0123*#0123, and the field keeps only its first
    // eight characters.
    QTest::keyClicks(result, QStringLiteral("01x2-3*#0123"));
    EXPECT_EQ(result->text().toStdString(), "0123*#01");
    SetText(&window, "edtResult", "33221100");
    SetText(&window, "edtSale", "6000");
    // Save rewrites the current issue in place rather than adding a new one.
    Click(&window, "btnSave");
    EXPECT_EQ(Column(fx.Data, "SELECT Result || ':' || Sale || ':' || Count1 FROM FL_Issue WHERE LotIssue='2026001'"),
              "33221100:6000:2");

    // Fixtures: a chosen match and a typed row; blank rows become "主队"/"客队".
    window.ChooseIssue("2026001");
    // Posted for the match query that ChooseMatch opens. Row 1 of its two rows is match 9002, 利物浦
    // against 埃弗顿.
    WhenModal([](QWidget* w) {
        auto* query = qobject_cast<TfrmMatchQuery*>(w);
        ASSERT_NE(query, nullptr);
        EXPECT_EQ(Child<QTableWidget>(w, "grdSeason")->rowCount(), 2);
        Child<QTableWidget>(w, "grdSeason")->selectRow(1);
        Click(w, "btnOK");
    });
    window.ChooseMatch(0);
    EXPECT_EQ(Child<QLineEdit>(&window, "edtMatch1")->text().toStdString(), "9002");
    EXPECT_EQ(Child<QLineEdit>(&window, "edtHost1")->text().toStdString(), "利物浦");
    // Row 2 gets only a host, so its visitor becomes 客队 and its match id 0. Rows 3 and 4 get both
    // defaults.
    SetText(&window, "edtHost2", "米兰");
    Click(&window, "btnSaveTeams");
    EXPECT_EQ(answers.LastText(), "2026001 期足球进球彩对阵表更新成功！");
    EXPECT_EQ(Column(fx.Data, "SELECT HostTeam || '-' || VisitTeam || '-' || MatchID FROM FL_Player WHERE "
                              "LotIssue='2026001' ORDER BY ItemID"),
              "利物浦-埃弗顿-9002|米兰-客队-0|主队-客队-0|主队-客队-0");

    // Odds: the European editor refuses blanks, the others store them as 0.
    window.ShowOddsKind(TOddsKind::European);
    TfraOddsGrid* euro = window.OddsEditor(TOddsKind::European);
    EXPECT_EQ(euro->verticalHeaderItem(0)->text().toStdString(), "1 利物浦 VS 埃弗顿");
    // Fills eleven of the twelve cells, with i / 3 and i % 3 walking four rows of three columns
    // and values 1.5 to 11.5. Cell (3, 2) stays blank, so the save is refused.
    for (int i = 0; i < 11; ++i)
        euro->item(i / 3, i % 3)->setText(QString::number(1.5 + i));
    EXPECT_FALSE(window.SaveOdds());
    EXPECT_EQ(answers.LastText(), "对不起，请输入完整的胜负赔率数据！");
    euro->item(3, 2)->setText(QStringLiteral("3.1"));
    Click(&window, "btnSaveBet");
    EXPECT_EQ(answers.LastText(), "恭喜，本期赔率数据保存成功！");
    // The odds are saved as twelve values, each followed by '#'.
    EXPECT_EQ(TLotFixtures(fx.Data).GetOdds("2026001", TOddsKind::European),
              "1.5#2.5#3.5#4.5#5.5#6.5#7.5#8.5#9.5#10.5#11.5#3.1#");
    window.ShowOddsKind(TOddsKind::GoalCount);
    // Only one goal-count cell is typed; the other thirty-one cells, in eight groups of four, are
    // stored as 0.
    window.OddsEditor(TOddsKind::GoalCount)->item(0, 0)->setText(QStringLiteral("2.05"));
    ASSERT_TRUE(window.SaveOdds());
    EXPECT_EQ(TLotFixtures(fx.Data).GetOdds("2026001", TOddsKind::GoalCount),
              "2.05,0,0,0;0,0,0,0;0,0,0,0;0,0,0,0;0,0,0,0;0,0,0,0;0,0,0,0;0,0,0,0");
    // Switching editors shows the stored odds: nothing unseen is overwritten.
    window.ShowOddsKind(TOddsKind::European);
    EXPECT_EQ(euro->item(0, 0)->text().toStdString(), "1.5");
    // Yes answers the confirmation, and both the stored odds and the cells are cleared.
    answers.Push(QMessageBox::Yes);
    Click(&window, "btnDeleteBet");
    EXPECT_EQ(TLotFixtures(fx.Data).GetOdds("2026001", TOddsKind::European), "");
    EXPECT_EQ(euro->item(0, 0)->text().toStdString(), "");

    // Media tips: add with the count in the name, edit, delete.
    window.ShowTips("2026001");
    WhenModal([](QWidget* w) {
        auto* editor = qobject_cast<TfrmMtChipEdit*>(w);
        ASSERT_NE(editor, nullptr);
        // One position with two codes makes two bets, and the automatic count adds them to the
        // name as 足球报_2.
        editor->SetChipText("0(01)000000");
        editor->MediaNameBox()->setCurrentText(QStringLiteral("足球报"));
        editor->AutoCountBox()->setChecked(true);
        QTest::mouseClick(editor->OkButton(), Qt::LeftButton);
    });
    window.AddTip();
    auto* tips = Child<QTreeWidget>(&window, "lvwMTData");
    ASSERT_EQ(tips->topLevelItemCount(), 1);
    EXPECT_EQ(tips->topLevelItem(0)->text(0).toStdString(), "足球报_2");
    tips->setCurrentItem(tips->topLevelItem(0));
    WhenModal([](QWidget* w) {
        auto* editor = qobject_cast<TfrmMtChipEdit*>(w);
        ASSERT_NE(editor, nullptr);
        EXPECT_FALSE(editor->MediaNameBox()->isEnabled()) << "the media name is locked";
        // Editing keeps the name with its old count and leaves MatchNum unset.
        editor->SetChipText("11111111");
        QTest::mouseClick(editor->OkButton(), Qt::LeftButton);
    });
    window.EditTip();
    EXPECT_EQ(Column(fx.Data, "SELECT MediaName || '=' || Commend || '=' || IFNULL(MatchNum, 'NULL') FROM "
                              "FL_MediaCommend WHERE LotIssue='2026001'"),
              "足球报_2=11111111=NULL")
        << "an edited tip is not counted yet";
    EXPECT_EQ(window.TipsText(), "11111111");
    // Deletion acts on the selected items, not only on the current one.
    tips->topLevelItem(0)->setSelected(true);
    Click(&window, "btnDeleteMT");
    EXPECT_EQ(tips->topLevelItemCount(), 0);

    // Deleting the issue takes its fixtures along, after asking.
    window.SelectIssueRow("2026001");
    // No keeps all four issues; Yes then deletes the issue together with its FL_Player rows.
    answers.Push(QMessageBox::No);
    Click(&window, "btnDelete");
    EXPECT_EQ(grid->rowCount(), 4);
    answers.Push(QMessageBox::Yes);
    Click(&window, "btnDelete");
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(Column(fx.Data, "SELECT COUNT(*) FROM FL_Player WHERE LotIssue='2026001'"), "0");
}

TEST(LotteryDataWindowTest, ExportThenImportIntoAnEmptyDatabaseGivesTheSameRows) {
    TUiFixture fx(true);
    TScriptedAnswers answers;
    // Only 26100 gets a result, so the codes export below writes one record while the full export
    // writes three.
    ASSERT_TRUE(fx.Data.Exec("UPDATE FL_Issue SET Result = '01230123', Sale = 77, Count1 = 1, Bonus1 = 9000 "
                             "WHERE LotIssue = '26100'"));
    const std::string file = fx.Dir.File("records.txt");
    {
        // Scoped so this window is destroyed before the window on the empty database opens.
        TfrmLotteryData window(fx.Data, 0, false);
        window.ExportRecords(file, false);
        EXPECT_EQ(answers.LastText(), "开奖记录导出完毕，本次共成功保存 3 条记录！");
        window.ExportRecords(fx.Dir.File("codes.txt"), true);
        EXPECT_EQ(answers.LastText(), "开奖号码导出完毕，本次共成功保存 1 条记录！");
    }
    TdmLottery empty;
    ASSERT_TRUE(empty.OpenDatabase(fx.Dir.File("empty.db")));
    TfrmLotteryData window(empty, 0, false);
    // An empty database exports nothing and reports that.
    window.ExportRecords(fx.Dir.File("none.txt"), false);
    EXPECT_EQ(answers.LastText(), "对不起，本次没有导出任何开奖记录！");
    window.ImportRecords(file);
    EXPECT_EQ(answers.LastText(), "开奖记录导入完毕，本次共成功导入 3 条记录！");
    // The file holds the day of the end of sale, not its hour; missing figures read as 0.
    const std::string all = "SELECT LotIssue || ':' || CAST(EndTime AS INTEGER) || ':' || COALESCE(Result, '') || ':' "
                            "|| COALESCE(Sale, 0) || ':' || COALESCE(Count1, 0) || ':' || COALESCE(Bonus1, 0) FROM "
                            "FL_Issue ORDER BY 1";
    // Both databases give the same rows once EndTime is cut to its day and missing figures read as
    // 0.
    EXPECT_EQ(Column(empty, all), Column(fx.Data, all));
    EXPECT_EQ(Child<QTableWidget>(&window, "grdIssue")->rowCount(), 3);

    // A damaged file: refused whole, with the line.
    test::WriteBytes(fx.Dir.File("bad.txt"), Utf8ToGb("[进球彩]\r\n2027001  2027-01-01  01230123\r\n2027002  x\r\n"));
    window.ImportRecords(fx.Dir.File("bad.txt"));
    EXPECT_NE(answers.LastText().find("第 3 行"), std::string::npos) << answers.LastText();
    EXPECT_EQ(Child<QTableWidget>(&window, "grdIssue")->rowCount(), 3);
}

TEST(LotteryDataWindowTest, PickersReturnWhatTheUserChoseOnlyOnOk) {
    TUiFixture fx(true);
    TScriptedAnswers answers;
    ASSERT_TRUE(fx.Data.Exec("UPDATE FL_Issue SET Result = '00112233' WHERE LotIssue = '26100'"));
    ASSERT_TRUE(TLotFixtures(fx.Data).SaveOdds("26101", TOddsKind::European, "1#2#3#4#5#6#7#8#9#1#2#3#"));
    // Makes the same selection twice, closing once with OK and once with Close; only OK returns
    // the chosen issue's result.
    for (bool ok : {true, false}) {
        WhenModal([ok](QWidget* w) {
            EXPECT_FALSE(Child<QPushButton>(w, "btnOK")->isHidden());
            qobject_cast<TfrmLotteryData*>(w)->SelectIssueRow("26100");
            Click(w, ok ? "btnOK" : "btnClose");
        });
        EXPECT_EQ(PickDrawResult(nullptr), ok ? "00112233" : "");
    }
    WhenModal([](QWidget* w) {
        auto* window = qobject_cast<TfrmLotteryData*>(w);
        // The odds picker opens on the kind that was asked for.
        EXPECT_EQ(window->ShowingKind(), TOddsKind::European);
        Click(w, "btnOK");
    });
    EXPECT_EQ(PickOdds(nullptr, TOddsKind::European, "26101"), "1#2#3#4#5#6#7#8#9#1#2#3#");
    WhenModal([](QWidget* w) { Click(w, "btnOK"); });
    // Returns both tips of the sample issue, joined by CRLF.
    EXPECT_EQ(PickMediaTips(nullptr, "26101"), "11111111\r\n22222222");

    // Without a database the window says so instead of opening.
    TWorkbench noData(nullptr, fx.Context, fx.Bench->Places(), fx.NoOne);
    InstallBench(&noData);
    EXPECT_EQ(PickDrawResult(nullptr), "");
    EXPECT_NE(answers.LastText().find("数据库没有打开"), std::string::npos);
}

TEST(LotteryDataWindowTest, OddsEditorsReadAndWriteTheirTexts) {
    TUiFixture fx(false);
    TScriptedAnswers answers;
    TfraBetScoreEdit score;
    std::string text;
    // Builds four matches of sixteen score odds each, written as label, '-', then odds of m × 20 +
    // i + 5. Index 3 (3:0) is the exception and holds 0.
    for (int m = 0; m < 4; ++m) {
        text += m ? ";" : "";
        const char* labels[] = {"1:0", "2:0", "2:1", "3:0", "3:1", "3:2", "0:0", "1:1",
                                "2:2", "3:3", "0:1", "0:2", "1:2", "0:3", "1:3", "2:3"};
        for (int i = 0; i < 16; ++i)
            text += std::string(i ? "," : "") + labels[i] + "-" + (i == 3 ? "0" : std::to_string(m * 20 + i + 5));
    }
    ASSERT_TRUE(score.SetText(text));
    // Columns 6 to 9 hold the draw scores; in row 1 they read 同上 and refuse typing.
    EXPECT_EQ(score.item(0, 3)->text().toStdString(), "") << "0 shows as an empty cell";
    EXPECT_EQ(score.item(1, 6)->text().toStdString(), "同上");
    EXPECT_EQ(score.GetText(), text);
    // Two matches are too few, so the text is refused and the cells keep the last valid text.
    EXPECT_FALSE(score.SetText("1:0-5;2:0-6"));
    EXPECT_EQ(answers.LastText(), "对不起，波胆赔率格式不正确，请检查！");
    EXPECT_EQ(score.GetText(), text) << "a refused text leaves the cells";
    score.setCurrentCell(1, 7);
    QTest::keyClick(&score, Qt::Key_5);
    EXPECT_EQ(answers.LastText(), "平场次客队波胆赔率与主队相同，不能编辑！");
    // An empty text clears the values but keeps the 同上 cells.
    ASSERT_TRUE(score.SetText(""));
    EXPECT_EQ(score.item(0, 0)->text().toStdString(), "");
    EXPECT_EQ(score.item(1, 9)->text().toStdString(), "同上");

    TfraBetJqsEdit goals;
    // Goal-count odds need eight groups of four, so two groups are refused.
    EXPECT_FALSE(goals.SetText("1,2,3,4;1,2,3,4"));
    EXPECT_EQ(answers.LastText(), "对不起，球队进球数赔率格式不正确，请检查！");
    const std::string jqs = "1.5,2,3,4;5,6,7,8;1,2,3,4;5,6,7,8;1,2,3,4;5,6,7,8;1,2,3,4;5,6,7,9.25";
    ASSERT_TRUE(goals.SetText(jqs));
    // A cell holding only '.' reads back as 0.
    goals.item(2, 1)->setText(QStringLiteral("."));
    EXPECT_EQ(goals.GetText(), "1.5,2,3,4;5,6,7,8;1,0,3,4;5,6,7,8;1,2,3,4;5,6,7,8;1,2,3,4;5,6,7,9.25");

    TfraBetEdit euro;
    // At three cells a row, four values fill row 0 and the first cell of row 1; the remaining
    // cells stay empty.
    ASSERT_TRUE(euro.SetText("1.5#2#3#4#"));
    EXPECT_EQ(euro.item(1, 0)->text().toStdString(), "4");
    EXPECT_EQ(euro.item(1, 1)->text().toStdString(), "") << "no value left for this cell";
    ASSERT_TRUE(euro.SetText("1#2#3#4#5#6#7#8#9#10#11#12"));
    EXPECT_EQ(euro.item(3, 2)->text().toStdString(), "12") << "a text without the final '#' keeps its last value";
    EXPECT_EQ(euro.GetText(), "1#2#3#4#5#6#7#8#9#10#11#12#");
    // Typing into a cell takes digits and one decimal point only.
    euro.setCurrentCell(2, 0);
    euro.editItem(euro.item(2, 0));
    auto* editor = euro.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // The letter and the second '.' are dropped, so 1a.2.5 becomes 1.25.
    QTest::keyClicks(editor, QStringLiteral("1a.2.5"));
    EXPECT_EQ(editor->text().toStdString(), "1.25");
}

TEST(LotteryDataWindowTest, FitsTheScreenScreenshot) {
    TUiFixture fx(true);
    AddLeague(fx.Data);
    fx.Context.CurIssue = test::kSampleIssue;
    ASSERT_TRUE(TLotFixtures(fx.Data).SaveOdds("26101", TOddsKind::Score, "1:0-7.5,2:0-9,2:1-8.25;1:0-6;1:0-5;1:0-4"));
    TfrmLotteryData window(fx.Data, 0, true);
    window.show();
    // The minimum size must fit a 1280 × 760 screen.
    EXPECT_LE(window.minimumSizeHint().width(), 1280);
    EXPECT_LE(window.minimumSizeHint().height(), 760);
    TfrmMatchQuery query(fx.Data);
    query.show();
    EXPECT_LE(query.minimumSizeHint().width(), 1280);
    // Leagues by their names, not their short codes.
    EXPECT_EQ(query.findChild<QComboBox*>(QStringLiteral("cbxLeague"))->itemText(0).toStdString(), "英格兰超级联赛");
    // Everything below this point only takes screenshots.
    if (!test::ShotsWanted()) return;
    window.resize(1100, 640);
    const char* names[] = {"data-issues", "data-fixtures", "data-odds", "data-media"};
    for (int page = 0; page < 4; ++page) {
        window.Pages()->setCurrentIndex(page);
        // The odds page shows the score odds saved above for 26101.
        if (page == 2) window.ShowOddsKind(TOddsKind::Score);
        if (page == 3) window.ShowTips(test::kSampleIssue);
        test::Shoot(&window, names[page]);
    }
    query.resize(800, 400);
    test::Shoot(&query, "match-query");

    // The same pages on the demo database of real league results.
    const std::string matches = test::SharedDataFile("football/matches.csv");
    // The demo pages need the shared football data; without it the test ends here.
    if (matches.empty()) return;
    TdmLottery demo;
    ASSERT_TRUE(demo.OpenDatabase(fx.Dir.File("demo.db")));
    TImportCounts imported;
    ASSERT_TRUE(ImportMatches(demo, matches, test::SharedDataFile("football/leagues.csv"), imported));
    TDemoCounts built;
    ASSERT_TRUE(BuildDemo(demo, TDemoOptions{1, 20}, built));
    // The first seven characters of the demo's issue list become the current issue.
    fx.Context.CurIssue = TLotIssue(demo).GetIssueList(true).substr(0, 7);
    TWorkbench onDemo(&demo, fx.Context, fx.Bench->Places(), fx.NoOne);
    // Installed so that windows opened from here on reach the demo database.
    InstallBench(&onDemo);
    TfrmLotteryData real(demo, 0, false);
    real.resize(1100, 640);
    real.show();
    for (int page = 0; page < 4; ++page) {
        real.Pages()->setCurrentIndex(page);
        if (page == 3) real.ShowTips(fx.Context.CurIssue);
        test::Shoot(&real, QString::fromUtf8(names[page]) + QStringLiteral("-demo"));
    }
    TfrmMatchQuery demoQuery(demo);
    demoQuery.resize(900, 500);
    demoQuery.show();
    test::Shoot(&demoQuery, "match-query-demo");
}

} // namespace
} // namespace qdg::ui
