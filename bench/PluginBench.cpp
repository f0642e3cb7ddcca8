// The GroupSpread plug-in over all 65536 single bets, on the media tips of
// the demo database's last issue:
//   PluginChain/0   a chain of three common-filter rows, without the plug-in,
//   PluginChain/1   the same chain with the GroupSpread plug-in after it,
//   PluginChain/2   the same chain with the group-distribution file of the
//                   same settings, judged by the program's own code,
//   PluginCall      the plug-in alone, one call per bet (the interface is
//                   per bet by design): the per-bet cost of the boundary,
//   PluginFile      the program's own evaluation of the same settings,
//   PluginNaive     the naive port: each bet's text parsed and explained.
#include "bets/ChipStream.h"
#include "filters/FilterDialogModel.h"
#include "filters/FilterRun.h"
#include "filters/FzfbFilters.h"
#include "plugins/DllFilter.h"

#include "BenchSupport.h"
#include "ChainRun.h"
#include "DemoTips.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

using namespace qdg;
using bench::Demo;

const std::string& Settings() {
    static const std::string s = [] {
        std::string tips;
        for (const auto& [name, tip] : Demo().Tips)
            tips += tip + "| ";
        return "E|0-1\r\nS|0-0\r\n" + tips + "\r\nnnnnnYYnn:0~60|0~80\r\nYYYnnnnnn:0~70|0~90\r\nnnnnnnnYY:0~30|0~50";
    }();
    return s;
}

std::unique_ptr<TDllFilter> Plugin() {
    std::unique_ptr<TDllFilter> f =
        MakeDllFilter("分组分布", QDG_GROUPSPREAD, {std::filesystem::path(QDG_GROUPSPREAD).parent_path().string()},
                      bench::ScratchFile("run"));
    f->Settings = Settings();
    bench::Require(f->Prepare(), "preparing the filter");
    return f;
}

const std::string& FltFile() {
    static const std::string file = [] {
        const std::string f = bench::ScratchFile("g.flt");
        benchmark::DoNotOptimize(static_cast<bool>(TFilterDialogModel::SaveFlt(f, kGroupSpreadKey, Settings())));
        return f;
    }();
    return file;
}

void BM_PluginChain(benchmark::State& state) {
    TFilterEnv env{"", bench::ScratchFile(""), nullptr};
    env.CreatePlugin = [](const std::string&, const std::string&) {
        std::unique_ptr<TFilter> f = Plugin();
        return f;
    };
    TFilterFactory chain(std::move(env));
    chain.GetFilter("常用过滤")->Settings = "进0球个数:1~5;断点数:2~7;进球和值:4~16;";
    if (state.range(0) == 1) chain.AddPluginFilter("分组分布", QDG_GROUPSPREAD)->Settings = Settings();
    if (state.range(0) == 2) chain.GetFilter("批量分组分布过滤")->Settings = "0-0|" + FltFile();
    bench::Require(chain.PrepareAll(), "preparing the chain");
    bench::RunAllSingles(state, chain, "pl");
    state.SetLabel(state.range(0) == 0 ? "without" : state.range(0) == 1 ? "with plug-in" : "with file filter");
    state.counters["tips"] = static_cast<double>(Demo().Tips.size());
}
BENCHMARK(BM_PluginChain)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

template <class TMake> void JudgeAll(benchmark::State& state, TMake make) {
    auto f = make();
    std::vector<TCurBet> bets(kSingleBetCount);
    for (int i = 0; i < kSingleBetCount; ++i)
        bets[static_cast<std::size_t>(i)].SetIndex(i);
    int removed = 0;
    for (auto _ : state) {
        removed = 0;
        for (const TCurBet& bet : bets)
            removed += f->Judge(bet);
    }
    state.counters["removed"] = removed;
    state.SetItemsProcessed(state.iterations() * kSingleBetCount);
}

void BM_PluginCall(benchmark::State& state) {
    JudgeAll(state, [] { return Plugin(); });
}
BENCHMARK(BM_PluginCall)->Unit(benchmark::kMillisecond);

void BM_PluginFile(benchmark::State& state) {
    JudgeAll(state, [] {
        auto f = std::make_unique<TFzfbFilter>();
        f->Settings = FltFile();
        bench::Require(f->Prepare(), "preparing the filter");
        return f;
    });
}
BENCHMARK(BM_PluginFile)->Unit(benchmark::kMillisecond);

void BM_PluginNaive(benchmark::State& state) {
    std::unique_ptr<TDllFilter> f = Plugin();
    qdg::TDebugResult why;
    int removed = 0;
    for (auto _ : state) {
        removed = 0;
        for (int i = 0; i < kSingleBetCount; ++i) {
            const TCurBet bet = TCurBet::FromText(TAChipFunc::CodesToText(TAChipFunc::IndexToCodes(i)));
            f->ExplainJudge(bet, false, why);
            removed += why.Outcome > 0;
        }
    }
    state.counters["removed"] = removed;
    state.SetItemsProcessed(state.iterations() * kSingleBetCount);
}
BENCHMARK(BM_PluginNaive)->Unit(benchmark::kMillisecond);

} // namespace
