#pragma once

// The engine's run of a prepared chain over all 65536 single bets, timed
// without the writing of the bets; the bets kept go to the "kept" counter.
#include "bets/ChipStream.h"
#include "core/AChipFunc.h"
#include "filters/CommFilter.h"
#include "filters/FilterRun.h"

#include "BenchSupport.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace qdg::bench {

// The chain of the filter runs measured: the 14 common items and one group
// filter of each of six kinds.
inline const std::vector<std::pair<const char*, const char*>> kGroupFilters = {
    {"分组场次过滤", "进3球个数:YYYYnnnn:0~3\r\n大号个数:nnnnYYYY:0~3"},
    {"号码和值过滤", "进球和值:YnYnYnYn:0~9"},
    {"连续场次过滤", "最大连1个数:YYYYYYYY:0~3"},
    {"断点过滤", "奇偶断点:YYYYYYYY:1~7"},
    {"号码间隔过滤", "D|号码0间隔:YYYYYYYY:7~8"},
    {"号码场数差过滤", "0-3场数差:YYYYYYYY:-4~6"},
};

inline std::string CommonSettings() {
    std::string s;
    for (const TCommItem& item : kCommItems)
        s += std::string(item.Name) + ":" + std::to_string(item.InitMin) + "~" + std::to_string(item.InitMax) + ";";
    return s;
}

// The chain's settings, unprepared.
inline void SetChain(TFilterFactory& chain) {
    chain.GetFilter(kCommFilterName)->Settings = CommonSettings();
    for (const auto& [name, settings] : kGroupFilters)
        chain.GetFilter(name)->Settings = settings;
}

inline void BuildChain(TFilterFactory& chain) {
    SetChain(chain);
    Require(chain.PrepareAll(), "preparing the chain");
}

// Every bet `copies` times, shuffled with a fixed seed.
inline TArrBinChipF Records(int copies) {
    TArrBinChipF out;
    const TArrBinChipF all = AllSingles();
    for (int c = 0; c < copies; ++c)
        out.insert(out.end(), all.begin(), all.end());
    if (copies > 1) std::shuffle(out.begin(), out.end(), std::mt19937(7));
    return out;
}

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
