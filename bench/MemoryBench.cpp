// Peak memory of qdg-cli runs that once grew with the input's tricks rather
// than the work: a batch list naming one project thousands of times, a batch
// run against a filter run of the same bets, a printed validation of many
// bets. Each run is a child process; its peak resident size comes from wait4.
#include "core/Encoding.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct TFiles {
    fs::path Dir;
    TFiles() {
        char tmpl[] = "/tmp/qdg-membench-XXXXXX";
        Dir = ::mkdtemp(tmpl);
        Write("p.zcp", qdg::Utf8ToGb("[过滤]\r\n定位过滤=D|0*******\r\n常用过滤=进球和值:4~20;\r\n"));
        std::string bets;
        for (int i = 0; i < 100; ++i)
            bets += "********\r\n"; // 6,553,600 single bets
        Write("bets.txt", bets);
        Write("two.zcb", "E|0-10002\r\n@1 1 --- --- p.zcp\r\n@1 1 --- --- p.zcp\r\n");
        std::string many = "E|0-1\r\n";
        for (int i = 0; i < 10002; ++i)
            many += "@1 1 --- --- p.zcp\r\n";
        Write("many.zcb", many);
        Write("one.txt", "0*******\r\n");
        std::string few;
        for (int i = 0; i < 20; ++i)
            few += "********\r\n";
        Write("few.txt", few);
    }
    ~TFiles() {
        std::error_code ec;
        fs::remove_all(Dir, ec);
    }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Dir / name, std::ios::binary) << bytes;
    }
    std::string File(const std::string& name) const { return (Dir / name).string(); }
};

// Runs qdg-cli with `args`; the child's peak resident size in MB, -1 on failure.
double PeakMb(const std::vector<std::string>& args) {
    const qdg::bench::TChildRun run = qdg::bench::RunChild(QDG_CLI, args);
    return run.Ok ? run.PeakMb : -1;
}

const TFiles& Files() {
    static const TFiles files;
    return files;
}

void Run(benchmark::State& state, const std::vector<std::string>& args) {
    double mb = 0;
    for (auto _ : state)
        mb = PeakMb(args);
    if (mb < 0) state.SkipWithError("qdg-cli failed");
    state.counters["peak_MB"] = mb;
}

void BM_FilterPeak(benchmark::State& state) {
    const TFiles& f = Files();
    Run(state, {"filter", "--project", f.File("p.zcp"), f.File("bets.txt"), f.File("out1.bin")});
}
BENCHMARK(BM_FilterPeak)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BatchPeakTwoEntries(benchmark::State& state) {
    const TFiles& f = Files();
    Run(state, {"batch", f.File("two.zcb"), f.File("bets.txt"), f.File("out2.bin")});
}
BENCHMARK(BM_BatchPeakTwoEntries)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same project 10,002 times: prepared once, so the peak stays that of two entries.
void BM_BatchPeakManyEntries(benchmark::State& state) {
    const TFiles& f = Files();
    Run(state, {"batch", f.File("many.zcb"), f.File("one.txt"), f.File("out3.bin")});
}
BENCHMARK(BM_BatchPeakManyEntries)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ValidatePrintedPeak(benchmark::State& state) {
    const TFiles& f = Files();
    Run(state, {"validate", "--project", f.File("p.zcp"), "--mode", "bets", "--bets", f.File("few.txt"), "--all"});
}
BENCHMARK(BM_ValidatePrintedPeak)->Iterations(1)->Unit(benchmark::kMillisecond);

// A 64 MB downloaded script runs a line at a time: the peak stays far below its size.
void BM_Script64MbPeak(benchmark::State& state) {
    const TFiles& f = Files();
    const std::string script = f.File("big.sql");
    if (!fs::exists(script)) {
        std::ofstream out(script, std::ios::binary);
        std::uint64_t written = 0;
        for (int m = 1; written < (64u << 20); ++m) {
            const std::string line =
                "INSERT INTO FT_FixtureDesk (MatchID, MatchType, LeagueSeason, MatchDate, HostTeam, VisitTeam, "
                "Winning, Losing) VALUES (" +
                std::to_string(m) + ", 1, 2024, 45000, 1, 2, 3, 1)\n";
            out << line;
            written += line.size();
        }
    }
    Run(state, {"db", "--db", f.File("big.db"), "exec-script", script});
    state.counters["script_MB"] = static_cast<double>(fs::file_size(script)) / (1 << 20);
}
BENCHMARK(BM_Script64MbPeak)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
BENCHMARK_MAIN();
