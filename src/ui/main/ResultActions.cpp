/*
 * Carries out the main window's commands on the bet results in env_.Stream. Each command that
 * changes them takes an undo point with SaveUndoPoint first, then works through the stream or the
 * workbench, then redraws the list, the counts and the chance label through RefreshResults or
 * ShowCounts. Fingerprints from Print mark the results as saved or as just produced, and
 * ConfirmReplace compares against them to decide whether to ask before replacing. The current
 * issue's chances are cached by IssueChances under a key built from the odds texts, and columnKey_
 * records which key the list's chance column was built from. Messages go out through say_ (Info
 * and Warn) and record_.
 */
#include "ui/main/ResultActions.h"

#include "ui/main/MainWindow.h"

#include "bets/ChipStream.h"
#include "bets/Coverage.h"
#include "bets/UnDoList.h"
#include "core/AChipFunc.h"
#include "core/Encoding.h"
#include "core/FileSystem.h"
#include "core/ProgramContext.h"
#include "core/TextFiles.h"
#include "data/Fixtures.h"
#include "data/Odds.h"
#include "ui/core/BusyCursor.h"
#include "ui/core/FileBase.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/ProgressWindow.h"
#include "ui/core/QtText.h"
#include "ui/data/LotteryDataWindow.h"
#include "ui/entry/ChipEdit.h"
#include "ui/entry/ChipEntry.h"
#include "ui/main/MergeDialog.h"
#include "ui/main/ResultList.h"
#include "ui/tools/ChanceSelect.h"
#include "ui/validation/ReportWindow.h"
#include "workbench/Workbench.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <cmath>
#include <filesystem>
#include <memory>

namespace qdg::ui {

namespace {

// Pairs of a description and a pattern, all joined by '|'. Media files (*.jsm) can be opened but
// are not offered when saving.
constexpr const char* kResultFilter = "投注结果文件(*.txt)|*.txt|投注结果文件(*.zsf)|*.zsf|超级媒体文件(*.jsm)|*.jsm";
constexpr const char* kResultSaveFilter = "投注结果文件(*.txt)|*.txt|投注结果文件(*.zsf)|*.zsf";
constexpr const char* kResultEmpty = "对不起，投注结果为空，请先进行投注操作！";
constexpr const char* kNoChances = "对不起，本期没有完整的比分赔率或进球数赔率，无法计算概率！";
// Above this many single bets the status bar leaves the chance out: counting
// them would hold up every change of the results.
constexpr std::int64_t kChanceMaxBets = 4 * 1024 * 1024;

} // namespace

// The window is the QObject parent, so the actions object is destroyed with it.
TResultActions::TResultActions(QMainWindow* window, TMainEnv& env, TChip& chip, TfraChipEntry* entry,
                               TfraResultList* results, TfrmProgress* progress, QLabel* status, TAction action,
                               TSay say, std::function<void(const std::string&)> record)
    : QObject(window), window_(window), env_(env), chip_(chip), entry_(entry), results_(results), progress_(progress),
      status_(status), action_(std::move(action)), say_(std::move(say)), record_(std::move(record)) {}

void TResultActions::Info(const std::string& text) {
    say_(text, false);
}

void TResultActions::Warn(const std::string& text) {
    say_(text, true);
}

bool TResultActions::Succeeded(const TStatus& st, const std::string& what) {
    // A cancel yields false without a message; any other failure is warned as `what` with the
    // status's reason.
    return SucceededOr(st, what, [this](const std::string& text) { Warn(text); });
}

void TResultActions::AskLoadResult() {
    // Passing false means results that were only just produced are asked about as well.
    if (!ConfirmReplace("调出投注结果", false)) return;
    TfrmFileBase files(window_);
    const std::string name = files.AskOpenFile(kResultFilter, env_.Context.DefaultChipDir);
    if (!name.empty()) LoadResult(name);
}

void TResultActions::AskSaveResult() {
    if (!env_.Stream.CheckNotEmpty()) {
        Warn(kResultEmpty);
        return;
    }
    TfrmFileBase files(window_);
    // The suggested name is the lottery name, the current issue and "投注结果"; ".txt" is the default
    // extension.
    const std::string name =
        files.AskSaveFile(env_.Context.LotteryInfo.LotteryName + env_.Context.CurIssue + "投注结果",
                          env_.Context.DefaultChipDir, "txt", kResultSaveFilter);
    if (!name.empty()) SaveResult(name);
}

bool TResultActions::LoadResult(const std::string& fileName) {
    // The undo point is taken before the stream is overwritten, so a load can be undone even when
    // it fails partway.
    SaveUndoPoint();
    const TStatus loaded = env_.Stream.LoadFromFile(fileName);
    // The list is redrawn before the outcome is checked, so after a failed load it shows whatever
    // the stream now holds.
    RefreshResults();
    // Only a successful load becomes the saved state that ResultsSaved compares against.
    if (loaded) NoteResultsSaved();
    if (!loaded) {
        // The readers' own refusals are the message as they stand.
        Warn(OpenFailedText(loaded.Message()));
        return false;
    }
    // A load can succeed and still leave a warning from the reader, which is shown after the
    // success.
    if (!env_.Stream.LastWarning().empty()) Warn(env_.Stream.LastWarning());
    return true;
}

std::optional<std::uint64_t> TResultActions::Print() const {
    std::uint64_t print = 0;
    // An unreadable stream gives no fingerprint. An empty optional never equals a stored one, so
    // such results never count as saved or produced.
    if (!env_.Stream.Fingerprint(print)) return std::nullopt;
    return print;
}

void TResultActions::NoteResultsSaved() {
    savedResults_ = Print();
}

void TResultActions::NoteProduced() {
    produced_ = Print();
}

bool TResultActions::ConfirmReplace(const std::string& command, bool onlyChanged) {
    // Empty results, or results matching the last save or load, lose nothing when replaced.
    if (!env_.Stream.CheckNotEmpty() || ResultsSaved()) return true;
    // With onlyChanged, results whose fingerprint still equals the one NoteProduced took (for
    // example, straight out of a generation) pass unasked. Any edit since then changes the
    // fingerprint and brings the question back.
    if (onlyChanged && produced_ && Print() == produced_) return true;
    // The question names the bet count and the command, and defaults to No. Only Yes lets the
    // replacement go on.
    return AskBox("当前的 " + std::to_string(env_.Stream.ChipTotal()) + " 注投注结果没有保存，“" + command +
                      "”将替换它们（之后可用“撤销”(Ctrl+Z) 找回）。\r\n\r\n确实要继续吗？",
                  QMessageBox::Yes | QMessageBox::No, QMessageBox::No, window_) == QMessageBox::Yes;
}

bool TResultActions::ResultsSaved() {
    // False when nothing was saved or loaded yet, and also when the fingerprint can't be read now.
    return savedResults_ && Print() == savedResults_;
}

bool TResultActions::SaveResult(const std::string& fileName) {
    // The saved fingerprint is taken only after a successful write, so a failed save leaves the
    // results unsaved.
    if (!Succeeded(env_.Stream.SaveToFile(fileName), "对不起，投注结果保存失败！")) return false;
    NoteResultsSaved();
    Info("投注结果保存成功！");
    return true;
}

void TResultActions::UndoResult() {
    // Undo returns whether more undo steps remain, and the undo action follows that. Redo becomes
    // possible only when the step itself succeeded.
    const bool more = env_.Undo.Undo(env_.Stream);
    SetUndoEnabled(more);
    RefreshResults();
    if (!env_.Undo.LastStatus()) {
        Warn("对不起，投注结果恢复失败！ (" + env_.Undo.LastStatus().Message() + ")");
        return;
    }
    action_("actReDo")->setEnabled(true);
}

void TResultActions::RedoResult() {
    // This mirrors UndoResult: the redo action follows the remaining redo steps, and undo is
    // re-enabled only on success.
    const bool more = env_.Undo.Redo(env_.Stream);
    action_("actReDo")->setEnabled(more);
    RefreshResults();
    if (!env_.Undo.LastStatus()) {
        Warn("对不起，投注结果恢复失败！ (" + env_.Undo.LastStatus().Message() + ")");
        return;
    }
    SetUndoEnabled(true);
}

void TResultActions::Shrink(int code) {
    // The single-bet total is checked, not the record count, so a stream without bets is refused
    // here.
    if (env_.Stream.ChipTotal() <= 0) {
        Info("投注结果为空，请先进行投注操作！");
        return;
    }
    // The undo point comes before the expansion, so undoing brings back the compound records as
    // they were.
    SaveUndoPoint();
    // A cancelled or failed expansion shrinks nothing.
    if (!ExpandResult()) return;
    TShrinkOutcome shrunk;
    {
        TBusyCursor busy;
        // The progress window is finished and the busy cursor released before any message is
        // shown.
        shrunk = env_.Bench->Shrink(chip_, code, true, progress_);
        progress_->Finish();
    }
    const std::string message = shrunk.Message();
    RefreshResults();
    // The outcome is always kept as the last message. It is shown only when the settings ask for
    // bet info or the shrink failed.
    record_(message);
    if (env_.Context.ShowChipInfo || !shrunk.Status) Info(message);
}

void TResultActions::ShowCoverage() {
    if (env_.Stream.ChipTotal() <= 0) {
        Info("投注结果为空，请先进行投注操作！");
        return;
    }
    // Current means the workbench still holds the file of the results before the last shrink.
    // Stale means the results changed after that shrink. With any other reference, no question is
    // asked and the user is simply asked for a file.
    const TShrinkReference reference = env_.Bench->ShrinkReference(env_.Stream);
    std::string original = reference == TShrinkReference::Current ? env_.Bench->ShrinkReferenceFile() : std::string();
    // After a Yes, original is still empty and the file question below follows. After a No, the
    // report is dropped.
    if (reference == TShrinkReference::Stale &&
        AskBox("投注结果在缩水后已经改变，没有可以比较的缩水前投注结果。\r\n要选择一个投注结果文件进行比较吗？",
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No, window_) != QMessageBox::Yes)
        return;
    if (original.empty()) {
        TfrmFileBase files(window_);
        original = files.AskOpenFile(kResultFilter, env_.Context.DefaultChipDir);
        if (original.empty()) return;
    }
    // The comparison bets are read into an in-memory stream, so the shown results are not touched.
    TChipStream bets(TBlockFile::InMemory());
    if (!Succeeded(bets.LoadFromFile(original), kOpenFailed)) return;
    TCoverage::TReport report;
    {
        TBusyCursor busy;
        if (TStatus st = TWorkbench::Coverage(env_.Stream, bets, env_.Bench->ShrinkWanted(), report); !st) {
            Warn(st.Message());
            return;
        }
    }
    // The report always goes to the same file in the data directory and replaces the previous one.
    const std::string file = env_.Context.DataDir + "~Cover.htm";
    // The baseline is labelled in words when it is the pre-shrink file, otherwise by its path.
    const std::string html =
        TCoverage::Html(report, "当前投注结果（" + results_->CountText() + " 注）",
                        original == env_.Bench->ShrinkReferenceFile() ? "缩水前的投注结果" : original);
    if (TStatus st = SaveTextFile(file, html); !st) {
        Warn(st.Message());
        return;
    }
    TfrmReport::ShowFile(window_, QStringLiteral("覆盖报告"), kHelpCoverage, file);
}

void TResultActions::SortResult(int tag) {
    if (env_.Stream.RecCount() < 2) return;
    // Tags share one scheme modulo 20. Remainders 11 and 12 are the chance sorts, so tag 31, for
    // example, also counts as a chance sort.
    const int k = tag % 20;
    TSortKeyFn key;
    // A sort key is produced only for sorts that need odds or chances; otherwise the key stays
    // empty and nullptr is passed to SortChips.
    TSortOutcome wanted = env_.Bench->SortKey(tag, env_.Context.CurIssue, key);
    // Missing odds can be entered on the spot, then the sort goes on.
    if (wanted.Problem == TSortProblem::NoOdds &&
        AskBox(wanted.Odds == TOddsKind::Score ? "本期波胆赔率数据为空，要立即进行赔率数据编辑吗？"
                                               : "本期进球数赔率数据为空，要立即进行赔率数据编辑吗？",
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No, window_) == QMessageBox::Yes &&
        env_.Data && EditIssueOdds(window_, env_.Context.CurIssue, wanted.Odds))
        wanted = env_.Bench->SortKey(tag, env_.Context.CurIssue, key);
    switch (wanted.Problem) {
    case TSortProblem::None:
        break;
    case TSortProblem::NoChances:
        Warn(kNoChances);
        return;
    case TSortProblem::BadOdds:
    case TSortProblem::NoIssue:
    case TSortProblem::NoDatabase:
        // For the chance sorts, any odds problem is reported as missing chances. Other sorts get
        // the odds message.
        Warn(k == 11 || k == 12 ? std::string(kNoChances) : "对不起，本期赔率数据不完整或格式不正确，无法按赔率排序！");
        return;
    default: // the odds not entered when asked
        return;
    }
    TBusyCursor busy;
    // The undo point is taken only after every refusal above, so a refused sort leaves no undo
    // step.
    SaveUndoPoint(); // a sort is a step of its own
    const TStatus sorted = env_.Stream.SortChips(tag, progress_, key ? &key : nullptr);
    progress_->Finish();
    // Sorted by chance, each line shows it.
    if (sorted && (k == 11 || k == 12)) {
        // IssueChances runs before the assignment and may update chanceKey_, so columnKey_ then
        // matches the chances just given to the column. ShowChance therefore won't rebuild them.
        results_->Model()->SetChances(std::make_shared<TLineChances>(IssueChances()));
        columnKey_ = chanceKey_;
    } else if (sorted) {
        // Any other successful sort removes the chance column. A failed or cancelled sort leaves
        // the column as it was.
        results_->Model()->SetChances(nullptr);
    }
    RefreshResults();
    // Cancelled: the records are as they were. Failed: say why.
    Succeeded(sorted, "对不起，投注结果排序失败！");
}

void TResultActions::RandomOrder() {
    // Fewer than two records have no order to change.
    if (env_.Stream.RecCount() < 2) return;
    Succeeded(env_.Stream.RandomOrder(), "对不起，乱序重排失败！");
    // The bet count is unchanged, so only the first page is reloaded and the counts are left
    // alone.
    results_->ShowPage(1);
}

void TResultActions::CombineResult() {
    TBusyCursor busy;
    // Combining merges records into compound bets in the stream; the progress window may cancel
    // it.
    const TStatus combined = env_.Stream.CombineChips(progress_);
    progress_->Finish();
    RefreshResults();
    Succeeded(combined, "对不起，合成复式失败！");
}

bool TResultActions::ExpandResult() {
    TStatus expanded;
    {
        TBusyCursor busy;
        // Expanding splits compound records into single bets, which Shrink needs before it runs.
        expanded = env_.Stream.ExpandChips(progress_);
        progress_->Finish();
    }
    RefreshResults();
    // Cancelled: the records are as they were. Failed: say why.
    return Succeeded(expanded, "对不起，分解复式失败！");
}

void TResultActions::RestoreUnion() {
    if (env_.Stream.ChipTotal() <= 0) {
        Warn("对不起，当前投注结果为空，无法执行还原操作！");
        return;
    }
    // ResultUnion writes into `comma` a bet text that covers the results; it is put into the entry
    // box and shown with its info.
    std::string comma;
    if (!Succeeded(env_.Stream.ResultUnion(comma), kOpenFailed)) return;
    entry_->SetEntryText(comma);
    Info("投注结果还原完毕，结果如下：\r\n\r\n投注复式：" + comma + "\r\n" + "投注信息：" +
         TAChipFunc::TextChipInfo(comma));
}

void TResultActions::DeleteSelected() {
    std::int64_t first = 0, last = 0;
    // The deleted range runs from the record of the lowest selected row to that of the highest.
    if (env_.Stream.RecCount() == 0 || !results_->SelectedRange(first, last)) return;
    // The list stays on the page the user was on. ShowPage clamps it when the deletion removed
    // that page.
    const int page = results_->CurrentPage();
    SaveUndoPoint();
    const TStatus deleted = env_.Stream.DeleteRange(first, last);
    results_->ShowPage(page);
    Succeeded(deleted, "对不起，投注结果保存失败！");
    ShowCounts();
}

void TResultActions::CopySelected() {
    QApplication::clipboard()->setText(Q(results_->SelectedBetsText()));
}

void TResultActions::ClearResult() {
    if (AskBox("确实要清除全部投注结果吗？", QMessageBox::Yes | QMessageBox::No, QMessageBox::No, window_) !=
        QMessageBox::Yes)
        return;
    SaveUndoPoint();
    const TStatus cleared = env_.Stream.Clear();
    RefreshResults();
    Succeeded(cleared, "对不起，投注结果保存失败！");
}

void TResultActions::AddBet() {
    if (!env_.Stream.CheckNotEmpty()) {
        Warn(kResultEmpty);
        return;
    }
    std::string current;
    std::int64_t record = 0;
    // The current bet only prefills the editor. The edited text is appended as a new record, and
    // the current one stays.
    results_->CurrentBet(current, record);
    TfrmChipEdit editor(window_);
    if (!current.empty()) editor.SetChipText(current);
    editor.exec();
    if (editor.Cancelled()) return;
    if (!Succeeded(env_.Stream.AddText(editor.GetChipText()), "对不起，投注结果保存失败！")) return;
    // The new record is at the end, so the last page is shown with its last row selected.
    results_->ShowPage(results_->TotalPages());
    ShowCounts();
    results_->SelectLastRow();
}

void TResultActions::EditBet() {
    std::string current;
    std::int64_t record = 0;
    if (!results_->CurrentBet(current, record)) return;
    TfrmChipEdit editor(window_);
    editor.SetChipText(current);
    editor.exec();
    if (editor.Cancelled()) return;
    const std::string edited = editor.GetChipText();
    // Counts are taken from the texts before the replacement, to adjust the header totals by
    // difference. For example, a total of 100 with an edit from 6 to 2 single bets becomes 96.
    const int oldCount = TAChipFunc::TextChipCount(current);
    const int newCount = TAChipFunc::TextChipCount(edited);
    if (TStatus st = env_.Stream.ReplaceText(record, edited); !st) {
        Warn(st.Message());
        return;
    }
    env_.Stream.SetChipTotal(env_.Stream.ChipTotal() + newCount - oldCount);
    // A record counts as compound when its single-bet count isn't 1. Going from 1 to 4 adds one
    // compound, going from 6 to 1 removes one, and 3 to 5 changes nothing. The sum is held at zero
    // or more.
    const int fsChange = (newCount != 1) - (oldCount != 1);
    env_.Stream.SetFsCount(std::max(0, env_.Stream.FsCount() + fsChange));
    // The header is rewritten after both totals are set. A failure is warned, but the record
    // itself is already replaced.
    if (TStatus st = env_.Stream.WriteHeader(); !st) Warn("对不起，投注结果保存失败！ (" + st.Message() + ")");
    results_->ShowPage(results_->CurrentPage());
    ShowCounts();
}

void TResultActions::MergeResults() {
    TfrmAllInOne dialog(env_.Context, env_.Stream, window_);
    // A cancelled dialog leaves the list as it was.
    if (dialog.exec() == QDialog::Accepted) RefreshResults();
}

void TResultActions::SetUndoEnabled(bool undo) {
    action_("actUnDo")->setEnabled(undo);
}

bool TResultActions::SaveUndoPoint(bool showNow) {
    const TStatus st = env_.Undo.SaveSnapshot(env_.Stream);
    // Off by the settings is no news; a failed write is, though the change goes on.
    if (!st && st.Kind() != TErrorKind::Disabled)
        window_->statusBar()->showMessage(Q("撤销点未能保存，这一步不能撤销：" + st.Message()), 15000);
    // A snapshot turned off in the settings also leaves the undo action disabled, since its status
    // isn't Ok.
    if (showNow) SetUndoEnabled(st.Ok());
    return st.Ok();
}

void TResultActions::RefreshResults() {
    results_->Refresh();
    ShowCounts();
}

void TResultActions::ShowCounts() {
    results_->CountLabel()->setText(Q(results_->CountText()));
    status_->setText(QStringLiteral("投注结果：%1 注").arg(env_.Stream.ChipTotal()));
    ShowChance();
}

const TLineChances& TResultActions::IssueChances() {
    std::string score, goals;
    const std::string& issue = env_.Context.CurIssue;
    // Without a database or an issue, both odds texts stay empty and the chances are built from
    // nothing.
    if (env_.Data && !issue.empty()) {
        TLotFixtures fixtures(*env_.Data);
        score = fixtures.GetOdds(issue, TOddsKind::Score);
        goals = fixtures.GetOdds(issue, TOddsKind::GoalCount);
    }
    // The issue and both odds texts, joined by newlines, form the cache key. Changed odds for the
    // same issue still rebuild the chances.
    const std::string key = issue + "\n" + score + "\n" + goals;
    if (key != chanceKey_) {
        chances_ = TLineChances::FromTexts(score, goals);
        chanceKey_ = key;
    }
    // The reference stays valid until a later call rebuilds chances_.
    return chances_;
}

void TResultActions::ShowChance() {
    // Until SetChanceLabel gives a label, no chance is shown.
    if (!chance_) return;
    if (!env_.Stream.CheckNotEmpty()) {
        chance_->clear();
        chance_->setToolTip({});
        return;
    }
    const TLineChances& chances = IssueChances();
    // The chance column follows the issue's odds (or goes with them).
    if (results_->Model()->ShowsChances() && columnKey_ != chanceKey_) {
        // Odds that are no longer known remove the column (nullptr) instead of leaving stale
        // chances in it.
        results_->Model()->SetChances(chances.Known() ? std::make_shared<TLineChances>(chances) : nullptr);
        columnKey_ = chanceKey_;
    }
    const std::string issue = "第 " + env_.Context.CurIssue + " 期";
    if (!chances.Known()) {
        chance_->setText(QStringLiteral("中奖概率：无赔率数据"));
        chance_->setToolTip(Q(issue + "：" + chances.SourceNote()));
        return;
    }
    // The limit is 4 × 1024 × 1024 = 4,194,304 single bets.
    if (env_.Stream.ChipTotal() > kChanceMaxBets) {
        chance_->setText(QStringLiteral("中奖概率：注数过多，未计算"));
        chance_->setToolTip(QStringLiteral("投注结果超过 %1 注时不计算中奖概率").arg(kChanceMaxBets));
        return;
    }
    TSetChance set;
    // When the chance can't be counted over the stream, the label is left blank with no message.
    if (!StreamChance(env_.Stream, chances, set)) {
        chance_->clear();
        return;
    }
    chance_->setText(Q(ChanceText(set)));
    chance_->setToolTip(Q(issue + "：" + chances.SourceNote()));
}

void TResultActions::SelectByChance() {
    if (!env_.Stream.CheckNotEmpty()) {
        Warn(kResultEmpty);
        return;
    }
    const TLineChances& chances = IssueChances();
    if (!chances.Known()) {
        Warn(kNoChances);
        return;
    }
    // The dialog gets one count for each line of the results, read through the workbench.
    std::vector<std::uint32_t> counts;
    if (!Succeeded(TWorkbench::LineCounts(env_.Stream, counts), "对不起，读取投注结果失败！")) return;
    TfrmChanceSelect dialog(window_, chances, counts);
    if (dialog.exec() != QDialog::Accepted) return;
    // The undo point is taken only after the dialog is accepted, so a cancel leaves no undo step.
    SaveUndoPoint();
    const TStatus written = TWorkbench::SelectByChance(env_.Stream, chances, dialog.Selection());
    RefreshResults();
    Succeeded(written, "对不起，投注结果保存失败！");
}

} // namespace qdg::ui
