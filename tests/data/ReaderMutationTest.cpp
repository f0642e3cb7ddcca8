// The data readers on a few hundred mutations of small valid files: each ends
// in a result that agrees with what was stored, or in a refusal; never in a
// crash (the sanitizer build runs this too).
#include "data/DataModule.h"
#include "data/IssueRecords.h"
#include "data/MatchImport.h"
#include "data/Odds.h"

#include "core/AChipFunc.h"
#include "core/Encoding.h"
#include "support/Mutations.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace qdg {
namespace {

TEST(ReaderMutationTest, MatchFilesImportWhatTheyCountOrNothing) {
    const std::string csv = "league,season,round,date,home,away,home_goals,away_goals\n"
                            "en.1,2015-16,1,2015-08-08,Arsenal FC,Chelsea FC,2,0\n"
                            "en.1,2015-16,1,2015-08-09,Chelsea FC,Arsenal FC,1,1\n"
                            "de.1,2019/2020,3,2019-09-01,Bayern,Dortmund,4,0\n";
    // A fixed seed makes every mutated file reproducible, and the round number in each message
    // finds it again.
    std::mt19937 rng(7);
    test::TTempDir dir;
    for (int round = 0; round < 200; ++round) {
        test::WriteBytes(dir.File("m.csv"), test::Mutate(csv, rng));
        TdmLottery dm;
        // Four database files are reused in turn, so most rounds open a database that already
        // holds teams from earlier imports.
        ASSERT_TRUE(dm.OpenDatabase(dir.File("db" + std::to_string(round % 4) + ".sqlite")));
        ASSERT_TRUE(dm.Exec("DELETE FROM FT_FixtureDesk"));
        TImportCounts counts;
        const TStatus st = ImportMatches(dm, dir.File("m.csv"), "", counts);
        const std::int64_t rows = dm.QueryInt("SELECT COUNT(*) FROM FT_FixtureDesk", -1);
        // Emptying FT_FixtureDesk first makes its row count comparable with this import's Added.
        if (st)
            ASSERT_EQ(rows, counts.Added) << round; // the table was emptied first
        else
            ASSERT_EQ(rows, 0) << round;
    }
}

TEST(ReaderMutationTest, OddsFilesAndScriptsNeverCrash) {
    // The odds text is converted to GB encoding before mutation, so the reader gets bytes in the
    // encoding its files use.
    const std::string odds = Utf8ToGb("[胜负赔率]\r\n26001=1.5#3.2#4.1;2.0#3.1#3.3\r\n[波胆赔率]\r\n26001=1:0-7\r\n");
    const std::string script = "INSERT INTO FL_Issue (LotIssue, EndTime) VALUES ('2026001', '2026-01-02')\n"
                               "UPDATE FL_Issue SET Result = '01230123' WHERE LotIssue = '2026001'\n"
                               "INSERT INTO FL_MediaCommend (LotIssue, MediaName, Commend) VALUES ('1', 'a', '0')\n";
    std::mt19937 rng(11);
    test::TTempDir dir;
    TdmLottery dm;
    ASSERT_TRUE(dm.OpenDatabase(dir.File("db.sqlite")));
    for (int round = 0; round < 200; ++round) {
        test::WriteBytes(dir.File("o.pl"), test::Mutate(odds, rng));
        for (TOddsKind kind : {TOddsKind::European, TOddsKind::Score, TOddsKind::GoalCount})
            (void)TEuroBet::ReadOddsFile(dir.File("o.pl"), kind);
        test::WriteBytes(dir.File("s.sql"), test::Mutate(script, rng));
        const TdmLottery::TScriptResult r = dm.RunScriptFile(dir.File("s.sql"));
        // RunScriptFile reports statements run and stored, and a mutated script can never store
        // more than it ran.
        ASSERT_LE(r.Stored(), r.Ran) << round;
    }
}

} // namespace
} // namespace qdg

namespace qdg {
namespace {

// Mutated draw-record files: all of a file or nothing, and what is stored is
// a possible record (a draw or none, amounts from 0).
TEST(ReaderMutationTest, DrawRecordsImportWholeOrNothing) {
    const std::string file = "[足球进球彩]\r\n2026001  2026-01-03  01230123  1000000  2  500000  10  8000\r\n"
                             "2026002  2026-01-10  3*112200  2000000  0  0  4  12000\r\n"
                             "2026003  2026-01-17\r\n";
    std::mt19937 rng(21);
    test::TTempDir dir;
    TdmLottery dm;
    ASSERT_TRUE(dm.OpenDatabase(dir.File("db.sqlite")));
    TIssueRecords records(dm);
    for (int round = 0; round < 300; ++round) {
        // Clearing first means Issues() lists only what this round's import stored.
        ASSERT_TRUE(records.Clear());
        TIssueRecords::TImport result;
        // Mutations act on the GB bytes, as a damaged file would, and the result is converted back
        // before import.
        const TStatus st = records.ImportText(GbToUtf8(test::Mutate(Utf8ToGb(file), rng)), result);
        const std::vector<TLotIssueInfo> stored = records.Issues();
        if (!st) {
            ASSERT_TRUE(stored.empty()) << round;
            // A refused import must also explain itself.
            ASSERT_FALSE(st.Message().empty()) << round;
            continue;
        }
        ASSERT_EQ(static_cast<int>(stored.size()), result.Imported) << round;
        for (const TLotIssueInfo& i : stored) {
            // A stored result is either empty or a valid draw text, however the bytes were
            // damaged.
            ASSERT_TRUE(i.Result.empty() || IsDrawText(i.Result)) << round << " " << i.Result;
            ASSERT_TRUE(i.Sale >= 0 && i.Count1 >= 0 && i.Bonus1 >= 0 && i.Count2 >= 0 && i.Bonus2 >= 0) << round;
        }
    }
}

} // namespace
} // namespace qdg
