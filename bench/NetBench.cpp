// Applying downloaded statement files: a year of issue statements (also
// applied a second time) and a 20,000-match script, in one transaction line by
// line under the script guard (authorizer, step budget, growth check: what
// the program does), against the plain loop of separate sqlite3_exec calls in autocommit
// (a sample of the same statements: each of them waits for its own commit).
#include "data/DataModule.h"
#include "net/DataService.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct TFiles {
    fs::path Dir;
    int IssueStatements = 0;
    TFiles() {
        char tmpl[] = "/tmp/qdg-netbench-XXXXXX";
        Dir = ::mkdtemp(tmpl);
        // A year: 150 issues, each with its draw, eight fixtures, twenty tips and its odds.
        std::ofstream issues(Dir / "issues.sql", std::ios::binary);
        for (int i = 1; i <= 150; ++i) {
            const std::string issue = "'2025" + std::to_string(1000 + i).substr(1) + "'";
            issues << "insert into fl_issue (flid, endtime, result) values (" << issue << ", " << 45600 + i * 2
                   << ", '01230123')\n";
            for (int m = 1; m <= 8; ++m)
                issues << "insert into fl_player (flid, itemid, hostteam, visitteam) values (" << issue << ", " << m
                       << ", 'home" << m << "', 'away" << m << "')\n";
            for (int t = 1; t <= 20; ++t)
                issues << "insert into fl_mediacommend (flid, medianame, commend) values (" << issue << ", 'm" << t
                       << "', '0(12)230123')\n";
            issues << "insert into fl_bet310 (flid, bet310) values (" << issue << ", '1.5,3.2,4.1')\n";
            IssueStatements += 30;
        }
        std::ofstream matches(Dir / "match.sql", std::ios::binary);
        for (int m = 1; m <= 20000; ++m)
            matches << "INSERT INTO FT_FixtureDesk (MatchID, MatchType, LeagueSeason, MatchDate, HostTeam, VisitTeam, "
                       "Winning, Losing) VALUES ("
                    << m << ", 1, 2024, " << 45000 + m / 10 << ", " << m % 40 << ", " << (m + 7) % 40 << ", " << m % 4
                    << ", " << m % 3 << ")\n";
    }
    ~TFiles() {
        std::error_code ec;
        fs::remove_all(Dir, ec);
    }
    std::string File(const std::string& name) const { return (Dir / name).string(); }
};

const TFiles& Files() {
    static const TFiles files;
    return files;
}

std::string FreshDb(const char* name) {
    const std::string db = Files().File(name);
    std::error_code ec;
    fs::remove(db, ec);
    return db;
}

void BM_ApplyIssueYear(benchmark::State& state) {
    int ran = 0;
    for (auto _ : state) {
        state.PauseTiming();
        qdg::TdmLottery dm;
        (void)dm.OpenDatabase(FreshDb("a.db"));
        state.ResumeTiming();
        ran = qdg::ApplyDataFile(dm, Files().File("issues.sql")).Stored();
    }
    state.counters["statements"] = ran;
    state.counters["statements/s"] = benchmark::Counter(ran, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ApplyIssueYear)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same year applied again: every INSERT finds its row (counted as present, not failed).
void BM_ApplyIssueYearAgain(benchmark::State& state) {
    int existing = 0;
    qdg::TdmLottery dm;
    (void)dm.OpenDatabase(FreshDb("again.db"));
    (void)qdg::ApplyDataFile(dm, Files().File("issues.sql"));
    for (auto _ : state)
        existing = qdg::ApplyDataFile(dm, Files().File("issues.sql")).Existing;
    state.counters["existing"] = existing;
    state.counters["statements/s"] =
        benchmark::Counter(Files().IssueStatements, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ApplyIssueYearAgain)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ApplyMatchScript(benchmark::State& state) {
    int ran = 0;
    for (auto _ : state) {
        state.PauseTiming();
        qdg::TdmLottery dm;
        (void)dm.OpenDatabase(FreshDb("m.db"));
        state.ResumeTiming();
        ran = qdg::ApplyScriptFile(dm, Files().File("match.sql")).Stored();
    }
    state.counters["statements"] = ran;
    state.counters["statements/s"] = benchmark::Counter(ran, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ApplyMatchScript)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: each statement its own sqlite3_exec and its own commit. A
// sample of 500 lines of the match script keeps the run short.
void BM_NaiveAutocommitSample(benchmark::State& state) {
    std::vector<std::string> lines;
    {
        std::ifstream in(Files().File("match.sql"));
        for (std::string line; lines.size() < 500 && std::getline(in, line);)
            lines.push_back(line);
    }
    for (auto _ : state) {
        state.PauseTiming();
        qdg::TdmLottery schema;
        const std::string db = FreshDb("n.db");
        (void)schema.OpenDatabase(db);
        sqlite3* h = nullptr;
        sqlite3_open(db.c_str(), &h);
        state.ResumeTiming();
        for (const std::string& line : lines)
            sqlite3_exec(h, line.c_str(), nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_close(h);
        state.ResumeTiming();
    }
    state.counters["statements"] = static_cast<double>(lines.size());
    state.counters["statements/s"] =
        benchmark::Counter(static_cast<double>(lines.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_NaiveAutocommitSample)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
