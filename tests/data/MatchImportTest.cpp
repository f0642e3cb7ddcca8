/*
 * Tests the match importer end to end. Each test writes small CSV files into a temporary
 * directory, opens a fresh SQLite database through TdmLottery, and calls ImportMatches with a
 * TImportCounts. It then checks the counts against FT_FixtureDesk, FT_Teams and FT_MatchType.
 * ApplyNames rewrites names already stored, and a TNameTable passed to a later import lets it
 * recognise rows stored under those names. Failing imports must leave both the counts and the
 * tables untouched.
 */
#include "data/MatchImport.h"

#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace qdg {
namespace {

// The year after the separator decides: "-16" after 2015 gives 2016, and "-00" after 1999 rolls
// over to 2000. A lone year is its own end, and anything unreadable or negative gives 0.
TEST(MatchImportTest, SeasonsEndInTheirClosingYear) {
    EXPECT_EQ(SeasonEndYear("2015-16"), 2016);
    EXPECT_EQ(SeasonEndYear("1999-00"), 2000);
    EXPECT_EQ(SeasonEndYear("2019/2020"), 2020);
    EXPECT_EQ(SeasonEndYear("2021"), 2021);
    EXPECT_EQ(SeasonEndYear("x"), 0);
    EXPECT_EQ(SeasonEndYear("2147483647-19"), 0); // used to overflow
    // Each half must fit in an int on its own, so an oversized closing year is refused just as an
    // oversized opening one is.
    EXPECT_EQ(SeasonEndYear("2015-2147483647"), 0);
    EXPECT_EQ(SeasonEndYear("-5"), 0);
}

// A database that cannot take the rows (SQLite's page limit stands in for a
// full disk): the import fails, says so, and counts and stores nothing.
TEST(MatchImportTest, FullDatabaseStoresAndCountsNothing) {
    test::TTempDir dir;
    std::string csv = "league,season,round,date,home,away,home_goals,away_goals\n";
    // 3000 rows with distinct team names, which is 6000 teams, far more than the few free pages
    // allow.
    for (int i = 0; i < 3000; ++i)
        csv += "en.1,2015-16,1,2015-08-08,Home " + std::to_string(i) + ",Away " + std::to_string(i) + ",2,0\n";
    test::WriteBytes(dir.File("m.csv"), csv);
    TdmLottery dm;
    ASSERT_TRUE(dm.OpenDatabase(dir.File("db.sqlite")));
    // The page cap is the current size plus four pages, so the schema fits but the rows cannot. A
    // database of 10 pages, for example, is capped at 14.
    const std::int64_t pages = dm.QueryInt("PRAGMA page_count", 0);
    ASSERT_TRUE(dm.Exec("PRAGMA max_page_count = " + std::to_string(pages + 4)));
    TImportCounts counts;
    // The empty path means no leagues file, so league names are not looked up here.
    const TStatus st = ImportMatches(dm, dir.File("m.csv"), "", counts);
    EXPECT_FALSE(st);
    EXPECT_NE(st.Message().find("nothing stored"), std::string::npos) << st.Message();
    // Zero counts and empty tables together show the partial work was rolled back, not just left
    // uncounted.
    EXPECT_EQ(counts.Added, 0);
    EXPECT_EQ(counts.Teams, 0);
    EXPECT_EQ(dm.QueryInt("SELECT COUNT(*) FROM FT_FixtureDesk", -1), 0);
    EXPECT_EQ(dm.QueryInt("SELECT COUNT(*) FROM FT_Teams", -1), 0);
}

// Leagues and teams are stored by their Chinese names; a database filled with
// the English ones is renamed (and not filled twice by the next import).
TEST(MatchImportTest, ChineseNamesFromTheNamesTable) {
    test::TTempDir dir;
    test::WriteBytes(dir.File("m.csv"), "league,season,round,date,home,away,home_goals,away_goals\n"
                                        "en.1,2015-16,1,2015-08-08,Manchester United FC,Arsenal FC,2,0\n"
                                        "en.1,2015-16,2,2015-08-15,Arsenal FC,Unknown Town,1,1\n");
    // A leading UTF-8 byte order mark, a '#' comment line and the header are all passed over,
    // leaving three data rows.
    test::WriteBytes(dir.File("names.csv"),
                     "\xEF\xBB\xBF# comment\nkind,key,name,short\nleague,en.1,英格兰超级联赛,英超\n"
                     "team,Manchester United FC,曼彻斯特联,曼联\nteam,Arsenal FC,阿森纳,\n");
    TNameTable names;
    ASSERT_TRUE(names.Load(dir.File("names.csv")));
    EXPECT_EQ(names.Size(), 3u);
    ASSERT_NE(names.Team("Arsenal FC"), nullptr);
    // Arsenal's short field is empty, so its short form falls back to the full name.
    EXPECT_EQ(names.Team("Arsenal FC")->Short, "阿森纳") << "no short form: the name";

    TdmLottery dm;
    ASSERT_TRUE(dm.OpenDatabase(dir.File("db.sqlite")));
    TImportCounts counts;
    // This import has no name table, so the English names are stored first.
    ASSERT_TRUE(ImportMatches(dm, dir.File("m.csv"), "", counts)); // English first, as an older program stored them
    // An FL_Player row with English names shows that ApplyNames rewrites that table too, using the
    // short forms.
    ASSERT_TRUE(dm.Exec("INSERT INTO FL_Player (LotIssue, ItemID, HostTeam, VisitTeam) VALUES ('1', 1, "
                        "'Manchester United FC', 'Arsenal FC')"));
    int renamed = 0;
    ASSERT_TRUE(ApplyNames(dm, names, renamed));
    // Unknown Town has no entry, so it keeps its English name as both name and short name.
    EXPECT_EQ(dm.QueryColumn("SELECT TeamName || '/' || TeamSimpName FROM FT_Teams ORDER BY TeamID", ",", false),
              "曼彻斯特联/曼联,阿森纳/阿森纳,Unknown Town/Unknown Town");
    EXPECT_EQ(dm.QueryStr("SELECT TypeName FROM FT_MatchType", ""), "英超");
    EXPECT_EQ(dm.QueryStr("SELECT HostTeam || '-' || VisitTeam FROM FL_Player", ""), "曼联-阿森纳");
    // With the table passed in, the English CSV names match the renamed teams, so no team or match
    // is added twice.
    ASSERT_TRUE(ImportMatches(dm, dir.File("m.csv"), "", counts, &names));
    EXPECT_EQ(counts.Added, 0);
    EXPECT_EQ(counts.Teams, 0);
    EXPECT_EQ(dm.QueryInt("SELECT COUNT(*) FROM FT_Teams", 0), 3);
    ASSERT_TRUE(ApplyNames(dm, names, renamed));
    // renamed counts only the changes made by this call, and everything was already renamed.
    EXPECT_EQ(renamed, 0) << "nothing left to rename";

    test::WriteBytes(dir.File("bad.csv"), "team,Arsenal FC,阿森纳\nclub,x,y\n");
    const TStatus bad = names.Load(dir.File("bad.csv"));
    EXPECT_FALSE(bad);
    EXPECT_NE(bad.Message().find("第 2 行"), std::string::npos) << bad.Message();
}

// The shipped table names every league and team of the demo data.
TEST(MatchImportTest, TheShippedTableNamesEveryTeamOfTheDemoData) {
    const std::string teams = test::SharedDataFile("football/team_names.csv");
    // SharedDataFile returns an empty path when the data is absent, and the test is skipped rather
    // than failed.
    if (teams.empty()) GTEST_SKIP() << "no shared data";
    TNameTable names;
    ASSERT_TRUE(names.Load(std::string(QDG_SOURCE_DIR) + "/resources/Names/names.csv"));
    std::istringstream lines(test::ReadBytes(teams));
    std::string line;
    std::getline(lines, line); // the header
    int checked = 0;
    while (std::getline(lines, line)) {
        // a, b and c are the first three comma positions, so league is field 1 and team is field
        // 3.
        const std::size_t a = line.find(','), b = line.find(',', a + 1), c = line.find(',', b + 1);
        const std::string league = line.substr(0, a), team = line.substr(b + 1, c - b - 1);
        EXPECT_NE(names.League(league), nullptr) << league;
        EXPECT_NE(names.Team(team), nullptr) << team;
        ++checked;
    }
    // More than 200 rows must be checked, so an empty or truncated data file cannot pass.
    EXPECT_GT(checked, 200);
}

TEST(MatchImportTest, ImportIsIdempotentAndDerivesOutcomes) {
    test::TTempDir dir;
    // The apostrophe and inner quotes stand in an unquoted field, so they are kept as literal
    // characters.
    test::WriteBytes(dir.File("m.csv"), "league,season,round,date,home,away,home_goals,away_goals\n"
                                        "en.1,2015-16,1,2015-08-08,Arsenal FC,O'Higgins \"B\",2,0\n"
                                        "en.1,2015-16,1,2015-08-09,Chelsea FC,Arsenal FC,1,1\n"
                                        "en.1,2015-16,2,2015-08-15,O'Higgins \"B\",Chelsea FC,0,4\n"
                                        "broken line\n");
    test::WriteBytes(dir.File("l.csv"), "league,name,country\nen.1,English Premier League,England\n");
    TdmLottery dm;
    ASSERT_TRUE(dm.OpenDatabase(dir.File("db.sqlite")));
    TImportCounts counts;
    ASSERT_TRUE(ImportMatches(dm, dir.File("m.csv"), dir.File("l.csv"), counts));
    EXPECT_EQ(counts.Leagues, 1);
    EXPECT_EQ(counts.Teams, 3);
    EXPECT_EQ(counts.Added, 3);
    // The field-less "broken line" is skipped and counted, unlike the impossible records in the
    // next test, which stop the import.
    EXPECT_EQ(counts.Skipped, 1);
    // Result310 is derived from the goals: 2:0 gives 3 (home win), 1:1 gives 1 and 0:4 gives 0,
    // ordered by date.
    EXPECT_EQ(dm.QueryColumn("SELECT Result310 FROM FT_FixtureDesk ORDER BY MatchDate", ",", false), "3,1,0");
    EXPECT_EQ(dm.QueryInt("SELECT DISTINCT LeagueSeason FROM FT_FixtureDesk", 0), 2016);
    // The league name comes from the leagues file passed in this call.
    EXPECT_EQ(dm.QueryStr("SELECT TypeName FROM FT_MatchType", ""), "English Premier League");
    // The name is bound as a parameter, so its quotes must match the stored text exactly.
    EXPECT_EQ(dm.QueryInt("SELECT COUNT(*) FROM FT_Teams WHERE TeamName = ?", 0, {std::string("O'Higgins \"B\"")}), 1);

    ASSERT_TRUE(ImportMatches(dm, dir.File("m.csv"), "", counts));
    EXPECT_EQ(counts.Added, 0);
    // Teams counts only newly created teams, so a repeat import reports 0.
    EXPECT_EQ(counts.Teams, 0);
    EXPECT_EQ(dm.QueryInt("SELECT COUNT(*) FROM FT_FixtureDesk", 0), 3);
    EXPECT_FALSE(ImportMatches(dm, dir.File("missing.csv"), "", counts));
}

// A quoted field is read as CSV reads it; a record that cannot be a match
// (no team name, goals outside 0..99, a quote that does not close) stops the
// import with its line number, and nothing is stored.
TEST(MatchImportTest, QuotedFieldsAndImpossibleRecords) {
    test::TTempDir dir;
    const std::string head = "league,season,round,date,home,away,home_goals,away_goals\n";
    test::WriteBytes(dir.File("q.csv"),
                     head + "en.1,2015-16,1,2015-08-08,\"Brighton, Hove\",\"The \"\"Saints\"\"\",2,0\n");
    TdmLottery dm;
    ASSERT_TRUE(dm.OpenDatabase(dir.File("db.sqlite")));
    TImportCounts counts;
    ASSERT_TRUE(ImportMatches(dm, dir.File("q.csv"), "", counts));
    EXPECT_EQ(dm.QueryColumn("SELECT TeamName FROM FT_Teams ORDER BY TeamID", "|", false),
              "Brighton, Hove|The \"Saints\"");
    const std::pair<const char*, const char*> bad[] = {
        {"en.1,2015-16,1,2015-08-09,,Chelsea FC,1,1\n", "第 3 行的球队名称为空"},
        {"en.1,2015-16,1,2015-08-09,Arsenal FC,Chelsea FC,-5,1\n", "第 3 行的进球数 -5:1"},
        {"en.1,2015-16,1,2015-08-09,Arsenal FC,Chelsea FC,2147483647,1\n", "不在 0～99 之间"},
        {"en.1,2015-16,1,2015-08-09,\"Arsenal FC,Chelsea FC,1,1\n", "第 3 行的引号不成对"}};
    for (const auto& [line, says] : bad) {
        test::WriteBytes(dir.File("b.csv"), head + "en.1,2015-16,1,2015-08-10,Everton FC,Leeds FC,0,0\n" + line);
        const TStatus st = ImportMatches(dm, dir.File("b.csv"), "", counts);
        EXPECT_NE(st.Message().find(says), std::string::npos) << st.Message();
        EXPECT_EQ(counts.Added, 0);
        // Everton's absence shows the valid row before the bad one was rolled back.
        EXPECT_EQ(dm.QueryInt("SELECT COUNT(*) FROM FT_Teams WHERE TeamName = 'Everton FC'", -1), 0)
            << "nothing stored";
    }
}

TEST(MatchImportTest, RealLeagueResults) {
    const std::string csv = test::SharedDataFile("football/matches.csv");
    if (csv.empty()) GTEST_SKIP() << "no shared football data";
    test::TTempDir dir;
    TdmLottery dm;
    ASSERT_TRUE(dm.OpenDatabase(dir.File("db.sqlite")));
    TImportCounts counts;
    ASSERT_TRUE(ImportMatches(dm, csv, "", counts));
    // The exact count pins the importer to the shared file's contents, and no stored match may
    // lack an outcome.
    EXPECT_EQ(counts.Added, 20074);
    EXPECT_EQ(dm.QueryInt("SELECT COUNT(*) FROM FT_FixtureDesk WHERE Result310 IS NULL", -1), 0);
}

} // namespace
} // namespace qdg
