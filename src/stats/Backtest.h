#pragma once

#include "core/Progress.h"
#include "core/Status.h"
#include "stats/StatTables.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qdg {

class TdmLottery;
class TFilterFactory;

// What a filter strategy would have cost and won over past draws, and how it
// compares with picking the same number of bets at random.
struct TBacktestOptions {
    std::string From, To;   // drawn issues between them, either order (walked oldest first)
    int Multiple = 1;       // 1..99
    int Random = 1000;      // random strategies; 0: none (no verdict below kBacktestMinRandom)
    std::uint64_t Seed = 1; // the same seed draws the same random strategies
    // Walk-forward fitting: before each issue, the chain's ranges are fitted
    // (the batch assistant's fitting) from the WalkForward drawn issues before
    // it at Coverage percent; 0: the ranges as set.
    int WalkForward = 0;
    int Coverage = 100;
    // The log of the strategies back-tested on this database (TBacktestLog);
    // empty: none kept, no correction for other strategies tried.
    std::string LogFile;
};

inline constexpr int kBacktestMaxMultiple = 99;
inline constexpr int kBacktestMaxRandom = 10000;
// Fewer random strategies cannot make p small enough for a verdict to mean much.
inline constexpr int kBacktestMinRandom = 200;
inline constexpr double kBacktestLevel = 0.05;
inline constexpr std::int64_t kYuanPerBet = 2;
inline constexpr int kBootstrap = 1000;
inline constexpr int kBacktestMaxWindow = 1000;

struct TBacktestIssue {
    std::string Issue, Result;
    // False when a filter could not be prepared for the issue (no draws
    // before it, no odds or tips of it): the strategy could not have been
    // run then, and the issue stays out of every sum.
    bool Judged = false;
    std::string Unprepared;       // the filters that could not be, joined by "、"
    std::int64_t Kept = 0;        // bets the chain keeps
    std::int64_t Cost = 0;        // 元
    std::int64_t FirstLines = 0;  // kept bets equal to the draw
    std::int64_t SecondLines = 0; // kept bets with 7 hits
    // False when the issue has no stored prizes, or one the strategy won has
    // none: "奖金未知", out of the money sums (its hits still count).
    bool PrizeKnown = false;
    std::int64_t Winnings = 0, Net = 0;
    std::optional<double> Chance;   // the kept set's first-prize chance from the odds
    std::optional<double> Expected; // its expected 7-hit lines
    bool FavouritesKept = false;    // the draw among as many of the most probable lines (with odds)
    std::int64_t CumulativeNet = 0; // over the priced issues so far
    std::int64_t RandomMedianCumulativeNet = 0;

    bool DrawKept() const { return FirstLines > 0; }
};

struct TBacktestSummary {
    int Issues = 0;       // drawn issues of the range
    int Judged = 0;       // those the chain could judge
    int PrizeUnknown = 0; // judged ones out of the money sums
    std::int64_t Cost = 0, Winnings = 0, Net = 0;
    double Return = 0; // winnings / cost
    int FirstHits = 0;
    std::int64_t SecondHits = 0;
    int LongestDry = 0;           // judged issues in a row without a prize
    std::int64_t MaxDrawdown = 0; // largest fall of the cumulative net from its high
    std::int64_t InputBets = 0;   // bets of the input space
    bool KeptAll = false;         // every judged issue kept the whole input space
    bool KeptNone = false;        // every judged issue kept nothing
    // Filters whose settings hold one issue's data that the back-test could
    // not replace by each issue's own (joined by "、"): no verdict then.
    std::string FixedData;

    // Against chance (Random strategies).
    int Random = 0;
    std::vector<std::int64_t> RandomNets; // each random strategy's net
    std::vector<std::int64_t> RandomPrizeHits;
    double NetBetter = 0;  // percent of random strategies the strategy beats on net (ties count half): information only
    double HitsBetter = 0; // the same on prize-winning bets (first and second prize)
    // The test the verdict rests on: first-prize hits against the random
    // strategies, one-sided each way, (1 + as many or more) / (R + 1) and
    // (1 + as many or fewer) / (R + 1).
    double PBetter = 1, PWorse = 1;
    // Many strategies tried on the same issues: the distinct ones in the log
    // for this range (this one included; 0 when no log is kept), and both p
    // corrected for them (Holm). The verdict rests on these.
    int Strategies = 0;
    double PBetterHolm = 1, PWorseHolm = 1;
    std::string LogProblem; // why the log could not be kept, when it could not

    // Walk-forward runs: the same chain fitted once on the draws of the whole
    // range (in-sample), for comparison with the issue-by-issue fitting.
    int WalkForward = 0, Coverage = 100;
    std::int64_t InSampleNet = 0;
    double InSampleReturn = 0;
    int InSampleFirstHits = 0;
    std::string InSampleProblem; // why the one fit could not be made; the in-sample figures are then unknown
    double RandomMeanFirstHits = 0;

    // How sure the money sums are: 95 % intervals of the net and the return
    // from resampling the priced issues (kBootstrap resamples, seeded).
    std::int64_t NetLow = 0, NetHigh = 0;
    double ReturnLow = 0, ReturnHigh = 0;

    // Predicted against actual, over the judged issues with odds.
    int WithOdds = 0;
    double PredictedFirst = 0;
    double PredictedFirstSd = 0; // sqrt of Σ p(1 - p): the spread of the actual count if the odds are right
    int ActualFirst = 0;
    double PredictedSecond = 0;
    std::int64_t ActualSecond = 0;
    double Brier = 0;
    // Against always forecasting the range's own rate of kept draws: above 0
    // the odds told more than that; unknown when that rate is 0 or 1.
    std::optional<double> BrierSkill;
    // The second baseline: the same number of the most probable lines.
    int FavouritesFirst = 0; // issues with odds whose draw they held
};

struct TBacktestResult {
    std::vector<TBacktestIssue> Issues;
    TBacktestSummary Summary;
};

// The strategies back-tested on one database: one line per issue range and
// strategy (a fingerprint of its chain and input space) with its two p, in
// a text file beside the database. A strategy run again replaces its line.
class TBacktestLog {
public:
    struct TEntry {
        std::string From, To, Strategy;
        double PBetter = 1, PWorse = 1;
    };
    // The log file of a database file.
    static std::string FileOf(const std::string& database) { return database + ".backtests"; }
    // Adds or replaces the entry and returns the entries of its range.
    static TStatus Record(const std::string& file, const TEntry& entry, std::vector<TEntry>& range);
    static TStatus Clear(const std::string& file);
    // Holm's step-down correction of ps[at] among all of `ps`.
    static double Holm(const std::vector<double>& ps, std::size_t at);
};

// One back-test as either front end asks for it: the input space, the range
// (From and To, either open; both empty: the last `Last` drawn issues), the
// options, and who is asked whether to go on without a filter that cannot be
// prepared (null: nobody, the run is refused naming it).
struct TBacktestRequest {
    std::vector<std::uint32_t> Space;
    std::string From, To;
    int Last = 30;
    TBacktestOptions Options;
    std::function<bool(const std::string& question)> Ask;
};

class TBacktest {
public:
    // Prepares the chain for past issues (the kinds that read or carry one
    // issue's data are prepared per issue), checks the request, settles its
    // range and runs it. Declining a question ends with kind Cancelled.
    static TStatus RunRequest(TdmLottery& db, TFilterFactory& chain, const TBacktestRequest& request,
                              TBacktestResult& out, TProgress* progress = nullptr);
    // Walks the drawn issues of the range. `space` holds how often each of
    // the kSingleBetCount lines occurs in the input (the project's bets or
    // the whole space). Each issue is judged by the chain as the history
    // validation judges it: the kinds that read an issue's data are prepared
    // for it (its odds and tips, the draws before it). The chain must be
    // prepared (PrepareAll); it is prepared for its own issue again at the
    // end. A cancel through `progress` ends with kind Cancelled.
    static TStatus Run(TdmLottery& db, TFilterFactory& chain, const std::vector<std::uint32_t>& space,
                       const TBacktestOptions& options, TBacktestResult& out, TProgress* progress = nullptr);

    // Run with walk-forward fitting (options.WalkForward > 0).
    static TStatus WalkForward(TdmLottery& db, TFilterFactory& chain, const std::vector<std::uint32_t>& space,
                               const TBacktestOptions& options, TBacktestResult& out, TProgress* progress);
    // A fingerprint of the strategy: the chain's kinds, settings and totals, and the input space.
    static std::string StrategyKey(const TFilterFactory& chain, const std::vector<std::uint32_t>& space);
    // The last `count` drawn issues: `from` the oldest, `to` the newest.
    static TStatus LastDrawn(TdmLottery& db, int count, std::string& from, std::string& to);

    enum class TVerdict {
        NoIssues,
        FixedData,
        KeepsNothing,
        KeepsAll,
        NotCompared,
        TooFewRandom,
        Better,
        Worse,
        NoDifference
    };
    // Which verdict the summary supports: better or worse only where its p is
    // at most kBacktestLevel.
    static TVerdict Judge(const TBacktestSummary& s);
    static constexpr const char* kInfo = "正在进行策略回测，请稍等 ...";
    static constexpr const char* kCancelled = "策略回测被取消！";
    static constexpr const char* kPrizeUnknown = "奖金未知";
};

} // namespace qdg
