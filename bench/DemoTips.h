#pragma once

// The demo database built from the real league results of ../shared/data,
// with the media tips of its last issue (synthetic tips when those results
// are not at hand), shared by the benchmarks of the media kinds and plug-ins.
#include "BenchSupport.h"
#include "core/Encoding.h"
#include "data/DataModule.h"
#include "data/DemoData.h"
#include "data/IssueRecords.h"
#include "data/LotIssue.h"
#include "data/MatchImport.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace qdg::bench {

struct TDemo {
    TdmLottery Db;
    std::string Issue;
    std::vector<std::pair<std::string, std::string>> Tips;
};

inline TDemo& Demo() {
    static TDemo d;
    static const bool ready = [] {
        bench::Require(d.Db.OpenDatabase(ScratchFile("media.db")), "opening the database");
        const std::string data = QDG_SHARED_DATA_DIR "/football/";
        TImportCounts imported;
        TDemoCounts built;
        if (std::filesystem::exists(data + "matches.csv") &&
            ImportMatches(d.Db, data + "matches.csv", data + "leagues.csv", imported) &&
            BuildDemo(d.Db, TDemoOptions{1, 60}, built)) {
            d.Issue = SplitLines(TLotIssue(d.Db).GetIssueList(true)).front();
        } else {
            d.Issue = "2099001";
            bench::Require(
                d.Db.Exec("INSERT INTO FL_Issue (LotIssue, Result) VALUES ('2098001', '01230123'), ('2099001', '')"),
                "Exec");
            for (const auto& [name, tip] :
                 std::initializer_list<std::pair<const char*, const char*>>{{"甲", "(01)(12)0(23)1(012)3(01)"},
                                                                            {"乙", "1(01)2(13)(02)0(123)1"},
                                                                            {"丙", "(012)1(23)0(13)2(01)3"},
                                                                            {"丁", "01230123"}})
                benchmark::DoNotOptimize(static_cast<bool>(TIssueRecords(d.Db).AddTip(d.Issue, name, tip)));
        }
        d.Tips = TIssueRecords(d.Db).Tips(d.Issue);
        return true;
    }();
    benchmark::DoNotOptimize(ready);
    return d;
}

} // namespace qdg::bench
