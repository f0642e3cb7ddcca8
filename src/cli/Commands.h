#pragma once

#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

namespace qdg::cli {

// What a subcommand writes to and the exit code it leaves behind.
struct TCommandContext {
    std::ostream& Out;
    std::ostream& Err;
    int ExitCode;
    std::istream* In = nullptr; // what --password-stdin reads
    std::string Damage;         // the first damaged-file error a database read met
};

// The whole command line: every subcommand, its options and --version
// (qdg-cli, and the generated manual page and shell completion).
void DefineCli(CLI::App& app, TCommandContext& ctx);

// info, check, expand, indicators, input.
void AddCoreCommands(CLI::App& app, TCommandContext& ctx);
// generate, convert, expand-file, combine, shrink, sort, stat.
void AddBetCommands(CLI::App& app, TCommandContext& ctx);
// filter, run, explain.
void AddFilterCommands(CLI::App& app, TCommandContext& ctx);
// chance, backtest.
void AddBacktestCommands(CLI::App& app, TCommandContext& ctx);
// db init, exec-script, import-matches, demo, issues, odds, media.
void AddDbCommands(CLI::App& app, TCommandContext& ctx);
// history, assist, league.
void AddStatCommands(CLI::App& app, TCommandContext& ctx);
// net update-check, issues, odds, rules, matches, news.
void AddNetCommands(CLI::App& app, TCommandContext& ctx);

// "assist --project": the tolerance assistant over a project's chain, for the
// filter named `row` (empty: the chain's total).
struct TToleranceAssist {
    std::string Project, Row, Db, From, To;
    int Coverage = 100;
};
void RunToleranceAssist(TCommandContext& ctx, const TToleranceAssist& opt);

} // namespace qdg::cli
