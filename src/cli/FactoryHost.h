#pragma once

#include "cli/Commands.h"
#include "config/ExtIniFile.h"
#include "core/Status.h"
#include "data/DataModule.h"
#include "filters/FilterFactory.h"
#include "plugins/PluginRegistry.h"

#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace qdg::cli {

// The options of the commands that run a project's chain.
struct TFilterOptions {
    std::string Project, In, Out, Removed, Bet, Db, Issue, Total, PluginDir, Mode, Report, Bets;
    int Issues = 30;
    bool All = false;
    std::vector<std::string> Files;
};

// What the factory needs from this machine: the program folder for ".mod"
// files, the settings file for the plug-in registry, and the database the
// kinds judging against past draws and odds read.
struct TFactoryHost {
    explicit TFactoryHost(const TFilterOptions& opt = {});
    // The registry, with the shipped plug-in registered on its first use (as
    // the window does on its first start).
    TPluginRegistry Registry();
    static std::string UserPluginDir();
    // The database of --db, or the program's when it exists (never created
    // here); the issue of --issue, else the project's, else the one on sale.
    bool AttachData(TCommandContext& ctx, const TFilterOptions& opt);

    TExtIniFile Settings;
    TFilterFactory Factory;
    TdmLottery Data;
};

// --db, --issue and --plugin-dir.
void AddDataOptions(CLI::App* command, TFilterOptions& opt);
// The text without its CRs, for a terminal.
std::string Lf(std::string text);
// False, with the refusal and its reason said, when the project did not load.
bool ProjectLoaded(TCommandContext& ctx, const std::string& project, const TStatus& loaded);

// Prepares the chain as the window does before a validation: a filter that
// cannot be prepared stops it with the window's question as a statement.
bool PrepareChain(TCommandContext& ctx, TFilterFactory& chain);

} // namespace qdg::cli
