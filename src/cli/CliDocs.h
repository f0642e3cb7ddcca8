#pragma once

#include <string>

namespace qdg::cli {

// Made at build time from the command line's own definition, so that they
// never drift from it: the manual pages (troff, UTF-8) and the bash completion.
std::string CliManPage();    // qdg-cli(1): every subcommand and option
std::string WindowManPage(); // qdg(1)
std::string BashCompletion();

} // namespace qdg::cli
