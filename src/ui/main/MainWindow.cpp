/*
 * Builds the program's main window and routes its work: the bet entry and filter panel sit on the
 * left of a splitter, the result list on the right, and a status bar below. Menu work goes to four
 * helper objects (result, project, online and tool actions) made in the constructor, which share
 * the bet stream, the chip builder chip_, the progress window and the status label with this
 * window. A run goes from the entry and method settings through GenerateBets into the stream.
 * RunFilter then builds a filter chain from the panel rows, and RunChain passes the stream through
 * the workbench after saving an undo point. Start runs once, on the first show, to restore the
 * last project and results; closeEvent decides whether they are kept for the next start.
 */
#include "ui/main/MainWindow.h"
#include "ui/main/OnlineActions.h"
#include "ui/main/ProjectActions.h"
#include "ui/main/ResultActions.h"
#include "ui/main/ToolActions.h"

#include "core/TextFiles.h"
#include "filters/FilterValidation.h"
#include "plugins/PluginRegistry.h"
#include "ui/stats/CodeStat.h"
#include "ui/stats/MediaStat.h"
#include "ui/tools/ResultToolDialogs.h"
#include "ui/validation/BacktestWindow.h"
#include "ui/validation/BatchFlt.h"
#include "ui/validation/FltValidate.h"
#include "ui/validation/ResultQuery.h"
#include "ui/validation/Validate26.h"

#include "bets/ChipStream.h"
#include "bets/UnDoList.h"
#include "config/ExtIniFile.h"
#include "config/LotteryInit.h"
#include "core/AChipFunc.h"
#include "core/ProgramContext.h"
#include "core/TextUtil.h"
#include "filters/FilterFactory.h"
#include "filters/FilterKinds.h"
#include "ui/bets/FsKeepSet.h"
#include "ui/bets/MethodDialogs.h"
#include "ui/config/SettingsWindow.h"
#include "ui/core/BoxQuestions.h"
#include "ui/core/BusyCursor.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/MainRequests.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/ProgressWindow.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "ui/core/WindowGeometry.h"
#include "ui/data/LotteryDataWindow.h"
#include "ui/entry/ChipEntry.h"
#include "ui/entry/ChipFrames.h"
#include "ui/entry/MethodPanel.h"
#include "ui/filters/CommFilterFrame.h"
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
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <filesystem>
#include <tuple>

namespace qdg::ui {

// The workbench is handed *questions_ and the plugin, filter, download and data folders; chip_
// writes into the shared bet stream and reads its matrices from the resources' Matrix folder.
TfrmMain::TfrmMain(TMainEnv env, QWidget* parent)
    : QMainWindow(parent), env_(env), questions_(std::make_unique<TBoxQuestions>(this)),
      bench_(std::make_unique<TWorkbench>(env.Data, env.Context,
                                          TWorkbenchPlaces{env.Context.Plugins(), env.Context.DataDir + "Com/Flt/",
                                                           env.Context.DataDir + "Download/", env.Context.DataDir},
                                          *questions_)),
      chip_(env.Stream, env.Context.Resources() + "Matrix/") {
    // Set before any helper below is given env_, so each of them reaches this window's workbench.
    env_.Bench = bench_.get();
    // The session every window of this run reaches (one installed before, a test's, stays).
    if (TWorkbench* before = InstallBench(bench_.get()))
        InstallBench(before);
    else
        installedBench_ = true;
    setObjectName(QStringLiteral("frmMain"));
    RememberGeometry(this);
    // Requests of the other windows; the connections end with this window.
    TMainRequests& requests = TMainRequests::Instance();
    // Chains sent from other windows take the same path as the main run button, with its
    // expansion, undo point and result refresh.
    connect(&requests, &TMainRequests::RunChain, this, [this](TFilterFactory& chain) { RunChain(chain); });
    connect(&requests, &TMainRequests::ShowBetAssistant, this, [this](int index) { tools_->ShowBetAssistant(index); });
    // The chain is kept in mediaChain_ because the validator's report callback reads it on every
    // run; a later request replaces it, so an open window reports with the newest chain.
    connect(&requests, &TMainRequests::ValidateMediaChain, this, [this](std::shared_ptr<TFilterFactory> chain) {
        mediaChain_ = std::move(chain);
        // The window is made once and reused; its callback dereferences mediaChain_ when it runs,
        // not the chain received here.
        if (!mediaValidate_)
            mediaValidate_ = new TfrmBatZsmFltValidate(
                this, env_.Stream,
                [this](TChipStream& bets, bool showAll, const std::string& file, TProgress* progress) {
                    return TFilterValidation::WriteMediaBatchReport(bets, *mediaChain_, showAll, file, progress);
                });
        mediaValidate_->SetMode(1);
        mediaValidate_->show();
        mediaValidate_->raise();
    });
    setWindowTitle(Q(std::string(kApplicationTitle) + " - " + kMainCaption));
    // One progress window serves bet generation, filtering and the bet-space count.
    progress_ = new TfrmProgress(this);

    auto* central = new QWidget(this);
    auto* outer = new QHBoxLayout(central);
    auto* splitter = new QSplitter(Qt::Horizontal, central);
    // One level of scrolling: each page of the filter panel scrolls on its
    // own when the screen is short (768 or 720 pixels), while the entry, the
    // total tolerance and the run buttons stay in view.
    auto* left = new QWidget(splitter);
    left->setObjectName(QStringLiteral("sbxLeft"));
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    entry_ = new TfraChipEntry(left);
    entry_->setObjectName(QStringLiteral("pnlChip"));
    filters_ = new TfraFilterPanel(left);
    leftLayout->addWidget(entry_);
    // The stretch of 1 gives the filter panel all spare height, so the entry keeps its own size.
    leftLayout->addWidget(filters_, 1);
    results_ = new TfraResultList(env_.Stream, splitter);
    results_->setObjectName(QStringLiteral("pnlResult"));
    splitter->addWidget(left);
    splitter->addWidget(results_);
    // Spare width is split 3:2 between the entry side and the results.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    outer->addWidget(splitter);
    setCentralWidget(central);
    status_ = new QLabel(this);
    statusBar()->addWidget(status_, 1);

    // The panel turns a stored row into settings text and back through the shared filter factory;
    // StoreRow first converts the text lines to their stored form.
    filters_->ResolveRow = [this](const std::string& row) { return env_.Factory.ResolveSettings(row); };
    filters_->StoreRow = [this](const std::string& settings, const std::string& kind) {
        return env_.Factory.StoreSettings(TFilter::LinesToStored(settings), kind);
    };
    // Each editor key of the method frame opens its settings dialog through that dialog's static
    // Edit.
    filters_->Method()->SetEditor(TfraChipMethod::EditJDSS, &TfrmFsKeepSet::Edit);
    filters_->Method()->SetEditor(TfraChipMethod::EditFZDT, &TfrmFZDTSet::Edit);
    filters_->Method()->SetEditor(TfraChipMethod::EditFZDJ, &TfrmFZDJSet::Edit);
    filters_->Method()->SetEditor(TfraChipMethod::EditCoolImmit, &TfrmCoolImmit::Edit);
    // resultTools_ looks actions up by name through Action, so it can enable menu entries once
    // BuildMenus has made them; the last callback only records a text in lastMessage_ without
    // showing a box.
    resultTools_ = new TResultActions(
        this, env_, chip_, entry_, results_, progress_, status_, [this](const char* name) { return Action(name); },
        [this](const std::string& text, bool warning) {
            if (warning)
                Warn(text);
            else
                Info(text);
        },
        [this](const std::string& text) { lastMessage_ = text; });
    // The results' chance under the issue's odds, after their count.
    auto* chance = new QLabel(this);
    chance->setObjectName(QStringLiteral("lblChance"));
    statusBar()->addWidget(chance);
    resultTools_->SetChanceLabel(chance);
    // Changing the issue recomputes the chance, since the odds belong to the issue.
    entry_->AfterIssueChanged = [this] { resultTools_->ShowChance(); };
    projects_ = new TProjectActions(this, env_, chip_, entry_, filters_, [this](const std::string& text, bool warning) {
        if (warning)
            Warn(text);
        else
            Info(text);
    });
    // Online purchases first expand compound bets into singles through the result actions; their
    // problems are always shown as warnings.
    online_ = new TOnlineActions(
        this, env_, entry_, results_, [this] { return resultTools_->ExpandResult(); },
        [this](const std::string& text) { Warn(text); });
    tools_ = new TToolActions(this, env_.Data, [this](const std::string& text, bool warning) {
        if (warning)
            Warn(text);
        else
            Info(text);
    });
    // ConnectActions looks up by name the actions that BuildMenus registers in actions_, so the
    // menus must exist first.
    BuildMenus();
    ConnectActions();
    // A first start fits the available screen (a 1280x720 one too), the
    // window manager's frame included; later starts come back as the user
    // left the window.
    FitFirstSize(this, 1240, 760);
    // Centres the window horizontally at the top of the available area; for example a
    // 1280-pixel-wide area and a 1260-pixel frame give an offset of 10, and the max keeps a frame
    // wider than the screen at the left edge.
    if (const QScreen* s = screen()) {
        const QRect avail = s->availableGeometry();
        move(avail.topLeft() + QPoint(std::max(0, (avail.width() - frameGeometry().width()) / 2), 0));
    }
    // Installed on the whole application, so shortcut overrides of every widget pass through
    // eventFilter.
    qApp->installEventFilter(this);
    // Menus show the tooltips of their entries (what is not available yet says so).
    for (QMenu* m : findChildren<QMenu*>())
        m->setToolTipsVisible(true);
}

namespace {
// Lower-cases ASCII letters only, so ".ZCP" becomes ".zcp"; a file without an extension gives an
// empty string, which matches none of the known kinds.
std::string LowerExtension(const std::string& file) {
    std::string ext = std::filesystem::path(file).extension().string();
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext;
}
} // namespace

// Accepts exactly the three extensions that OpenFile handles.
bool TfrmMain::OpensFile(const std::string& file) {
    const std::string ext = LowerExtension(file);
    return ext == ".zcp" || ext == ".zsf" || ext == ".flt";
}

// Dispatches by extension: projects go to the project actions, result files replace the current
// results, filter files fill their row of the panel, and anything else is refused with a warning.
void TfrmMain::OpenFile(const std::string& file) {
    const std::string ext = LowerExtension(file);
    if (ext == ".zcp") {
        projects_->OpenProjectFile(file);
    } else if (ext == ".zsf") {
        // The result file is loaded only when the user agrees to replace the current results.
        if (resultTools_->ConfirmReplace("调出投注结果", false)) resultTools_->LoadResult(file);
    } else if (ext == ".flt") {
        // The file names its kind: the first filter of its "过滤" section.
        TExtIniFile flt(file);
        TSettingsBase::TEntries entries;
        if (flt.LoadStatus()) flt.ReadEntries("过滤", entries);
        // Only the first entry counts: its key must name a known kind that has a row of the panel
        // (Row of 1 or more), and its value must hold more than white space.
        const TFilterKind* kind = entries.empty() ? nullptr : FindKind(entries.front().first);
        if (!kind || kind->Row < 1 || TrimView(entries.front().second).empty()) {
            // An empty section can't be opened at all; a kind without a panel row is pointed to
            // its own settings dialog.
            WarnBox("对不起，“" + file + "”不是主窗口过滤条件行的过滤设置文件，" +
                        (entries.empty() ? std::string("无法调出。")
                                         : "请在“" + entries.front().first + "”的设置对话框中用“调出”打开。"),
                    this);
            return;
        }
        filters_->EditRowWith(kind->Row, entries.front().second);
    } else {
        WarnBox("对不起，qdg 打不开这种文件：" + file, this);
    }
}

TfrmMain::~TfrmMain() {
    // Only the window that installed its workbench removes it; one installed earlier stays in
    // place.
    if (installedBench_) InstallBench(nullptr);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool undo = key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Z);
        const bool redo = key->keyCombination() == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z);
        auto* edit = qobject_cast<QLineEdit*>(watched);
        // Only Ctrl+Z and Ctrl+Shift+Z typed into a line edit of this window are looked at; every
        // other event goes on as usual.
        if ((undo || redo) && edit && edit->window() == this) {
            // Not consumed by the box: the shortcut goes to the results' actions.
            const bool typing = undo ? edit->isUndoAvailable() : edit->isRedoAvailable();
            // Returning true keeps the override from the line edit, so the box does not claim the
            // key and the window's undo or redo shortcut fires; when the box has a step of its own
            // the event goes on and the box undoes the typing.
            if (!typing) return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Gives null for a name BuildMenus did not register, so each name used with -> below must exist.
QAction* TfrmMain::Action(const char* name) const {
    auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

void TfrmMain::ConnectActions() {
    ConnectPluginActions();
    // The filter panel's model buttons are the menu's entries.
    for (const auto& [button, action] :
         {std::pair{"btnAddToModel", "actAddToModel"}, std::pair{"btnFltModel", "actFltModel"}})
        connect(filters_->findChild<QPushButton*>(QString::fromUtf8(button)), &QPushButton::clicked, Action(action),
                &QAction::trigger);

    const TfraChipEntry::TBetMenu& menu = entry_->BetMenu();
    // The bet menu's save and load entries forward to the file menu's actions.
    connect(menu.SaveSettings, &QAction::triggered, Action("actFileSaveChipSet"), &QAction::trigger);
    connect(menu.LoadSettings, &QAction::triggered, Action("actFileLoadChipSet"), &QAction::trigger);
    connect(menu.RestoreResult, &QAction::triggered, this, [this] { resultTools_->RestoreUnion(); });
    connect(menu.MediaBackFill, &QAction::triggered, this, [this] {
        // The built compound bet goes into the entry.
        const std::string bet = TfrmMTTZ::MediaBackFill(this);
        // An empty text means nothing was built, and the entry is left as it was.
        if (!bet.empty()) entry_->SetEntryText(bet);
    });
    connect(menu.StatCharts, &QAction::triggered, tools_, &TToolActions::ShowHisStat);
    connect(menu.BetAssistant, &QAction::triggered, tools_, &TToolActions::OpenBetAssistant);
    // Ctrl+F1 belongs to the main menu's entry; the bet menu only shows it (two owners make the key ambiguous).
    menu.BetAssistant->setShortcutContext(Qt::WidgetShortcut);

    // The run button triggers actFilter, and every change of the panel marks the project as
    // modified.
    connect(filters_->RunButton(), &QPushButton::clicked, Action("actFilter"), &QAction::trigger);
    connect(filters_, &TfraFilterPanel::Modified, this, [this] { ProjectChanged(); });
    connect(results_->SaveButton(), &QPushButton::clicked, Action("actSaveResult"), &QAction::trigger);
    connect(filters_, &TfraFilterPanel::TotalAideRequested, this, &TfrmMain::OpenTotalAide);
    connect(results_->BuyButton(), &QPushButton::clicked, online_, &TOnlineActions::BuyOnBehalf);
    connect(results_->HemaiButton(), &QPushButton::clicked, online_, &TOnlineActions::JointPurchase);
    connect(results_, &TfraResultList::EditRequested, resultTools_, &TResultActions::EditBet);
    // Opening the popup over a bet enables delete and edit; elsewhere both are disabled so the
    // popup offers nothing to act on.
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
    // Only sets the flag; Start clears it once its restore is done.
    env_.Context.ProjectModified = true;
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // started_ stays true after the first call, so later shows do nothing.
    if (!started_) Start();
}

void TfrmMain::Start() {
    // Also guards direct calls made after the window was shown.
    if (started_) return;
    started_ = true;
    entry_->Frame()->InitFrame("");
    entry_->RefreshIssues();
    TProgramContext& ctx = env_.Context;
    // With auto-load on and the last project file present, the project is loaded; a failure is
    // reported and the start goes on.
    if (ctx.IniFile && ReadBoolSetting(*ctx.IniFile, keys::AutoLoadProj) && QFileInfo::exists(Q(ctx.LastProjFile)))
        if (const TStatus st = projects_->LoadProject(ctx.LastProjFile); !st)
            Warn("上次的投注方案未能调出。\r\n" + st.Message());
    // The entry's Changed is connected only after the project has loaded, so loading does not mark
    // the project modified; the panel's own Modified is already connected, which is why the flag
    // is cleared below.
    entry_->InstallCallback();
    connect(entry_, &TfraChipEntry::Changed, this, [this] { ProjectChanged(); });
    entry_->IssueBox()->setFocus();
    ctx.ProjectModified = false;
    // The results of the last run come back with its project.
    if (QFileInfo::exists(Q(LastResultFile())) && env_.Stream.ChipTotal() == 0) {
        if (TStatus st = env_.Stream.LoadRaw(LastResultFile()); !st)
            Warn("上次的投注结果无法恢复：" + st.Message());
        else if (!env_.Stream.LastWarning().empty())
            Warn("上次的投注结果：" + env_.Stream.LastWarning());
    }
    // Refreshed in every case, so the list matches the stream even when nothing was loaded.
    resultTools_->RefreshResults();
}

std::string TfrmMain::LastResultFile() const {
    // DataDir is joined without a separator, so it must end with one.
    return env_.Context.DataDir + "LastResult.zsf";
}

// Returns whether the exit may go on. With auto-load off the file of last results is removed, and
// exit is allowed when the stream is empty, the results were saved or the user says Yes; with it
// on, an empty stream removes the file, otherwise the stream is saved raw and the user is asked
// only when that save fails.
bool TfrmMain::KeepOrDropResults() {
    TProgramContext& ctx = env_.Context;
    const bool keep = ctx.IniFile && ReadBoolSetting(*ctx.IniFile, keys::AutoLoadProj);
    if (!keep) {
        (void)RemoveWorkingFile(LastResultFile()); // gone or not, the exit goes on
        return !env_.Stream.CheckNotEmpty() || resultTools_->ResultsSaved() ||
               AskBox("当前投注结果没有保存，退出后将被清除。确实要退出吗？", QMessageBox::Yes | QMessageBox::No,
                      QMessageBox::No, this) == QMessageBox::Yes;
    }
    if (!env_.Stream.CheckNotEmpty()) {
        (void)RemoveWorkingFile(LastResultFile()); // gone or not, the exit goes on
        return true;
    }
    const TStatus saved = env_.Stream.SaveRaw(LastResultFile());
    return saved || AskBox("当前投注结果无法保留到下次启动：" + saved.Message() + "\r\n确实要退出吗？",
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) == QMessageBox::Yes;
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // The project is confirmed first, then the results; either refusal cancels the close and
    // leaves everything as it was.
    if (!projects_->ConfirmDiscard()) {
        event->ignore();
        return;
    }
    if (!KeepOrDropResults()) {
        event->ignore();
        return;
    }
    TProgramContext& ctx = env_.Context;
    // The project is saved for the next start only after both checks passed; a failed save warns
    // but does not stop the close.
    if (ctx.IniFile && ReadBoolSetting(*ctx.IniFile, keys::AutoLoadProj))
        Succeeded(projects_->SaveProject(ctx.LastProjFile), "当前投注方案无法保留到下次启动！");
    event->accept();
}

// Info and Warn both record the text in lastMessage_ before showing it.
void TfrmMain::Info(const std::string& text) {
    lastMessage_ = text;
    InfoBox(text, this);
}

void TfrmMain::Warn(const std::string& text) {
    lastMessage_ = text;
    WarnBox(text, this);
}

bool TfrmMain::Succeeded(const TStatus& st, const std::string& what) {
    return SucceededOr(st, what, [this](const std::string& text) { Warn(text); });
}

bool TfrmMain::GenerateBets() {
    // Turns the entry and method settings into chip_; a failure without a message of its own gets
    // a generic one.
    if (!PanelToChip(*entry_, *filters_->Method(), chip_)) {
        Warn(chip_.Message.empty() ? "对不起，原单处理条件设置错误！" : chip_.Message);
        return false;
    }
    if (!resultTools_->ConfirmReplace("投注", true)) return false;
    std::int64_t count = 0;
    {
        TBusyCursor busy;
        // The undo point is taken before generation, so the previous results stay one undo away.
        resultTools_->SaveUndoPoint();
        count = chip_.Generate(progress_);
        // A negative count means failure and leaves the list alone; a count of 0 still refreshes
        // and returns true, but warns with chip_.Message, as a failure does.
        if (count >= 0) resultTools_->RefreshResults();
        if (count >= 0) resultTools_->NoteProduced();
        entry_->ShowChipInfo();
        // Finished inside the busy scope, so the progress window closes before any warning box
        // appears.
        progress_->Finish();
    }
    if (count <= 0) Warn(chip_.Message);
    return count >= 0;
}

void TfrmMain::RunFilter() {
    // An inverted range would remove every bet: refused before anything runs.
    if (const std::string why = filters_->Common()->RangeProblem(); !why.empty()) {
        Warn(why);
        return;
    }
    // With the generate box ticked, bets are first made from the entry; a refused or failed
    // generation stops the run.
    if (filters_->DoChipBox()->isChecked() && !GenerateBets()) return;
    // Kinds that judge against past draws or odds read them for the issue bet on.
    env_.Factory.Data = {env_.Data, env_.Context.CurIssue};
    // A build failure is always recorded in lastMessage_ but shown only when ShowFltInfo is set.
    if (!filters_->BuildChain(env_.Factory)) {
        lastMessage_ = "对不起，生成过滤对象时发生错误！";
        if (env_.Context.ShowFltInfo) Info(lastMessage_);
        return;
    }
    RunChain(env_.Factory);
}

void TfrmMain::RunChain(TFilterFactory& chain) {
    // Taken before the expansion and handed to the workbench together with the run.
    const std::string before = results_->CountText();
    // A cancelled or failed expansion filters nothing.
    if (!resultTools_->ExpandResult()) return;
    QApplication::processEvents();
    // Set here as well, since chains from other windows reach this method without it.
    chain.Data = {env_.Data, env_.Context.CurIssue};
    // Bets removed by the filters are written to FltBetFile; the run stops if that file can't be
    // opened.
    TChipStream removed(env_.Context.FltBetFile);
    if (!Succeeded(removed.OpenStatus(), "对不起，过滤结果文件无法打开！")) return;
    bool snapshot = false;
    TFilterRunResult result;
    {
        TBusyCursor busy;
        // An undo point is taken only when there are bets and at least one filter; undo is
        // switched on after the run, and only when a snapshot was taken.
        if (env_.Stream.ChipTotal() > 0 && chain.Count() > 0) snapshot = resultTools_->SaveUndoPoint(false);
        result = bench_->Filter(env_.Stream, chain, removed, before, progress_).Run;
        progress_->Finish();
    }
    if (snapshot) resultTools_->SetUndoEnabled(true);
    resultTools_->RefreshResults();
    if (result.Status) resultTools_->NoteProduced();
    lastMessage_ = result.Text;
    // A failed write is always told, whatever the settings say.
    if (!result.Status)
        Warn(result.Text);
    else if (env_.Context.ShowFltInfo)
        Info(result.Text);
}

// Counts the bet space of the current entry without touching the result stream: the bets go to an
// in-memory stream through a local chip.
bool TfrmMain::ProjectSpace(std::vector<std::uint32_t>& space) {
    TChipStream bets(TBlockFile::InMemory());
    TChip chip(bets, env_.Context.Resources() + "Matrix/");
    if (!PanelToChip(*entry_, *filters_->Method(), chip)) {
        Warn(chip.Message.empty() ? "对不起，原单处理条件设置错误！" : chip.Message);
        return false;
    }
    TStatus counted;
    {
        TBusyCursor busy;
        counted = TWorkbench::BetSpace(chip, space, progress_);
        progress_->Finish();
    }
    // Bets that cannot be made say why as it stands; a failed count, what failed and why.
    if (counted.Kind() == TErrorKind::Format) {
        Warn(counted.Message());
        return false;
    }
    return Succeeded(counted, "对不起，投注生成失败！");
}

void TfrmMain::OpenBacktest() {
    // Made once; its callbacks build chains from the current panel rows and count the bet space
    // through ProjectSpace each time they run.
    if (!backtest_)
        backtest_ = new TfrmBacktest(
            this, *bench_, env_.Factory.Env(),
            [this](TFilterFactory& chain) {
                // Prepared by the back-test itself, for past issues.
                chain.Data = {env_.Data, env_.Context.CurIssue};
                if (filters_->BuildChain(chain)) return true;
                Warn("对不起，生成过滤对象时发生错误！");
                return false;
            },
            [this](std::vector<std::uint32_t>& space) { return ProjectSpace(space); });
    // Refilled on every open, so the list of issues follows the data.
    backtest_->FillIssues();
    backtest_->show();
    backtest_->raise();
    backtest_->activateWindow();
}

// Returns a fresh chain built from the panel rows, or null when building fails or Prepare returns
// a non-empty result; that result is not shown here.
std::shared_ptr<TFilterFactory> TfrmMain::PreparedCopy() {
    auto chain = std::make_shared<TFilterFactory>(env_.Factory.Env());
    chain->Data = {env_.Data, env_.Context.CurIssue};
    if (!filters_->BuildChain(*chain)) {
        Warn("对不起，生成过滤对象时发生错误！");
        return nullptr;
    }
    return bench_->Prepare(*chain).empty() ? chain : nullptr;
}

void TfrmMain::OpenValidation(int mode) {
    // Each window validates a chain of its own, prepared now: the rows may
    // change and the main run rebuild its chain while the window stays open.
    std::shared_ptr<TFilterFactory> chain = PreparedCopy();
    if (!chain) return;
    TfrmReportBase* window = nullptr;
    // Mode 3 opens the history validator; every other mode shares one validator window and sets
    // its mode.
    if (mode == 3) {
        if (!hisValidate_) {
            hisValidate_ = new TfrmHisFltValidate(this, chain);
            hisValidate_->OpenBacktest = [this] { OpenBacktest(); };
        }
        // Each open hands over the newly prepared chain, replacing the one given when the window
        // was made.
        hisValidate_->SetChain(chain);
        hisValidate_->FillIssues();
        window = hisValidate_;
    } else {
        if (!validate_) validate_ = new TfrmFltValidate(this, chain, env_.Stream);
        validate_->SetChain(chain);
        validate_->SetMode(mode);
        window = validate_;
    }
    window->show();
    window->raise();
    window->activateWindow();
}

bool TfrmMain::AskExpand() {
    // Without compound bets nothing needs expanding; otherwise the user must agree first, with No
    // as the default.
    if (env_.Stream.FsCount() <= 0) return true;
    if (AskBox("执行该操作前需要执行分解复式操作，继续吗？", QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
               this) != QMessageBox::Yes)
        return false;
    return resultTools_->ExpandResult();
}

// Saves an undo point, then expands compound bets; the expansion's outcome is returned.
bool TfrmMain::SnapshotSingles() {
    resultTools_->SaveUndoPoint();
    return resultTools_->ExpandResult();
}

void TfrmMain::OpenBatch(bool ofBatches) {
    // A reference to the member, so the window made below is stored in the right one of the two.
    TfrmBaseBatchFlt*& window = ofBatches ? batBatFlt_ : batchFlt_;
    if (!window) {
        if (ofBatches)
            window = new TfrmBatBatFlt(this, env_.Stream, env_.Factory.Env());
        else
            window = new TfrmBatchFlt(this, env_.Stream, env_.Factory.Env());
        // Each batch run saves an undo point first and refreshes the list afterwards.
        window->BeforeRun = [this] { resultTools_->SaveUndoPoint(); };
        window->ResultsChanged = [this] { resultTools_->RefreshResults(); };
    }
    window->show();
    window->raise();
    window->activateWindow();
}

void TfrmMain::ShowSettings() {
    // Modal; the dialog gets the context and the undo list.
    TfrmConfig dialog(env_.Context, &env_.Undo, this);
    dialog.exec();
}

void TfrmMain::NewProject() {
    // The project is confirmed first, then the results; either refusal leaves everything as it
    // was.
    if (!projects_->ConfirmDiscard()) return;
    if (!resultTools_->ConfirmReplace("新建投注方案", false)) return;
    entry_->Frame()->ClearAllCodes();
    filters_->ClearAllRows();
    // The results go, but stay one undo away.
    resultTools_->SaveUndoPoint();
    const TStatus cleared = env_.Stream.Clear();
    resultTools_->RefreshResults();
    // The clear's status is reported after the list shows the emptied stream; the new project then
    // counts as unmodified.
    Succeeded(cleared, "对不起，投注结果保存失败！");
    env_.Context.ProjectModified = false;
}

void TfrmMain::ClearFilters() {
    // Asks first with No as the default; only Yes clears the rows.
    if (AskBox("确实要清空当前全部过滤条件吗？", QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) ==
        QMessageBox::Yes)
        filters_->ClearAllRows();
}

} // namespace qdg::ui
