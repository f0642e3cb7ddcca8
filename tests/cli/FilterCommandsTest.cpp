#include "cli/CliApp.h"
#include "support/CliRun.h"

#include "core/Encoding.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <sstream>

namespace qdg::cli {
namespace {

using test::Cli;
using test::TRun;

const char* kProject = "[投注]\r\n彩票期号=2026150\r\n投注复式=310,32,0,31,01,12,3,03\r\n投注方式=全排列\r\n\r\n"
                       "[过滤]\r\n常用过滤=进0球个数:1~4;断点数:4~7;\r\n"
                       "号码和值过滤=K|进球和值:YnYnYnYn:0~6\r\n"
                       "[容错]\r\n高级过滤=\r\n总容错=N|0-4\r\n";

TEST(FilterCommandsTest, RunGivesWhatGenerateThenFilterGives) {
    test::TTempDir dir;
    const std::string project = dir.File("p.zcp");
    test::WriteBytes(project, Utf8ToGb(kProject));

    TRun run = Cli({"run", project, dir.File("run.txt")});
    ASSERT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out.substr(0, 3), "96\n");
    EXPECT_NE(run.Out.find("过滤前为：96 注。\n过滤后为："), std::string::npos);

    ASSERT_EQ(Cli({"generate", "--chip", "310,32,0,31,01,12,3,03", dir.File("gen.zsf")}).Code, 0);
    TRun filter = Cli({"filter", "--project", project, dir.File("gen.zsf"), dir.File("kept.txt"), "--removed",
                       dir.File("removed.txt")});
    ASSERT_EQ(filter.Code, 0) << filter.Err;
    EXPECT_EQ(run.Out.substr(3), filter.Out);
    EXPECT_EQ(test::ReadBytes(dir.File("kept.txt")), test::ReadBytes(dir.File("run.txt")));
    EXPECT_FALSE(test::ReadBytes(dir.File("removed.txt")).empty());
}

TEST(FilterCommandsTest, ExplainShowsEveryCondition) {
    test::TTempDir dir;
    const std::string project = dir.File("p.zcp");
    test::WriteBytes(project, Utf8ToGb(kProject));
    TRun r = Cli({"explain", "--project", project, "33030130"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_EQ(r.Out, "常用过滤\n进0球个数:1~4\t3\t0\n断点数:4~7\t6\t0\noutcome\t0\n"
                     "号码和值过滤\nK|进球和值:YnYnYnYn:0~6\t6\t0\noutcome\t0\nkeep\n");
    TRun removed = Cli({"explain", "--project", project, "33333333"});
    EXPECT_EQ(removed.Out.substr(removed.Out.size() - 7), "remove\n");
    EXPECT_EQ(Cli({"explain", "--project", project, "3333"}).Code, 1);
}

TEST(FilterCommandsTest, UnpreparedFilterStopsWithoutWriting) {
    test::TTempDir dir;
    test::WriteBytes(dir.File("bad.zcp"), Utf8ToGb("[过滤]\r\n号码和值过滤=进球和值:YYYYYYYY:x~6\r\n"));
    ASSERT_EQ(Cli({"generate", "--chip", "310,32,0,31,01,12,3,03", dir.File("gen.zsf")}).Code, 0);
    TRun r = Cli({"filter", "--project", dir.File("bad.zcp"), dir.File("gen.zsf"), dir.File("out.txt")});
    EXPECT_EQ(r.Code, 1);
    EXPECT_EQ(r.Err, "号码和值过滤 过滤条件设置错误\n");
    EXPECT_EQ(test::ReadBytes(dir.File("out.txt")), "");
    EXPECT_EQ(Cli({"filter", "--project", dir.File("none.zcp"), dir.File("gen.zsf"), dir.File("o.txt")}).Code, 1);
}

} // namespace
} // namespace qdg::cli
