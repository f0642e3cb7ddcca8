/*
 * Sets up the filter factory that the chain commands use. The constructor reads the settings file
 * and fills a TFilterEnv with the layout's folders and a plug-in creator; Registry builds the
 * plug-in registry over the shipped and user plug-in folders; AttachData then points the factory
 * at a database and the issue bet on. The free helpers add the shared data options, strip CRs,
 * report a failed project load and prepare a chain without asking anyone. Callers construct the
 * host, call AttachData, load a project into Factory and call PrepareChain, in that order.
 */
#include "cli/FactoryHost.h"

#include "cli/CommandSupport.h"
#include "core/FileSystem.h"
#include "core/Layout.h"
#include "core/ShareFunc.h"
#include "core/TextUtil.h"
#include "data/LotIssue.h"
#include "plugins/DllFilter.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>

namespace qdg::cli {

// Settings is declared before Factory and Data, so it is already built when its address goes into
// env.
TFactoryHost::TFactoryHost(const TFilterOptions& opt) : Settings(TLayout::Current().SettingsFile()) {
    // Registered plug-ins load from the plug-in folders only (a copy per filter).
    const TLayout layout = TLayout::Current();
    TFilterEnv env{layout.PluginDir, layout.DataDir, &Settings};
    env.WorkDir = layout.WorkDir;
    const std::string copyDir = layout.CacheDir + "plugins-run/";
    // Without --plugin-dir, plug-ins come through the registry's creator; with it, only libraries
    // in that one folder are loaded, each run from a copy under CacheDir's plugins-run/.
    if (opt.PluginDir.empty()) {
        env.CreatePlugin = Registry().Creator(copyDir);
    } else {
        env.CreatePlugin = [dir = opt.PluginDir, copyDir](const std::string& name, const std::string& library) {
            std::unique_ptr<TFilter> f = MakeDllFilter(name, library, {dir}, copyDir);
            return f;
        };
    }
    // The factory is assigned only once the environment, creator included, is complete.
    Factory = TFilterFactory(std::move(env));
}
TPluginRegistry TFactoryHost::Registry() {
    // Each call builds a fresh registry over the settings, the shipped plug-in folder and the user
    // folder.
    TPluginRegistry registry(Settings, TLayout::Current().PluginDir, UserPluginDir());
    std::error_code ec;
    // ConfigDir is created before registering; a failure is left in ec and ignored.
    std::filesystem::create_directories(TLayout::Current().ConfigDir, ec);
    registry.RegisterShipped();
    return registry;
}
std::string TFactoryHost::UserPluginDir() {
    // For a DataDir of "/home/u/qdg/" this is "/home/u/qdg/Com/Flt/".
    return TLayout::Current().DataDir + "Com/Flt/";
}

bool TFactoryHost::AttachData(TCommandContext& ctx, const TFilterOptions& opt) {
    const std::string db = opt.Db.empty() ? TLayout::Current().DatabaseFile() : opt.Db;
    // A missing default database is not an error: true is returned with no data attached, and
    // commands that need one check Factory.Data.Db later. A missing --db file is an error.
    if (!TFileSystem::Real().Exists(db)) {
        if (!opt.Db.empty()) return UserError(ctx, "qdg-cli: database not found: " + opt.Db);
        return true;
    }
    if (!OpenExistingDatabase(ctx, Data, db)) return false;
    std::string issue = opt.Issue;
    // The issue falls back from --issue to the project's ini value, trimmed, and then to the issue
    // on sale.
    if (issue.empty() && !opt.Project.empty())
        issue = Trim(TExtIniFile(opt.Project).ReadString("投注", "彩票期号", ""));
    if (issue.empty()) issue = TLotIssue(Data).GetCurIssue();
    Factory.Data = {&Data, issue};
    return true;
}
void AddDataOptions(CLI::App* command, TFilterOptions& opt) {
    command->add_option("--db", opt.Db,
                        "lottery database for the kinds that read draws or odds (default: "
                        "the program's Data/qdg.db, see FILES in qdg-cli(1), when it exists)");
    command->add_option("--issue", opt.Issue, "the issue bet on (default: the project's, else the one on sale)");
    command->add_option("--plugin-dir", opt.PluginDir,
                        "folder of the registered filter plug-ins (default: the shipped plug-ins' Com/Flt/ "
                        "and in the data folder); libraries elsewhere are refused");
}

std::string Lf(std::string text) {
    // Takes its own copy and drops every '\r', so "a\r\nb" becomes "a\nb".
    std::string out;
    for (char c : text)
        if (c != '\r') out += c;
    return out;
}

bool ProjectLoaded(TCommandContext& ctx, const std::string& project, const TStatus& loaded) {
    if (loaded) return true;
    // The message names the project and adds the load error without CRs.
    UserError(ctx, "投注方案调出失败，请检查文件是否正确！ (" + project + ")\n" + Lf(loaded.Message()));
    return false;
}

bool PrepareChain(TCommandContext& ctx, TFilterFactory& chain) {
    TFixedAnswers answers(false, false);
    // Prepare returns the refusal text of a filter that could not be prepared, or an empty string
    // when all of them were.
    const std::string declined = CliWorkbench(chain.Data.Db, nullptr, answers).Prepare(chain);
    // Short-circuit: UserError runs only when something was declined, and its result is returned.
    return declined.empty() || UserError(ctx, declined);
}

} // namespace qdg::cli
