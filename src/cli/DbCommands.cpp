/*
 * Registers the "db" command and its children on the CLI11 app. Each child's callback opens its
 * own TdmLottery, runs one data-module operation, prints counts or rows on ctx.Out, and reports
 * failures on ctx.Err with ctx.ExitCode set to kExitUserError. Commands that write or import open
 * with OpenDatabase; those that only read or rename stored data use OpenExistingDatabase. All
 * children share one TDbOptions that CLI11 fills while parsing and the callbacks read afterwards,
 * so ctx must outlive the app.
 */
#include "cli/CliApp.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"

#include "core/Layout.h"
#include "core/LotteryInfo.h"
#include "core/ShareFunc.h"
#include "data/DataModule.h"
#include "data/DemoData.h"
#include "data/Fixtures.h"
#include "data/IssueRecords.h"
#include "data/LotIssue.h"
#include "data/MatchImport.h"
#include "data/MediaStat.h"

#include <CLI/CLI.hpp>
#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>

namespace qdg::cli {

namespace {

// One option set for every db child: File serves exec-script, import-matches, export and import;
// Issue serves odds and media; Limit (20) is the issues default; Issues 0 means all weekends for
// demo; Seed 1 is the demo default.
struct TDbOptions {
    std::string Db, File, Issue, Names;
    int Limit = 20;
    int Issues = 0;
    std::uint64_t Seed = 1;
    bool CodesOnly = false;
};

// The names table: `chosen`, else Names/names.csv of the program's resources when it is there (else empty).
bool LoadNames(TCommandContext& ctx, const std::string& chosen, TNameTable& names) {
    // An explicit --names path is used as given; otherwise the default file under ResourceDir is
    // tried.
    const std::string file = chosen.empty() ? TLayout::Current().ResourceDir + "Names/names.csv" : chosen;
    // Only the default file may be absent: the table then stays empty and callers fall back on
    // names.Size() being zero. A chosen file that is missing reaches Load and fails there.
    if (chosen.empty() && !std::filesystem::exists(file)) return true;
    // The load error is reported through UserError, whose result becomes this function's result.
    if (TStatus st = names.Load(file); !st) return UserError(ctx, "qdg-cli: " + st.Message());
    return true;
}

} // namespace

void AddDbCommands(CLI::App& app, TCommandContext& ctx) {
    // Held by shared_ptr because the callbacks run after this function returns; each lambda keeps
    // its own copy of the pointer.
    auto opt = std::make_shared<TDbOptions>();
    auto* db = app.add_subcommand("db", "The lottery database: create, import, run scripts, list");
    // Exactly one child must follow "db"; a bare "db" is a parse error.
    db->require_subcommand(1);
    db->fallthrough(); // "--db FILE" may also follow the subcommand
    // Empty Db means the program's default database; the same value reaches every child's open
    // call.
    db->add_option("--db", opt->Db, "database file (default: the program's Data/qdg.db, see FILES in qdg-cli(1))");

    auto* init = db->add_subcommand("init", "Create the database with its schema (no-op when it exists)");
    // "ok" is printed only when the open succeeded; OpenDatabase reports its own failure.
    init->callback([&ctx, opt] {
        TdmLottery dm;
        if (OpenDatabase(ctx, dm, opt->Db)) ctx.Out << "ok\n";
    });

    auto* script = db->add_subcommand("exec-script", "Run a statement script; prints the lines stored, lists the lines "
                                                     "that failed on stderr (exit 1 when any failed)");
    script->add_option("FILE", opt->File, "script, one statement per line (UTF-8)")->required();
    script->callback([&ctx, opt] {
        TdmLottery dm;
        if (!OpenDatabase(ctx, dm, opt->Db)) return;
        // The script's existence is checked only after the database is opened.
        if (!std::filesystem::exists(opt->File)) {
            ctx.Err << "qdg-cli: file not found: " << opt->File << "\n";
            ctx.ExitCode = kExitUserError;
            return;
        }
        // Fixed answers stand in for the window's questions, so the run never waits on input.
        TFixedAnswers answers(false, false);
        TdmLottery::TScriptResult r;
        (void)CliWorkbench(&dm, nullptr, answers).RunStatements(opt->File, r);
        for (const auto& [line, why] : r.Failed)
            ctx.Err << "qdg-cli: line " << line << ": " << why << "\n";
        if (!r.Committed) ctx.Err << "qdg-cli: " << r.Committed.Message() << "\n";
        // The stored count is printed even when some lines failed or the commit did not succeed.
        ctx.Out << r.Stored() << "\n";
        // Exit code 1 when at least one line failed or the commit failed, after all output is
        // written.
        if (!r.Failed.empty() || !r.Committed) ctx.ExitCode = kExitUserError;
    });

    auto* importCmd = db->add_subcommand("import-matches", "Import league results from a CSV file");
    importCmd->add_option("CSV", opt->File, "league,season,round,date,home,away,home_goals,away_goals")->required();
    importCmd->callback([&ctx, opt] {
        TdmLottery dm;
        if (!OpenDatabase(ctx, dm, opt->Db)) return;
        // A leagues.csv beside the matches names the leagues; the names table the Chinese names.
        const std::string leagues = (std::filesystem::path(opt->File).parent_path() / "leagues.csv").string();
        TNameTable names;
        // Names are loaded before the timer starts, so the reported seconds cover the import
        // alone.
        if (!LoadNames(ctx, opt->Names, names)) return;
        const auto start = std::chrono::steady_clock::now();
        TImportCounts counts;
        // The leagues file is passed only when it exists (else an empty path), and the names table
        // only when it holds entries (else nullptr).
        if (TStatus st = ImportMatches(dm, opt->File, std::filesystem::exists(leagues) ? leagues : "", counts,
                                       names.Size() ? &names : nullptr);
            !st) {
            ctx.Err << "qdg-cli: " << st.Message() << "\n";
            ctx.ExitCode = kExitUserError;
            return;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ctx.Out << "leagues added: " << counts.Leagues << "\nteams added: " << counts.Teams
                << "\nmatches added: " << counts.Added << "\nmatches updated: " << counts.Updated
                << "\nlines skipped: " << counts.Skipped << "\nseconds: " << seconds << "\n";
    });

    // Registered after the callback; CLI11 reads all options at parse time, before any callback
    // runs, so the order does not matter.
    importCmd->add_option("--names", opt->Names,
                          "the names table (default: Names/names.csv of the program's resources)");

    auto* namesCmd = db->add_subcommand(
        "names", "Give stored leagues and teams known by their English names the Chinese names of the names table");
    namesCmd->add_option("--names", opt->Names,
                         "the names table (default: Names/names.csv of the program's resources)");
    namesCmd->callback([&ctx, opt] {
        TdmLottery dm;
        // Opens with an extra true argument, unlike the other readers of an existing database.
        if (!OpenExistingDatabase(ctx, dm, opt->Db, true)) return;
        TNameTable names;
        if (!LoadNames(ctx, opt->Names, names)) return;
        int renamed = 0;
        if (TStatus st = ApplyNames(dm, names, renamed); !st) {
            ctx.Err << "qdg-cli: " << st.Message() << "\n";
            ctx.ExitCode = kExitUserError;
            return;
        }
        // Prints the table's size and how many stored names were changed; an empty or absent table
        // still reaches ApplyNames.
        ctx.Out << "names: " << names.Size() << "\nrenamed: " << renamed << "\n";
    });

    auto* demo = db->add_subcommand("demo", "Build sample issues, odds and media tips from the imported matches");
    demo->add_option("--seed", opt->Seed, "random seed (the same seed gives the same data)");
    demo->add_option("--issues", opt->Issues, "only the latest N weekends (default: all)");
    demo->callback([&ctx, opt] {
        TdmLottery dm;
        if (!OpenDatabase(ctx, dm, opt->Db)) return;
        const auto start = std::chrono::steady_clock::now();
        TDemoCounts counts;
        // Seed and issue count go to BuildDemo by value; Issues 0 asks for all weekends.
        if (TStatus st = BuildDemo(dm, TDemoOptions{opt->Seed, opt->Issues}, counts); !st) {
            ctx.Err << "qdg-cli: " << st.Message() << "\n";
            ctx.ExitCode = kExitUserError;
            return;
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Fixed 256-byte buffer; snprintf truncates anything longer rather than overflowing.
        char economics[256];
        // Shares are fractions scaled to percent, e.g. a BuyAllReturn of 0.655 prints "65.5%";
        // OddsShares and ResultShares are indexed home, draw, away.
        std::snprintf(economics, sizeof economics,
                      "buying every line returns: %.1f%% on average (first and second prizes; the prize fund is "
                      "%.0f%% of the sales)\nhome/draw/away: odds %.1f/%.1f/%.1f%%, results %.1f/%.1f/%.1f%%\n",
                      counts.BuyAllReturn * 100, kPrizeShare * 100, counts.OddsShares[0] * 100,
                      counts.OddsShares[1] * 100, counts.OddsShares[2] * 100, counts.ResultShares[0] * 100,
                      counts.ResultShares[1] * 100, counts.ResultShares[2] * 100);
        ctx.Out << "issues added: " << counts.Issues << "\nodds added: " << counts.Odds
                << "\nmedia tips added: " << counts.Tips << "\n"
                << economics << "seconds: " << seconds << "\n";
    });

    auto* exportCmd = db->add_subcommand(
        "export", "Write the draw records, oldest first, in the data window's file layout (GB18030)");
    exportCmd->add_option("FILE", opt->File, "file to write")->required();
    exportCmd->add_flag("--codes-only", opt->CodesOnly, "only the drawn results, one per line, no header");
    exportCmd->callback([&ctx, opt] {
        TdmLottery dm;
        // Export needs a stored database; it is never created here.
        if (!OpenExistingDatabase(ctx, dm, opt->Db)) return;
        int lines = 0;
        // Records are written under the lottery name taken from GoalsGameInfo; lines receives the
        // count written.
        if (TStatus st = TIssueRecords(dm).Export(opt->File, opt->CodesOnly, GoalsGameInfo().LotteryName, lines); !st) {
            ctx.Damage.clear(); // the message says it
            ctx.Err << "qdg-cli: " << st.Message() << "\n";
            ctx.ExitCode = kExitUserError;
            return;
        }
        ctx.Out << "records written: " << lines << "\n";
    });

    auto* check = db->add_subcommand("check", "Check the database file for damage (SQLite's integrity check); "
                                              "exit 1 with the findings and how to recover when it is damaged");
    check->callback([&ctx, opt] {
        TdmLottery dm;
        if (!OpenExistingDatabase(ctx, dm, opt->Db)) return;
        std::vector<std::string> problems;
        const TStatus st = dm.Db().CheckIntegrity(problems);
        // Intact only when the check itself succeeded and reported no findings.
        if (st && problems.empty()) {
            ctx.Out << "数据库完好：" << DatabasePath(opt->Db) << "\n";
            return;
        }
        // Every finding goes to stderr, one per line, before the summary.
        for (const std::string& p : problems)
            ctx.Err << p << "\n";
        ctx.Damage.clear(); // said here, with the findings
        // The recovery text is built from the first finding, or from the status message when the
        // check failed without findings.
        UserError(ctx, "qdg-cli: " + DamagedDatabaseText(problems.empty() ? st.Message() : problems.front()));
    });

    auto* importRecords = db->add_subcommand(
        "import", "Add the draw records of a file in the data window's layout; issues already stored are left as "
                  "they are. A bad line refuses the whole file (exit 1, its line number on stderr)");
    importRecords->add_option("FILE", opt->File, "draw-record file (GB18030)")->required();
    importRecords->callback([&ctx, opt] {
        TdmLottery dm;
        if (!OpenDatabase(ctx, dm, opt->Db)) return;
        TIssueRecords::TImport counts;
        // A bad line fails the whole import; counts separates new issues from ones already stored.
        if (TStatus st = TIssueRecords(dm).Import(opt->File, counts); !st) {
            ctx.Err << "qdg-cli: " << st.Message() << "\n";
            ctx.ExitCode = kExitUserError;
            return;
        }
        ctx.Out << "records imported: " << counts.Imported << "\nalready stored: " << counts.Skipped << "\n";
    });

    auto* odds = db->add_subcommand("odds", "Print the three odds texts of an issue");
    odds->add_option("ISSUE", opt->Issue, "issue number")->required();
    odds->callback([&ctx, opt] {
        TdmLottery dm;
        if (!OpenExistingDatabase(ctx, dm, opt->Db)) return;
        TLotFixtures fixtures(dm);
        // The three odds texts (European, score, goal count) are printed one per line for the same
        // issue string.
        ctx.Out << fixtures.GetOdds(opt->Issue, TOddsKind::European) << "\n"
                << fixtures.GetOdds(opt->Issue, TOddsKind::Score) << "\n"
                << fixtures.GetOdds(opt->Issue, TOddsKind::GoalCount) << "\n";
    });

    auto* media = db->add_subcommand("media", "Print media name, tip and hit count of an issue's tips");
    media->add_option("ISSUE", opt->Issue, "issue number")->required();
    media->callback([&ctx, opt] {
        TdmLottery dm;
        if (!OpenExistingDatabase(ctx, dm, opt->Db)) return;
        // Each tip row prints media name, tip and hit count separated by spaces.
        for (const TIssueTipRow& row : TMediaStat(dm).IssueTips(opt->Issue, 0, false))
            ctx.Out << row.MediaName << " " << row.Commend << " "
                    << (row.MatchNum < 0 ? std::string() : std::to_string(row.MatchNum)) << "\n";
    });

    auto* issues = db->add_subcommand("issues", "List issues, newest first: issue, end of sale, draw result");
    issues->add_option("--limit", opt->Limit, "how many issues");
    issues->callback([&ctx, opt] {
        TdmLottery dm;
        if (!OpenExistingDatabase(ctx, dm, opt->Db)) return;
        std::vector<TLotIssueInfo> latest;
        // At most Limit issues, newest first, are fetched into latest.
        if (TStatus st = TLotIssue(dm).Latest(opt->Limit, latest); !st) {
            UserError(ctx, "qdg-cli: " + st.Message());
            return;
        }
        for (const TLotIssueInfo& info : latest)
            ctx.Out << info.Issue << " " << (info.EndTime > 0 ? TDatabase::FormatDate(info.EndTime) : std::string("-"))
                    << " " << info.Result << "\n";
    });
} // namespace qdg::cli

} // namespace qdg::cli
