// The filter run over all 65536 single bets, through a chain of the 14 common
// items and one group filter of each of the six kinds:
//   FilterRun     the engine's split (file-backed streams),
//   RawPass       reading every record and writing it to one of two outputs
//                 by a trivial rule (the floor of any split),
//   NaiveText     a naive port: per filter the bet is formatted as text and
//                 parsed back, and every indicator computed from scratch.
// PrepareChain is the one-off cost of a run before its split (building the
// per-filter tables); JudgeBet measures the chain decision alone, in bets per second.
#include "bets/ChipStream.h"
#include "core/LotFunc.h"
#include "filters/CommFilter.h"
#include "filters/FilterRun.h"
#include "filters/GroupFilter.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

using namespace qdg;

const std::vector<std::pair<const char*, const char*>> kGroupFilters = {
    {"分组场次过滤", "进3球个数:YYYYnnnn:0~3\r\n大号个数:nnnnYYYY:0~3"},
    {"号码和值过滤", "进球和值:YnYnYnYn:0~9"},
    {"连续场次过滤", "最大连1个数:YYYYYYYY:0~3"},
    {"断点过滤", "奇偶断点:YYYYYYYY:1~7"},
    {"号码间隔过滤", "D|号码0间隔:YYYYYYYY:7~8"},
    {"号码场数差过滤", "0-3场数差:YYYYYYYY:-4~6"},
};

std::string CommonSettings() {
    std::string s;
    for (const TCommItem& item : kCommItems)
        s += std::string(item.Name) + ":" + std::to_string(item.InitMin) + "~" + std::to_string(item.InitMax) + ";";
    return s;
}

void BuildChain(TFilterFactory& chain) {
    chain.GetFilter(kCommFilterName)->Settings = CommonSettings();
    for (const auto& [name, settings] : kGroupFilters)
        chain.GetFilter(name)->Settings = settings;
    chain.PrepareAll();
}

void BM_FilterRun(benchmark::State& state) {
    TFilterFactory chain;
    BuildChain(chain);
    const TArrBinChipF all = bench::AllSingles();
    std::remove(bench::ScratchFile("cur.tmp").c_str());
    std::remove(bench::ScratchFile("flt.tmp").c_str());
    TChipStream stream(bench::ScratchFile("cur.tmp"));
    TChipStream removed(bench::ScratchFile("flt.tmp"));
    std::int64_t kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        stream.WriteAll(all, kSingleBetCount);
        state.ResumeTiming();
        kept = SplitStream(stream, chain, removed, "65536").Kept;
    }
    state.counters["kept"] = static_cast<double>(kept);
    state.SetItemsProcessed(state.iterations() * kSingleBetCount);
}
BENCHMARK(BM_FilterRun)->Unit(benchmark::kMillisecond);

void BM_RawPass(benchmark::State& state) {
    const TArrBinChipF all = bench::AllSingles();
    std::remove(bench::ScratchFile("in.tmp").c_str());
    TChipStream input(bench::ScratchFile("in.tmp"));
    input.WriteAll(all, kSingleBetCount);
    TChipStream a(bench::ScratchFile("a.tmp")), b(bench::ScratchFile("b.tmp"));
    for (auto _ : state) {
        a.Clear();
        b.Clear();
        const TArrBinChipF records = input.ReadAll();
        for (std::size_t i = 0; i < records.size(); ++i)
            (records[i][7] & 1 ? a : b).AppendRecord(records[i]);
        a.Flush();
        b.Flush();
    }
    state.SetItemsProcessed(state.iterations() * kSingleBetCount);
}
BENCHMARK(BM_RawPass)->Unit(benchmark::kMillisecond);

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
    const TArrBinChipF all = bench::AllSingles();
    TChipStream kept(TBlockFile::InMemory()), removed(TBlockFile::InMemory());
    for (auto _ : state) {
        kept.Clear();
        removed.Clear();
        for (const TBinChip& b : all)
            (NaiveRemoves(b, common, groups) ? removed : kept).AppendRecord(b);
        kept.Flush();
    }
    state.counters["kept"] = kept.RecCount();
    state.SetItemsProcessed(state.iterations() * kSingleBetCount);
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
