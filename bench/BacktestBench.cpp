// The strategy lab on the demo database (378 issues made from the real league
// results): the back-test of the whole space with a chain of ten kinds and
// 100 random strategies, against the naive way (per issue the ordinary filter
// run over a stream of all bets, a prize count bet by bet, and each random
// strategy drawn and counted bet by bet; timed over the first issues and
// scaled to all of them). Then the chance of a 65,536-line set against
// summing over pairs of lines. Counters: the times and their ratio.
#include "bets/ChipStream.h"
#include "core/AChipFunc.h"
#include "data/DemoData.h"
#include "data/LotIssue.h"
#include "data/MatchImport.h"
#include "filters/FilterRun.h"
#include "stats/Backtest.h"
#include "stats/LineChance.h"

#include "BenchSupport.h"
#include "ChainRun.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <numeric>
#include <random>

namespace {

using namespace qdg;

struct TLab {
    TdmLottery Db;
    std::vector<TLotIssueInfo> Issues;
};

TLab& Lab() {
    static TLab lab;
    static const bool ready = [] {
        bench::Require(lab.Db.OpenDatabase(bench::ScratchFile("lab.db")), "opening the database");
        const std::string data = QDG_SHARED_DATA_DIR "/football/";
        TImportCounts imported;
        TDemoCounts built;
        bench::Require(std::filesystem::exists(data + "matches.csv"), "finding ../shared/data/football");
        bench::Require(ImportMatches(lab.Db, data + "matches.csv", data + "leagues.csv", imported), "importing");
        bench::Require(BuildDemo(lab.Db, TDemoOptions{1, 0}, built), "building the demo issues");
        bench::Require(TLotIssue(lab.Db).GetDrawnRange("", "\xff", lab.Issues), "reading the issues");
        return true;
    }();
    benchmark::DoNotOptimize(ready);
    return lab;
}

// Ten kinds that read nothing but their settings; with `readsIssue` the
// draw-history kind as an eleventh, whose verdict changes with every issue.
void BuildChain(TFilterFactory& chain, bool readsIssue) {
    chain.Data = {&Lab().Db, "2099001"};
    bench::SetChain(chain); // the common filter and six group filters
    chain.GetFilter("定位过滤")->Settings = "D|0*******\r\nD|*3******";
    chain.GetFilter("310个数过滤")->Settings = "平场数:YYYY:0,1,2";
    chain.GetFilter("比分个数过滤")->Settings = "E|0-1\r\nYYYY:0-0|1-1:0,1\r\nYnYn:1-0|2-0|3-0:0";
    if (readsIssue) chain.GetFilter("开奖历史过滤")->Settings = "D0";
    bench::Require(chain.PrepareAll(), "preparing the chain");
}

// Every demo issue, with `randoms` random strategies.
TBacktestOptions AllIssues(int randoms) {
    TBacktestOptions o;
    o.From = Lab().Issues.front().Issue;
    o.To = Lab().Issues.back().Issue;
    o.Random = randoms;
    return o;
}

double Ms(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

int Hits(const TCodeChip& a, const TCodeChip& b) {
    int n = 0;
    for (std::size_t p = 0; p < 8; ++p)
        n += a[p] == b[p];
    return n;
}

// The naive back-test of one issue; returns its net, so nothing is optimised away.
std::int64_t NaiveIssue(TFilterFactory& chain, const TLotIssueInfo& info, const TArrBinChipF& all, int randoms,
                        std::mt19937_64& rng) {
    chain.Data.Issue = info.Issue;
    for (int f = 0; f < chain.Count(); ++f)
        if (chain.Item(f)->ReadsIssue()) (void)chain.Item(f)->Prepare();
    TChipStream stream(TBlockFile::InMemory()), removed(TBlockFile::InMemory());
    bench::Require(stream.WriteAll(all, static_cast<std::int64_t>(all.size())), "WriteAll");
    SplitStream(stream, chain, removed, "65536");
    TArrBinChipF kept;
    bench::Require(stream.ReadAll(kept), "ReadAll");
    const TCodeChip draw = TAChipFunc::ChipToCodes(TAChipFunc::TextToChip(info.Result));
    auto prizes = [&](const TBinChip& bet) {
        const int h = Hits(TAChipFunc::ChipToCodes(bet), draw);
        return h == 8 ? std::int64_t{info.Bonus1} : h == 7 ? std::int64_t{info.Bonus2} : 0;
    };
    std::int64_t net = 0;
    for (const TBinChip& bet : kept)
        net += prizes(bet);
    net -= 2 * static_cast<std::int64_t>(kept.size());
    std::vector<int> order(all.size());
    for (int r = 0; r < randoms; ++r) {
        std::iota(order.begin(), order.end(), 0);
        for (std::size_t i = 0; i < kept.size(); ++i) {
            std::uniform_int_distribution<std::size_t> pick(i, order.size() - 1);
            std::swap(order[i], order[pick(rng)]);
            net += prizes(all[static_cast<std::size_t>(order[i])]);
        }
    }
    return net;
}

void BM_Backtest(benchmark::State& state) {
    const bool readsIssue = state.range(0) != 0;
    TFilterFactory chain;
    BuildChain(chain, readsIssue);
    const std::vector<TLotIssueInfo>& issues = Lab().Issues;
    const std::vector<std::uint32_t> space(kSingleBetCount, 1);
    const TBacktestOptions o = AllIssues(100);
    TBacktestResult r;
    double engine = 0, naive = 0;
    constexpr std::size_t kNaiveIssues = 8;
    const TArrBinChipF all = bench::AllSingles();
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        bench::Require(TBacktest::Run(Lab().Db, chain, space, o, r), "the back-test");
        engine = Ms(begin);
        std::mt19937_64 rng(1);
        begin = std::chrono::steady_clock::now();
        std::int64_t sum = 0;
        for (std::size_t i = 0; i < kNaiveIssues; ++i)
            sum += NaiveIssue(chain, issues[i], all, o.Random, rng);
        benchmark::DoNotOptimize(sum);
        naive = Ms(begin) / kNaiveIssues * static_cast<double>(issues.size());
    }
    state.counters["issues"] = static_cast<double>(r.Summary.Judged);
    state.counters["kept"] = static_cast<double>(r.Issues.empty() ? 0 : r.Issues.back().Kept);
    state.counters["engine_ms"] = engine;
    state.counters["naive_ms"] = naive;
    state.counters["ratio"] = naive / engine;
}
BENCHMARK(BM_Backtest)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// Walk-forward fitting: before each of the 378 issues the chain's ranges are
// fitted from the 30 draws before it at 90 % coverage, with 1,000 random
// strategies; beside it the plain back-test with the same randoms.
void BM_WalkForward(benchmark::State& state) {
    TFilterFactory chain;
    BuildChain(chain, false);
    const std::vector<std::uint32_t> space(kSingleBetCount, 1);
    TBacktestOptions o = AllIssues(1000);
    TBacktestResult r;
    double plain = 0, walk = 0;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        bench::Require(TBacktest::Run(Lab().Db, chain, space, o, r), "the plain back-test");
        plain = Ms(begin);
        o.WalkForward = 30;
        o.Coverage = 90;
        begin = std::chrono::steady_clock::now();
        bench::Require(TBacktest::Run(Lab().Db, chain, space, o, r), "the walk-forward back-test");
        walk = Ms(begin);
        o.WalkForward = 0;
    }
    state.counters["issues"] = static_cast<double>(r.Summary.Judged);
    state.counters["plain_ms"] = plain;
    state.counters["walk_forward_ms"] = walk;
}
BENCHMARK(BM_WalkForward)->Iterations(1)->Unit(benchmark::kMillisecond);

// The chance of the whole space (65,536 lines) under an issue's odds, against
// the sum over pairs (a line and each line one code away), timed over 256
// lines and scaled.
void BM_SetChance(benchmark::State& state) {
    const std::string issue = Lab().Issues.back().Issue;
    TLineChances chances = TLineChances::ForIssue(Lab().Db, issue);
    bench::Require(chances.Known(), "the issue's odds");
    const std::vector<std::uint32_t> all(kSingleBetCount, 1);
    double table = 0, pairs = 0;
    TSetChance c;
    constexpr int kPairLines = 256;
    for (auto _ : state) {
        // The table includes reading the odds and building the line chances.
        auto begin = std::chrono::steady_clock::now();
        chances = TLineChances::ForIssue(Lab().Db, issue);
        c = SetChance(chances, all);
        benchmark::DoNotOptimize(c);
        table = Ms(begin);
        std::vector<TCodeChip> codes(kSingleBetCount);
        for (int i = 0; i < kSingleBetCount; ++i)
            codes[static_cast<std::size_t>(i)] = TAChipFunc::IndexToCodes(i);
        begin = std::chrono::steady_clock::now();
        double first = 0, second = 0;
        for (int s = 0; s < kPairLines; ++s) {
            first += chances.Of(s);
            for (int w = 0; w < kSingleBetCount; ++w)
                if (Hits(codes[static_cast<std::size_t>(s)], codes[static_cast<std::size_t>(w)]) == 7)
                    second += chances.Of(w);
        }
        benchmark::DoNotOptimize(first + second);
        pairs = Ms(begin) / kPairLines * kSingleBetCount;
    }
    state.counters["first"] = c.First;
    state.counters["second"] = c.Second;
    state.counters["table_ms"] = table;
    state.counters["pairs_ms"] = pairs;
    state.counters["ratio"] = pairs / table;
}
BENCHMARK(BM_SetChance)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
