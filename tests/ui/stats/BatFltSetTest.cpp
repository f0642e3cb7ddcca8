// The batch assistant from the dialogs and the common-filter frame: its
// settings dialog's reference bets, and the ranges written back.
#include "ui/stats/BatFltSet.h"

#include "UiTestSupport.h"
#include "config/SettingsKeys.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/UiServices.h"
#include "ui/filters/CommFilterFrame.h"
#include "ui/filters/FltCommFz.h"
#include "ui/filters/MediaPairDialog.h"
#include "ui/stats/FltAssistant.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <fstream>
#include <gtest/gtest.h>

namespace qdg::ui {
namespace {

// Casts the window handed to a WhenModal handler to the batch dialog, recording a test failure
// when it is some other window.
TfrmBatFltSet* BatchDialog(QWidget* w) {
    auto* dialog = qobject_cast<TfrmBatFltSet*>(w);
    EXPECT_NE(dialog, nullptr);
    return dialog;
}

TEST(BatFltSetTest, DialogRewritesEveryLineFromThePastDraws) {
    test::TUiFixture fx(true);
    test::AddSampleDraws(fx);
    TScriptedAnswers answers;
    TfrmFltCommFz dialog(nullptr, "分组场次过滤");
    test::Click(&dialog, "btnBatFltAide");
    // With no conditions loaded, the assistant refuses before any dialog opens.
    EXPECT_EQ(answers.LastText(), "对不起，当前过滤条件为空！");

    dialog.LoadSettings("进0球个数:YYYYYYYY:0~8\r\n进3球个数:YYYYNNNN:0~4");
    // "取消" changes nothing.
    test::WhenModal([](QWidget* w) { test::Click(w, "btnCancel"); });
    test::Click(&dialog, "btnBatFltAide");
    // Cancel leaves the first line's 0~8 unchanged.
    EXPECT_EQ(dialog.Lines()[0], "进0球个数:YYYYYYYY:0~8");

    // Zeros of the three draws: 2, 0, 4; threes in the first four matches: 1, 4, 0.
    std::vector<std::string> shown;
    test::WhenModal([&](QWidget* w) {
        TfrmBatFltSet* batch = BatchDialog(w);
        for (int i = 0; i < batch->Draws()->topLevelItemCount(); ++i)
            shown.push_back(batch->Draws()->topLevelItem(i)->text(0).toStdString());
        // The coverage defaults to 100.
        EXPECT_EQ(batch->Coverage()->value(), 100);
        test::Shoot(w, "batch-assistant");
        test::Click(w, "btnOK");
    });
    test::Click(&dialog, "btnBatFltAide");
    EXPECT_EQ(shown, (std::vector<std::string>{"26100", "26002", "26001"})) << "drawn issues, newest first";
    // At 100 % each range spans every draw. The zeros 2, 0, 4 give 0~4, and the threes 1, 4, 0
    // give 0~4. Both lines are counted as updated even though the second keeps its text.
    EXPECT_EQ(dialog.Lines(), (std::vector<std::string>{"进0球个数:YYYYYYYY:0~4", "进3球个数:YYYYNNNN:0~4"}));
    EXPECT_EQ(answers.LastText(), "批量过滤助手完成，本次成功更新 2 条过滤条件的参数值！");

    // At 60 % the low ends go (2 of 3 draws are kept), the high ends stay.
    test::WhenModal([](QWidget* w) {
        BatchDialog(w)->Coverage()->setValue(60);
        test::Click(w, "btnOK");
    });
    test::Click(&dialog, "btnBatFltAide");
    // Keeping two of the three draws drops the lowest value: the zeros 2, 4 give 2~4 and the
    // threes 1, 4 give 1~4.
    EXPECT_EQ(dialog.Lines(), (std::vector<std::string>{"进0球个数:YYYYYYYY:2~4", "进3球个数:YYYYNNNN:1~4"}));
    EXPECT_EQ(ReadSettingInt(keys::OverlayRate), 60) << "kept for the next time";

    // "确定" takes the range as chosen, "刷新" or not: 33333333 and 00001111 only.
    test::WhenModal([](QWidget* w) {
        BatchDialog(w)->Coverage()->setValue(100);
        BatchDialog(w)->IssueMin()->setCurrentText(QStringLiteral("26002"));
        test::Click(w, "btnOK");
    });
    test::Click(&dialog, "btnBatFltAide");
    // From 26002 onward only 33333333 and 00001111 count: the zeros 0, 4 and the threes 4, 0 both
    // give 0~4.
    EXPECT_EQ(dialog.Lines(), (std::vector<std::string>{"进0球个数:YYYYYYYY:0~4", "进3球个数:YYYYNNNN:0~4"}));
}

TEST(BatFltSetTest, OwnBetsAreTypedOrImportedAndNeverEmpty) {
    test::TUiFixture fx(true);
    TScriptedAnswers answers;
    TfrmBatFltSet dialog(nullptr);
    // Page 1 is the own-bets page. OK with an empty list is refused, so Cancelled stays true.
    dialog.Pages()->setCurrentIndex(1);
    test::Click(&dialog, "btnOK");
    EXPECT_EQ(answers.LastText(), "对不起，开奖号码不能为空！");
    EXPECT_TRUE(dialog.Cancelled()) << "the dialog stays open";

    // A typed draw is eight positions of four matches, and the message says so.
    EXPECT_EQ(TfrmBatFltSetBase::CheckDrawText("01230123"), "");
    // Commas between the positions are accepted. A short text is answered with a message that
    // names the count found, here 4 of 8.
    EXPECT_EQ(TfrmBatFltSetBase::CheckDrawText("0,1,2,3,0,1,2,3"), "");
    EXPECT_EQ(TfrmBatFltSetBase::CheckDrawText("0123"),
              "对不起，开奖号码应是 8 个号码（四场比赛主客队的进球数），您输入了 4 个！");
    EXPECT_NE(TfrmBatFltSetBase::CheckDrawText("0(12)230123").find("四场比赛"), std::string::npos);

    // Compound records are dropped from an import, and the count kept is said.
    const std::string file = fx.Dir.File("bets.txt");
    std::ofstream(file) << "01230123\r\n0(12)230123\r\n33333333\r\n";
    // Of the three lines, the compound 0(12)230123 is dropped, so two are kept and reported.
    ASSERT_TRUE(dialog.ImportBets(file));
    EXPECT_EQ(answers.LastText(), "文件导入完毕，本次共导入合法单式结果 2 条！");
    EXPECT_EQ(dialog.Bets()->count(), 2);

    const std::string compound = fx.Dir.File("compound.txt");
    std::ofstream(compound) << "(01)1230123\r\n";
    // A file holding only compound records imports nothing and returns false.
    EXPECT_FALSE(dialog.ImportBets(compound));
    EXPECT_EQ(answers.LastText(), "对不起，要导入的文件中没有任何合法的单式结果！");

    // Into a non-empty list the clear question decides: "否" appends, setting 1 clears without asking.
    answers.Push(QMessageBox::No);
    ASSERT_TRUE(dialog.ImportBets(file));
    // The question is the second-last text because the import report follows it. Answering No
    // appends the two new bets, so 2 + 2 gives 4.
    EXPECT_EQ(answers.Texts()[answers.Texts().size() - 2], "导入文件前需要先清空原有数据吗？");
    EXPECT_EQ(dialog.Bets()->count(), 4);
    WriteSettingInt(keys::ClearFlt4Load, 1);
    // With ClearFlt4Load set to 1 the list is cleared without a question, so the count is back to
    // 2.
    ASSERT_TRUE(dialog.ImportBets(file));
    EXPECT_EQ(dialog.Bets()->count(), 2);

    dialog.Coverage()->setValue(75);
    dialog.ExcludeOutliers()->setChecked(true);
    test::Click(&dialog, "btnOK");
    ASSERT_FALSE(dialog.Cancelled());
    const TBatFltSet& set = dialog.Result();
    EXPECT_EQ(set.Texts, (std::vector<std::string>{"01230123", "33333333"}));
    EXPECT_EQ(set.Bets.size(), 2u);
    // Coverage is stored as the percentage times 100, so 75 becomes 7500.
    EXPECT_EQ(set.Coverage, 7500);
    EXPECT_TRUE(set.ExcludeOutliers);
    EXPECT_TRUE(set.FirstIssue.empty()) << "own bets have no issue range";
    // The outlier tick is also saved, as keys::DeleteSup = 1.
    EXPECT_EQ(ReadSettingInt(keys::DeleteSup), 1);
}

TEST(BatFltSetTest, SameHitDialogOffersPastDrawsOnly) {
    test::TUiFixture fx(true);
    test::AddSampleDraws(fx);
    TScriptedAnswers answers;
    TfrmFltMediaPair sameHit(nullptr, "媒体同对同错过滤");
    EXPECT_EQ(test::Child<QPushButton>(&sameHit, "btnBatFltAide")->text().toStdString(), "▲批量媒体助手");
    sameHit.SetLines({"TD:A|01230123-B|33333333:0~8"});
    bool locked = false;
    test::WhenModal([&](QWidget* w) {
        // Locked means the tab bar is disabled while page 0 is showing, so only past draws can be
        // used.
        locked = !BatchDialog(w)->Pages()->tabBar()->isEnabled() && BatchDialog(w)->Pages()->currentIndex() == 0;
        test::Click(w, "btnCancel");
    });
    test::Click(&sameHit, "btnBatFltAide");
    EXPECT_TRUE(locked);
}

TEST(BatFltSetTest, CommonFrameRewritesTickedRowsAndTakesTheAssistantsRange) {
    test::TUiFixture fx(true);
    test::AddSampleDraws(fx);
    TScriptedAnswers answers;
    TfrmCommFlt frame;
    frame.UntickAll();
    test::Click(&frame, "btnBatFltAide");
    // With every row unticked, the frame refuses before any dialog opens.
    EXPECT_EQ(answers.LastText(), "对不起，请选择要处理的常用过滤项目！");

    // "进球和值" of the draws: 12, 24, 4.
    frame.LoadSettings("进球和值:0~24;");
    // LoadSettings ticked the row that holds 进球和值; the loop finds its index.
    int row = 0;
    for (int i = 1; i <= TfrmCommFlt::kRows; ++i)
        if (frame.RowBox(i)->isChecked()) row = i;
    ASSERT_GT(row, 0);
    test::WhenModal([](QWidget* w) { test::Click(w, "btnOK"); });
    test::Click(&frame, "btnBatFltAide");
    // The sums 12, 24 and 4 give 4~24 at full coverage.
    EXPECT_EQ(frame.ComposeSettings(), "进球和值:4~24;");
    EXPECT_EQ(answers.LastText(), "批量过滤助手完成，本次成功更新 1 条过滤条件的参数值！");

    // A click on another row's item opens the filter assistant; its range ticks that row.
    const int other = row == 1 ? 2 : 1;
    std::string caption;
    test::WhenModal([&](QWidget* w) {
        auto* assistant = qobject_cast<TfrmFltAssistant*>(w);
        ASSERT_NE(assistant, nullptr);
        caption = assistant->findChild<QLineEdit*>(QStringLiteral("edtFltSet"))->text().toStdString();
        test::Click(w, "btnOneFltOk");
    });
    frame.AskAssistant(other);
    EXPECT_NE(caption.find(frame.RowBox(other)->toolTip().toStdString()), std::string::npos) << caption;
    EXPECT_TRUE(frame.RowBox(other)->isChecked());
}

} // namespace
} // namespace qdg::ui
