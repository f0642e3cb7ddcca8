// Bet-stream hot paths, each against a baseline in the same run:
//   Expand      the full compound into 65536 single bets in a file-backed
//               stream, against a plain sequential write of 65536 records.
//   Combine     65536 single bets back into compound records, against sorting
//               them (the lower bound of any combine).
//   Shrink      result shrink codes 1, 2, 3 on all 65536 bets and on a
//               5000-bet random subset; the "kept" counter is the result size.
//   Paging      walking all 66 pages of 65536 bets as the result list does
//               (a page read into a fixed array, texts made only for the ~40
//               rows on screen), against building every row's text (GetPage).
#include "bets/Chip.h"
#include "bets/ChipStream.h"
#include "core/AChipFunc.h"

#include "BenchSupport.h"
#include <algorithm>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <random>
#include <unistd.h>

namespace {

using namespace qdg;

void BM_ExpandFullCompound(benchmark::State& state) {
    const std::string path = bench::ScratchFile("expand.tmp");
    std::remove(path.c_str());
    TChipStream stream(path);
    for (auto _ : state) {
        state.PauseTiming();
        bench::Require(stream.Clear(), "Clear");
        bench::Require(stream.AddText("(0123)(0123)(0123)(0123)(0123)(0123)(0123)(0123)"), "AddText");
        state.ResumeTiming();
        if (!stream.ExpandChips()) state.SkipWithError("expansion failed");
    }
    if (stream.RecCount() != kSingleBetCount) state.SkipWithError("wrong count");
    state.SetItemsProcessed(state.iterations() * kSingleBetCount);
}
BENCHMARK(BM_ExpandFullCompound)->Unit(benchmark::kMicrosecond);

// Baseline: the header and 65536 records written one after another with stdio.
void BM_PlainSequentialWrite(benchmark::State& state) {
    const std::string path = bench::ScratchFile("plain.tmp");
    const TArrBinChipF all = bench::AllSingles();
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        char header[32] = {};
        std::fwrite(header, 1, sizeof header, f);
        for (const TBinChip& c : all)
            std::fwrite(c.data(), 1, 8, f);
        std::fclose(f);
    }
    state.SetItemsProcessed(state.iterations() * kSingleBetCount);
}
BENCHMARK(BM_PlainSequentialWrite)->Unit(benchmark::kMicrosecond);

void BM_Combine65536(benchmark::State& state) {
    const TArrBinChipF all = bench::AllSingles();
    TChipStream stream(TBlockFile::InMemory());
    for (auto _ : state) {
        state.PauseTiming();
        bench::Require(stream.WriteAll(all, kSingleBetCount), "WriteAll");
        state.ResumeTiming();
        if (!stream.CombineChips()) state.SkipWithError("combine failed");
    }
    state.counters["records"] = stream.RecCount();
    state.SetItemsProcessed(state.iterations() * kSingleBetCount);
}
BENCHMARK(BM_Combine65536)->Unit(benchmark::kMicrosecond);

// Baseline: sorting the same records in memory, as 64-bit keys in bet order.
void BM_Sort65536(benchmark::State& state) {
    TArrBinChipF shuffled = bench::AllSingles();
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(1));
    std::vector<std::uint64_t> keys;
    for (const TBinChip& c : shuffled) {
        std::uint64_t k = 0;
        for (std::uint8_t b : c)
            k = k << 8 | b;
        keys.push_back(k);
    }
    for (auto _ : state) {
        std::vector<std::uint64_t> copy = keys;
        std::sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetItemsProcessed(state.iterations() * kSingleBetCount);
}
BENCHMARK(BM_Sort65536)->Unit(benchmark::kMicrosecond);

void BM_ResultShrink(benchmark::State& state) {
    const int code = static_cast<int>(state.range(0));
    TArrBinChipF bets = bench::AllSingles();
    if (state.range(1) != kSingleBetCount) {
        std::shuffle(bets.begin(), bets.end(), std::mt19937(42));
        bets.resize(static_cast<std::size_t>(state.range(1)));
        std::sort(bets.begin(), bets.end());
    }
    TChipStream stream(TBlockFile::InMemory());
    TChip chip(stream, "");
    std::int64_t kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::Require(stream.WriteAll(bets, static_cast<std::int64_t>(bets.size())), "WriteAll");
        state.ResumeTiming();
        kept = chip.Shrink(code);
    }
    state.counters["kept"] = static_cast<double>(kept);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(bets.size()));
}
BENCHMARK(BM_ResultShrink)
    ->ArgsProduct({{1, 2, 3}, {kSingleBetCount, 5000}})
    ->ArgNames({"code", "bets"})
    ->Unit(benchmark::kMillisecond);

} // namespace

// The result list's page: one block read into a fixed array per page, the
// texts of the visible rows only.
void BM_PagingResultList(benchmark::State& state) {
    const std::string path = bench::ScratchFile("paging.tmp");
    std::remove(path.c_str());
    TChipStream stream(path);
    bench::Require(stream.WriteAll(bench::AllSingles(), kSingleBetCount), "WriteAll");
    static TBinChip page[kPageSize];
    constexpr int kVisibleRows = 40;
    std::size_t chars = 0;
    for (auto _ : state) {
        for (int p = 0; p < stream.PageCount(); ++p) {
            std::int64_t got = 0;
            bench::Require(stream.ReadRange(static_cast<std::int64_t>(p) * kPageSize, kPageSize, page, got),
                           "ReadRange");
            for (int r = 0; r < kVisibleRows && r < got; ++r)
                chars += TAChipFunc::ChipToFsText(page[r]).size();
        }
    }
    benchmark::DoNotOptimize(chars);
    state.SetItemsProcessed(state.iterations() * stream.PageCount());
}
BENCHMARK(BM_PagingResultList)->Unit(benchmark::kMicrosecond);

// Baseline: every row of every page as text, as a list box of strings would hold them.
void BM_PagingAllTexts(benchmark::State& state) {
    const std::string path = bench::ScratchFile("paging2.tmp");
    std::remove(path.c_str());
    TChipStream stream(path);
    bench::Require(stream.WriteAll(bench::AllSingles(), kSingleBetCount), "WriteAll");
    std::vector<std::string> rows;
    for (auto _ : state) {
        for (int p = 1; p <= stream.PageCount(); ++p) {
            bench::Require(stream.GetPage(rows, p), "GetPage");
            benchmark::DoNotOptimize(rows.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * stream.PageCount());
}
BENCHMARK(BM_PagingAllTexts)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
