#pragma once

#include <iosfwd>

namespace CLI {
class App;
}

namespace qdg::cli {

// What a subcommand writes to and the exit code it leaves behind.
struct TCommandContext {
    std::ostream& Out;
    std::ostream& Err;
    int ExitCode;
};

// info, check, expand, indicators, input.
void AddCoreCommands(CLI::App& app, TCommandContext& ctx);
// generate, convert, expand-file, combine, shrink, sort, stat.
void AddBetCommands(CLI::App& app, TCommandContext& ctx);
// filter, run, explain.
void AddFilterCommands(CLI::App& app, TCommandContext& ctx);
// db init, exec-script, import-matches, demo, issues, odds, media.
void AddDbCommands(CLI::App& app, TCommandContext& ctx);
// history, league.
void AddStatCommands(CLI::App& app, TCommandContext& ctx);

} // namespace qdg::cli
