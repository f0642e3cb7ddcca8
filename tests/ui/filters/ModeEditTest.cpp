// The template editors: a template's rows shown, edited, saved, renamed and
// deleted, and unsaved edits never dropped without a question.
#include "ui/filters/ModeEdit.h"

#include "UiTestSupport.h"
#include "core/Encoding.h"
#include "ui/core/MessageBoxes.h"

#include <QListWidget>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace qdg::ui {
namespace {

std::string Row(QTableWidget* grid, int r) {
    return grid->item(r, 0)->text().toStdString() + "=" + grid->item(r, 1)->text().toStdString();
}

// An editor without a template says where templates come from.
TEST(ModeEditTest, AnEmptyEditorSaysHowToGoOn) {
    test::TUiFixture fx(false);
    TScriptedAnswers answers;
    TfrmModeEdit editor(nullptr, fx.Dir.File("none.mtm"), TTemplateFile::TKind::Media);
    test::Click(&editor, "btnAddRow");
    EXPECT_NE(answers.LastText().find("导出过滤模板"), std::string::npos) << answers.LastText();
}

TEST(ModeEditTest, TemplatesAreEditedRenamedAndDeleted) {
    test::TUiFixture fx(false);
    const std::string file = fx.Dir.File("ZCMTSet.mtm");
    test::WriteBytes(file, Utf8ToGb("[周末]\r\n体坛=3-6@_@2-8\r\n球报=1-4@_@0-5\r\n\r\n[中场]\r\n足彩=0-2@_@0-3\r\n"));
    TScriptedAnswers answers;
    TfrmModeEdit editor(nullptr, file, TTemplateFile::TKind::Media);
    EXPECT_EQ(editor.windowTitle().toStdString(), "媒体过滤模板");
    ASSERT_EQ(editor.Templates()->count(), 2);
    QTableWidget* grid = editor.Rows();
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(Row(grid, 1), "球报=1-4@_@0-5");
    test::Shoot(&editor, "mode-edit");

    // An edit is not lost by choosing another template: "取消" stays, "否" drops it.
    grid->item(0, 1)->setText(QStringLiteral("4-6@_@2-8"));
    ASSERT_TRUE(editor.Modified());
    answers.Push(QMessageBox::Cancel);
    editor.Templates()->setCurrentRow(1);
    EXPECT_EQ(answers.LastText(), "模板“周末”已修改，要保存吗？");
    EXPECT_EQ(editor.Templates()->currentRow(), 0);
    EXPECT_EQ(Row(grid, 0), "体坛=4-6@_@2-8");

    // A wrong row is named and nothing is written.
    grid->item(1, 1)->setText(QStringLiteral("1~4@_@0-5"));
    EXPECT_FALSE(editor.SaveTemplate());
    EXPECT_NE(answers.LastText().find("第 2 行有误"), std::string::npos) << answers.LastText();
    grid->item(1, 1)->setText(QStringLiteral("1-4@_@0-5"));
    ASSERT_TRUE(editor.SaveTemplate());
    EXPECT_EQ(TTemplateFile(file, TTemplateFile::TKind::Media).Entries("周末"),
              (TTemplateFile::TEntries{{"体坛", "4-6@_@2-8"}, {"球报", "1-4@_@0-5"}}));

    // "是" on leaving saves.
    grid->item(1, 1)->setText(QStringLiteral("2-4@_@0-5"));
    answers.Push(QMessageBox::Yes);
    editor.Templates()->setCurrentRow(1);
    EXPECT_EQ(Row(grid, 0), "足彩=0-2@_@0-3");
    EXPECT_EQ(TTemplateFile(file, TTemplateFile::TKind::Media).Entries("周末")[1].second, "2-4@_@0-5");

    // Rename refuses a name in use; delete asks first.
    EXPECT_FALSE(editor.RenameTemplate("周末"));
    ASSERT_TRUE(editor.RenameTemplate("周中"));
    EXPECT_EQ(TTemplateFile(file, TTemplateFile::TKind::Media).Names(), (std::vector<std::string>{"周末", "周中"}));
    EXPECT_EQ(editor.Templates()->currentItem()->text().toStdString(), "周中");
    answers.Push(QMessageBox::Yes);
    test::Click(&editor, "btnDelMode");
    EXPECT_EQ(TTemplateFile(file, TTemplateFile::TKind::Media).Names(), std::vector<std::string>{"周末"});

    // Closing with unsaved edits asks as well.
    editor.show();
    grid->item(0, 0)->setText(QStringLiteral("新媒体"));
    answers.Push(QMessageBox::Cancel);
    test::Click(&editor, "btnClose");
    EXPECT_TRUE(editor.isVisible()) << "stays open";
    answers.Push(QMessageBox::No);
    test::Click(&editor, "btnClose");
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(TTemplateFile(file, TTemplateFile::TKind::Media).Entries("周末")[0].first, "体坛");
}

} // namespace
} // namespace qdg::ui
