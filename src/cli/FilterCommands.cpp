#include "cli/CliApp.h"
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/TerminalProgress.h"

#include "config/ExtIniFile.h"
#include "core/FileSystem.h"
#include "core/ShareFunc.h"
#include "core/TextUtil.h"
#include "data/LotIssue.h"
#include "filters/FilterKinds.h"
#include "filters/FilterRun.h"
#include "filters/MediaBatch.h"
#include "plugins/DllFilter.h"
#include "project/Project.h"

#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>

namespace qdg::cli {

namespace {

struct TFilterOptions {
    std::string Project, In, Out, Removed, Bet, Db, Issue, Total, PluginDir;
    std::vector<std::string> Files;
};

// What the factory needs from this machine: the program folder for ".mod"
// files, the settings file for the plug-in registry, and the database the
// kinds judging against past draws and odds read.
struct TFactoryHost {
    explicit TFactoryHost(const TFilterOptions& opt = {}) {
        // Registered plug-ins load from the plug-in folder only (a copy per filter).
        const std::string pluginDir = opt.PluginDir.empty() ? TShareFunc::ProgramDir() + "plugins/" : opt.PluginDir;
        const std::string copyDir = TShareFunc::DataFolder() + "plugins-run/";
        TFilterEnv env{TShareFunc::ProgramDir(), TShareFunc::DataFolder(), &Settings};
        env.CreatePlugin = [pluginDir, copyDir](const std::string& name, const std::string& library) {
            std::unique_ptr<TFilter> f = MakeDllFilter(name, library, pluginDir, copyDir);
            return f;
        };
        Factory = TFilterFactory(std::move(env));
    }
    TExtIniFile Settings{TShareFunc::DataFolder() + "qdg.ini"};
    TFilterFactory Factory;
    TdmLottery Data;

    // The database of --db, or the program's when it exists (never created
    // here); the issue of --issue, else the project's, else the one on sale.
    bool AttachData(TCommandContext& ctx, const TFilterOptions& opt) {
        const std::string db = opt.Db.empty() ? TShareFunc::AppPath("Data/qdg.db") : opt.Db;
        if (!TFileSystem::Real().Exists(db)) {
            if (!opt.Db.empty()) return UserError(ctx, "qdg-cli: database not found: " + opt.Db);
            return true;
        }
        if (!Data.OpenDatabase(db)) return UserError(ctx, "qdg-cli: " + Data.LastError());
        std::string issue = opt.Issue;
        if (issue.empty() && !opt.Project.empty())
            issue = Trim(TExtIniFile(opt.Project).ReadString("投注", "彩票期号", ""));
        if (issue.empty()) issue = TLotIssue(Data).GetCurIssue();
        Factory.Data = {&Data, issue};
        return true;
    }
};

void AddDataOptions(CLI::App* command, TFilterOptions& opt) {
    command->add_option("--db", opt.Db,
                        "lottery database for the kinds that read draws or odds (default: "
                        "Data/qdg.db beside the program, when it exists)");
    command->add_option("--issue", opt.Issue, "the issue bet on (default: the project's, else the one on sale)");
    command->add_option("--plugin-dir", opt.PluginDir,
                        "folder of the registered filter plug-ins (default: plugins/ "
                        "beside the program); libraries elsewhere are refused");
}

std::string Lf(std::string text) {
    std::string out;
    for (char c : text)
        if (c != '\r') out += c;
    return out;
}

// The question the window would ask, as a statement: "… 过滤条件设置错误",
// then the filter's own reason when it gave one.
std::string Unprepared(const std::string& question) {
    const std::string ask = "，忽略并继续吗？";
    const std::size_t at = question.find(ask);
    if (at == std::string::npos) return question;
    const std::string_view why = TrimView(std::string_view(question).substr(at + ask.size()));
    return question.substr(0, at) + (why.empty() ? "" : "：" + std::string(why));
}

// Runs the chain over `stream`; a filter that cannot be prepared stops the run.
bool Filter(TCommandContext& ctx, TChipStream& stream, TFilterFactory& factory, const TFilterOptions& opt) {
    std::string unprepared;
    auto ask = [&unprepared](const std::string& question) {
        unprepared = Unprepared(question);
        return false;
    };
    TChipStream removed(WorkFile());
    TFilterRunResult r = RunFilter(stream, factory, removed, std::to_string(stream.ChipTotal()), CliProgress(), ask);
    if (!unprepared.empty()) {
        UserError(ctx, unprepared);
        return false;
    }
    if (!r.Completed) {
        UserError(ctx, r.Text);
        return false;
    }
    if (opt.Removed.empty()) {
        if (!SaveStream(ctx, stream, opt.Out)) return false;
    } else if (TStatus st =
                   TChipStream::SaveTogether({{&removed, opt.Removed}, {&stream, opt.Out}}, TFileSystem::Real());
               !st) {
        // The removed bets are replaced first: a new kept file always has its removed file beside it.
        return UserError(ctx, "对不起，投注结果保存失败！ (" + st.Message() + ")");
    }
    ctx.Out << Lf(r.Text) << "\n";
    return true;
}

} // namespace

void AddFilterCommands(CLI::App& app, TCommandContext& ctx) {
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
        if (!TProject::LoadFilterSet(opt->Project, host.Factory)) {
            UserError(ctx, "投注方案调出失败，请检查文件是否正确！ (" + opt->Project + ")");
            return;
        }
        TChipStream stream(WorkFile());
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
        TChip chip(stream, TShareFunc::AppPath("Matrix/"));
        if (!TProject::LoadProject(opt->Project, chip, host.Factory)) {
            UserError(ctx, "投注方案调出失败，请检查文件是否正确！ (" + opt->Project + ")");
            return;
        }
        if (chip.ChipMode.empty()) chip.ChipMode = kChipModes[0];
        if (!chip.CheckSettings() || chip.Generate(CliProgress()) <= 0) {
            UserError(ctx, chip.Message);
            return;
        }
        ctx.Out << stream.ChipTotal() << "\n";
        Filter(ctx, stream, host.Factory, *opt);
    });

    auto* explain = app.add_subcommand("explain", "Show how each filter of a project judges one single bet");
    explain->add_option("--project", opt->Project, "project or filter-set file (.zcp)")->required();
    explain->add_option("BET", opt->Bet, "single bet of 8 digits 0-3")->required();
    AddDataOptions(explain, *opt);
    explain->callback([&ctx, opt] {
        const std::string& b = opt->Bet;
        if (b.size() != 8 || b.find_first_not_of("0123") != std::string::npos) {
            UserError(ctx, "qdg-cli: \"" + b + "\" is not a single bet (8 digits 0-3)");
            return;
        }
        TFactoryHost host(*opt);
        if (!host.AttachData(ctx, *opt)) return;
        if (!TProject::LoadFilterSet(opt->Project, host.Factory)) {
            UserError(ctx, "投注方案调出失败，请检查文件是否正确！ (" + opt->Project + ")");
            return;
        }
        std::string unprepared;
        if (!host.Factory.PrepareAll([&unprepared](const std::string& q) {
                unprepared = Unprepared(q);
                return false;
            })) {
            UserError(ctx, unprepared);
            return;
        }
        const TCurBet bet = TCurBet::FromText(b);
        TDebugResult result;
        for (int i = 0; i < host.Factory.Count(); ++i) {
            TFilter* f = host.Factory.Item(i);
            f->ExplainJudge(bet, true, result);
            ctx.Out << result.FilterName << "\n";
            for (const TOneDebugResult& item : result.Items)
                ctx.Out << item.Condition << "\t" << item.Value << "\t" << item.State << "\n";
            ctx.Out << "outcome\t" << result.Outcome << "\n";
        }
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
            batch.TotalOn = TFilter::ParseTolLine("E|" + opt->Total, 'e', batch.TotalMin, batch.TotalMax);
            if (!batch.TotalOn) {
                UserError(ctx, "qdg-cli: --total wants MIN-MAX, not \"" + opt->Total + "\"");
                return;
            }
        }
        batch.BuildChain(host.Factory);
        TChipStream stream(WorkFile());
        if (LoadStream(ctx, stream, opt->In)) Filter(ctx, stream, host.Factory, *opt);
    });

    auto* kinds = app.add_subcommand("kinds", "List the filter kinds a chain may hold (tab-separated: name, "
                                              "statistics id, row, family, built / plug-in / not built)");
    kinds->callback([&ctx] {
        TFactoryHost host;
        for (const TFilterKind& k : FilterKinds()) {
            const std::string row = k.Row == kCommonFrameRow ? "frame" : k.Row < 0 ? "-" : std::to_string(k.Row);
            ctx.Out << k.Name << "\t" << (k.StatId < 0 ? "-" : std::to_string(k.StatId)) << "\t" << row << "\t"
                    << k.Family << "\t" << KindStatus(k) << "\n";
        }
        // Plug-in kinds registered on this machine.
        std::vector<std::string> registered;
        host.Settings.ReadSection("过滤插件", registered);
        for (const std::string& name : registered)
            if (!FindKind(name) && !host.Factory.PluginLibraryOf(name).empty())
                ctx.Out << name << "\t-\t-\tplug-in\tplug-in\n";
    });
}

} // namespace qdg::cli
