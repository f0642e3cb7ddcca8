// The media-tip, media-comparison, same-hit, hit-combination, pattern,
// code-relation and history-indicator kinds over all 65536 single bets, on
// the tips of the demo database's last issue (built from the real league
// results of ../shared/data; synthetic tips when those are not at hand):
//   MediaChain     the engine's run of a chain of all seven kinds (compare
//                  with RawPass/1),
//   MediaNaive     the naive port: each filter's rules applied to the parsed
//                  text of every bet (the per-bet explanation),
//   MediaPrepare   preparing the chain,
//   MediaKind/k    each kind's whole-set evaluation alone.
#include "bets/ChipStream.h"
#include "core/Encoding.h"
#include "filters/FilterRun.h"

#include "BenchSupport.h"
#include "ChainRun.h"
#include "DemoTips.h"

#include <benchmark/benchmark.h>

namespace {

using namespace qdg;

using bench::Demo;

std::vector<std::pair<const char*, std::string>> Kinds() {
    const auto& tips = Demo().Tips;
    std::string media, combo;
    for (const auto& [name, tip] : tips) {
        media += "Y|" + name + "|" + tip + "|2-8|1-8|保留\r\n";
        combo += tip + "| ";
    }
    const std::string a = tips[0].first + "|" + tips[0].second, b = tips[1].first + "|" + tips[1].second;
    return {
        {"超级媒体过滤", "E|0-1\r\n" + media},
        {"超级媒体对比过滤", "\r\n" + a + "-" + b + ":-4~4|-6~6"},
        {"媒体同对同错过滤", "\r\nDC:" + a + "-" + b + ":1~8"},
        {"命中组合过滤", combo + ":1,2"},
        {"特征串过滤", "K|00:0~2\r\nD|333:1~3"},
        {"单注组合特征过滤", "C3C0:大于;"},
        {"历史指标排除过滤", "G0:进球和值"},
    };
}

void BuildChain(TFilterFactory& chain) {
    chain.Data = {&Demo().Db, Demo().Issue};
    for (const auto& [name, settings] : Kinds())
        chain.GetFilter(name)->Settings = settings;
    bench::Require(chain.PrepareAll(), "preparing the chain");
}

void BM_MediaChain(benchmark::State& state) {
    TFilterFactory chain;
    BuildChain(chain);
    bench::RunAllSingles(state, chain, "md");
    state.counters["tips"] = static_cast<double>(Demo().Tips.size());
}
BENCHMARK(BM_MediaChain)->Unit(benchmark::kMillisecond);

void BM_MediaNaive(benchmark::State& state) {
    TFilterFactory chain;
    BuildChain(chain);
    bench::RunNaiveExplain(state, chain);
}
BENCHMARK(BM_MediaNaive)->Unit(benchmark::kMillisecond);

void BM_MediaPrepare(benchmark::State& state) {
    TFilterFactory chain;
    BuildChain(chain);
    for (auto _ : state)
        benchmark::DoNotOptimize(chain.PrepareAll());
}
BENCHMARK(BM_MediaPrepare)->Unit(benchmark::kMillisecond);

void BM_MediaKind(benchmark::State& state) {
    const auto kinds = Kinds();
    const auto& [name, settings] = kinds[static_cast<std::size_t>(state.range(0))];
    state.SetLabel(name);
    TFilterData data{&Demo().Db, Demo().Issue};
    std::unique_ptr<TFilter> f = CreateFilter(name);
    f->Data = &data;
    f->Settings = settings;
    bench::Require(f->Prepare(), "preparing the filter");
    const TNeededIndices needed = TNeededIndices::All();
    std::array<std::int32_t, kBlockSize> base{}, super{};
    for (auto _ : state)
        for (int first = 0; first < kSingleBetCount; first += static_cast<int>(kBlockSize)) {
            f->CountBlock(needed, first, base, super);
            benchmark::DoNotOptimize(base.data());
        }
    state.SetItemsProcessed(state.iterations() * kSingleBetCount);
}
BENCHMARK(BM_MediaKind)->DenseRange(0, 6)->Unit(benchmark::kMicrosecond);

} // namespace
