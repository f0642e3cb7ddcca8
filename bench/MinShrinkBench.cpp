// The smallest shrink ("最少注数缩水", code 201, 中8保7, 5 s) on a table of
// filtered sets, against the result shrink (code 1), the free shrink (101)
// and the greedy covering: counters give each size and the ratio to the
// smaller of the two older shrinks (the target is 0.85 on average).
#include "bets/Chip.h"
#include "bets/ChipStream.h"
#include "bets/MinShrink.h"
#include "core/AChipFunc.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <random>

namespace {

using namespace qdg;

struct TSet {
    const char* Name;
    std::function<bool(const TCodeChip&, std::mt19937&)> Keep;
};

int Sum(const TCodeChip& c) {
    int s = 0;
    for (auto v : c)
        s += v;
    return s;
}
int Zeros(const TCodeChip& c) {
    int z = 0;
    for (auto v : c)
        z += v == 0;
    return z;
}

const TSet kSets[] = {
    {"sum 8-14, zeros 1-4",
     [](const TCodeChip& c, std::mt19937&) { return Sum(c) >= 8 && Sum(c) <= 14 && Zeros(c) >= 1 && Zeros(c) <= 4; }},
    {"sum 6-16", [](const TCodeChip& c, std::mt19937&) { return Sum(c) >= 6 && Sum(c) <= 16; }},
    {"sum 11-13", [](const TCodeChip& c, std::mt19937&) { return Sum(c) >= 11 && Sum(c) <= 13; }},
    {"one in three", [](const TCodeChip&, std::mt19937& rng) { return rng() % 3 == 0; }},
    {"one in twenty", [](const TCodeChip&, std::mt19937& rng) { return rng() % 20 == 0; }},
};

TArrBinChipF SetOf(std::size_t i) {
    std::mt19937 rng(5);
    TArrBinChipF bets;
    for (int idx = 0; idx < kSingleBetCount; ++idx) {
        const TCodeChip codes = TAChipFunc::IndexToCodes(idx);
        if (kSets[i].Keep(codes, rng)) bets.push_back(TAChipFunc::CodesToChip(codes));
    }
    return bets;
}

std::int64_t Shrunk(const TArrBinChipF& bets, int code) {
    TChipStream stream(TBlockFile::InMemory());
    bench::Require(stream.WriteAll(bets, static_cast<std::int64_t>(bets.size())), "WriteAll");
    TChip chip(stream, QDG_MATRIX_DIR);
    return chip.Shrink(code, nullptr);
}

void BM_MinShrink(benchmark::State& state) {
    const TArrBinChipF bets = SetOf(static_cast<std::size_t>(state.range(0)));
    state.SetLabel(kSets[state.range(0)].Name);
    const std::int64_t result = Shrunk(bets, 1), free = Shrunk(bets, 101);
    std::vector<int> targets;
    for (const TBinChip& b : bets)
        targets.push_back(TAChipFunc::ChipToIndex(b));
    const std::size_t greedy = TMinShrink(targets, std::vector<std::uint8_t>(kSingleBetCount, 1), 1).Greedy().size();
    std::int64_t smallest = 0;
    for (auto _ : state)
        smallest = Shrunk(bets, 201);
    state.counters["bets"] = static_cast<double>(bets.size());
    state.counters["result"] = static_cast<double>(result);
    state.counters["free"] = static_cast<double>(free);
    state.counters["greedy"] = static_cast<double>(greedy);
    state.counters["smallest"] = static_cast<double>(smallest);
    state.counters["ratio"] = static_cast<double>(smallest) / static_cast<double>(std::min(result, free));
}
BENCHMARK(BM_MinShrink)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

// The budget covers the whole smallest shrink (its starting shrinks
// included): on the whole space, codes 201-203 at 1 s, the time past it.
void BM_MinShrinkBudget(benchmark::State& state) {
    TArrBinChipF all;
    for (int idx = 0; idx < kSingleBetCount; ++idx)
        all.push_back(TAChipFunc::CodesToChip(TAChipFunc::IndexToCodes(idx)));
    double overrun = 0;
    std::int64_t size = 0;
    for (auto _ : state) {
        TChipStream stream(TBlockFile::InMemory());
        bench::Require(stream.WriteAll(all, static_cast<std::int64_t>(all.size())), "WriteAll");
        TChip chip(stream, QDG_MATRIX_DIR);
        chip.ShrinkSeconds = 1;
        const auto begin = std::chrono::steady_clock::now();
        size = chip.Shrink(static_cast<int>(state.range(0)), nullptr);
        overrun = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count() - 1000;
    }
    state.counters["bets"] = static_cast<double>(size);
    state.counters["overrun_ms"] = overrun;
}
BENCHMARK(BM_MinShrinkBudget)->DenseRange(201, 203)->Iterations(1)->Unit(benchmark::kSecond);
