/*
 * Connects the UI to the betting, filtering, backtest, sorting, shrink and odds-update services
 * over one database, one settings file and one set of working places. Questions for the user go
 * through a TQuestions object: TFixedAnswers gives fixed replies and records every question it
 * gets, and the Asking helper turns a "no" into the statement that was declined. Shrink and
 * ShrinkReference share the reference-file fingerprint in shrunk_, so ShrinkReference can tell
 * whether the results are still the ones the shrink left. Many operations return a not-found
 * status when no database is set.
 */
#include "workbench/Workbench.h"

#include "core/ProgramContext.h"

#include "config/LotteryInit.h"
#include "config/SettingsKeys.h"
#include "core/FileSystem.h"
#include "core/TextFiles.h"
#include "data/DataModule.h"
#include "data/Fixtures.h"
#include "data/LotIssue.h"
#include "data/OddsSort.h"
#include "filters/CurBet.h"
#include "filters/FilterFactory.h"

#include <cmath>
#include <memory>

namespace qdg {

// Each question is recorded before the fixed answer goes back; the mutex lets callers on several
// threads share one instance.
bool TFixedAnswers::GoOnWithout(const std::string& question) {
    std::lock_guard<std::mutex> lock(mutex_);
    asked_.push_back(question);
    return goOn_;
}

// Only the plug-in's local path is recorded, in the same list as the questions.
bool TFixedAnswers::InstallPlugin(const TUpdateRecord& record) {
    std::lock_guard<std::mutex> lock(mutex_);
    asked_.push_back(record.LocalPath);
    return plugins_;
}

// Returns a copy taken under the lock, so the caller can read it while questions keep arriving.
std::vector<std::string> TFixedAnswers::Asked() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return asked_;
}

TWorkbench::TWorkbench(TdmLottery* db, TSettingsBase* settings, TWorkbenchPlaces places, TQuestions& questions)
    : db_(db), settings_(settings), places_(std::move(places)), questions_(questions) {}

// The settings pointer comes from the context's ini file, and context_ is set only by this
// constructor and by AskingThrough.
TWorkbench::TWorkbench(TdmLottery* db, TProgramContext& context, TWorkbenchPlaces places, TQuestions& questions)
    : TWorkbench(db, context.IniFile.get(), std::move(places), questions) {
    context_ = &context;
}

// Same database, settings, places and context, but questions go to the given object; used where a
// different set of answers is needed.
TWorkbench TWorkbench::AskingThrough(TQuestions& questions) const {
    TWorkbench copy(db_, settings_, places_, questions);
    copy.context_ = context_;
    return copy;
}

namespace {

// The question put to the user; a "no" leaves the statement in `declined`.
TAskContinue Asking(TQuestions& questions, std::string& declined) {
    // The callback holds references to both arguments, so it must be used only while they live;
    // Filter, FilterToFiles and Prepare use it only during their own call.
    return [&questions, &declined](const std::string& question) {
        if (questions.GoOnWithout(question)) return true;
        declined = UnpreparedStatement(question);
        return false;
    };
}

} // namespace

// Count is 0 when the settings are refused, negative when generation was cancelled, and a run that
// yields 0 bets also counts as a format error carrying the chip's message.
TStatus TWorkbench::Generate(TChip& chip, std::int64_t& count, TProgress* progress) {
    count = 0;
    if (!chip.CheckSettings()) return TStatus::Format(chip.Message);
    count = chip.Generate(progress);
    if (count < 0) return TStatus::Cancelled(chip.Message);
    return count == 0 ? TStatus::Format(chip.Message) : TStatus();
}

TStatus TWorkbench::BetSpace(TChip& chip, std::vector<std::uint32_t>& space, TProgress* progress) {
    std::int64_t count = 0;
    if (TStatus st = Generate(chip, count, progress); !st) return st;
    return LineCounts(chip.Results(), space);
}

// The odd-bet count that CountSingleBets also returns is dropped here.
TStatus TWorkbench::LineCounts(TChipStream& bets, std::vector<std::uint32_t>& counts) {
    std::int64_t odd = 0;
    return CountSingleBets(bets, counts, odd);
}

TFilterOutcome TWorkbench::Filter(TChipStream& stream, TFilterFactory& chain, TChipStream& removed,
                                  const std::string& beforeText, TProgress* progress) {
    TFilterOutcome out;
    // A declined question leaves its statement in out.Unprepared next to the run result.
    out.Run = RunFilter(stream, chain, removed, beforeText, progress, Asking(questions_, out.Unprepared));
    return out;
}

TFilterOutcome TWorkbench::FilterToFiles(TChipStream& input, TFilterFactory& chain, const std::string& keptFile,
                                         const std::string& removedFile, TFileSystem& fs, TProgress* progress) {
    TFilterOutcome out;
    // The input's bet total, as text, is handed on as the before-count for the run report.
    out.Run = RunFilterToFiles(input, chain, keptFile, removedFile, std::to_string(input.ChipTotal()), fs, progress,
                               Asking(questions_, out.Unprepared));
    return out;
}

// Empty on success; otherwise the declined statement, or a general message when the preparation
// failed without a "no".
std::string TWorkbench::Prepare(TFilterFactory& chain, TQuestions& questions) {
    std::string declined;
    if (chain.PrepareAll(Asking(questions, declined))) return {};
    return declined.empty() ? std::string(kRunPrepareFailed) : declined;
}

TFilterRunResult TWorkbench::Split(TChipStream& stream, const TFilterFactory& chain, TChipStream& removed,
                                   TProgress* progress) {
    return SplitStream(stream, chain, removed, std::to_string(stream.ChipTotal()), progress);
}

// Empty when there is no database or it has no file name; otherwise the log file is derived from
// the database file.
std::string TWorkbench::BacktestLog() const {
    if (!db_) return {};
    const std::string file = db_->Db().FileName();
    return file.empty() ? std::string() : TBacktestLog::FileOf(file);
}

// No log file counts as success, so clearing never fails only because nothing was logged.
TStatus TWorkbench::ClearBacktestLog() const {
    const std::string log = BacktestLog();
    return log.empty() ? TStatus() : TBacktestLog::Clear(log);
}

TStatus TWorkbench::DefaultBacktestRange(int count, std::string& from, std::string& to) const {
    if (!db_) return TStatus::NotFound(kNoDatabase);
    return TBacktest::LastDrawn(*db_, count, from, to);
}

// Out is reset first, so a missing database also leaves an empty result.
TStatus TWorkbench::Backtest(TFilterFactory& chain, TBacktestRequest request, TBacktestResult& out,
                             TProgress* progress) {
    out = {};
    if (!db_) return TStatus::NotFound(kNoDatabase);
    request.Options.LogFile = BacktestLog();
    TQuestions& questions = questions_;
    // Backtest questions go straight to questions_ and do not record a declined statement.
    request.Ask = [&questions](const std::string& question) { return questions.GoOnWithout(question); };
    return TBacktest::RunRequest(*db_, chain, request, out, progress);
}

TLineChances TWorkbench::Chances(const std::string& issue) const {
    return db_ && !issue.empty() ? TLineChances::ForIssue(*db_, issue) : TLineChances();
}

TStatus TWorkbench::SelectByChance(TChipStream& results, const TLineChances& chances, const TChanceSelection& how,
                                   std::vector<int>* chosen) {
    // Nothing is written unless the odds give a chance for every line.
    if (!chances.Known()) return TStatus::NotFound("没有完整的比分赔率或进球数赔率，无法计算概率");
    std::vector<std::uint32_t> counts;
    if (TStatus st = LineCounts(results, counts); !st) return st;
    // A positive Keep asks for that many most likely lines and passes Reach as 0; otherwise Keep
    // is passed as 0 and Reach decides.
    const std::vector<int> lines =
        MostProbableLines(chances, counts, how.Keep > 0 ? how.Keep : 0, how.Keep > 0 ? 0 : how.Reach);
    TArrBinChipF chips;
    chips.reserve(lines.size());
    for (int line : lines)
        chips.push_back(ChipOfIndex(static_cast<std::uint32_t>(line)));
    if (chosen) *chosen = lines;
    // The chosen lines replace the results, one single bet per line.
    return results.WriteAll(chips, static_cast<std::int64_t>(chips.size()));
}

// Key stays null for tags that need no key (sorting by bet or by number of single bets) and for
// every problem.
TSortOutcome TWorkbench::SortKey(int tag, const std::string& issue, TSortKeyFn& key) const {
    TSortOutcome out;
    key = nullptr;
    // Tags 20 apart share k, so both 11 and 31 give k = 11 and sort by chance.
    const int k = tag % 20;
    // 1 by bet; 3..12 and 23..32 by odds or chance; 21/22 by number of single bets.
    if (tag != 1 && (tag < 3 || tag > 12) && (tag < 21 || tag > 32)) {
        out.Problem = TSortProblem::BadTag;
        return out;
    }
    const bool chances = k == 11 || k == 12;
    if (!IsOddsSort(tag) && !chances) return out;
    if (issue.empty()) {
        out.Problem = TSortProblem::NoIssue;
        return out;
    }
    if (!db_) {
        out.Problem = TSortProblem::NoDatabase;
        return out;
    }
    if (chances) {
        const TLineChances lines = Chances(issue);
        if (!lines.Known()) {
            out.Problem = TSortProblem::NoChances;
            return out;
        }
        // Chances as whole numbers that keep their order (1e18 fits 63 bits).
        auto table = std::make_shared<std::vector<std::int64_t>>(kSingleBetCount);
        for (int i = 0; i < kSingleBetCount; ++i)
            (*table)[static_cast<std::size_t>(i)] = std::llround(lines.Of(i) * 1e18);
        key = [table](const TBinChip& bet) {
            int index = 0;
            // A bet that is not a single bet gets key 0.
            return SingleBetIndex(bet, index) ? (*table)[static_cast<std::size_t>(index)] : std::int64_t{0};
        };
        return out;
    }
    out.Odds = OddsSortKind(tag);
    const std::string text = TLotFixtures(*db_).GetOdds(issue, out.Odds);
    // Missing odds and odds that give no key are reported apart.
    if (text.empty())
        out.Problem = TSortProblem::NoOdds;
    else if (!OddsSortKey(tag, text, key))
        out.Problem = TSortProblem::BadOdds;
    return out;
}

TSortOutcome TWorkbench::Sort(TChipStream& stream, int tag, const std::string& issue, TProgress* progress) const {
    TSortKeyFn key;
    TSortOutcome out = SortKey(tag, issue, key);
    if (out.Problem != TSortProblem::None) return out;
    // A null key lets SortChips use its own order for the tag.
    out.Status = stream.SortChips(tag, progress, key ? &key : nullptr);
    if (!out.Status) out.Problem = TSortProblem::Failed;
    return out;
}

TDataService TWorkbench::Service(THttpClient& http, const std::string& base, const TWorkbenchPlaces& places) {
    return TDataService(http, base, places.DownloadDir);
}

TStatus TWorkbench::RunScript(TDataService& service, TdmLottery& db, const std::string& path,
                              TdmLottery::TScriptResult& result, TProgress* progress) const {
    return service.RunScript(db, path, result, progress);
}

std::string TShrinkOutcome::Message() const {
    // Cancellation is checked first so it gets its fixed message rather than the status text.
    if (Status.Kind() == TErrorKind::Cancelled) return kMsgShrinkCancelled;
    if (!Status) return Status.Message();
    std::string text = "缩水处理前：" + std::to_string(Before) + " 注\r\n缩水处理后：" + std::to_string(Kept) + " 注";
    return Bound.empty() ? text : text + "\r\n" + Bound;
}

std::string TWorkbench::ShrinkReferenceFile() const {
    // Empty without a work directory, which turns the reference off in Shrink and ShrinkReference.
    return places_.WorkDir.empty() ? std::string() : places_.WorkDir + "~ShrinkOrig.tmp";
}

TShrinkOutcome TWorkbench::Shrink(TChip& chip, int code, bool keepReference, TProgress* progress) {
    TShrinkOutcome out;
    TChipStream& results = chip.Results();
    out.Before = results.ChipTotal();
    // Cleared before any step can fail, so a shrink that stops early leaves no fingerprint and its
    // reference later counts as stale.
    shrunk_.reset();
    if (TStatus st = results.ExpandChips(progress); !st) {
        out.Status = st.Kind() == TErrorKind::Cancelled ? TStatus::Cancelled(kMsgShrinkCancelled) : st;
        return out;
    }
    // The reference holds the expanded bets before shrinking, for a later coverage comparison.
    const std::string reference = keepReference ? ShrinkReferenceFile() : std::string();
    // A reference that could not be written must not stay half-written.
    if (!reference.empty() && !results.SaveRaw(reference)) (void)RemoveWorkingFile(reference);
    // Code 105 gives 105 % 100 = 5 and 8 − 5 = 3.
    shrinkWanted_ = 8 - code % 100;
    out.Kept = chip.Shrink(code, progress);
    if (out.Kept < 0) {
        out.Status = TStatus::Cancelled(kMsgShrinkCancelled);
        return out;
    }
    if (chip.ShrinkFailed) {
        out.Status = TStatus::Format(chip.Message);
        return out;
    }
    out.Bound = chip.LowerBoundText(out.Kept);
    std::uint64_t print = 0;
    // A fingerprint is taken only when a reference was asked for.
    if (!reference.empty() && results.Fingerprint(print)) shrunk_ = print;
    return out;
}

TShrinkReference TWorkbench::ShrinkReference(TChipStream& results) {
    const std::string reference = ShrinkReferenceFile();
    // None when there is no work directory or no reference file.
    if (reference.empty() || !TFileSystem::Real().Exists(reference)) return TShrinkReference::None;
    std::uint64_t now = 0;
    // Current only when the results still match the fingerprint taken right after the shrink.
    if (shrunk_ && results.Fingerprint(now) && now == *shrunk_) return TShrinkReference::Current;
    // The results changed since the shrink: comparing them with the bets
    // before it would report a guarantee nobody asked for.
    (void)RemoveWorkingFile(reference);
    shrunk_.reset();
    return TShrinkReference::Stale;
}

// The covering bets are read in full; the original stream is handed to the report as it is.
TStatus TWorkbench::Coverage(TChipStream& covering, TChipStream& original, int wanted, TCoverage::TReport& report) {
    TArrBinChipF bets;
    if (TStatus st = covering.ReadAll(bets); !st) return st;
    TCoverage coverage;
    coverage.SetCovering(bets);
    return coverage.Report(original, wanted, report);
}

TStatus TWorkbench::DownloadIssues(TDataService& service, TdmLottery& db, TDataService::TIssueReport& report,
                                   TProgress* progress) const {
    return service.DownloadIssues(db, report, progress);
}

TOddsOutcome TWorkbench::UpdateOdds(TDataService& service, TdmLottery& db, int start, int end, TProgress* progress,
                                    TUpdateMonitor* monitor) {
    TOddsOutcome out;
    TQuestions& questions = questions_;
    // Each plug-in found during the update is offered to questions_ before it is installed.
    const TDataService::TAcceptPlugin accept = [&questions](const TUpdateRecord& r) {
        return questions.InstallPlugin(r);
    };
    out.Status = service.UpdateOdds(db, start, end, accept, out.Report, progress, monitor);
    return out;
}

void TWorkbench::OddsRange(TUpdateRange range, int today, int& start, int& end) const {
    // Custom leaves start and end as the caller set them.
    if (range == TUpdateRange::Custom) return;
    // Without settings the last update date is empty; without a database or a media issue
    // lastMedia stays 0.
    const std::string last = settings_ ? ReadSetting(*settings_, keys::LastUpdate) : std::string();
    int lastMedia = 0;
    if (db_) {
        TLotIssue issues(*db_);
        if (const std::string issue = issues.GetLastMediaIssue(); !issue.empty())
            lastMedia = static_cast<int>(issues.GetEndTime(issue));
    }
    UpdateRangeDates(range, today, last, lastMedia, start, end);
}

void TWorkbench::FinishOdds(TOddsOutcome& outcome, int today) {
    // A failed update is left unchanged, with no finish step.
    if (!outcome.Status) return;
    if (!settings_) {
        // Nowhere to register a plug-in or keep the date: not a whole update.
        outcome.Report.Problems.push_back("没有设置文件：插件未注册，上次更新日期未保存。");
        outcome.Finish = {};
        return;
    }
    // Registers plug-ins and saves the update date through the settings, using the program and
    // user plug-in directories.
    outcome.Finish = FinishOddsUpdate(outcome.Report, *settings_, places_.ProgramDir, places_.UserPluginDir, today);
}

TStatus TWorkbench::RunStatements(const std::string& file, TdmLottery::TScriptResult& result) const {
    if (!db_) return TStatus::NotFound(kNoDatabase);
    // Once a database exists the status is success; anything the script reports comes back in
    // result.
    result = db_->RunScriptFile(file);
    return {};
}

} // namespace qdg
