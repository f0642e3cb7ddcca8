// The smallest shrink ("最少注数缩水", code 201, 中8保7, 5 s) on a table of
// filtered sets, against the result shrink (code 1), the free shrink (101)
// and the greedy covering: counters give each size and the ratio to the
// smaller of the two older shrinks (the target is 0.85 on average).
#include "bets/Chip.h"
#include "bets/ChipStream.h"
#include "bets/MinShrink.h"
#include "core/AChipFunc.h"
#include "core/ChipExpand.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <unistd.h>

namespace {

using namespace qdg;

// A named bet set: Keep decides, from a bet's codes, whether the bet joins the set, and gets the
// shared random generator so that sampled sets fit the same signature as rule-based ones.
struct TSet {
    const char* Name;
    std::function<bool(const TCodeChip&, std::mt19937&)> Keep;
};

// Adds up the eight codes; for example, codes 0,1,2,3,0,1,2,3 give 12.
int Sum(const TCodeChip& c) {
    int s = 0;
    for (auto v : c)
        s += v;
    return s;
}
// Counts the positions whose code is 0.
int Zeros(const TCodeChip& c) {
    int z = 0;
    for (auto v : c)
        z += v == 0;
    return z;
}

// Indexed by BM_MinShrink's argument 0..4. The first three keep bets by rule. The last two ignore
// the codes and keep a bet when the generator's next draw is divisible by 3 or 20.
const TSet kSets[] = {
    {"sum 8-14, zeros 1-4",
     [](const TCodeChip& c, std::mt19937&) { return Sum(c) >= 8 && Sum(c) <= 14 && Zeros(c) >= 1 && Zeros(c) <= 4; }},
    {"sum 6-16", [](const TCodeChip& c, std::mt19937&) { return Sum(c) >= 6 && Sum(c) <= 16; }},
    {"sum 11-13", [](const TCodeChip& c, std::mt19937&) { return Sum(c) >= 11 && Sum(c) <= 13; }},
    {"one in three", [](const TCodeChip&, std::mt19937& rng) { return rng() % 3 == 0; }},
    {"one in twenty", [](const TCodeChip&, std::mt19937& rng) { return rng() % 20 == 0; }},
};

// Visits every bet index in ascending order and keeps those the set accepts. The generator is
// reseeded with 5 on each call, so the sampled sets come out the same on every call.
TArrBinChipF SetOf(std::size_t i) {
    std::mt19937 rng(5);
    TArrBinChipF bets;
    for (int idx = 0; idx < kSingleBetCount; ++idx) {
        const TCodeChip codes = TAChipFunc::IndexToCodes(idx);
        if (kSets[i].Keep(codes, rng)) bets.push_back(TAChipFunc::CodesToChip(codes));
    }
    return bets;
}

// Loads the bets into an in-memory stream behind a TChip and returns what Shrink reports for the
// given code. The callers use that value as the shrunk set's bet count.
std::int64_t Shrunk(const TArrBinChipF& bets, int code) {
    TChipStream stream(TBlockFile::InMemory());
    bench::Require(stream.WriteAll(bets, static_cast<std::int64_t>(bets.size())), "WriteAll");
    TChip chip(stream, QDG_MATRIX_DIR);
    return chip.Shrink(code, nullptr);
}

// The result shrink, the free shrink and the greedy covering run once, outside the timing loop.
// Only the smallest shrink, code 201, is timed.
void BM_MinShrink(benchmark::State& state) {
    const TArrBinChipF bets = SetOf(static_cast<std::size_t>(state.range(0)));
    state.SetLabel(kSets[state.range(0)].Name);
    const std::int64_t result = Shrunk(bets, 1), free = Shrunk(bets, 101);
    std::vector<int> targets;
    for (const TBinChip& b : bets)
        targets.push_back(TAChipFunc::ChipToIndex(b));
    // Greedy is given the target indices, a flag of 1 for each of the kSingleBetCount indices, and
    // 1. Only the size of the greedy result is kept.
    const std::size_t greedy = TMinShrink(targets, std::vector<std::uint8_t>(kSingleBetCount, 1), 1).Greedy().size();
    std::int64_t smallest = 0;
    for (auto _ : state)
        smallest = Shrunk(bets, 201);
    state.counters["bets"] = static_cast<double>(bets.size());
    state.counters["result"] = static_cast<double>(result);
    state.counters["free"] = static_cast<double>(free);
    state.counters["greedy"] = static_cast<double>(greedy);
    state.counters["smallest"] = static_cast<double>(smallest);
    // Divides by the smaller of the two older shrinks; for example, smallest 850 against result
    // 1000 and free 1100 gives 0.85.
    state.counters["ratio"] = static_cast<double>(smallest) / static_cast<double>(std::min(result, free));
}
BENCHMARK(BM_MinShrink)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

// The budget covers the whole smallest shrink (its starting shrinks
// included): on the whole space, codes 201-203 at 1 s, the time past it.
void BM_MinShrinkBudget(benchmark::State& state) {
    // The whole space of kSingleBetCount bets, built once, before the timing loop.
    TArrBinChipF all;
    for (int idx = 0; idx < kSingleBetCount; ++idx)
        all.push_back(TAChipFunc::CodesToChip(TAChipFunc::IndexToCodes(idx)));
    double overrun = 0;
    std::int64_t size = 0;
    for (auto _ : state) {
        // The stream and chip are rebuilt on each iteration, so every shrink starts from the full
        // set.
        TChipStream stream(TBlockFile::InMemory());
        bench::Require(stream.WriteAll(all, static_cast<std::int64_t>(all.size())), "WriteAll");
        TChip chip(stream, QDG_MATRIX_DIR);
        chip.ShrinkSeconds = 1;
        const auto begin = std::chrono::steady_clock::now();
        size = chip.Shrink(static_cast<int>(state.range(0)), nullptr);
        // Elapsed wall time minus the 1000 ms budget; it is negative when the shrink ends early.
        // For example, 1240 ms elapsed gives 240.
        overrun = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count() - 1000;
    }
    state.counters["bets"] = static_cast<double>(size);
    state.counters["overrun_ms"] = overrun;
}
// One run each for codes 201, 202 and 203.
BENCHMARK(BM_MinShrinkBudget)->DenseRange(201, 203)->Iterations(1)->Unit(benchmark::kSecond);

// The smallest shrink at its default 5 s against lower bounds: the one the
// program states and, where COIN-OR CBC is installed (`cbc` on the path; the
// benchmark only), the linear-programming bound of the set-cover program.
// Filtered sets of "(0123)(0123)(012)(012)(012)(012)(01)(01)" through
// common-filter conditions, sets of the whole space, and whole spaces.
struct TTableSet {
    // Space is the bet text that gets expanded. A null Keep takes the whole expanded space.
    const char* Name;
    const char* Space;
    std::function<bool(const TCodeChip&)> Keep;
};

// Counts the positions equal to code; Codes(c, 0) matches Zeros(c).
int Codes(const TCodeChip& c, int code) {
    int n = 0;
    for (auto v : c)
        n += v == code;
    return n;
}

// Indexed by BM_MinShrinkTable's first argument 0..9. Rows A to E are filtered sets; the last five
// are whole spaces.
const TTableSet kTable[] = {
    {"A: sum 7-10, zeros 1-3", "(0123)(0123)(012)(012)(012)(012)(01)(01)",
     [](const TCodeChip& c) { return Sum(c) >= 7 && Sum(c) <= 10 && Zeros(c) >= 1 && Zeros(c) <= 3; }},
    {"B: sum 6-9, twos 1-3", "(0123)(0123)(012)(012)(012)(012)(01)(01)",
     [](const TCodeChip& c) { return Sum(c) >= 6 && Sum(c) <= 9 && Codes(c, 2) >= 1 && Codes(c, 2) <= 3; }},
    {"C: sum 8-11, ones 2-5", "(0123)(0123)(012)(012)(012)(012)(01)(01)",
     [](const TCodeChip& c) { return Sum(c) >= 8 && Sum(c) <= 11 && Codes(c, 1) >= 2 && Codes(c, 1) <= 5; }},
    {"D: sum 11-13", "(0123)(0123)(0123)(0123)(0123)(0123)(0123)(0123)",
     [](const TCodeChip& c) { return Sum(c) >= 11 && Sum(c) <= 13; }},
    {"E: sum 8-14, zeros 1-4", "(0123)(0123)(0123)(0123)(0123)(0123)(0123)(0123)",
     [](const TCodeChip& c) { return Sum(c) >= 8 && Sum(c) <= 14 && Zeros(c) >= 1 && Zeros(c) <= 4; }},
    {"whole (0123)x8", "(0123)(0123)(0123)(0123)(0123)(0123)(0123)(0123)", nullptr},
    {"whole (0123)x5", "(0123)(0123)(0123)(0123)(0123)000", nullptr},
    {"whole (012)x8", "(012)(012)(012)(012)(012)(012)(012)(012)", nullptr},
    {"whole (01)x8", "(01)(01)(01)(01)(01)(01)(01)(01)", nullptr},
    {"whole mixed", "(0123)(0123)(0123)(0123)(012)(012)(01)(01)", nullptr},
};

// The LP bound by CBC, or 0 when it is not installed, the program is too
// large for the benchmark, or CBC says nothing readable.
double LpBound(const std::vector<int>& targets, int radius) {
    // Asks the shell whether cbc is on the path; returns 0 at once when it is not.
    if (std::system("command -v cbc >/dev/null 2>&1") != 0) return 0;
    std::vector<std::uint8_t> isTarget(kSingleBetCount, 0);
    for (int t : targets)
        isTarget[static_cast<std::size_t>(t)] = 1;
    // Large programs take CBC minutes (wider radii too); on whole spaces the LP bound is the sphere bound
    // the program states.
    if (radius > 1 || targets.size() > 10000 ||
        static_cast<std::int64_t>(targets.size()) * (radius == 1   ? 25
                                                     : radius == 2 ? 277
                                                                   : 1789) >
            2000000)
        return 0;
    // Marks each variable that appears in some row, so that only those enter the objective and the
    // bounds.
    std::vector<std::uint8_t> used(kSingleBetCount, 0);
    std::string rows;
    // One covering row per target: the x of every bet within radius of that target must sum to at
    // least 1.
    for (int t : targets) {
        rows += " r" + std::to_string(t) + ":";
        TMinShrink::ForEachWithin(t, radius, [&](int c) {
            rows += " + x" + std::to_string(c);
            used[static_cast<std::size_t>(c)] = 1;
        });
        rows += " >= 1\n";
    }
    // LP text: minimize the number of chosen bets with each x bounded to [0, 1]. This is the
    // relaxation of the 0/1 set cover, so its optimum is a lower bound.
    std::string lp = "Minimize\n obj:";
    for (int c = 0; c < kSingleBetCount; ++c)
        if (used[static_cast<std::size_t>(c)]) lp += " + x" + std::to_string(c);
    lp += "\nSubject To\n" + rows + "Bounds\n";
    for (int c = 0; c < kSingleBetCount; ++c)
        if (used[static_cast<std::size_t>(c)]) lp += " 0 <= x" + std::to_string(c) + " <= 1\n";
    lp += "End\n";
    // mkdtemp fills in the XXXXXX of dir in place; base takes the resulting path.
    char dir[] = "/tmp/qdg-lp-XXXXXX";
    if (!::mkdtemp(dir)) return 0;
    const std::string base = dir;
    {
        std::FILE* f = std::fopen((base + "/m.lp").c_str(), "w");
        if (!f) return 0;
        std::fwrite(lp.data(), 1, lp.size(), f);
        std::fclose(f);
    }
    // -initialSolve solves only the continuous relaxation, and timeout stops CBC after 300
    // seconds.
    const std::string cmd = "cd " + base + " && timeout 300 cbc m.lp -initialSolve -solu s.txt >/dev/null 2>&1";
    double value = 0;
    // value stays 0 if CBC exits nonzero (a timeout included), if s.txt cannot be opened, or if
    // its first line lacks "objective value". The 15 skipped characters are that phrase.
    if (std::system(cmd.c_str()) == 0)
        if (std::FILE* f = std::fopen((base + "/s.txt").c_str(), "r")) {
            char line[256] = {};
            if (std::fgets(line, sizeof line, f))
                if (const char* at = std::strstr(line, "objective value")) value = std::atof(at + 15);
            std::fclose(f);
        }
    // Removes the temporary directory once the solution has been read.
    std::system(("rm -rf " + base).c_str());
    return value;
}

// The first argument picks the table row and the second the shrink code. The label maps the code
// to 中8保(8 − (code − 200)), so 202 gives 中8保6.
void BM_MinShrinkTable(benchmark::State& state) {
    const TTableSet& set = kTable[state.range(0)];
    const int code = static_cast<int>(state.range(1));
    state.SetLabel(std::string(set.Name) + " 中8保" + std::to_string(8 - (code - 200)));
    TArrBinChipF all, bets;
    // Expands the space text into single bets, then keeps those whose codes pass Keep, or all of
    // them when Keep is null.
    ExpandChipToArray(TAChipFunc::TextToChip(set.Space), 0, all);
    for (const TBinChip& b : all)
        if (!set.Keep || set.Keep(TAChipFunc::ChipToCodes(b))) bets.push_back(b);
    std::int64_t size = 0, bound = 0;
    for (auto _ : state) {
        TChipStream stream(TBlockFile::InMemory());
        bench::Require(stream.WriteAll(bets, static_cast<std::int64_t>(bets.size())), "WriteAll");
        TChip chip(stream, QDG_MATRIX_DIR);
        size = chip.Shrink(code, nullptr);
        // ShrinkLowerBound is read from the chip after Shrink has run.
        bound = chip.ShrinkLowerBound;
    }
    std::vector<int> targets;
    for (const TBinChip& b : bets)
        targets.push_back(TAChipFunc::ChipToIndex(b));
    // Whole spaces: the LP bound is the sphere bound (every bet alike), which the program states.
    const double lp = set.Keep ? LpBound(targets, code - 200) : 0;
    state.counters["bets"] = static_cast<double>(bets.size());
    state.counters["size"] = static_cast<double>(size);
    state.counters["bound"] = static_cast<double>(bound);
    state.counters["lp"] = lp;
    // Both ratios are reported as 0 when their denominator is 0.
    state.counters["size/lp"] = lp > 0 ? static_cast<double>(size) / lp : 0;
    state.counters["size/bound"] = bound > 0 ? static_cast<double>(size) / static_cast<double>(bound) : 0;
}
// 10 sets times 3 codes gives 30 single-iteration runs.
BENCHMARK(BM_MinShrinkTable)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 9, 1), {201, 202, 203}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
