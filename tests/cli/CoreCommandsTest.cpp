/*
 * Runs the command line on in-memory arguments and checks the exact stdout, stderr and exit code
 * of the parsing commands (info, check, expand, indicators, input), of help and of unknown or
 * missing commands.
 */
#include "cli/CliApp.h"
#include "support/CliRun.h"

#include <gtest/gtest.h>
#include <sstream>

namespace qdg::cli {
namespace {

using test::Cli;
using test::TRun;

TEST(CoreCommandsTest, InfoPrintsBothFormsAndTheCount) {
    // The choice counts 3,2,1,2,2,2,1,2 add up to 15 numbers and multiply to 96 bets. The first
    // form lists each group's digits in ascending order, while input keeps them in the order
    // typed.
    TRun r = Cli({"info", "310,32,0,31,01,12,3,03"});
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out, "(013)(23)0(13)(01)(12)3(03)\n013,23,0,13,01,12,3,03\n选号个数 15，共 96 注\n");
}

TEST(CoreCommandsTest, CheckReportsOnStderr) {
    // The first form has eight matches and passes. The second has seven, which is reported on
    // stderr only, with exit 1.
    EXPECT_EQ(Cli({"check", "0(102)2(01)32(23)(02)"}).Code, 0);
    TRun bad = Cli({"check", "0(12)2(01)32(23)"});
    EXPECT_EQ(bad.Code, 1);
    EXPECT_EQ(bad.Out, "");
    EXPECT_EQ(bad.Err, "0(12)2(01)32(23) 包含 7 场比赛结果！\n");
}

TEST(CoreCommandsTest, ExpandPrintsSingleBetsInOrder) {
    TRun r = Cli({"expand", "(01)0(23)00000"});
    EXPECT_EQ(r.Code, 0);
    // (01) times (23) gives 2×2 = 4 bets, with the first match varying slowest.
    EXPECT_EQ(r.Out, "00200000\n00300000\n10200000\n10300000\n");
    EXPECT_EQ(Cli({"expand", "01,0,23,0,0,0,0,0"}).Out, r.Out);
    TRun bad = Cli({"expand", "0()2(01)322(02)"});
    EXPECT_EQ(bad.Code, 1);
    EXPECT_NE(bad.Err.find("中第 2 场结果"), std::string::npos);
}

TEST(CoreCommandsTest, IndicatorsOfASingleBet) {
    TRun r = Cli({"indicators", "21331203"});
    EXPECT_EQ(r.Code, 0);
    EXPECT_EQ(r.Out.substr(0, r.Out.find('\n')), "1 进0球个数=1");
    // 15 is the sum of all eight digits, 2+1+3+3+1+2+0+3. With --sel YYYY the sum is 9, which is
    // the first four digits alone.
    EXPECT_NE(r.Out.find("\n21 进球和值=15\n"), std::string::npos);
    EXPECT_NE(r.Out.find("\n15 胜场数=2\n"), std::string::npos) << "all four matches: 2:1 and 3:3 are wins";
    TRun sel = Cli({"indicators", "21331203", "--sel", "YYYY"});
    EXPECT_NE(sel.Out.find("\n15 胜场数=2\n"), std::string::npos);
    EXPECT_NE(sel.Out.find("\n21 进球和值=9\n"), std::string::npos);
    // A bet that is too short, one with a digit above 3, and one with a multi-choice group are
    // each refused.
    for (const char* bad : {"2133120", "21331204", "(01)000000"}) {
        TRun b = Cli({"indicators", bad});
        EXPECT_EQ(b.Code, 1) << bad;
        EXPECT_NE(b.Err.find("not a single bet"), std::string::npos);
    }
}

TEST(CoreCommandsTest, InputAndHelp) {
    EXPECT_EQ(Cli({"input", "310,32,0,31,01,12,3,03"}).Out, "(310)(32)0(31)(01)(12)3(03)\n");
    TRun help = Cli({"--help"});
    EXPECT_EQ(help.Code, 0);
    EXPECT_NE(help.Out.find("indicators"), std::string::npos);
    TRun subHelp = Cli({"indicators", "--help"});
    EXPECT_EQ(subHelp.Code, 0);
    EXPECT_NE(subHelp.Out.find("--sel"), std::string::npos);
    EXPECT_EQ(Cli({"nosuch"}).Code, 1);
    EXPECT_EQ(Cli({}).Code, 1);
}

} // namespace
} // namespace qdg::cli
