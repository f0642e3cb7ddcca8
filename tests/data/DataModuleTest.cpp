/*
 * Tests the lottery data module on a SQLite file: statement lists and files run as one guarded
 * script; how failed commits, a full disk, a busy second writer and a read-only file are reported;
 * refusal of foreign and damaged files; unique keys; query defaults; and the Jet-style SQL dialect
 * with its translation. Each fixture test opens a fresh database in its own temporary folder. A
 * script's result tells which lines failed, how many ran, how many were stored and whether the
 * commit succeeded.
 */
#include "data/DataModule.h"

#include "data/IssueRecords.h"
#include "data/JetSql.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace qdg {
namespace {

class DataModuleTest : public ::testing::Test {
protected:
    // ASSERT_TRUE in SetUp stops the test before its body if the database cannot be opened.
    void SetUp() override {
        const TStatus st = dm.OpenDatabase(dir.File("qdg.db"));
        ASSERT_TRUE(st) << st.Message();
    }
    test::TTempDir dir;
    TdmLottery dm;
};

TEST_F(DataModuleTest, ScriptsSkipNonStatementsAndCommitWhatRan) {
    const std::vector<std::string> script = {
        "-- a comment",
        "",
        "   INSERT INTO FL_Issue (LotIssue, EndTime) VALUES ('2026001', '2026-01-02 20:00:00')",
        "1 not a statement",
        "[bracket line]",
        "INSERT INTO FL_Issue (LotIssue) VALUES ('2026001')", // duplicate key: fails, skipped
        "insert into FL_Issue (LotIssue, Result) values ('2026002', '01230123')",
        "INSERT INTO nosuchtable VALUES (1)",
    };
    // Comment, blank, digit-led and bracketed lines are skipped and not counted. Of the four
    // statements, the duplicate key and the missing table fail, leaving 2.
    EXPECT_EQ(dm.ExecSQLList(script), 2);
    EXPECT_EQ(dm.QueryInt("SELECT COUNT(*) FROM FL_Issue", -1), 2);
    // The quoted date became a day number: 2026-01-02 is day 46024.
    EXPECT_DOUBLE_EQ(dm.QueryFloat("SELECT EndTime FROM FL_Issue WHERE LotIssue = ?", 0, {std::string("2026001")}),
                     46024 + 20.0 / 24);
    // A list in which every statement fails returns 0, as does a file that cannot be read.
    EXPECT_EQ(dm.ExecSQLList({"INSERT INTO nosuch VALUES (1)", "DELETE FROM nosuch"}), 0);
    EXPECT_EQ(dm.ExecSQLFile(dir.File("missing.sql")), 0);
    // The file starts with three marker bytes and ends with CR LF; neither stops the statement
    // from running, and the non-ASCII text is stored as written.
    test::WriteBytes(dir.File("s.sql"), "\xEF\xBB\xBF"
                                        "UPDATE FL_Issue SET Memo = '中文备注' WHERE LotIssue = '2026002'\r\n");
    EXPECT_EQ(dm.ExecSQLFile(dir.File("s.sql")), 1);
    EXPECT_EQ(dm.QueryStr("SELECT Memo FROM FL_Issue WHERE LotIssue = '2026002'", ""), "中文备注");
}

// Scripts run as data statements only: a script's own transaction control,
// ATTACH (which wrote a database outside the program's folder), PRAGMA and
// load_extension are refused, as is a second statement on one line (whose
// rest used to be dropped). Failed lines are listed by number.
TEST_F(DataModuleTest, ScriptsRunAsDataStatementsOnly) {
    test::TTempDir elsewhere;
    const std::vector<std::string> script = {
        "INSERT INTO FL_Issue (LotIssue) VALUES ('1')",
        "COMMIT",
        "ATTACH DATABASE '" + elsewhere.File("x.db") + "' AS x",
        "ROLLBACK",
        "BEGIN",
        "SAVEPOINT s",
        "PRAGMA journal_mode = OFF",
        "SELECT load_extension('libm.so')",
        "INSERT INTO FL_Issue (LotIssue) VALUES ('2'); DELETE FROM FL_Issue",
        "INSERT INTO FL_Issue (LotIssue) VALUES ('3');",
    };
    // Lines are numbered from 1. Every line except the first and last fails, and the last line's
    // single trailing semicolon is accepted.
    const TdmLottery::TScriptResult r = dm.RunScript(script);
    EXPECT_TRUE(r.Committed) << r.Committed.Message();
    EXPECT_EQ(r.Stored(), 2);
    std::vector<int> failed;
    for (const auto& [line, why] : r.Failed)
        failed.push_back(line);
    EXPECT_EQ(failed, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9}));
    // Trimmed values joined by commas show that only issues 1 and 3 were stored.
    EXPECT_EQ(dm.QueryColumn("SELECT LotIssue FROM FL_Issue ORDER BY LotIssue", ",", true), "1,3");
    // The ATTACH line created no file in the other folder.
    EXPECT_FALSE(std::filesystem::exists(elsewhere.File("x.db")));
    // Our own statements are not guarded after the script.
    EXPECT_TRUE(dm.Exec("PRAGMA user_version = 3"));

    // Nor may a script leave schema behind: a trigger would run on the
    // program's own later writes.
    const TdmLottery::TScriptResult schema = dm.RunScript(
        {"CREATE TRIGGER t AFTER INSERT ON FL_Issue BEGIN DELETE FROM FL_Issue; END", "CREATE TABLE junk (x)",
         "DROP TABLE FL_Player", "ALTER TABLE FL_Issue ADD COLUMN y", "INSERT INTO FL_Issue (LotIssue) VALUES ('4')"});
    // All four schema statements fail, while the plain insert in the same script is stored.
    EXPECT_EQ(schema.Failed.size(), 4U);
    EXPECT_EQ(schema.Stored(), 1);
    // Neither the trigger nor the new table exists, and the table the script tried to drop is
    // still there.
    EXPECT_EQ(dm.QueryInt("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('t', 'junk')", -1), 0);
    EXPECT_EQ(dm.QueryInt("SELECT COUNT(*) FROM sqlite_master WHERE name = 'FL_Player'", -1), 1);
}

// A commit that fails (here a deferred constraint; on a full disk the same
// path) is reported, stores nothing and counts nothing.
TEST_F(DataModuleTest, FailedCommitStoresAndCountsNothing) {
    TDatabase& db = dm.Db();
    // Foreign keys are switched on for this connection, so the deferred reference below gets
    // checked.
    ASSERT_TRUE(db.Exec("PRAGMA foreign_keys = ON"));
    // A lottery table (scripts read and write no other) whose key is checked only at COMMIT.
    ASSERT_TRUE(db.ExecScript("DROP TABLE FT_MatchType; CREATE TABLE FT_MatchType (id INTEGER PRIMARY KEY);"
                              "DROP TABLE FL_Player; CREATE TABLE FL_Player (LotIssue INTEGER REFERENCES "
                              "FT_MatchType(id) DEFERRABLE INITIALLY DEFERRED);"));
    // Player 7 references no FT_MatchType row, so the commit fails after both lines ran.
    const TdmLottery::TScriptResult r =
        dm.RunScript({"INSERT INTO FL_Player VALUES (7)", "INSERT INTO FL_Issue (LotIssue) VALUES ('9')"});
    EXPECT_FALSE(r.Committed);
    // Ran counts the executed lines even though the commit lost them.
    EXPECT_EQ(r.Ran, 2);
    EXPECT_EQ(r.Stored(), 0);
    const TdmLottery::TScriptResult again = dm.RunScript({"INSERT INTO FL_Player VALUES (8)"});
    EXPECT_EQ(again.Stored(), 0);
    // The commit message names the failing constraint.
    EXPECT_NE(again.Committed.Message().find("FOREIGN KEY"), std::string::npos) << again.Committed.Message();
    EXPECT_EQ(dm.QueryInt("SELECT COUNT(*) FROM FL_Player", -1), 0);
    EXPECT_EQ(dm.QueryInt("SELECT COUNT(*) FROM FL_Issue", -1), 0);
    // The connection is usable again: the failed transaction was ended.
    EXPECT_EQ(dm.ExecSQLList({"INSERT INTO FL_Issue (LotIssue) VALUES ('10')"}), 1);
    {
        // A transaction object that goes out of scope without Commit rolls back, leaving only
        // issue 10.
        TTransaction t(db);
        ASSERT_TRUE(db.Exec("INSERT INTO FL_Issue (LotIssue) VALUES ('11')"));
    } // not committed: rolled back
    EXPECT_EQ(dm.QueryInt("SELECT COUNT(*) FROM FL_Issue", -1), 1);
}

// An error that ends or spoils the transaction refuses the whole file: a full
// disk (here the database's page limit, SQLite's own SQLITE_FULL) used to
// roll the transaction back and let the later lines run and store one by one.
TEST_F(DataModuleTest, AFullDiskRefusesTheWholeFile) {
    {
        // 300 rows committed at once make the table large enough that the update below needs many
        // new pages.
        TTransaction t(dm.Db());
        for (int i = 0; i < 300; ++i)
            ASSERT_TRUE(dm.Exec("INSERT INTO FL_Issue (LotIssue, Sale) VALUES (?, 1)", {std::to_string(2020000 + i)}));
        ASSERT_TRUE(t.Commit());
    }
    const std::string before = dm.QueryColumn("SELECT LotIssue || ':' || Sale FROM FL_Issue", ",", false);
    // The page limit leaves room for two more pages: enough for the first insert, but not for
    // writing 3000 bytes into every row.
    ASSERT_TRUE(dm.Exec("PRAGMA max_page_count = " + std::to_string(dm.QueryInt("PRAGMA page_count", 0) + 2)));
    const TdmLottery::TScriptResult r = dm.RunScript({
        "INSERT INTO FL_Issue (LotIssue) VALUES ('2099001')",
        "UPDATE FL_Issue SET Memo = '" + std::string(3000, 'x') + "', Sale = 7",
        "INSERT INTO FL_Issue (LotIssue) VALUES ('2099002')",
        "UPDATE FL_Issue SET Sale = 9",
    });
    EXPECT_FALSE(r.Committed);
    EXPECT_EQ(r.Committed.Kind(), TErrorKind::Database);
    EXPECT_NE(r.Committed.Message().find("第 2 行"), std::string::npos) << r.Committed.Message();
    EXPECT_NE(r.Committed.Message().find("磁盘已满"), std::string::npos) << r.Committed.Message();
    EXPECT_EQ(r.Stored(), 0);
    EXPECT_EQ(dm.QueryColumn("SELECT LotIssue || ':' || Sale FROM FL_Issue", ",", false), before);
}

// A second writer never interleaves with the first: the write lock is taken
// before the first line, so a script waits, then fails whole with a plain
// message; one that gets the lock in time runs whole.
TEST_F(DataModuleTest, ASecondWriterWaitsOrFailsWhole) {
    TdmLottery other;
    ASSERT_TRUE(other.OpenDatabase(dir.File("qdg.db")));
    // The second connection waits only 50 milliseconds for the lock.
    other.Db().SetBusyTimeout(50);
    const std::vector<std::string> script = {"INSERT INTO FL_Issue (LotIssue) VALUES ('1')",
                                             "INSERT INTO FL_Issue (LotIssue) VALUES ('2')"};
    {
        // The open transaction, with a pending insert, holds the write lock while the other module
        // runs its script.
        TTransaction holder(dm.Db());
        ASSERT_TRUE(holder.Begun());
        ASSERT_TRUE(dm.Exec("INSERT INTO FL_Issue (LotIssue) VALUES ('0')"));
        const TdmLottery::TScriptResult r = other.RunScript(script);
        EXPECT_FALSE(r.Committed);
        EXPECT_EQ(r.Committed.Kind(), TErrorKind::Database);
        // The busy case has its own fixed message and lists no lines.
        EXPECT_EQ(r.Committed.Message(), kDatabaseBusy);
        EXPECT_TRUE(r.Failed.empty()) << "not a list of locked lines";
        ASSERT_TRUE(holder.Commit());
    }
    // After the holder commits, the same script stores both lines, and the rows read 0, 1, 2.
    EXPECT_EQ(other.RunScript(script).Stored(), 2);
    EXPECT_EQ(dm.QueryColumn("SELECT LotIssue FROM FL_Issue ORDER BY 1", ",", false), "0,1,2");
}

// Text values of a statement file hold no control characters: stored names
// stay clean whatever prints them. A tab and markup are values like others.
TEST_F(DataModuleTest, ScriptLinesWithControlCharactersAreRefused) {
    const TdmLottery::TScriptResult r = dm.RunScript({
        "INSERT INTO FT_Teams (TeamName) VALUES ('A\x1b]0;owned\x07')",
        "INSERT INTO FT_Teams (TeamName) VALUES ('B\x1b[2J')",
        "INSERT INTO FT_Teams (TeamName) VALUES ('C\xc2\x9b"
        "31m')",
        "INSERT INTO FT_Teams (TeamName) VALUES (CAST(X'1B5B324A' AS TEXT))",
        "INSERT INTO FT_Teams (TeamName) VALUES ('D\x7f')",
        "INSERT INTO FT_Teams (TeamName) VALUES ('E\tF')",
        "INSERT INTO FT_Teams (TeamName) VALUES ('<img src=x onerror=alert(1)> x''y')",
    });
    // The refused lines do not stop the commit.
    ASSERT_TRUE(r.Committed);
    std::vector<int> failed;
    for (const auto& [line, why] : r.Failed) {
        failed.push_back(line);
        EXPECT_NE(why.find("控制字符"), std::string::npos) << why;
    }
    EXPECT_EQ(failed, (std::vector<int>{1, 2, 3, 4, 5}));
    // The doubled quote in the statement becomes a single quote in the stored value.
    EXPECT_EQ(dm.QueryColumn("SELECT TeamName FROM FT_Teams ORDER BY TeamID", "|", false),
              "E\tF|<img src=x onerror=alert(1)> x'y");
}

// A read-only database says so once and runs nothing.
TEST_F(DataModuleTest, AReadOnlyDatabaseRefusesAScriptOnce) {
    TdmLottery reader;
    // The second argument opens the existing file read-only.
    ASSERT_TRUE(reader.OpenExisting(dir.File("qdg.db"), true));
    EXPECT_TRUE(reader.Db().ReadOnly());
    const TdmLottery::TScriptResult r =
        reader.RunScript(std::vector<std::string>(50, "INSERT INTO FL_Issue (LotIssue) VALUES ('1')"));
    EXPECT_FALSE(r.Committed);
    EXPECT_EQ(r.Committed.Kind(), TErrorKind::Database);
    EXPECT_NE(r.Committed.Message().find("数据库文件只读"), std::string::npos) << r.Committed.Message();
    // The script is refused once for the file as a whole, not once per line.
    EXPECT_TRUE(r.Failed.empty());
}

// Another program's SQLite file, or an empty one, is no lottery database:
// reading refuses it and writing adds no tables to it.
TEST(DataModuleFiles, ForeignFilesAreRefusedAndLeftAlone) {
    test::TTempDir dir;
    // notes.db is a valid SQLite file with an unrelated table; its bytes are kept to check later
    // that nothing altered it.
    const std::string notes = dir.File("notes.db");
    {
        TDatabase db;
        ASSERT_TRUE(db.Open(notes));
        ASSERT_TRUE(db.Exec("CREATE TABLE note (id INTEGER PRIMARY KEY, text TEXT)"));
    }
    const std::string bytes = test::ReadBytes(notes);
    test::WriteBytes(dir.File("empty.db"), "");
    test::WriteBytes(dir.File("text.db"), "just some text, not a database at all\n");
    // Each file is refused whether it is opened read-only or writable.
    for (const char* name : {"notes.db", "empty.db", "text.db"})
        for (const bool readOnly : {true, false}) {
            TdmLottery dm;
            const TStatus st = dm.OpenExisting(dir.File(name), readOnly);
            EXPECT_FALSE(st) << name;
            EXPECT_NE(st.Message().find("不是彩票数据库"), std::string::npos) << name << ": " << st.Message();
        }
    TdmLottery creating;
    // Creating refuses the foreign database too and leaves its bytes as they were; the empty file
    // also stays empty after the opening attempts.
    const TStatus st = creating.OpenDatabase(notes);
    EXPECT_NE(st.Message().find("不是彩票数据库"), std::string::npos) << st.Message();
    EXPECT_EQ(test::ReadBytes(notes), bytes);
    EXPECT_EQ(test::ReadBytes(dir.File("empty.db")), "");
    // An empty file becomes a lottery database where creating is the job.
    EXPECT_TRUE(creating.OpenDatabase(dir.File("empty.db")));
}

// A damaged page is reported, never read as "no data": every read notes it,
// and an export leaves the file that is there as it was.
TEST(DataModuleFiles, ADamagedPageIsReportedNotReadAsNoData) {
    test::TTempDir dir;
    const std::string file = dir.File("qdg.db");
    std::int64_t root = 0, pageSize = 0;
    {
        TdmLottery dm;
        ASSERT_TRUE(dm.OpenDatabase(file));
        TTransaction t(dm.Db());
        // 400 rows with 200-byte memos spread the table over many pages below its root.
        for (int i = 0; i < 400; ++i)
            ASSERT_TRUE(dm.Exec("INSERT INTO FL_Issue (LotIssue, Result, Memo) VALUES (?, '01230123', ?)",
                                {std::to_string(2020000 + i), std::string(200, 'm')}));
        ASSERT_TRUE(t.Commit());
        // The table's root page and the page size locate the bytes to damage; pages are numbered
        // from 1.
        root = dm.QueryInt("SELECT rootpage FROM sqlite_master WHERE name = 'FL_Issue'", 0);
        pageSize = dm.QueryInt("PRAGMA page_size", 0);
        std::vector<std::string> problems;
        ASSERT_TRUE(dm.Db().CheckIntegrity(problems));
        EXPECT_TRUE(problems.empty());
    }
    std::string bytes = test::ReadBytes(file);
    // A root above 1 leaves page 1, which holds the file header, intact, so the file still opens.
    ASSERT_GT(root, 1);
    // The whole root page of FL_Issue is overwritten with one repeated byte.
    bytes.replace(static_cast<std::size_t>((root - 1) * pageSize), static_cast<std::size_t>(pageSize),
                  static_cast<std::size_t>(pageSize), '\xA5');
    test::WriteBytes(file, bytes);
    // An existing export file that must survive the failed export.
    test::WriteBytes(dir.File("backup.txt"), "a good export\r\n");

    TdmLottery dm;
    ASSERT_TRUE(dm.OpenExisting(file, true));
    std::string heard;
    // The listener collects every damage report, so the test can check how often it fires.
    dm.Db().SetDamageListener([&heard](const std::string& why) { heard += why + ";"; });
    TIssueRecords records(dm);
    int lines = -1;
    const TStatus exported = records.Export(dir.File("backup.txt"), false, "x", lines);
    EXPECT_FALSE(exported);
    EXPECT_NE(exported.Message().find("数据库文件已损坏"), std::string::npos) << exported.Message();
    EXPECT_EQ(test::ReadBytes(dir.File("backup.txt")), "a good export\r\n");
    EXPECT_FALSE(dm.Db().Damage().empty());
    // The listener fired once, with the same text that Damage() holds.
    EXPECT_EQ(heard, dm.Db().Damage() + ";") << "heard once";
    std::vector<std::string> problems;
    (void)dm.Db().CheckIntegrity(problems);
    EXPECT_FALSE(problems.empty());
}

TEST_F(DataModuleTest, UniqueKeysAreEnforced) {
    ASSERT_TRUE(dm.ExecSQL("INSERT INTO FL_MediaCommend (LotIssue, MediaName, Commend) VALUES ('1', '体坛', '0')"));
    // A row that repeats LotIssue and MediaName is refused even with a different Commend.
    const TStatus duplicate =
        dm.ExecSQL("INSERT INTO FL_MediaCommend (LotIssue, MediaName, Commend) VALUES ('1', '体坛', '1')");
    EXPECT_FALSE(duplicate);
    EXPECT_FALSE(duplicate.Message().empty());
    ASSERT_TRUE(dm.ExecSQL("INSERT INTO FL_Issue (LotIssue) VALUES ('1')"));
    // LotIssue is unique in FL_Issue and in FL_Bet310 as well.
    EXPECT_FALSE(dm.ExecSQL("INSERT INTO FL_Issue (LotIssue) VALUES ('1')"));
    ASSERT_TRUE(dm.ExecSQL("INSERT INTO FL_Bet310 (LotIssue) VALUES ('1')"));
    EXPECT_FALSE(dm.ExecSQL("INSERT INTO FL_Bet310 (LotIssue) VALUES ('1')"));
}

TEST_F(DataModuleTest, QueryFailureValues) {
    ASSERT_TRUE(dm.Exec("INSERT INTO FL_Issue (LotIssue, Sale) VALUES (?, NULL)", {std::string("9")}));
    // The second argument is returned for a NULL value, for no row, and for a failed query.
    EXPECT_EQ(dm.QueryInt("SELECT Sale FROM FL_Issue", 77), 77);       // NULL
    EXPECT_EQ(dm.QueryInt("SELECT Sale FROM FL_Issue WHERE 0", 5), 5); // no row
    EXPECT_EQ(dm.QueryInt("SELEKT nonsense", 6), 6);
    std::vector<std::vector<TDbValue>> rows;
    EXPECT_FALSE(dm.QueryRows("SELEKT nonsense", {}, rows).Message().empty());
    EXPECT_TRUE(dm.QueryList("SELEKT nonsense").empty());
    // A query that fails counts as empty.
    EXPECT_TRUE(dm.QueryIsEmpty("SELECT FROM WHERE"));
    EXPECT_FALSE(dm.QueryIsEmpty("SELECT 1"));
    // No row gives an integer value of 0.
    EXPECT_EQ(std::get<std::int64_t>(dm.QueryValue("SELECT LotIssue FROM FL_Issue WHERE 0")), 0);
    // A statement of only spaces is an error.
    EXPECT_FALSE(dm.ExecSQL("   "));
}

TEST_F(DataModuleTest, QueryColumnJoinsAndTrims) {
    for (const char* name : {"a", " b ", "c"})
        ASSERT_TRUE(dm.Exec("INSERT INTO FT_Teams (TeamName) VALUES (?)", {std::string(name)}));
    // With the third argument true, each value is trimmed before joining; false keeps the spaces.
    EXPECT_EQ(dm.QueryColumn("SELECT TeamName FROM FT_Teams ORDER BY TeamID", "\r\n", true), "a\r\nb\r\nc");
    EXPECT_EQ(dm.QueryColumn("SELECT TeamName FROM FT_Teams ORDER BY TeamID", ",", false), "a, b ,c");
    TStatus st;
    // On failure the text is empty, and the optional status pointer receives the error.
    EXPECT_EQ(dm.QueryColumn("SELECT nothing FROM nowhere", ",", false, &st), "");
    EXPECT_FALSE(st);
}

TEST_F(DataModuleTest, HostileValuesStayValues) {
    const std::string hostile = "x'); DROP TABLE FL_Issue; --";
    const std::string quoted = "O'Brien \"Jr\" 足球 " + std::string(5000, 'z');
    // The values go in as bound parameters, so the quotes and statement text inside them are
    // stored as data.
    ASSERT_TRUE(dm.Exec("INSERT INTO FL_Issue (LotIssue, Memo) VALUES (?, ?)", {hostile, quoted}));
    EXPECT_EQ(dm.QueryStr("SELECT Memo FROM FL_Issue WHERE LotIssue = ?", "", {hostile}), quoted);
    // Still one row: the embedded DROP did not run.
    EXPECT_EQ(dm.QueryInt("SELECT COUNT(*) FROM FL_Issue", 0), 1);
}

TEST_F(DataModuleTest, JetDialectFunctions) {
    // The first row's date is a #…# literal and the second's a quoted text; both become comparable
    // dates 7 days apart.
    ASSERT_TRUE(dm.ExecSQL("INSERT INTO FL_Issue (LotIssue, Result, EndTime) VALUES ('1', ' 0123 ', #2024-03-01#)"));
    ASSERT_TRUE(dm.ExecSQL("INSERT INTO FL_Issue (LotIssue, Result, EndTime) VALUES ('2', '01230123', '2024-03-08')"));
    EXPECT_EQ(dm.QueryInt("SELECT Len(Trim(Result)) FROM FL_Issue WHERE LotIssue = '1'", -1), 4);
    EXPECT_EQ(dm.QueryStr("SELECT CStr(LotIssue) FROM FL_Issue WHERE LotIssue = '2'", ""), "2");
    EXPECT_EQ(dm.QueryInt("SELECT DateDiff('d', a.EndTime, b.EndTime) FROM FL_Issue a, FL_Issue b "
                          "WHERE a.LotIssue = '1' AND b.LotIssue = '2'",
                          -1),
              7);
    EXPECT_EQ(dm.QueryInt("SELECT COUNT(*) FROM FL_Issue WHERE EndTime < NOW()", -1), 2);
    // CDate of the same text equals the stored literal, so the comparison gives 1.
    EXPECT_EQ(dm.QueryInt("SELECT CDate('2024-03-01') = EndTime FROM FL_Issue WHERE LotIssue = '1'", -1), 1);
    // SELECT … INTO creates the table from the query; only issue 2 has a trimmed result of 8 or
    // more characters.
    ASSERT_TRUE(dm.ExecSQL("SELECT LotIssue, Result INTO _KjResult FROM FL_Issue WHERE Len(Trim(Result))>=8"));
    EXPECT_EQ(dm.QueryColumn("SELECT LotIssue FROM _KjResult ORDER BY LotIssue DESC", ",", false), "2");
    ASSERT_TRUE(dm.ExecSQL("DROP TABLE _KjResult"));
    // TranslateJet returns an optional-like value, dereferenced here because the text is known to
    // translate.
    EXPECT_EQ(dm.QueryColumn(*TranslateJet("SELECT TOP 1 LotIssue FROM FL_Issue ORDER BY LotIssue DESC"), ",", false),
              "2");
}

TEST(JetSqlTest, Translations) {
    // TOP n is cut from the select list, leaving a double space; the trailing semicolon is dropped
    // and LIMIT n is appended.
    EXPECT_EQ(*TranslateJet("SELECT TOP 5 a FROM t ORDER BY a;"), "SELECT  a FROM t ORDER BY a LIMIT 5");
    EXPECT_EQ(*TranslateJet("select x into T2 from t"), "CREATE TABLE T2 AS select x from t");
    // The date literal becomes day number 45292, which is 732 days before the 46024 seen for
    // 2026-01-02 above. Quoted text containing the same keywords is left untouched.
    EXPECT_EQ(*TranslateJet("UPDATE t SET d = #2024-01-01# WHERE s = 'it''s top into from'"),
              "UPDATE t SET d = 45292 WHERE s = 'it''s top into from'");
    EXPECT_EQ(*TranslateJet("SELECT DateDiff('d', x, y) FROM t"), "SELECT DateDiff('d', x, y) FROM t");
    // An unterminated quote, or a date literal that does not parse, gives no translation.
    EXPECT_FALSE(TranslateJet("INSERT INTO t VALUES ('open"));
    EXPECT_FALSE(TranslateJet("UPDATE t SET d = #notadate#"));
}

} // namespace
} // namespace qdg
