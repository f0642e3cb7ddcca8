/*
 * Runs the qdg-cli command line and turns its outcome into an exit code. RunCli wraps both output
 * streams in TPrintableStream, and RunFiltered builds the CLI11 app through DefineCli. The
 * subcommand callbacks run inside parse and write to the shared TCommandContext. Help, version and
 * parse errors become printed text with their own codes. A damaged database met by any read is
 * reported only after the command has finished.
 */
#include "cli/CliApp.h"

#include "cli/Commands.h"
#include "cli/PrintableStream.h"
#include "data/Database.h"

#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>
#include <ostream>

namespace qdg::cli {

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Standard input is the default source for --password-stdin.
    return RunCli(args, out, err, std::cin);
}

namespace {

int RunFiltered(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, std::istream& in);

} // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, std::istream& in) {
    // The one place where what qdg-cli prints is made safe for a terminal.
    TPrintableStream safeOut(out), safeErr(err);
    const int code = RunFiltered(args, safeOut, safeErr, in);
    safeOut.Finish();
    safeErr.Finish();
    return code;
}

namespace {

int RunFiltered(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, std::istream& in) {
    CLI::App app{"qdg-cli: the qdg engine without windows: bets, results, generation and shrinks", "qdg-cli"};
    TCommandContext ctx{out, err, kExitOk, &in, {}};
    DefineCli(app, ctx);

    // CLI11 takes a vector of arguments from its back, so the list is reversed to keep the given
    // order.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForVersion&) {
        out << kVersionText << "\n";
        return kExitOk;
    } catch (const CLI::CallForHelp&) {
        // The help of the last subcommand parsed on the top level, else the program's own help.
        const auto subs = app.get_subcommands();
        out << (subs.empty() ? app.help() : subs.back()->help());
        return kExitOk;
    } catch (const CLI::CallForAllHelp&) {
        out << app.help("", CLI::AppFormatMode::All);
        return kExitOk;
    } catch (const CLI::ParseError& e) {
        // This catch comes after the help and version catches because CLI11 derives those from
        // ParseError, so listed earlier it would treat them as errors.
        err << e.what() << "\n";
        err << "Run with --help for more information.\n";
        return kExitUserError;
    } catch (const std::exception& e) {
        // This also catches what a subcommand callback throws, since the callbacks run inside
        // parse.
        err << "qdg-cli: internal error: " << e.what() << "\n";
        return kExitInternal;
    }
    // A read that met a damaged file has found "nothing" only in appearance.
    if (!ctx.Damage.empty()) {
        err << "qdg-cli: " << DamagedDatabaseText(ctx.Damage) << "\n";
        // A nonzero code that a command already set, such as 2, is kept.
        if (ctx.ExitCode == kExitOk) ctx.ExitCode = kExitUserError;
    }
    return ctx.ExitCode;
}

} // namespace

void DefineCli(CLI::App& app, TCommandContext& ctx) {
    app.require_subcommand(1);
    app.set_help_all_flag("--help-all", "Show the help of every subcommand");
    app.set_version_flag("--version", std::string(kVersionText), "Show the version and exit");
    AddCoreCommands(app, ctx);
    AddBetCommands(app, ctx);
    AddFilterCommands(app, ctx);
    AddDbCommands(app, ctx);
    AddStatCommands(app, ctx);
    AddBacktestCommands(app, ctx);
    AddNetCommands(app, ctx);
}

} // namespace qdg::cli
