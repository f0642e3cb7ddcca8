// The pattern, bet-list, hit-count and win/draw/loss odds kinds over all
// 65536 single bets, with settings that keep about half of them:
//   PatternHitChain    the engine's run of a chain of all eleven kinds (compare
//                      with RawPass/1, the floor of any split),
//   PatternHitNaive    a naive port of the same chain: per bet its text is
//                      parsed, and every condition, listed bet and past draw
//                      is compared position by position,
//   PatternHitPrepare  preparing the chain (where these kinds build the count
//                      of every bet index),
//   KindWholeSet/k     each kind's whole-set evaluation alone (all 32 blocks),
//   KindPrepare/k      each kind's preparation alone.
// MatchOddsChain, MatchOddsNaive and MatchOddsPrepare do the same for the
// odds, score, outcome-count and goal-difference kinds; their naive port
// applies each filter's rules to the parsed text of every bet (the per-bet
// explanation, which recomputes every condition).
// The draw history is 400 random results in a scratch database.
#include "bets/ChipStream.h"
#include "data/DataModule.h"
#include "filters/EuroBetFilter.h"
#include "filters/FilterRun.h"
#include "filters/HitFilters.h"
#include "filters/PatternFilters.h"

#include "BenchSupport.h"
#include "ChainRun.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

using namespace qdg;

const std::string kOdds = "1.5#3.2#5#1.6#3.3#4.8#2.7#3.0#2.6#1.8#3.1#4#";

const std::vector<std::pair<const char*, std::string>> kKinds = {
    {"定位过滤", "D|3333****\r\nD|****3333\r\nD|3******3"},
    {"数字特征过滤", "D|数字大小特征:1111****\r\nD|数字奇偶特征:****1111"},
    {"交集滤除", "(23)(23)(23)(23)0000\r\n0000(23)(23)(23)(23)\r\n33(012)(012)(012)(012)33"},
    {"交集保留", "(0123)(0123)(0123)(0123)(0123)(0123)(0123)(0123)"},
    {"开奖历史过滤", "D0\r\nD1"},
    {"号码个数过滤", "03:1~6\r\n12:2~8"},
    {"冷门过滤", "(23)(23)(23)(23)(23)(23)(23)(23):0~5"},
    {"命中场次过滤", "K|0(12)3(01)2231:1~7\r\nD|11111111:7~8"},
    {"平均命中过滤", "1.2~4.8\r\n00000000\r\n11111111\r\n(01)(12)(23)(03)0123"},
    {"号码遗传过滤", "JO0:01230123:2~8\r\nDX1:33221100:1~8"},
    {"胜负赔率过滤", kOdds + ",PLH:6.5~14.0"},
};

std::string GoalOdds() {
    std::string text;
    for (int p = 0; p < 8; ++p)
        text += std::string(p ? "|" : "") + "1.9,2.6,3.4,5.5";
    return text;
}

std::string ScoreOdds() {
    const char* labels[] = {"1:0", "2:0", "2:1", "3:0", "3:1", "3:2", "0:0", "1:1",
                            "2:2", "3:3", "0:1", "0:2", "1:2", "0:3", "1:3", "2:3"};
    std::string text;
    for (int m = 0; m < 4; ++m)
        for (int i = 0; i < 16; ++i)
            text += std::string(i ? "," : m ? "|" : "") + labels[i] + "-" + std::to_string(6 + i);
    return text;
}

const std::vector<std::pair<const char*, std::string>> kMatchKinds = {
    {"进球数赔率过滤", GoalOdds() + "\r\nK|赔率和:YYYYYYYY:18~30"},
    {"波胆赔率过滤", ScoreOdds() + "\r\nD|赔率均值:YYYY:19.5~22"},
    {"比分过滤", "nnYn:3-0|0-3|3-3|"},
    {"比分个数过滤", "YYYY:0-0|1-1|2-2|3-3:0,1,2"},
    {"冷门比分过滤", "YYYY:30|03|30|03:0"},
    {"310个数过滤", "胜场数:YYYY:0,1,2,3"},
    {"310命中过滤", "3(31)*(10):1,2,3"},
    {"进球差过滤", "YYYY:-4-3-2-1+0+1+2+3+4"},
};

// A scratch database with 400 past draws, made once.
const TFilterData& History() {
    static TdmLottery dm;
    static TFilterData data = [] {
        bench::Require(dm.OpenDatabase(bench::ScratchFile("history.db")), "opening the database");
        std::mt19937 rng(11);
        std::vector<std::string> lines;
        for (int i = 0; i < 400; ++i) {
            std::string result;
            for (int p = 0; p < 8; ++p)
                result += static_cast<char>('0' + rng() % 4);
            char issue[16];
            std::snprintf(issue, sizeof issue, "2020%03d", i + 1);
            bench::Require(
                dm.Exec("INSERT INTO FL_Issue (LotIssue, Result) VALUES (?, ?)", {std::string(issue), result}), "Exec");
        }
        return TFilterData{&dm, "2099001"};
    }();
    return data;
}

void BuildChain(TFilterFactory& chain, const std::vector<std::pair<const char*, std::string>>& kinds = kKinds) {
    chain.Data = History();
    for (const auto& [name, settings] : kinds)
        chain.GetFilter(name)->Settings = settings;
    bench::Require(chain.PrepareAll(), "preparing the chain");
}

void RunChain(benchmark::State& state, const std::vector<std::pair<const char*, std::string>>& kinds) {
    TFilterFactory chain;
    BuildChain(chain, kinds);
    bench::RunAllSingles(state, chain, "ph");
}

void BM_PatternHitChain(benchmark::State& state) {
    RunChain(state, kKinds);
}
BENCHMARK(BM_PatternHitChain)->Unit(benchmark::kMillisecond);

void BM_MatchOddsChain(benchmark::State& state) {
    RunChain(state, kMatchKinds);
}
BENCHMARK(BM_MatchOddsChain)->Unit(benchmark::kMillisecond);

void BM_MatchOddsNaive(benchmark::State& state) {
    TFilterFactory chain;
    BuildChain(chain, kMatchKinds);
    bench::RunNaiveExplain(state, chain);
}
BENCHMARK(BM_MatchOddsNaive)->Unit(benchmark::kMillisecond);

void BM_MatchOddsPrepare(benchmark::State& state) {
    TFilterFactory chain;
    BuildChain(chain, kMatchKinds);
    for (auto _ : state)
        benchmark::DoNotOptimize(chain.PrepareAll());
}
BENCHMARK(BM_MatchOddsPrepare)->Unit(benchmark::kMillisecond);

// The naive port: every rule bet by bet from the parsed text.
struct TNaive {
    struct TLine {
        TBinChip Masks;
        int Min = 0, Max = 8;
        bool Delete = false;
    };
    std::vector<TLine> Free, Eigen, Count, Cool, Shot, Inherit;
    TArrBinChipF Deleted, Kept, History, Tips;
    std::int64_t AvgMin = 0, AvgMax = 0;
    const TEuroBetFilter* Euro = nullptr;
};

int Hits(const TBinChip& a, const TBinChip& b) {
    int n = 0;
    for (std::size_t p = 0; p < 8; ++p)
        n += (a[p] & b[p]) != 0;
    return n;
}

int Fails(const TNaive::TLine& l, int v) {
    return (v >= l.Min && v <= l.Max) == l.Delete;
}

int Staged(int count) {
    return count > 0;
}

bool NaiveRemoves(const TBinChip& packed, const TNaive& n) {
    const std::string text = TAChipFunc::ChipToText(packed);
    const TBinChip bet = TAChipFunc::TextToChip(text);
    int c = 0;
    for (const auto* lines : {&n.Free, &n.Eigen}) {
        c = 0;
        for (const TNaive::TLine& l : *lines)
            c += (Hits(bet, l.Masks) == 8) == l.Delete;
        if (Staged(c)) return true;
    }
    for (const auto* lines : {&n.Count, &n.Cool, &n.Shot, &n.Inherit}) {
        c = 0;
        for (const TNaive::TLine& l : *lines)
            c += Fails(l, Hits(bet, l.Masks));
        if (Staged(c)) return true;
    }
    bool listed = false;
    for (const TBinChip& b : n.Deleted)
        listed = listed || Hits(bet, b) == 8;
    if (Staged(listed)) return true;
    listed = false;
    for (const TBinChip& b : n.Kept)
        listed = listed || Hits(bet, b) == 8;
    if (Staged(!listed)) return true;
    c = 0;
    for (const TBinChip& h : n.History)
        c += 8 - Hits(bet, h) <= 1;
    if (Staged(c)) return true;
    std::int64_t sum = 0;
    for (const TBinChip& t : n.Tips)
        sum += Hits(bet, t);
    const std::int64_t avg =
        (sum * 10000 + static_cast<std::int64_t>(n.Tips.size()) / 2) / static_cast<std::int64_t>(n.Tips.size());
    if (avg < n.AvgMin || avg > n.AvgMax) return true;
    int base = 0, super = 0;
    TCurBet cur;
    cur.Set(bet);
    n.Euro->Evaluate(cur, base, super);
    return Staged(base);
}

void BM_PatternHitNaive(benchmark::State& state) {
    TFilterFactory chain;
    BuildChain(chain);
    TNaive n;
    const auto lines = [](const THitRangeFilter* f, std::vector<TNaive::TLine>& out) {
        for (const auto& c : f->Conditions)
            out.push_back({c.Masks, c.Min, c.Max, c.IsDelete});
    };
    for (int i = 0; i < chain.Count(); ++i) {
        TFilter* f = chain.Item(i);
        if (auto* free = dynamic_cast<TFreeFilter*>(f)) {
            for (const auto& c : free->Conditions)
                (f->Name == "定位过滤" ? n.Free : n.Eigen).push_back({c.Masks, 0, 8, c.IsDelete});
        } else if (auto* list = dynamic_cast<TIntersectDeleteFilter*>(f)) {
            (list->RemoveListed ? n.Deleted : n.Kept) = list->Listed;
        } else if (auto* kj = dynamic_cast<TKjRecFilter*>(f)) {
            n.History = kj->History;
        } else if (auto* avg = dynamic_cast<TShotAvgFilter*>(f)) {
            n.Tips = avg->Tips;
            n.AvgMin = avg->AvgMin;
            n.AvgMax = avg->AvgMax;
        } else if (auto* euro = dynamic_cast<TEuroBetFilter*>(f)) {
            n.Euro = euro;
        } else if (auto* hit = dynamic_cast<THitRangeFilter*>(f)) {
            lines(hit, f->Name == "号码个数过滤"   ? n.Count
                       : f->Name == "冷门过滤"     ? n.Cool
                       : f->Name == "命中场次过滤" ? n.Shot
                                                   : n.Inherit);
        }
    }
    bench::RunNaiveSplit(state, [&](const TBinChip& b) { return NaiveRemoves(b, n); });
}
BENCHMARK(BM_PatternHitNaive)->Unit(benchmark::kMillisecond);

void BM_PatternHitPrepare(benchmark::State& state) {
    TFilterFactory chain;
    BuildChain(chain);
    for (auto _ : state)
        benchmark::DoNotOptimize(chain.PrepareAll());
}
BENCHMARK(BM_PatternHitPrepare)->Unit(benchmark::kMillisecond);

std::unique_ptr<TFilter> OneKind(benchmark::State& state) {
    const std::size_t k = static_cast<std::size_t>(state.range(0));
    const auto& [name, settings] = k < kKinds.size() ? kKinds[k] : kMatchKinds[k - kKinds.size()];
    state.SetLabel(name);
    std::unique_ptr<TFilter> f = CreateFilter(name);
    f->Data = &History();
    f->Settings = settings;
    bench::Require(f->Prepare(), "preparing the filter");
    return f;
}

void BM_KindWholeSet(benchmark::State& state) {
    const std::unique_ptr<TFilter> f = OneKind(state);
    const TNeededIndices needed = TNeededIndices::All();
    std::array<std::int32_t, kBlockSize> base{}, super{};
    for (auto _ : state)
        for (int first = 0; first < kSingleBetCount; first += static_cast<int>(kBlockSize)) {
            f->CountBlock(needed, first, base, super);
            benchmark::DoNotOptimize(base.data());
        }
    state.SetItemsProcessed(state.iterations() * kSingleBetCount);
}
BENCHMARK(BM_KindWholeSet)->DenseRange(0, 18)->Unit(benchmark::kMicrosecond);

void BM_KindPrepare(benchmark::State& state) {
    const std::unique_ptr<TFilter> f = OneKind(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(f->Prepare());
}
BENCHMARK(BM_KindPrepare)->DenseRange(0, 18)->Unit(benchmark::kMicrosecond);

} // namespace
