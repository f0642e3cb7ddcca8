#include "ui/main/MainWindow.h"

#include "filters/FilterValidation.h"
#include "plugins/PluginRegistry.h"
#include "ui/stats/CodeStat.h"
#include "ui/stats/MediaStat.h"
#include "ui/tools/ResultToolDialogs.h"
#include "ui/validation/BatchFlt.h"
#include "ui/validation/FltValidate.h"
#include "ui/validation/ResultQuery.h"
#include "ui/validation/Validate26.h"

#include "bets/ChipStream.h"
#include "bets/UnDoList.h"
#include "config/LotteryInit.h"
#include "core/AChipFunc.h"
#include "core/ProgramContext.h"
#include "filters/FilterFactory.h"
#include "filters/FilterRun.h"
#include "ui/bets/FsKeepSet.h"
#include "ui/bets/MethodDialogs.h"
#include "ui/config/SettingsWindow.h"
#include "ui/core/BusyCursor.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/NotYet.h"
#include "ui/core/ProgressWindow.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "ui/core/WindowGeometry.h"
#include "ui/data/LotteryDataWindow.h"
#include "ui/entry/ChipEntry.h"
#include "ui/entry/ChipFrames.h"
#include "ui/entry/MethodPanel.h"
#include "ui/main/FilterPanel.h"
#include "ui/main/ResultList.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <tuple>

namespace qdg::ui {

TfrmMain::TfrmMain(TMainEnv env, QWidget* parent)
    : QMainWindow(parent), env_(env), chip_(env.Stream, env.Context.AppDir + "Matrix/") {
    setObjectName(QStringLiteral("frmMain"));
    RememberGeometry(this);
    UiServices().RunChain = [this](TFilterFactory& chain) { RunChain(chain); };
    UiServices().ValidateMediaChain = [this](std::shared_ptr<TFilterFactory> chain) {
        mediaChain_ = std::move(chain);
        if (!mediaValidate_)
            mediaValidate_ = new TfrmBatZsmFltValidate(
                this, env_.Stream,
                [this](TChipStream& bets, bool showAll, const std::string& file, TProgress* progress) {
                    return TFilterValidation::WriteMediaBatchReport(bets, *mediaChain_, showAll, file, progress);
                });
        mediaValidate_->SetMode(1);
        mediaValidate_->show();
        mediaValidate_->raise();
    };
    setWindowTitle(Q(std::string(kApplicationTitle) + " - " + kMainCaption));
    progress_ = new TfrmProgress(this);

    auto* central = new QWidget(this);
    auto* outer = new QHBoxLayout(central);
    auto* splitter = new QSplitter(Qt::Horizontal, central);
    // The entry and the filter panel scroll when the screen is short (768 or
    // 720 pixels), so nothing is cut off.
    auto* leftScroll = new QScrollArea(splitter);
    leftScroll->setObjectName(QStringLiteral("sbxLeft"));
    leftScroll->setWidgetResizable(true);
    leftScroll->setFrameShape(QFrame::NoFrame);
    leftScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* left = new QWidget(leftScroll);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    entry_ = new TfraChipEntry(left);
    entry_->setObjectName(QStringLiteral("pnlChip"));
    filters_ = new TfraFilterPanel(left);
    leftLayout->addWidget(entry_);
    leftLayout->addWidget(filters_, 1);
    leftScroll->setWidget(left);
    leftScroll->setMinimumWidth(left->minimumSizeHint().width() + leftScroll->verticalScrollBar()->sizeHint().width());
    results_ = new TfraResultList(env_.Stream, splitter);
    results_->setObjectName(QStringLiteral("pnlResult"));
    splitter->addWidget(leftScroll);
    splitter->addWidget(results_);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    outer->addWidget(splitter);
    setCentralWidget(central);
    status_ = new QLabel(this);
    statusBar()->addWidget(status_, 1);

    filters_->ResolveRow = [this](const std::string& row) { return env_.Factory.ResolveSettings(row); };
    filters_->StoreRow = [this](const std::string& settings, const std::string& kind) {
        return env_.Factory.StoreSettings(TFilter::LinesToStored(settings), kind);
    };
    filters_->Method()->SetEditor(TfraChipMethod::EditJDSS, &TfrmFsKeepSet::Edit);
    filters_->Method()->SetEditor(TfraChipMethod::EditFZDT, &TfrmFZDTSet::Edit);
    filters_->Method()->SetEditor(TfraChipMethod::EditFZDJ, &TfrmFZDJSet::Edit);
    filters_->Method()->SetEditor(TfraChipMethod::EditCoolImmit, &TfrmCoolImmit::Edit);
    BuildMenus();
    ConnectActions();
    // A first start fits the screen (a 1280x720 one too); later starts come
    // back as the user left the window.
    resize(screen() ? QSize(1240, 760).boundedTo(screen()->availableGeometry().size()) : QSize(1240, 760));
    qApp->installEventFilter(this);
    // Menus show the tooltips of their entries (what is not available yet says so).
    for (QMenu* m : findChildren<QMenu*>())
        m->setToolTipsVisible(true);
}

TfrmMain::~TfrmMain() {
    UiServices().RunChain = nullptr;
    UiServices().ValidateMediaChain = nullptr;
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool undo = key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Z);
        const bool redo = key->keyCombination() == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z);
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if ((undo || redo) && edit && edit->window() == this) {
            // Not consumed by the box: the shortcut goes to the results' actions.
            const bool typing = undo ? edit->isUndoAvailable() : edit->isRedoAvailable();
            if (!typing) return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

QAction* TfrmMain::Action(const char* name) const {
    auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

QAction* TfrmMain::AddAction(QMenu* menu, const char* name, const char* caption, const QKeySequence& key) {
    auto* action = menu->addAction(Q(caption));
    action->setObjectName(Q(name));
    if (!key.isEmpty()) action->setShortcut(key);
    actions_[name] = action;
    return action;
}

void TfrmMain::BuildMenus() {
    // Entries whose windows come later are present and disabled, so the
    // menu structure is complete.
    const auto later = [](QAction* a) { MarkNotYet(a); };

    QMenu* sys = menuBar()->addMenu(QStringLiteral("系统(&S)"));
    AddAction(sys, "actSysConfig", "系统设置");
    AddAction(sys, "actSysFilterDll", "过滤插件管理");
    sys->addSeparator();
    later(AddAction(sys, "actNotepad", "记事本"));
    later(AddAction(sys, "actCalc", "计算器"));
    sys->addSeparator();
    AddAction(sys, "actFileExit", "退出(&X)");

    QMenu* file = menuBar()->addMenu(QStringLiteral("方案(&F)"));
    AddAction(file, "actFileNewProj", "新建投注方案");
    AddAction(file, "actFileLoadProj", "调出投注方案", QKeySequence(Qt::CTRL | Qt::Key_O));
    AddAction(file, "actFileSaveProj", "保存投注方案", QKeySequence(Qt::CTRL | Qt::Key_S));
    file->addSeparator();
    AddAction(file, "actFileLoadChipSet", "调出投注设置");
    AddAction(file, "actFileSaveChipSet", "保存投注设置");
    file->addSeparator();
    AddAction(file, "actFileLoadFltSet", "调出过滤设置");
    AddAction(file, "actFileSaveFltSet", "保存过滤设置");

    QMenu* chip = menuBar()->addMenu(QStringLiteral("投注(&C)"));
    AddAction(chip, "actCodeInput", "号码录入", QKeySequence(Qt::CTRL | Qt::Key_I));
    AddAction(chip, "actCodeSelectAll", "全部选择");
    AddAction(chip, "actCodeClearAll", "全部清除");
    AddAction(chip, "actCodeRandom", "随机选号");
    AddAction(chip, "actCodeSmart", "智能选号")->setVisible(false);
    chip->addSeparator();
    AddAction(chip, "actChip", "投注", QKeySequence(Qt::Key_F5));
    later(AddAction(chip, "actBuyOnline", "我要代购"));
    later(AddAction(chip, "actFqHemai", "发起合买"));

    QMenu* filter = menuBar()->addMenu(QStringLiteral("过滤(&L)"));
    AddAction(filter, "actFilter", "过滤", QKeySequence(Qt::Key_F6));
    QMenu* validate = filter->addMenu(QStringLiteral("过滤校验"));
    // The tag of each entry is its validation mode.
    for (const auto& [name, caption, mode] :
         {std::tuple{"actFltValidateBefore", "过滤前校验", 1}, std::tuple{"actFltValidateRemoved", "被滤除注校验", 2},
          std::tuple{"actFltValidateOne", "单注校验", 0}, std::tuple{"actFltValidateHistory", "历史开奖校验", 3}}) {
        QAction* a = AddAction(validate, name, caption);
        connect(a, &QAction::triggered, this, [this, m = mode] { OpenValidation(m); });
    }
    AddAction(filter, "actBatchFilter", "批量过滤");
    AddAction(filter, "actBatBatFilter", "批量批量过滤");
    AddAction(filter, "actFltCallback", "过滤回溯");
    AddAction(filter, "actFltModel", "模型管家");
    AddAction(filter, "actAddToModel", "加入模型管家");
    filter->addSeparator();
    AddAction(filter, "actClearFilters", "清空过滤条件");
    later(AddAction(filter, "actTotalAide", "总容错助手"));

    QMenu* result = menuBar()->addMenu(QStringLiteral("结果(&R)"));
    AddAction(result, "actUnDo", "投注结果恢复", QKeySequence(Qt::CTRL | Qt::Key_Z))->setEnabled(false);
    AddAction(result, "actReDo", "投注结果重做", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z))->setEnabled(false);
    result->addSeparator();
    AddAction(result, "actLoadResult", "调出投注结果");
    AddAction(result, "actSaveResult", "保存投注结果", QKeySequence(Qt::Key_F12));
    // There is no floppy drive to send results to; the entry stays for the menu's shape.
    later(AddAction(result, "actResultSaveToDisk", "投注结果发送到软盘 "));
    result->addSeparator();
    // The result list's own menu carries the editing and shrinking actions.
    QMenu* pop = results_->PopResult();
    AddAction(pop, "actChipAdd", "添加投注");
    AddAction(pop, "actChipEdit", "投注编辑(&E)");
    AddAction(pop, "actChipDeleteSelect", "删除选中注");
    AddAction(pop, "actCopySelect", "复制选中注(&C)");
    AddAction(pop, "actResultClear", "全部清除");
    pop->addSeparator();
    AddAction(pop, "actResultCombine", "合成复式");
    AddAction(pop, "actResultUnCombine", "分解复式");
    QMenu* sort = pop->addMenu(QStringLiteral("投注结果排序"));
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
    };
    for (const auto& [tag, caption] : sorts) {
        QAction* a = sort->addAction(Q(caption));
        a->setObjectName(QStringLiteral("actResultSort%1").arg(tag));
        connect(a, &QAction::triggered, this, [this, tag] { SortResult(tag); });
    }
    AddAction(pop, "actResultRandSort", "乱序重排");
    AddAction(pop, "actChipResultToFs", "投注结果还原");
    pop->addSeparator();
    QMenu* freeShrink = pop->addMenu(QStringLiteral("自由缩水"));
    QMenu* resultShrink = pop->addMenu(QStringLiteral("投注结果缩水"));
    for (int k = 1; k <= 3; ++k) {
        QAction* a = freeShrink->addAction(QStringLiteral("中8保%1缩水").arg(8 - k));
        a->setObjectName(QStringLiteral("actResultFreeShrink%1").arg(100 + k));
        connect(a, &QAction::triggered, this, [this, k] { Shrink(100 + k); });
    }
    for (int k = 1; k <= 6; ++k) {
        QAction* a = resultShrink->addAction(QStringLiteral("中8保%1缩水").arg(8 - k));
        a->setObjectName(QStringLiteral("actResultShrink%1").arg(k));
        connect(a, &QAction::triggered, this, [this, k] { Shrink(k); });
    }
    // The smallest shrink searches for a few seconds, from the better of the two above.
    QMenu* minShrink = pop->addMenu(QStringLiteral("最少注数缩水"));
    for (int k = 1; k <= 3; ++k) {
        QAction* a = minShrink->addAction(QStringLiteral("中8保%1缩水").arg(8 - k));
        a->setObjectName(QStringLiteral("actResultMinShrink%1").arg(200 + k));
        connect(a, &QAction::triggered, this, [this, k] { Shrink(200 + k); });
    }
    AddAction(pop, "actCoverReport", "覆盖报告");
    AddAction(pop, "actValidate26", "24注校验选注");
    AddAction(pop, "actResultUnite", "合并投注");
    pop->addSeparator();
    AddAction(pop, "actResultAdjust", "投注结果替换");
    AddAction(pop, "actRandSelect", "自由选注", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R));
    AddAction(pop, "actResultDelPosRepeat", "定位去重复结果");
    result->addActions(pop->actions());

    QMenu* dataMenu = menuBar()->addMenu(QStringLiteral("数据(&D)"));
    // The lottery data window, each entry on its page.
    const std::pair<const char*, const char*> dataPages[] = {{"actDataIssue", "开奖记录维护"},
                                                             {"actDataPlayer", "对阵表维护"},
                                                             {"actDataBet", "赔率数据维护"},
                                                             {"actDataMedia", "媒体数据维护"}};
    for (int page = 0; page < 4; ++page) {
        QAction* a = AddAction(dataMenu, dataPages[page].first, dataPages[page].second);
        connect(a, &QAction::triggered, this, [this, page] { OpenLotteryData(this, page); });
    }
    dataMenu->addSeparator();
    for (const auto& [name, caption] :
         std::initializer_list<std::pair<const char*, const char*>>{{"actDataDownloadIssue", "彩期更新"},
                                                                    {"actDataMatchUpdate", "赔率更新"},
                                                                    {"actDataLotRuleUpdate", "规则更新"},
                                                                    {"actSoftUpdate", "软件升级"},
                                                                    {"actDataStat", "数据统计"},
                                                                    {"actDataStatView", "数据统计图表"}})
        later(AddAction(dataMenu, name, caption));
    AddAction(dataMenu, "actResultCodeStat", "投注结果统计");
    AddAction(dataMenu, "actDataMediaStat", "媒体数据统计");
    later(AddAction(dataMenu, "actChipAssistant", "投注助手", QKeySequence(Qt::CTRL | Qt::Key_F1)));
    AddAction(dataMenu, "actDataBouns", "中奖查询");

    QMenu* help = menuBar()->addMenu(QStringLiteral("帮助(&H)"));
    AddAction(help, "actHelp", "帮助", QKeySequence(Qt::Key_F1));

    QToolBar* bar = addToolBar(QStringLiteral("pnlToolBar"));
    bar->setObjectName(QStringLiteral("pnlToolBar"));
    bar->setMovable(false);
    auto* game = new QLabel(Q(kApplicationTitle), bar);
    game->setObjectName(QStringLiteral("lblSoftLottery"));
    game->setStyleSheet(QStringLiteral("font-weight: bold; padding: 0 12px;"));
    bar->addWidget(game);
    bar->addAction(Action("actFltModel"));
    bar->addAction(Action("actDataMatchUpdate"));
    MarkNotYet(bar->addAction(QStringLiteral("用户登陆")));
    QAction* loadSet = bar->addAction(QStringLiteral("调出方案"));
    connect(loadSet, &QAction::triggered, Action("actFileLoadChipSet"), &QAction::trigger);
    QAction* saveSet = bar->addAction(QStringLiteral("保存方案"));
    connect(saveSet, &QAction::triggered, Action("actFileSaveChipSet"), &QAction::trigger);
    QAction* dataWindow = bar->addAction(QStringLiteral("数据维护"));
    dataWindow->setObjectName(QStringLiteral("actDataWindow"));
    connect(dataWindow, &QAction::triggered, Action("actDataIssue"), &QAction::trigger);
    bar->addAction(Action("actDataDownloadIssue"));
    bar->addAction(Action("actDataBouns"));

    // The filter panel's menu: what concerns the filters.
    QMenu* popFilter = filters_->PopFilter();
    popFilter->addAction(Action("actClearFilters"));
    popFilter->addAction(Action("actTotalAide"));
    popFilter->addMenu(validate);
    popFilter->addAction(Action("actFileLoadFltSet"));
    popFilter->addAction(Action("actFileSaveFltSet"));
}

void TfrmMain::ConnectActions() {
    const auto on = [this](const char* name, auto&& fn) { connect(Action(name), &QAction::triggered, this, fn); };
    on("actChip", [this] { GenerateBets(); });
    on("actFilter", [this] { RunFilter(); });
    on("actUnDo", [this] { UndoResult(); });
    on("actReDo", [this] { RedoResult(); });
    on("actResultRandSort", [this] { RandomOrder(); });
    on("actResultCombine", [this] { CombineResult(); });
    on("actResultUnCombine", [this] { ExpandResult(); });
    on("actChipResultToFs", [this] { RestoreUnion(); });
    on("actChipDeleteSelect", [this] { DeleteSelected(); });
    on("actCopySelect", [this] { CopySelected(); });
    on("actResultClear", [this] { ClearResult(); });
    on("actChipAdd", [this] { AddBet(); });
    on("actChipEdit", [this] { EditBet(); });
    on("actResultUnite", [this] { MergeResults(); });
    on("actFileNewProj", [this] { NewProject(); });
    on("actClearFilters", [this] { ClearFilters(); });
    on("actSysConfig", [this] { ShowSettings(); });
    on("actCoverReport", [this] { ShowCoverage(); });
    on("actRandSelect", [this] {
        SetUndoEnabled(env_.Undo.SaveSnapshot(env_.Stream));
        TfrmRandSelect dialog(this, env_.Stream);
        dialog.ResultsChanged = [this] { RefreshResults(); };
        dialog.exec();
    });
    on("actResultAdjust", [this] {
        if (!AskExpand()) return;
        SetUndoEnabled(env_.Undo.SaveSnapshot(env_.Stream));
        std::int64_t first = -1, last = -1;
        if (!results_->SelectedRange(first, last)) first = last = -1;
        TfrmResultAdjust dialog(this, env_.Stream, first, last);
        dialog.ResultsChanged = [this] { RefreshResults(); };
        dialog.exec();
    });
    on("actResultDelPosRepeat", [this] {
        if (!SnapshotSingles()) return;
        TfrmDelPosRepeat dialog(this, env_.Stream);
        dialog.ResultsChanged = [this] { RefreshResults(); };
        dialog.Restore = [this] {
            const bool more = env_.Undo.Undo(env_.Stream);
            SetUndoEnabled(more);
            RefreshResults();
            return static_cast<bool>(env_.Undo.LastStatus());
        };
        dialog.exec();
    });
    on("actFltCallback", [this] {
        TfrmFltCallback dialog(this, env_.Stream, env_.Context.FltBetFile);
        dialog.ResultsChanged = [this] {
            SetUndoEnabled(true);
            RefreshResults();
        };
        SetUndoEnabled(env_.Undo.SaveSnapshot(env_.Stream));
        dialog.exec();
    });
    on("actResultCodeStat", [this] {
        if (!AskExpand()) return;
        auto* stat = findChild<TfrmCodeStat*>(QStringLiteral("frmCodeStat"));
        if (!stat) {
            stat = new TfrmCodeStat(this, env_.Stream);
            stat->setAttribute(Qt::WA_DeleteOnClose);
        }
        stat->show();
        stat->raise();
        stat->activateWindow();
        stat->Refresh();
    });
    on("actDataMediaStat", [this] {
        TfrmMTStat stat(this);
        stat.exec();
    });
    on("actDataBouns", [this] {
        TfrmShotQuery dialog(this, env_.Stream);
        dialog.exec();
    });
    on("actValidate26", [this] {
        if (!SnapshotSingles()) return;
        TfrmValidate26 dialog(this, env_.Stream);
        dialog.ResultsChanged = [this] { RefreshResults(); };
        dialog.exec();
    });
    on("actBatchFilter", [this] { OpenBatch(false); });
    on("actBatBatFilter", [this] { OpenBatch(true); });
    // The filter panel's model buttons are the menu's entries.
    for (const auto& [button, action] :
         {std::pair{"btnAddToModel", "actAddToModel"}, std::pair{"btnFltModel", "actFltModel"}})
        connect(filters_->findChild<QPushButton*>(QString::fromUtf8(button)), &QPushButton::clicked, Action(action),
                &QAction::trigger);
    on("actFileExit", [this] { close(); });
    on("actHelp", [] { ShowHelpTopic(kHelpContents); });
    on("actCodeInput", [this] { entry_->Frame()->InputCodes(); });
    on("actCodeSelectAll", [this] { entry_->Frame()->SelectAllCodes(); });
    on("actCodeClearAll", [this] { entry_->Frame()->ClearAllCodes(); });
    on("actCodeRandom", [this] { entry_->Frame()->RandomCodes(); });
    on("actCodeSmart", [this] { entry_->Frame()->SmartCodes(); });
    ConnectProjectActions();
    ConnectResultFileActions();
    ConnectPluginActions();

    const TfraChipEntry::TBetMenu& menu = entry_->BetMenu();
    connect(menu.SaveSettings, &QAction::triggered, Action("actFileSaveChipSet"), &QAction::trigger);
    connect(menu.LoadSettings, &QAction::triggered, Action("actFileLoadChipSet"), &QAction::trigger);
    connect(menu.RestoreResult, &QAction::triggered, this, [this] { RestoreUnion(); });
    connect(menu.MediaBackFill, &QAction::triggered, this, [this] {
        // The built compound bet goes into the entry.
        const std::string bet = TfrmMTTZ::MediaBackFill(this);
        if (!bet.empty()) entry_->SetEntryText(bet);
    });
    MarkNotYet(menu.StatCharts);
    MarkNotYet(menu.BetAssistant);

    connect(filters_->RunButton(), &QPushButton::clicked, Action("actFilter"), &QAction::trigger);
    connect(filters_, &TfraFilterPanel::Modified, this, [this] { ProjectChanged(); });
    connect(results_->SaveButton(), &QPushButton::clicked, Action("actSaveResult"), &QAction::trigger);
    MarkNotYet(results_->BuyButton(), results_->BuyButton()->text());
    MarkNotYet(results_->HemaiButton(), results_->HemaiButton()->text());
    connect(results_, &TfraResultList::EditRequested, this, [this] { EditBet(); });
    connect(results_, &TfraResultList::ContextMenuOpening, this, [this](bool onBet) {
        Action("actChipDeleteSelect")->setEnabled(onBet);
        Action("actChipEdit")->setEnabled(onBet);
    });
    // The same actions sit in the menu bar, where they check the row themselves.
    connect(results_->PopResult(), &QMenu::aboutToHide, this, [this] {
        Action("actChipDeleteSelect")->setEnabled(true);
        Action("actChipEdit")->setEnabled(true);
    });
}

void TfrmMain::ProjectChanged() {
    env_.Context.ProjectModified = true;
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!started_) Start();
}

void TfrmMain::Start() {
    if (started_) return;
    started_ = true;
    entry_->Frame()->InitFrame("");
    entry_->RefreshIssues();
    TProgramContext& ctx = env_.Context;
    if (ctx.IniFile && ReadBoolSetting(*ctx.IniFile, keys::AutoLoadProj) && QFileInfo::exists(Q(ctx.LastProjFile)))
        LoadProject(ctx.LastProjFile);
    entry_->InstallCallback();
    connect(entry_, &TfraChipEntry::Changed, this, [this] { ProjectChanged(); });
    entry_->IssueBox()->setFocus();
    ctx.ProjectModified = false;
    RefreshResults();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    if (!ConfirmDiscard()) {
        event->ignore();
        return;
    }
    TProgramContext& ctx = env_.Context;
    if (ctx.IniFile && ReadBoolSetting(*ctx.IniFile, keys::AutoLoadProj)) SaveProject(ctx.LastProjFile);
    event->accept();
}

void TfrmMain::Info(const std::string& text) {
    lastMessage_ = text;
    InfoBox(text, this);
}

void TfrmMain::Warn(const std::string& text) {
    lastMessage_ = text;
    WarnBox(text, this);
}

void TfrmMain::SetUndoEnabled(bool undo) {
    Action("actUnDo")->setEnabled(undo);
}

void TfrmMain::RefreshResults() {
    results_->Refresh();
    ShowCounts();
}

void TfrmMain::ShowCounts() {
    results_->CountLabel()->setText(Q(results_->CountText()));
    status_->setText(QStringLiteral("投注结果：%1 注").arg(env_.Stream.ChipTotal()));
}

bool TfrmMain::GenerateBets() {
    if (!PanelToChip(*entry_, *filters_->Method(), chip_)) {
        Warn(chip_.Message.empty() ? "对不起，原单处理条件设置错误！" : chip_.Message);
        return false;
    }
    std::int64_t count = 0;
    {
        TBusyCursor busy;
        SetUndoEnabled(env_.Undo.SaveSnapshot(env_.Stream));
        count = chip_.Generate(progress_);
        if (count >= 0) RefreshResults();
        entry_->ShowChipInfo();
        progress_->Finish();
    }
    if (count <= 0) Warn(chip_.Message);
    return count >= 0;
}

void TfrmMain::RunFilter() {
    if (filters_->DoChipBox()->isChecked() && !GenerateBets()) return;
    // Kinds that judge against past draws or odds read them for the issue bet on.
    env_.Factory.Data = {env_.Data, env_.Context.CurIssue};
    if (!filters_->BuildChain(env_.Factory)) {
        lastMessage_ = "对不起，生成过滤对象时发生错误！";
        if (env_.Context.ShowFltInfo) Info(lastMessage_);
        return;
    }
    RunChain(env_.Factory);
}

void TfrmMain::RunChain(TFilterFactory& chain) {
    const std::string before = results_->CountText();
    // A cancelled or failed expansion filters nothing.
    if (!ExpandResult()) return;
    QApplication::processEvents();
    chain.Data = {env_.Data, env_.Context.CurIssue};
    TChipStream removed(env_.Context.FltBetFile);
    bool snapshot = false;
    const TAskContinue ask = [this](const std::string& question) {
        return AskBox(question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) == QMessageBox::Yes;
    };
    TFilterRunResult result;
    {
        TBusyCursor busy;
        if (env_.Stream.ChipTotal() > 0 && chain.Count() > 0) snapshot = env_.Undo.SaveSnapshot(env_.Stream);
        result = qdg::RunFilter(env_.Stream, chain, removed, before, progress_, ask);
        progress_->Finish();
    }
    if (snapshot) SetUndoEnabled(true);
    RefreshResults();
    lastMessage_ = result.Text;
    // A failed write is always told, whatever the settings say.
    if (!result.Status)
        Warn(result.Text);
    else if (env_.Context.ShowFltInfo)
        Info(result.Text);
}

void TfrmMain::OpenValidation(int mode) {
    env_.Factory.Data = {env_.Data, env_.Context.CurIssue};
    if (!filters_->BuildChain(env_.Factory)) {
        Warn("对不起，生成过滤对象时发生错误！");
        return;
    }
    const TAskContinue ask = [this](const std::string& question) {
        return AskBox(question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) == QMessageBox::Yes;
    };
    if (!env_.Factory.PrepareAll(ask)) return;
    TfrmReportBase* window = nullptr;
    if (mode == 3) {
        if (!hisValidate_) hisValidate_ = new TfrmHisFltValidate(this, env_.Factory);
        hisValidate_->FillIssues();
        window = hisValidate_;
    } else {
        if (!validate_) validate_ = new TfrmFltValidate(this, env_.Factory, env_.Stream);
        validate_->SetMode(mode);
        window = validate_;
    }
    window->show();
    window->raise();
    window->activateWindow();
}

bool TfrmMain::AskExpand() {
    if (env_.Stream.FsCount() <= 0) return true;
    if (AskBox("执行该操作前需要执行分解复式操作，继续吗？", QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
               this) != QMessageBox::Yes)
        return false;
    return ExpandResult();
}

bool TfrmMain::SnapshotSingles() {
    SetUndoEnabled(env_.Undo.SaveSnapshot(env_.Stream));
    return ExpandResult();
}

void TfrmMain::OpenBatch(bool ofBatches) {
    TfrmBaseBatchFlt*& window = ofBatches ? batBatFlt_ : batchFlt_;
    if (!window) {
        if (ofBatches)
            window = new TfrmBatBatFlt(this, env_.Stream, env_.Factory.Env());
        else
            window = new TfrmBatchFlt(this, env_.Stream, env_.Factory.Env());
        window->BeforeRun = [this] { SetUndoEnabled(env_.Undo.SaveSnapshot(env_.Stream)); };
        window->ResultsChanged = [this] { RefreshResults(); };
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void TfrmMain::ShowSettings() {
    TfrmConfig dialog(env_.Context, &env_.Undo, this);
    dialog.exec();
}

} // namespace qdg::ui
