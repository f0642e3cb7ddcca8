// The filter run through a chain of the 14 common items and one group filter
// of each of the six kinds, over all 65536 single bets (/1) and over
// 1,048,576 records, each bet 16 times, shuffled (/16):
//   FilterRun        the engine's split (file-backed streams); from 4096
//                    records on it builds the verdict of every bet index
//                    column-wise and looks each record up,
//   FilterRunPerBet  the same split judging bet by bet (the path of small sets),
//   RawPass          reading every record and writing it to one of two outputs
//                    by a trivial rule, written as the split writes (the floor
//                    of any split),
//   NaiveText        a naive port: per filter the bet is formatted as text and
//                    parsed back, and every indicator computed from scratch.
// VerdictTable is the whole-set judgement alone; PrepareChain the one-off
// cost of a run before its split (building the per-filter tables); JudgeBet
// the chain decision of one bet. SplitCrossover/N times both paths on N
// records, which sets the path threshold of the run.
#include "bets/ChipStream.h"
#include "core/LotFunc.h"
#include "filters/CommFilter.h"
#include "filters/FilterRun.h"
#include "filters/GroupFilter.h"

#include "BenchSupport.h"
#include "ChainRun.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <random>
#include <unistd.h>

namespace {

using namespace qdg;
using bench::BuildChain;
using bench::Records;

void Split(benchmark::State& state, TSplitPath path) {
    TFilterFactory chain;
    BuildChain(chain);
    const TArrBinChipF records = Records(static_cast<int>(state.range(0)));
    std::remove(bench::ScratchFile("cur.tmp").c_str());
    std::remove(bench::ScratchFile("flt.tmp").c_str());
    TChipStream stream(bench::ScratchFile("cur.tmp"));
    TChipStream removed(bench::ScratchFile("flt.tmp"));
    std::int64_t kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::Require(stream.WriteAll(records, static_cast<std::int64_t>(records.size())), "WriteAll");
        state.ResumeTiming();
        kept = SplitStream(stream, chain, removed, "0", nullptr, path).Kept;
    }
    state.counters["kept"] = static_cast<double>(kept);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(records.size()));
}

void BM_FilterRun(benchmark::State& state) {
    Split(state, TSplitPath::Auto);
}
BENCHMARK(BM_FilterRun)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_FilterRunPerBet(benchmark::State& state) {
    Split(state, TSplitPath::PerBet);
}
BENCHMARK(BM_FilterRunPerBet)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_RawPass(benchmark::State& state) {
    const TArrBinChipF records = Records(static_cast<int>(state.range(0)));
    std::remove(bench::ScratchFile("in.tmp").c_str());
    TChipStream input(bench::ScratchFile("in.tmp"));
    bench::Require(input.WriteAll(records, static_cast<std::int64_t>(records.size())), "WriteAll");
    TChipStream a(bench::ScratchFile("a.tmp")), b(bench::ScratchFile("b.tmp"));
    // The same writing as the split: both buffers take each record, one advances.
    constexpr std::size_t kBuffer = 8192;
    std::vector<TBinChip> keep(kBuffer), drop(kBuffer);
    for (auto _ : state) {
        bench::Require(a.Clear(), "Clear");
        bench::Require(b.Clear(), "Clear");
        TArrBinChipF read;
        bench::Require(input.ReadAll(read), "ReadAll");
        for (std::size_t start = 0; start < read.size(); start += kBuffer) {
            const std::size_t count = std::min(kBuffer, read.size() - start);
            std::size_t na = 0, nb = 0;
            for (std::size_t i = start; i < start + count; ++i) {
                const bool odd = read[i][7] & 1;
                keep[na] = read[i];
                drop[nb] = read[i];
                na += odd;
                nb += !odd;
            }
            bench::Require(a.AppendRecords(keep.data(), na), "AppendRecords");
            bench::Require(b.AppendRecords(drop.data(), nb), "AppendRecords");
        }
        bench::Require(a.Flush(), "Flush");
        bench::Require(b.Flush(), "Flush");
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(records.size()));
}
BENCHMARK(BM_RawPass)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond);

void BM_VerdictTable(benchmark::State& state) {
    TFilterFactory chain;
    BuildChain(chain);
    const TNeededIndices needed = TNeededIndices::All();
    std::vector<std::uint8_t> verdict;
    for (auto _ : state) {
        chain.JudgeAll(needed, verdict);
        benchmark::DoNotOptimize(verdict.data());
    }
}
BENCHMARK(BM_VerdictTable)->Unit(benchmark::kMicrosecond);

// Both paths on the first N records of the shuffled set, in memory.
void Crossover(benchmark::State& state, TSplitPath path) {
    TFilterFactory chain;
    BuildChain(chain);
    TArrBinChipF records = Records(16);
    records.resize(static_cast<std::size_t>(state.range(0)));
    TChipStream stream(TBlockFile::InMemory()), removed(TBlockFile::InMemory());
    for (auto _ : state) {
        state.PauseTiming();
        bench::Require(stream.WriteAll(records, static_cast<std::int64_t>(records.size())), "WriteAll");
        state.ResumeTiming();
        benchmark::DoNotOptimize(SplitStream(stream, chain, removed, "0", nullptr, path).Kept);
    }
}
void BM_SplitCrossoverPerBet(benchmark::State& state) {
    Crossover(state, TSplitPath::PerBet);
}
void BM_SplitCrossoverWholeSet(benchmark::State& state) {
    Crossover(state, TSplitPath::WholeSet);
}
BENCHMARK(BM_SplitCrossoverPerBet)->RangeMultiplier(2)->Range(512, 16384)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SplitCrossoverWholeSet)->RangeMultiplier(2)->Range(512, 16384)->Unit(benchmark::kMicrosecond);

// The naive port: text per filter, every indicator computed, no tables.
struct TNaiveCondition {
    int Id;
    TSelection Sel;
    int Min, Max;
    bool Delete;
};

bool NaiveRemoves(const TBinChip& packed, const std::vector<TNaiveCondition>& common,
                  const std::vector<std::vector<TNaiveCondition>>& groups) {
    std::string text = TAChipFunc::ChipToText(packed);
    TCodeChip codes = TAChipFunc::ChipToCodes(TAChipFunc::TextToChip(text));
    for (const TNaiveCondition& c : common) {
        int v = TLotFunc::ComputeIndexValue(c.Id, codes);
        if (v < c.Min || v > c.Max) return true;
    }
    for (const auto& filter : groups) {
        text = TAChipFunc::ChipToText(packed);
        codes = TAChipFunc::ChipToCodes(TAChipFunc::TextToChip(text));
        for (const TNaiveCondition& c : filter) {
            int v = TLotFunc::IndexValueSel(c.Id, codes, c.Sel);
            bool inside = v >= c.Min && v <= c.Max;
            if (c.Delete ? inside : !inside) return true;
        }
    }
    return false;
}

void BM_NaiveTextChain(benchmark::State& state) {
    TFilterFactory chain;
    BuildChain(chain);
    std::vector<TNaiveCondition> common;
    for (const auto& c : static_cast<TCommFilter*>(chain.Item(0))->Conditions)
        common.push_back({c.ItemId, TSelection{1, 1, 1, 1, 1, 1, 1, 1}, c.Min, c.Max, false});
    std::vector<std::vector<TNaiveCondition>> groups;
    for (int i = 1; i < chain.Count(); ++i) {
        groups.emplace_back();
        for (const auto& c : static_cast<TCommGroupFilter*>(chain.Item(i))->Conditions)
            groups.back().push_back({c.ItemId, c.Positions, c.Min, c.Max, c.IsDelete});
    }
    bench::RunNaiveSplit(state, [&](const TBinChip& b) { return NaiveRemoves(b, common, groups); });
}
BENCHMARK(BM_NaiveTextChain)->Unit(benchmark::kMillisecond);

// What a run costs before the split: preparing the chain builds its tables.
void BM_PrepareChain(benchmark::State& state) {
    TFilterFactory chain;
    BuildChain(chain);
    for (auto _ : state)
        benchmark::DoNotOptimize(chain.PrepareAll());
}
BENCHMARK(BM_PrepareChain)->Unit(benchmark::kMillisecond);

void BM_JudgeBet(benchmark::State& state) {
    TFilterFactory chain;
    BuildChain(chain);
    const TArrBinChipF all = bench::AllSingles();
    TCurBet bet;
    std::size_t i = 0;
    long removed = 0;
    for (auto _ : state) {
        bet.Set(all[i++ & 0xFFFF]);
        removed += chain.JudgeBet(bet);
    }
    benchmark::DoNotOptimize(removed);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_JudgeBet);

} // namespace

BENCHMARK_MAIN();
