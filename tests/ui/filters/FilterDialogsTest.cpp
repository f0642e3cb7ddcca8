// The dialogs of the pattern, bet-list, hit-count and odds kinds, opened from
// the kind-to-dialog map as the filter rows open them.
#include "ui/filters/ComboDialogs.h"
#include "ui/filters/EuroBetDialog.h"
#include "ui/filters/HitDialogs.h"
#include "ui/filters/MatchDialogs.h"
#include "ui/filters/MatchFrames.h"
#include "ui/filters/MediaPairDialog.h"
#include "ui/filters/OddsDialogs.h"
#include "ui/filters/PatternDialogs.h"
#include "ui/filters/SupMediaDialog.h"
#include "ui/stats/CodeStat.h"

#include "UiTestSupport.h"
#include "config/ExtIniFile.h"
#include "core/Encoding.h"
#include "filters/FilterDialogModel.h"
#include "filters/FilterFactory.h"
#include "filters/FilterKinds.h"
#include "project/Project.h"
#include "ui/core/CodeBarChart.h"
#include "ui/core/MainRequests.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/UiServices.h"
#include "ui/data/OddsEditors.h"
#include "ui/entry/CodeGrid.h"
#include "ui/filters/FilterDialogs.h"
#include "ui/filters/FilterFrames.h"
#include "ui/filters/PlainFilterEditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace qdg::ui {
namespace {

using test::Child;
using test::Click;
using test::TUiFixture;
using test::WhenModal;

// Twelve "#"-terminated values. They serve both as the stored odds of the win-loss kind and as the
// sample issue's European odds saved through TLotFixtures, so the dialog's table and the stored
// text can be compared as plain strings.
const std::string kOdds = "1.5#3.2#5#1.6#3.3#4.8#1.7#3.4#4.2#1.8#3.1#4#";

// Goal-count and score odds as their grids write them, ";" as "|".
std::string GoalOdds() {
    // Eight "|"-joined groups, one per position p, each holding p+2, 3.5, 4.25 and 9+p. For
    // example, p=0 gives "2,3.5,4.25,9" and p=1 gives "|3,3.5,4.25,10". The first value rises with
    // p, which the goal-odds average check further down relies on.
    std::string text;
    for (int p = 0; p < 8; ++p)
        text += std::string(p ? "|" : "") + std::to_string(p + 2) + ",3.5,4.25," + std::to_string(9 + p);
    return text;
}

// Four "|"-joined groups of sixteen "label-value" pairs, with value 5+i+m. So the first group
// starts "1:0-5" and the second starts "|1:0-6". The label order also fixes which chkScoreN box
// means which score in the score dialogs below.
std::string ScoreOdds() {
    const char* labels[] = {"1:0", "2:0", "2:1", "3:0", "3:1", "3:2", "0:0", "1:1",
                            "2:2", "3:3", "0:1", "0:2", "1:2", "0:3", "1:3", "2:3"};
    std::string text;
    for (int m = 0; m < 4; ++m)
        for (int i = 0; i < 16; ++i)
            text += std::string(i ? "," : m ? "|" : "") + labels[i] + "-" + std::to_string(5 + i + m);
    return text;
}

// One row per filter kind: its name and its settings as stored. In the cases, each line of a
// multi-line setting ends in ";" followed by "\a".
struct TKindCase {
    const char* Kind;
    std::string Stored; // a row's settings, stored form
};

// Kinds that write a range, a state letter or a prefix ("E|", "K|", "D|", "Y"/"n") use several
// forms on different lines, so one round trip covers more than one branch of each grammar.
const TKindCase kKinds[] = {
    {"定位过滤", "E|0-1;\aK|1*0**3**;\aD|33******"},
    {"数字特征过滤", "K|数字大小特征:11*1*0**;\aD|数字奇偶特征:1*1*0***"},
    {"交集滤除", "0(12)301223;\a33333333"},
    {"交集保留", "0(12)301223"},
    {"开奖历史过滤", "E|0-1;\aD0;\aD1"},
    {"号码个数过滤", "03:2~4;\a12:0~3"},
    {"冷门过滤", "(23)(23)(23)(23)(23)(23)(23)(23):0~2"},
    {"命中场次过滤", "E|1-2;\aK|0(12)3(01)2231:2~6;\aD|11111111:8~8"},
    {"平均命中过滤", "2.8~4.8;\a00000000;\a1(12)111111"},
    {"号码遗传过滤", "JO0:01230123:8~8;\aYC1:0*2*****:1~4"},
    {"胜负赔率过滤", "E|0-0;\a" + kOdds + ",PLH:8.0~18.0,PL1:nnYYY"},
    {"进球数赔率过滤", "E|0-1;\a" + GoalOdds() + ";\aK|赔率和:YYnnnnnn:3.00~5.00;\aD|赔率积:nnnnnnYY:0.00~9.5"},
    {"波胆赔率过滤", ScoreOdds() + ";\aK|赔率均值:YnnY:6~12"},
    {"比分过滤", "nYnn:1-0|3-3|"},
    {"比分个数过滤", "YYYY:0-0|1-1|2-2|3-3:0,1"},
    {"冷门比分过滤", "YYYY:|||1020:0;\annYY:11||0102|:1,2"},
    {"310个数过滤", "胜场数:YYYY:2;\a平场数:YnYn:0,1"},
    {"310命中过滤", "3#*(10):3"},
    {"进球差过滤", "YYnn:+0;\aYYYY:-2+0+3"},
    {"命中组合过滤", "E|0-1;\a00111111| 00222222|:2,5"},
    {"特征串过滤", "K|00:0~2;\aD|333:1~3"},
    {"单注组合特征过滤", "SUM:偶数;C3C0:大于;"},
    {"历史指标排除过滤", "G0:进球和值;\aG1:进3球个数"},
    {"超级媒体对比过滤", "E|0-1;\aS|0-0;\a体坛|00000000,球报|11111111;\a体坛|00000000-球报|11111111:-2~2|-4~4"},
    {"媒体同对同错过滤", ";\aTC:A|0(12)000000-B|11111111:0~5"},
    {"超级媒体过滤", "E|0-1;\aS|0-0;\aY|体坛|00000000|4-6|2-8|保留;\an|球报|1(12)111111|3-5|1-7|删除"},
};

// Each kind's row opens its own dialog, which shows the settings and gives
// them back unchanged on "确 定"; through a project file too.
TEST(FilterDialogsTest, EveryKindRoundTripsThroughItsDialogAndAProject) {
    // Each kind gets a fresh chain and a fresh project file, so a failure in one kind cannot leak
    // into the next kind's comparison.
    TUiFixture fx(true);
    for (const TKindCase& c : kKinds) {
        SCOPED_TRACE(c.Kind);
        TFilterFactory chain;
        // The chain holds only this kind, so the loaded chain's first filter is the one whose
        // settings are compared below.
        chain.GetFilter(c.Kind)->Settings = TFilter::StoredToLines(c.Stored);
        const std::string file = fx.Dir.File("round.zcp");
        ASSERT_TRUE(TProject::SaveFilterSet(file, chain));
        TFilterFactory loaded;
        ASSERT_TRUE(TProject::LoadFilterSet(file, loaded));
        std::string stored = TFilter::LinesToStored(loaded.Item(0)->Settings);
        // ASSERT stops this kind here: if the project file changed the text, the dialog step would
        // compare against the wrong value.
        ASSERT_EQ(stored, c.Stored);
        bool simulation = false;
        // The handler is armed before the editor call because the editor blocks inside the
        // dialog's modal loop until the handler clicks btnOK. The kind is copied into the lambda
        // because the handler runs later, inside that loop.
        WhenModal([&simulation, kind = std::string(c.Kind)](QWidget* w) {
            // The captions (and ".flt" keys) are the kinds' names but for three dialogs.
            const std::string caption = kind == "交集滤除" || kind == "交集保留" ? "交集过滤"
                                        : kind == "开奖历史过滤"                 ? "开奖记录过滤"
                                        : kind == "进球数赔率过滤"               ? "球队进球数赔率过滤"
                                                                                 : kind;
            EXPECT_EQ(w->windowTitle().toStdString(), caption);
            // A child named tabFltValidate marks the simulation page; every kind in the table must
            // have one.
            simulation = w->findChild<QWidget*>(QStringLiteral("tabFltValidate")) != nullptr;
            Click(w, "btnOK");
        });
        // The editor takes the stored text in and out and returns true on "确 定". The next line
        // proves that accepting without edits writes back exactly what was loaded.
        EXPECT_TRUE(FilterEditorOf(c.Kind)(nullptr, c.Kind, stored));
        EXPECT_EQ(stored, c.Stored);
        EXPECT_TRUE(simulation);
    }
}

// Every built kind of the table has its dialog (the common filter its frame
// in the main window), whose help topic is the table's.
TEST(FilterDialogsTest, EveryBuiltKindOpensItsOwnDialog) {
    // Only kinds that have a Create entry and are not on the common-frame row are checked; the
    // common filter is edited in the main window's frame instead of a dialog.
    for (const TFilterKind& kind : FilterKinds()) {
        if (!kind.Create || kind.Row == kCommonFrameRow) continue;
        // EditFilterSettingsPlain is the fallback editor, so being unequal to it means the kind is
        // mapped to a dialog of its own.
        EXPECT_NE(FilterEditorOf(kind.Name), &EditFilterSettingsPlain) << kind.Name;
        EXPECT_GT(HelpTopicOf(kind), 0) << kind.Name;
    }
}

// "确 定" reads every line through the kind's grammar, as the filter will: a
// line it refuses keeps the dialog open with the grammar's own message and
// the line selected.
TEST(FilterDialogsTest, OkRefusesALineTheFilterWouldRefuseWithTheGrammarsMessage) {
    TUiFixture fx(true);
    // In every case the first line is accepted and the second is refused, for example a range
    // written as "5~3", a margin of "+13", or an unknown prefix "X|". The expected selection is
    // therefore always row 1.
    const std::pair<const char*, const char*> cases[] = {
        {"号码和值过滤", "进球和值:YYYYYYYY:0~6;\a进球和值:YYYYYYYY:5~3"},
        {"进球差过滤", "YYnn:+0;\aYYnn:+13"},
        {"310命中过滤", "3#*(10):3;\a3#*:1"},
        {"比分个数过滤", "YYYY:0-0:0;\aYYYY:1-0"},
        {"号码个数过滤", "03:2~4;\a03:4~2"},
        {"数字特征过滤", "K|数字大小特征:11*1*0**;\aD|数字奇偶特征:1*1*0"},
        {"交集滤除", "0(12)301223;\a0(12)3"},
        {"特征串过滤", "K|00:0~2;\aD|333:3~1"},
        {"历史指标排除过滤", "G0:进球和值;\aG0:不知道"},
        {"超级媒体过滤", "Y|体坛|00000000|4-6|2-8|保留;\aY|球报|11111111|6-4|2-8|保留"},
        {"命中场次过滤", "K|0(12)3(01)2231:2~6;\aX|0(12)3(01)2231:2~6"},
    };
    for (const auto& [kind, settings] : cases) {
        SCOPED_TRACE(kind);
        // The refused line is the last one after splitting. Its own Check text is the message the
        // dialog must show word for word.
        const std::string bad = TFilter::SplitSettings(TFilter::StoredToLines(settings)).back();
        TScriptedAnswers answers;
        int selected = -1;
        // The first click is refused and leaves the dialog open, which is why the tree can still
        // be read afterwards. btnClose then ends the modal loop, so the editor returns false.
        WhenModal([&selected](QWidget* w) {
            Click(w, "btnOK");
            auto* list = w->findChild<QTreeWidget*>();
            selected = list->indexOfTopLevelItem(list->currentItem());
            Click(w, "btnClose");
        });
        std::string stored = settings;
        EXPECT_FALSE(FilterEditorOf(kind)(nullptr, kind, stored));
        // Refusal must leave the caller's stored text untouched, and not half-replaced by the
        // lines that were accepted.
        EXPECT_EQ(stored, settings);
        EXPECT_EQ(answers.LastText(), FindKind(kind)->Grammar->Check(bad));
        EXPECT_FALSE(answers.LastText().empty());
        EXPECT_EQ(selected, 1);
    }
}

// Settings the grammar refuses are said at once when a dialog without a
// condition list opens on them, before "确 定" could replace them.
TEST(FilterDialogsTest, RefusedStoredSettingsAreSaidWhenTheDialogOpens) {
    TUiFixture fx(true);
    // These kinds have no condition list, so a refused range ("18~8") or a hit count ("9") can
    // only be reported when the dialog loads the text.
    const std::pair<const char*, std::string> cases[] = {
        {"胜负赔率过滤", kOdds + ",PLH:18~8"},
        {"命中组合过滤", "00111111|:9"},
    };
    for (const auto& [kind, stored] : cases) {
        TScriptedAnswers answers;
        WhenModal([](QWidget* w) { Click(w, "btnClose"); });
        std::string settings = stored;
        EXPECT_FALSE(FilterEditorOf(kind)(nullptr, kind, settings));
        EXPECT_EQ(settings, stored) << kind;
        // front() and not LastText(): the grammar's message must be the first one shown, coming
        // before anything the dialog says while closing.
        EXPECT_EQ(answers.Texts().front(), FindKind(kind)->Grammar->Check(stored)) << kind;
    }
}

TEST(FilterDialogsTest, PatternDialogsComposeTheirLines) {
    TUiFixture fx(true);
    // A seven-digit draw result, so that importing draws shows how a short result is padded.
    ASSERT_TRUE(fx.Data.Exec("UPDATE FL_Issue SET Result = '0123012' WHERE LotIssue = '26100'"));
    TScriptedAnswers answers;

    TfrmFltFree free(nullptr, "定位过滤");
    EXPECT_TRUE(Child<QRadioButton>(&free, "rdbDelete")->isChecked()) << "a line without prefix deletes";
    // cbxCode1 and cbxCode6 fill the first and sixth places, which gives "1****3**".
    Child<QComboBox>(&free, "cbxCode1")->setCurrentText(QStringLiteral("1"));
    Child<QComboBox>(&free, "cbxCode6")->setCurrentText(QStringLiteral("3"));
    Child<QRadioButton>(&free, "rdbKeep")->setChecked(true);
    Click(&free, "btnAdd");
    EXPECT_EQ(free.Lines(), std::vector<std::string>{"K|1****3**"});
    // Queues Yes for the confirmation that ImportDraws asks before it adds lines.
    answers.Push(QMessageBox::Yes);
    free.ImportDraws();
    ASSERT_EQ(free.Lines().size(), 2u);
    EXPECT_EQ(free.Lines()[1], "K|0123012*") << "padded with * to eight";
    test::WriteBytes(fx.Dir.File("bets.txt"), "01230123\r\n0(12)000000\r\n33333333\r\n");
    free.ImportBets(fx.Dir.File("bets.txt"));
    EXPECT_EQ(free.Lines().size(), 4u);
    EXPECT_EQ(free.Lines()[3], "K|33333333");
    EXPECT_EQ(answers.LastText().rfind("导入文件只支持单式投注结果的导入！", 0), 0u);

    TfrmFltCodeEigen eigen(nullptr, "数字特征过滤");
    // Setting chip 1 before switching the feature checks that a feature change resets every chip
    // box to "任意".
    Child<QComboBox>(&eigen, "cbxChip1")->setCurrentIndex(1);
    Child<QComboBox>(&eigen, "cbxFltType")->setCurrentIndex(1);
    EXPECT_EQ(Child<QComboBox>(&eigen, "cbxChip1")->currentText().toStdString(), "任意") << "a new feature resets";
    EXPECT_EQ(Child<QComboBox>(&eigen, "cbxChip1")->itemText(1).toStdString(), "奇号(1,3)");
    // In the odd-even feature, index 2 of chip 2 writes "0" at the second place.
    Child<QComboBox>(&eigen, "cbxChip2")->setCurrentIndex(2);
    Click(&eigen, "btnAdd");
    EXPECT_EQ(eigen.Lines(), std::vector<std::string>{"K|数字奇偶特征:*0******"});

    TfrmFltIntersection keep(nullptr, "交集保留");
    EXPECT_EQ(Child<QLabel>(&keep, "lblNote")->text().toStdString(), "注：跟以上投注相同的注将被保留");
    // With all codes cleared, adding is refused; saving an empty set is refused with its own
    // message.
    Click(&keep, "btnClearAllCodes");
    Click(&keep, "btnAdd");
    EXPECT_EQ(answers.LastText(), "对不起，请正确设置全部场次交集投注结果！");
    EXPECT_TRUE(keep.Lines().empty());
    Click(&keep, "btnSaveFile");
    EXPECT_EQ(answers.LastText(), "对不起，投注集合为空！");
    // Unlike the pattern dialog, the intersection dialog keeps the compound bet, so all three
    // lines arrive.
    keep.ImportBets(fx.Dir.File("bets.txt"));
    ASSERT_EQ(keep.Lines().size(), 3u);
    ASSERT_TRUE(keep.SaveBets(fx.Dir.File("saved.txt")));
    // The saved file puts the compound bet last, so the order differs from the imported file's
    // order.
    EXPECT_EQ(test::ReadBytes(fx.Dir.File("saved.txt")), "01230123\r\n33333333\r\n0(12)000000\r\n")
        << "as the file loader orders them";

    TfrmFltKjRecord history(nullptr, "开奖历史过滤");
    // One row, because only issue 26100 has a result set.
    EXPECT_EQ(Child<QTableWidget>(&history, "grdKjResult")->rowCount(), 1) << "the drawn issues";
    EXPECT_FALSE(history.CanAccept());
    EXPECT_EQ(answers.LastText(), "对不起，请至少选择一个过滤条件！");
    Child<QCheckBox>(&history, "chkDis2")->setChecked(true);
    Child<QCheckBox>(&history, "chkDis0")->setChecked(true);
    // Boxes 2 and 0 were checked in that order, yet the lines come out as D0 then D2: the order
    // follows the box numbers, not the clicks.
    EXPECT_EQ(history.ComposeSettings(), "D0\r\nD2");
}

TEST(FilterDialogsTest, HitDialogsComposeTheirLines) {
    TUiFixture fx(true);
    // Issue 26100's full eight-digit result, which the draw-importing and inheritance dialogs read
    // back.
    ASSERT_TRUE(fx.Data.Exec("UPDATE FL_Issue SET Result = '01230123' WHERE LotIssue = '26100'"));
    fx.Context.CurIssue = test::kSampleIssue;
    fx.Context.CurChipText = "3(01)00000(12)";
    TScriptedAnswers answers;

    TfrmFltCodeCount count(nullptr, "号码个数过滤");
    Click(&count, "btnAdd");
    EXPECT_EQ(answers.LastText(), "对不起，请至少选择一个以上投注号码！");
    Child<QCheckBox>(&count, "chkCode3")->setChecked(true);
    Child<QCheckBox>(&count, "chkCode0")->setChecked(true);
    // Codes are listed in code order ("03") even though 3 was checked before 0.
    EXPECT_EQ(Child<QLabel>(&count, "lblCodes")->text().toStdString(), "所选号码：03");
    Child<QComboBox>(&count, "cbxMin")->setCurrentText(QStringLiteral("2"));
    Child<QComboBox>(&count, "cbxMax")->setCurrentText(QStringLiteral("4"));
    Click(&count, "btnAdd");
    EXPECT_EQ(count.Lines(), std::vector<std::string>{"03:2~4"});

    TfrmFltCool cool(nullptr, "冷门过滤");
    Click(&cool, "btnAdd");
    EXPECT_EQ(cool.Lines(), std::vector<std::string>{"3(01)00000(12):0~2"}) << "the bet of the main window";

    TfrmFltShotNum shot(nullptr, "命中场次过滤");
    shot.findChild<TfraCompound*>()->SetText("00000000");
    Child<QRadioButton>(&shot, "rdbDelete")->setChecked(true);
    Click(&shot, "btnAdd");
    EXPECT_EQ(shot.Lines(), std::vector<std::string>{"D|00000000:2~6"});
    // Yes answers ImportDraws' question; the new line keeps the delete prefix and the 2~6 range
    // already in the dialog.
    answers.Push(QMessageBox::Yes);
    shot.ImportDraws();
    EXPECT_EQ(shot.Lines().back(), "D|01230123:2~6");
    // The accuracy ranges: the believed result equals the first tip, margins 2.0 and 2.0.
    WhenModal([](QWidget* w) {
        auto* set = qobject_cast<TfrmUserShotSet*>(w);
        ASSERT_NE(set, nullptr);
        // A margin of 9 is refused and the dialog stays open; the handler then enters a valid
        // margin and chip so the second OK closes it.
        set->MinEdit()->setText(QStringLiteral("9"));
        Click(w, "btnOK");
        EXPECT_TRUE(w->isVisible()) << "a margin above 8 keeps the dialog open";
        set->MinEdit()->setText(QStringLiteral("2.0"));
        set->Chip()->SetText("00000000");
        Click(w, "btnOK");
    });
    shot.SetAccuracyRanges();
    // The first line's pattern equals the chip in all eight places, and its range comes out as
    // 6~8.
    EXPECT_EQ(shot.Lines()[0], "D|00000000:6~8");
    EXPECT_EQ(answers.LastText(), "批量设置完成，本次成功更新 2 条过滤条件的参数值！");

    TfrmFltShotAvg avg(nullptr, "平均命中过滤");
    // With no tips, the average dialog refuses; after a tip and a non-numeric maximum it refuses
    // again with the range message.
    EXPECT_FALSE(avg.CanAccept());
    EXPECT_EQ(answers.LastText(), "对不起，媒体推荐投注不能为空！");
    avg.findChild<TfraCompound*>()->SetText("00000000");
    Click(&avg, "btnAdd");
    Child<QLineEdit>(&avg, "edtMaxVal")->setText(QStringLiteral("x"));
    EXPECT_FALSE(avg.CanAccept());
    EXPECT_EQ(answers.LastText(), "对不起，请输入正确的平均命中范围值！");
    Child<QLineEdit>(&avg, "edtMaxVal")->setText(QStringLiteral("5.5"));
    // The first line is the "min~max" range, with 2.8 left as it stood; each tip follows on its
    // own CRLF line.
    EXPECT_EQ(avg.ComposeSettings(), "2.8~5.5\r\n00000000");

    TfrmFltCodeInherit inherit(nullptr, "号码遗传过滤");
    auto* issues = Child<QComboBox>(&inherit, "cbxHisIssue");
    // Only issues before the current one are offered, and here that is just 26100.
    ASSERT_EQ(issues->count(), 1) << "the issues before the current one";
    EXPECT_EQ(issues->currentText().toStdString(), "26100");
    Child<QComboBox>(&inherit, "cbxFzType")->setCurrentIndex(2);
    Click(&inherit, "btnAdd");
    // Index 2 of cbxFzType writes the "DX" prefix, and the pattern is issue 26100's draw with the
    // default 1~4 range.
    EXPECT_EQ(inherit.Lines(), std::vector<std::string>{"DX0:01230123:1~4"}) << "the pattern is the issue's draw";
}

TEST(FilterDialogsTest, EuroDialogNeedsCompleteOddsAndAPart) {
    TUiFixture fx(true);
    fx.Context.CurIssue = test::kSampleIssue;
    ASSERT_TRUE(TLotFixtures(fx.Data).SaveOdds(test::kSampleIssue, TOddsKind::European, kOdds));
    TScriptedAnswers answers;
    TfrmFltEuroBet dialog(nullptr, "胜负赔率过滤");
    EXPECT_EQ(dialog.Odds()->GetText(), kOdds) << "the issue's odds on opening";
    EXPECT_EQ(dialog.Odds()->verticalHeaderItem(0)->text().toStdString(), "1 阿森纳 VS 切尔西");
    EXPECT_EQ(Child<QLineEdit>(&dialog, "edtChip1st")->text().toStdString(), "3333");
    EXPECT_EQ(Child<QLineEdit>(&dialog, "edtChip3rd")->text().toStdString(), "0000");
    // Complete odds alone are not enough: at least one bet or hit condition must be checked.
    EXPECT_FALSE(dialog.CanAccept());
    EXPECT_EQ(answers.LastText(), "对不起，请至少选择一个过滤条件！");
    Child<QCheckBox>(&dialog, "chkBet3")->setChecked(true);
    Child<QCheckBox>(&dialog, "chkHit3_4")->setChecked(true);
    EXPECT_TRUE(dialog.CanAccept());
    // chkBet3 with chkHit3_4 adds "PL3:nnnnY" after the odds: Y in the fifth of five places, and n
    // elsewhere.
    EXPECT_EQ(dialog.ComposeSettings(), kOdds + ",PL3:nnnnY");
    Child<QCheckBox>(&dialog, "chkBetSum")->setChecked(true);
    Child<QLineEdit>(&dialog, "edtMaxVal")->clear();
    EXPECT_FALSE(dialog.CanAccept());
    EXPECT_EQ(answers.LastText(), "对不起，请正确设置赔率和范围！");
    // Blanking one odds cell makes the table incomplete, which is checked before any condition. It
    // also clears the rank fields, as the next check shows.
    dialog.Odds()->item(1, 1)->setText(QString());
    EXPECT_FALSE(dialog.CanAccept());
    EXPECT_EQ(answers.LastText(), "对不起，请输入完整的胜负赔率数据！");
    EXPECT_EQ(Child<QLineEdit>(&dialog, "edtChip1st")->text().toStdString(), "") << "no ranks without complete odds";
}

// The simulation of a kind that reads past draws uses the program's database
// and says why when there are none.
TEST(FilterDialogsTest, DrawHistorySimulationReadsTheDatabase) {
    TUiFixture fx(true);
    fx.Context.CurIssue = test::kSampleIssue;
    TScriptedAnswers answers;
    TfrmFltKjRecord dialog(nullptr, "开奖历史过滤");
    // A single "D0" condition, tried on one bet typed into edtAChip.
    dialog.LoadSettings("D0");
    Child<QLineEdit>(&dialog, "edtAChip")->setText(QStringLiteral("01230123"));
    Click(&dialog, "btnFltValidate");
    // The first run happens while no issue has a result, so the simulation explains why instead of
    // judging the bet.
    EXPECT_NE(answers.LastText().find("没有已开奖的历史期号"), std::string::npos) << answers.LastText();
    ASSERT_TRUE(fx.Data.Exec("UPDATE FL_Issue SET Result = '01230123' WHERE LotIssue = '26100'"));
    Click(&dialog, "btnFltValidate");
    auto* lines = Child<QListWidget>(&dialog, "lstFltValidate");
    ASSERT_EQ(lines->count(), 1);
    EXPECT_EQ(lines->item(0)->text().toStdString(), "01230123");
    // With 26100 drawn as 01230123, the same bet is listed and reported as filtered out.
    EXPECT_EQ(Child<QLabel>(&dialog, "lblFltResult")->text().toStdString(), "本级过滤结果：滤除");
}

TEST(FilterDialogsTest, FitsTheScreenScreenshot) {
    TUiFixture fx(true);
    fx.Context.CurIssue = test::kSampleIssue;
    ASSERT_TRUE(TLotFixtures(fx.Data).SaveOdds(test::kSampleIssue, TOddsKind::European, kOdds));
    // Pairs of kind and image name; "交集滤除" has no row here, so its dialog opens only in the
    // round-trip test.
    const std::pair<const char*, const char*> shots[] = {{"定位过滤", "free"},
                                                         {"数字特征过滤", "eigen"},
                                                         {"交集保留", "intersection"},
                                                         {"开奖历史过滤", "kjrecord"},
                                                         {"号码个数过滤", "codecount"},
                                                         {"冷门过滤", "cool"},
                                                         {"命中场次过滤", "shotnum"},
                                                         {"平均命中过滤", "shotavg"},
                                                         {"号码遗传过滤", "inherit"},
                                                         {"胜负赔率过滤", "eurobet"},
                                                         {"进球数赔率过滤", "jqsbet"},
                                                         {"波胆赔率过滤", "scorebet"},
                                                         {"比分过滤", "score"},
                                                         {"比分个数过滤", "scorecount"},
                                                         {"冷门比分过滤", "scorecool"},
                                                         {"310个数过滤", "310count"},
                                                         {"310命中过滤", "310hit"},
                                                         {"进球差过滤", "decval"},
                                                         {"命中组合过滤", "hitcomb"},
                                                         {"特征串过滤", "character"},
                                                         {"单注组合特征过滤", "chipcomb"},
                                                         {"历史指标排除过滤", "hisitem"},
                                                         {"超级媒体对比过滤", "mcomp"},
                                                         {"媒体同对同错过滤", "samehit"},
                                                         {"超级媒体过滤", "supmedia"}};
    for (const auto& [kind, name] : shots) {
        for (const TKindCase& c : kKinds) {
            // The stored settings come from kKinds, so each dialog is measured with its lines
            // filled in.
            if (std::string(c.Kind) != kind) continue;
            WhenModal([&, file = std::string(name)](QWidget* w) {
                // A dialog's minimum size must fit within 1280×760, whether or not images are
                // wanted.
                EXPECT_LE(w->minimumSizeHint().width(), 1280) << file;
                EXPECT_LE(w->minimumSizeHint().height(), 760) << file;
                if (test::ShotsWanted()) {
                    // The dialog is enlarged to at least 900×560 before the image is saved; the
                    // size check above uses the unenlarged hint.
                    w->resize(std::max(w->width(), 900), std::max(w->height(), 560));
                    test::Shoot(w, QStringLiteral("flt-") + QString::fromStdString(file));
                }
                Click(w, "btnClose");
            });
            std::string stored = c.Stored;
            // The return value is ignored because btnClose always ends these dialogs.
            FilterEditorOf(kind)(nullptr, kind, stored);
        }
    }
    // TfrmUserShotSet opens only from another dialog, so it is built and shown directly.
    TfrmUserShotSet set;
    set.show();
    EXPECT_LE(set.minimumSizeHint().height(), 760);
    if (test::ShotsWanted()) {
        test::Shoot(&set, "flt-usershotset");
    }
}

TEST(FilterDialogsTest, OddsDialogsRefuseIncompleteOddsAndBadLines) {
    TUiFixture fx(true);
    fx.Context.CurIssue = test::kSampleIssue;
    TScriptedAnswers answers;
    TfrmFltJqsBet jqs(nullptr, "进球数赔率过滤");
    EXPECT_EQ(jqs.windowTitle().toStdString(), "球队进球数赔率过滤");
    // There are no goal odds for the issue, so the dialog opens with an incomplete table and
    // refuses.
    EXPECT_FALSE(jqs.CanAccept()) << "no odds for the issue";
    EXPECT_EQ(answers.LastText(), "对不起，请输入完整的球队进球数赔率数据！");
    jqs.LoadSettings(GoalOdds());
    EXPECT_TRUE(jqs.CanAccept());
    Child<QCheckBox>(&jqs, "chkTeam1")->setChecked(false);
    // Clears all eight match boxes so that adding has no match to work on.
    for (int p = 1; p <= 8; ++p)
        Child<QCheckBox>(&jqs, ("chkTeam" + std::to_string(p)).c_str())->setChecked(false);
    Click(&jqs, "btnAdd");
    EXPECT_EQ(answers.LastText(), "对不起，请至少选择一个以上场次！");
    // click() rather than setChecked() so that the box's signal updates the average label. With
    // GoalOdds, the lowest odds of matches 1 and 2 are 2 and 3, and (2+3)/2 prints as "2.50".
    Child<QCheckBox>(&jqs, "chkTeam1")->click();
    Child<QCheckBox>(&jqs, "chkTeam2")->click();
    EXPECT_EQ(Child<QLabel>(&jqs, "lblBetAvg1")->text().toStdString(), "2.50")
        << "the lowest odds of 1 and 2, averaged";
    Child<QLineEdit>(&jqs, "edtMaxVal")->clear();
    Click(&jqs, "btnAdd");
    EXPECT_EQ(answers.LastText(), "对不起，请正确设置赔率和范围！");
    Child<QLineEdit>(&jqs, "edtMinVal")->setText(QStringLiteral("5"));
    Child<QLineEdit>(&jqs, "edtMaxVal")->setText(QStringLiteral("3"));
    Click(&jqs, "btnAdd");
    // kRangeInverted is the shared message for a minimum (5) above a maximum (3).
    EXPECT_EQ(answers.LastText(), kRangeInverted);
    Child<QLineEdit>(&jqs, "edtMinVal")->setText(QStringLiteral("3.00"));
    Child<QLineEdit>(&jqs, "edtMaxVal")->setText(QStringLiteral("5.00"));
    Child<QRadioButton>(&jqs, "rdbDelete")->setChecked(true);
    Click(&jqs, "btnAdd");
    // The odds line comes first, and then the condition: "YY" for the two checked matches, the sum
    // feature, and the range as typed.
    EXPECT_EQ(jqs.ComposeSettings(), GoalOdds() + "\r\nD|赔率和:YYnnnnnn:3.00~5.00");
    jqs.Odds()->item(3, 2)->setText(QString());
    EXPECT_FALSE(jqs.CanAccept());

    TfrmFltScoreBet score(nullptr, "波胆赔率过滤");
    EXPECT_FALSE(score.CanAccept());
    EXPECT_EQ(answers.LastText(), "对不起，请输入完整的波胆赔率数据！");
    // Four match boxes, which agrees with the four groups that ScoreOdds writes.
    EXPECT_EQ(score.findChildren<QCheckBox*>(QRegularExpression(QStringLiteral("^chkTeam"))).size(), 4) << "matches";
}

TEST(FilterDialogsTest, ScoreAndOutcomeDialogsComposeTheirLines) {
    TUiFixture fx(true);
    TScriptedAnswers answers;
    TfrmFltScore score(nullptr, "比分过滤");
    Click(&score, "btnAdd");
    EXPECT_EQ(answers.LastText(), "对不起，请至少选择一个以上的比分结果！");
    // rdbTeam3 picks the third match, giving "nnYn". chkScore1 and chkScore10 are the first and
    // tenth labels, "1:0" and "3:3", each written with "-" and closed by "|".
    Child<QRadioButton>(&score, "rdbTeam3")->setChecked(true);
    Child<QCheckBox>(&score, "chkScore1")->setChecked(true);
    Child<QCheckBox>(&score, "chkScore10")->setChecked(true);
    Click(&score, "btnAdd");
    EXPECT_EQ(score.Lines(), std::vector<std::string>{"nnYn:1-0|3-3|"});

    TfrmFltScoreCount count(nullptr, "比分个数过滤");
    // Selecting all scores without a value is refused; then one value and only the seventh score
    // ("0:0") is kept.
    Click(&count, "btnScoreAll");
    Click(&count, "btnAdd");
    EXPECT_EQ(answers.LastText(), "对不起，请至少选择一个以上保留值！");
    Child<QCheckBox>(&count, "chkgrpVal_0")->setChecked(true);
    Click(&count, "btnScoreNone");
    Child<QCheckBox>(&count, "chkScore7")->setChecked(true);
    Click(&count, "btnAdd");
    EXPECT_EQ(count.Lines(), std::vector<std::string>{"YYYY:0-0:0"});

    TfrmFltScoreCount cool(nullptr, "冷门比分过滤");
    Click(&cool, "btnAdd");
    EXPECT_EQ(answers.LastText(), "对不起，请至少选择一个以上的比分结果！");
    // Match index 3 is the fourth group. Scores 1 and 2 ("1:0", "2:0") are written digit pairs run
    // together, giving "1020" in edtScore4.
    cool.SetCurrentMatch(3);
    Child<QCheckBox>(&cool, "chkScore1")->click();
    Child<QCheckBox>(&cool, "chkScore2")->click();
    EXPECT_EQ(Child<QLineEdit>(&cool, "edtScore4")->text().toStdString(), "1020");
    cool.SetCurrentMatch(0);
    // Switching to match 0 reloads the boxes from that match's own scores, which leaves match 4's
    // choices in its edit field.
    EXPECT_FALSE(Child<QCheckBox>(&cool, "chkScore1")->isChecked()) << "the boxes show match 1's scores";
    Child<QCheckBox>(&cool, "chkgrpVal_0")->setChecked(true);
    Click(&cool, "btnAdd");
    // Four "|"-separated groups; only the fourth holds "1020".
    EXPECT_EQ(cool.Lines(), std::vector<std::string>{"YYYY:|||1020:0"});

    TfrmFlt310Count outcome(nullptr, "310个数过滤");
    // Only two matches stay checked ("YYnn"), so counts above 2 are disabled.
    for (int m = 3; m <= 4; ++m)
        Child<QCheckBox>(&outcome, ("chkTeam" + std::to_string(m)).c_str())->setChecked(false);
    EXPECT_TRUE(Child<QCheckBox>(&outcome, "chkgrpVal_2")->isEnabled());
    EXPECT_FALSE(Child<QCheckBox>(&outcome, "chkgrpVal_3")->isEnabled()) << "two matches: at most two";
    Child<QCheckBox>(&outcome, "chkgrpVal_2")->setChecked(true);
    // Index 2 of cbxFZType is the loss count ("负场数").
    Child<QComboBox>(&outcome, "cbxFZType")->setCurrentIndex(2);
    Click(&outcome, "btnAdd");
    EXPECT_EQ(outcome.Lines(), std::vector<std::string>{"负场数:YYnn:2"});

    TfrmFlt310Hit hit(nullptr, "310命中过滤");
    // "*" in the compound becomes "(310)" in the composed line.
    hit.findChild<TfraLot310Chip*>()->SetCompound("3#*(10)");
    Child<QCheckBox>(&hit, "chkgrpVal_3")->setChecked(true);
    Click(&hit, "btnAdd");
    EXPECT_EQ(hit.Lines(), std::vector<std::string>{"3#(310)(10):3"});
    test::WriteBytes(fx.Dir.File("zc.txt"), "3(10)1(31)0(310)\r\n1103\r\n31\r\n0000\r\n");
    // The first line is cut to four places ("3(10)1(31)"), "1103" is kept, and the two-place "31"
    // stops the import, so "0000" never arrives.
    hit.ImportLines(fx.Dir.File("zc.txt"));
    ASSERT_EQ(hit.Lines().size(), 3u) << "up to the first short line";
    EXPECT_EQ(hit.Lines()[1], "3(10)1(31):3");
    EXPECT_EQ(hit.Lines()[2], "1103:3");

    TfrmFltDecVal dec(nullptr, "进球差过滤");
    // With only match 1 on, boxes 9..15 cover -3..+3; box 8 is disabled. Boxes 11 and 12 are -1
    // and +0.
    for (int m = 2; m <= 4; ++m)
        Child<QCheckBox>(&dec, ("chkTeam" + std::to_string(m)).c_str())->setChecked(false);
    EXPECT_FALSE(Child<QCheckBox>(&dec, "chkgrpDec_8")->isEnabled()) << "one match: -3..+3";
    EXPECT_TRUE(Child<QCheckBox>(&dec, "chkgrpDec_9")->isEnabled());
    Child<QCheckBox>(&dec, "chkgrpDec_11")->setChecked(true);
    Child<QCheckBox>(&dec, "chkgrpDec_12")->setChecked(true);
    Click(&dec, "btnAdd");
    EXPECT_EQ(dec.Lines(), std::vector<std::string>{"Ynnn:-1+0"});
}

TEST(FilterDialogsTest, CombinationDialogsComposeTheirSettings) {
    TUiFixture fx(true);
    fx.Context.CurIssue = test::kSampleIssue;
    ASSERT_TRUE(fx.Data.Exec("UPDATE FL_Issue SET Result = '01230123' WHERE LotIssue = '26100'"));
    TScriptedAnswers answers;

    TfrmFltHitComb comb(nullptr, "命中组合过滤");
    // Refused twice: first there are no tips, then there are tips but no kept value.
    EXPECT_FALSE(comb.CanAccept());
    EXPECT_EQ(answers.LastText(), "对不起，请至少录入一个以上媒体推荐复式！");
    comb.AddTip("0(12)000000");
    comb.AddTip("11111111");
    EXPECT_FALSE(comb.CanAccept());
    EXPECT_EQ(answers.LastText(), "对不起，请至少选择一个以上保留值！");
    Child<QCheckBox>(&comb, "chkgrpVal_6")->setChecked(true);
    Child<QCheckBox>(&comb, "chkgrpVal_2")->setChecked(true);
    // Each tip is followed by "|" and the tips are separated by a space; the values come out as
    // "2,6", in ascending order although 6 was checked first.
    EXPECT_EQ(comb.ComposeSettings(), "0(12)000000| 11111111|:2,6");
    ASSERT_TRUE(comb.ExportTips(fx.Dir.File("tips.txt")));
    EXPECT_EQ(test::ReadBytes(fx.Dir.File("tips.txt")), "0(12)000000\r\n11111111\r\n");

    TfrmFltCharacter character(nullptr, "特征串过滤");
    // The feature box offers 80 strings, and btnAll2 adds one line for each of the 16 two-digit
    // strings, from 00 to 33.
    EXPECT_EQ(Child<QComboBox>(&character, "cbxCharacter")->count(), 80);
    Click(&character, "btnAll2");
    ASSERT_EQ(character.Lines().size(), 16u);
    EXPECT_EQ(character.Lines()[0], "K|00:0~2");
    EXPECT_EQ(character.Lines()[15], "K|33:0~2");
    Child<QComboBox>(&character, "cbxCharacter")->setCurrentText(QString());
    Click(&character, "btnAdd");
    EXPECT_EQ(answers.LastText(), "对不起，请正确设置特征串！");

    TfrmFltChipComb chip(nullptr, "单注组合特征过滤");
    // The count box is enabled only while its check box is on.
    EXPECT_FALSE(Child<QComboBox>(&chip, "cbxCount21")->isEnabled());
    Child<QCheckBox>(&chip, "chkCount21")->setChecked(true);
    Child<QComboBox>(&chip, "cbxCount21")->setCurrentText(QStringLiteral("不等于"));
    Child<QCheckBox>(&chip, "chkSumOdd")->setChecked(true);
    // The odd-sum choice comes first, then "C2C1" with the chosen relation; each part ends in ";".
    EXPECT_EQ(chip.ComposeSettings(), "SUM:奇数;C2C1:不等于;");

    TfrmFltHisItem his(nullptr, "历史指标排除过滤");
    EXPECT_EQ(Child<QComboBox>(&his, "cbxHisIssue")->currentText().toStdString(), "26100");
    // Index 6 is the goal-sum indicator. Adding all the others then makes 24 lines, one per
    // indicator.
    Child<QComboBox>(&his, "cbxFzType")->setCurrentIndex(6);
    Click(&his, "btnAdd");
    EXPECT_EQ(his.Lines(), std::vector<std::string>{"G0:进球和值"});
    Click(&his, "btnAddAllItem");
    EXPECT_EQ(his.Lines().size(), 24u) << "the other 23 indicators";
}

TEST(FilterDialogsTest, MediaPairDialogsBuildLinesFromTheMediaList) {
    TUiFixture fx(true);
    fx.Context.CurIssue = test::kSampleIssue;
    // The comparison template file lives in the fixture's directory, so SaveTemplate and
    // ApplyTemplate do not touch any other file.
    fx.Context.CompSetFile = fx.Dir.File("ZCCompSet.mtm");
    TScriptedAnswers answers;
    TfrmFltMediaPair comp(nullptr, "超级媒体对比过滤");
    Click(&comp, "btnAdd");
    EXPECT_EQ(answers.LastText().rfind("对不起，请正确输入两个参与对比的媒体投注！", 0), 0u);
    // A template needs media pairs to work on: said when there are none.
    EXPECT_EQ(comp.ApplyTemplate("对比"), 0);
    EXPECT_NE(answers.LastText().find("还没有媒体对比"), std::string::npos) << answers.LastText();
    // The issue's two stored tips are listed. A second import adds no duplicate and reports that
    // both tips are already there.
    comp.ImportMedia();
    ASSERT_EQ(Child<QTreeWidget>(&comp, "lvwMTData")->topLevelItemCount(), 2) << "the issue's tips";
    EXPECT_TRUE(Child<QLabel>(&comp, "lblMTInfo")->text().endsWith(QStringLiteral("/2")));
    // Pressed again: nothing twice, and said.
    comp.ImportMedia();
    EXPECT_EQ(Child<QTreeWidget>(&comp, "lvwMTData")->topLevelItemCount(), 2);
    EXPECT_EQ(answers.LastText(), "本期的 2 条媒体推荐都已在列表中。");
    comp.AddMedia("新", "(01)3333333");
    EXPECT_TRUE(Child<QLabel>(&comp, "lblMTInfo")->text().endsWith(QStringLiteral("/3")));
    // "按序添加" pairs rows 1 and 2, 3 and 4, …: the odd third row has no partner.
    Click(&comp, "btnAddBySort");
    EXPECT_EQ(comp.Lines(), (std::vector<std::string>{"体坛周报|11111111-足球报|22222222:-2~2|-4~4"}));
    Click(&comp, "btnAddAll");
    EXPECT_EQ(comp.Lines().size(), 4u);
    ASSERT_TRUE(comp.SaveTemplate("对比"));
    comp.SelectLine(0);
    // Raising the first range's upper bound to 5 changes only the selected line. Reapplying the
    // saved template restores -2~2 and reports 4 lines matched.
    Child<QComboBox>(&comp, "cbxMax")->setCurrentText(QStringLiteral("5"));
    Click(&comp, "btnReplace");
    EXPECT_EQ(comp.Lines()[0], "体坛周报|11111111-足球报|22222222:-2~5|-4~4");
    EXPECT_EQ(comp.ApplyTemplate("对比"), 4);
    EXPECT_EQ(comp.Lines()[0], "体坛周报|11111111-足球报|22222222:-2~2|-4~4");
    // The composed settings begin with the media list, as comma-separated name|tip pairs, ahead of
    // the condition lines.
    EXPECT_EQ(comp.ComposeSettings().rfind("体坛周报|11111111,足球报|22222222,新|(01)3333333\r\n", 0), 0u);

    // Deleting a medium takes its name out of both boxes; a box whose choice went shows no tip, so no
    // name can be paired with another medium's tip.
    auto* names = Child<QComboBox>(&comp, "cbxMTName1");
    auto* tips = Child<QLineEdit>(&comp, "edtMedia1");
    names->setCurrentIndex(1);
    // The activated signal is emitted by hand because setCurrentIndex alone does not emit it; the
    // handler fills the tip field.
    names->activated(1);
    EXPECT_EQ(tips->text(), QStringLiteral("22222222"));
    auto* list = Child<QTreeWidget>(&comp, "lvwMTData");
    list->clearSelection();
    list->topLevelItem(0)->setSelected(true);
    list->topLevelItem(1)->setSelected(true);
    Click(&comp, "btnDeleteMedia");
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(names->count(), 1);
    EXPECT_EQ(Child<QComboBox>(&comp, "cbxMTName2")->count(), 1);
    EXPECT_EQ(names->itemText(0), QStringLiteral("新"));
    // After both listed names go, the box holds only "新"; the tip shows only if that name became
    // the current choice.
    EXPECT_EQ(tips->text(), names->currentIndex() == 0 ? QStringLiteral("(01)3333333") : QString());
    // "清空列表" asks first, saying what it clears; No keeps the list.
    answers.Push(QMessageBox::No);
    Click(&comp, "btnClearMedia");
    EXPECT_EQ(answers.LastText(), "确实要清空媒体列表吗？（数据库中的媒体数据不受影响）");
    EXPECT_EQ(list->topLevelItemCount(), 1);
    answers.Push(QMessageBox::Yes);
    Click(&comp, "btnClearMedia");
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_EQ(Child<QLabel>(&comp, "lblMTInfo")->text(), QStringLiteral("0/0"));
    EXPECT_EQ(names->count(), 0);
    EXPECT_TRUE(tips->text().isEmpty());

    // "导出" and "导入": the list as a ".mdc" file (name|tip, GB18030) and back, appended.
    comp.AddMedia("体坛周报", "11111111");
    comp.AddMedia("新", "(01)3333333");
    ASSERT_TRUE(comp.ExportMedia(fx.Dir.File("m.mdc")));
    // The file is written as GB18030 with CRLF line ends, one name|tip per line.
    EXPECT_EQ(test::ReadBytes(fx.Dir.File("m.mdc")), Utf8ToGb("体坛周报|11111111\r\n新|(01)3333333\r\n"));
    comp.ImportMediaFile(fx.Dir.File("m.mdc"));
    EXPECT_EQ(list->topLevelItemCount(), 2) << "the same tips are not listed twice";
    EXPECT_EQ(names->count(), 2);
    // A template without some of the pairs asks whether they go; Yes deletes their lines.
    comp.SetLines({"体坛周报|11111111-足球报|22222222:-2~2|-4~4", "新|(01)3333333-体坛周报|11111111:-1~1|-4~4"});
    answers.Push(QMessageBox::Yes);
    EXPECT_EQ(comp.ApplyTemplate("对比"), 1);
    EXPECT_EQ(answers.LastText(), "有 1 个媒体对比未包含在模板中！\r\n要删除该部分媒体对比记录吗？");
    EXPECT_EQ(comp.Lines(), std::vector<std::string>{"体坛周报|11111111-足球报|22222222:-2~2|-4~4"});
    // More than 150 media: "添加全部" asks first, and No adds nothing.
    for (int i = 0; i < 150; ++i)
        comp.AddMedia("m" + std::to_string(i), "00000000");
    answers.Push(QMessageBox::No);
    Click(&comp, "btnAddAll");
    EXPECT_EQ(answers.LastText(), "当前使用的媒体推荐投注太多，确实需要继续执行吗？");
    EXPECT_EQ(comp.Lines().size(), 1u);

    TfrmFltMediaPair same(nullptr, "媒体同对同错过滤");
    // The same-hit dialog hides the super-level error box. "rdbSameAll" writes "DC" lines with a
    // 0~8 range.
    EXPECT_TRUE(Child<QCheckBox>(&same, "chkCanSupErr")->isHidden()) << "no super level";
    same.ImportMedia();
    Child<QRadioButton>(&same, "rdbSameAll")->setChecked(true);
    Click(&same, "btnAddAll");
    EXPECT_EQ(same.Lines(), std::vector<std::string>{"DC:体坛周报|11111111-足球报|22222222:0~8"});
}

TEST(FilterDialogsTest, MediaDialogKeepsItsConditionsAndRunsTheBatch) {
    TUiFixture fx(true);
    fx.Context.CurIssue = test::kSampleIssue;
    // The media set file lives in the fixture's directory, so the dialog's saved settings stay
    // local.
    fx.Context.MediaSetFile = fx.Dir.File("ZCMTSet.mtm");
    ASSERT_TRUE(fx.Data.Exec("UPDATE FL_Issue SET Result = '01230123' WHERE LotIssue = '26100'"));
    TScriptedAnswers answers;
    TfrmFltSupMedia media(nullptr, "超级媒体过滤");
    ASSERT_TRUE(media.ImportFromDatabase());
    EXPECT_EQ(media.Lines(),
              (std::vector<std::string>{"Y|体坛周报|11111111|4-6|2-8|保留", "Y|足球报|22222222|4-6|2-8|保留"}));
    // The check box is the state letter.
    auto* view = Child<QTreeWidget>(&media, "lvwFilter");
    // Unchecking a row turns its first letter into "n". SetStates(2) then flips each row, so row 0
    // becomes n and row 1 becomes Y.
    view->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(media.Lines()[1], "n|足球报|22222222|4-6|2-8|保留");
    media.SetStates(2);
    EXPECT_EQ(media.Lines()[0][0], 'n');
    EXPECT_EQ(media.Lines()[1][0], 'Y');
    // Batch-modify mode writes a changed bound into every selected condition.
    view->selectAll();
    Child<QComboBox>(&media, "cbxZJNumMax")->setCurrentIndex(7);
    // The signal is emitted by hand because batch mode reacts to activation, not to
    // setCurrentIndex; both selected rows get the upper bound 7.
    emit Child<QComboBox>(&media, "cbxZJNumMax")->activated(7);
    EXPECT_EQ(media.Lines()[0], "n|体坛周报|11111111|4-7|2-8|保留");
    EXPECT_EQ(media.Lines()[1], "Y|足球报|22222222|4-7|2-8|保留");
    // Stepping by 5 from 7 is capped at 8.
    media.StepRanges(true, true, 5);
    EXPECT_EQ(media.Lines()[0], "n|体坛周报|11111111|4-7|2-8|保留") << "never beyond 8";
    // Bands: a tip of 10000 single bets falls in the 4097-10000 band.
    media.SetLines(
        {"Y|大|(0123)(0123)(0123)(0123)(0123)(0123)(0123)(0123)|4-6|2-8|保留", "Y|单|01230123|4-6|2-8|保留"});
    // Each band gives a range of bet counts and then four bounds. The first tip has 4 choices in
    // each of 8 places, 4^8 = 65536 bets, inside 4097..65536, so it takes 1-3 and 0-4. The single
    // bet counts 1 and takes 7-8 and 6-8.
    media.ApplyBands({{1, 1, 7, 8, 6, 8}, {4097, 65536, 1, 3, 0, 4}}, true);
    EXPECT_EQ(media.Lines()[0], "Y|大|(0123)(0123)(0123)(0123)(0123)(0123)(0123)(0123)|1-3|0-4|保留");
    EXPECT_EQ(media.Lines()[1], "Y|单|01230123|7-8|6-8|保留");
    EXPECT_EQ(answers.LastText(), "本次共应用设置了 2 个媒体！");
    // Validation finds a repeated medium and tip.
    media.SetLines({"Y|a|01230123|4-6|2-8|保留", "Y|b|11111111|4-6|2-8|保留", "Y|a|01230123|1-2|0-3|删除"});
    EXPECT_FALSE(media.Validate());
    EXPECT_NE(answers.LastText().find("重复媒体推荐"), std::string::npos);
    // A ".jsm" file saves the whole settings and loads back.
    const std::string jsm = fx.Dir.File("m.jsm");
    ASSERT_TRUE(media.SaveFile(jsm));
    TfrmFltSupMedia again(nullptr, "超级媒体过滤");
    // Loading the ".jsm" file gives the same composed settings and puts the file's name in the
    // window title.
    ASSERT_TRUE(again.ImportFile(jsm));
    EXPECT_EQ(again.ComposeSettings(), media.ComposeSettings());
    EXPECT_NE(again.windowTitle().toStdString().find("m.jsm"), std::string::npos);
    // Past draws, padded with "#".
    again.ImportDraws();
    // Importing draws lists issue 26100 by its issue number, with the default bounds.
    EXPECT_EQ(again.Lines(), std::vector<std::string>{"Y|26100|01230123|4-6|2-8|保留"});
    // The batch page runs its files through the main window's run.
    int runs = 0;
    int filters = 0;
    // The listener is the connection's context, so the connection ends when it goes out of scope.
    QObject listener; // the main window's part
    QObject::connect(&TMainRequests::Instance(), &TMainRequests::RunChain, &listener, [&](TFilterFactory& chain) {
        ++runs;
        filters = chain.Count();
        EXPECT_TRUE(chain.TotalOn);
    });
    TfrmFltSupMedia batch(nullptr, "超级媒体过滤");
    // Both files are the same ".jsm". The stored form must keep both, and the run sends one chain
    // holding two filters with TotalOn set.
    batch.SetBatch(TMediaBatch{{jsm, jsm}, true, 0, 1});
    EXPECT_EQ(TMediaBatch::FromStored(batch.Batch().Stored()).Files.size(), 2u);
    batch.RunBatch();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(filters, 2);
}

// "媒体号码统计": the tips' shares and the three proposals, which come back
// as conditions with the editor's ranges.
TEST(FilterDialogsTest, MediaCodeStatisticsAddThreeConditions) {
    TUiFixture fx(true);
    TScriptedAnswers answers;
    TfrmFltSupMedia media(nullptr, "超级媒体过滤");
    // Statistics need at least one tip line, or nothing is opened.
    EXPECT_FALSE(media.CodeStatistics());
    EXPECT_EQ(answers.LastText(), "对不起，请先设置媒体推荐复式！");
    // The third tip is switched off ("n") but is still counted in the shares checked below.
    media.SetLines({"Y|a|(01)0000000|4-6|2-8|保留", "Y|b|10000000|4-6|2-8|保留", "n|c|(13)2000000|4-6|2-8|保留"});
    WhenModal([](QWidget* w) {
        auto* stat = qobject_cast<TfrmStat310*>(w);
        ASSERT_NE(stat, nullptr);
        EXPECT_EQ(stat->windowTitle().toStdString(), "媒体推荐复式号码统计");
        // Plotted(position, code): at position 1, code 1 appears in all three tips, so 100. At
        // position 2, code 0 appears in two of three, so 200/3.
        EXPECT_DOUBLE_EQ(stat->Chart()->Plotted(0, 1), 100.0) << "1 at position 1 in all three tips";
        EXPECT_NEAR(stat->Chart()->Plotted(1, 0), 200.0 / 3, 1e-9);
        test::Shoot(stat, "stat310");
        Click(stat, "btnOK");
    });
    ASSERT_TRUE(media.CodeStatistics());
    ASSERT_EQ(media.Lines().size(), 6U);
    // The three proposals are appended after the existing lines, as rows 3 to 5, with the dialog's
    // default bounds.
    EXPECT_EQ(media.Lines()[3], "Y|媒体首选|10000000|4-6|2-8|保留");
    EXPECT_EQ(media.Lines()[4], "Y|媒体次选|02111111|4-6|2-8|保留") << "ties go to the lower code";
    EXPECT_EQ(media.Lines()[5], "Y|媒体三选|31222222|4-6|2-8|保留");

    // Tips that name no position propose nothing, and nothing is returned.
    TfrmStat310 empty(nullptr, {"1*00"});
    EXPECT_FALSE(empty.ReturnResult());
    EXPECT_EQ(answers.LastText(), "对不起，未提供投注复式，无法返回统计结果！");
}

} // namespace
} // namespace qdg::ui
