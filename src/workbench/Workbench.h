#pragma once

#include "bets/Chip.h"
#include "bets/ChipStream.h"
#include "bets/Coverage.h"
#include "core/Progress.h"
#include "core/Status.h"
#include "data/Odds.h"
#include "filters/FilterRun.h"
#include "net/DataService.h"
#include "net/OddsUpdate.h"
#include "stats/Backtest.h"
#include "stats/BacktestReport.h"
#include "stats/LineChance.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace qdg {

class TdmLottery;
class TFileSystem;
class TFilterFactory;
class TProgramContext;
class TSettingsBase;

// What a use-case asks the user. The window answers with message boxes (on
// its own thread, also when a worker asks); qdg-cli answers from its flags
// and never waits for input. A "no" ends the use-case with the reason.
class TQuestions {
public:
    virtual ~TQuestions() = default;
    // A filter of the chain cannot be prepared (`question` names it and why): go on without it?
    virtual bool GoOnWithout(const std::string& question) = 0;
    // The update list names a plug-in, code that would run in this program: download and register it?
    virtual bool InstallPlugin(const TUpdateRecord& record) = 0;
};

// Answers fixed beforehand (qdg-cli's flags, tests); each question is kept.
class TFixedAnswers final : public TQuestions {
public:
    TFixedAnswers(bool goOn, bool plugins) : goOn_(goOn), plugins_(plugins) {}
    bool GoOnWithout(const std::string& question) override;
    bool InstallPlugin(const TUpdateRecord& record) override;
    std::vector<std::string> Asked() const;

private:
    bool goOn_, plugins_;
    mutable std::mutex mutex_; // the plug-in question comes from the download's thread
    std::vector<std::string> asked_;
};

// Where the workbench reads and writes beside the database.
struct TWorkbenchPlaces {
    std::string ProgramDir;    // the shipped plug-ins (ending in "/")
    std::string UserPluginDir; // the plug-ins the odds update registers (ending in "/")
    std::string DownloadDir;   // the data service's downloads (ending in "/")
    std::string WorkDir;       // working files such as the shrink reference (ending in "/"); empty: none kept
};

// What a shrink did.
struct TShrinkOutcome {
    TStatus Status;          // expansion or shrink failed (said why), or Cancelled
    std::int64_t Before = 0; // single bets before
    std::int64_t Kept = 0;   // and after
    std::string Bound;       // how far the smallest shrink may be from the fewest (empty for the others)
    // "缩水处理前：… 注" and "缩水处理后：… 注" (with the bound), or why not.
    std::string Message() const;
};

// Which lines a selection by chance keeps: the `Keep` most probable (Keep >
// 0), or else the fewest whose chances reach `Reach` (0..1).
struct TChanceSelection {
    int Keep = 0;
    double Reach = 0;
};

// Whether the bets before the last shrink can be compared with the results.
enum class TShrinkReference { None, Current, Stale };

// Why a sort did not run.
enum class TSortProblem { None, BadTag, NoIssue, NoDatabase, NoOdds, BadOdds, NoChances, Failed };
struct TSortOutcome {
    TSortProblem Problem = TSortProblem::None;
    TOddsKind Odds = TOddsKind::Score; // the odds an odds sort reads
    TStatus Status;                    // the sort itself (cancelled, failed)
    bool Ok() const { return Problem == TSortProblem::None && Status.Ok(); }
};

// A filter run as both front ends see it: the run's own result, and the
// filter that could not be prepared when the user did not let it go.
struct TFilterOutcome {
    TFilterRunResult Run;
    std::string Unprepared; // UnpreparedStatement of the declined question
};

// What the odds update did: the download (Status, Report) and what followed it.
struct TOddsOutcome {
    TStatus Status;
    TDataService::TOddsReport Report;
    TOddsUpdateFinish Finish;
    // Success to tell: everything applied and nothing failed after, the date's saving included.
    bool Whole() const { return Status.Ok() && Finish.Applied && Report.Problems.empty(); }
};

// The use-cases of the program with their typed requests and results, the
// same for the window and qdg-cli. The workbench belongs to the thread that
// made it (the window's GUI thread, qdg-cli's main thread), which alone calls
// it. The downloads take the connection they work on: the window runs them
// on a worker with a connection of its own and asks its questions from
// there (TQuestions::InstallPlugin); their after-steps (FinishOdds) run back
// on the owner's thread, which owns the settings.
class TWorkbench {
public:
    // `db` and `settings` may be null (no database open, no settings file):
    // the use-cases that need them say so.
    TWorkbench(TdmLottery* db, TSettingsBase* settings, TWorkbenchPlaces places, TQuestions& questions);
    // The window's session: the context's settings file, and the context
    // itself (the issue bet on, the entry's compound bet, the folders and
    // working files) for the windows to read and set.
    TWorkbench(TdmLottery* db, TProgramContext& context, TWorkbenchPlaces places, TQuestions& questions);

    // The same workbench asking through `questions` (a window's own boxes);
    // the copy starts without a shrink reference of its own.
    TWorkbench AskingThrough(TQuestions& questions) const;

    TdmLottery* Db() const { return db_; }
    // Null for qdg-cli's workbench and a window's made without a context.
    TProgramContext* Context() const { return context_; }
    TSettingsBase* Settings() const { return settings_; }
    TQuestions& Questions() const { return questions_; }

    // --- bets -------------------------------------------------------------------
    // The bets of `chip`'s settings (checked first) into its results; their
    // number, or why not (kind Cancelled when cancelled).
    static TStatus Generate(TChip& chip, std::int64_t& count, TProgress* progress = nullptr);
    // How often each single bet occurs among the bets of `chip`'s settings
    // (kSingleBetCount counts; generated into `chip`'s results): the input
    // space of a back-test on a project's bets.
    static TStatus BetSpace(TChip& chip, std::vector<std::uint32_t>& space, TProgress* progress = nullptr);
    // How often each single bet occurs in `bets` (kSingleBetCount counts, compound records expanded).
    static TStatus LineCounts(TChipStream& bets, std::vector<std::uint32_t>& counts);

    // --- filter run -----------------------------------------------------------
    // The chain over `stream` (kept left there, removed into `removed`).
    TFilterOutcome Filter(TChipStream& stream, TFilterFactory& chain, TChipStream& removed,
                          const std::string& beforeText, TProgress* progress = nullptr);
    // The chain from `input` to files (see RunFilterToFiles).
    TFilterOutcome FilterToFiles(TChipStream& input, TFilterFactory& chain, const std::string& keptFile,
                                 const std::string& removedFile, TFileSystem& fs, TProgress* progress = nullptr);
    // Prepares the chain, asking about a filter that cannot be prepared; the
    // declined statement, empty when prepared.
    std::string Prepare(TFilterFactory& chain) { return Prepare(chain, questions_); }
    static std::string Prepare(TFilterFactory& chain, TQuestions& questions);
    // The prepared chain's split of `stream`: kept left there, removed into `removed`.
    static TFilterRunResult Split(TChipStream& stream, const TFilterFactory& chain, TChipStream& removed,
                                  TProgress* progress = nullptr);

    // --- back-test --------------------------------------------------------------
    // The log of strategies back-tested on the open database; empty without one.
    std::string BacktestLog() const;
    TStatus ClearBacktestLog() const;
    // The last `count` drawn issues.
    TStatus DefaultBacktestRange(int count, std::string& from, std::string& to) const;
    // The request as given (its Ask and log file are the workbench's). Declining
    // a question ends with kind Cancelled and the declined statement.
    TStatus Backtest(TFilterFactory& chain, TBacktestRequest request, TBacktestResult& out,
                     TProgress* progress = nullptr);

    // --- results ------------------------------------------------------------------
    // The order key of sort `tag` (k = tag % 20: 3..10 the odds sorts reading
    // `issue`'s odds, 11/12 the line chances from them); an empty key for the
    // sorts that need none (1, and the counts by single bets).
    TSortOutcome SortKey(int tag, const std::string& issue, TSortKeyFn& key) const;
    TSortOutcome Sort(TChipStream& stream, int tag, const std::string& issue, TProgress* progress = nullptr) const;
    // The chances of `issue`'s lines from its odds (unknown without them).
    TLineChances Chances(const std::string& issue) const;
    // Keeps the lines of `results` that `how` selects by `chances`, most
    // probable first, each once; `chosen` gets their indices.
    static TStatus SelectByChance(TChipStream& results, const TLineChances& chances, const TChanceSelection& how,
                                  std::vector<int>* chosen = nullptr);

    // --- shrink and coverage --------------------------------------------------------
    // Shrinks `chip`'s results (expanded first) by `code`. With `keepReference`
    // the bets before it are kept (in the work folder) as what the coverage
    // report compares with, tied to the shrunk results.
    TShrinkOutcome Shrink(TChip& chip, int code, bool keepReference, TProgress* progress = nullptr);
    // The reference for `results`: Current while they are the shrunk ones; a
    // Stale one (the results changed since) is forgotten here.
    TShrinkReference ShrinkReference(TChipStream& results);
    std::string ShrinkReferenceFile() const;
    // The guarantee the last shrink asked for (8 - code % 100; 7 before any).
    int ShrinkWanted() const { return shrinkWanted_; }
    // What `covering` guarantees for every single bet of `original`.
    static TStatus Coverage(TChipStream& covering, TChipStream& original, int wanted, TCoverage::TReport& report);

    // --- data service -------------------------------------------------------------
    // The service at `base` through `http` (which the caller may cancel), downloading into the download folder.
    TDataService Service(THttpClient& http, const std::string& base) const { return Service(http, base, places_); }
    // The same for a job that may outlive the workbench (it keeps a copy of the places).
    static TDataService Service(THttpClient& http, const std::string& base, const TWorkbenchPlaces& places);
    const TWorkbenchPlaces& Places() const { return places_; }
    // "彩票玩法更新" and "联赛对阵比分下载": a script of the service run on `db`.
    TStatus RunScript(TDataService& service, TdmLottery& db, const std::string& path, TdmLottery::TScriptResult& result,
                      TProgress* progress = nullptr) const;
    // "期号开奖数据下载" into `db`.
    TStatus DownloadIssues(TDataService& service, TdmLottery& db, TDataService::TIssueReport& report,
                           TProgress* progress = nullptr) const;
    // The odds and media update into `db`: a plug-in on the list only with the
    // user's consent (InstallPlugin). Then FinishOdds on the owner's thread.
    TOddsOutcome UpdateOdds(TDataService& service, TdmLottery& db, int start, int end, TProgress* progress = nullptr,
                            TUpdateMonitor* monitor = nullptr);
    // The dates of an update range (day numbers; Custom leaves them): the
    // smart range starts after the last update the settings keep, or after the
    // last issue with media tips.
    void OddsRange(TUpdateRange range, int today, int& start, int& end) const;
    // Registers the agreed plug-ins and moves the last update on when the run
    // was whole (`today` a day number); without a settings file that is a problem of the report.
    void FinishOdds(TOddsOutcome& outcome, int today);
    // A statement file run on the open database.
    TStatus RunStatements(const std::string& file, TdmLottery::TScriptResult& result) const;

private:
    TdmLottery* db_;
    TSettingsBase* settings_;
    TProgramContext* context_ = nullptr;
    TWorkbenchPlaces places_;
    TQuestions& questions_;
    std::optional<std::uint64_t> shrunk_; // the fingerprint of the results the reference belongs to
    int shrinkWanted_ = 7;
};

// "没有打开彩票数据库".
inline constexpr const char* kNoDatabase = "对不起，没有打开彩票数据库！";

} // namespace qdg
