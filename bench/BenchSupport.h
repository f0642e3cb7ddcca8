#pragma once

#include "core/AChipFunc.h"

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

// Every single bet, in bet-index order.
inline TArrBinChipF AllSingles() {
    TArrBinChipF all;
    for (int i = 0; i < kSingleBetCount; ++i)
        all.push_back(TAChipFunc::CodesToChip(TAChipFunc::IndexToCodes(i)));
    return all;
}

} // namespace qdg::bench
