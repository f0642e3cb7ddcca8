#pragma once

#include "core/Status.h"
#include "stats/LineChance.h"

#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QAction;
class QLabel;
class QMainWindow;

namespace qdg {
class TChip;
}

namespace qdg::ui {

struct TMainEnv;
class TfraChipEntry;
class TfraResultList;
class TfrmProgress;

// The result side of the main window: undo and redo, result files,
// shrinking and the coverage report, sorting, combining and expanding, and
// editing the bets of the result list, with the counts shown after every
// change. The "结果" menu and the list's buttons run these; the window keeps
// the layout, the wiring and the workflow that makes results (bets, filters).
class TResultActions : public QObject {
    Q_OBJECT
public:
    // An action of the window by its name ("actUnDo").
    using TAction = std::function<QAction*(const char* name)>;
    // Shows a message as the window records it (`warning` or information);
    // `record` keeps it as the last message without showing it.
    using TSay = std::function<void(const std::string& text, bool warning)>;
    TResultActions(QMainWindow* window, TMainEnv& env, TChip& chip, TfraChipEntry* entry, TfraResultList* results,
                   TfrmProgress* progress, QLabel* status, TAction action, TSay say,
                   std::function<void(const std::string&)> record);

    void AskLoadResult();
    void AskSaveResult();
    bool LoadResult(const std::string& fileName);
    bool SaveResult(const std::string& fileName);
    // Whether the results are the ones last saved or loaded.
    bool ResultsSaved();
    // The results as a generation or a filter run left them: made again from
    // the project at will, so replacing them loses nothing.
    void NoteProduced();
    // Before a command replaces the results: true at once when nothing would
    // be lost, else the user is asked (they stay one undo away, which the
    // question says). `onlyChanged` lets results just produced go unasked.
    bool ConfirmReplace(const std::string& command, bool onlyChanged);
    void UndoResult();
    void RedoResult();
    void Shrink(int code); // result shrink 1..10, free shrink 101..103, smallest 201..
    // "覆盖报告": what the results guarantee for the bets before the last
    // shrink (or a file the user picks).
    void ShowCoverage();
    void SortResult(int tag);
    void RandomOrder();
    void CombineResult();
    // "分解复式"; false when cancelled or failed (said why).
    bool ExpandResult();
    void ExpandResultEntry() { ExpandResult(); }
    void RestoreUnion();
    void DeleteSelected();
    void CopySelected();
    void ClearResult(); // asks first
    void AddBet();
    void EditBet();
    void MergeResults();

    // Refreshes the result list at page 1 with its counts.
    void RefreshResults();
    // The counts under the list and in the status bar, after any change of the results.
    void ShowCounts();
    void SetUndoEnabled(bool undo);
    // Where the counts are followed by the results' chance under the odds.
    void SetChanceLabel(QLabel* label) { chance_ = label; }
    // "中奖概率：…" of the results under the current issue's odds (after the counts).
    void ShowChance();
    // The current issue's line chances, read again when its odds changed.
    const TLineChances& IssueChances();
    // "按概率选注": the most probable lines of the results.
    void SelectByChance();
    // An undo point before a change of the results; a failed write is said in
    // the status bar. With `showNow` the undo action follows at once.
    bool SaveUndoPoint(bool showNow = true);

private:
    void NoteResultsSaved();
    // The results' fingerprint; none when the stream cannot be read.
    std::optional<std::uint64_t> Print() const;
    std::optional<std::uint64_t> produced_;
    std::string columnKey_; // the odds the result list's chance column shows
    void Info(const std::string& text);
    void Warn(const std::string& text);
    // True when `st` is a success; a failure is said as `what` and its reason, a cancel says nothing.
    bool Succeeded(const TStatus& st, const std::string& what);

    QMainWindow* window_;
    TMainEnv& env_;
    TChip& chip_;
    TfraChipEntry* entry_;
    TfraResultList* results_;
    TfrmProgress* progress_;
    QLabel* status_;
    TAction action_;
    TSay say_;
    std::function<void(const std::string&)> record_;
    // The results as last saved to or loaded from a file: exit warns only when they changed since.
    std::optional<std::uint64_t> savedResults_;
    QLabel* chance_ = nullptr;
    std::string chanceKey_; // the issue and odds texts the chances were built from
    TLineChances chances_;
};

} // namespace qdg::ui
