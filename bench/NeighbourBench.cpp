// Neighbour counts of "24注校验选注" over all 65536 single bets:
//   NeighbourCount       each bet's 24 one-miss neighbours looked up by index,
//   NeighbourCountNaive  every pair of bets compared (the all-pairs method).
#include "bets/NeighbourCount.h"
#include "core/LotFunc.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

namespace {

using namespace qdg;

void BM_NeighbourCount(benchmark::State& state) {
    const TArrBinChipF all = bench::AllSingles();
    std::vector<int> counts;
    for (auto _ : state)
        counts = TNeighbourCount::QuickCounts(all);
    state.counters["first"] = counts.front();
    state.SetItemsProcessed(state.iterations() * kSingleBetCount);
}
BENCHMARK(BM_NeighbourCount)->Unit(benchmark::kMillisecond);

void BM_NeighbourCountNaive(benchmark::State& state) {
    const TArrBinChipF all = bench::AllSingles();
    std::vector<int> counts(all.size());
    for (auto _ : state) {
        std::fill(counts.begin(), counts.end(), 0);
        for (std::size_t i = 0; i < all.size(); ++i)
            for (std::size_t j = i + 1; j < all.size(); ++j)
                if (TLotFunc::MissCountMax(all[i], all[j], 1) == 1) {
                    ++counts[i];
                    ++counts[j];
                }
    }
    state.counters["first"] = counts.front();
    state.SetItemsProcessed(state.iterations() * kSingleBetCount);
}
BENCHMARK(BM_NeighbourCountNaive)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
