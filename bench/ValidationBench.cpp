// History validation over every drawn issue of the demo database: the
// table (JudgeRaw of each draw by each filter of a three-filter chain) and its
// page. Not a hot path: one issue is a handful of single-bet judgements.
#include "filters/FilterValidation.h"

#include "DemoTips.h"

#include <benchmark/benchmark.h>

namespace {

using namespace qdg;
using bench::Demo;

void BuildChain(TFilterFactory& chain) {
    chain.Data = {&Demo().Db, Demo().Issue};
    chain.GetFilter("常用过滤")->Settings = "进0球个数:1~4;断点数:4~7;进球和值:4~16;";
    chain.GetFilter("号码和值过滤")->Settings = "K|进球和值:YnYnYnYn:0~6";
    chain.GetFilter("定位过滤")->Settings = "D|0*******\r\nD|*3******";
    bench::Require(chain.PrepareAll(), "preparing the chain");
}

std::vector<std::string> Issues() {
    return SplitLines(TLotIssue(Demo().Db).GetIssueList(true));
}

void BM_HistoryValidation(benchmark::State& state) {
    TFilterFactory chain;
    BuildChain(chain);
    const std::vector<std::string> issues = Issues();
    TFilterValidation::THistory h;
    std::string problem;
    for (auto _ : state) {
        TFilterValidation::History(Demo().Db, issues.back(), issues.front(), chain, h, problem);
        benchmark::DoNotOptimize(TFilterValidation::HistoryHtml(h));
    }
    state.counters["issues"] = static_cast<double>(h.Rows.size());
    state.counters["total"] = h.Total;
}
BENCHMARK(BM_HistoryValidation)->Unit(benchmark::kMillisecond);

} // namespace
