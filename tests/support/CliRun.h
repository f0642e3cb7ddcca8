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

// `text` as a terminal shows it ("\n" for "\r\n"), with the time a refused
// connection took ("after 3 ms") made steady, so two runs compare equal.
inline std::string SteadyText(std::string text) {
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 1);
    for (std::size_t at = text.find(" after "); at != std::string::npos; at = text.find(" after ", at + 1)) {
        std::size_t end = at + 7;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        if (end > at + 7 && text.compare(end, 3, " ms") == 0) text.replace(at + 7, end - at - 7, "_");
    }
    return text;
}

} // namespace qdg::test
