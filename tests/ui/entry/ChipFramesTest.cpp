/*
 * Tests the code frames that make up chip entry. In the entry grid each position has four slots,
 * and clicks or keys cycle or empty their codes. Each code grid slot toggles one code and can be
 * disabled by MarkCodes. The check frames read and write their boxes as Y/n text. The team headers
 * show an issue's fixtures, open match links or request the bet assistant, and elide names to a
 * fixed-width column that widens when the frame has room. The shared text form writes a single
 * code bare, several codes in parentheses and '#' for an empty position.
 */
#include "ui/entry/ChipFrames.h"
#include "ui/core/MainRequests.h"
#include "ui/core/UiServices.h"
#include "ui/entry/CheckFrames.h"
#include "ui/entry/ChipLabel.h"
#include "ui/entry/CodeGrid.h"

#include "UiTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace qdg::ui {
namespace {

using test::TUiFixture;

void Click(TChipLabel* label, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseClick(label, button);
}

// Renders one position's slots as a string, with "_" for an empty slot, for example "02__".
std::string Slots(const TfraLotFsChip& f, int pos) {
    std::string s;
    for (int slot = 1; slot <= kFrameSlots; ++slot) {
        const QString t = f.Slot(pos, slot)->text();
        s += t.isEmpty() ? std::string("_") : t.toStdString();
    }
    return s;
}

TEST(EntryGridTest, FreshEntryAndCountLabel) {
    TUiFixture fx(false);
    TfraLotChipMain f;
    EXPECT_EQ(f.GetChipText(), "00000000");
    QLabel info;
    f.SetInfoLabel(&info);
    int calls = 0;
    f.SetChangeCallback([&] { ++calls; });
    Click(f.Slot(1, 1));
    // A left click on slot 1 at position 1 advances its code from 0 to 1, and the attached label
    // and callback each update once.
    EXPECT_EQ(f.GetChipText(), "10000000");
    EXPECT_EQ(info.text().toStdString(), "选号个数 8，共 1 注");
    EXPECT_EQ(calls, 1);
    // Re-initialising detaches both the label and the callback, so the next click leaves the count
    // at 1.
    f.InitFrame(""); // drops label and callback
    Click(f.Slot(1, 1));
    EXPECT_EQ(calls, 1);
}

TEST(EntryGridTest, SlotClicksCycleThroughFreeCodes) {
    TUiFixture fx(false);
    TfraLotFsChip f;
    // Slot 1 steps through codes 0 to 3 and wraps from 3 back to 0.
    f.SetPosCodes(1, "3");
    Click(f.Slot(1, 1));
    EXPECT_EQ(f.PosCodes(1), "0") << "slot 1 wraps from 3 to 0";

    f.SetPosCodes(2, "2");
    std::vector<std::string> seen;
    // Clicks on slot 2 skip the code held by slot 1: after "2" they give 0, 1 and 3, then empty
    // the slot, then start again at 0.
    for (int i = 0; i < 5; ++i) {
        Click(f.Slot(2, 2));
        seen.push_back(f.PosCodes(2));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"20", "21", "23", "2", "20"}));

    f.SetPosCodes(3, "012");
    // Slot 2 moves from 1 to 2 and slot 3, which held 2, becomes empty; in the text "0(20)(02)…",
    // position 3 starts at index 5.
    Click(f.Slot(3, 2));
    EXPECT_EQ(Slots(f, 3), "02__");
    EXPECT_EQ(f.GetChipText().substr(5, 4), "(02)");

    f.SetPosCodes(4, "0123");
    // A right click empties the slot: "0123" loses its last code.
    Click(f.Slot(4, 4), Qt::RightButton);
    EXPECT_EQ(f.PosCodes(4), "012") << "a right click empties slot 4";
    f.SetPosCodes(4, "01");
    // A right click on slot 2 steps its code like a left click, from 1 to 2.
    Click(f.Slot(4, 2), Qt::RightButton);
    EXPECT_EQ(f.PosCodes(4), "02") << "a right click on slot 2 cycles it";

    f.SetPosCodes(5, "1");
    // Slots fill in order, so slot 3 ignores clicks while slot 2 is blank.
    Click(f.Slot(5, 3));
    EXPECT_EQ(f.PosCodes(5), "1") << "slot 3 after a blank slot 2 changes nothing";
    EXPECT_EQ(Slots(f, 5), "1___");

    f.SetPosCodes(6, "#");
    // '#' leaves the position without a code, so slot 1 starts at 0 rather than stepping on.
    Click(f.Slot(6, 1));
    EXPECT_EQ(f.PosCodes(6), "0") << "slot 1 without a code starts at 0";
}

TEST(EntryGridTest, KeyboardActsOnTheFocusedSlot) {
    TUiFixture fx(false);
    TfraLotFsChip f;
    f.SetPosCodes(1, "01");
    // Space on the focused slot acts like a left click, and Delete empties the slot.
    QTest::keyClick(f.Slot(1, 2), Qt::Key_Space);
    EXPECT_EQ(f.PosCodes(1), "02");
    f.SetPosCodes(1, "012");
    QTest::keyClick(f.Slot(1, 3), Qt::Key_Delete);
    EXPECT_EQ(f.PosCodes(1), "01");
}

TEST(EntryGridTest, SetChipTextAndBulkOperations) {
    TUiFixture fx(false);
    TfraLotChipMain f;
    int calls = 0;
    f.SetChangeCallback([&] { ++calls; });
    // The text names only four positions, so SetChipText returns false; it still applies them and
    // sets the remaining four to 0.
    EXPECT_FALSE(f.SetChipText("0(12)#3"));
    EXPECT_EQ(f.GetChipText(), "0(12)#30000");
    // Of ten fields only the first eight are used, and the extra fields make the call return
    // false.
    EXPECT_FALSE(f.SetChipText("1,1,1,1,1,1,1,1,2,2"));
    EXPECT_EQ(f.GetChipText(), "11111111");
    calls = 0;
    // Neither "#" nor blank text changes the codes or calls the callback.
    EXPECT_FALSE(f.SetChipText("#"));
    EXPECT_FALSE(f.SetChipText("  "));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(f.GetChipText(), "11111111");
    // Exactly eight comma fields are accepted; fields with several codes come back in parentheses
    // and single codes come back bare.
    EXPECT_TRUE(f.SetChipText("310,32,0,31,01,12,3,03"));
    EXPECT_EQ(f.GetChipText(), "(310)(32)0(31)(01)(12)3(03)");

    ASSERT_TRUE(f.SetChipText("3(01)2(23)0000"));
    f.ClearAllCodes();
    EXPECT_EQ(f.GetChipText(), "30220000");
    // Each position keeps its first code first and gains the missing codes in ascending order, so
    // "3" becomes "3012" and "2" becomes "2013".
    f.SelectAllCodes();
    EXPECT_EQ(f.GetChipText(), "(3012)(0123)(2013)(2013)(0123)(0123)(0123)(0123)");
    // Each of fifty random fills must give every position between one and four distinct codes.
    for (int i = 0; i < 50; ++i) {
        f.RandomCodes();
        for (int p = 1; p <= kFramePositions; ++p) {
            const std::string codes = f.PosCodes(p);
            ASSERT_TRUE(!codes.empty() && codes.size() <= 4);
            for (char c : codes)
                ASSERT_EQ(std::count(codes.begin(), codes.end(), c), 1) << codes;
        }
    }
}

TEST(CodeGridTest, ClicksSelectAllAndMarks) {
    TUiFixture fx(false);
    TfraLotCodeChip g;
    EXPECT_EQ(g.GetChipText(), "########");
    Click(g.Slot(1, 3));
    Click(g.Slot(1, 1));
    // In the code grid, slot n toggles code n-1, and codes keep their click order: slot 3 then
    // slot 1 gives "(20)".
    EXPECT_EQ(g.GetChipText(), "(20)#######");
    Click(g.Slot(1, 3)); // deselect 2
    EXPECT_EQ(g.PosCodes(1), "0");

    // "*" selects all four codes and "#" selects none.
    g.SetPosCodes(2, "*");
    EXPECT_EQ(g.PosCodes(2), "0123");
    g.SetPosCodes(2, "#");
    EXPECT_EQ(g.PosCodes(2), "");

    g.SetPosCodes(1, "1");
    // The button for code 1 toggles that code at every position: position 1 had it, so the first
    // press clears it everywhere and the second press sets it everywhere.
    QTest::mouseClick(g.SelectAllButton(1), Qt::LeftButton);
    EXPECT_EQ(g.GetChipText(), "########") << "position 1 had 1: the button clears 1 everywhere";
    QTest::mouseClick(g.SelectAllButton(1), Qt::LeftButton);
    EXPECT_EQ(g.GetChipText(), "11111111");

    g.ClearAllCodes();
    // With false, the codes in the bet become disabled at the positions the text names: code 0 at
    // position 1 and codes 1 and 2 at position 2.
    g.MarkCodes("0(12)", false); // only codes outside the bet may be chosen at positions 1 and 2
    EXPECT_FALSE(g.Slot(1, 1)->isEnabled());
    EXPECT_TRUE(g.Slot(1, 2)->isEnabled());
    EXPECT_FALSE(g.Slot(2, 3)->isEnabled());
    EXPECT_TRUE(g.Slot(3, 1)->isEnabled()) << "positions without a field keep their state";
    Click(g.Slot(1, 1));
    EXPECT_EQ(g.PosCodes(1), "") << "a disabled code ignores clicks";
    // Setting codes skips any code that is disabled at that position.
    g.SetPosCodes(1, "0123");
    EXPECT_EQ(g.PosCodes(1), "123") << "a disabled code leaves the text";
    g.ClearAllCodes();
    // Code 0 is set at every position except position 1, where it is disabled.
    QTest::mouseClick(g.SelectAllButton(0), Qt::LeftButton);
    EXPECT_EQ(g.GetChipText(), "#0000000") << "code 0 is disabled at position 1";
}

TEST(CheckFramesTest, ChecksReadAndWriteAsText) {
    TUiFixture fx(false);
    TfraLotCodeCheck pos;
    // The position frame has eight boxes, all ticked at first, written as Y or n.
    EXPECT_EQ(pos.GetChecks(), "YYYYYYYY");
    pos.CheckBox(1)->setChecked(false);
    // Space on the focused box unticks box 8.
    QTest::keyClick(pos.CheckBox(8), Qt::Key_Space);
    EXPECT_EQ(pos.GetChecks(), "nYYYYYYn");
    pos.SetChecks("YnY");
    EXPECT_EQ(pos.GetChecks(), "YnYYYYYn") << "boxes beyond the text keep their state";
    QTest::mouseClick(pos.AllButton(), Qt::LeftButton);
    // From six of eight ticked, the All button clears every box; below, the versus frame goes from
    // "nYnY" to all ticked.
    EXPECT_EQ(pos.GetChecks(), "nnnnnnnn");

    TfraLotVsCheck vs;
    EXPECT_EQ(vs.GetChecks(), "YYYY");
    vs.SetChecks("nYnY");
    QTest::mouseClick(vs.AllButton(), Qt::LeftButton);
    EXPECT_EQ(vs.GetChecks(), "YYYY");
}

TEST(TeamHeaderTest, TeamsOfTheIssueAndTheirLinks) {
    TUiFixture fx(true);
    TfraLotChipMain f;
    f.InitFrame(test::kSampleIssue);
    const char* const names[] = {"阿森纳", "切尔西", "拜仁", "多特", "米兰", "尤文", "主队", "客队"};
    for (int p = 1; p <= 8; ++p)
        EXPECT_EQ(f.TeamLabel(p)->text().toStdString(), names[p - 1]) << p;
    // The match label shows the two-digit match number with its home or away mark.
    EXPECT_EQ(f.MatchLabel(1)->text().toStdString(), "01[主]");
    EXPECT_EQ(f.MatchLabel(8)->text().toStdString(), "08[客]");

    // A team with a match page opens its link, which the fixture records in Opened.
    QTest::mouseClick(f.TeamLabel(2), Qt::LeftButton);
    EXPECT_EQ(fx.Opened, "https://data.example/getFixtureDesk.asp?playid=512001");
    fx.Opened.clear();
    QTest::mouseClick(f.TeamLabel(5), Qt::LeftButton); // match number 42 is no page
    // Placeholder teams open nothing either.
    QTest::mouseClick(f.TeamLabel(7), Qt::LeftButton);
    EXPECT_EQ(fx.Opened, "");

    // For an issue without fixtures, ShowTeams resets the names to their placeholders.
    f.ShowTeams("26100"); // an issue without fixtures
    EXPECT_EQ(f.TeamLabel(1)->text().toStdString(), "主队");

    TfraLotTeamVs vs;
    int assistant = -1;
    QObject listener;
    QObject::connect(&ui::TMainRequests::Instance(), &ui::TMainRequests::ShowBetAssistant, &listener,
                     [&](int index) { assistant = index; });
    vs.InitFrame(test::kSampleIssue);
    // Versus label 2 pairs the third and fourth teams of the issue.
    EXPECT_EQ(vs.TeamLabel(2)->text().toStdString(), "拜仁 VS 多特");
    EXPECT_EQ(vs.TeamLabel(4)->text().toStdString(), "主队 VS 客队");
    QTest::mouseClick(vs.TeamLabel(2), Qt::LeftButton);
    // Clicking versus label 2 emits ShowBetAssistant with the zero-based index 1.
    EXPECT_EQ(assistant, 1);
}

// Team names used to widen their column, moving the grid and the issue box
// sideways; the column is fixed and a long name is elided.
TEST(TeamHeaderTest, NamesKeepTheirColumnWidth) {
    TUiFixture fx(false);
    TfraLotChipMain f;
    QLabel* team = f.TeamLabel(1);
    const int width = team->width();
    // Equal minimum and maximum widths pin the column width.
    EXPECT_EQ(team->minimumWidth(), team->maximumWidth());
    TfraLotTeam::SetTeamText(team, QStringLiteral("阿森纳"));
    EXPECT_EQ(team->text(), QStringLiteral("阿森纳"));
    EXPECT_TRUE(team->toolTip().isEmpty());
    const QString longName = QStringLiteral("布伦瑞克艾因特拉赫特足球俱乐部");
    // A name too long for the column is cut with an ellipsis and kept whole in the tooltip, and
    // the label width does not change; a name that fits has no tooltip.
    TfraLotTeam::SetTeamText(team, longName);
    EXPECT_NE(team->text(), longName);
    EXPECT_TRUE(team->text().endsWith(QChar(0x2026))) << team->text().toStdString();
    EXPECT_EQ(team->toolTip(), longName);
    EXPECT_EQ(team->width(), width);
}

// A frame with room to spare gives it to the names (a maximised window showed
// "SOUTH…" beside empty space); the full name stays in the tooltip while cut.
TEST(TeamHeaderTest, NamesTakeTheRoomThereIs) {
    TUiFixture fx(false);
    TfraLotChipMain f;
    // The frame is shown so that the layout runs and gives the labels real widths.
    f.show();
    QLabel* team = f.TeamLabel(1);
    const QString longName = QStringLiteral("Southampton Football Club");
    TfraLotTeam::SetTeamText(team, longName);
    const int narrow = team->width();
    EXPECT_TRUE(team->text().endsWith(QChar(0x2026)));
    // 600 extra pixels are added and the pending layout events are processed; the names share the
    // wider column equally and the whole name fits, so its tooltip is cleared.
    f.resize(f.sizeHint().width() + 600, f.height());
    QApplication::processEvents();
    EXPECT_GT(team->width(), narrow);
    EXPECT_EQ(team->width(), f.TeamLabel(8)->width()) << "one column";
    EXPECT_EQ(team->text(), longName) << "the whole name where there is room";
    EXPECT_TRUE(team->toolTip().isEmpty());
}

} // namespace
} // namespace qdg::ui
