#pragma once

#include "bets/Chip.h"

#include <QMainWindow>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;

namespace qdg {
class TChipStream;
class TFilterFactory;
class TProgramContext;
class TUnDoList;
class TdmLottery;
class TPluginRegistry;
class TWorkbench;
} // namespace qdg

namespace qdg::ui {

class TfrmBaseBatchFlt;
class TfrmFltValidate;
class TfrmHisFltValidate;
class TfrmBacktest;

class TfraChipEntry;
class TfraFilterPanel;
class TfraResultList;
class TOnlineActions;
class TProjectActions;
class TResultActions;
class TToolActions;
class TfrmProgress;
class TBoxQuestions;

// What the main window works on; all owned by main() and alive as long as the window.
struct TMainEnv {
    TProgramContext& Context;
    TChipStream& Stream;
    TUnDoList& Undo;
    TFilterFactory& Factory;
    TdmLottery* Data = nullptr;
    // The use-cases over Data and the context's settings, asking through the
    // main window's boxes; made by the window itself.
    TWorkbench* Bench = nullptr;
};

// The main window: bet entry, method panel and filters on the left, the
// result list on the right; every action of the workflow. Result operations
// live in MainResults.cpp, projects in MainProjects.cpp.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(TMainEnv env, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The downloads, the news line, the update check and the purchases.
    TOnlineActions* Online() const { return online_; }
    // The statistics windows, data tools and desktop tools.
    TToolActions* Tools() const { return tools_; }

    // Runs what the window does when first shown (issues, last project,
    // callbacks); show() calls it once.
    void Start();
    // A file given to the program (its command line, a double click, a later
    // start handing it over): a project (.zcp) is loaded, a bet stream (.zsf)
    // becomes the results, filter settings (.flt) open their kind's dialog on
    // its row. Each after the question its menu entry asks.
    void OpenFile(const std::string& file);
    // Whether qdg opens such a file (by its extension).
    static bool OpensFile(const std::string& file);

    // The workflow (each also an action).
    bool GenerateBets(); // "投注" F5
    void RunFilter();    // "过滤" F6
    // Runs a chain over the current bets (the main one, or the media dialog's batch).
    void RunChain(TFilterFactory& chain);
    // Undo, result files, shrinks, sorting and editing of the results.
    TResultActions* ResultTools() const { return resultTools_; }

    // The project files, recent projects and filter models.
    TProjectActions* Projects() const { return projects_; }
    void NewProject();
    void ClearFilters(); // asks first

    void ShowSettings();

    QLabel* StatusLabel() const { return status_; }

    TfraChipEntry* Entry() const { return entry_; }
    TfraFilterPanel* Filters() const { return filters_; }
    TfraResultList* Results() const { return results_; }
    TfrmProgress* Progress() const { return progress_; }
    // Actions by their design name ("actChip", "actFilter", ...).
    QAction* Action(const char* name) const;
    // The text of the last result message (for tests and the status line).
    const std::string& LastMessage() const { return lastMessage_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Ctrl+Z and Ctrl+Shift+Z undo and redo the results wherever the focus
    // is, unless a text box holds typing to undo or redo.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A menu entry whose handler is a member of `T` (the window or one of its controllers).
    template <class T> struct TMenuEntryOf;
    using TMenuEntry = TMenuEntryOf<TfrmMain>;
    void BuildMenus();
    QAction* AddAction(QMenu* menu, const char* name, const char* caption, const QKeySequence& key = {});
    // The entries of a menu table, each connected to its handler.
    template <class T, std::size_t N> void AddEntries(QMenu* menu, const TMenuEntryOf<T> (&entries)[N], T* target);
    void ConnectActions();
    void ConnectPluginActions();
    // Handlers of the menu entries that ask for a file or open a tool.
    void GenerateBetsEntry(); // the entries' handlers return nothing
    void ExitProgram();
    void ShowHelp();
    void ShowAbout();
    void InputCodes();
    void SelectAllCodes();
    void ClearAllCodes();
    void RandomCodes();
    void SmartCodes();
    void OpenBatchOfProjects();
    void OpenBatchOfBatches();
    void ManagePlugins();
    void OpenRandSelect();
    void OpenResultAdjust();
    void OpenDelPosRepeat();
    void OpenRecall();
    void ShowCodeStat();
    // "总容错助手": the chain's total over past draws; an accepted range becomes the total tolerance.
    void OpenTotalAide();
    void OpenHitQuery();
    void OpenValidate26();
    std::unique_ptr<TPluginRegistry> MakeRegistry() const;
    // A plug-in row's button: the plug-in's own dialog over this window.
    bool EditPluginSettings(const std::string& name, const std::string& library, std::string& settings);
    void RunFunctionPlugin(const std::string& library);
    // "比赛信息维护": the program's own function library on the database; the
    // names the entry shows are read again afterwards.
    void RunFixtureDesk();
    // "过滤校验" in mode 0..3 on the chain of the rows, prepared first.
    void OpenValidation(int mode);
    // The rows' chain built afresh and prepared (asking about filters that
    // cannot be); null when refused, said why.
    std::shared_ptr<TFilterFactory> PreparedCopy();
    // "策略回测" on the chain of the rows and the entry's bets.
    void OpenBacktest();
    // The entry's bets by the chosen method, counted per line, without
    // touching the results; false with the reason said.
    bool ProjectSpace(std::vector<std::uint32_t>& space);
    // An undo point, then the results as single bets (the tools that work bet
    // by bet); false when the expansion was cancelled or failed (said why).
    bool SnapshotSingles();
    // Tools that need single bets: with compound records, asks and expands.
    // False when declined, cancelled or failed (said why).
    bool AskExpand();
    // "批量过滤" (projects) and "批量批量过滤" (batch files).
    void OpenBatch(bool ofBatches);
    // The results kept from one run of the program to the next.
    std::string LastResultFile() const;
    // At exit: keeps the results for the next start (with the last project),
    // or asks before they go. False when the user stays.
    bool KeepOrDropResults();
    void Info(const std::string& text);
    void Warn(const std::string& text);
    // True when `st` is a success; a failure is said as `what` and its reason,
    // a cancel says nothing.
    bool Succeeded(const TStatus& st, const std::string& what);
    // Turns the rows' chain into a prepared run and shows its result.
    void RunChain();
    void ProjectChanged();

    TMainEnv env_;
    std::unique_ptr<TBoxQuestions> questions_;
    std::unique_ptr<TWorkbench> bench_;
    bool installedBench_ = false; // bench_ is the session's
    TChip chip_;
    TfraChipEntry* entry_;
    TfraFilterPanel* filters_;
    TfraResultList* results_;
    TProjectActions* projects_ = nullptr; // children of the window
    TOnlineActions* online_ = nullptr;
    TToolActions* tools_ = nullptr;
    TResultActions* resultTools_ = nullptr;
    TfrmProgress* progress_;
    QLabel* status_;
    std::map<std::string, QAction*> actions_;
    std::string lastMessage_;
    bool started_ = false;
    std::unique_ptr<TPluginRegistry> registry_;
    TfrmFltValidate* validate_ = nullptr;
    TfrmHisFltValidate* hisValidate_ = nullptr;
    TfrmBacktest* backtest_ = nullptr;
    TfrmBaseBatchFlt* batchFlt_ = nullptr;
    TfrmBaseBatchFlt* batBatFlt_ = nullptr;
    TfrmFltValidate* mediaValidate_ = nullptr;
    std::shared_ptr<TFilterFactory> mediaChain_;
};

} // namespace qdg::ui
