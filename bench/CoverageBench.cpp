// The coverage report: all 65536 single bets against a set of 10,000.
//   Coverage      the breadth-first walk over the 65536 indices from the set
//                 (each index has 24 neighbours), then one lookup per bet,
//   CoverageNaive the all-pairs count: every bet against every bet of the set.
#include "bets/Coverage.h"
#include "core/LotFunc.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

using namespace qdg;

const TArrBinChipF& Set() {
    static const TArrBinChipF set = [] {
        std::mt19937 rng(11);
        TArrBinChipF s;
        for (int i = 0; i < 10000; ++i)
            s.push_back(TAChipFunc::CodesToChip(TAChipFunc::IndexToCodes(static_cast<int>(rng() % kSingleBetCount))));
        return s;
    }();
    return set;
}

void BM_Coverage(benchmark::State& state) {
    const TArrBinChipF all = bench::AllSingles();
    int guarantee = 0;
    for (auto _ : state) {
        TCoverage coverage;
        coverage.SetCovering(Set());
        guarantee = coverage.Report(all, 7).Guarantee;
    }
    state.counters["guarantee"] = guarantee;
    state.SetItemsProcessed(state.iterations() * kSingleBetCount);
}
BENCHMARK(BM_Coverage)->Unit(benchmark::kMillisecond);

void BM_CoverageNaive(benchmark::State& state) {
    const TArrBinChipF all = bench::AllSingles();
    int guarantee = 0;
    for (auto _ : state) {
        guarantee = 8;
        for (const TBinChip& bet : all) {
            int best = 0;
            for (const TBinChip& s : Set())
                best = std::max(best, TLotFunc::HitCount(bet, s));
            guarantee = std::min(guarantee, best);
        }
    }
    state.counters["guarantee"] = guarantee;
    state.SetItemsProcessed(state.iterations() * kSingleBetCount);
}
BENCHMARK(BM_CoverageNaive)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
