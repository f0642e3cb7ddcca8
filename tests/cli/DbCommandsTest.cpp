#include "cli/CliApp.h"

#include "support/CliRun.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace qdg::cli {
namespace {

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
        EXPECT_EQ(run.Code, 1) << args[0] << " " << args[3];
        EXPECT_NE(run.Err.find("没有数据库"), std::string::npos) << run.Err;
        EXPECT_FALSE(std::filesystem::exists(db)) << args[0] << " " << args[3];
    }
}

TEST(DbCommandsTest, ScriptIssuesOddsAndMedia) {
    test::TTempDir dir;
    const std::string db = dir.File("qdg.db");
    EXPECT_EQ(Out({"db", "init", "--db", db}), "ok\n");
    test::WriteBytes(dir.File("s.sql"),
                     "-- sample\n"
                     "INSERT INTO FL_Issue (LotIssue, EndTime, Result) VALUES ('2026001', '2026-01-02', '01230123')\n"
                     "INSERT INTO FL_Issue (LotIssue, EndTime) VALUES ('2026002', #2026-01-09#)\n"
                     "INSERT INTO FL_Bet310 (LotIssue, Bet310, BetScore, BetJqs) VALUES ('2026001', '1#2#3', '1:0-7', "
                     "'1,2,3,4')\n"
                     "INSERT INTO FL_MediaCommend (LotIssue, MediaName, Commend, MatchNum) VALUES ('2026001', '样例A', "
                     "'01230123', 8)\n");
    EXPECT_EQ(Out({"db", "--db", db, "exec-script", dir.File("s.sql")}), "4\n");
    EXPECT_EQ(Out({"db", "issues", "--db", db}), "2026002 2026-01-09 \n2026001 2026-01-02 01230123\n");
    EXPECT_EQ(Out({"db", "odds", "2026001", "--db", db}), "1#2#3\n1:0-7\n1,2,3,4\n");
    EXPECT_EQ(Out({"db", "media", "2026001", "--db", db}), "样例A 01230123 8\n");
    int code = 0;
    Out({"db", "exec-script", dir.File("missing.sql"), "--db", db}, &code);
    EXPECT_EQ(code, 1);

    // Failed lines are listed by number and make the exit code 1; the count
    // is what was stored.
    test::WriteBytes(dir.File("bad.sql"), "INSERT INTO FL_Issue (LotIssue) VALUES ('2026003')\nROLLBACK\n"
                                          "INSERT INTO nosuch VALUES (1)\n");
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
    EXPECT_EQ(Out({"db", "--db", a, "export", dir.File("codes.txt"), "--codes-only"}), "records written: 1\n");
    EXPECT_EQ(test::ReadBytes(dir.File("codes.txt")), "01230123\r\n");
    EXPECT_EQ(Out({"db", "--db", b, "import", dir.File("rec.txt")}), "records imported: 2\nalready stored: 0\n");
    EXPECT_EQ(Out({"db", "issues", "--db", b}), Out({"db", "issues", "--db", a}));

    test::WriteBytes(dir.File("bad.txt"), "[x]\r\n2026003  2026-01-16\r\n2026004  2026-01-23  0123\r\n");
    test::TRun bad = test::Cli({"db", "--db", b, "import", dir.File("bad.txt")});
    EXPECT_EQ(bad.Code, 1);
    EXPECT_NE(bad.Err.find("第 3 行"), std::string::npos) << bad.Err;
    EXPECT_EQ(Out({"db", "issues", "--db", b}).substr(0, 8), "2026002 ") << "nothing of the file was stored";
}

} // namespace
} // namespace qdg::cli
