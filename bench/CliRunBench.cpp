// Whole qdg-cli runs side by side: `filter` of a project (the 14 common items
// and one group filter of each of six kinds) over 1,048,576 records (every
// bet 16 times, shuffled), against `convert` of the same file, the plain load
// and save that is the floor of any run writing its bets. Runs alternate; the
// medians and their ratio are the counters (filter_ms, convert_ms, ratio).
#include "bets/ChipStream.h"
#include "project/Project.h"

#include "BenchSupport.h"
#include "ChainRun.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

using namespace qdg;

struct TFiles {
    std::string Project = bench::ScratchFile("p.zcp");
    std::string Input = bench::ScratchFile("in.zsf");
    TFiles() {
        TFilterFactory chain;
        bench::SetChain(chain);
        bench::Require(TProject::SaveFilterSet(Project, chain), "saving the project");
        std::remove(Input.c_str());
        TChipStream in(Input);
        const TArrBinChipF records = bench::Records(16);
        bench::Require(in.WriteAll(records, static_cast<std::int64_t>(records.size())), "writing the bets");
        bench::Require(in.Flush(), "writing the bets");
    }
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_FilterAgainstConvert(benchmark::State& state) {
    static const TFiles files;
    const std::string out = bench::ScratchFile(state.range(0) ? "kept.zsf" : "kept.txt");
    const std::string removed = bench::ScratchFile(state.range(0) ? "removed.zsf" : "removed.txt");
    std::vector<double> filter, convert;
    for (auto _ : state) {
        const bench::TChildRun c = bench::RunChild(QDG_CLI, {"convert", files.Input, out});
        const bench::TChildRun f =
            bench::RunChild(QDG_CLI, {"filter", "--project", files.Project, files.Input, out, "--removed", removed});
        if (!c.Ok || !f.Ok) {
            state.SkipWithError("qdg-cli failed");
            return;
        }
        convert.push_back(c.Seconds);
        filter.push_back(f.Seconds);
    }
    state.counters["filter_ms"] = Median(filter) * 1000;
    state.counters["convert_ms"] = Median(convert) * 1000;
    state.counters["ratio"] = Median(filter) / Median(convert);
}
// range 1: bet streams in and out; 0: the kept and removed bets as text lines.
BENCHMARK(BM_FilterAgainstConvert)->Arg(1)->Arg(0)->Iterations(15)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
