#pragma once

#include "cli/CliApp.h"

#include <sstream>
#include <string>
#include <vector>

namespace qdg::test {

// One qdg-cli run in process: exit code and what it wrote.
struct TRun {
    int Code;
    std::string Out;
    std::string Err;
};

inline TRun Cli(std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = cli::RunCli(args, out, err);
    return {code, out.str(), err.str()};
}

// The same with `input` as standard input.
inline TRun CliWithInput(std::vector<std::string> args, const std::string& input) {
    std::ostringstream out, err;
    std::istringstream in(input);
    int code = cli::RunCli(args, out, err, in);
    return {code, out.str(), err.str()};
}

} // namespace qdg::test
