// The dialogs of the generation methods and the media back-fill.
#include "ui/bets/MethodDialogs.h"
#include "ui/tools/ResultToolDialogs.h"

#include "UiTestSupport.h"
#include "bets/ChipStream.h"
#include "data/Fixtures.h"
#include "ui/core/MessageBoxes.h"
#include "ui/entry/CheckFrames.h"
#include "ui/entry/CodeGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace qdg::ui {
namespace {

// Unlike Child, a missing box returns null without failing the test.
QComboBox* Box(QWidget* w, const char* name) {
    return w->findChild<QComboBox*>(QString::fromUtf8(name));
}

TEST(MethodDialogsTest, GroupBankerDragBoundsFollowTheShownLine) {
    test::TUiFixture fx(true);
    TfrmFZDTSet dialog(nullptr);
    dialog.ShowLine("YYYnnnnn:1-3");
    // The three Y positions in the line give the minimum box the choices 0 to 3.
    EXPECT_EQ(Box(&dialog, "cbxMin")->count(), 4) << "items 0 to 3";
    EXPECT_EQ(Box(&dialog, "cbxMin")->currentText().toStdString(), "1");
    EXPECT_EQ(Box(&dialog, "cbxMax")->currentText().toStdString(), "3");
    EXPECT_EQ(dialog.ComposeLine(), "YYYnnnnn:1-3");
    dialog.show();
    test::Shoot(&dialog, "method-fzdt");
    // Through the panel's editor: lines joined by ";" come back the same.
    std::string text = "YYnnYYnn:1-3;nnYYnnYY:0-2";
    // This is posted before Edit runs its modal loop, so the OK click happens inside that loop.
    // Edit then returns true and leaves the text as it was.
    test::WhenModal([](QWidget* w) { w->findChild<QPushButton*>(QStringLiteral("btnOK"))->click(); });
    ASSERT_TRUE(TfrmFZDTSet::Edit(nullptr, text));
    EXPECT_EQ(text, "YYnnYYnn:1-3;nnYYnnYY:0-2");
}

TEST(MethodDialogsTest, GroupOverlayColumnsToggle) {
    test::TUiFixture fx(true);
    TfrmFZDJSet dialog(nullptr);
    // Toggling a column sets that choice for all eight positions. A second toggle clears it, and
    // ShowLine brings the saved line back.
    dialog.ToggleColumn(0);
    for (int p = 0; p < 8; ++p)
        EXPECT_TRUE(dialog.Choice(p, 0)->isChecked());
    const std::string line = dialog.ComposeLine();
    EXPECT_EQ(line.substr(0, 8), "YnnnYnnn");
    dialog.ToggleColumn(0);
    EXPECT_FALSE(dialog.Choice(3, 0)->isChecked());
    dialog.ShowLine(line);
    EXPECT_TRUE(dialog.Choice(7, 0)->isChecked());
    dialog.show();
    test::Shoot(&dialog, "method-fzdj");
}

TEST(MethodDialogsTest, ColdCodesAndMediaBackFill) {
    test::TUiFixture fx(true);
    TfrmCoolImmit cold(nullptr);
    // The range still reads back, after a positions part of eight characters.
    cold.SetColdText("1231:0-2"); // ":" too early: nothing loads
    EXPECT_EQ(cold.GetColdText().substr(8), ":0-2");
    cold.SetColdText("3(23)33(23)333:1-2");
    EXPECT_EQ(cold.GetColdText(), "3(23)33(23)333:1-2");
    cold.show();
    test::Shoot(&cold, "method-cool");

    fx.Context.CurIssue = test::kSampleIssue; // tips 11111111 and 22222222
    TfrmMTTZ fill(nullptr);
    EXPECT_EQ(fill.List()->count(), 2);
    // At 100 one code per position remains. At 50 both tipped codes stay, giving (12) at each of
    // the eight positions and 2^8 = 256 bets.
    fill.SetThreshold(100);
    EXPECT_EQ(fill.Result(), "11111111") << "a tie goes to the lower code";
    fill.SetThreshold(50);
    EXPECT_EQ(fill.Result(), "(12)(12)(12)(12)(12)(12)(12)(12)");
    EXPECT_EQ(fill.findChild<QLabel*>(QStringLiteral("lblChipCount"))->text().toStdString(), "256 注");
    fill.show();
    test::Shoot(&fill, "method-mttz");
}

// The positional de-duplication's odds sorts, on the issue's goal-count odds.
TEST(MethodDialogsTest, CombinationsSortByTheIssuesOdds) {
    test::TUiFixture fx(true);
    fx.Context.CurIssue = test::kSampleIssue;
    TChipStream results(TBlockFile::InMemory());
    // The three bets differ only in the last position, which the list shows as #######0 to
    // #######2.
    for (const char* bet : {"00000000", "00000001", "00000002"})
        EXPECT_TRUE(results.AddText(bet));
    TfrmDelPosRepeat dialog(nullptr, results);
    dialog.Check()->SetChecks("YYYYYYYn");
    ASSERT_TRUE(dialog.Generate());
    TScriptedAnswers answers;
    // The No answers the message box that reports the missing odds.
    answers.Push(QMessageBox::No);
    EXPECT_FALSE(dialog.SortByOdds(7)) << "no odds for the issue";
    EXPECT_NE(answers.LastText().find("本期进球数赔率数据为空"), std::string::npos);
    std::string odds;
    for (int p = 0; p < 8; ++p)
        odds += std::string(p ? ";" : "") + "3,1.5,2,9";
    ASSERT_TRUE(TLotFixtures(fx.Data).SaveOdds(test::kSampleIssue, TOddsKind::GoalCount, odds));
    ASSERT_TRUE(dialog.SortByOdds(7));
    QStringList order;
    for (int i = 0; i < dialog.List()->topLevelItemCount(); ++i)
        order << dialog.List()->topLevelItem(i)->text(1);
    EXPECT_EQ(order, (QStringList{QStringLiteral("#######1"), QStringLiteral("#######2"), QStringLiteral("#######0")}));
    ASSERT_TRUE(dialog.SortByOdds(8));
    EXPECT_EQ(dialog.List()->topLevelItem(0)->text(1).toStdString(), "#######0");
}

} // namespace
} // namespace qdg::ui
