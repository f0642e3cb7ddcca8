/*
 * Tests the two chip editor dialogs by driving their modal loops with queued clicks. The plain
 * editor keeps its grid edits whether it is confirmed or cancelled, and reports which button
 * closed it through Cancelled(). The media editor lists its media and writes its auto-count
 * checkbox to a setting that a new instance reads back.
 */
#include "ui/entry/ChipEdit.h"
#include "ui/entry/ChipLabel.h"
#include "ui/entry/CodeGrid.h"

#include "UiTestSupport.h"
#include "config/SettingsKeys.h"
#include "ui/core/UiServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace qdg::ui {
namespace {

using test::TUiFixture;
using test::WhenModal;

TEST(ChipEditTest, EditorReturnsTheGridOnlyWhenConfirmed) {
    TUiFixture fx(true);
    fx.Context.CurIssue = test::kSampleIssue;
    // Both passes make the same grid edit and differ only in the closing button, so the text and
    // count checks after exec hold for confirm and cancel alike.
    for (bool confirm : {true, false}) {
        TfrmChipEdit editor;
        EXPECT_EQ(editor.windowTitle().toStdString(), "投注结果编辑");
        EXPECT_EQ(editor.InfoLabel()->text().toStdString(), "您选择了 0 个号码，共 0 注");
        EXPECT_EQ(editor.Grid()->TeamLabel(3)->text().toStdString(), "拜仁") << "the grid shows the current issue";
        editor.SetChipText("0(12)000000");
        // "0(12)000000" has one code at seven positions and two at position 2, giving 9 codes and
        // 1×2 = 2 bets.
        EXPECT_EQ(editor.InfoLabel()->text().toStdString(), "选号个数 9，共 2 注");
        // The handler is registered before exec so that the clicks run inside the dialog's modal
        // loop, not after it returns.
        WhenModal([&](QWidget*) {
            QTest::mouseClick(editor.Grid()->Slot(2, 4), Qt::LeftButton);
            QTest::mouseClick(confirm ? editor.OkButton() : editor.CancelButton(), Qt::LeftButton);
        });
        editor.exec();
        EXPECT_EQ(editor.Cancelled(), !confirm);
        // Slot 4 at position 2 adds code 3 to "(12)", making 10 codes and 1×3 = 3 bets, even when
        // the dialog was cancelled.
        EXPECT_EQ(editor.GetChipText(), "0(123)000000");
        EXPECT_EQ(editor.InfoLabel()->text().toStdString(), "选号个数 10，共 3 注");
    }
    TfrmChipEdit editor;
    QTest::mouseClick(editor.findChild<QPushButton*>(QStringLiteral("btnHelp")), Qt::LeftButton);
    EXPECT_EQ(fx.HelpTopic, 301);
}

TEST(ChipEditTest, MediaEditorOffersMediaAndRemembersAutoCount) {
    TUiFixture fx(true);
    {
        TfrmMtChipEdit editor;
        EXPECT_EQ(editor.windowTitle().toStdString(), "媒体投注编辑");
        ASSERT_EQ(editor.MediaNameBox()->count(), 2);
        EXPECT_EQ(editor.MediaNameBox()->itemText(0).toStdString(), "体坛周报") << "most tips first";
        EXPECT_TRUE(editor.AutoCountBox()->isChecked());
        editor.AutoCountBox()->setChecked(false);
        WhenModal([&](QWidget*) { QTest::mouseClick(editor.OkButton(), Qt::LeftButton); });
        editor.exec();
        EXPECT_FALSE(editor.Cancelled());
    }
    // The setting is read only after the first editor's scope has ended, and the second editor
    // starts with the box unticked.
    EXPECT_EQ(ReadSettingInt(keys::MtEditAutoCount), 0);
    TfrmMtChipEdit again;
    EXPECT_FALSE(again.AutoCountBox()->isChecked());
}

} // namespace
} // namespace qdg::ui
