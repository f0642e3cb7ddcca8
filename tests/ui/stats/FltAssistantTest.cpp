// "过滤助手" from a filter dialog: the condition's values over the draws and
// the range "返回设置" hands back to the dialog's bounds.
#include "ui/stats/FltAssistant.h"

#include "UiTestSupport.h"
#include "ui/core/MessageBoxes.h"
#include "ui/filters/ComboDialogs.h"
#include "ui/filters/FilterFrames.h"
#include "ui/filters/FltCommFz.h"
#include "ui/filters/HitDialogs.h"
#include "ui/stats/FltErrAssistant.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace qdg::ui {
namespace {

TEST(FltAssistantTest, GroupDialogTakesTheProposedRange) {
    test::TUiFixture fx(true);
    test::AddSampleDraws(fx);
    TScriptedAnswers answers;
    TfrmFltCommFz dialog(nullptr, "分组场次过滤");
    ASSERT_EQ(dialog.AssistantParams(), "进0球个数:YYYYYYYY");
    auto* low = test::Child<QComboBox>(&dialog, "cbxMin");
    auto* high = test::Child<QComboBox>(&dialog, "cbxMax");
    low->setCurrentText(QStringLiteral("1"));
    high->setCurrentText(QStringLiteral("2"));

    // "取消" leaves the bounds as they were.
    test::WhenModal([](QWidget* w) { test::Click(w, "btnOneFltCancel"); });
    test::Click(&dialog, "btnFltAide");
    EXPECT_EQ(low->currentText().toStdString() + "~" + high->currentText().toStdString(), "1~2");

    // Zeros of 01230123, 33333333 and 00001111: 2, 0, 4.
    std::string proposal, caption, newest;
    test::WhenModal([&](QWidget* w) {
        auto* assistant = qobject_cast<TfrmFltAssistant*>(w);
        ASSERT_NE(assistant, nullptr);
        proposal = assistant->Proposal()->text().toStdString();
        caption = assistant->findChild<QLineEdit*>(QStringLiteral("edtFltSet"))->text().toStdString();
        newest = assistant->Issues()->topLevelItem(0)->text(0).toStdString();
        test::Shoot(w, "flt-assistant");
        test::Click(w, "btnOneFltOk");
    });
    test::Click(&dialog, "btnFltAide");
    EXPECT_EQ(proposal, "0~4");
    EXPECT_EQ(caption, "分组场次过滤(进0球个数:YYYYYYYY)");
    EXPECT_EQ(newest, "26100") << "newest first";
    EXPECT_EQ(low->currentText().toStdString() + "~" + high->currentText().toStdString(), "0~4");
}

// Other dialogs land the range in their own controls.
TEST(FltAssistantTest, CharacterAndAverageHitDialogs) {
    test::TUiFixture fx(true);
    ASSERT_TRUE(fx.Data.Exec("UPDATE FL_Issue SET Result = '00001111' WHERE LotIssue = '26100'"));
    ASSERT_TRUE(fx.Data.Exec("INSERT INTO FL_Issue (LotIssue, Result) VALUES ('26001', '01230123')"));
    TScriptedAnswers answers;
    const auto accept = [](QWidget* w) { test::Click(w, "btnOneFltOk"); };

    // "00" occurs in 01230123 never and in 00001111 twice.
    TfrmFltCharacter character(nullptr, "特征串过滤");
    ASSERT_EQ(character.AssistantParams(), "00");
    test::WhenModal(accept);
    test::Click(&character, "btnFltAide");
    EXPECT_EQ(test::Child<QComboBox>(&character, "cbxMin")->currentText().toStdString(), "0");
    EXPECT_EQ(test::Child<QComboBox>(&character, "cbxMax")->currentText().toStdString(), "2");

    // The tip of 26100 (00000000) hit 4 of 00001111: the average hits of that draw.
    TfrmFltShotAvg average(nullptr, "平均命中过滤");
    test::WhenModal(accept);
    test::Click(&average, "btnFltAide");
    EXPECT_EQ(test::Child<QLineEdit>(&average, "edtMinVal")->text().toStdString(), "0");
    EXPECT_EQ(test::Child<QLineEdit>(&average, "edtMaxVal")->text().toStdString(), "4");

    // The hit dialogs count each draw's hits on the selection: 01230123 hits (01)1(23)1(0123)0(23)3 on 6
    // positions, 00001111 on 2; an incomplete selection is said, not counted.
    TfrmFltShotNum shots(nullptr, "命中场次过滤");
    shots.findChild<TfraCompound*>()->SetText("");
    test::Click(&shots, "btnFltAide");
    EXPECT_EQ(answers.LastText(), "对不起，请正确设置全部场次的投注号码！");
    shots.findChild<TfraCompound*>()->SetText("(01)1(23)1(0123)0(23)3");
    test::WhenModal(accept);
    test::Click(&shots, "btnFltAide");
    EXPECT_EQ(test::Child<QComboBox>(&shots, "cbxMin")->currentText().toStdString(), "2");
    EXPECT_EQ(test::Child<QComboBox>(&shots, "cbxMax")->currentText().toStdString(), "6");
}

// "容错助手" of a dialog: how many of its conditions each draw failed.
TEST(FltAssistantTest, ToleranceAssistantSetsTheBaseTolerance) {
    test::TUiFixture fx(true);
    test::AddSampleDraws(fx);
    TScriptedAnswers answers;
    TfrmFltCommFz dialog(nullptr, "分组场次过滤");
    // An empty dialog has nothing to count.
    test::Click(&dialog, "btnHisErr");
    EXPECT_EQ(answers.LastText(), "过滤条件为空或设置错误，请检查后重试！");

    // 01230123 fails the threes, 33333333 both, 00001111 the zeros.
    dialog.LoadSettings("进0球个数:YYYYYYYY:1~3\r\n进3球个数:YYYYYYYY:0~1");
    std::string proposal, title;
    test::WhenModal([&](QWidget* w) {
        proposal = qobject_cast<TfrmFltErrAssistant*>(w)->Proposal()->text().toStdString();
        if (auto* chart = w->findChild<QChartView*>()) title = chart->chart()->title().toStdString();
        test::Shoot(w, "tolerance-assistant");
        test::Click(w, "btnOk");
    });
    test::Click(&dialog, "btnHisErr");
    EXPECT_EQ(proposal, "1~2");
    EXPECT_EQ(title, "分组场次过滤 容错走势");
    EXPECT_TRUE(test::Child<QCheckBox>(&dialog, "chkCanErr")->isChecked());
    EXPECT_EQ(test::Child<QSpinBox>(&dialog, "edtCanErr1")->value(), 1);
    EXPECT_EQ(test::Child<QSpinBox>(&dialog, "edtCanErr2")->value(), 2);
}

} // namespace
} // namespace qdg::ui
