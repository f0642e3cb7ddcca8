// The main window's menus: one table names every entry with its caption,
// shortcut and handler, so an entry is written in one place.
#include "ui/main/MainWindow.h"
#include "workbench/Workbench.h"

#include "plugins/DllFunc.h"

#include "bets/ChipStream.h"
#include "bets/UnDoList.h"
#include "core/ProgramContext.h"
#include "filters/FilterFactory.h"
#include "plugins/PluginRegistry.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/NotYet.h"
#include "ui/core/ProgressWindow.h"
#include "ui/core/QtText.h"
#include "ui/core/RangeBoxes.h"
#include "ui/core/UiServices.h"
#include "ui/data/LotteryDataWindow.h"
#include "ui/entry/ChipEntry.h"
#include "ui/entry/ChipFrames.h"
#include "ui/main/FilterPanel.h"
#include "ui/main/OnlineActions.h"
#include "ui/main/ProjectActions.h"
#include "ui/main/ResultActions.h"
#include "ui/main/ResultList.h"
#include "ui/main/ToolActions.h"
#include "ui/net/Keyring.h"
#include "ui/net/Login.h"
#include "ui/plugins/DllFltManage.h"
#include "ui/stats/CodeStat.h"
#include "ui/stats/FltErrAssistant.h"
#include "ui/tools/ResultToolDialogs.h"
#include "ui/validation/ResultQuery.h"
#include "ui/validation/Validate26.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QToolBar>
#include <span>
#include <tuple>

namespace qdg::ui {

namespace {

// SQLite's integrity check of the program's database: sound, or what is
// damaged and how to recover.
void CheckDatabase(QWidget* owner) {
    TdmLottery* data = Bench().Db();
    // With no context the file name is empty, so the message boxes below still build their text.
    const std::string file = Bench().Context() ? Bench().Context()->DbConnectionString : std::string();
    // A missing or closed database ends the check here with a warning, and CheckIntegrity is never
    // called on it.
    if (!data || !data->IsOpen()) {
        WarnBox("数据库没有打开：" + file, owner);
        return;
    }
    std::vector<std::string> problems;
    // The wait cursor covers only the check and is restored before any message box opens.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TStatus st = data->Db().CheckIntegrity(problems);
    QApplication::restoreOverrideCursor();
    // Sound means both a success status and an empty problem list. A success status that still
    // listed problems goes to the warning.
    if (st && problems.empty()) {
        InfoBox("数据库完好：" + file, owner);
        return;
    }
    // A failed status that listed nothing still gives the warning one line: the status message
    // itself.
    if (problems.empty()) problems.push_back(st.Message());
    WarnProblems(DamagedDatabaseText(file), problems, owner);
}

} // namespace

// One menu entry: no name is a separator; no handler marks the entry as not
// available yet (its window comes later), so the menus keep their shape.
template <class T> struct TfrmMain::TMenuEntryOf {
    // A null Name makes AddEntries add a separator. Otherwise Name is the key under which
    // AddAction stores the action in actions_.
    const char* Name = nullptr;
    const char* Caption = nullptr;
    int Key = 0; // a key combination, 0 for none
    // A member of the target type T, called on the object passed to AddEntries. When it is null,
    // AddEntries calls MarkNotYet instead of connecting anything.
    void (T::*Run)() = nullptr;
    // A hidden entry is still created, connected and stored in actions_, so Action finds it;
    // actCodeSmart is one.
    bool Hidden = false;
    // Only actUnDo and actReDo set this. UndoResult and RedoResult switch them on later through
    // setEnabled.
    bool StartsDisabled = false;
};

namespace {

// Folds a Qt key combination into the plain int that TMenuEntryOf::Key holds. Being constexpr, it
// lets the static menu tables stay constexpr. For example, Key(Qt::CTRL | Qt::Key_O) gives the int
// that QKeySequence(int) turns back into Ctrl+O.
constexpr int Key(QKeyCombination k) {
    return k.toCombined();
}

} // namespace

// Every action made here goes into actions_ under its object name, which is how later
// Action("...") calls in BuildMenus and ConnectPluginActions reach it. A second action with the
// same name replaces the first in the map. An empty key sequence leaves the action without a
// shortcut.
QAction* TfrmMain::AddAction(QMenu* menu, const char* name, const char* caption, const QKeySequence& key) {
    auto* action = menu->addAction(Q(caption));
    action->setObjectName(Q(name));
    if (!key.isEmpty()) action->setShortcut(key);
    actions_[name] = action;
    return action;
}

// Walks one constant table in row order, so the table's order is the menu's order. target is both
// the object whose member Run names and the connection's context, so Qt drops the connection when
// target is destroyed.
template <class T, std::size_t N>
void TfrmMain::AddEntries(QMenu* menu, const TMenuEntryOf<T> (&entries)[N], T* target) {
    for (const TMenuEntryOf<T>& e : entries) {
        if (!e.Name) {
            menu->addSeparator();
            continue;
        }
        // Key 0 becomes an empty QKeySequence, which AddAction skips.
        QAction* a = AddAction(menu, e.Name, e.Caption, e.Key ? QKeySequence(e.Key) : QKeySequence());
        if (e.Run)
            connect(a, &QAction::triggered, target, [target, run = e.Run] { (target->*run)(); });
        else
            MarkNotYet(a);
        // Visibility is set after the action is stored, so hidden entries stay reachable by name.
        a->setVisible(!e.Hidden);
        // Disabling only on request leaves every other action at Qt's default, enabled.
        if (e.StartsDisabled) a->setEnabled(false);
    }
}

// Builds the menu bar, the result list's pop-up menu, the toolbar and the filter panel's menu from
// the tables below. Order matters. The toolbar and the filter panel's menu fetch actions by name
// through Action, so the entries they reuse must already have been added. The result menu copies
// the pop-up's actions only after every pop-up entry is in place. tools_, projects_, online_,
// resultTools_, results_ and filters_ are dereferenced here, so they must be set before this runs.
void TfrmMain::BuildMenus() {
    using M = TfrmMain;
    // The tables can be static constexpr because their rows hold only string literals, ints and
    // member pointers. Each {} row becomes a separator.
    static constexpr TMenuEntry kSystem[] = {
        {"actSysConfig", "系统设置", 0, &M::ShowSettings},
        {"actSysFilterDll", "过滤插件管理", 0, &M::ManagePlugins},
        {},
    };
    using T = TToolActions;
    // T here, and in kDataLater and kDataTools, is TToolActions, so these rows are connected to
    // tools_ rather than to the window.
    static constexpr TMenuEntryOf<T> kDesktop[] = {
        {"actNotepad", "记事本", 0, &T::OpenTextEditor},
        {"actCalc", "计算器", 0, &T::OpenCalculator},
    };
    // The leading empty row puts a separator between the desktop tools and the exit entry.
    static constexpr TMenuEntry kExit[] = {
        {},
        {"actFileExit", "退出(&X)", 0, &M::ExitProgram},
    };
    using P = TProjectActions;
    // Project, bet-setting and filter-setting files, all run on projects_. The filter-setting pair
    // is reused at the end in the filter panel's menu.
    static constexpr TMenuEntryOf<P> kProjectFiles[] = {
        {"actFileLoadProj", "调出投注方案", Key(Qt::CTRL | Qt::Key_O), &P::AskLoadProject},
        {"actFileSaveProj", "保存投注方案", Key(Qt::CTRL | Qt::Key_S), &P::AskSaveProject},
        {},
        {"actFileLoadChipSet", "调出投注设置", 0, &P::AskLoadChipSet},
        {"actFileSaveChipSet", "保存投注设置", 0, &P::AskSaveChipSet},
        {},
        {"actFileLoadFltSet", "调出过滤设置", 0, &P::AskLoadFilterSet},
        {"actFileSaveFltSet", "保存过滤设置", 0, &P::AskSaveFilterSet},
    };
    static constexpr TMenuEntry kNewProject[] = {
        {"actFileNewProj", "新建投注方案", 0, &M::NewProject},
    };
    // actCodeSmart passes true for Hidden: it is built, connected and reachable by name, but not
    // shown.
    static constexpr TMenuEntry kBet[] = {
        {"actCodeInput", "号码录入", Key(Qt::CTRL | Qt::Key_I), &M::InputCodes},
        {"actCodeSelectAll", "全部选择", 0, &M::SelectAllCodes},
        {"actCodeClearAll", "全部清除", 0, &M::ClearAllCodes},
        {"actCodeRandom", "随机选号", 0, &M::RandomCodes},
        {"actCodeSmart", "智能选号", 0, &M::SmartCodes, true},
        {},
        {"actChip", "投注", Key(QKeyCombination(Qt::Key_F5)), &M::GenerateBetsEntry},
    };
    using O = TOnlineActions;
    // These rows, like kOnline, are connected to online_.
    static constexpr TMenuEntryOf<O> kBuy[] = {
        {"actBuyOnline", "我要代购", 0, &O::BuyOnBehalf},
        {"actFqHemai", "发起合买", 0, &O::JointPurchase},
    };
    static constexpr TMenuEntry kFilterRun[] = {
        {"actFilter", "过滤", Key(QKeyCombination(Qt::Key_F6)), &M::RunFilter},
    };
    static constexpr TMenuEntry kFilterTools[] = {
        {"actBatchFilter", "批量过滤", 0, &M::OpenBatchOfProjects},
        {"actBatBatFilter", "批量批量过滤", 0, &M::OpenBatchOfBatches},
        {"actFltCallback", "过滤回溯", 0, &M::OpenRecall},
    };
    static constexpr TMenuEntryOf<P> kModels[] = {
        {"actFltModel", "模型管家", 0, &P::ManageModels},
        {"actAddToModel", "加入模型管家", 0, &P::AddToModels},
    };
    static constexpr TMenuEntry kFilterEdit[] = {
        {},
        {"actClearFilters", "清空过滤条件", 0, &M::ClearFilters},
        {"actTotalAide", "总容错助手", 0, &M::OpenTotalAide},
    };
    using R = TResultActions;
    // The two trailing bools are Hidden false and StartsDisabled true, so undo and redo start
    // greyed out.
    static constexpr TMenuEntryOf<R> kResult[] = {
        {"actUnDo", "投注结果恢复", Key(Qt::CTRL | Qt::Key_Z), &R::UndoResult, false, true},
        {"actReDo", "投注结果重做", Key(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &R::RedoResult, false, true},
        {},
        {"actLoadResult", "调出投注结果", 0, &R::AskLoadResult},
        {"actSaveResult", "保存投注结果", Key(QKeyCombination(Qt::Key_F12)), &R::AskSaveResult},
        // There is no floppy drive to send results to; the entry stays for the menu's shape.
        {"actResultSaveToDisk", "投注结果发送到软盘 "},
        {},
    };
    // The result list's own menu carries the editing and shrinking actions.
    static constexpr TMenuEntryOf<R> kResultEdit[] = {
        {"actChipAdd", "添加投注", 0, &R::AddBet},
        {"actChipEdit", "投注编辑(&E)", 0, &R::EditBet},
        {"actChipDeleteSelect", "删除选中注", 0, &R::DeleteSelected},
        {"actCopySelect", "复制选中注(&C)", 0, &R::CopySelected},
        {"actResultClear", "全部清除", 0, &R::ClearResult},
        {},
        {"actResultCombine", "合成复式", 0, &R::CombineResult},
        {"actResultUnCombine", "分解复式", 0, &R::ExpandResultEntry},
    };
    // The trailing {} puts a separator between these rows and the shrink submenus added after
    // them.
    static constexpr TMenuEntryOf<R> kResultOrder[] = {
        {"actResultRandSort", "乱序重排", 0, &R::RandomOrder},
        {"actChanceSelect", "按概率选注", 0, &R::SelectByChance},
        {"actChipResultToFs", "投注结果还原", 0, &R::RestoreUnion},
        {},
    };
    static constexpr TMenuEntryOf<R> kCoverage[] = {
        {"actCoverReport", "覆盖报告", 0, &R::ShowCoverage},
    };
    // This row runs on the window itself, although it sits in the result pop-up between rows run
    // on resultTools_.
    static constexpr TMenuEntry kValidate26[] = {
        {"actValidate26", "24注校验选注", 0, &M::OpenValidate26},
    };
    static constexpr TMenuEntryOf<R> kMerge[] = {
        {"actResultUnite", "合并投注", 0, &R::MergeResults},
    };
    static constexpr TMenuEntry kResultTools[] = {
        {},
        {"actResultAdjust", "投注结果替换", 0, &M::OpenResultAdjust},
        {"actRandSelect", "自由选注", Key(Qt::CTRL | Qt::ALT | Qt::Key_R), &M::OpenRandSelect},
        {"actResultDelPosRepeat", "定位去重复结果", 0, &M::OpenDelPosRepeat},
    };
    static constexpr TMenuEntryOf<O> kOnline[] = {
        {"actDataDownloadIssue", "期号开奖数据下载", 0, &O::DownloadIssues},
        {"actDataMatchUpdate", "媒体数据下载", 0, &O::OpenMatchUpdate},
        {"actDataLeagueUpdate", "联赛对阵比分下载", 0, &O::UpdateMatches},
        {"actDataLotRuleUpdate", "彩票玩法更新", 0, &O::UpdateRules},
        {},
        {"actShowCurIssue", "显示当前期号", 0, &O::ShowCurrentIssue},
        {},
        {"actSoftUpdate", "软件在线升级", 0, &O::CheckUpdate},
    };
    // actHisStat and actDataStatView both call ShowHisStat.
    static constexpr TMenuEntryOf<T> kDataLater[] = {
        {},
        {"actHisStat", "历史数据统计", 0, &T::ShowHisStat},
        {"actDataStat", "数据统计", 0, &T::RunStatAll},
        {"actDataStatView", "数据统计图表", 0, &T::ShowHisStat},
    };
    static constexpr TMenuEntry kCodeStat[] = {
        {"actResultCodeStat", "投注结果统计", 0, &M::ShowCodeStat},
    };
    static constexpr TMenuEntryOf<T> kDataTools[] = {
        {"actDataMediaStat", "媒体数据统计", 0, &T::ShowMediaStat},
        {"actMediaMode", "媒体过滤模板", 0, &T::EditMediaTemplates},
        {"actCompMode", "媒体对比模板", 0, &T::EditCompTemplates},
        {"actChipAssistant", "投注助手", Key(Qt::CTRL | Qt::Key_F1), &T::OpenBetAssistant},
    };
    static constexpr TMenuEntry kHitQuery[] = {
        {"actDataBouns", "中奖查询", 0, &M::OpenHitQuery},
    };
    // Plain F1 opens help, while Ctrl+F1 is bound to actChipAssistant in kDataTools.
    static constexpr TMenuEntry kHelp[] = {
        {"actHelp", "帮助", Key(QKeyCombination(Qt::Key_F1)), &M::ShowHelp},
        {},
        {"actAbout", "关于", 0, &M::ShowAbout},
    };

    // The & in each title marks the letter Qt uses as the Alt mnemonic.
    QMenu* system = menuBar()->addMenu(QStringLiteral("系统(&S)"));
    AddEntries(system, kSystem, this);
    system->addSeparator();
    // Three tables feed this one menu, each connected to its own target object.
    AddEntries(system, kDesktop, tools_);
    AddEntries(system, kExit, this);
    // This must follow the kDesktop rows so that Action can find actNotepad and actCalc.
    tools_->WireDesktopTools(Action("actNotepad"), Action("actCalc"));
    QMenu* projects = menuBar()->addMenu(QStringLiteral("方案(&F)"));
    AddEntries(projects, kNewProject, this);
    AddEntries(projects, kProjectFiles, projects_);
    projects->addSeparator();
    QMenu* recent = projects->addMenu(QStringLiteral("最近的方案"));
    recent->setObjectName(QStringLiteral("mnuRecentProj"));
    // The submenu is refilled each time it is about to open, so it shows the recent list as it is
    // at that moment.
    connect(recent, &QMenu::aboutToShow, this, [this, recent] { projects_->FillRecentProjects(recent); });
    QMenu* bet = menuBar()->addMenu(QStringLiteral("投注(&C)"));
    AddEntries(bet, kBet, this);
    AddEntries(bet, kBuy, online_);

    QMenu* filter = menuBar()->addMenu(QStringLiteral("过滤(&L)"));
    AddEntries(filter, kFilterRun, this);
    QMenu* validate = filter->addMenu(QStringLiteral("过滤校验"));
    // The tag of each entry is its validation mode.
    for (const auto& [name, caption, mode] :
         {std::tuple{"actFltValidateBefore", "过滤前校验", 1}, std::tuple{"actFltValidateRemoved", "被滤除注校验", 2},
          std::tuple{"actFltValidateOne", "单注校验", 0}, std::tuple{"actFltValidateHistory", "历史开奖校验", 3}}) {
        QAction* a = AddAction(validate, name, caption);
        // mode is copied into each lambda, so each entry passes its own value:
        // actFltValidateBefore passes 1 and actFltValidateOne passes 0.
        connect(a, &QAction::triggered, this, [this, m = mode] { OpenValidation(m); });
    }
    validate->addSeparator();
    // AddAction stores the backtest entry in actions_, but it is connected here directly rather
    // than through a table.
    connect(AddAction(validate, "actBacktest", "策略回测"), &QAction::triggered, this, [this] { OpenBacktest(); });
    AddEntries(filter, kFilterTools, this);
    AddEntries(filter, kModels, projects_);
    AddEntries(filter, kFilterEdit, this);

    QMenu* result = menuBar()->addMenu(QStringLiteral("结果(&R)"));
    AddEntries(result, kResult, resultTools_);
    // The result list owns this pop-up. Everything added to it is later copied into the result
    // menu as well.
    QMenu* pop = results_->PopResult();
    AddEntries(pop, kResultEdit, resultTools_);
    QMenu* sort = pop->addMenu(QStringLiteral("投注结果排序"));
    // Each tag goes unchanged to SortResult, which reads tag % 20. 21 and 22 give 1 and 2 and need
    // no odds. 23 to 30 give 3 to 10 and sort by odds. 31 and 32 give 11 and 12.
    const std::pair<int, const char*> sorts[] = {
        {1, "按字母顺序"},
        {21, "按投注注数(由小到大)"},
        {22, "按投注注数(由大到小)"},
        {23, "按波胆赔率和(由小到大)"},
        {24, "按波胆赔率和(由大到小)"},
        {25, "按波胆赔率积(由小到大)"},
        {26, "按波胆赔率积(由大到小)"},
        {27, "按进球数赔率和(由小到大)"},
        {28, "按进球数赔率和(由大到小)"},
        {29, "按进球数赔率积(由小到大)"},
        {30, "按进球数赔率积(由大到小)"},
        {32, "按概率(由大到小)"},
        {31, "按概率(由小到大)"},
    };
    for (const auto& [tag, caption] : sorts) {
        QAction* a = sort->addAction(Q(caption));
        // Names follow the tag, for example actResultSort23. These actions are not stored in
        // actions_, so Action cannot find them.
        a->setObjectName(QStringLiteral("actResultSort%1").arg(tag));
        connect(a, &QAction::triggered, this, [this, tag] { resultTools_->SortResult(tag); });
    }
    AddEntries(pop, kResultOrder, resultTools_);
    // The shrinks by their codes: result 1..6, free 101..103, smallest 201..203
    // (which searches for a few seconds, from the better of the two others).
    for (const auto& [caption, name, base, count] :
         {std::tuple{"自由缩水", "actResultFreeShrink", 100, 3}, std::tuple{"投注结果缩水", "actResultShrink", 0, 6}}) {
        // The codes are base + k: the free shrink gets 101 to 103 and the result shrink gets 1 to
        // 6.
        QMenu* shrink = pop->addMenu(Q(caption));
        for (int k = 1; k <= count; ++k) {
            // The number in the caption is 8 - k, matching lastShrinkWanted_ = 8 - code % 100 in
            // Shrink. For example, code 103 is captioned 中8保5 and Shrink records 5.
            QAction* a = shrink->addAction(QStringLiteral("中8保%1缩水").arg(8 - k));
            // Names join the prefix and the code, for example actResultShrink4 or
            // actResultFreeShrink102. Like the sort actions, they are not stored in actions_.
            a->setObjectName(QStringLiteral("%1%2").arg(Q(name)).arg(base + k));
            connect(a, &QAction::triggered, this, [this, code = base + k] { resultTools_->Shrink(code); });
        }
    }
    QMenu* minShrink = pop->addMenu(QStringLiteral("最少注数缩水"));
    // The smallest-count shrinks use codes 201 to 203. Shrink reads them as wanting 7, 6 and 5.
    for (int k = 1; k <= 3; ++k) {
        QAction* a = minShrink->addAction(QStringLiteral("中8保%1缩水").arg(8 - k));
        a->setObjectName(QStringLiteral("actResultMinShrink%1").arg(200 + k));
        // These are stored in actions_ by hand, since they are made with addAction rather than
        // AddAction.
        actions_[S(a->objectName())] = a;
        connect(a, &QAction::triggered, this, [this, k] { resultTools_->Shrink(200 + k); });
    }
    // Where its bets come from: the filtered set (the default), or any bet of the set's union.
    minShrink->addSeparator();
    // The group makes the two choices exclusive. Its parent is minShrink, so it is deleted with
    // that menu.
    auto* from = new QActionGroup(minShrink);
    for (const auto& [caption, name, within] : {std::tuple{"只用过滤后的投注", "actMinShrinkWithinSet", true},
                                                std::tuple{"可用原投注中的任何投注", "actMinShrinkAny", false}}) {
        QAction* a = minShrink->addAction(Q(caption));
        a->setObjectName(Q(name));
        actions_[name] = a;
        a->setCheckable(true);
        // The tick starts from chip_.ShrinkWithinSet, so exactly one of the two entries matches
        // its current value.
        a->setChecked(within == chip_.ShrinkWithinSet);
        from->addAction(a);
        // The group has already unchecked the other entry when this one fires, so the flag and the
        // ticks stay in step.
        connect(a, &QAction::triggered, this, [this, within] { chip_.ShrinkWithinSet = within; });
    }
    AddEntries(pop, kCoverage, resultTools_);
    AddEntries(pop, kValidate26, this);
    AddEntries(pop, kMerge, resultTools_);
    AddEntries(pop, kResultTools, this);
    // Copies the pop-up's actions, submenus included, into the result menu after the kResult rows.
    // Both menus therefore share the same QAction objects and their enabled state. Anything added
    // to pop after this line would appear only in the pop-up.
    result->addActions(pop->actions());

    QMenu* dataMenu = menuBar()->addMenu(QStringLiteral("数据(&D)"));
    // The lottery data window, each entry on its page.
    const std::pair<const char*, const char*> dataPages[] = {{"actDataIssue", "开奖记录维护"},
                                                             {"actDataPlayer", "对阵表维护"},
                                                             {"actDataBet", "赔率数据维护"},
                                                             {"actDataMedia", "媒体数据维护"}};
    // page indexes dataPages and is also the page OpenLotteryData opens, 0 to 3 in the listed
    // order. The bound 4 is the array's size.
    for (int page = 0; page < 4; ++page) {
        QAction* a = AddAction(dataMenu, dataPages[page].first, dataPages[page].second);
        connect(a, &QAction::triggered, this, [this, page] { OpenLotteryData(this, page); });
    }
    QAction* fixtureDesk = AddAction(dataMenu, "actRunDllFunc", "比赛信息维护");
    // The status tip shows the library name that RunFixtureDesk loads.
    fixtureDesk->setStatusTip(QString::fromUtf8(kFixtureDeskLibrary));
    connect(fixtureDesk, &QAction::triggered, this, [this] { RunFixtureDesk(); });
    QAction* check = AddAction(dataMenu, "actDataCheck", "检查数据库");
    check->setStatusTip(QStringLiteral("检查数据库文件是否损坏，并说明损坏时如何恢复"));
    // CheckDatabase reaches the database through Bench(), not through env_.
    connect(check, &QAction::triggered, this, [this] { CheckDatabase(this); });
    AddEntries(dataMenu, kDataLater, tools_);
    AddEntries(dataMenu, kCodeStat, this);
    AddEntries(dataMenu, kDataTools, tools_);
    AddEntries(dataMenu, kHitQuery, this);
    AddEntries(menuBar()->addMenu(QStringLiteral("在线更新(&U)")), kOnline, online_);
    AddEntries(menuBar()->addMenu(QStringLiteral("帮助(&H)")), kHelp, this);

    // Title and object name are both pnlToolBar, and the bar cannot be dragged.
    QToolBar* bar = addToolBar(QStringLiteral("pnlToolBar"));
    bar->setObjectName(QStringLiteral("pnlToolBar"));
    bar->setMovable(false);
    auto* game = new QLabel(Q(kApplicationTitle), bar);
    game->setObjectName(QStringLiteral("lblSoftLottery"));
    game->setStyleSheet(QStringLiteral("font-weight: bold; padding: 0 12px;"));
    bar->addWidget(game);
    // This is the same action as the filter menu's model entry, so the button and the menu share
    // one handler and one enabled state.
    bar->addAction(Action("actFltModel"));
    // The speed buttons keep their short captions.
    QAction* oddsUpdate = bar->addAction(QStringLiteral("赔率更新"));
    oddsUpdate->setObjectName(QStringLiteral("actToolMatchUpdate"));
    // Forwarding triggered to the menu action's trigger reuses its handler. It works only because
    // kOnline was added above, so Action finds actDataMatchUpdate.
    connect(oddsUpdate, &QAction::triggered, Action("actDataMatchUpdate"), &QAction::trigger);
    QAction* login = bar->addAction(QStringLiteral("用户登陆"));
    login->setObjectName(QStringLiteral("actUserLogin"));
    connect(login, &QAction::triggered, this, [this] {
        // The greeting is shown only when ShowLogin returns true.
        if (TfrmLogin::ShowLogin(this, DesktopKeyring())) Info("登录成功，欢迎您，" + CurrentMember().NickName + "！");
    });
    // The toolbar's 方案 buttons keep their short captions but say what they
    // read and write: the bet settings, not the filters.
    QAction* loadSet = bar->addAction(QStringLiteral("调出方案"));
    loadSet->setObjectName(QStringLiteral("actToolLoadSet"));
    loadSet->setToolTip(QStringLiteral("调出投注设置（号码与投注方式，不含过滤条件）"));
    // Runs the same handler as the file menu's bet-setting load, so the button never touches the
    // filter settings.
    connect(loadSet, &QAction::triggered, Action("actFileLoadChipSet"), &QAction::trigger);
    QAction* saveSet = bar->addAction(QStringLiteral("保存方案"));
    saveSet->setObjectName(QStringLiteral("actToolSaveSet"));
    saveSet->setToolTip(QStringLiteral("保存投注设置（号码与投注方式，不含过滤条件）"));
    connect(saveSet, &QAction::triggered, Action("actFileSaveChipSet"), &QAction::trigger);
    QAction* dataWindow = bar->addAction(QStringLiteral("数据维护"));
    dataWindow->setObjectName(QStringLiteral("actDataWindow"));
    // Opens the lottery data window on page 0, through the first data entry's action.
    connect(dataWindow, &QAction::triggered, Action("actDataIssue"), &QAction::trigger);
    QAction* issueUpdate = bar->addAction(QStringLiteral("彩期更新"));
    issueUpdate->setObjectName(QStringLiteral("actToolDownloadIssue"));
    connect(issueUpdate, &QAction::triggered, Action("actDataDownloadIssue"), &QAction::trigger);
    bar->addAction(Action("actDataBouns"));

    // The filter panel's menu: what concerns the filters.
    QMenu* popFilter = filters_->PopFilter();
    // These are the menus' own actions. The validation submenu gets a second place here as the
    // same QMenu object.
    popFilter->addAction(Action("actClearFilters"));
    popFilter->addAction(Action("actTotalAide"));
    popFilter->addMenu(validate);
    popFilter->addAction(Action("actFileLoadFltSet"));
    popFilter->addAction(Action("actFileSaveFltSet"));
}

// ---- handlers of the entries that open a tool ----

void TfrmMain::GenerateBetsEntry() {
    // The menu entry forwards to GenerateBets, which takes no part in building the menus.
    GenerateBets();
}

void TfrmMain::ExitProgram() {
    close();
}

void TfrmMain::ShowHelp() {
    ShowHelpTopic(kHelpContents);
}

void TfrmMain::ShowAbout() {
    QMessageBox::about(this, QStringLiteral("关于"),
                       Q(std::string(kApplicationTitle) + " " + kMainCaption +
                         "\n\n四场进球彩票的投注工具：输入复式，生成单式，过滤、缩水、保存投注结果。\n\n"
                         "程序文件 qdg，命令行工具 qdg-cli。数据文件夹：" +
                         (env_.Context.DataDir.empty() ? std::string("-") : env_.Context.DataDir)));
}

void TfrmMain::InputCodes() {
    // The five code entries forward to the entry frame's methods of the same name, so entry_ must
    // be set.
    entry_->Frame()->InputCodes();
}

void TfrmMain::SelectAllCodes() {
    entry_->Frame()->SelectAllCodes();
}

void TfrmMain::ClearAllCodes() {
    entry_->Frame()->ClearAllCodes();
}

void TfrmMain::RandomCodes() {
    entry_->Frame()->RandomCodes();
}

void TfrmMain::SmartCodes() {
    entry_->Frame()->SmartCodes();
}

void TfrmMain::OpenBatchOfProjects() {
    // false opens the batch of projects. OpenBatchOfBatches passes true.
    OpenBatch(false);
}

void TfrmMain::OpenBatchOfBatches() {
    OpenBatch(true);
}

void TfrmMain::ManagePlugins() {
    // With no registry the manager is skipped. Mode 0 is the filter manager, and the restart
    // notice appears only when Manage returns true.
    if (registry_ && TfrmDllFltManage::Manage(this, *registry_, 0))
        Info("过滤插件设置已保存，新的设置在软件重新启动后生效。");
}

void TfrmMain::OpenRandSelect() {
    // The undo point is taken before the dialog, so what it does to the stream can be undone as
    // one step.
    resultTools_->SaveUndoPoint();
    TfrmRandSelect dialog(this, env_.Stream);
    dialog.ResultsChanged = [this] { resultTools_->RefreshResults(); };
    dialog.exec();
}

void TfrmMain::OpenResultAdjust() {
    // Stops when AskExpand returns false, before any undo point is taken.
    if (!AskExpand()) return;
    resultTools_->SaveUndoPoint();
    std::int64_t first = -1, last = -1;
    // With no selection both bounds become -1, and the dialog gets -1 and -1.
    if (!results_->SelectedRange(first, last)) first = last = -1;
    TfrmResultAdjust dialog(this, env_.Stream, first, last);
    dialog.ResultsChanged = [this] { resultTools_->RefreshResults(); };
    dialog.exec();
}

void TfrmMain::OpenDelPosRepeat() {
    // A false SnapshotSingles ends here without opening the dialog.
    if (!SnapshotSingles()) return;
    TfrmDelPosRepeat dialog(this, env_.Stream);
    dialog.ResultsChanged = [this] { resultTools_->RefreshResults(); };
    // Restore undoes one step on the stream, sets the undo entry from whether more steps remain,
    // redraws the list and returns whether that undo succeeded.
    dialog.Restore = [this] {
        const bool more = env_.Undo.Undo(env_.Stream);
        resultTools_->SetUndoEnabled(more);
        resultTools_->RefreshResults();
        return static_cast<bool>(env_.Undo.LastStatus());
    };
    dialog.exec();
}

void TfrmMain::OpenRecall() {
    TfrmFltCallback dialog(this, env_.Stream, env_.Context.FltBetFile);
    dialog.ResultsChanged = [this] {
        // Any change enables undo, since SaveUndoPoint runs just before exec.
        resultTools_->SetUndoEnabled(true);
        resultTools_->RefreshResults();
    };
    resultTools_->SaveUndoPoint();
    dialog.exec();
}

void TfrmMain::ShowCodeStat() {
    if (!AskExpand()) return;
    // An open statistics window named frmCodeStat is reused. WA_DeleteOnClose frees it when it
    // closes, so the next call finds none and builds a new one.
    auto* stat = findChild<TfrmCodeStat*>(QStringLiteral("frmCodeStat"));
    if (!stat) {
        stat = new TfrmCodeStat(this, env_.Stream);
        stat->setAttribute(Qt::WA_DeleteOnClose);
    }
    stat->show();
    stat->raise();
    stat->activateWindow();
    // Refresh runs on a reused window too, so it shows the current results.
    stat->Refresh();
}

void TfrmMain::OpenTotalAide() {
    // The factory's data must point at the current database and issue before BuildChain fills it.
    env_.Factory.Data = {env_.Data, env_.Context.CurIssue};
    if (!filters_->BuildChain(env_.Factory)) {
        Warn("对不起，生成过滤对象时发生错误！");
        return;
    }
    // An empty chain means no filter condition is ticked.
    if (env_.Factory.Count() == 0) {
        Warn("对不起，当前没有选中任何过滤条件！");
        return;
    }
    // A non-empty result from Prepare stops here, with no message from this method.
    if (!bench_->Prepare(env_.Factory).empty()) return;
    // An empty optional means the assistant was cancelled. Otherwise the bounds fill the total
    // fields and the total box is ticked.
    const std::optional<grammar::TBounds> range = TfrmFltErrAssistant::Ask(this, env_.Factory, -1);
    if (!range) return;
    filters_->TotalBox()->setChecked(true);
    ShowBounds(filters_->TotalMin(), filters_->TotalMax(), *range);
    ProjectChanged();
}

void TfrmMain::OpenHitQuery() {
    TfrmShotQuery dialog(this, env_.Stream);
    dialog.exec();
}

void TfrmMain::OpenValidate26() {
    if (!SnapshotSingles()) return;
    TfrmValidate26 dialog(this, env_.Stream);
    dialog.ResultsChanged = [this] { resultTools_->RefreshResults(); };
    dialog.exec();
}

} // namespace qdg::ui
