/*
 * Drives the command-line bet commands (generate, stat, convert, expand-file, combine, sort and
 * shrink) through test::Cli and checks exit codes, printed counts, written files and error texts.
 * For each test, the fixture points QDG_APP_DIR at a fresh temporary directory. The free shrink
 * looks there for its Matrix library, so a test can first see it fail and then write the library
 * itself.
 */
#include "cli/CliApp.h"
#include "support/CliRun.h"

#include "bets/MatrixFile.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace qdg::cli {
namespace {

using test::Cli;
using test::TRun;

class BetCommandsTest : public ::testing::Test {
protected:
    // The variable is overwritten on set up and removed on tear down, so no other test sees a
    // directory that no longer exists.
    void SetUp() override { ::setenv("QDG_APP_DIR", dir.Path().c_str(), 1); }
    void TearDown() override { ::unsetenv("QDG_APP_DIR"); }
    std::string F(const char* name) { return dir.File(name); }
    test::TTempDir dir;
};

// A damaged result file is refused with the program's message, exit 1.
TEST_F(BetCommandsTest, DamagedFilesAreRefused) {
    // Three hundred bytes of 0xA7 make no valid stream. The refusal names the file, and no output
    // is written.
    test::WriteBytes(F("noise.zsf"), std::string(300, '\xA7'));
    TRun r = Cli({"convert", F("noise.zsf"), F("out.txt")});
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Err, "对不起，打开文件失败！\n文件格式错误或文件已损坏！ (" + F("noise.zsf") + ")\n");
    EXPECT_FALSE(std::filesystem::exists(F("out.txt")));
}

TEST_F(BetCommandsTest, GenerateStatConvertExpandCombine) {
    // The chip has 3, 2, 1, 2, 2, 2, 1 and 2 codes per position, so it yields 3 × 2 × 1 × 2 × 2 ×
    // 2 × 1 × 2 = 96 bets.
    TRun gen = Cli({"generate", "--chip", "310,32,0,31,01,12,3,03", F("all.zsf")});
    ASSERT_EQ(gen.Code, 0) << gen.Err;
    EXPECT_EQ(gen.Out, "96\n");
    EXPECT_EQ(Cli({"stat", F("all.zsf")}).Out, "ChipTotal=96\nRecCount=64\nRecSize=8\nFsCount=64\n");

    TRun exp = Cli({"expand-file", F("all.zsf"), F("singles.txt")});
    EXPECT_EQ(exp.Out, "ChipTotal=96\nRecCount=96\n");
    // Expanding gives one record per single bet. Combining the 96 merges them back into one
    // compound record whose positions list their codes in ascending order.
    TRun comb = Cli({"combine", F("singles.txt"), F("combined.zsf")});
    EXPECT_EQ(comb.Out, "ChipTotal=96\nRecCount=1\n");
    EXPECT_EQ(Cli({"convert", F("combined.zsf"), F("combined.txt")}).Out, "96\n");
    EXPECT_EQ(test::ReadBytes(F("combined.txt")), "(013)(23)0(13)(01)(12)3(03)\r\n");

    TRun sorted = Cli({"sort", "--tag", "22", F("all.zsf"), F("sorted.txt")});
    EXPECT_EQ(sorted.Code, 0);
    // Only the first line is checked: 11 characters plus CRLF.
    EXPECT_EQ(test::ReadBytes(F("sorted.txt")).substr(0, 13), "(01)2011233\r\n");

    // In this mode with --set 8-8, exactly one bet results.
    TRun dantuo = Cli({"generate", "--chip", "0(12)2(01)32(23)(02)", "--mode", "普通胆拖", "--set", "8-8", F("d.txt")});
    EXPECT_EQ(dantuo.Out, "1\n");
    EXPECT_EQ(test::ReadBytes(F("d.txt")), "01203220\r\n");
}

// The odds sorts read the named issue's odds from the database, as the window's do.
TEST_F(BetCommandsTest, SortsByAnIssuesOdds) {
    std::string first, uniform;
    for (int h = 0; h < 4; ++h)
        for (int a = 0; a < 4; ++a) {
            const std::string cell = std::to_string(h) + ":" + std::to_string(a) + "-";
            // The first match's score cells have odds of 10h + a + 2 and the other matches a
            // uniform 20. The issue is stored with an empty result.
            first += cell + std::to_string(10 * h + a + 2) + ",";
            uniform += cell + "20,";
        }
    test::WriteBytes(F("s.sql"), "INSERT INTO FL_Issue (LotIssue, Result) VALUES ('2026001', '')\n"
                                 "INSERT INTO FL_Bet310 (LotIssue, BetScore) VALUES ('2026001', '" +
                                     first + ";" + uniform + ";" + uniform + ";" + uniform + "')\n");
    ASSERT_EQ(Cli({"db", "--db", F("q.db"), "exec-script", F("s.sql")}).Code, 0);
    test::WriteBytes(F("r.txt"), "30000000\r\n00000000\r\n10000000\r\n");
    // The first match's score decides: 0:0 at 2, 1:0 at 12, 3:0 at 32.
    TRun up = Cli({"sort", "--tag", "3", "--issue", "2026001", "--db", F("q.db"), F("r.txt"), F("up.txt")});
    ASSERT_EQ(up.Code, 0) << up.Err;
    EXPECT_EQ(test::ReadBytes(F("up.txt")), "00000000\r\n10000000\r\n30000000\r\n");
    // Tag 3 sorts by rising odds of the first match's score, and tag 4 by falling odds.
    ASSERT_EQ(Cli({"sort", "--tag", "4", "--issue", "2026001", "--db", F("q.db"), F("r.txt"), F("down.txt")}).Code, 0);
    EXPECT_EQ(test::ReadBytes(F("down.txt")), "30000000\r\n10000000\r\n00000000\r\n");
    // Goal odds the issue does not have, or no issue named: refused with the reason.
    TRun none = Cli({"sort", "--tag", "7", "--issue", "2026001", "--db", F("q.db"), F("r.txt"), F("x.txt")});
    // Tag 7 needs goal-count odds that this issue lacks. A sort by odds with no --issue is
    // refused, naming the flag.
    EXPECT_EQ(none.Code, 1);
    EXPECT_NE(none.Err.find("没有完整的进球数赔率"), std::string::npos) << none.Err;
    EXPECT_NE(Cli({"sort", "--tag", "3", F("r.txt"), F("x.txt")}).Err.find("--issue"), std::string::npos);
}

TEST_F(BetCommandsTest, ShrinkPrintsTheCountsBeforeAndAfter) {
    // Four, four and two codes give 4 × 4 × 2 = 32 bets, and code 8 leaves one.
    ASSERT_EQ(Cli({"generate", "--chip", "0123,0123,01,0,0,0,0,0", F("r.zsf")}).Code, 0);
    TRun r = Cli({"shrink", "--code", "8", F("r.zsf"), F("s.txt")});
    EXPECT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "缩水处理前：32 注\n缩水处理后：1 注\n");

    // The free shrink needs the matrix library beside the program.
    TRun missing = Cli({"shrink", "--code", "101", F("r.zsf"), F("f.txt")});
    EXPECT_EQ(missing.Code, 1);
    EXPECT_EQ(missing.Err, "对不起，缩水处理失败，可能缩水矩阵库错误！\n");
    // A failed shrink writes no output file.
    EXPECT_FALSE(std::filesystem::exists(F("f.txt")));

    std::filesystem::create_directories(F("Matrix"));
    // A minimal library written with matrix::Encode is enough for the free shrink of these two
    // bets to reduce them to one.
    matrix::TLibrary lib;
    lib[2] = {0b01, 0b10};
    test::WriteBytes(F("Matrix/yxb.dll"), matrix::Encode(lib));
    ASSERT_EQ(Cli({"generate", "--chip", "01,0,0,0,0,0,0,0", F("two.txt")}).Code, 0);
    EXPECT_EQ(Cli({"shrink", "--code", "101", F("two.txt"), F("f.txt")}).Out, "缩水处理前：2 注\n缩水处理后：1 注\n");
    TRun std = Cli({"generate", "--chip", "01,0,0,0,0,0,0,0", "--mode", "标准缩水", "--set", "中8保7", F("m.txt")});
    EXPECT_EQ(std.Out, "2\n");

    // The smallest shrink keeps to the set unless told otherwise, and says what lies outside it.
    test::WriteBytes(F("ring.txt"), "10000000\n01000000\n00100000\n00010000\n00001000\n00000100\n00000010\n00000001\n");
    // Without --any, the ring stays at 8; with it, one bet outside the set covers all of them.
    // --any together with --within-set is refused.
    EXPECT_EQ(Cli({"shrink", "--code", "201", "--seconds", "0.3", F("ring.txt"), F("w.txt")}).Out,
              "缩水处理前：8 注\n缩水处理后：8 注\n最少注数缩水：8 注（下界 8 注）\n");
    EXPECT_EQ(Cli({"shrink", "--code", "201", "--any", "--seconds", "0.3", F("ring.txt"), F("a.txt")}).Out,
              "缩水处理前：8 注\n缩水处理后：1 注\n最少注数缩水：1 注（下界 1 注），其中 1 注不在过滤后的投注中\n");
    EXPECT_EQ(Cli({"shrink", "--code", "201", "--any", "--within-set", F("ring.txt"), F("b.txt")}).Code, 1);
}

TEST_F(BetCommandsTest, UserErrors) {
    ASSERT_EQ(Cli({"generate", "--chip", "01,0,0,0,0,0,0,0", F("in.txt")}).Code, 0);
    // Each call must exit 1 with a non-empty error; args[0] names the command in a failure
    // message.
    const std::vector<std::vector<std::string>> bad = {
        {"convert", F("missing.zsf"), F("x.txt")},
        {"stat", F("missing.zsf")},
        {"generate", "--chip", "0(12)", F("x.txt")},
        {"generate", "--chip", "0,1,1,1,1,1,1,1", "--mode", "标准缩水", "--set", "中8保7", F("x.txt")},
        {"generate", "--chip", "0,1,1,1,1,1,1,1", "--mode", "nosuch", F("x.txt")},
        {"shrink", "--code", "50", F("x.txt"), F("y.txt")},
        {"sort", "--tag", "24", F("x.txt"), F("y.txt")},
        // A search budget that is no finite 0.1-3600 seconds (NaN passed every range check).
        {"shrink", "--code", "201", "--seconds", "nan", F("in.txt"), F("y.txt")},
        {"shrink", "--code", "201", "--seconds", "inf", F("in.txt"), F("y.txt")},
        {"shrink", "--code", "201", "--seconds", "1e300", F("in.txt"), F("y.txt")},
        {"shrink", "--code", "201", "--seconds", "-1", F("in.txt"), F("y.txt")},
    };
    for (const auto& args : bad) {
        TRun r = Cli(args);
        EXPECT_EQ(r.Code, 1) << args[0] << " " << r.Out;
        EXPECT_FALSE(r.Err.empty()) << args[0];
    }
    // A one-byte file is too short for a stream. stat reports it plainly, and convert reports it
    // with the program's open-failure text.
    test::WriteBytes(F("short.zsf"), "x");
    EXPECT_NE(Cli({"stat", F("short.zsf")}).Err.find("not a stream file"), std::string::npos);
    EXPECT_NE(Cli({"convert", F("short.zsf"), F("y.txt")}).Err.find("打开文件失败"), std::string::npos);
}

} // namespace
} // namespace qdg::cli
