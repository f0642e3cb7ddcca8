// The plug-in manager and the batch group-distribution dialog.
#include "ui/filters/FzfbDialog.h"
#include "ui/plugins/DllFltManage.h"

#include "UiTestSupport.h"
#include "config/ExtIniFile.h"
#include "filters/FilterDialogModel.h"
#include "filters/FzfbFilters.h"
#include "plugins/DllFilter.h"
#include "ui/core/MessageBoxes.h"
#include "ui/filters/FilterDialogs.h"
#include "ui/stats/FltAssistant.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <filesystem>
#include <gtest/gtest.h>

namespace qdg::ui {
namespace {

const std::string kPlugins = QDG_TEST_PLUGINS;

// Drives one manager through adding, ordering and removing rows. The registry is built on the
// fixture's INI with "prog" as the program folder and "user/" as the user plug-in folder, so files
// taken from kPlugins count as coming from elsewhere.
TEST(PluginDialogsTest, ManagerRegistersOrdersAndRemovesPlugins) {
    test::TUiFixture fx(false);
    const TPluginRegistry registry(*fx.Context.IniFile, fx.Dir.File("prog"), fx.Dir.File("user/"));
    // Created before any dialog so that every message-box text below is recorded and the answers
    // queued with Push are the ones used.
    TScriptedAnswers answers;
    TfrmDllFltManage manager(nullptr, registry, 0);
    EXPECT_EQ(manager.windowTitle().toStdString(), "过滤插件管理器");
    EXPECT_EQ(manager.Grid()->rowCount(), 0);

    // A file that is no plug-in is said so before any question (it is never loaded).
    test::WriteBytes(fx.Dir.File("notes.so"), "just text");
    // No answer is queued here: the file is turned away by its content before any Yes/No question,
    // so exactly one text is recorded and it is the "not a shared library" message.
    manager.AddFile(fx.Dir.File("notes.so"));
    EXPECT_EQ(answers.Texts().size(), 1U);
    EXPECT_NE(answers.LastText().find("不是共享库"), std::string::npos) << answers.LastText();
    // A file from elsewhere is loaded only after the user agreed to that file.
    answers.Push(QMessageBox::No);
    manager.AddFile(kPlugins + "/qdg_test_plugin1.so");
    EXPECT_EQ(manager.Grid()->rowCount(), 0);
    EXPECT_NE(answers.LastText().find(kPlugins + "/qdg_test_plugin1.so"), std::string::npos);
    // With Yes the library is loaded and copied into the user folder. The row's File then names
    // the copy in "user/", not the source in kPlugins, and its Name comes from the plug-in itself.
    answers.Push(QMessageBox::Yes);
    manager.AddFile(kPlugins + "/qdg_test_plugin1.so");
    ASSERT_EQ(manager.Grid()->rowCount(), 1);
    EXPECT_EQ(manager.Rows()[0].Name, "首位插件");
    EXPECT_EQ(manager.Rows()[0].File, fx.Dir.File("user/qdg_test_plugin1.so"));
    EXPECT_TRUE(std::filesystem::exists(fx.Dir.File("user/qdg_test_plugin1.so")));
    // One without the settings entry points is refused, naming them.
    answers.Push(QMessageBox::Yes);
    manager.AddFile(kPlugins + "/qdg_test_plugin3.so");
    EXPECT_EQ(manager.Grid()->rowCount(), 1);
    EXPECT_NE(answers.LastText().find("GetFilterStr、SetFilterStr"), std::string::npos) << answers.LastText();
    // Inside the user's plug-in folder no question is asked.
    std::filesystem::copy_file(kPlugins + "/qdg_test_plugin2.so", fx.Dir.File("user/old.so"));
    // The number of recorded texts is sampled before the add and compared after it, which proves
    // that no question was asked for a file already inside "user/".
    const std::size_t asked = answers.Texts().size();
    manager.AddFile(fx.Dir.File("user/old.so"));
    EXPECT_EQ(answers.Texts().size(), asked);
    ASSERT_EQ(manager.Grid()->rowCount(), 2);

    manager.Grid()->selectRow(0);
    // A step of -1 on the top row has nowhere to go, so the order stays plugin1 then old.so.
    manager.MoveSelected(-1); // the first row stays first
    EXPECT_EQ(manager.Rows()[0].File, fx.Dir.File("user/qdg_test_plugin1.so"));
    // A step of +1 moves plugin1 below old.so.
    manager.MoveSelected(1);
    EXPECT_EQ(manager.Rows()[1].File, fx.Dir.File("user/qdg_test_plugin1.so"));
    // OK writes the grid into the registry. Both rows carry the display name 首位插件, and the section
    // is keyed by that name, so only one entry is read back.
    manager.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    std::vector<TDllFltInfo> rows = registry.Read(TPluginRegistry::kFilterSection);
    ASSERT_EQ(rows.size(), 1U) << "both are named 首位插件: one key";

    // A second manager is built from what was saved, so it starts with that single row.
    TfrmDllFltManage again(nullptr, registry, 0);
    ASSERT_EQ(again.Grid()->rowCount(), 1);
    again.Grid()->selectRow(0);
    // Removes the selected row. The repeated call finds no selection and changes nothing, so OK
    // then saves an empty section.
    again.RemoveSelected();
    again.RemoveSelected(); // nothing selected: nothing happens
    again.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    EXPECT_TRUE(registry.Read(TPluginRegistry::kFilterSection).empty());
}

// Three .flt files are saved under kGroupSpreadKey with a non-empty condition. A fourth is saved
// under another filter name, so AddFiles must reject it.
TEST(PluginDialogsTest, BatchDistributionDialogListsFilesAndRoundTrips) {
    test::TUiFixture fx(false);
    TScriptedAnswers answers;
    std::vector<std::string> files;
    for (int k = 0; k < 3; ++k) {
        files.push_back(fx.Dir.File("g" + std::to_string(k) + ".flt"));
        ASSERT_TRUE(
            TFilterDialogModel::SaveFlt(files.back(), kGroupSpreadKey, "0*******| \r\nnnnnnnnnY:100~100|0~100"));
    }
    ASSERT_TRUE(TFilterDialogModel::SaveFlt(fx.Dir.File("other.flt"), "定位过滤", "D|0*******"));

    TfrmFltBatFzfb dialog(nullptr, "批量分组分布过滤");
    // While no file is listed, the lower error box offers a single choice.
    EXPECT_EQ(dialog.ErrMin()->count(), 1);
    // AddFiles keeps the accepted files in the order given and drops other.flt. The one message
    // lists each rejected path followed by CRLF.
    dialog.AddFiles({files[0], fx.Dir.File("other.flt"), files[1], files[2]});
    EXPECT_EQ(dialog.Files(), files);
    EXPECT_EQ(answers.LastText(),
              "以下文件不是分组分布过滤文件或过滤条件为空，请检查：\r\n\r\n" + fx.Dir.File("other.flt") + "\r\n");
    // The upper box offers one choice for each count from 0 to the number of files, so three files
    // give four entries (0 to 3).
    EXPECT_EQ(dialog.ErrMax()->count(), 4);
    dialog.ErrMin()->setCurrentText(QStringLiteral("0"));
    dialog.ErrMax()->setCurrentText(QStringLiteral("2"));
    // ComposeLine writes "min-max" and then each path in list order, all separated by "|": here
    // 0-2|g0|g1|g2.
    const std::string line = dialog.ComposeLine();
    EXPECT_EQ(line, "0-2|" + files[0] + "|" + files[1] + "|" + files[2]);
    // Fewer files: the boxes reach the count, a choice beyond it becomes the last.
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lstFltFile"));
    list->item(0)->setSelected(true);
    list->item(1)->setSelected(true);
    // Deleting two of the three files leaves one. ErrMax shrinks to two entries (0 and 1), and its
    // choice of 2, now out of range, falls back to the last entry, 1.
    dialog.findChild<QPushButton*>(QStringLiteral("btnDeleteFltFile"))->click();
    EXPECT_EQ(dialog.ErrMax()->count(), 2);
    EXPECT_EQ(dialog.ErrMax()->currentText().toStdString(), "1");
    // ShowLine parses a composed line back into the dialog, restoring all three files and the
    // upper bound of 2.
    dialog.ShowLine(line);
    EXPECT_EQ(dialog.Files(), files);
    EXPECT_EQ(dialog.ErrMax()->currentText().toStdString(), "2");

    // Opened from its row: the settings come back as they went in.
    std::string stored = "E|0-1;\x07" + line;
    // The handler serves the next modal window: the editor must show one top-level item for the
    // stored text, and it is accepted without edits.
    test::WhenModal([](QWidget* w) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->findChild<QTreeWidget*>()->topLevelItemCount(), 1);
        w->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    // FilterEditorOf looks up the editor registered under this filter name. A true result means
    // accepted, and the stored text must come back with the same lines.
    ASSERT_TRUE(FilterEditorOf("批量分组分布过滤")(nullptr, "批量分组分布过滤", stored));
    EXPECT_EQ(TFilter::StoredToLines(stored), "E|0-1\r\n" + line);
}

// A plug-in's statistics call reaches the host's filter assistant: the
// caption names the statistic, the answer is the accepted range or "".
TEST(PluginDialogsTest, PluginsAskTheFilterAssistantThroughTheHost) {
    test::TUiFixture fx(true);
    // 802 per draw: the share of tips that hit all eight. 26100: one of three (the fixture's
    // 00000000 hits four), 26001: its only tip.
    ASSERT_TRUE(fx.Data.Exec("UPDATE FL_Issue SET Result = '00001111' WHERE LotIssue = '26100'"));
    ASSERT_TRUE(fx.Data.Exec("INSERT INTO FL_Issue (LotIssue, Result) VALUES ('26001', '01230123')"));
    // With the fixture's own tip, 26100 ends up with three tips and 26001 with one, which gives
    // the 1/3 and 1/1 shares named above.
    ASSERT_TRUE(fx.Data.Exec("INSERT INTO FL_MediaCommend (LotIssue, MediaName, Commend) VALUES "
                             "('26100', 'A', '00001111'), ('26100', 'B', '33333333'), ('26001', 'A', '01230123')"));
    TScriptedAnswers answers;
    // Hooks the assistant into the host's statistics entry point. The last line of the test resets
    // it with SetHostStatFunc(nullptr).
    TfrmFltAssistant::ServePlugins();
    std::unique_ptr<TDllFilter> plugin =
        MakeDllFilter("首位插件", kPlugins + "/qdg_test_plugin1.so", {kPlugins}, fx.Dir.File("run"));
    ASSERT_TRUE(plugin->Loaded()) << plugin->LoadError();

    // The test plug-in reads "STAT|caption|params", asks the host and stores "ANSWER:" plus the
    // reply. Accepting gives 33.33~100, from 26100's share of 1/3 up to 26001's 1/1.
    plugin->Settings = "STAT|媒体命中分组分布过滤|nnnnnnnnY";
    test::WhenModal([](QWidget* w) { test::Click(w, "btnOneFltOk"); });
    ASSERT_TRUE(plugin->EditSettings(nullptr));
    EXPECT_EQ(plugin->Settings, "ANSWER:33.33~100");
    plugin->Settings = "STAT|媒体命中分组分布过滤|nnnnnnnnY";
    // Cancelling makes the host answer "", so only "ANSWER:" is stored. EditSettings still returns
    // true, because the plug-in itself completed.
    test::WhenModal([](QWidget* w) { test::Click(w, "btnOneFltCancel"); });
    ASSERT_TRUE(plugin->EditSettings(nullptr));
    EXPECT_EQ(plugin->Settings, "ANSWER:") << "cancelled";

    // Texts the host cannot read are said and answered with "" (no assistant opens).
    plugin->Settings = "STAT|BAD";
    ASSERT_TRUE(plugin->EditSettings(nullptr));
    EXPECT_EQ(plugin->Settings, "ANSWER:");
    EXPECT_EQ(answers.LastText(), "对不起，插件给出的统计标题不是有效的 GB18030 文本！");
    // A 300-byte caption is over the 256-byte limit named in the message, and it gets the same
    // empty answer.
    plugin->Settings = "STAT|" + std::string(300, 'x') + "|Y";
    ASSERT_TRUE(plugin->EditSettings(nullptr));
    EXPECT_EQ(plugin->Settings, "ANSWER:");
    EXPECT_EQ(answers.LastText(), "对不起，插件给出的统计标题过长（超过 256 字节）！");

    // The shipped GroupSpread dialog's "过滤助手" takes the range into its share bounds.
    const std::string shipped = QCoreApplication::applicationDirPath().toStdString() + "/Com/Flt/groupspread.so";
    std::unique_ptr<TDllFilter> spread =
        MakeDllFilter("分组分布", shipped, {std::filesystem::path(shipped).parent_path().string()}, fx.Dir.File("run"));
    ASSERT_TRUE(spread->Loaded()) << spread->LoadError();
    spread->Settings = "00001111| 33333333| \r\nnnnnnnnnY:5.0~20.0|0.0~30.0";
    std::string low, high;
    test::WhenModal([&](QWidget* w) {
        for (int k = 0; k < 9; ++k)
            w->findChild<QCheckBox*>(QStringLiteral("chkShot%1").arg(k))->setChecked(k == 8);
        // The nested handler is queued before the click so that it accepts the assistant opened
        // from inside the plug-in's modal dialog. The bounds are read before the dialog is closed.
        test::WhenModal([](QWidget* assistant) { test::Click(assistant, "btnOneFltOk"); });
        w->findChild<QPushButton*>(QStringLiteral("btnHisFlt"))->click();
        low = w->findChild<QLineEdit*>(QStringLiteral("edtMinVal"))->text().toStdString();
        high = w->findChild<QLineEdit*>(QStringLiteral("edtMaxVal"))->text().toStdString();
        w->findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
    });
    spread->EditSettings(nullptr);
    // The assistant's range replaced the 5.0~20.0 share bounds from the settings.
    EXPECT_EQ(low + "~" + high, "33.33~100");
    SetHostStatFunc(nullptr);
}

// The plug-in's own dialog (loaded as the program loads it), the manager and
// the batch dialog fit a small screen; with QDG_SCREENSHOT_DIR set they are
// saved as pictures.
TEST(PluginDialogsTest, PluginWindowsFitTheScreenScreenshot) {
    test::TUiFixture fx(false);
    // Each window's minimum size hint must fit within 1280 by 760.
    const auto shoot = [](QWidget* w, const char* name) {
        EXPECT_LE(w->minimumSizeHint().width(), 1280) << name;
        EXPECT_LE(w->minimumSizeHint().height(), 760) << name;
        test::Shoot(w, name);
    };
    const std::string shipped = QCoreApplication::applicationDirPath().toStdString() + "/Com/Flt/groupspread.so";
    std::unique_ptr<TDllFilter> plugin =
        MakeDllFilter("分组分布", shipped, {std::filesystem::path(shipped).parent_path().string()}, fx.Dir.File("run"));
    ASSERT_TRUE(plugin->Loaded()) << plugin->LoadError();
    // The settings hold E and S lines, one selection line and two condition lines, so the dialog
    // has a condition list to select from.
    plugin->Settings = "E|0-1\r\nS|0-0\r\n0(12)000000| 1(23)111111| 22222222| 3(01)2(123)0(13)1(02)| \r\n"
                       "nnnnnYYnn:5.0~20.0|0.0~30.0\r\nYYYnnnnnn:40~80|20~90";
    test::WhenModal([&](QWidget* w) {
        ASSERT_NE(w, nullptr);
        w->findChild<QListWidget*>(QStringLiteral("lstFilter"))->setCurrentRow(0);
        // Selecting the first condition loads its mask nnnnnYYnn, whose sixth position (index 5)
        // is Y, so chkShot5 is ticked.
        EXPECT_TRUE(w->findChild<QCheckBox*>(QStringLiteral("chkShot5"))->isChecked());
        shoot(w, "plugin-groupspread");
        w->findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
    });
    // Closing with btnClose keeps Settings as it was, and EditSettings reports false.
    EXPECT_FALSE(plugin->EditSettings(nullptr)) << "closed: nothing changes";

    // The program folder is the application folder, so RegisterShipped finds the shipped plug-ins
    // before the manager reads the registry.
    const TPluginRegistry registry(*fx.Context.IniFile, QCoreApplication::applicationDirPath().toStdString(),
                                   fx.Dir.File("user/"));
    ASSERT_TRUE(registry.RegisterShipped());
    TfrmDllFltManage manager(nullptr, registry, 0);
    // The window is shown first so that the picture is taken of a laid-out window.
    manager.show();
    shoot(&manager, "plugin-manager");

    TfrmFltBatFzfb batch(nullptr, "批量分组分布过滤");
    batch.show();
    shoot(&batch, "flt-batfzfb");
}

} // namespace
} // namespace qdg::ui
