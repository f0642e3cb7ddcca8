// The result operations of the main window: undo, files, shrinking, sorting
// and editing of the bets in the result list.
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
#include "ui/validation/ReportWindow.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <filesystem>

namespace qdg::ui {

namespace {

// Filters are caption|pattern pairs joined by |. Loading also accepts .jsm, while saving offers
// only .txt and .zsf.
constexpr const char* kResultFilter = "投注结果文件(*.txt)|*.txt|投注结果文件(*.zsf)|*.zsf|超级媒体文件(*.jsm)|*.jsm";
constexpr const char* kResultSaveFilter = "投注结果文件(*.txt)|*.txt|投注结果文件(*.zsf)|*.zsf";
constexpr const char* kResultEmpty = "对不起，投注结果为空，请先进行投注操作！";

} // namespace

void TfrmMain::AskLoadResult() {
    TfrmFileBase files(this);
    const std::string name = files.AskOpenFile(kResultFilter, env_.Context.DefaultChipDir);
    // An empty name means the dialog was cancelled.
    if (!name.empty()) LoadResult(name);
}

void TfrmMain::AskSaveResult() {
    // An empty result is refused before any dialog opens.
    if (!env_.Stream.CheckNotEmpty()) {
        Warn(kResultEmpty);
        return;
    }
    TfrmFileBase files(this);
    const std::string name =
        files.AskSaveFile(env_.Context.LotteryInfo.LotteryName + env_.Context.CurIssue + "投注结果",
                          env_.Context.DefaultChipDir, "txt", kResultSaveFilter);
    if (!name.empty()) SaveResult(name);
}

bool TfrmMain::LoadResult(const std::string& fileName) {
    // The undo point is taken before loading, and the list is redrawn whether or not the load
    // succeeded.
    SaveUndoPoint();
    const TStatus loaded = env_.Stream.LoadFromFile(fileName);
    RefreshResults();
    // Only a successful load sets the saved baseline that ResultsSaved compares against.
    if (loaded) NoteResultsSaved();
    if (!loaded) {
        // The readers' own refusals are the message as they stand.
        Warn(OpenFailedText(loaded.Message()));
        return false;
    }
    // A load can succeed and still leave a warning, which is shown after it.
    if (!env_.Stream.LastWarning().empty()) Warn(env_.Stream.LastWarning());
    return true;
}

// Records the stream's fingerprint as the saved state. When no fingerprint can be taken, the
// baseline is cleared, so ResultsSaved returns false until the next save or load.
void TfrmMain::NoteResultsSaved() {
    std::uint64_t print = 0;
    if (env_.Stream.Fingerprint(print))
        savedResults_ = print;
    else
        savedResults_.reset();
}

bool TfrmMain::ResultsSaved() {
    std::uint64_t print = 0;
    // True only when a baseline exists, a fingerprint can be taken now and the two match.
    return savedResults_ && env_.Stream.Fingerprint(print) && print == *savedResults_;
}

bool TfrmMain::SaveResult(const std::string& fileName) {
    if (!Succeeded(env_.Stream.SaveToFile(fileName), "对不起，投注结果保存失败！")) return false;
    NoteResultsSaved();
    Info("投注结果保存成功！");
    return true;
}

void TfrmMain::UndoResult() {
    // Undo's return value says whether more steps remain and sets the undo entry. Redo is enabled
    // only after a successful undo.
    const bool more = env_.Undo.Undo(env_.Stream);
    SetUndoEnabled(more);
    RefreshResults();
    if (!env_.Undo.LastStatus()) {
        Warn("对不起，投注结果恢复失败！ (" + env_.Undo.LastStatus().Message() + ")");
        return;
    }
    Action("actReDo")->setEnabled(true);
}

void TfrmMain::RedoResult() {
    // Mirrors UndoResult: Redo's return value sets the redo entry, and undo is enabled only after
    // success.
    const bool more = env_.Undo.Redo(env_.Stream);
    Action("actReDo")->setEnabled(more);
    RefreshResults();
    if (!env_.Undo.LastStatus()) {
        Warn("对不起，投注结果恢复失败！ (" + env_.Undo.LastStatus().Message() + ")");
        return;
    }
    SetUndoEnabled(true);
}

// The steps run in order: take an undo point, expand compounds, keep a raw copy of the bets,
// shrink, then record the outcome's fingerprint. ShowCoverage uses that raw copy and fingerprint
// to tell whether the results changed since.
void TfrmMain::Shrink(int code) {
    if (env_.Stream.ChipTotal() <= 0) {
        Info("投注结果为空，请先进行投注操作！");
        return;
    }
    // The before count is the list's count text, taken before expanding.
    const std::string before = results_->CountText();
    std::int64_t kept = 0;
    SaveUndoPoint();
    // A cancelled or failed expansion shrinks nothing.
    if (!ExpandResult()) return;
    {
        TBusyCursor busy;
        // The bets before the shrink, for the coverage report.
        if (!env_.Stream.SaveRaw(ShrinkOriginalFile())) {
            // A reference that could not be written must not stay half-written.
            (void)RemoveWorkingFile(ShrinkOriginalFile());
        }
        // The wanted guarantee comes from the code's last two digits: code 4 gives 8 - 4 = 4, code
        // 101 gives 7 and code 203 gives 5.
        lastShrinkWanted_ = 8 - code % 100;
        kept = chip_.Shrink(code, progress_);
        progress_->Finish();
        // Cleared first, so a cancelled or failed shrink leaves no fingerprint, and ShowCoverage
        // then discards the raw copy.
        shrunkResults_.reset();
        std::uint64_t state = 0;
        if (kept >= 0 && !chip_.ShrinkFailed && env_.Stream.Fingerprint(state)) shrunkResults_ = state;
    }
    std::string message;
    if (kept < 0)
        message = "缩水操作被用户取消！";
    else if (chip_.ShrinkFailed)
        message = chip_.Message;
    else {
        message = "缩水处理前：" + before + " 注\r\n缩水处理后：" + std::to_string(kept) + " 注";
        // The smallest shrink says how far it may still be from the fewest possible.
        if (const std::string bound = chip_.LowerBoundText(kept); !bound.empty()) message += "\r\n" + bound;
    }
    RefreshResults();
    lastMessage_ = message;
    // lastMessage_ keeps every outcome. A success is shown only with ShowChipInfo, while a cancel
    // or a failure is always shown.
    if (env_.Context.ShowChipInfo || kept < 0 || chip_.ShrinkFailed) Info(message);
}

std::string TfrmMain::ShrinkOriginalFile() const {
    return env_.Context.DataDir + "~ShrinkOrig.tmp";
}

void TfrmMain::ShowCoverage() {
    if (env_.Stream.ChipTotal() <= 0) {
        Info("投注结果为空，请先进行投注操作！");
        return;
    }
    std::string original = ShrinkOriginalFile();
    std::error_code ec;
    std::uint64_t now = 0;
    // The raw copy is used only while the fingerprint recorded after the shrink still matches.
    // Otherwise it is deleted, and the user may choose a file instead.
    if (std::filesystem::exists(original, ec) &&
        (!shrunkResults_ || !env_.Stream.Fingerprint(now) || now != *shrunkResults_)) {
        // The results changed since the shrink: comparing them with the bets
        // before it would report a guarantee nobody asked for.
        (void)RemoveWorkingFile(original);
        shrunkResults_.reset();
        if (AskBox("投注结果在缩水后已经改变，没有可以比较的缩水前投注结果。\r\n要选择一个投注结果文件进行比较吗？",
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) != QMessageBox::Yes)
            return;
    }
    // With no copy left, the bets come from a file the user picks. Cancelling ends here.
    if (!std::filesystem::exists(original, ec)) {
        TfrmFileBase files(this);
        original = files.AskOpenFile(kResultFilter, env_.Context.DefaultChipDir);
        if (original.empty()) return;
    }
    // An in-memory stream, so reading the chosen file leaves the current results alone.
    TChipStream bets(TBlockFile::InMemory());
    if (!Succeeded(bets.LoadFromFile(original), kOpenFailed)) return;
    TArrBinChipF covering;
    if (!Succeeded(env_.Stream.ReadAll(covering), kOpenFailed)) return;
    TCoverage::TReport report;
    {
        TBusyCursor busy;
        TCoverage coverage;
        coverage.SetCovering(covering);
        // lastShrinkWanted_ from the last shrink is the guarantee checked, even when a chosen file
        // is compared.
        if (TStatus st = coverage.Report(bets, lastShrinkWanted_, report); !st) {
            Warn(st.Message());
            return;
        }
    }
    const std::string file = env_.Context.DataDir + "~Cover.htm";
    const std::string html = TCoverage::Html(report, "当前投注结果（" + results_->CountText() + " 注）",
                                             original == ShrinkOriginalFile() ? "缩水前的投注结果" : original);
    if (TStatus st = SaveTextFile(file, html); !st) {
        Warn(st.Message());
        return;
    }
    TfrmReport::ShowFile(this, QStringLiteral("覆盖报告"), kHelpCoverage, file);
}

void TfrmMain::SortResult(int tag) {
    // Fewer than two records leave nothing to sort.
    if (env_.Stream.RecCount() < 2) return;
    // Only tag % 20 decides whether odds are read. 23 gives 3 (score odds, sum), 26 gives 6
    // (score, product), 27 gives 7 (goal odds, sum) and 30 gives 10 (goal, product). Tags 1, 21,
    // 22, 31 and 32 leave key empty.
    const int k = tag % 20;
    TSortKeyFn key;
    if (k >= 3 && k <= 10) {
        const bool score = k <= 6;
        std::string text;
        if (env_.Data)
            text = TLotFixtures(*env_.Data)
                       .GetOdds(env_.Context.CurIssue, score ? TOddsKind::Score : TOddsKind::GoalCount);
        // Missing odds lead to an offer of the odds editor. Declining, having no data or
        // cancelling the edit ends the sort. After an edit, the odds are read again.
        if (text.empty()) {
            const TOddsKind kind = score ? TOddsKind::Score : TOddsKind::GoalCount;
            if (AskBox(score ? "本期波胆赔率数据为空，要立即进行赔率数据编辑吗？"
                             : "本期进球数赔率数据为空，要立即进行赔率数据编辑吗？",
                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) != QMessageBox::Yes ||
                !env_.Data || !EditIssueOdds(this, env_.Context.CurIssue, kind))
                return;
            text = TLotFixtures(*env_.Data).GetOdds(env_.Context.CurIssue, kind);
        }
        // Sum for 3, 4, 7 and 8, product for 5, 6, 9 and 10.
        const bool sum = k == 3 || k == 4 || k == 7 || k == 8;
        if (score) {
            // The odds are held by shared_ptr, so each copy of the key function keeps them alive.
            auto odds = std::make_shared<TScoreOdds>();
            if (!TEuroBet::ParseBetScore(text, *odds)) return;
            key = [odds, sum](const TBinChip& bet) {
                const TResultMasks all{1, 1, 1, 1};
                const TCodeChip codes = TAChipFunc::ChipToCodes(bet);
                return sum ? TEuroBet::ScoreOddsSum(*odds, codes, all) : TEuroBet::ScoreOddsProduct(*odds, codes, all);
            };
        } else {
            auto odds = std::make_shared<TGoalOdds>();
            if (!TEuroBet::ParseBetJqs(text, *odds)) return;
            key = [odds, sum](const TBinChip& bet) {
                const TSelection all{1, 1, 1, 1, 1, 1, 1, 1};
                const TCodeChip codes = TAChipFunc::ChipToCodes(bet);
                return sum ? TEuroBet::GoalOddsSum(*odds, codes, all) : TEuroBet::GoalOddsProduct(*odds, codes, all);
            };
        }
    }
    TBusyCursor busy;
    // A key function is passed only for the odds sorts. The other tags sort with a null key.
    const TStatus sorted = env_.Stream.SortChips(tag, progress_, key ? &key : nullptr);
    progress_->Finish();
    RefreshResults();
    // Cancelled: the records are as they were. Failed: say why.
    Succeeded(sorted, "对不起，投注结果排序失败！");
}

void TfrmMain::RandomOrder() {
    if (env_.Stream.RecCount() < 2) return;
    // After shuffling, the list goes back to page 1.
    Succeeded(env_.Stream.RandomOrder(), "对不起，乱序重排失败！");
    results_->ShowPage(1);
}

void TfrmMain::CombineResult() {
    TBusyCursor busy;
    const TStatus combined = env_.Stream.CombineChips(progress_);
    progress_->Finish();
    RefreshResults();
    // The list is redrawn before any failure is reported.
    Succeeded(combined, "对不起，合成复式失败！");
}

bool TfrmMain::ExpandResult() {
    TStatus expanded;
    {
        TBusyCursor busy;
        expanded = env_.Stream.ExpandChips(progress_);
        progress_->Finish();
    }
    RefreshResults();
    // Cancelled: the records are as they were. Failed: say why.
    return Succeeded(expanded, "对不起，分解复式失败！");
}

void TfrmMain::RestoreUnion() {
    if (env_.Stream.ChipTotal() <= 0) {
        Warn("对不起，当前投注结果为空，无法执行还原操作！");
        return;
    }
    std::string comma;
    // ResultUnion yields one compound covering all bets, which is written back into the entry
    // panel.
    if (!Succeeded(env_.Stream.ResultUnion(comma), kOpenFailed)) return;
    entry_->SetEntryText(comma);
    Info("投注结果还原完毕，结果如下：\r\n\r\n投注复式：" + comma + "\r\n" + "投注信息：" +
         TAChipFunc::TextChipInfo(comma));
}

void TfrmMain::DeleteSelected() {
    std::int64_t first = 0, last = 0;
    // Returns when there are no records or nothing is selected.
    if (env_.Stream.RecCount() == 0 || !results_->SelectedRange(first, last)) return;
    // The page is kept so the list stays where the user was.
    const int page = results_->CurrentPage();
    SaveUndoPoint();
    const TStatus deleted = env_.Stream.DeleteRange(first, last);
    results_->ShowPage(page);
    Succeeded(deleted, "对不起，投注结果保存失败！");
    ShowCounts();
}

void TfrmMain::CopySelected() {
    QApplication::clipboard()->setText(Q(results_->SelectedBetsText()));
}

void TfrmMain::ClearResult() {
    if (AskBox("确实要清除全部投注结果吗？", QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) !=
        QMessageBox::Yes)
        return;
    SaveUndoPoint();
    const TStatus cleared = env_.Stream.Clear();
    RefreshResults();
    Succeeded(cleared, "对不起，投注结果保存失败！");
}

void TfrmMain::AddBet() {
    if (!env_.Stream.CheckNotEmpty()) {
        Warn(kResultEmpty);
        return;
    }
    std::string current;
    std::int64_t record = 0;
    // The current bet, when there is one, pre-fills the editor.
    results_->CurrentBet(current, record);
    TfrmChipEdit editor(this);
    if (!current.empty()) editor.SetChipText(current);
    editor.exec();
    if (editor.Cancelled()) return;
    if (!Succeeded(env_.Stream.AddText(editor.GetChipText()), "对不起，投注结果保存失败！")) return;
    // The new bet is appended, so the last page is shown and its last row selected.
    results_->ShowPage(results_->TotalPages());
    ShowCounts();
    results_->SelectLastRow();
}

void TfrmMain::EditBet() {
    std::string current;
    std::int64_t record = 0;
    if (!results_->CurrentBet(current, record)) return;
    TfrmChipEdit editor(this);
    editor.SetChipText(current);
    editor.exec();
    if (editor.Cancelled()) return;
    const std::string edited = editor.GetChipText();
    const int oldCount = TAChipFunc::TextChipCount(current);
    const int newCount = TAChipFunc::TextChipCount(edited);
    if (TStatus st = env_.Stream.ReplaceText(record, edited); !st) {
        Warn(st.Message());
        return;
    }
    // Totals change by the difference: a total of 10 with a 1-bet line edited into a 4-bet line
    // becomes 13.
    env_.Stream.SetChipTotal(env_.Stream.ChipTotal() + newCount - oldCount);
    // A line whose count is not 1 counts as a compound. Single to 4 bets gives +1, 4 bets to
    // single gives -1, and the result never drops below 0.
    const int fsChange = (newCount != 1) - (oldCount != 1);
    env_.Stream.SetFsCount(std::max(0, env_.Stream.FsCount() + fsChange));
    // The header is written after both totals change, so they are stored together.
    if (TStatus st = env_.Stream.WriteHeader(); !st) Warn("对不起，投注结果保存失败！ (" + st.Message() + ")");
    results_->ShowPage(results_->CurrentPage());
    ShowCounts();
}

void TfrmMain::MergeResults() {
    TfrmAllInOne dialog(env_.Context, env_.Stream, this);
    // The list is redrawn only when the dialog is accepted.
    if (dialog.exec() == QDialog::Accepted) RefreshResults();
}

} // namespace qdg::ui
