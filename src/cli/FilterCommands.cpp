/*
 * Registers the commands that run filter chains (filter, run, explain, media-filter, validate,
 * batch, plugin and kinds) and provides RunToleranceAssist. The chain-running callbacks mostly
 * follow one path: build a TFactoryHost, attach data, load the project's chain into host.Factory,
 * fill a TChipStream from a file or by generating it with TChip, then filter or validate. Errors
 * go through UserError, and successful results are printed on ctx.Out.
 */
#include "cli/CliApp.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/FactoryHost.h"
#include "cli/TerminalProgress.h"
#include "stats/Assist.h"
#include "stats/League.h"

#include "config/ExtIniFile.h"
#include "core/Encoding.h"
#include "core/FileSystem.h"
#include "core/Layout.h"
#include "core/ShareFunc.h"
#include "core/TextUtil.h"
#include "data/LotIssue.h"
#include "filters/FilterKinds.h"
#include "filters/FilterValidation.h"
#include "filters/MediaBatch.h"
#include "plugins/DllFilter.h"
#include "plugins/PluginRegistry.h"
#include "project/BatchFilter.h"
#include "project/Project.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>

namespace qdg::cli {

namespace {

// Runs the chain over `stream`; a filter that cannot be prepared stops the run.
bool Filter(TCommandContext& ctx, TChipStream& stream, TFilterFactory& factory, const TFilterOptions& opt) {
    // No one is asked: a filter that cannot be prepared stops the run, naming it.
    TFixedAnswers answers(false, false);
    // Kept bets go to opt.Out and, when given, removed ones to opt.Removed, with terminal
    // progress.
    const TFilterOutcome outcome =
        CliWorkbench(factory.Data.Db, nullptr, answers)
            .FilterToFiles(stream, factory, opt.Out, opt.Removed, TFileSystem::Real(), CliProgress());
    const TFilterRunResult& r = outcome.Run;
    // A filter that could not be prepared is reported before anything about the run.
    if (!outcome.Unprepared.empty()) {
        UserError(ctx, outcome.Unprepared);
        return false;
    }
    // An incomplete run with a failed status and no cancellation counts as a save failure;
    // otherwise, including a cancel, the run's own text is shown.
    if (!r.Completed) {
        if (!r.Status.Ok() && !r.Cancelled)
            return UserError(ctx, "对不起，投注结果保存失败！ (" + r.Status.Message() + ")");
        UserError(ctx, r.Text);
        return false;
    }
    // On success the run's summary is printed without CRs.
    ctx.Out << Lf(r.Text) << "\n";
    return true;
}

void ValidateHistory(TCommandContext& ctx, TFactoryHost& host, const TFilterOptions& opt) {
    // No database is attached when the default file is missing, so history needs one from --db or
    // the default.
    if (!host.Factory.Data.Db) {
        UserError(ctx, "qdg-cli: the history validation needs a database (--db)");
        return;
    }
    TdmLottery& db = *host.Factory.Data.Db;
    const std::vector<std::string> issues = SplitLines(TLotIssue(db).GetIssueList(true));
    if (issues.empty()) {
        UserError(ctx, "qdg-cli: the database holds no issue");
        return;
    }
    // The last issue is the factory's issue when the list holds it, otherwise the list's first
    // entry.
    const std::string to = std::find(issues.begin(), issues.end(), host.Factory.Data.Issue) != issues.end()
                               ? host.Factory.Data.Issue
                               : issues.front();
    // The range start goes back opt.Issues issues (default 30) from `to`.
    const std::string from = TFilterValidation::RangeStart(issues, to, opt.Issues);
    TFilterValidation::THistory history;
    std::string problem;
    if (!TFilterValidation::History(db, from, to, host.Factory, history, problem)) {
        UserError(ctx, problem);
        return;
    }
    // Tab-separated table: issue, drawn result, one column per filter, then the total tolerance.
    ctx.Out << "期号\t开奖号码";
    for (const std::string& name : history.Filters)
        ctx.Out << "\t" << name;
    ctx.Out << "\t总容错\n";
    for (const auto& row : history.Rows) {
        ctx.Out << row.Issue << "\t" << row.Result;
        // Marks print as "-" for not judged, "×" for 1, "√" for any other value below 2 (such as
        // 0), and the number itself from 2 up, e.g. 3 prints "3".
        for (int a : row.Marks)
            ctx.Out << "\t"
                    << (a == TFilterValidation::kNotJudged ? "-"
                        : a == 1                           ? "×"
                        : a < 2                            ? "√"
                                                           : std::to_string(a));
        ctx.Out << "\t" << row.Total << "\n";
    }
    // The totals row gives the issue count, then each filter's column total, then the grand total.
    ctx.Out << "合计\t" << history.Rows.size() << " 期";
    for (int total : history.ColumnTotals)
        ctx.Out << "\t" << total;
    ctx.Out << "\t" << history.Total << "\n";
    // The HTML report is written only with --report, converted to GB18030 and written atomically;
    // a write failure comes after the table is already printed.
    if (opt.Report.empty()) return;
    if (TStatus st = TFileSystem::Real().WriteAtomic(opt.Report, Utf8ToGb(TFilterValidation::HistoryHtml(history)));
        !st)
        UserError(ctx, "qdg-cli: " + st.Message());
}

void Validate(TCommandContext& ctx, const TFilterOptions& opt) {
    TFactoryHost host(opt);
    if (!host.AttachData(ctx, opt)) return;
    TChipStream stream(WorkFile());
    TChip chip(stream, TLayout::Current().ResourceDir + "Matrix/");
    // Modes bets and removed without --bets must generate bets, so the whole project (with its bet
    // settings) is loaded; every other case loads only the filter set.
    const bool needBets = (opt.Mode == "bets" || opt.Mode == "removed") && opt.Bets.empty();
    if (!ProjectLoaded(ctx, opt.Project,
                       needBets ? TProject::LoadProject(opt.Project, chip, host.Factory)
                                : TProject::LoadFilterSet(opt.Project, host.Factory)))
        return;
    // The chain is prepared once, before any mode, history included.
    if (!PrepareChain(ctx, host.Factory)) return;
    if (opt.Mode == "history") {
        ValidateHistory(ctx, host, opt);
        return;
    }
    if (opt.Mode == "one") {
        if (opt.Bet.empty()) {
            UserError(ctx, "qdg-cli: mode one wants --bet");
            return;
        }
        // Short entries end in "#" (no code there), as the window pads them.
        if (TStatus st = stream.AddText((TLotIssue::CleanResult(opt.Bet) + "########").substr(0, 8)); !st) {
            UserError(ctx, "qdg-cli: " + st.Message());
            return;
        }
    } else if (!opt.Bets.empty()) {
        if (!LoadStream(ctx, stream, opt.Bets)) return;
    } else {
        // A project without a chip mode uses the first of kChipModes.
        if (chip.ChipMode.empty()) chip.ChipMode = kChipModes[0];
        // Generate returns the number of bets made; zero or less is reported with the chip's
        // message.
        if (!chip.CheckSettings() || chip.Generate(CliProgress()) <= 0) {
            UserError(ctx, chip.Message);
            return;
        }
    }
    TChipStream removed(WorkFile());
    TChipStream* bets = &stream;
    // In mode removed, Split moves the bets the chain removes into `removed`, and the report
    // covers those instead.
    if (opt.Mode == "removed") {
        TWorkbench::Split(stream, host.Factory, removed);
        bets = &removed;
    }
    // Each bet's lines are printed as they are made: the text of a large set never sits in memory.
    if (TStatus st =
            TFilterValidation::WriteDetailReport(*bets, host.Factory, opt.All || opt.Mode == "one", opt.Report, nullptr,
                                                 [&ctx](const std::string& lines) { ctx.Out << lines; });
        !st) {
        UserError(ctx, "对不起，过滤校验失败！ (" + st.Message() + ")");
        return;
    }
    // The count is of the stream actually validated, the removed one in mode removed.
    ctx.Out << "校验注数：" << bets->ChipTotal() << "\n";
}

} // namespace

// Runs the tolerance assistant over one project's chain, or over one filter of it, against past
// draws.
void RunToleranceAssist(TCommandContext& ctx, const TToleranceAssist& a) {
    TFilterOptions opt;
    opt.Project = a.Project;
    opt.Db = a.Db;
    TFactoryHost host(opt);
    if (!host.AttachData(ctx, opt)) return;
    // AttachData succeeds without a database when the default file is missing, so its absence is
    // checked here.
    if (!host.Factory.Data.Db) {
        UserError(ctx, "qdg-cli: the tolerance assistant needs a database (--db)");
        return;
    }
    if (!ProjectLoaded(ctx, opt.Project, TProject::LoadFilterSet(opt.Project, host.Factory))) return;
    // -1 means the whole chain; with a.Row the index of the filter with that exact name is used,
    // and the last match wins because the loop does not stop.
    int index = -1;
    if (!a.Row.empty()) {
        for (int f = 0; f < host.Factory.Count(); ++f)
            if (host.Factory.Item(f)->Name == a.Row) index = f;
        if (index < 0) {
            // The refusal lists every filter name in the chain, one per indented line.
            std::string names;
            for (int f = 0; f < host.Factory.Count(); ++f)
                names += "  " + host.Factory.Item(f)->Name + "\n";
            UserError(ctx, "qdg-cli: 方案的过滤链中没有“" + a.Row + "”；链中的过滤器：\n" + names);
            return;
        }
    } else if (!PrepareChain(ctx, host.Factory)) {
        return;
    }
    TAssistResult result;
    // An empty To is replaced by the one-byte string "\xff"; From is passed as given.
    if (TStatus st = AssistTolerance(*host.Factory.Data.Db, a.From.empty() ? "" : a.From, a.To.empty() ? "\xff" : a.To,
                                     host.Factory, index, a.Coverage, result);
        !st) {
        UserError(ctx, "qdg-cli: " + st.Message());
        return;
    }
    // The assistant's HTML rows are turned into text, followed by the proposed tolerance.
    ctx.Out << HtmlRowsToText(result.View.Content) << "建议=" << result.Proposal << "\n";
}

void AddFilterCommands(CLI::App& app, TCommandContext& ctx) {
    // One option set serves every command here, and some fields are reused: plugin add keeps its
    // file in In, plugin remove keeps its name in Bet, and batch keeps its list in Project.
    auto opt = std::make_shared<TFilterOptions>();

    auto* filter = app.add_subcommand("filter", "Run the filter chain of a project over a result file");
    filter->add_option("--project", opt->Project, "project or filter-set file (.zcp)")->required();
    filter->add_option("IN", opt->In, "bets to filter (any result format)")->required();
    filter->add_option("OUT", opt->Out, "kept bets (.txt: compact lines, else raw stream)")->required();
    filter->add_option("--removed", opt->Removed, "where to save the removed bets");
    AddDataOptions(filter, *opt);
    filter->callback([&ctx, opt] {
        TFactoryHost host(*opt);
        if (!host.AttachData(ctx, *opt)) return;
        if (!ProjectLoaded(ctx, opt->Project, TProject::LoadFilterSet(opt->Project, host.Factory))) return;
        TChipStream stream(WorkFile());
        // Filtering starts only when the input file loaded into the stream.
        if (LoadStream(ctx, stream, opt->In)) Filter(ctx, stream, host.Factory, *opt);
    });

    auto* run = app.add_subcommand("run", "Generate the bets of a project, then run its filter chain");
    run->add_option("PROJECT", opt->Project, "project file (.zcp)")->required();
    run->add_option("OUT", opt->Out, "kept bets (.txt: compact lines, else raw stream)")->required();
    run->add_option("--removed", opt->Removed, "where to save the removed bets");
    AddDataOptions(run, *opt);
    run->callback([&ctx, opt] {
        TFactoryHost host(*opt);
        if (!host.AttachData(ctx, *opt)) return;
        TChipStream stream(WorkFile());
        TChip chip(stream, TLayout::Current().ResourceDir + "Matrix/");
        if (!ProjectLoaded(ctx, opt->Project, TProject::LoadProject(opt->Project, chip, host.Factory))) return;
        // As in validate, a project without a chip mode uses the first of kChipModes.
        if (chip.ChipMode.empty()) chip.ChipMode = kChipModes[0];
        if (!chip.CheckSettings() || chip.Generate(CliProgress()) <= 0) {
            UserError(ctx, chip.Message);
            return;
        }
        // The generated bet count is printed before the filter run's own output.
        ctx.Out << stream.ChipTotal() << "\n";
        Filter(ctx, stream, host.Factory, *opt);
    });

    auto* explain = app.add_subcommand("explain", "Show how each filter of a project judges one single bet");
    explain->add_option("--project", opt->Project, "project or filter-set file (.zcp)")->required();
    explain->add_option("BET", opt->Bet, "single bet of 8 digits 0-3")->required();
    AddDataOptions(explain, *opt);
    explain->callback([&ctx, opt] {
        const std::string& b = opt->Bet;
        // The bet is checked before any database or project is touched: exactly 8 characters, each
        // 0 to 3.
        if (b.size() != 8 || b.find_first_not_of("0123") != std::string::npos) {
            UserError(ctx, "qdg-cli: \"" + b + "\" is not a single bet (8 digits 0-3)");
            return;
        }
        TFactoryHost host(*opt);
        if (!host.AttachData(ctx, *opt)) return;
        if (!ProjectLoaded(ctx, opt->Project, TProject::LoadFilterSet(opt->Project, host.Factory))) return;
        if (!PrepareChain(ctx, host.Factory)) return;
        const TCurBet bet = TCurBet::FromText(b);
        TDebugResult result;
        for (int i = 0; i < host.Factory.Count(); ++i) {
            TFilter* f = host.Factory.Item(i);
            // Each filter explains its judgement into the same result, which is printed right
            // after.
            f->ExplainJudge(bet, true, result);
            ctx.Out << result.FilterName << "\n";
            for (const TOneDebugResult& item : result.Items)
                ctx.Out << item.Condition << "\t" << item.Value << "\t" << item.State << "\n";
            ctx.Out << "outcome\t" << result.Outcome << "\n";
        }
        // The whole chain's verdict: JudgeBet true means the bet is removed.
        ctx.Out << (host.Factory.JudgeBet(bet) ? "remove" : "keep") << "\n";
    });

    auto* media = app.add_subcommand(
        "media-filter",
        "Batch media filtering: each .jsm file is one media-tip filter, counted in the total tolerance");
    media->add_option("IN", opt->In, "bets to filter (any result format)")->required();
    media->add_option("OUT", opt->Out, "kept bets (.txt: compact lines, else raw stream)")->required();
    media->add_option("--jsm", opt->Files, "media-filter files (.jsm), one filter each")->required();
    media->add_option("--total", opt->Total, "total tolerance MIN-MAX (default: off)");
    media->add_option("--removed", opt->Removed, "where to save the removed bets");
    media->callback([&ctx, opt] {
        TFactoryHost host(*opt);
        TMediaBatch batch;
        batch.Files = opt->Files;
        if (!opt->Total.empty()) {
            // The range is parsed as a tolerance line by prefixing "E|", so "2-5" is read as
            // "E|2-5".
            batch.TotalOn = TFilter::ParseTolLine("E|" + opt->Total, 'e', batch.TotalMin, batch.TotalMax);
            if (!batch.TotalOn) {
                UserError(ctx, "qdg-cli: --total wants MIN-MAX, not \"" + opt->Total + "\"");
                return;
            }
        }
        // The chain comes only from the .jsm files; AttachData is not called here.
        batch.BuildChain(host.Factory);
        TChipStream stream(WorkFile());
        if (LoadStream(ctx, stream, opt->In)) Filter(ctx, stream, host.Factory, *opt);
    });

    auto* validate = app.add_subcommand("validate", "Filter validation: how the chain of a project judges one bet, "
                                                    "its bets, the bets it removes, or past draws");
    validate->add_option("--project", opt->Project, "project file (.zcp)")->required();
    // CLI11 refuses any mode outside the four names at parse time.
    validate->add_option("--mode", opt->Mode, "one, bets, removed or history")
        ->required()
        ->check(CLI::IsMember({"one", "bets", "removed", "history"}));
    validate->add_option("--bet", opt->Bet, "mode one: the bet (8 places 0-3, * or #; short ones end in #)");
    validate->add_option("--bets", opt->Bets, "modes bets and removed: the bets (default: generated from the project)");
    validate->add_option("--issues", opt->Issues, "mode history: how many issues up to --issue (default 30)");
    validate->add_option("--report", opt->Report, "write the HTML report there (GB18030)");
    validate->add_flag("--all", opt->All, "list every condition, not only the failing ones (always on in mode one)");
    AddDataOptions(validate, *opt);
    validate->callback([&ctx, opt] { Validate(ctx, *opt); });

    auto* batch = app.add_subcommand("batch", "Batch filtering: the chains of a .zcb file's projects (or a .zbb "
                                              "file's batch files) over a result file, with the batch tolerance");
    batch->add_option("LIST", opt->Project, "the batch file (.zcb: projects, .zbb: batch files)")->required();
    batch->add_option("IN", opt->In, "bets to filter (any result format)")->required();
    batch->add_option("OUT", opt->Out, "kept bets (.txt: compact lines, else raw stream)")->required();
    batch->add_option("--removed", opt->Removed, "where to save the removed bets");
    AddDataOptions(batch, *opt);
    batch->callback([&ctx, opt] {
        TFactoryHost host(*opt);
        if (!host.AttachData(ctx, *opt)) return;
        TBatchList list;
        if (TStatus st = TBatchList::Load(opt->Project, list); !st) {
            // A missing batch file gets its own message; other load errors pass their message
            // through.
            UserError(ctx, st.Kind() == TErrorKind::NotFound ? "qdg-cli: cannot read the batch file " + opt->Project
                                                             : st.Message());
            return;
        }
        // The extension is lowercased, so "List.ZBB" counts as a list of batch files and anything
        // else as a list of projects.
        std::string ext = std::filesystem::path(opt->Project).extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const bool ofBatches = ext == ".zbb";
        TBatchRun batchRun(list, ofBatches, host.Factory.Env(), host.Factory.Data);
        // Every listed chain is prepared before any bet is read; the first failure stops the
        // command.
        if (!batchRun.Prepare()) {
            UserError(ctx, batchRun.Error());
            return;
        }
        TChipStream stream(WorkFile());
        if (!LoadStream(ctx, stream, opt->In)) return;
        // An input that loads but holds no bets is refused.
        if (stream.ChipTotal() <= 0) {
            UserError(ctx, kBatchNoBets);
            return;
        }
        TChipStream removed(WorkFile());
        const TBatchRun::TResult r = batchRun.Split(stream, removed, CliProgress());
        if (!r.Completed) {
            UserError(ctx, r.Text);
            return;
        }
        std::vector<std::pair<TChipStream*, std::string>> saves;
        // The removed file, when asked for, goes first in the save list.
        if (!opt->Removed.empty()) saves.emplace_back(&removed, opt->Removed);
        saves.emplace_back(&stream, opt->Out);
        // The kept file last: it is there only when both are complete.
        if (TStatus st = TChipStream::SaveTogether(saves, TFileSystem::Real()); !st) {
            UserError(ctx, "对不起，投注结果保存失败！ (" + st.Message() + ")");
            return;
        }
        ctx.Out << Lf(r.Text) << "\n";
    });

    auto* plugin = app.add_subcommand("plugin", "Maintain the registry of filter plug-ins (settings file, "
                                                "section 过滤插件)");
    plugin->require_subcommand(1);
    plugin->add_subcommand("list", "List the registered filter plug-ins (name, version, maker, file, state)")
        ->callback([&ctx] {
            TFactoryHost host;
            const TPluginRegistry registry = host.Registry();
            // Each registered row is printed with a state worked out for its file.
            for (const TDllFltInfo& row : registry.Read(TPluginRegistry::kFilterSection)) {
                // Looked at without loading: a listing runs no plug-in's code.
                using S = TPluginRegistry::TFileState;
                const S file = TPluginRegistry::FileState(row.File, false);
                // File checks come first; only a file that passes them is asked whether the
                // registry would load it, giving "ok" or "refused".
                const char* state = file == S::Missing                                 ? "missing"
                                    : file == S::Unreadable                            ? "unreadable"
                                    : file == S::NotALibrary                           ? "not a library"
                                    : file == S::LacksEntry || file == S::LacksExecute ? "lacks entry points"
                                    : registry.IsLoadable(row.File)                    ? "ok"
                                                                                       : "refused";
                ctx.Out << row.Name << "\t" << row.Version << "\t" << row.Maker << "\t" << row.File << "\t" << state
                        << "\n";
            }
        });
    auto* add = plugin->add_subcommand("add", "Register a filter plug-in library; a file outside the plug-in "
                                              "folders is copied into the user's plug-in folder first");
    add->add_option("FILE", opt->In, "the library (.so)")->required();
    add->callback([&ctx, opt] {
        TFactoryHost host;
        const TPluginRegistry registry = host.Registry();
        TDllFltInfo info;
        // The library is checked and described into info without being stored yet.
        if (TStatus st = registry.Register(opt->In, false, info); !st) {
            UserError(ctx, st.Message());
            return;
        }
        // info.File is the path that ends up registered, which may differ from the one given.
        const std::string adopted = info.File;
        std::error_code ec;
        // DataDir is created before the registry is written; a failure is left in ec.
        std::filesystem::create_directories(TLayout::Current().DataDir, ec);
        if (TStatus st = registry.Put(TPluginRegistry::kFilterSection, info); !st) {
            UserError(ctx, "qdg-cli: " + st.Message());
            return;
        }
        ctx.Out << info.Name << "\t" << info.Version << "\t" << info.Maker << "\t" << adopted << "\n";
    });
    auto* remove = plugin->add_subcommand("remove", "Remove a filter plug-in from the registry (the file stays)");
    remove->add_option("NAME", opt->Bet, "the plug-in's name")->required();
    remove->callback([&ctx, opt] {
        TFactoryHost host;
        const TPluginRegistry registry = host.Registry();
        bool found = false;
        if (TStatus st = registry.Remove(TPluginRegistry::kFilterSection, opt->Bet, found); !st) {
            UserError(ctx, "qdg-cli: " + st.Message());
            return;
        }
        // The removal call can succeed without finding the name; that case is reported as a user
        // error.
        if (!found) UserError(ctx, "qdg-cli: no filter plug-in named \"" + opt->Bet + "\"");
    });

    auto* kinds = app.add_subcommand("kinds", "List the filter kinds a chain may hold (tab-separated: name, "
                                              "statistics id, row, family, built / plug-in / not built)");
    kinds->callback([&ctx] {
        TFactoryHost host;
        for (const TFilterKind& k : FilterKinds()) {
            // A row of kCommonFrameRow prints "frame" and a negative row prints "-"; a negative
            // StatId likewise prints "-".
            const std::string row = k.Row == kCommonFrameRow ? "frame" : k.Row < 0 ? "-" : std::to_string(k.Row);
            ctx.Out << k.Name << "\t" << (k.StatId < 0 ? "-" : std::to_string(k.StatId)) << "\t" << row << "\t"
                    << k.Family << "\t" << KindStatus(k) << "\n";
        }
        // Plug-in kinds registered on this machine.
        for (const TDllFltInfo& row : host.Registry().Read(TPluginRegistry::kFilterSection))
            if (!FindKind(row.Name) && !host.Factory.PluginLibraryOf(row.Name).empty())
                ctx.Out << row.Name << "\t-\t-\tplug-in\tplug-in\n";
    });
}

} // namespace qdg::cli
