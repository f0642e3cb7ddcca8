#pragma once

#include "core/Status.h"

#include "core/AChipFunc.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace qdg::bench {

// A file in one scratch folder per benchmark run.
inline std::string ScratchFile(const char* name) {
    static const std::string dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "qdg-bench-XXXXXX").string();
        ::mkdtemp(tmpl.data());
        return tmpl + "/";
    }();
    return dir + name;
}

// A step the measurement cannot go on without (a chain that prepares, a
// database that opens): a failure ends the run with its name.
inline void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "bench: %s failed\n", what);
    std::exit(2);
}

inline void Require(const TStatus& st, const char* what) {
    if (st) return;
    std::fprintf(stderr, "bench: %s failed: %s\n", what, st.Message().c_str());
    std::exit(2);
}

// Every single bet, in bet-index order.
inline TArrBinChipF AllSingles() {
    TArrBinChipF all;
    for (int i = 0; i < kSingleBetCount; ++i)
        all.push_back(TAChipFunc::CodesToChip(TAChipFunc::IndexToCodes(i)));
    return all;
}

// A whole program run in a child process, its output to /dev/null: whether it
// exited with 0, its wall time and its peak resident size.
struct TChildRun {
    bool Ok = false;
    double Seconds = 0;
    double PeakMb = 0;
};

inline TChildRun RunChild(const std::string& exe, const std::vector<std::string>& args) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        std::vector<std::string> copy = args;
        std::string program = exe;
        std::vector<char*> argv{program.data()};
        for (std::string& a : copy)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    TChildRun run;
    int status = 0;
    struct rusage usage {};
    if (::wait4(pid, &status, 0, &usage) != pid) return run;
    run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.Ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.PeakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return run;
}

} // namespace qdg::bench
