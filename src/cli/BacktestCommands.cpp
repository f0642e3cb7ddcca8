/*
 * Registers the "chance" and "backtest" subcommands, whose options fill one shared TBacktestCli
 * that the chosen callback then reads. chance opens the database and picks the issue on sale
 * unless one is named. It checks that the issue exists and has odds, tallies the result file's
 * single bets per line and prints the chances. backtest attaches the data, loads either the whole
 * project or only its filter set, and builds the input space of lines. It then runs the
 * workbench's back-test and prints its report, with an optional CSV copy.
 */
#include "cli/CliApp.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/FactoryHost.h"
#include "cli/TerminalProgress.h"

#include "bets/Chip.h"
#include "core/AChipFunc.h"
#include "core/Encoding.h"
#include "core/FileSystem.h"
#include "core/Layout.h"
#include "core/ShareFunc.h"
#include "core/TextUtil.h"
#include "data/LotIssue.h"
#include "project/Project.h"
#include "workbench/Workbench.h"

#include <CLI/CLI.hpp>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <ostream>

namespace qdg::cli {

namespace {

// Option values for both subcommands; Data carries the database, issue and project options they
// share.
struct TBacktestCli {
    TFilterOptions Data;
    std::string From, To, Csv, Results;
    int Last = 0;
    bool WholeSpace = false;
    bool ClearLog = false;
    TBacktestOptions Run;
};

// The single bets of a result file, one entry per line of the game. A list of
// bets is counted a line at a time as it is read, so memory stays at the
// table whatever the file's size; other formats (reports, streams) load as usual.
bool CountResultFile(TCommandContext& ctx, const std::string& path, std::vector<std::uint32_t>& counts) {
    // The table is cleared first, so the caller's vector is sized to kSingleBetCount and holds
    // only this file's counts.
    counts.assign(kSingleBetCount, 0);
    const std::string ext = AsciiLower(std::filesystem::path(path).extension().string());
    // Only .txt and .zc files are tried as line lists; any other extension goes straight to the
    // stream loader.
    if (ext == ".txt" || ext == ".zc") {
        TLineReader in(path);
        if (!in.IsOpen()) return UserError(ctx, std::string(kOpenFailed) + " (" + path + ")");
        std::string line;
        bool first = true;
        for (std::int64_t number = 1; in.Next(line); ++number) {
            const std::string_view bet = TrimView(line);
            if (bet.empty()) continue;
            // An unreadable first bet line hands the file to the full loader. An unreadable line
            // after a bet has been read is an error that names the line and shows at most 40
            // characters of it.
            if (!TAChipFunc::IsReadableBetText(bet)) {
                if (first) break; // a report's title, or a file the loader explains
                return UserError(ctx, std::string(kOpenFailed) + "\n第 " + std::to_string(number) + " 行“" +
                                          PrintableText(bet.substr(0, 40)) + "”不是投注。 (" + path + ")");
            }
            first = false;
            ForEachSingleIndex(TAChipFunc::TextToChip(bet),
                               [&counts](int single) { ++counts[static_cast<std::size_t>(single)]; });
        }
        // If first is still true, no bet line was read, so the file is loaded as a stream instead.
        if (!first) return true;
        counts.assign(kSingleBetCount, 0);
    }
    TChipStream stream(WorkFile());
    if (!LoadStream(ctx, stream, path)) return false;
    // LineCounts fills the table again from the loaded stream.
    if (TStatus st = TWorkbench::LineCounts(stream, counts); !st) return UserError(ctx, "qdg-cli: " + st.Message());
    return true;
}

// "chance": what a result set may win under an issue's odds.
void Chance(TCommandContext& ctx, const TBacktestCli& opt) {
    TdmLottery db;
    if (!OpenExistingDatabase(ctx, db, opt.Data.Db)) return;
    // With no --issue the current issue is used; an empty answer means no issue is on sale.
    const std::string issue = opt.Data.Issue.empty() ? TLotIssue(db).GetCurIssue() : opt.Data.Issue;
    if (issue.empty()) {
        UserError(ctx, "qdg-cli: no issue on sale; name one with --issue");
        return;
    }
    if (!TLotIssue(db).Exists(issue)) {
        UserError(ctx, "qdg-cli: 数据库中没有第 " + issue + " 期");
        return;
    }
    const TLineChances chances = TLineChances::ForIssue(db, issue);
    if (!chances.Known()) {
        UserError(ctx, "qdg-cli: 第 " + issue + " 期无赔率数据（没有完整的比分赔率或进球数赔率）");
        return;
    }
    if (!TFileSystem::Real().Exists(opt.Results)) {
        UserError(ctx, "qdg-cli: file not found: " + opt.Results);
        return;
    }
    std::vector<std::uint32_t> counts;
    if (!CountResultFile(ctx, opt.Results, counts)) return;
    const TSetChance c = SetChance(chances, counts);
    // The second-prize expectation is printed with two decimals through snprintf, and the
    // first-prize chance through PercentText.
    char second[32];
    std::snprintf(second, sizeof second, "%.2f", c.Second);
    ctx.Out << "一等奖概率=" << PercentText(c.First) << "\n二等奖期望=" << second << "\n赔率=" << chances.SourceText()
            << "\n";
}

// The input space: the project's bets (generated) or every line.
bool InputSpace(TCommandContext& ctx, TChip* chip, std::vector<std::uint32_t>& space) {
    // No chip means the whole space, with every one of the kSingleBetCount lines counted once.
    if (!chip) {
        space.assign(kSingleBetCount, 1);
        return true;
    }
    // An empty method falls back to the first entry of kChipModes before the bet space is
    // generated.
    if (chip->ChipMode.empty()) chip->ChipMode = kChipModes[0];
    if (TStatus st = TWorkbench::BetSpace(*chip, space, CliProgress()); !st) return UserError(ctx, st.Message());
    return true;
}

void Backtest(TCommandContext& ctx, TBacktestCli& opt) {
    TFactoryHost host(opt.Data);
    if (!host.AttachData(ctx, opt.Data)) return;
    // AttachData can succeed without a database, so its absence is checked here.
    if (!host.Factory.Data.Db) {
        UserError(ctx, "qdg-cli: the back-test needs a database (--db)");
        return;
    }
    TdmLottery& db = *host.Factory.Data.Db;
    TChipStream stream(WorkFile());
    TChip chip(stream, TLayout::Current().ResourceDir + "Matrix/");
    // --whole-space loads only the filter set, so the chip stays empty and InputSpace is given
    // null below.
    if (!ProjectLoaded(ctx, opt.Data.Project,
                       opt.WholeSpace ? TProject::LoadFilterSet(opt.Data.Project, host.Factory)
                                      : TProject::LoadProject(opt.Data.Project, chip, host.Factory)))
        return;
    // No one is asked: a filter that cannot be prepared stops the run, naming it.
    TFixedAnswers answers(false, false);
    TWorkbench bench = CliWorkbench(&db, nullptr, answers);
    TBacktestRequest request;
    if (!InputSpace(ctx, opt.WholeSpace ? nullptr : &chip, request.Space)) return;
    request.From = opt.From;
    request.To = opt.To;
    // A Last of 0 becomes 30 in the request, alongside whatever From and To hold.
    request.Last = opt.Last > 0 ? opt.Last : 30;
    request.Options = opt.Run;
    // The log is cleared before the run, so a failure to clear stops the back-test before it
    // starts.
    if (opt.ClearLog)
        if (TStatus st = bench.ClearBacktestLog(); !st) {
            UserError(ctx, "qdg-cli: " + st.Message());
            return;
        }
    TInterruptCancels interrupt;
    TBacktestResult result;
    if (TStatus st = bench.Backtest(host.Factory, request, result, CliProgress()); !st) {
        // A cancel, or a filter that cannot be prepared (no one is asked here), says so as it stands.
        UserError(ctx,
                  st.Kind() == TErrorKind::Cancelled || (st.Kind() == TErrorKind::Format && host.Factory.Count() == 0)
                      ? st.Message()
                      : "qdg-cli: " + st.Message());
        return;
    }
    ctx.Out << TBacktestReport::Text(result);
    // Without --csv the text report is the whole output; the CSV is converted by Utf8ToGb and
    // written atomically.
    if (opt.Csv.empty()) return;
    if (TStatus st = TFileSystem::Real().WriteAtomic(opt.Csv, Utf8ToGb(TBacktestReport::Csv(result))); !st)
        UserError(ctx, "qdg-cli: " + st.Message());
}

} // namespace

void AddBacktestCommands(CLI::App& app, TCommandContext& ctx) {
    // One options object is shared by both subcommands' callbacks through the shared_ptr, which
    // keeps it alive as long as they are. ctx is captured by reference and must outlive the app.
    auto opt = std::make_shared<TBacktestCli>();

    auto* chance = app.add_subcommand("chance", "The chance that a result set holds an issue's winning line, "
                                                "from the issue's odds (margin removed)");
    chance->add_option("RESULTS", opt->Results, "the bets (any result format)")->required();
    chance->add_option("--issue", opt->Data.Issue, "the issue whose odds count (default: the one on sale)");
    chance->add_option("--db", opt->Data.Db,
                       "lottery database (default: the program's Data/qdg.db, see FILES in qdg-cli(1))");
    chance->callback([&ctx, opt] { Chance(ctx, *opt); });

    auto* backtest = app.add_subcommand("backtest", "What a project's filter strategy would have cost and won over "
                                                    "past draws, against random selections of the same size");
    backtest->add_option("--project", opt->Data.Project, "project file (.zcp)")->required();
    // An issue number is digits only: "2025020x" would compare as a range bound and quietly move it.
    const CLI::Validator issueNumber(
        [](const std::string& text) {
            // CLI11 treats an empty string as a pass and any other string as the error message; at
            // most 16 digits are accepted.
            return !text.empty() && text.size() <= 16 && text.find_first_not_of("0123456789") == std::string::npos
                       ? std::string()
                       : "期号只能由数字组成：" + PrintableText(text);
        },
        "ISSUE");
    auto* from = backtest->add_option("--from", opt->From, "the oldest issue of the range")->check(issueNumber);
    auto* to = backtest->add_option("--to", opt->To, "the newest issue of the range")->check(issueNumber);
    // --last cannot be combined with --from or --to.
    backtest->add_option("--last", opt->Last, "the last N drawn issues (default 30)")
        ->check(CLI::Range(1, 100000))
        ->excludes(from)
        ->excludes(to);
    backtest->add_option("--multiple", opt->Run.Multiple, "bet multiple (default 1)")
        ->check(CLI::Range(1, kBacktestMaxMultiple));
    backtest->add_flag("--whole-space", opt->WholeSpace, "judge all 65536 lines instead of the project's bets");
    backtest
        ->add_option("--random", opt->Run.Random,
                     "random selections of the same size (default 1000; a verdict needs at least 200)")
        ->check(CLI::Range(0, kBacktestMaxRandom));
    backtest->add_option("--seed", opt->Run.Seed, "seed of the random selections, 0 to 2^63-1 (default 1)")
        ->check(CLI::Range(std::uint64_t{0}, std::uint64_t{INT64_MAX}));
    auto* walk = backtest
                     ->add_option("--walk-forward", opt->Run.WalkForward,
                                  "before each issue, fit the chain's ranges from the W drawn issues before it "
                                  "(out of sample; the summary also shows one fit on the whole range)")
                     ->check(CLI::Range(1, kBacktestMaxWindow));
    // The default of 90 is set before add_option so it stays when --coverage is not given;
    // --coverage is accepted only together with --walk-forward.
    opt->Run.Coverage = 90;
    backtest->add_option("--coverage", opt->Run.Coverage, "percent of those draws the fitted ranges keep (default 90)")
        ->check(CLI::Range(1, 100))
        ->needs(walk);
    backtest->add_flag("--clear-log", opt->ClearLog,
                       "forget the strategies back-tested on this database before this run (their p no longer "
                       "corrects this one's)");
    backtest->add_option("--csv", opt->Csv, "also write the table and the summary there (CSV, GB18030)");
    AddDataOptions(backtest, opt->Data);
    backtest->callback([&ctx, opt] { Backtest(ctx, *opt); });
}

} // namespace qdg::cli
