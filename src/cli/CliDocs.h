#pragma once

#include <string>

namespace CLI {
class App;
}

namespace qdg::cli {

// Made at build time from the command line's own definition, so that they
// never drift from it: the manual pages (troff, UTF-8) and the bash completion.
std::string CliManPage();    // qdg-cli(1): every subcommand and option
std::string WindowManPage(); // qdg(1)
std::string BashCompletion();

// The pieces a page of another program is made of: its subcommands with
// their options (troff), and the FILES and ENVIRONMENT sections.
std::string SubcommandsText(const CLI::App& app);
std::string FilesAndEnvironmentText();
// The first lines of a page: the encoding line and the title line.
std::string PageHead(const std::string& title);

} // namespace qdg::cli
