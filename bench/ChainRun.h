#pragma once

// The engine's run of a prepared chain over all 65536 single bets, timed
// without the writing of the bets; the bets kept go to the "kept" counter.
#include "bets/ChipStream.h"
#include "filters/FilterRun.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

namespace qdg::bench {

inline void RunAllSingles(benchmark::State& state, TFilterFactory& chain, const std::string& prefix) {
    const TArrBinChipF records = AllSingles();
    const std::string cur = ScratchFile((prefix + "-cur.tmp").c_str()),
                      flt = ScratchFile((prefix + "-flt.tmp").c_str());
    std::remove(cur.c_str());
    std::remove(flt.c_str());
    TChipStream stream(cur), removed(flt);
    std::int64_t kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        stream.WriteAll(records, static_cast<std::int64_t>(records.size()));
        state.ResumeTiming();
        kept = SplitStream(stream, chain, removed, "0", nullptr, TSplitPath::Auto).Kept;
    }
    state.counters["kept"] = static_cast<double>(kept);
    state.SetItemsProcessed(state.iterations() * kSingleBetCount);
}

} // namespace qdg::bench
