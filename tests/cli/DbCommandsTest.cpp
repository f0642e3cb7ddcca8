/*
 * Drives the database commands through the command line against throwaway SQLite files in a temp
 * directory. Scripts written with WriteBytes seed the tables and later commands read them back, so
 * within a test the calls must keep their order. The tests fix what reading commands do with a
 * missing file, another program's SQLite file, an empty file or a damaged page: exit 1, with the
 * file left as it was. They also check that stored text reaches the terminal with its control
 * bytes replaced.
 */
#include "cli/CliApp.h"

#include "data/DataModule.h"
#include "support/CliRun.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace qdg::cli {
namespace {

// Runs RunCli with its own streams and returns only stdout. Stderr is dropped, and the exit code
// is written back only when code is given.
std::string Out(std::vector<std::string> args, int* code = nullptr) {
    std::ostringstream out, err;
    int rc = RunCli(args, out, err);
    if (code) *code = rc;
    return out.str();
}

// A command that only reads says there is no database and creates none.
TEST(DbCommandsTest, ReadingCommandsCreateNoDatabase) {
    test::TTempDir dir;
    const std::string db = dir.File("none.db");
    const std::vector<std::vector<std::string>> commands = {
        {"db", "--db", db, "issues"},
        {"db", "--db", db, "odds", "2025001"},
        {"db", "--db", db, "export", dir.File("out.txt")},
        {"history", "--db", db, "--id", "501", "--item", "进球和值"},
        {"assist", "--db", db, "--kind", "常用过滤", "--params", "进球和值"},
    };
    for (const auto& args : commands) {
        const test::TRun run = test::Cli(args);
        // args[3] serves only as a label in the failure message; for the history and assist rows
        // it is an option name.
        EXPECT_EQ(run.Code, 1) << args[0] << " " << args[3];
        EXPECT_NE(run.Err.find("没有数据库"), std::string::npos) << run.Err;
        // This is checked after every command, so none of them may create the file as a side
        // effect.
        EXPECT_FALSE(std::filesystem::exists(db)) << args[0] << " " << args[3];
    }
}

TEST(DbCommandsTest, ScriptIssuesOddsAndMedia) {
    test::TTempDir dir;
    const std::string db = dir.File("qdg.db");
    EXPECT_EQ(Out({"db", "init", "--db", db}), "ok\n");
    // A leading "--" line is skipped and a #...# date is accepted. Four statements run, and issues
    // later prints that date as 2026-01-09.
    test::WriteBytes(dir.File("s.sql"),
                     "-- sample\n"
                     "INSERT INTO FL_Issue (LotIssue, EndTime, Result) VALUES ('2026001', '2026-01-02', '01230123')\n"
                     "INSERT INTO FL_Issue (LotIssue, EndTime) VALUES ('2026002', #2026-01-09#)\n"
                     "INSERT INTO FL_Bet310 (LotIssue, Bet310, BetScore, BetJqs) VALUES ('2026001', '1#2#3', '1:0-7', "
                     "'1,2,3,4')\n"
                     "INSERT INTO FL_MediaCommend (LotIssue, MediaName, Commend, MatchNum) VALUES ('2026001', '样例A', "
                     "'01230123', 8)\n");
    EXPECT_EQ(Out({"db", "--db", db, "exec-script", dir.File("s.sql")}), "4\n");
    // Issues are listed newest first. An issue with no Result still ends with the separating
    // space.
    EXPECT_EQ(Out({"db", "issues", "--db", db}), "2026002 2026-01-09 \n2026001 2026-01-02 01230123\n");
    // The odds print one line each for Bet310, BetScore and BetJqs, as stored.
    EXPECT_EQ(Out({"db", "odds", "2026001", "--db", db}), "1#2#3\n1:0-7\n1,2,3,4\n");
    EXPECT_EQ(Out({"db", "media", "2026001", "--db", db}), "样例A 01230123 8\n");
    int code = 0;
    Out({"db", "exec-script", dir.File("missing.sql"), "--db", db}, &code);
    EXPECT_EQ(code, 1);

    // Failed lines are listed by number and make the exit code 1; the count
    // is what was stored.
    test::WriteBytes(dir.File("bad.sql"), "INSERT INTO FL_Issue (LotIssue) VALUES ('2026003')\nROLLBACK\n"
                                          "INSERT INTO nosuch VALUES (1)\n");
    // The first line stores 2026003, while ROLLBACK and the unknown table fail. The ROLLBACK does
    // not undo the earlier insert, since 2026003 is still listed first afterwards.
    test::TRun bad = test::Cli({"db", "--db", db, "exec-script", dir.File("bad.sql")});
    EXPECT_EQ(bad.Code, 1);
    EXPECT_EQ(bad.Out, "1\n");
    EXPECT_NE(bad.Err.find("line 2: "), std::string::npos) << bad.Err;
    EXPECT_NE(bad.Err.find("line 3: "), std::string::npos) << bad.Err;
    EXPECT_EQ(Out({"db", "issues", "--db", db}).substr(0, 8), "2026003 ");
}

TEST(DbCommandsTest, ExportAndImportMoveDrawRecordsBetweenDatabases) {
    test::TTempDir dir;
    const std::string a = dir.File("a.db"), b = dir.File("b.db");
    test::WriteBytes(dir.File("s.sql"),
                     "INSERT INTO FL_Issue (LotIssue, EndTime, Result, Sale) VALUES ('2026001', '2026-01-02', "
                     "'01230123', 9)\n"
                     "INSERT INTO FL_Issue (LotIssue, EndTime) VALUES ('2026002', '2026-01-09')\n");
    EXPECT_EQ(Out({"db", "--db", a, "exec-script", dir.File("s.sql")}), "2\n");
    EXPECT_EQ(Out({"db", "--db", a, "export", dir.File("rec.txt")}), "records written: 2\n");
    // --codes-only writes only issues that have a Result, so 2026002 is left out and the single
    // code ends with CRLF.
    EXPECT_EQ(Out({"db", "--db", a, "export", dir.File("codes.txt"), "--codes-only"}), "records written: 1\n");
    EXPECT_EQ(test::ReadBytes(dir.File("codes.txt")), "01230123\r\n");
    // b.db does not exist yet. The import creates it and reports how many rows were new and how
    // many were already stored.
    EXPECT_EQ(Out({"db", "--db", b, "import", dir.File("rec.txt")}), "records imported: 2\nalready stored: 0\n");
    EXPECT_EQ(Out({"db", "issues", "--db", b}), Out({"db", "issues", "--db", a}));

    // The third line has a four-digit result and is reported by its line number. The valid second
    // line is not stored either, because the import is all or nothing.
    test::WriteBytes(dir.File("bad.txt"), "[x]\r\n2026003  2026-01-16\r\n2026004  2026-01-23  0123\r\n");
    test::TRun bad = test::Cli({"db", "--db", b, "import", dir.File("bad.txt")});
    EXPECT_EQ(bad.Code, 1);
    EXPECT_NE(bad.Err.find("第 3 行"), std::string::npos) << bad.Err;
    EXPECT_EQ(Out({"db", "issues", "--db", b}).substr(0, 8), "2026002 ") << "nothing of the file was stored";
}

// Reading commands open the database read-only: another program's SQLite
// file, or an empty file, is refused and left byte for byte as it was.
TEST(DbCommandsTest, ReadingCommandsRefuseForeignFilesAndChangeNothing) {
    test::TTempDir dir;
    const std::string notes = dir.File("notes.db");
    {
        // A plain TDatabase makes a valid SQLite file that has an unrelated table and none of the
        // lottery tables.
        TDatabase db;
        ASSERT_TRUE(db.Open(notes));
        ASSERT_TRUE(db.Exec("CREATE TABLE note (text TEXT)"));
    }
    test::WriteBytes(dir.File("empty.db"), "");
    for (const char* name : {"notes.db", "empty.db"}) {
        // The bytes are read before the commands run, so any write, even a header change, shows up
        // in the comparison.
        const std::string db = dir.File(name), bytes = test::ReadBytes(db);
        for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
                 {"db", "--db", db, "issues"},
                 {"db", "--db", db, "media", "2025001"},
                 {"db", "--db", db, "export", dir.File("out.txt")},
                 {"history", "--db", db, "--id", "501", "--item", "进球和值"},
                 {"league", "--db", db, "--issue", "2025001", "--item", "主客队历史交手记录"}}) {
            const test::TRun run = test::Cli(args);
            EXPECT_EQ(run.Code, 1) << name << " " << args[3];
            EXPECT_NE(run.Err.find("不是彩票数据库"), std::string::npos) << run.Err;
            EXPECT_EQ(test::ReadBytes(db), bytes) << name << " " << args[3];
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.txt")));
    // Nor does a script add the lottery tables to another program's file.
    test::WriteBytes(dir.File("s.sql"), "INSERT INTO FL_Issue (LotIssue) VALUES ('1')\n");
    const std::string bytes = test::ReadBytes(notes);
    // exec-script also refuses the foreign file rather than adding its tables to it.
    EXPECT_EQ(test::Cli({"db", "--db", notes, "exec-script", dir.File("s.sql")}).Code, 1);
    EXPECT_EQ(test::ReadBytes(notes), bytes);
}

// A damaged page: every read says so (exit 1), an export keeps the file that
// is there, and "db check" names the damage and how to recover.
TEST(DbCommandsTest, ADamagedDatabaseIsReportedByEveryRead) {
    test::TTempDir dir;
    const std::string db = dir.File("qdg.db");
    std::string script;
    // 400 rows with 200-byte memos make FL_Issue span many pages. Filling its root page with junk
    // then breaks reads of the whole table, not just a few rows.
    for (int i = 0; i < 400; ++i)
        script += "INSERT INTO FL_Issue (LotIssue, Result, Memo) VALUES ('" + std::to_string(2020000 + i) +
                  "', '01230123', '" + std::string(200, 'm') + "')\n";
    test::WriteBytes(dir.File("s.sql"), script);
    ASSERT_EQ(Out({"db", "--db", db, "exec-script", dir.File("s.sql")}), "400\n");
    EXPECT_EQ(Out({"db", "--db", db, "check"}), "数据库完好：" + db + "\n");
    std::int64_t root = 0;
    {
        TdmLottery dm;
        // The root page number is read from sqlite_master through the lottery data module before
        // the file is changed.
        ASSERT_TRUE(dm.OpenExisting(db, true));
        root = dm.QueryInt("SELECT rootpage FROM sqlite_master WHERE name = 'FL_Issue'", 0);
    }
    std::string bytes = test::ReadBytes(db);
    // SQLite numbers pages from 1, so with the default 4096-byte page, page n starts at
    // (n-1)×4096. For root 2, bytes 4096 to 8191 are filled with 0xA5.
    bytes.replace(static_cast<std::size_t>((root - 1) * 4096), 4096, 4096, '\xA5');
    test::WriteBytes(db, bytes);
    // This stands in for an earlier good export that a failed export must not overwrite.
    test::WriteBytes(dir.File("backup.txt"), "a good export\r\n");

    // The export has to read the damaged table, so it fails before it touches the existing backup
    // file.
    const test::TRun exported = test::Cli({"db", "--db", db, "export", dir.File("backup.txt")});
    EXPECT_EQ(exported.Code, 1);
    EXPECT_NE(exported.Err.find("数据库文件已损坏"), std::string::npos) << exported.Err;
    EXPECT_EQ(test::ReadBytes(dir.File("backup.txt")), "a good export\r\n");
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"db", "--db", db, "issues"}, {"history", "--db", db, "--id", "501", "--item", "进球和值"}}) {
        const test::TRun run = test::Cli(args);
        EXPECT_EQ(run.Code, 1) << args[3];
        EXPECT_NE(run.Err.find("数据库文件已损坏"), std::string::npos) << run.Err;
        EXPECT_NE(run.Err.find("恢复方法"), std::string::npos) << run.Err;
    }
    const test::TRun check = test::Cli({"db", "--db", db, "check"});
    EXPECT_EQ(check.Code, 1);
    EXPECT_NE(check.Err.find("恢复方法"), std::string::npos) << check.Err;
}

// Names and issue numbers reach the database from the network; whatever a
// command prints of them passes one filter: no escape sequence reaches the
// terminal, tabs and line feeds stay.
TEST(DbCommandsTest, StoredTextIsPrintedWithoutControlCharacters) {
    test::TTempDir dir;
    const std::string db = dir.File("qdg.db");
    {
        TdmLottery dm;
        // OpenDatabase on a new path leaves FL_Issue and FL_MediaCommend ready, so the rows go in
        // without a script.
        ASSERT_TRUE(dm.OpenDatabase(db));
        // The literal is split before 001 because a \x escape would otherwise swallow the
        // following hex digits into one character.
        ASSERT_TRUE(dm.Exec("INSERT INTO FL_Issue (LotIssue, Result) VALUES (?, '01230123')",
                            {std::string("2025\x1b[2J\x1b]0;x\x07"
                                         "001")}));
        // \xc2\x9b is a two-byte UTF-8 C1 control. It is split from 31m for the same hex-escape
        // reason.
        ASSERT_TRUE(dm.Exec("INSERT INTO FL_MediaCommend (LotIssue, MediaName, Commend) VALUES ('1', ?, '0')",
                            {std::string("M\xc2\x9b"
                                         "31m\r\x1b[1A")}));
    }
    const test::TRun issues = test::Cli({"db", "--db", db, "issues"});
    // ESC and BEL each become one "?" while the printable text around them is kept. The missing
    // EndTime prints as "-".
    EXPECT_EQ(issues.Out, "2025?[2J?]0;x?001 - 01230123\n");
    const test::TRun media = test::Cli({"db", "--db", db, "media", "1"});
    // The two-byte C1 character becomes a single "?", as do the carriage return and the ESC. The
    // empty MatchNum leaves a trailing space.
    EXPECT_EQ(media.Out, "M?31m??[1A 0 \n");
    // The failing path carries an ESC into the error message, which must still reach stderr
    // without it.
    const test::TRun missing = test::Cli({"db", "--db", db, "export", dir.File("no/such/dir/\x1b[2J.txt")});
    EXPECT_EQ(missing.Err.find('\x1b'), std::string::npos) << missing.Err;
}

} // namespace
} // namespace qdg::cli
