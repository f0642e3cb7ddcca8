// The text readers on about 10 MB each, against reading the same bytes
// (TFileSystem::ReadAll): every reader must stay linear in its input.
//   ResultText   one compact bet a line (.txt),
//   ReportLine   a report whose one line holds the numbered bets,
//   Media        media records "n|name|bet|x" (.jsm),
//   Settings     a project-style key-value file (.zcp).
// The "ratio" counter is the reader's time over the plain read's.
#include "bets/ChipStream.h"
#include "config/ExtIniFile.h"
#include "core/AChipFunc.h"
#include "core/Encoding.h"
#include "core/FileSystem.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <fstream>

namespace {

using namespace qdg;

constexpr std::size_t kTarget = 10 << 20;

std::string Bet(std::size_t i) {
    return TAChipFunc::ChipToText(TAChipFunc::CodesToChip(TAChipFunc::IndexToCodes(static_cast<int>(i * 7 % 65536))));
}

std::string Make(const char* kind) {
    std::string text;
    const std::string k = kind;
    if (k == "report") text = Utf8ToGb("足球进球彩票 投注结果\r\n");
    for (std::size_t i = 0; text.size() < kTarget; ++i) {
        if (k == "txt") text += Bet(i) + "\r\n";
        if (k == "report") text += " " + std::to_string(i + 1) + ": " + Bet(i) + "  ";
        if (k == "jsm") text += std::to_string(i) + "|m" + std::to_string(i % 50) + "|" + Bet(i) + "|x\r\n";
        if (k == "zcp") text += "key" + std::to_string(i) + "=" + Bet(i) + "\r\n";
    }
    if (k == "report") text += "\r\nend\r\n";
    if (k == "zcp") text = Utf8ToGb("[过滤]\r\n") + text;
    return text;
}

double Seconds(const std::function<void()>& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Reader(benchmark::State& state, const char* kind, const char* ext) {
    const std::string path = bench::ScratchFile((std::string("reader.") + ext).c_str());
    std::ofstream(path, std::ios::binary) << Make(kind);
    double readSeconds = 0, plainSeconds = 0;
    std::int64_t loaded = 0;
    for (auto _ : state) {
        readSeconds += Seconds([&] {
            if (std::string(ext) == "zcp") {
                TExtIniFile file(path);
                std::vector<std::string> keys;
                file.ReadSection("过滤", keys);
                loaded = static_cast<std::int64_t>(keys.size());
            } else {
                TChipStream s(TBlockFile::InMemory());
                bench::Require(s.LoadFromFile(path), "LoadFromFile");
                loaded = s.ChipTotal();
            }
        });
        plainSeconds += Seconds([&] {
            std::string bytes;
            benchmark::DoNotOptimize(TFileSystem::Real().ReadAll(path, bytes));
        });
    }
    state.counters["loaded"] = static_cast<double>(loaded);
    state.counters["ratio"] = readSeconds / plainSeconds;
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kTarget));
}

void BM_ResultText(benchmark::State& state) {
    Reader(state, "txt", "txt");
}
void BM_ReportLine(benchmark::State& state) {
    Reader(state, "report", "txt");
}
void BM_Media(benchmark::State& state) {
    Reader(state, "jsm", "jsm");
}
void BM_Settings(benchmark::State& state) {
    Reader(state, "zcp", "zcp");
}
BENCHMARK(BM_ResultText)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReportLine)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Media)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Settings)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
