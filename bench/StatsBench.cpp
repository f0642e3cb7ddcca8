// History statistics on a database of about 5,000 drawn issues made from the
// real league results (the demo's weekends, repeated under later issue
// numbers, with their odds and media tips): the value of every catalogue item
// for every draw, read in one pass per item, against the per-issue queries a
// literal port makes (the draw, then its earlier result, tips or odds, one
// statement each); and "生成网页" of the whole catalogue.
#include "BenchSupport.h"

#include "data/DataModule.h"
#include "data/DemoData.h"
#include "data/Fixtures.h"
#include "data/LotIssue.h"
#include "data/MatchImport.h"
#include "data/Media.h"
#include "stats/StatPages.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

using namespace qdg;

TdmLottery& Db() {
    static TdmLottery db;
    static const bool ready = [] {
        bench::Require(db.OpenDatabase(bench::ScratchFile("stats.db")), "opening the database");
        const std::string data = QDG_SHARED_DATA_DIR "/football/";
        TImportCounts imported;
        TDemoCounts built;
        bench::Require(ImportMatches(db, data + "matches.csv", data + "leagues.csv", imported), "importing matches");
        bench::Require(BuildDemo(db, TDemoOptions{1, 0}, built), "building the demo");
        // Issue years 2015-2025 move by 20 per copy: no copy meets another.
        for (int k = 1; k <= 13; ++k) {
            const std::vector<TDbValue> shift = {std::int64_t{20 * k}};
            const char* issue = "(CAST(substr(LotIssue, 1, 4) AS INTEGER) + ?) || substr(LotIssue, 5)";
            bench::Require(db.Exec(std::string("INSERT INTO FL_Issue (LotIssue, EndTime, Result) SELECT ") + issue +
                                       ", EndTime, Result FROM FL_Issue WHERE LotIssue < '2030'",
                                   shift),
                           "copying issues");
            bench::Require(db.Exec(std::string("INSERT INTO FL_Bet310 (LotIssue, Bet310, BetScore, BetJqs) SELECT ") +
                                       issue + ", Bet310, BetScore, BetJqs FROM FL_Bet310 WHERE LotIssue < '2030'",
                                   shift),
                           "copying odds");
            bench::Require(db.Exec(std::string("INSERT INTO FL_MediaCommend (LotIssue, MediaName, Commend) SELECT ") +
                                       issue + ", MediaName, Commend FROM FL_MediaCommend WHERE LotIssue < '2030'",
                                   shift),
                           "copying tips");
        }
        TMediaFunc(db).StatMediaHits(false);
        return true;
    }();
    benchmark::DoNotOptimize(ready);
    return db;
}

// Every item a user can chart: the history window's trend items and one of each other id.
std::vector<std::pair<int, std::string>> Items() {
    std::vector<std::pair<int, std::string>> items;
    for (const TStatGroup& g : HisStatGroups())
        for (const TStatAction& a : g.Items)
            if (a.Tag >= 100000) items.emplace_back(a.Tag - 100000, a.Hint);
    for (auto [id, text] : std::initializer_list<std::pair<int, const char*>>{{505, "进0球个数:YYYYNNNN"},
                                                                              {601, "03"},
                                                                              {622, "YC0"},
                                                                              {622, "DX2"},
                                                                              {632, ""},
                                                                              {634, "33"},
                                                                              {644, "YYYY:10|00|11"},
                                                                              {647, "赔率和:YYYY"},
                                                                              {648, "赔率积:YYYYYYYY"},
                                                                              {801, "YYNNNNNNN"},
                                                                              {802, "NNNNNYYYY"}})
        items.emplace_back(id, text);
    return items;
}

void BM_StatValuesOnePass(benchmark::State& state) {
    TdmLottery& db = Db();
    const auto items = Items();
    std::int64_t sum = 0, draws = 0;
    for (auto _ : state) {
        sum = 0;
        // One range, as a window or "生成网页" holds it; what the items read besides the draws is read once.
        TStatCalc calc(db);
        bench::Require(calc.LoadRange("", "\xff"), "reading the range");
        for (const auto& [id, text] : items) {
            bench::Require(calc.SetItem(id, text), "setting the item");
            for (std::size_t i = 0; i < calc.Draws().size(); ++i)
                sum += calc.DrawValue(i);
            draws = static_cast<std::int64_t>(calc.Draws().size());
        }
    }
    state.counters["draws"] = static_cast<double>(draws);
    state.counters["items"] = static_cast<double>(items.size());
    state.counters["checksum"] = static_cast<double>(sum % 1000000007);
}
BENCHMARK(BM_StatValuesOnePass)->Unit(benchmark::kMillisecond);

// The literal port: the list of drawn issues, then per issue its draw and what the item needs, one statement each.
void BM_StatValuesPerIssueQueries(benchmark::State& state) {
    TdmLottery& db = Db();
    const auto items = Items();
    TLotIssue issues(db);
    TMediaFunc media(db);
    TLotFixtures fixtures(db);
    std::int64_t sum = 0;
    for (auto _ : state) {
        sum = 0;
        for (const auto& [id, text] : items) {
            TStatItem item;
            bench::Require(item.Set(id, text), "setting the item");
            for (const auto& row : db.QueryList(
                     "SELECT LotIssue FROM FL_Issue WHERE Result <> '' AND Result IS NOT NULL ORDER BY LotIssue", {})) {
                TStatDraw d;
                d.Issue = TdmLottery::ValueText(row[0]);
                d.Result = db.QueryStr("SELECT Result FROM FL_Issue WHERE LotIssue = ?", "", {d.Issue});
                d.Mask = TAChipFunc::TextToChip(d.Result);
                d.Codes = TAChipFunc::ChipToCodes(d.Mask);
                std::string earlier;
                std::vector<TBinChip> tips;
                TScoreOdds score{};
                TGoalOdds goal{};
                TStatCalc::TExtras extras;
                if (id == 622) extras.Earlier = earlier = issues.GetIssueResult(d.Issue, item.InheritSteps);
                if (id == 632) extras.AvgHits = media.GetAvgHits(d.Issue);
                if (id == 647 && TStatCalc::ReadScoreOdds(fixtures.GetOdds(d.Issue, TOddsKind::Score), score))
                    extras.Score = &score;
                if (id == 648 && TStatCalc::ReadGoalOdds(fixtures.GetOdds(d.Issue, TOddsKind::GoalCount), goal))
                    extras.Goal = &goal;
                if (id == 801 || id == 802) extras.Tips = tips = TMediaFunc::TipChips(media.GetIssueTips(d.Issue));
                sum += TStatCalc::ValueOf(item, d, extras);
            }
        }
    }
    state.counters["checksum"] = static_cast<double>(sum % 1000000007);
}
BENCHMARK(BM_StatValuesPerIssueQueries)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_StatBuildPages(benchmark::State& state) {
    TdmLottery& db = Db();
    const std::string folder = bench::ScratchFile("www");
    const std::string templateText = LoadStatTemplate("");
    int pages = 0;
    for (auto _ : state) {
        TStatCalc calc(db);
        bench::Require(calc.LoadRange("", "\xff"), "reading the range");
        bench::Require(BuildStatPages(calc, folder, templateText, pages), "writing the pages");
        state.counters["draws"] = static_cast<double>(calc.Draws().size());
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_StatBuildPages)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
