/*
 * Tests the main chip entry and the method panel. The entry fills its issue box from the fixture
 * database and mirrors the chosen issue and code text into the shared context. The panel ticks one
 * method radio, enables only that method's controls and emits Modified. ChipToPanel and
 * PanelToChip carry a chip's issue, codes, mode and settings into these widgets and back
 * unchanged. A screenshot test lays out the entry, the panel and a code grid together and checks
 * that no label is cut off.
 */
#include "ui/entry/ChipEntry.h"
#include "ui/entry/ChipEdit.h"
#include "ui/entry/ChipFrames.h"
#include "ui/entry/ChipLabel.h"
#include "ui/entry/CodeGrid.h"
#include "ui/entry/InputDialog.h"
#include "ui/entry/MethodPanel.h"

#include "UiTestSupport.h"
#include "bets/Chip.h"
#include "bets/ChipStream.h"
#include "ui/core/UiServices.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace qdg::ui {
namespace {

using test::TUiFixture;

TEST(ChipEntryTest, IssueBoxShowsTheIssueOnSale) {
    TUiFixture fx(true);
    TfraChipEntry entry;
    // The selected issue is the one on sale (26101), not the newest item at index 0, and selecting
    // it also sets the context's current issue.
    entry.RefreshIssues();
    ASSERT_EQ(entry.IssueBox()->count(), 3);
    EXPECT_EQ(entry.IssueBox()->itemText(0).toStdString(), "26102") << "newest first";
    EXPECT_EQ(entry.IssueText(), "26101");
    EXPECT_EQ(fx.Context.CurIssue, "26101");
    EXPECT_TRUE(entry.IssueTimeLabel()->text().endsWith(QStringLiteral(" 截止")));
    EXPECT_EQ(entry.Frame()->TeamLabel(1)->text().toStdString(), "阿森纳");

    // Changing the index pushes 26102 into the context and reloads the team header; that issue has
    // no fixtures, so the labels fall back to their placeholder names.
    entry.IssueBox()->setCurrentIndex(0);
    EXPECT_EQ(fx.Context.CurIssue, "26102");
    EXPECT_EQ(entry.Frame()->TeamLabel(1)->text().toStdString(), "主队");
}

TEST(ChipEntryTest, WithoutDatabaseTheEntryStillWorks) {
    TUiFixture fx(false);
    TfraChipEntry entry;
    entry.RefreshIssues();
    EXPECT_EQ(entry.IssueBox()->count(), 0);
    // The empty box says where issues come from.
    EXPECT_NE(entry.IssueBox()->placeholderText().toStdString().find("数据"), std::string::npos);
    EXPECT_NE(entry.IssueBox()->toolTip().toStdString().find("开奖记录维护"), std::string::npos);
    EXPECT_EQ(fx.Context.CurIssue, "");
    // Once the callback is installed, the empty entry "00000000" reports 8 codes and 1 bet; the
    // click below adds code 1 at position 1, giving "(01)", 9 codes and 2 bets.
    entry.InstallCallback();
    EXPECT_EQ(entry.InfoLabel()->text().toStdString(), "原式：选号个数 8，共 1 注");
    // Cleared first so that the later assertion proves the click itself marked the project
    // modified.
    fx.Context.ProjectModified = false;
    QTest::mouseClick(entry.Frame()->Slot(1, 2), Qt::LeftButton);
    EXPECT_EQ(fx.Context.CurChipText, "(01)0000000");
    EXPECT_EQ(entry.InfoLabel()->text().toStdString(), "原式：选号个数 9，共 2 注");
    EXPECT_TRUE(fx.Context.ProjectModified);

    // The code actions of the bet menu act on the entry.
    entry.SetEntryText("3(01)2(23)0000");
    // ClearAll keeps only the first code at each position: "3(01)2(23)0000" becomes
    // 3,0,2,2,0,0,0,0.
    entry.BetMenu().ClearAll->trigger();
    EXPECT_EQ(entry.GetEntryText(), "30220000");
    entry.BetMenu().SelectAll->trigger();
    // SelectAll puts all four codes at all eight positions: 32 codes and 4^8 = 65536 bets.
    EXPECT_EQ(entry.InfoLabel()->text().toStdString(), "原式：选号个数 32，共 65536 注");
    EXPECT_FALSE(entry.BetMenu().SmartCodes->isVisible());
}

TEST(MethodPanelTest, OnlyTheTickedMethodsControlsAreEnabled) {
    TfraChipMethod panel;
    // A new panel ticks QPL, and QPL leaves the first-shot minimum box disabled.
    EXPECT_TRUE(panel.Radio(TfraChipMethod::QPL)->isChecked());
    EXPECT_EQ(panel.ModeText(), "全排列");
    auto* min = panel.findChild<QComboBox*>(QStringLiteral("cbxFirstShotMin"));
    auto* bzss = panel.findChild<QComboBox*>(QStringLiteral("cbxBZSS"));
    EXPECT_FALSE(min->isEnabled());
    int modified = 0;
    // The counter shows that one click on a radio emits Modified exactly once.
    QObject::connect(&panel, &TfraChipMethod::Modified, &panel, [&] { ++modified; });
    QTest::mouseClick(panel.Radio(TfraChipMethod::PTDT), Qt::LeftButton);
    EXPECT_TRUE(min->isEnabled());
    EXPECT_FALSE(bzss->isEnabled());
    EXPECT_EQ(panel.ModeText(), "普通胆拖");
    EXPECT_EQ(modified, 1);
    // The buttons that open a method's editor are not disabled along with the other controls of
    // unticked methods.
    EXPECT_TRUE(panel.findChild<QWidget*>(QStringLiteral("btnFZDT"))->isEnabled()) << "editor buttons stay enabled";
}

TEST(MethodPanelTest, SettingsGoToTheChipAndBack) {
    TUiFixture fx(true);
    TChipStream stream(TBlockFile::InMemory());
    // Each case pairs a mode name with the settings text that mode stores in ChipSet; QPL stores
    // an empty one.
    struct {
        const char* Mode;
        const char* Set;
    } cases[] = {
        {"全排列", ""},
        {"普通胆拖", "4-7"},
        {"分组胆拖", "YYYYnnnn:1-3"},
        {"分组叠加", "1000:0-2;0100:1-1"},
        {"标准缩水", "中8保6"},
        {"加胆缩水", "中8保5:YYnnnnnn"},
        {"标准注水", "6-8"},
        {"冷号注水", "(12)#######:0-1"},
    };
    TfraChipEntry entry;
    TfraChipMethod panel;
    entry.RefreshIssues();
    // Each pass loads a chip into the entry and panel, then reads a new chip back out; mode,
    // settings, comma-separated codes and issue must come out exactly as they went in.
    for (const auto& c : cases) {
        TChip in(stream, "");
        in.Issue = "26100";
        in.ChipText = "0,12,2,01,3,2,23,02";
        in.ChipMode = c.Mode;
        in.ChipSet = c.Set;
        ASSERT_TRUE(ChipToPanel(entry, panel, in));
        // The chip's issue reaches the context even though 26100 is not one of the listed issues.
        EXPECT_EQ(fx.Context.CurIssue, "26100");
        TChip out(stream, "");
        PanelToChip(entry, panel, out);
        EXPECT_EQ(out.ChipMode, c.Mode);
        EXPECT_EQ(out.ChipSet, c.Set) << c.Mode;
        EXPECT_EQ(out.ChipText, "0,12,2,01,3,2,23,02");
        EXPECT_EQ(out.Issue, "26100");
    }
    // A 12-match matrix name of an older project selects the same 7-of-8 library.
    TChip old(stream, "");
    old.ChipText = "0,0,0,0,0,0,0,0";
    old.ChipMode = "标准缩水";
    old.ChipSet = "中12保10";
    // The old settings name is read back as "中8保7"; the return value is not checked here.
    ChipToPanel(entry, panel, old);
    TChip out(stream, "");
    PanelToChip(entry, panel, out);
    EXPECT_EQ(out.ChipSet, "中8保7");
    EXPECT_EQ(entry.IssueBox()->currentIndex(), -1) << "an issue that is not listed is not selected";
}

TEST(MethodPanelTest, EditorResultTicksItsMethod) {
    TfraChipMethod panel;
    std::string given;
    // The stub replaces the JDSS editor dialog, records the text it is given and hands back new
    // text; returning true accepts it.
    panel.SetEditor(TfraChipMethod::EditJDSS, [&](QWidget*, std::string& text) {
        given = text;
        text = "YYnnnnnn";
        return true;
    });
    QTest::mouseClick(panel.findChild<QWidget*>(QStringLiteral("btnJDSS")), Qt::LeftButton);
    // With the JDSS field still empty, the editor receives twelve 'n' characters.
    EXPECT_EQ(given, "nnnnnnnnnnnn");
    EXPECT_TRUE(panel.Radio(TfraChipMethod::JDSS)->isChecked());
    EXPECT_EQ(panel.findChild<QLineEdit*>(QStringLiteral("edtJDSS"))->text().toStdString(), "YYnnnnnn");
    // This stub returns false, which counts as cancelling, so the JDSS radio stays ticked.
    panel.SetEditor(TfraChipMethod::EditFZDT, [](QWidget*, std::string&) { return false; });
    QTest::mouseClick(panel.findChild<QWidget*>(QStringLiteral("btnFZDT")), Qt::LeftButton);
    EXPECT_TRUE(panel.Radio(TfraChipMethod::JDSS)->isChecked()) << "a cancelled editor changes nothing";
}

// The main entry, the method panel and a code grid on a sample issue, as the
// main window will arrange them; saved as PNG when QDG_SCREENSHOT_DIR is set.
TEST(EntryScreenshotTest, MainEntryWithMethodPanelAndCodeGrid) {
    TUiFixture fx(true);
    QWidget window;
    window.setWindowTitle(QStringLiteral("qdg"));
    auto* layout = new QHBoxLayout(&window);
    auto* entry = new TfraChipEntry(&window);
    entry->RefreshIssues();
    entry->InstallCallback();
    // "3(01)2(123)0(13)1(02)" has 1+2+1+3+1+2+1+2 = 13 codes and 1×2×1×3×1×2×1×2 = 24 bets, as
    // checked after the window is shown.
    entry->SetEntryText("3(01)2(123)0(13)1(02)");
    auto* tabs = new QTabWidget(&window);
    auto* panel = new TfraChipMethod(tabs);
    tabs->addTab(panel, QStringLiteral("原单处理"));
    panel->SetMethod(TfraChipMethod::PTDT);
    auto* gridBox = new QGroupBox(QStringLiteral("投注结果(&C)"), &window);
    auto* grid = new TfraLotCodeChip(gridBox);
    (new QHBoxLayout(gridBox))->addWidget(grid);
    grid->InitFrame(test::kSampleIssue);
    grid->SetChipText("3(01)2(123)0(13)1(02)");
    layout->addWidget(entry);
    layout->addWidget(tabs);
    layout->addWidget(gridBox);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(entry->InfoLabel()->text().toStdString(), "原式：选号个数 13，共 24 注");
    // Nothing is clipped: every label gets at least the width its text needs.
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        // Hidden labels and word-wrapped labels are skipped, since a wrapped label may
        // legitimately be narrower than its single-line size hint.
        if (!label->isVisible() || label->wordWrap()) continue;
        EXPECT_GE(label->width(), label->sizeHint().width())
            << label->objectName().toStdString() << " " << label->text().toStdString();
    }
    // The extra dialogs are built and captured only when screenshots are requested.
    if (test::ShotsWanted()) {
        test::Shoot(&window, "entry");
        // The media editor shows the teams of the context's current issue, so the issue is set
        // before the editor is constructed.
        fx.Context.CurIssue = test::kSampleIssue;
        TfrmMtChipEdit editor;
        editor.SetChipText("3(01)2(123)0(13)1(02)");
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        test::Shoot(&editor, "editor");
        TfrmInput input;
        input.setWindowTitle(QStringLiteral("输入投注"));
        input.InfoLabel()->setText(
            QString::fromStdString(CompoundInputPrompt()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        input.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&input));
        test::Shoot(&input, "input");
    }
}

} // namespace
} // namespace qdg::ui
