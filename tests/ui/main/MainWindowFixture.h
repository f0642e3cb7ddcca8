/*
 * Builds the main window over temporary working files, for tests of the window itself and of the
 * windows it opens. The constructor points the context's bet, filter, temporary and last-project
 * files into the fixture's folder, then makes the window on the bet stream, undo list and filter
 * factory and shows it. Tests answer its message boxes through answers, and drive it through
 * Trigger, Count and TickCommonRow.
 */
#pragma once

// The main window on temporary working files, shown offscreen, for the tests
// that drive it (the main window's own and those of the windows it opens).
#include "ui/bets/FsKeepSet.h"
#include "ui/config/SettingsWindow.h"
#include "ui/entry/CheckFrames.h"
#include "ui/main/MainWindow.h"
#include "ui/main/MergeDialog.h"

#include "UiTestSupport.h"
#include "bets/Chip.h"
#include "bets/ChipStream.h"
#include "bets/UnDoList.h"
#include "core/Encoding.h"
#include "filters/FilterDialogModel.h"
#include "filters/FilterFactory.h"
#include "filters/FilterRun.h"
#include "filters/FzfbFilters.h"
#include "plugins/PluginRegistry.h"
#include "ui/core/CodeBarChart.h"
#include "ui/core/FileBase.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/ProgressWindow.h"
#include "ui/data/LotteryDataWindow.h"
#include "ui/data/OddsEditors.h"
#include "ui/entry/ChipEntry.h"
#include "ui/entry/MethodPanel.h"
#include "ui/filters/CommFilterFrame.h"
#include "ui/filters/FilterFrames.h"
#include "ui/main/FilterPanel.h"
#include "ui/main/ResultList.h"
#include "ui/stats/CodeStat.h"
#include "ui/tools/ResultToolDialogs.h"
#include "ui/validation/BatchFlt.h"
#include "ui/validation/FltModels.h"
#include "ui/validation/FltValidate.h"
#include "ui/validation/ResultQuery.h"
#include "ui/validation/Validate26.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace qdg::ui {

// A main window on temporary working files, shown offscreen, with the
// message boxes scripted.
class MainWindowTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so fx and its folder exist before stream, undo and
    // factory use that folder.
    MainWindowTest()
        : fx(true), stream(fx.Dir.File("~CurTZ.tmp")), undo(fx.Dir.Path()),
          factory(TFilterEnv{fx.Dir.Path(), fx.Dir.Path(), nullptr}) {
        // This is the same file the stream was opened on, so the window and the tests see one set
        // of bets.
        fx.Context.CurBetFile = fx.Dir.File("~CurTZ.tmp");
        fx.Context.FltBetFile = fx.Dir.File("~FltTZ.tmp");
        fx.Context.TempBetFile = fx.Dir.File("~TempTZ.tmp");
        fx.Context.LastProjFile = fx.Dir.File("LastProj.tmp");
        fx.Context.DefaultChipDir = fx.Dir.Path();
        // The covering matrices beside the test program.
        fx.Context.AppDir = QCoreApplication::applicationDirPath().toStdString() + "/";
        // Made only after the context's paths are set, so it starts with them in place.
        window = std::make_unique<TfrmMain>(TMainEnv{fx.Context, stream, undo, factory, &fx.Data});
        window->show();
    }
    // Clears any file-question script a test set, so that script cannot answer questions in the
    // next test.
    ~MainWindowTest() override { TfrmFileBase::SetFileScript(nullptr); }

    void Trigger(const char* action) { window->Action(action)->trigger(); }
    // The result list's count label, for example "65536" after a full split of "********".
    std::string Count() const { return window->Results()->CountLabel()->text().toStdString(); }
    // Rows are numbered from 1. The row is ticked first, then its lower and upper bounds are set
    // by their text.
    void TickCommonRow(int row, const char* min, const char* max) {
        TfrmCommFlt* c = window->Filters()->Common();
        c->RowBox(row)->setChecked(true);
        c->MinBox(row)->setCurrentText(QString::fromUtf8(min));
        c->MaxBox(row)->setCurrentText(QString::fromUtf8(max));
    }

    test::TUiFixture fx;
    TScriptedAnswers answers;
    TChipStream stream;
    TUnDoList undo;
    TFilterFactory factory;
    // Declared last, so it is destroyed before the stream, undo list and factory it was made on.
    std::unique_ptr<TfrmMain> window;
};

} // namespace qdg::ui
