#include "ui/main/MainWindow.h"
#include "filters/CommFilter.h"
#include "main/MainWindowFixture.h"
#include "support/StreamHelpers.h"
#include "support/TestHttpServer.h"
#include "ui/main/NewsLine.h"
#include "ui/main/OnlineActions.h"
#include "ui/main/ProjectActions.h"
#include "ui/main/ResultActions.h"
#include "ui/main/ResultList.h"

#include <QMenu>
#include <QTest>

namespace qdg::ui {
namespace {

// "Yes" to the odds question used to do nothing: now it opens the odds
// editor of the issue, and the sort runs on the odds saved there.
TEST_F(MainWindowTest, OddsSortAsksForTheMissingOddsAndSortsOnThem) {
    fx.Context.CurIssue = test::kSampleIssue;
    window->Entry()->SetEntryText("0(123)000000");
    Trigger("actChip");
    Trigger("actResultUnCombine");
    ASSERT_EQ(window->Results()->Model()->rowCount(), 3);
    const std::string first = window->Results()->Model()->BetText(0);

    answers.Push(QMessageBox::No);
    QAction* sortByGoalOdds = window->findChild<QAction*>(QStringLiteral("actResultSort27"));
    ASSERT_NE(sortByGoalOdds, nullptr);
    sortByGoalOdds->trigger(); // goal-count odds sum, smallest first
    EXPECT_EQ(answers.LastText(), "本期进球数赔率数据为空，要立即进行赔率数据编辑吗？");
    EXPECT_EQ(window->Results()->Model()->BetText(0), first) << "No leaves the order";

    answers.Push(QMessageBox::Yes);
    test::WhenModal([](QWidget* w) {
        auto* data = qobject_cast<TfrmLotteryData*>(w);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->ShowingKind(), TOddsKind::GoalCount);
        // Three goals for the first away side is the cheapest, one goal the dearest.
        ASSERT_TRUE(data->OddsEditor(TOddsKind::GoalCount)
                        ->SetText("1,1,1,1;9,9,5,1.5;1,1,1,1;1,1,1,1;1,1,1,1;1,1,1,1;1,1,1,1;1,1,1,1"));
        ASSERT_TRUE(data->SaveOdds());
        data->reject();
    });
    sortByGoalOdds->trigger();
    EXPECT_EQ(window->Results()->Model()->BetText(0), "03000000");
    EXPECT_EQ(window->Results()->Model()->BetText(2), "01000000");
}

// The news line's text comes from the data service in the background; the
// window keeps working while it is fetched, and a failed fetch keeps its own line.
TEST_F(MainWindowTest, NewsLineTakesTheServicesText) {
    test::TTestHttpServer server;
    fx.Context.DataUrl = server.Base();
    const QString own = window->Results()->NewsLine()->Text();
    window->Online()->StartOnline(); // nothing served yet: a 404
    server.Set("/api/news.txt", {200, "今日数据已更新"});
    window->Online()->StartOnline();
    for (int i = 0; i < 200 && window->Results()->NewsLine()->Text() == own; ++i)
        QTest::qWait(20);
    EXPECT_EQ(window->Results()->NewsLine()->Text().toStdString(), "今日数据已更新");
}

TEST_F(MainWindowTest, DataMenuOpensTheDataWindowOnItsPage) {
    const char* entries[] = {"actDataIssue", "actDataPlayer", "actDataBet", "actDataMedia"};
    for (int page = 0; page < 4; ++page) {
        EXPECT_TRUE(window->Action(entries[page])->isEnabled());
        int shown = -1;
        test::WhenModal([&shown](QWidget* w) {
            auto* data = qobject_cast<TfrmLotteryData*>(w);
            ASSERT_NE(data, nullptr);
            shown = data->Pages()->currentIndex();
            data->reject();
        });
        Trigger(entries[page]);
        EXPECT_EQ(shown, page) << entries[page];
    }
}

TEST_F(MainWindowTest, GenerateFilterPageAndUndo) {
    EXPECT_FALSE(fx.Context.ProjectModified) << "a fresh window is unmodified";
    ASSERT_TRUE(window->Entry()->SetEntryText("********"));
    EXPECT_TRUE(fx.Context.ProjectModified);
    Trigger("actChip");
    EXPECT_EQ(Count(), "65536");
    EXPECT_EQ(window->Results()->Model()->rowCount(), 1) << "the full split is one compound record";
    Trigger("actResultUnCombine");
    EXPECT_EQ(window->Results()->TotalPageLabel()->text().toStdString(), "/ 66 页");

    TfraResultList* results = window->Results();
    QAbstractItemModelTester tester(results->Model(), QAbstractItemModelTester::FailureReportingMode::Warning);
    results->GoTo(9);
    EXPECT_EQ(results->CurrentPage(), 66);
    EXPECT_EQ(results->Model()->rowCount(), 536);
    results->GoTo(1);
    EXPECT_EQ(results->CurrentPage(), 66) << "> on the last page stays there";
    results->PageEdit()->setText(QStringLiteral("0"));
    results->GoTo(0);
    EXPECT_EQ(results->CurrentPage(), 1);
    results->GoTo(-1);
    EXPECT_EQ(results->CurrentPage(), 1);
    EXPECT_EQ(results->Model()->BetText(0), "00000000");

    TickCommonRow(6, "10", "14"); // 进球和值
    TickCommonRow(5, "5", "7");   // 断点数
    Trigger("actFilter");
    const std::string kept = Count();

    // The same chain through the engine alone gives the same bets.
    TChipStream reference(TBlockFile::InMemory());
    TChip chip(reference, "");
    chip.ChipText = "*,*,*,*,*,*,*,*";
    chip.ChipMode = "全排列";
    ASSERT_GT(chip.Generate(), 0);
    TFilterFactory chain;
    chain.GetFilter("常用过滤")->Settings = "进球和值:10~14;断点数:5~7;";
    TChipStream removed(TBlockFile::InMemory());
    const TFilterRunResult run = qdg::RunFilter(reference, chain, removed, "65536");
    EXPECT_EQ(kept, std::to_string(reference.ChipTotal()));
    EXPECT_EQ(window->LastMessage(), run.Text);
    EXPECT_EQ(answers.LastText(), run.Text) << "the result is shown";

    Trigger("actUnDo");
    EXPECT_EQ(Count(), "65536");
    Trigger("actReDo");
    EXPECT_EQ(Count(), kept);

    // "取消" in the progress window, pressed while the run goes on, stops it
    // and leaves the bets as they were.
    Trigger("actUnDo");
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, window.get(), [&] {
        if (!window->Progress()->isVisible()) return;
        QTest::mouseClick(window->Progress()->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
        poll.stop();
    });
    poll.start(0);
    Trigger("actFilter");
    EXPECT_EQ(window->LastMessage(), "过滤操作被取消！");
    EXPECT_EQ(Count(), "65536");
}

// A shrink needs single bets: when their expansion is cancelled, nothing is
// shrunk and the compound records stay as they were.
TEST_F(MainWindowTest, ShrinkStopsWhenItsExpansionIsCancelled) {
    ASSERT_TRUE(window->Entry()->SetEntryText("(0123)(0123)(0123)(0123)(0123)(0123)(0123)(0123)"));
    Trigger("actChip");
    ASSERT_GT(stream.FsCount(), 0);
    const std::int32_t records = stream.RecCount();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, window.get(), [&] {
        if (!window->Progress()->isVisible()) return;
        QTest::mouseClick(window->Progress()->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
        poll.stop();
    });
    poll.start(0);
    QAction* shrink = window->findChild<QAction*>(QStringLiteral("actResultShrink1"));
    ASSERT_NE(shrink, nullptr);
    shrink->trigger();
    EXPECT_FALSE(poll.isActive()) << "the expansion showed its progress";
    EXPECT_EQ(stream.RecCount(), records);
    EXPECT_GT(stream.FsCount(), 0);
    EXPECT_EQ(stream.ChipTotal(), 65536);
}

TEST_F(MainWindowTest, ProjectSavedAndLoadedBack) {
    window->Entry()->RefreshIssues();
    window->Entry()->SelectIssue("26100");
    window->Entry()->SetEntryText("0(12)2(01)32(23)(02)");
    TfraChipMethod* method = window->Filters()->Method();
    method->Radio(TfraChipMethod::PTDT)->click();
    TickCommonRow(1, "0", "3");
    window->Filters()->TotalBox()->setChecked(true);
    window->Filters()->Common()->ErrBox(1)->setChecked(true);
    window->Filters()->RowBox(3)->setChecked(true);
    window->Filters()->RowEdit(3)->setText(QStringLiteral("E|0-1;10-14"));
    // The banker positions of "加胆缩水" are ticked in their own dialog.
    test::WhenModal([](QWidget* w) {
        auto* dialog = qobject_cast<TfrmFsKeepSet*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Frame()->GetChecks(), "nnnnnnnn");
        dialog->Frame()->SetChecks("YnY");
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
    });
    window->Filters()->Method()->RunEditor(TfraChipMethod::EditJDSS);
    EXPECT_EQ(method->ModeText(), "加胆缩水");
    TChip chip(stream, "");
    PanelToChip(*window->Entry(), *method, chip);
    EXPECT_EQ(chip.ChipSet, "中8保7:YnYnnnnn");
    method->Radio(TfraChipMethod::PTDT)->click();

    const std::string file = fx.Dir.File("p.zcp");
    ASSERT_TRUE(window->Projects()->SaveProject(file));

    answers.Push(QMessageBox::No); // drop the changes
    Trigger("actFileNewProj");
    EXPECT_EQ(window->Entry()->GetEntryText(), "01203220");
    EXPECT_FALSE(window->Filters()->RowBox(3)->isChecked());
    EXPECT_TRUE(window->Filters()->Common()->ComposeSettings().empty());

    ASSERT_TRUE(window->Projects()->LoadProject(file));
    EXPECT_FALSE(fx.Context.ProjectModified);
    EXPECT_EQ(window->Entry()->GetEntryText(), "0(12)2(01)32(23)(02)");
    EXPECT_EQ(window->Entry()->IssueText(), "26100");
    EXPECT_EQ(method->ModeText(), "普通胆拖");
    EXPECT_EQ(window->Filters()->Common()->ComposeSettings(), "进0球个数:0~3;");
    EXPECT_EQ(window->Filters()->Common()->ComposeTotalItems(), "进0球个数|");
    EXPECT_TRUE(window->Filters()->RowBox(3)->isChecked());
    EXPECT_EQ(window->Filters()->RowEdit(3)->text().toStdString(), "E|0-1;10-14");
    EXPECT_TRUE(window->Filters()->TotalBox()->isChecked());

    // Cancel in the modified-project question keeps everything.
    window->Entry()->SetEntryText("11111111");
    answers.Push(QMessageBox::Cancel);
    Trigger("actFileNewProj");
    EXPECT_EQ(window->Entry()->GetEntryText(), "11111111");

    // Closing saves the last project; the next window starts with it.
    answers.Push(QMessageBox::No);
    EXPECT_TRUE(window->close());
    window.reset();
    window = std::make_unique<TfrmMain>(TMainEnv{fx.Context, stream, undo, factory, &fx.Data});
    window->show();
    EXPECT_EQ(window->Entry()->GetEntryText(), "11111111");
    EXPECT_TRUE(window->Filters()->RowBox(3)->isChecked());
    EXPECT_FALSE(fx.Context.ProjectModified);
}

// The toolbar's "保存方案" saves the bet settings only: its tooltip, the name
// it proposes and its message say so, so nobody believes the filters saved.
TEST_F(MainWindowTest, ToolbarSaveSaysItKeepsTheBetSettingsOnly) {
    auto* save = window->findChild<QAction*>(QStringLiteral("actToolSaveSet"));
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->text().toStdString(), "保存方案");
    EXPECT_NE(save->toolTip().toStdString().find("不含过滤条件"), std::string::npos);
    EXPECT_NE(
        window->findChild<QAction*>(QStringLiteral("actToolLoadSet"))->toolTip().toStdString().find("不含过滤条件"),
        std::string::npos);
    ASSERT_TRUE(window->Entry()->SetEntryText("0(12)2(01)32(23)(02)"));
    const std::string file = fx.Dir.File("bets.zcp");
    std::string suggested;
    TfrmFileBase::SetFileScript([&](bool, const std::string& s) {
        suggested = s;
        return file;
    });
    save->trigger();
    EXPECT_NE(suggested.find("投注设置"), std::string::npos) << suggested;
    EXPECT_EQ(suggested.rfind(fx.Context.DefaultChipDir, 0), 0u) << "starts in the settings' folder: " << suggested;
    EXPECT_EQ(answers.LastText(), "投注设置（号码与投注方式，不含过滤条件）保存成功！");
    const std::string bytes = GbToUtf8(test::ReadBytes(file));
    EXPECT_NE(bytes.find("[投注]"), std::string::npos);
    EXPECT_EQ(bytes.find("[过滤]"), std::string::npos);
    // Picked in the project dialog (same extension): said to be bet settings,
    // loaded as such on Yes, the filters left as they are.
    window->Entry()->SetEntryText("11111111");
    TickCommonRow(1, "0", "3");
    const std::string filters = window->Filters()->Common()->ComposeSettings();
    fx.Context.ProjectModified = false;
    answers.Push(QMessageBox::Yes);
    Trigger("actFileLoadProj");
    EXPECT_NE(answers.LastText().find("是投注设置文件"), std::string::npos) << answers.LastText();
    EXPECT_EQ(window->Entry()->GetEntryText(), "0(12)2(01)32(23)(02)");
    EXPECT_EQ(window->Filters()->Common()->ComposeSettings(), filters);
}

// The file menu lists the projects saved and opened, newest first, and opens
// one with a click.
TEST_F(MainWindowTest, RecentProjectsAreOneClickAway) {
    ASSERT_TRUE(window->Entry()->SetEntryText("0(12)2(01)32(23)(02)"));
    const std::string a = fx.Dir.File("a.zcp"), b = fx.Dir.File("b.zcp");
    for (const std::string& file : {a, b}) {
        TfrmFileBase::SetFileScript([&](bool, const std::string&) { return file; });
        Trigger("actFileSaveProj");
    }
    auto* recent = window->findChild<QMenu*>(QStringLiteral("mnuRecentProj"));
    ASSERT_NE(recent, nullptr);
    emit recent->aboutToShow();
    ASSERT_EQ(recent->actions().size(), 2);
    EXPECT_EQ(recent->actions()[0]->text().toStdString(), b);
    EXPECT_EQ(recent->actions()[1]->text().toStdString(), a);
    window->Entry()->SetEntryText("11111111");
    answers.Push(QMessageBox::No); // the changed project is not saved
    recent->actions()[1]->trigger();
    EXPECT_EQ(window->Entry()->GetEntryText(), "0(12)2(01)32(23)(02)");
    emit recent->aboutToShow();
    EXPECT_EQ(recent->actions()[0]->text().toStdString(), a) << "opened: now the newest";
}

// A file question starts in the folder where that kind of file was last
// opened or saved; other kinds keep their own.
TEST_F(MainWindowTest, FileQuestionsRememberTheFolderPerKind) {
    std::filesystem::create_directories(fx.Dir.File("projects"));
    std::string asked;
    TfrmFileBase::SetFileScript([&](bool, const std::string& suggested) {
        asked = suggested;
        return fx.Dir.File("projects/p.zcp");
    });
    TfrmFileBase files;
    EXPECT_EQ(files.AskOpenFile("投注方案文件(*.zcp)|*.zcp", "/elsewhere"), fx.Dir.File("projects/p.zcp"));
    EXPECT_EQ(asked, "/elsewhere") << "nothing remembered yet";
    (void)files.AskOpenFile("投注方案文件(*.zcp)|*.zcp", "/elsewhere");
    EXPECT_EQ(asked, fx.Dir.File("projects"));
    (void)files.AskOpenFile("文本文件(*.txt)|*.txt", "/elsewhere");
    EXPECT_EQ(asked, "/elsewhere") << "another kind";
}

// Nothing set up is lost at exit: the results and the settings of a row
// that is not ticked come back at the next start.
TEST_F(MainWindowTest, ResultsAndUntickedRowsComeBackAfterARestart) {
    ASSERT_TRUE(window->Entry()->SetEntryText("0(12)2(01)32(23)(02)"));
    Trigger("actChip");
    const std::string count = Count();
    ASSERT_EQ(stream.ChipTotal(), 16);
    window->Filters()->RowEdit(4)->setText(QStringLiteral("K|进球和值:YYYYYYYY:2~9"));
    // A common row set up and then unticked, and the total tolerance's bounds while it is off.
    int sumRow = 0;
    for (int i = 1; i <= TfrmCommFlt::kRows; ++i)
        if (std::string(kCommItems[i - 1].Name) == "进球和值") sumRow = i;
    ASSERT_GT(sumRow, 0);
    TickCommonRow(sumRow, "11", "14");
    window->Filters()->Common()->RowBox(sumRow)->setChecked(false);
    window->Filters()->TotalMin()->setCurrentText(QStringLiteral("1"));
    window->Filters()->TotalMax()->setCurrentText(QStringLiteral("3"));
    answers.Push(QMessageBox::No); // the modified project is not saved as a file
    EXPECT_TRUE(window->close());
    window.reset();
    ASSERT_TRUE(stream.Clear()); // a new start begins with an empty bet file
    window = std::make_unique<TfrmMain>(TMainEnv{fx.Context, stream, undo, factory, &fx.Data});
    window->show();
    EXPECT_EQ(stream.ChipTotal(), 16);
    EXPECT_EQ(Count(), count);
    EXPECT_FALSE(window->Filters()->RowBox(4)->isChecked());
    EXPECT_EQ(window->Filters()->RowEdit(4)->text().toStdString(), "K|进球和值:YYYYYYYY:2~9");
    TfrmCommFlt* common = window->Filters()->Common();
    EXPECT_FALSE(common->RowBox(sumRow)->isChecked());
    EXPECT_EQ(common->MinBox(sumRow)->currentText().toStdString(), "11") << "an unticked row keeps its bounds";
    EXPECT_EQ(common->MaxBox(sumRow)->currentText().toStdString(), "14");
    EXPECT_EQ(window->Filters()->TotalMin()->currentText().toStdString(), "1");
    EXPECT_EQ(window->Filters()->TotalMax()->currentText().toStdString(), "3");

    // Without keeping the last project the results are not kept either: the
    // window asks before they go.
    ASSERT_TRUE(fx.Context.IniFile->WriteBool("SYSTEM", "AutoLoadProj", false));
    answers.Push(QMessageBox::No); // stay
    EXPECT_FALSE(window->close());
    EXPECT_NE(answers.LastText().find("退出后将被清除"), std::string::npos) << answers.LastText();
    answers.Push(QMessageBox::Yes);
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(std::filesystem::exists(fx.Context.DataDir + "LastResult.zsf"));
}

// Without keeping the last project, exit warns of results that would go only
// when they changed since they were last saved.
TEST_F(MainWindowTest, ExitWarnsOnlyOfResultsChangedSinceTheLastSave) {
    ASSERT_TRUE(fx.Context.IniFile->WriteBool("SYSTEM", "AutoLoadProj", false));
    ASSERT_TRUE(window->Entry()->SetEntryText("0(12)2(01)32(23)(02)"));
    Trigger("actChip");
    answers.Push(QMessageBox::No); // the modified project is not saved as a file
    answers.Push(QMessageBox::No); // and the unsaved results keep the window open
    EXPECT_FALSE(window->close());
    EXPECT_NE(answers.LastText().find("没有保存"), std::string::npos) << answers.LastText();
    ASSERT_TRUE(window->ResultTools()->SaveResult(fx.Dir.File("saved.txt")));
    answers.Push(QMessageBox::No);
    EXPECT_TRUE(window->close()) << answers.LastText();
    EXPECT_EQ(answers.LastText().find("没有保存"), std::string::npos) << answers.LastText();
}

// Commands that replace unsaved results ask first, naming the count and the
// way back; results a generation just made are made again unasked.
TEST_F(MainWindowTest, ReplacingUnsavedResultsAsksFirst) {
    ASSERT_TRUE(window->Entry()->SetEntryText("0(12)2(01)32(23)(02)"));
    Trigger("actChip");
    const std::int64_t made = stream.ChipTotal();
    ASSERT_GT(made, 0);
    const std::size_t shown = answers.Texts().size();
    Trigger("actChip"); // the same results again: nothing to lose, no question
    EXPECT_EQ(answers.Texts().size(), shown);

    fx.Context.ProjectModified = false;
    answers.Push(QMessageBox::No);
    Trigger("actFileNewProj");
    EXPECT_NE(answers.LastText().find("没有保存"), std::string::npos) << answers.LastText();
    EXPECT_NE(answers.LastText().find("Ctrl+Z"), std::string::npos) << answers.LastText();
    EXPECT_EQ(stream.ChipTotal(), made) << "No keeps them";
    EXPECT_EQ(window->Entry()->GetEntryText(), "0(12)2(01)32(23)(02)");

    // Changed results (one deleted) are asked about before a generation too.
    ASSERT_TRUE(stream.DeleteRange(0, 0));
    window->ResultTools()->RefreshResults();
    const std::int64_t changed = stream.ChipTotal();
    answers.Push(QMessageBox::No);
    Trigger("actChip");
    EXPECT_NE(answers.LastText().find("“投注”将替换它们"), std::string::npos) << answers.LastText();
    EXPECT_EQ(stream.ChipTotal(), changed);
    answers.Push(QMessageBox::No);
    Trigger("actLoadResult");
    EXPECT_NE(answers.LastText().find("“调出投注结果”"), std::string::npos) << answers.LastText();

    fx.Context.ProjectModified = false;
    answers.Push(QMessageBox::Yes);
    Trigger("actFileNewProj");
    EXPECT_EQ(stream.ChipTotal(), 0);
    // Saved results go unasked.
    ASSERT_TRUE(window->Entry()->SetEntryText("0(12)2(01)32(23)(02)"));
    Trigger("actChip");
    ASSERT_TRUE(window->ResultTools()->SaveResult(fx.Dir.File("saved.txt")));
    fx.Context.ProjectModified = false;
    const std::size_t before = answers.Texts().size();
    Trigger("actFileNewProj");
    EXPECT_EQ(answers.Texts().size(), before);
    EXPECT_EQ(stream.ChipTotal(), 0);
}

// "最少注数缩水" buys only bets of the filtered set unless the user allows any
// bet of its union; then its message says how many lie outside.
TEST_F(MainWindowTest, SmallestShrinkKeepsToTheFilteredSetByDefault) {
    const std::string ring = fx.Dir.File("ring.txt");
    test::WriteBytes(
        ring, "10000000\r\n01000000\r\n00100000\r\n00010000\r\n00001000\r\n00000100\r\n00000010\r\n00000001\r\n");
    EXPECT_TRUE(window->Action("actMinShrinkWithinSet")->isChecked());
    ASSERT_TRUE(window->ResultTools()->LoadResult(ring));
    Trigger("actResultMinShrink201");
    EXPECT_EQ(stream.ChipTotal(), 8);
    EXPECT_EQ(window->LastMessage().find("不在"), std::string::npos) << window->LastMessage();
    window->Action("actMinShrinkAny")->trigger();
    ASSERT_TRUE(window->ResultTools()->LoadResult(ring));
    Trigger("actResultMinShrink201");
    EXPECT_EQ(stream.ChipTotal(), 1);
    EXPECT_NE(window->LastMessage().find("其中 1 注不在过滤后的投注中"), std::string::npos) << window->LastMessage();
}

// A range cannot be chosen upside down: the other bound follows, for the
// common rows and for the total tolerance alike.
TEST_F(MainWindowTest, RangesCannotBeChosenUpsideDown) {
    TfrmCommFlt* common = window->Filters()->Common();
    TickCommonRow(6, "10", "12");
    common->MinBox(6)->setCurrentText(QStringLiteral("14"));
    EXPECT_EQ(common->MaxBox(6)->currentText().toStdString(), "14");
    common->MaxBox(6)->setCurrentText(QStringLiteral("9"));
    EXPECT_EQ(common->MinBox(6)->currentText().toStdString(), "9");
    EXPECT_TRUE(common->RangeProblem().empty());
    QComboBox* low = window->Filters()->TotalMin();
    QComboBox* high = window->Filters()->TotalMax();
    high->setCurrentText(QStringLiteral("1"));
    low->setCurrentText(QStringLiteral("3"));
    EXPECT_EQ(high->currentText().toStdString(), "3");
    EXPECT_EQ(low->currentText().toStdString(), "3");
}

// Every row can be ticked; a project's settings a filter cannot use are
// still shown and kept when the project is saved again.
TEST_F(MainWindowTest, RowsKeepSettingsTheyCannotUse) {
    TfraFilterPanel* panel = window->Filters();
    EXPECT_TRUE(panel->RowBox(1)->isEnabled());
    EXPECT_TRUE(panel->RowBox(33)->isEnabled()); // 批量分组分布过滤
    EXPECT_TRUE(panel->RowButton(33)->isEnabled());
    panel->ToggleTabRows(3);
    EXPECT_TRUE(panel->RowBox(31)->isChecked()); // 号码场数差过滤
    EXPECT_TRUE(panel->RowBox(33)->isChecked());

    const std::string file = fx.Dir.File("cool.zcp");
    test::WriteBytes(file, Utf8ToGb("[投注]\r\n投注复式=0(12)2(01)32(23)(02)\r\n[过滤]\r\n"
                                    "批量分组分布过滤=E|0-1;\x07xyz\r\n号码和值过滤=进球和值:YYYYYYYY:0~24\r\n"));
    ASSERT_TRUE(window->Projects()->LoadProject(file));
    EXPECT_TRUE(panel->RowBox(33)->isChecked());
    EXPECT_EQ(panel->RowEdit(33)->text().toStdString(), "E|0-1;\x07xyz");
    ASSERT_TRUE(window->Projects()->SaveProject(fx.Dir.File("again.zcp")));
    EXPECT_NE(test::ReadBytes(fx.Dir.File("again.zcp")).find(Utf8ToGb("批量分组分布过滤=E|0-1;\x07xyz")),
              std::string::npos);
}

// The window could not be made shorter than 791 pixels; now the entry and
// the filters scroll, and the window keeps its size for the next start.
TEST_F(MainWindowTest, FitsSmallScreensAndRemembersItsSize) {
    EXPECT_LE(window->minimumSizeHint().height(), 700);
    EXPECT_LE(window->minimumSizeHint().width(), 1280);
    window->resize(1000, 640);
    const QSize size = window->size();
    answers.Push(QMessageBox::No);
    EXPECT_TRUE(window->close());
    window.reset();
    window = std::make_unique<TfrmMain>(TMainEnv{fx.Context, stream, undo, factory, &fx.Data});
    window->show();
    EXPECT_EQ(window->size(), size);

    // The issue box stays where it is when a long bet summary appears below it.
    auto* issueBox = window->Entry()->IssueBox();
    const auto issueAt = [&] {
        QApplication::processEvents();
        return issueBox->mapTo(window.get(), QPoint(0, 0));
    };
    const QPoint before = issueAt();
    window->Entry()->SetEntryText("(0123)(0123)(0123)(0123)(0123)(0123)(0123)(0123)");
    EXPECT_EQ(issueAt(), before);

    if (!test::ShotsWanted()) return;
    window->Entry()->RefreshIssues();
    window->Entry()->SetEntryText("3(01)2(123)0(13)1(02)");
    window->Action("actChip")->trigger();
    for (const QSize& screen : {QSize(1366, 768), QSize(1280, 720)}) {
        window->resize(screen.width(), screen.height() - 40); // the desktop's own panel
        test::Shoot(window.get(), QStringLiteral("main-%1x%2").arg(screen.width()).arg(screen.height()));
    }
}

// Standard buttons said OK/Yes/No/Cancel beside Chinese texts, and file
// filters doubled their patterns.
TEST_F(MainWindowTest, StandardButtonsAndFileFiltersSpeakChinese) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("系统提示"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith(QStringLiteral("是")))
        << box.button(QMessageBox::Yes)->text().toStdString();
    EXPECT_TRUE(box.button(QMessageBox::No)->text().startsWith(QStringLiteral("否")));
    EXPECT_TRUE(box.button(QMessageBox::Cancel)->text().startsWith(QStringLiteral("取消")));
    if (test::ShotsWanted()) {
        box.setText(QStringLiteral("当前投注方案被修改，是否需要将当前投注方案保存？"));
        box.show();
        test::Shoot(&box, "question");
    }
    EXPECT_EQ(QtFileFilter("投注结果文件(*.txt)|*.txt|投注结果文件(*.zsf)|*.zsf").toStdString(),
              "投注结果文件(*.txt);;投注结果文件(*.zsf)");
    EXPECT_EQ(QtFileFilter("Text|*.txt;*.zc").toStdString(), "Text (*.txt *.zc)");
}

// Ctrl+Z and Ctrl+Shift+Z used to do nothing while a text box had focus.
TEST_F(MainWindowTest, UndoKeysWorkWhereverTheFocusIs) {
    window->Entry()->SetEntryText("(012)(012)(012)(012)(01)(01)(01)(01)");
    Trigger("actChip");
    window->ResultTools()->Shrink(101);
    ASSERT_EQ(Count(), "143");
    window->raise();
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    QTest::qWait(20);
    QLineEdit* page = window->Results()->PageEdit();
    page->setFocus();
    QTest::keyClick(page, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Count(), "1296");
    QTest::keyClick(page, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Count(), "143");
    // While the box holds typing, the keys undo the typing.
    const QString before = page->text();
    QTest::keyClicks(page, QStringLiteral("7"));
    QTest::keyClick(page, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(page->text(), before);
    EXPECT_EQ(Count(), "143");
}

// A disabled entry or button that is not built yet says so in its tooltip,
// so a user does not take it for broken.
// A click on "≤总容错≤" opens the total tolerance assistant, as its menu entry does.
TEST_F(MainWindowTest, TheTotalLabelOpensItsAssistant) {
    QTest::mouseClick(window->Filters()->TotalLabel(), Qt::LeftButton);
    EXPECT_EQ(answers.LastText(), "对不起，当前没有选中任何过滤条件！");
}

// The bet menu's "我要代购" and "发起合买" do what the result list's buttons do.
TEST_F(MainWindowTest, PurchaseEntriesOfTheBetMenu) {
    for (const char* name : {"actBuyOnline", "actFqHemai"}) {
        ASSERT_TRUE(window->Action(name)->isEnabled()) << name;
        Trigger(name);
        EXPECT_EQ(answers.LastText(), "当前投注结果为空，请先生成投注结果！") << name;
    }
}

TEST_F(MainWindowTest, DisabledEntriesSayTheyAreNotAvailableYet) {
    const QStringList stateful = {QStringLiteral("actUnDo"), QStringLiteral("actReDo")};
    int marked = 0;
    for (QAction* a : window->findChildren<QAction*>()) {
        if (a->isEnabled() || !a->isVisible() || a->text().isEmpty() || a->isSeparator() ||
            stateful.contains(a->objectName()))
            continue;
        // Not built yet, or a desktop program that is not installed: each says so.
        EXPECT_TRUE(a->toolTip().contains(QStringLiteral("尚未提供")) ||
                    a->toolTip().contains(QStringLiteral("没有找到")))
            << a->text().toStdString();
        ++marked;
    }
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        if (b->isEnabled() || !b->isVisibleTo(window.get()) || b->text().isEmpty()) continue;
        if (b->toolTip().contains(QStringLiteral("尚未提供")))
            ++marked;
        else
            ADD_FAILURE() << b->objectName().toStdString() << " " << b->text().toStdString();
    }
    EXPECT_GT(marked, 0);
}

// "记事本" and "计算器" start the desktop's programs when installed; without
// one the entry is disabled and says what is missing.
TEST_F(MainWindowTest, DesktopToolsStartWhatIsInstalled) {
    const std::string bin = fx.Dir.File("bin");
    std::filesystem::create_directories(bin);
    const std::string calc = bin + "/xcalc";
    test::WriteBytes(calc, "#!/bin/sh\n/usr/bin/touch \"$0.ran\"\n");
    std::filesystem::permissions(calc, std::filesystem::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", bin.c_str(), 1);
    window.reset();
    window = std::make_unique<TfrmMain>(TMainEnv{fx.Context, stream, undo, factory, &fx.Data});
    ::setenv("PATH", oldPath.c_str(), 1);
    QAction* notepad = window->Action("actNotepad");
    EXPECT_FALSE(notepad->isEnabled());
    EXPECT_NE(notepad->toolTip().toStdString().find("没有找到桌面的文本编辑器"), std::string::npos);
    QAction* calculator = window->Action("actCalc");
    ASSERT_TRUE(calculator->isEnabled());
    ::setenv("PATH", bin.c_str(), 1);
    calculator->trigger();
    ::setenv("PATH", oldPath.c_str(), 1);
    for (int i = 0; i < 1000 && !std::filesystem::exists(calc + ".ran"); ++i) // started detached
        QTest::qWait(20);
    EXPECT_TRUE(std::filesystem::exists(calc + ".ran"));
    // "关于" names the program.
    EXPECT_NE(window->Action("actAbout"), nullptr);
}

// Damaged files used to load: a project of random bytes blanked the issue
// and cleared the filters, random result files loaded as bets. Now each is
// refused with the program's message and the window keeps everything.
TEST_F(MainWindowTest, DamagedFilesChangeNothing) {
    window->Entry()->RefreshIssues();
    window->Entry()->SelectIssue("26100");
    window->Entry()->SetEntryText("0(12)2(01)32(23)(02)");
    TickCommonRow(1, "0", "3");
    window->Filters()->RowBox(3)->setChecked(true);
    window->Filters()->RowEdit(3)->setText(QStringLiteral("E|0-1;10-14"));
    Trigger("actChip");
    auto state = [&] {
        return std::make_tuple(window->Entry()->GetEntryText(), window->Entry()->IssueText(),
                               window->Filters()->Common()->ComposeSettings(),
                               window->Filters()->RowBox(3)->isChecked(),
                               window->Filters()->RowEdit(3)->text().toStdString(), test::All(stream), Count());
    };
    const auto before = state();
    ASSERT_FALSE(std::get<5>(before).empty());

    std::string noise(3000, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>((i * 131 + 7) % 253);
    for (const char* name : {"noise.zcp", "noise.zsf", "noise.txt", "noise.jsm"}) {
        const std::string file = fx.Dir.File(name);
        test::WriteBytes(file, noise);
        TfrmFileBase::SetFileScript([&](bool, const std::string&) { return file; });
        if (std::string(name) != "noise.zcp") answers.Push(QMessageBox::Yes); // replace the unsaved results
        Trigger(std::string(name) == "noise.zcp" ? "actFileLoadProj" : "actLoadResult");
        EXPECT_EQ(answers.LastText().rfind(kOpenFailed, 0), 0u) << name;
        EXPECT_TRUE(IsValidUtf8(answers.LastText())) << name;
        EXPECT_EQ(state(), before) << name;
    }
}

TEST_F(MainWindowTest, ResultFilesShrinksAndSelections) {
    answers.Push(QMessageBox::Ok);
    window->ResultTools()->Shrink(101);
    EXPECT_EQ(answers.LastText(), "投注结果为空，请先进行投注操作！");

    window->Entry()->SetEntryText("(012)(012)(012)(012)(01)(01)(01)(01)");
    Trigger("actChip");
    EXPECT_EQ(Count(), "1296");
    window->ResultTools()->Shrink(101);
    EXPECT_EQ(Count(), "143");
    EXPECT_EQ(answers.LastText(), "缩水处理前：1296 注\r\n缩水处理后：143 注");

    // The smallest shrink states its lower bound; a perfect code reaches it and stops at once.
    {
        window->Entry()->SetEntryText("(0123)(0123)(0123)(0123)(0123)000");
        answers.Push(QMessageBox::Yes); // the shrunk results are replaced
        Trigger("actChip");
        EXPECT_EQ(Count(), "1024");
        window->ResultTools()->Shrink(201);
        EXPECT_EQ(Count(), "64");
        EXPECT_EQ(answers.LastText(), "缩水处理前：1024 注\r\n缩水处理后：64 注\r\n最少注数缩水：64 注（下界 64 注）");
        window->Entry()->SetEntryText("(012)(012)(012)(012)(01)(01)(01)(01)");
        answers.Push(QMessageBox::Yes);
        Trigger("actChip");
        window->ResultTools()->Shrink(101);
        EXPECT_EQ(Count(), "143");
    }

    const std::string file = fx.Dir.File("r.txt");
    TfrmFileBase::SetFileScript([&](bool, const std::string&) { return file; });
    Trigger("actSaveResult");
    EXPECT_EQ(answers.LastText(), "投注结果保存成功！");
    EXPECT_EQ(test::ReadBytes(file).substr(0, 10), test::Text(stream).substr(0, 10)) << "compact lines";
    answers.Push(QMessageBox::Yes);
    Trigger("actResultClear");
    EXPECT_EQ(Count(), "0");
    Trigger("actLoadResult");
    EXPECT_EQ(Count(), "143");

    QTableView* view = window->Results()->View();
    view->selectionModel()->select(QItemSelection(view->model()->index(2, 0), view->model()->index(4, 1)),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const std::string third = window->Results()->Model()->BetText(2);
    const std::string fifth = window->Results()->Model()->BetText(4);
    const std::string sixth = window->Results()->Model()->BetText(5);
    const std::string clip = window->Results()->SelectedBetsText();
    EXPECT_EQ(clip.substr(0, 10), fifth + "\r\n");
    EXPECT_EQ(clip.substr(clip.size() - 10), third + "\r\n");
    Trigger("actChipDeleteSelect");
    EXPECT_EQ(Count(), "140");
    // Every change of the results refreshes the status bar too (it used to keep the old count).
    EXPECT_EQ(window->StatusLabel()->text().toStdString(), "投注结果：140 注");
    EXPECT_EQ(window->Results()->Model()->BetText(2), sixth) << "exactly rows 3 to 5 went";
    Trigger("actUnDo");
    EXPECT_EQ(Count(), "143");

    // The union of the results goes back into the entry.
    window->Entry()->SetEntryText("00000000");
    Trigger("actChipResultToFs");
    EXPECT_EQ(window->Entry()->GetEntryText(), "(012)(012)(012)(012)(01)(01)(01)(01)");
    EXPECT_EQ(answers.LastText(), "投注结果还原完毕，结果如下：\r\n\r\n投注复式：012,012,012,012,01,01,01,01\r\n"
                                  "投注信息：选号个数 20，共 1296 注");
}

} // namespace
} // namespace qdg::ui

namespace qdg::ui {
namespace {

TEST_F(MainWindowTest, SettingsAreWrittenAndAppliedAtOnce) {
    TfrmConfig dialog(fx.Context, &undo, window.get());
    EXPECT_TRUE(dialog.Check("ShowFltInfo")->isChecked()) << "defaults without a settings file";
    EXPECT_EQ(dialog.RedoTimes()->value(), 5);
    dialog.Check("ShowFltInfo")->setChecked(false);
    dialog.Check("chkReDo")->setChecked(false);
    dialog.RedoTimes()->setValue(9);
    dialog.ChipDirEdit()->setText(QString::fromStdString(fx.Dir.File("bets")));
    // A proxy port that is no port is refused, and nothing is written.
    auto* port = dialog.findChild<QLineEdit*>(QStringLiteral("edtProxyPort"));
    ASSERT_NE(port, nullptr);
    for (const char* bad : {"99999abc", "0", "70000"}) {
        port->setText(QString::fromUtf8(bad));
        EXPECT_FALSE(dialog.Apply()) << bad;
        EXPECT_NE(answers.LastText().find("1～65535"), std::string::npos) << bad;
    }
    EXPECT_EQ(fx.Context.IniFile->ReadString("SYSTEM", "edtRedoTimes", ""), "") << "nothing written";
    port->setText(QStringLiteral("8080"));
    EXPECT_TRUE(dialog.Apply());
    EXPECT_FALSE(fx.Context.ShowFltInfo);
    EXPECT_FALSE(undo.Enabled);
    EXPECT_EQ(undo.Depth, 9);
    EXPECT_EQ(fx.Context.DefaultChipDir, fx.Dir.File("bets/"));
    EXPECT_EQ(fx.Context.IniFile->ReadString("SYSTEM", "ShowFltInfo", ""), "0");
    EXPECT_EQ(fx.Context.IniFile->ReadString("SYSTEM", "chkReDo", ""), "0");
    EXPECT_EQ(fx.Context.IniFile->ReadString("SYSTEM", "edtRedoTimes", ""), "9");
    EXPECT_EQ(fx.Context.IniFile->ReadString("SYSTEM", "rdbUseSysProxy", ""), "1 ");

    TfrmConfig again(fx.Context, &undo, window.get());
    EXPECT_FALSE(again.Check("ShowFltInfo")->isChecked());
    EXPECT_EQ(again.RedoTimes()->value(), 9);

    if (test::ShotsWanted()) {
        window->resize(1280, 800);
        window->Entry()->RefreshIssues();
        window->Entry()->SetEntryText("3(01)2(123)0(13)1(02)");
        window->Action("actChip")->trigger();
        test::Shoot(window.get(), "main");
        // The filter rows of "高级A".
        window->Filters()->Tabs()->setCurrentIndex(2);
        test::Shoot(window.get(), "rows");
        again.show();
        test::Shoot(&again, "settings");
    }
}

} // namespace
} // namespace qdg::ui

namespace qdg::ui {
namespace {

TEST_F(MainWindowTest, MergeKeepsBetsByHowOftenTheyOccur) {
    const std::string a = fx.Dir.File("a.txt"), b = fx.Dir.File("b.txt");
    test::WriteBytes(a, "0000000(01)\r\n11111111\r\n");
    test::WriteBytes(b, "00000001\r\n22222222\r\n");
    TfrmAllInOne dialog(fx.Context, stream, window.get());
    ASSERT_TRUE(dialog.AddFile(a));
    ASSERT_TRUE(dialog.AddFile(b));
    ASSERT_TRUE(dialog.Merge());
    ASSERT_EQ(dialog.MergedList()->rowCount(), 4);
    EXPECT_EQ(dialog.MergedList()->item(1, 0)->text().toStdString(), "00000001");
    EXPECT_EQ(dialog.MergedList()->item(1, 1)->text().toStdString(), "2");
    ASSERT_TRUE(dialog.ReturnBets(2, 2));
    EXPECT_EQ(stream.ChipTotal(), 1) << "only the bet found in both files";
    EXPECT_EQ(test::Text(stream), "00000001\r\n");
}

// The shipped plug-in, registered on the first start, is a row of the
// plug-in tab: its button opens the plug-in's own dialog, the accepted
// settings come back into the row, and the ticked row filters as the
// program's own reading of the same settings does.
TEST_F(MainWindowTest, PluginRowEditsThroughThePluginsDialogAndFilters) {
    const TPluginRegistry registry(*fx.Context.IniFile, fx.Context.AppDir, fx.Dir.File("user/"));
    ASSERT_TRUE(registry.RegisterShipped());
    TFilterEnv env{fx.Context.AppDir, fx.Dir.Path(), fx.Context.IniFile.get()};
    env.CreatePlugin = registry.Creator(fx.Dir.File("run/"));
    TFilterFactory chain(std::move(env));
    window = std::make_unique<TfrmMain>(TMainEnv{fx.Context, stream, undo, chain, &fx.Data});
    window->show();
    TfraFilterPanel* panel = window->Filters();
    ASSERT_EQ(panel->PluginCount(), 1);
    EXPECT_EQ(panel->PluginBox(0)->text().toStdString(), "分组分布");
    EXPECT_EQ(panel->TotalMax()->count(), 49) << "0..47 and one per plug-in row";
    if (test::ShotsWanted()) {
        panel->Tabs()->setCurrentIndex(panel->Tabs()->count() - 1);
        test::Shoot(window.get(), "main-plugins");
    }

    test::WhenModal([](QWidget* w) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->objectName().toStdString(), "frmFltGroupSpread");
        auto* tips = w->findChild<QListWidget*>(QStringLiteral("lstMT"));
        for (const char* tip :
             {"00000111", "00000111", "00000011", "00011111", "00111111", "11111111", "11111111", "11111111"})
            tips->addItem(QString::fromUtf8(tip));
        w->findChild<QCheckBox*>(QStringLiteral("chkShot5"))->setChecked(true);
        w->findChild<QCheckBox*>(QStringLiteral("chkShot6"))->setChecked(true);
        w->findChild<QPushButton*>(QStringLiteral("btnAdd"))->click();
        w->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    panel->PluginBox(0)->setChecked(true);
    panel->PluginButton(0)->click();
    const std::string stored = panel->PluginEdit(0)->text().toStdString();
    EXPECT_EQ(stored.substr(0, 10), "00000111| ");
    EXPECT_NE(stored.find("nnnnnYYnn:5.0~20.0|0.0~30.0"), std::string::npos) << stored;
    test::WhenModal([](QWidget* w) {
        EXPECT_EQ(w->findChild<QListWidget*>(QStringLiteral("lstMT"))->count(), 8);
        EXPECT_EQ(w->findChild<QListWidget*>(QStringLiteral("lstFilter"))->count(), 1);
        w->findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
    });
    panel->PluginButton(0)->click();
    EXPECT_EQ(panel->PluginEdit(0)->text().toStdString(), stored) << "closing the dialog changes nothing";

    ASSERT_TRUE(window->Entry()->SetEntryText("********"));
    Trigger("actChip");
    Trigger("actFilter");
    ASSERT_TRUE(TFilterDialogModel::SaveFlt(fx.Dir.File("g.flt"), kGroupSpreadKey, TFilter::StoredToLines(stored)));
    TFzfbFilter file;
    file.Settings = fx.Dir.File("g.flt");
    ASSERT_TRUE(file.Prepare()) << file.Problem;
    int kept = 0;
    for (int i = 0; i < kSingleBetCount; ++i) {
        TCurBet bet;
        bet.SetIndex(i);
        kept += file.Judge(bet) == 0;
    }
    EXPECT_EQ(Count(), std::to_string(kept));

    // A saved project ticks the row again with its settings.
    ASSERT_TRUE(window->Projects()->SaveProject(fx.Dir.File("p.zcp")));
    panel->ClearAllRows();
    EXPECT_FALSE(panel->PluginBox(0)->isChecked());
    ASSERT_TRUE(window->Projects()->LoadProject(fx.Dir.File("p.zcp")));
    EXPECT_TRUE(panel->PluginBox(0)->isChecked());
    EXPECT_EQ(panel->PluginEdit(0)->text().toStdString(), stored);
    window.reset();
}

} // namespace
} // namespace qdg::ui
