#pragma once

#include "core/Status.h"

#include "core/AChipFunc.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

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

} // namespace qdg::bench
