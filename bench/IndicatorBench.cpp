// Every indicator over all 65536 single bets: the engine's code-form path
// against the obvious approach that parses the bet text for each indicator.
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
        for (int i = 0; i < kSingleBetCount; ++i) t.push_back(TAChipFunc::CodesToText(TAChipFunc::IndexToCodes(i)));
        return t;
    }();
    return texts;
}

void BM_IndicatorsFromCodes(benchmark::State& state) {
    for (auto _ : state) {
        long sum = 0;
        for (int i = 0; i < kSingleBetCount; ++i) {
            const TCodeChip codes = TAChipFunc::IndexToCodes(i);
            for (const TIndicatorInfo& e : TLotFunc::Catalogue()) sum += TLotFunc::IndexValue(e.Id, codes);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSingleBetCount);
}
BENCHMARK(BM_IndicatorsFromCodes)->Unit(benchmark::kMillisecond);

// Baseline: each indicator parses the bet text into a bet, then codes.
void BM_IndicatorsParsingText(benchmark::State& state) {
    const auto& texts = AllBetTexts();
    for (auto _ : state) {
        long sum = 0;
        for (const std::string& text : texts)
            for (const TIndicatorInfo& e : TLotFunc::Catalogue())
                sum += TLotFunc::IndexValue(e.Id, TAChipFunc::ChipToCodes(TAChipFunc::TextToChip(text)));
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSingleBetCount);
}
BENCHMARK(BM_IndicatorsParsingText)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
