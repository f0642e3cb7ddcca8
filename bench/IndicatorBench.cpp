// Every indicator over all 65536 single bets, three ways in one run:
//   FromTable     the engine's path (bet index -> precomputed value; the
//                 current bet of a filter run carries its index),
//   Computed      computing each value from the codes,
//   ParsingText   the obvious baseline: parse the bet text for each indicator.
// Items are bets: ns per bet = 1e9 / items_per_second.
#include "core/AChipFunc.h"
#include "core/LotFunc.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

using namespace qdg;

const std::vector<std::string>& AllBetTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        t.reserve(kSingleBetCount);
        for (int i = 0; i < kSingleBetCount; ++i)
            t.push_back(TAChipFunc::CodesToText(TAChipFunc::IndexToCodes(i)));
        return t;
    }();
    return texts;
}

void BM_IndicatorsFromTable(benchmark::State& state) {
    TLotFunc::IndexValue(21, TCodeChip{}); // build the table outside the timing
    for (auto _ : state) {
        long sum = 0;
        for (int i = 0; i < kSingleBetCount; ++i)
            for (const TIndicatorInfo& e : TLotFunc::Catalogue())
                sum += TLotFunc::IndexValueOfBet(e.Id, i);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSingleBetCount);
}
BENCHMARK(BM_IndicatorsFromTable)->Unit(benchmark::kMillisecond);

void BM_IndicatorsComputed(benchmark::State& state) {
    for (auto _ : state) {
        long sum = 0;
        for (int i = 0; i < kSingleBetCount; ++i) {
            const TCodeChip codes = TAChipFunc::IndexToCodes(i);
            for (const TIndicatorInfo& e : TLotFunc::Catalogue())
                sum += TLotFunc::ComputeIndexValue(e.Id, codes);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSingleBetCount);
}
BENCHMARK(BM_IndicatorsComputed)->Unit(benchmark::kMillisecond);

// Selected variants have no table: computed per call.
void BM_IndicatorsSelected(benchmark::State& state) {
    const TSelection sel{1, 0, 1, 1, 0, 1, 1, 0};
    for (auto _ : state) {
        long sum = 0;
        for (int i = 0; i < kSingleBetCount; ++i) {
            const TCodeChip codes = TAChipFunc::IndexToCodes(i);
            for (const TIndicatorInfo& e : TLotFunc::Catalogue())
                sum += TLotFunc::IndexValueSel(e.Id, codes, sel);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSingleBetCount);
}
BENCHMARK(BM_IndicatorsSelected)->Unit(benchmark::kMillisecond);

void BM_IndicatorsParsingText(benchmark::State& state) {
    const auto& texts = AllBetTexts();
    for (auto _ : state) {
        long sum = 0;
        for (const std::string& text : texts)
            for (const TIndicatorInfo& e : TLotFunc::Catalogue())
                sum += TLotFunc::ComputeIndexValue(e.Id, TAChipFunc::ChipToCodes(TAChipFunc::TextToChip(text)));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSingleBetCount);
}
BENCHMARK(BM_IndicatorsParsingText)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
