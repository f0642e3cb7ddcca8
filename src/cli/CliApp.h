#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace qdg::cli {

// Exit codes of qdg-cli.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUserError = 1;
inline constexpr int kExitInternal = 2;

// The version qdg-cli and qdg report.
inline constexpr const char* kVersionText = "qdg-cli 1.05";

// Runs qdg-cli with the given arguments (without the program name), writing
// counts and results to `out` and messages to `err`. Returns the exit code.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// The same with `in` as standard input (a password given with --password-stdin).
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, std::istream& in);

} // namespace qdg::cli
