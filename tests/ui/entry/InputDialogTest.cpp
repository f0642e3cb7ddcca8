#include "ui/entry/InputDialog.h"
#include "ui/entry/ChipFrames.h"

#include "UiTestSupport.h"
#include "ui/core/MessageBoxes.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace qdg::ui {
namespace {

using test::TUiFixture;
using test::WhenModal;

// Opens the frame's "数字" dialog and types `keys` into its field, then
// presses `finish` (a button's object name) unless the keys closed it.
std::string TypeIntoDialog(TfraLotFsChip& frame, const QString& keys, const char* finish,
                           std::string* shownText = nullptr, std::string* title = nullptr) {
    WhenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<TfrmInput*>(w);
        ASSERT_NE(dialog, nullptr);
        if (shownText) *shownText = dialog->Edit()->selectedText().toStdString();
        if (title)
            *title = dialog->windowTitle().toStdString() + "|" + dialog->InfoLabel()->text().left(12).toStdString();
        QTest::keyClicks(dialog->Edit(), keys);
        if (dialog->isVisible() && finish)
            QTest::mouseClick(dialog->findChild<QPushButton*>(QString::fromLatin1(finish)), Qt::LeftButton);
    });
    QTest::mouseClick(frame.InputButton(), Qt::LeftButton);
    return frame.GetChipText();
}

TEST(InputDialogTest, TypedTextBecomesTheCompoundBet) {
    TUiFixture fx(false);
    TfraLotChipMain f;
    std::string shown, title;
    EXPECT_EQ(TypeIntoDialog(f, QStringLiteral("310 32-0_31,01 12 3 03"), "btnOK", &shown, &title),
              "(310)(32)0(31)(01)(12)3(03)");
    EXPECT_EQ(shown, "00000000") << "the current text, selected";
    EXPECT_EQ(title, "输入投注|请按标准格式输入投注复式");

    // Letters and other keys are swallowed; compact text passes as typed.
    EXPECT_EQ(TypeIntoDialog(f, QStringLiteral("0a(12)x#3*110"), "btnOK", &shown), "0(12)#3*110");
    EXPECT_EQ(shown, "(310)(32)0(31)(01)(12)3(03)");

    // Cancel leaves the entry alone.
    EXPECT_EQ(TypeIntoDialog(f, QStringLiteral("1"), "btnCancel"), "0(12)#3*110");
}

// Texts that are not compound bets used to be taken in part (7 positions kept
// the old eighth, a 10-position text was cut to 8, "#" landed in a slot).
// Now "确定" shows the same message as "qdg-cli check" and the entry stays.
TEST(InputDialogTest, RefusedTextsKeepTheEntry) {
    TUiFixture fx(false);
    TScriptedAnswers answers;
    TfraLotChipMain f;
    f.SetChipText("01230123");
    const std::pair<const char*, const char*> cases[] = {
        {"0(12)2(01)32(23)", "0(12)2(01)32(23) 包含 7 场比赛结果！"},
        {"0123012301(0", "包含非法字符：("},
        {"((1)))2(#*", "包含非法字符：("},
    };
    for (const auto& [text, message] : cases) {
        bool stayedOpen = false;
        WhenModal([&, text = text](QWidget* w) {
            auto* dialog = qobject_cast<TfrmInput*>(w);
            ASSERT_NE(dialog, nullptr);
            dialog->Edit()->setText(QString::fromUtf8(text));
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
            stayedOpen = dialog->isVisible();
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
        });
        QTest::mouseClick(f.InputButton(), Qt::LeftButton);
        EXPECT_TRUE(stayedOpen) << text;
        EXPECT_NE(answers.LastText().find(message), std::string::npos) << text << ": " << answers.LastText();
        EXPECT_EQ(f.GetChipText(), "01230123") << text;
    }
}

TEST(InputDialogTest, SeparatorAfterSevenCommasConfirms) {
    TUiFixture fx(false);
    TfraLotFsChip f;
    // Enter types commas; the eighth separator confirms without a click.
    EXPECT_EQ(TypeIntoDialog(f, QStringLiteral("1\r2\r3\r0\r1\r2\r3\r0\r9"), nullptr), "12301230");
}

TEST(InputDialogTest, KeyRulesOfTheField) {
    TfrmInput dialog;
    TInputEdit* edit = dialog.Edit();
    struct {
        const char* Before;
        QString Keys;
        const char* After;
    } cases[] = {
        {"", QStringLiteral("0123#()*"), "0123#()*"},
        {"", QStringLiteral("456abc+ "), ","},
        {"1", QStringLiteral("-_"), "1,,"},
    };
    for (const auto& c : cases) {
        edit->setText(QString::fromUtf8(c.Before));
        QTest::keyClicks(edit, c.Keys);
        EXPECT_EQ(edit->text().toStdString(), c.After) << c.Before;
    }
    edit->setText(QStringLiteral("12"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text().toStdString(), "") << "backspace, arrows and delete keep working";
}

} // namespace
} // namespace qdg::ui
