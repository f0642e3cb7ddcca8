/*
 * Tests the group-filter dialog TfrmFltCommFz for six filter kinds, driving it only through child
 * widgets found by object name and reading message-box texts from TScriptedAnswers, which also
 * supplies queued answers to questions. The tests check that each kind composes lines, loads and
 * recomposes settings strings, follows the rules of its list buttons and steppers, saves and
 * refuses .flt files, and that its simulation page agrees with the filter's own explanation. The
 * last test builds two minimal dialogs on TfrmFltBase and TfrmSupFltBase2. It shows that the
 * tolerance handling, line list and counter come from those bases, with only the controls and the
 * line mapping supplied by the subclass.
 */
#include "ui/filters/FltCommFz.h"

#include "UiTestSupport.h"
#include "config/ExtIniFile.h"
#include "core/FileSystem.h"
#include "filters/CurBet.h"
#include "filters/Filter.h"
#include "filters/FilterKinds.h"
#include "ui/core/MessageBoxes.h"
#include "ui/filters/FilterDialogs.h"
#include "ui/filters/PlainFilterEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace qdg::ui {
namespace {

using test::Child;
using test::TUiFixture;
using test::WhenModal;

// Child finds the push button by object name, so a renamed button fails here rather than in the
// test body.
void Click(QWidget* w, const char* name) {
    QTest::mouseClick(Child<QPushButton>(w, name), Qt::LeftButton);
}

// Reads the lines as displayed, from column 0 of each top-level item of lstFilter, rather than
// through Lines().
std::vector<std::string> ListLines(QWidget* w) {
    std::vector<std::string> lines;
    auto* list = Child<QTreeWidget>(w, "lstFilter");
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        lines.push_back(list->topLevelItem(i)->text(0).toStdString());
    return lines;
}

// The group string needs at least eight characters; character i ticks chkTeam(i+1) only when it is
// 'Y', so "YnYnYnYn" ticks teams 1, 3, 5 and 7 and unticks the rest.
void SetGroup(QWidget* w, const std::string& group) {
    for (int i = 0; i < 8; ++i)
        Child<QCheckBox>(w, ("chkTeam" + std::to_string(i + 1)).c_str())->setChecked(group[i] == 'Y');
}

// One row per filter kind: its name, the GroupType and HelpTopic the dialog must report, and the
// statistics and range the test uses.
struct TFamilyCase {
    const char* Kind;
    int GroupType;
    int HelpTopic;
    const char* First;  // the statistic shown on opening
    int Low, High;      // its range in the bound boxes
    const char* Second; // the statistic composed in the test
};

// Every group kind: family, help topic, first statistic and its range, and
// a line of another of its statistics composed from the controls.
const TFamilyCase kFamilies[] = {
    {"分组场次过滤", 0, 442, "进0球个数", 0, 8, "奇号个数"},
    {"号码和值过滤", 1, 444, "进球和值", 0, 24, "邻号间距和"},
    {"连续场次过滤", 2, 443, "最大连0个数", 0, 8, "重号个数"},
    {"断点过滤", 3, 454, "断点数", 0, 7, "大小断点"},
    {"号码间隔过滤", 4, 455, "号码0间隔", 0, 8, "号码3间隔"},
    {"号码场数差过滤", 5, 475, "0-1场数差", -8, 8, "2-3场数差"},
};

TEST(GroupFilterDialogTest, EveryFamilyComposesShowsAndRoundTripsItsLines) {
    TUiFixture fx(false);
    for (const TFamilyCase& c : kFamilies) {
        SCOPED_TRACE(c.Kind);
        // The kind name alone selects the family; the window title is the kind name itself.
        TfrmFltCommFz dialog(nullptr, c.Kind);
        EXPECT_EQ(dialog.windowTitle().toStdString(), c.Kind);
        EXPECT_EQ(dialog.GroupType(), c.GroupType);
        EXPECT_EQ(dialog.HelpTopic(), c.HelpTopic);
        auto* type = Child<QComboBox>(&dialog, "cbxFZType");
        auto* min = Child<QComboBox>(&dialog, "cbxMin");
        auto* max = Child<QComboBox>(&dialog, "cbxMax");
        EXPECT_EQ(type->currentText().toStdString(), c.First);
        EXPECT_EQ(min->currentText().toInt(), c.Low);
        EXPECT_EQ(max->currentText().toInt(), c.High);
        // The first item of cbxMin and the last of cbxMax are the range ends, so on opening both
        // bounds sit at the extremes.
        EXPECT_EQ(min->itemText(0).toInt(), c.Low);
        EXPECT_EQ(max->itemText(max->count() - 1).toInt(), c.High);

        type->setCurrentText(QString::fromUtf8(c.Second));
        SetGroup(&dialog, "YnYnYnYn");
        min->setCurrentText(QStringLiteral("1"));
        max->setCurrentText(QStringLiteral("3"));
        Child<QRadioButton>(&dialog, "rdbDelete")->setChecked(true);
        // A line is an optional "D|" or "K|" prefix, then statistic:group:min~max; rdbDelete gives
        // "D|", and the ticked teams give YnYnYnYn.
        Click(&dialog, "btnAdd");
        const std::string line = std::string("D|") + c.Second + ":YnYnYnYn:1~3";
        ASSERT_EQ(ListLines(&dialog), std::vector<std::string>{line});

        // The settings string, with tolerance, loads into the controls and composes back.
        const std::string settings = "E|1-3\r\n" + line + "\r\nK|" + c.First + ":YYnnnnnY:0~2";
        // Settings lines are joined by "\r\n"; a leading "E|1-3" line is the tolerance, which
        // ticks chkCanErr and fills both spin boxes.
        dialog.LoadSettings(settings);
        EXPECT_TRUE(Child<QCheckBox>(&dialog, "chkCanErr")->isChecked());
        EXPECT_EQ(Child<QSpinBox>(&dialog, "edtCanErr1")->value(), 1);
        EXPECT_EQ(Child<QSpinBox>(&dialog, "edtCanErr2")->value(), 3);
        // Exact equality means loading keeps line order and each line's own prefix.
        EXPECT_EQ(dialog.ComposeSettings(), settings);
        // Selecting the second line shows it in the editor controls.
        dialog.SelectLine(1);
        // SelectLine is zero-based, so index 1 is the "K|" line; YYnnnnnY ticks teams 1, 2 and 8,
        // which leaves team 3 unticked.
        EXPECT_EQ(type->currentText().toStdString(), c.First);
        EXPECT_TRUE(Child<QRadioButton>(&dialog, "rdbKeep")->isChecked());
        EXPECT_EQ(min->currentText().toStdString() + "~" + max->currentText().toStdString(), "0~2");
        EXPECT_TRUE(Child<QCheckBox>(&dialog, "chkTeam1")->isChecked());
        EXPECT_FALSE(Child<QCheckBox>(&dialog, "chkTeam3")->isChecked());
        // The counter reads one-based index over total: 2/2.
        EXPECT_EQ(Child<QLabel>(&dialog, "lblFltCountInfo")->text().toStdString(), "当前序号/总数：2/2");
        // What the dialog composes, the filter of the kind reads.
        std::unique_ptr<TFilter> filter = FindKind(c.Kind)->Create();
        filter->Settings = dialog.ComposeSettings();
        // Prepare on a fresh filter of the same kind shows that the composed string is one it
        // parses.
        EXPECT_TRUE(filter->Prepare());
    }
}

TEST(GroupFilterDialogTest, FilterRowsOpenTheDialogAndTakeItsSettingsOnlyOnOk) {
    TUiFixture fx(false);
    for (const TFamilyCase& c : kFamilies)
        EXPECT_NE(FilterEditorOf(c.Kind), &EditFilterSettingsPlain) << c.Kind;
    // Runs once accepting and once closing, with the same stored string each time.
    for (bool ok : {true, false}) {
        std::string stored = "E|0-1;\a进球和值:YYYYYYYY:0~9";
        // WhenModal registers the script before the editor call opens the dialog modally; the
        // script then acts on the dialog it is given.
        WhenModal([ok](QWidget* w) {
            SetGroup(w, "nnnnYYYY");
            Child<QComboBox>(w, "cbxMax")->setCurrentText(QStringLiteral("5"));
            Click(w, "btnAdd");
            Click(w, ok ? "btnOK" : "btnClose");
        });
        // The editor takes the stored settings by reference and returns whether OK was pressed;
        // stored lines are separated by ";\a". On OK the added "K|" line is appended, and on close
        // stored is left as it was.
        EXPECT_EQ(FilterEditorOf("号码和值过滤")(nullptr, "号码和值过滤", stored), ok);
        EXPECT_EQ(stored,
                  ok ? "E|0-1;\a进球和值:YYYYYYYY:0~9;\aK|进球和值:nnnnYYYY:0~5" : "E|0-1;\a进球和值:YYYYYYYY:0~9");
    }
}

TEST(GroupFilterDialogTest, ListButtonsAndSteppersFollowTheirRules) {
    TUiFixture fx(false);
    TScriptedAnswers answers;
    TfrmFltCommFz dialog(nullptr, "分组场次过滤");
    dialog.LoadSettings("进0球个数:YYYYYYYY:0~8\r\n进1球个数:YYYYYYYY:2~5\r\n进2球个数:YYYYYYYY:1~1");

    // Steppers need a selected line; with none selected they only show a message.
    Click(&dialog, "btnMaxInc");
    EXPECT_EQ(answers.LastText(), "对不起，请选择要修改的过滤条件！");
    dialog.SelectLine(0);
    Click(&dialog, "btnMaxInc");
    Click(&dialog, "btnMinDec");
    EXPECT_EQ(dialog.Lines()[0], "进0球个数:YYYYYYYY:0~8") << "bounds stay within 0..8";
    dialog.SelectLine(1);
    Click(&dialog, "btnMinInc");
    Click(&dialog, "btnMaxDec");
    EXPECT_EQ(dialog.Lines()[1], "进1球个数:YYYYYYYY:3~4");

    // No position ticked: nothing is added.
    SetGroup(&dialog, "nnnnnnnn");
    // With no team ticked, Add only shows a message and the count stays 3.
    Click(&dialog, "btnAdd");
    EXPECT_EQ(answers.LastText(), "对不起，请至少选择一场以上比赛！");
    EXPECT_EQ(dialog.Lines().size(), 3u);
    // An inverted range is refused.
    SetGroup(&dialog, "YYYYYYYY");
    Child<QComboBox>(&dialog, "cbxMin")->setCurrentText(QStringLiteral("6"));
    Child<QComboBox>(&dialog, "cbxMax")->setCurrentText(QStringLiteral("2"));
    // A range of 6~2 is refused before anything is added.
    Click(&dialog, "btnAdd");
    EXPECT_EQ(answers.LastText(), "对不起，最小范围值不能大于最大范围值，请重新设置！");
    EXPECT_EQ(dialog.Lines().size(), 3u);

    // A duplicate is added only when the user says so.
    dialog.SelectLine(2);
    Click(&dialog, "btnAdd");
    ASSERT_EQ(dialog.Lines().size(), 4u);
    EXPECT_EQ(dialog.Lines()[3], "K|进2球个数:YYYYYYYY:1~1");
    // The queued No answers the duplicate question, which matches the new "K|" line, so nothing is
    // added; the later Yes adds a fifth line.
    answers.Push(QMessageBox::No);
    Click(&dialog, "btnAdd");
    EXPECT_EQ(answers.LastText(), "当前过滤条件已经存在，确实需要再次添加吗？");
    EXPECT_EQ(dialog.Lines().size(), 4u);
    answers.Push(QMessageBox::Yes);
    Click(&dialog, "btnAdd");
    EXPECT_EQ(dialog.Lines().size(), 5u);

    // Replace, "全部 =>", delete and delete all.
    dialog.SelectLine(0);
    Child<QComboBox>(&dialog, "cbxMax")->setCurrentText(QStringLiteral("7"));
    Click(&dialog, "btnReplace");
    // Replace rewrites the selected line from the controls, so it gains the "K|" prefix with the
    // new bound 7.
    EXPECT_EQ(dialog.Lines()[0], "K|进0球个数:YYYYYYYY:0~7");
    SetGroup(&dialog, "YnYnYnYn");
    // Going from 5 lines to 11, "全部 =>" appends six lines, at indices 5 to 10, one per statistic,
    // each with the ticked group YnYnYnYn.
    Click(&dialog, "btnAddAll");
    ASSERT_EQ(dialog.Lines().size(), 11u);
    EXPECT_EQ(dialog.Lines()[5], "K|进0球个数:YnYnYnYn:0~8");
    EXPECT_EQ(dialog.Lines()[10], "K|奇号个数:YnYnYnYn:0~8");
    dialog.SelectLine(10);
    // Deleting the last line, index 10, leaves 10 lines and selects the new last one.
    Click(&dialog, "btnDelete");
    EXPECT_EQ(dialog.Lines().size(), 10u);
    EXPECT_EQ(Child<QLabel>(&dialog, "lblFltCountInfo")->text().toStdString(), "当前序号/总数：10/10")
        << "the selection moves to the new last line";
    // A tolerance must run upwards and start within the conditions there are.
    Child<QCheckBox>(&dialog, "chkCanErr")->setChecked(true);
    Child<QSpinBox>(&dialog, "edtCanErr1")->setValue(9999);
    // The tolerance 9999~0 runs downwards, so OK is refused and the message appends the tolerance
    // field and its values.
    Child<QSpinBox>(&dialog, "edtCanErr2")->setValue(0);
    Click(&dialog, "btnOK");
    EXPECT_EQ(answers.LastText(), "对不起，最小范围值不能大于最大范围值，请重新设置！\r\n（本级容错：9999 ～ 0）")
        << "the field is named";
    // With 9999~10000 the range runs upwards, but the lower bound exceeds the 10 lines, so OK is
    // refused again.
    Child<QSpinBox>(&dialog, "edtCanErr2")->setValue(10000);
    Click(&dialog, "btnOK");
    EXPECT_EQ(answers.LastText(), "对不起，容错下限 9999 超过了过滤条件的个数 10，请重新设置！");
    Click(&dialog, "btnDeleteAll");
    EXPECT_TRUE(dialog.Lines().empty());
}

TEST(GroupFilterDialogTest, FltFilesSaveLoadAndRefuseWhatIsNotTheirs) {
    TUiFixture fx(false);
    TScriptedAnswers answers;
    const std::string file = fx.Dir.File("mine.flt");
    const std::string settings = "E|0-2\r\nD|断点数:YYYYnnnn:2~3";
    {
        TfrmFltCommFz dialog(nullptr, "断点过滤");
        dialog.LoadSettings(settings);
        // Saving reports success through a message box as well as through the return value.
        ASSERT_TRUE(dialog.SaveFltFile(file));
        EXPECT_EQ(answers.LastText(), "用户定义过滤条件保存成功!");
    }
    // A fresh dialog of the same kind reads the file back to the identical settings string.
    TfrmFltCommFz dialog(nullptr, "断点过滤");
    ASSERT_TRUE(dialog.LoadFltFile(file));
    EXPECT_EQ(dialog.ComposeSettings(), settings);

    // Another kind's file, a damaged file, and settings that do not parse: refused, nothing changes.
    dialog.LoadSettings("大小断点:YYYYYYYY:1~5");
    // This baseline must survive every refused load below.
    const std::string before = dialog.ComposeSettings();
    TfrmFltCommFz other(nullptr, "号码间隔过滤");
    // A file saved by a "号码间隔过滤" dialog, which a "断点过滤" dialog must not accept.
    ASSERT_TRUE(other.SaveFltFile(fx.Dir.File("other.flt")));
    const std::string damaged = fx.Dir.File("damaged.flt");
    // The line is cut short and ends in stray bytes.
    ASSERT_TRUE(TFileSystem::Real().WriteAtomic(damaged, "[过滤]\r\n断点过滤=断点数:YYYY\xff\xfe"));
    const std::string unknown = fx.Dir.File("unknown.flt");
    // The line is well formed, but the statistic name is not one of this kind's.
    ASSERT_TRUE(TFileSystem::Real().WriteAtomic(unknown, "[过滤]\r\n断点过滤=不知道:YYYYYYYY:1~2"));
    // Each bad file, including one that does not exist, gets the same message and leaves the
    // dialog's settings untouched.
    for (const std::string& bad : {fx.Dir.File("other.flt"), damaged, unknown, fx.Dir.File("missing.flt")}) {
        EXPECT_FALSE(dialog.LoadFltFile(bad)) << bad;
        EXPECT_EQ(answers.LastText(), "对不起，打开文件失败！\r\n文件格式错误或文件已损坏！");
        EXPECT_EQ(dialog.ComposeSettings(), before);
    }
}

TEST(GroupFilterDialogTest, SimulationShowsTheFiltersOwnExplanation) {
    TUiFixture fx(false);
    TScriptedAnswers answers;
    TfrmFltCommFz dialog(nullptr, "分组场次过滤");
    // A line without a prefix alongside a "D|" line, under a tolerance of 1-2.
    const std::string settings = "E|1-2\r\n进3球个数:YYYYYYYY:0~2\r\nD|进0球个数:YYYYnnnn:0~0";
    dialog.LoadSettings(settings);
    auto* bet = Child<QLineEdit>(&dialog, "edtAChip");
    // With no bet remembered yet, the field shows a default.
    EXPECT_EQ(bet->text().toStdString(), "01230123") << "the remembered bet's default";

    // For each bet, the page must repeat exactly what the filter's ExplainJudge gives for the same
    // settings: one condition and value row per item, and BaseErrors as the removal count.
    for (const char* text : {"00000000", "01230123", "33330000"}) {
        SCOPED_TRACE(text);
        bet->setText(QString::fromUtf8(text));
        Click(&dialog, "btnFltValidate");
        std::unique_ptr<TFilter> filter = FindKind("分组场次过滤")->Create();
        filter->Settings = settings;
        ASSERT_TRUE(filter->Prepare());
        TDebugResult expected;
        filter->ExplainJudge(TCurBet::FromText(text), true, expected);
        auto* conditions = Child<QListWidget>(&dialog, "lstFltValidate");
        auto* values = Child<QListWidget>(&dialog, "lstResult");
        ASSERT_EQ(conditions->count(), static_cast<int>(expected.Items.size()));
        for (int i = 0; i < conditions->count(); ++i) {
            EXPECT_EQ(conditions->item(i)->text().toStdString(), expected.Items[i].Condition);
            EXPECT_EQ(values->item(i)->text().toStdString(), expected.Items[i].Value);
        }
        EXPECT_EQ(Child<QLabel>(&dialog, "lblFltTimes")->text().toStdString(),
                  "被滤除次数：" + std::to_string(expected.BaseErrors));
        EXPECT_EQ(Child<QLabel>(&dialog, "lblCanErr")->text().toStdString(), "本级容错：1 - 2");
        EXPECT_EQ(Child<QLabel>(&dialog, "lblFltResult")->text().toStdString(),
                  expected.BaseErrors > 0 ? "本级过滤结果：滤除" : "本级过滤结果：保留");
    }
    // 01230123 fails neither condition: below the tolerance range, so removed.
    bet->setText(QStringLiteral("01230123"));
    Click(&dialog, "btnFltValidate");
    EXPECT_EQ(Child<QLabel>(&dialog, "lblFltResult")->text().toStdString(), "本级过滤结果：滤除");

    // Removing a condition from the simulation page.
    Child<QListWidget>(&dialog, "lstFltValidate")->item(0)->setSelected(true);
    // Deleting condition 0 on the simulation page removes the first line of the filter list as
    // well.
    Click(&dialog, "btnDeleteByValidate");
    EXPECT_EQ(dialog.Lines(), std::vector<std::string>{"D|进0球个数:YYYYnnnn:0~0"});

    // Bets that are too short, contain a non-digit, or contain a digit above 3 are refused;
    // rfind(..., 0) == 0 checks only the message's opening words.
    for (const char* bad : {"0123012", "0123012x", "41230123"}) {
        bet->setText(QString::fromUtf8(bad));
        Click(&dialog, "btnFltValidate");
        EXPECT_EQ(answers.LastText().rfind("对不起，所设置的投注结果错误", 0), 0u) << bad;
    }
    // The bound "x" does not parse, so the simulation refuses to run.
    dialog.LoadSettings("进3球个数:YYYYYYYY:x~2");
    bet->setText(QStringLiteral("01230123"));
    Click(&dialog, "btnFltValidate");
    EXPECT_EQ(answers.LastText(), "对不起，过滤条件未设置或设置错误!");
    // "关 闭" remembers the bet.
    bet->setText(QStringLiteral("00001111"));
    Click(&dialog, "btnClose");
    TfrmFltCommFz again(nullptr, "分组场次过滤");
    // A new dialog of the same kind opens with the bet left in the field when "关 闭" was pressed.
    EXPECT_EQ(Child<QLineEdit>(&again, "edtAChip")->text().toStdString(), "00001111");
}

} // namespace
} // namespace qdg::ui

namespace qdg::ui {
namespace {

// Fits 1280x800 with its team names; pictures of both pages when asked.
TEST(GroupFilterDialogTest, FitsTheScreenScreenshot) {
    // Passing true to the fixture, unlike the other tests, together with a sample issue gives the
    // dialog its team names.
    TUiFixture fx(true);
    fx.Context.CurIssue = test::kSampleIssue;
    TfrmFltCommFz dialog(nullptr, "号码场数差过滤");
    dialog.LoadSettings("E|0-1\r\nK|0-1场数差:YnYnYnYn:-2~3\r\nD|2-3场数差:YYYYnnnn:4~8");
    dialog.show();
    // The size checks run on every run; the height limit of 760 is below the 800 of the target
    // screen.
    EXPECT_LE(dialog.minimumSizeHint().width(), 1280);
    EXPECT_LE(dialog.minimumSizeHint().height(), 760);
    if (!test::ShotsWanted()) return;
    dialog.SelectLine(0);
    test::Shoot(&dialog, "group-filter");
    // Tab 1 is the simulation page; running the check first fills its lists for the picture.
    Child<QTabWidget>(&dialog, "pageFlt")->setCurrentIndex(1);
    Click(&dialog, "btnFltValidate");
    test::Shoot(&dialog, "group-filter-sim");
}

} // namespace
} // namespace qdg::ui

namespace qdg::ui {
namespace {

// A dialog of a later filter is its controls and its settings mapping: here
// one on the bare base (no list) and one on the list-view variant.
class TPlainDialog : public TfrmFltBase {
public:
    // The list is left out; the base parses the "E|" and "S|" lines, and ComposeOwn and LoadOwn
    // carry only the rest, here through a single line edit added to FilterPage.
    explicit TPlainDialog(const std::string& kind) : TfrmFltBase(nullptr, kind, 1) {
        edit = new QLineEdit(this);
        FilterPage()->addWidget(edit);
        ShowSuperTolerance(true);
    }
    std::string ComposeOwn() const override { return edit->text().toStdString(); }
    void LoadOwn(const std::string& text) override { edit->setText(QString::fromStdString(text)); }
    QLineEdit* edit;
};

// The column headers set the tree's column count; ComposeLine returns whatever next holds, and an
// empty string counts as an incomplete editor.
class TColumnsDialog : public TfrmSupFltBase2 {
public:
    explicit TColumnsDialog(const std::string& kind)
        : TfrmSupFltBase2(nullptr, kind, 1, {QStringLiteral("统计"), QStringLiteral("范围")}) {}
    std::string ComposeLine() override { return next; }
    void ShowLine(const std::string&) override {}
    QStringList LineColumns(const std::string& line) const override {
        const QString l = QString::fromStdString(line);
        // Splits at ':' into the first and last sections, so "进1球个数:YYYYYYYY:1~2" shows as "进1球个数"
        // and "1~2".
        return {l.section(u':', 0, 0), l.section(u':', -1)};
    }
    std::string next;
};

TEST(FilterDialogBaseTest, DerivedDialogsGetToleranceListAndCounterFromTheirBase) {
    TUiFixture fx(false);
    TPlainDialog plain("分组场次过滤");
    // "S|0-3" is the super level; it ticks chkCanSupErr, and the line after it goes to LoadOwn
    // unchanged.
    plain.LoadSettings("E|1-2\r\nS|0-3\r\n进0球个数:YYYYYYYY:0~8");
    EXPECT_TRUE(Child<QCheckBox>(&plain, "chkCanSupErr")->isChecked());
    EXPECT_EQ(plain.edit->text().toStdString(), "进0球个数:YYYYYYYY:0~8");
    EXPECT_EQ(plain.ComposeSettings(), "E|1-2\r\nS|0-3\r\n进0球个数:YYYYYYYY:0~8");
    // Without the base level the super level composes nothing.
    Child<QCheckBox>(&plain, "chkCanErr")->setChecked(false);
    EXPECT_FALSE(Child<QCheckBox>(&plain, "chkCanSupErr")->isEnabled());
    // Unticking the base tolerance disables the super check and drops both tolerance lines from
    // the composed string.
    EXPECT_EQ(plain.ComposeSettings(), "进0球个数:YYYYYYYY:0~8");

    TColumnsDialog list("分组场次过滤");
    auto* view = Child<QTreeWidget>(&list, "lvwFilter");
    EXPECT_EQ(view->columnCount(), 2);
    list.next = "进0球个数:YYYYYYYY:0~8";
    Click(&list, "btnAdd");
    list.next = "进1球个数:YYYYYYYY:1~2";
    Click(&list, "btnAdd");
    EXPECT_EQ(view->topLevelItem(1)->text(1).toStdString(), "1~2");
    // This base words its counter as 当前序号/条件个数, unlike the group dialog.
    EXPECT_EQ(Child<QLabel>(&list, "lblFltCountInfo")->text().toStdString(), "当前序号/条件个数：2/2");
    EXPECT_EQ(list.ComposeSettings(), "进0球个数:YYYYYYYY:0~8\r\n进1球个数:YYYYYYYY:1~2");
    list.next.clear();
    Click(&list, "btnAdd");
    EXPECT_EQ(list.Lines().size(), 2u) << "an incomplete editor adds nothing";
}

} // namespace
} // namespace qdg::ui
