#pragma once

// The engine's run of a prepared chain over all 65536 single bets, timed
// without the writing of the bets; the bets kept go to the "kept" counter.
#include "bets/ChipStream.h"
#include "core/AChipFunc.h"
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
        bench::Require(stream.WriteAll(records, static_cast<std::int64_t>(records.size())), "WriteAll");
        state.ResumeTiming();
        kept = SplitStream(stream, chain, removed, "0", nullptr, TSplitPath::Auto).Kept;
    }
    state.counters["kept"] = static_cast<double>(kept);
    state.SetItemsProcessed(state.iterations() * kSingleBetCount);
}

// A naive baseline over the same bets: `removes(bet)` judges each one and it
// goes to one of two in-memory streams.
template <class TRemoves> void RunNaiveSplit(benchmark::State& state, TRemoves&& removes) {
    const TArrBinChipF all = AllSingles();
    TChipStream kept(TBlockFile::InMemory()), removed(TBlockFile::InMemory());
    for (auto _ : state) {
        bench::Require(kept.Clear(), "Clear");
        bench::Require(removed.Clear(), "Clear");
        for (const TBinChip& b : all)
            (removes(b) ? removed : kept).AppendRecord(b);
        bench::Require(kept.Flush(), "Flush");
    }
    state.counters["kept"] = kept.RecCount();
    state.SetItemsProcessed(state.iterations() * kSingleBetCount);
}

// The naive chain: each bet written as text, read back, and explained by
// every filter in turn until one removes it.
inline void RunNaiveExplain(benchmark::State& state, TFilterFactory& chain) {
    TDebugResult why;
    RunNaiveSplit(state, [&](const TBinChip& b) {
        const TCurBet bet = TCurBet::FromText(TAChipFunc::ChipToText(b));
        for (int i = 0; i < chain.Count(); ++i) {
            chain.Item(i)->ExplainJudge(bet, false, why);
            if (why.Outcome > 0) return true;
        }
        return false;
    });
}

} // namespace qdg::bench
