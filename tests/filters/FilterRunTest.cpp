#include "filters/FilterRun.h"

#include "filters/CommFilter.h"
#include "support/StreamHelpers.h"

#include <gtest/gtest.h>

namespace qdg {
namespace {

struct TRun {
    TChipStream Stream{TBlockFile::InMemory()};
    TChipStream Removed{TBlockFile::InMemory()};
    TFilterFactory Chain;

    explicit TRun(const char* compound, const char* common = "进0球个数:2~8;") {
        if (*compound) {
            EXPECT_TRUE(Stream.AddText(compound));
        }
        if (*common) Chain.GetFilter("常用过滤")->Settings = common;
    }
};

TEST(FilterRunTest, SplitsIntoKeptAndRemoved) {
    TRun run("(0123)(0123)00000(0123)");
    TFilterRunResult r = RunFilter(run.Stream, run.Chain, run.Removed, "64");
    ASSERT_TRUE(r.Completed);
    // Five positions are fixed at 0: every bet has at least two zeros.
    EXPECT_EQ(r.Kept + r.Removed, 64);
    EXPECT_EQ(run.Stream.ChipTotal(), r.Kept);
    EXPECT_EQ(run.Stream.FsCount(), 0);
    EXPECT_EQ(r.Text, "过滤前为：64 注。\r\n过滤后为：64 注。\r\n\r\n特别提醒：\r\n使用过滤功能后将不能保证您中奖,"
                      "\r\n投注结果是否中奖将取决于你的过滤条件！");

    TRun strict("(0123)(0123)(0123)00000", "进0球个数:7~8;");
    r = RunFilter(strict.Stream, strict.Chain, strict.Removed, "64");
    EXPECT_EQ(r.Kept, 10); // 000 plus the 9 bets with one non-zero among the three
    EXPECT_EQ(r.Removed, 54);
    for (const std::string& t : test::Texts(strict.Removed))
        EXPECT_LT(std::count(t.begin(), t.end(), '0'), 7) << t;

    TRun none("33333333", "进0球个数:1~8;");
    r = RunFilter(none.Stream, none.Chain, none.Removed, "1");
    EXPECT_EQ(r.Kept, 0);
    EXPECT_NE(r.Text.find("特别提醒：请检查您的过滤条件设置是否正确！"), std::string::npos);
}

TEST(FilterRunTest, ChecksBeforeTheSplit) {
    TRun empty("");
    EXPECT_EQ(RunFilter(empty.Stream, empty.Chain, empty.Removed, "0").Text, kRunNoBets);
    TRun noFilters("00000000", "");
    EXPECT_EQ(RunFilter(noFilters.Stream, noFilters.Chain, noFilters.Removed, "1").Text, kRunNoFilters);
    TRun bad("00000000");
    bad.Chain.GetFilter("冷门过滤")->Settings = "x";
    TFilterRunResult r = RunFilter(bad.Stream, bad.Chain, bad.Removed, "1");
    EXPECT_EQ(r.Text, kRunPrepareFailed);
    EXPECT_EQ(bad.Stream.RecCount(), 1);
}

TEST(FilterRunTest, CancelledRunLeavesTheBetsAsTheyWere) {
    // 2049 bets are judged one by one, 8193 through the verdict of every bet.
    for (const char* compound : {"(0123)(0123)(0123)(0123)(0123)0(01)0", "(0123)(0123)(0123)(0123)(0123)(0123)0(01)"}) {
        TRun run(compound, "进0球个数:3~8;");
        EXPECT_TRUE(run.Stream.AddText("11111111"));
        const stream::THeader header = run.Stream.Header();
        const TArrBinChipF records = test::All(run.Stream);
        test::TCancelAt cancel(1500); // after the expansion, in the middle of the split
        TFilterRunResult r = RunFilter(run.Stream, run.Chain, run.Removed, "0", &cancel);
        EXPECT_TRUE(r.Cancelled) << compound;
        EXPECT_EQ(r.Text, kRunCancelled);
        EXPECT_EQ(test::All(run.Stream), records);
        EXPECT_EQ(run.Stream.ChipTotal(), header.ChipTotal);
        EXPECT_EQ(run.Stream.FsCount(), header.FsCount);
        EXPECT_EQ(run.Removed.RecCount(), 0);
    }
    // A cancel after the first chunk of 8,192 bets, when removed bets were written already: they go too.
    TRun late("(0123)(0123)(0123)(0123)(0123)(0123)0(01)", "进0球个数:3~8;");
    ASSERT_TRUE(late.Stream.AddText("(0123)(0123)(0123)(0123)(0123)(0123)1(01)")); // a second chunk of 8,192
    const TArrBinChipF records = test::All(late.Stream);
    test::TCancelAt cancel(9000);
    const TFilterRunResult r = RunFilter(late.Stream, late.Chain, late.Removed, "0", &cancel);
    ASSERT_TRUE(r.Cancelled);
    EXPECT_EQ(test::All(late.Stream), records);
    EXPECT_EQ(late.Removed.RecCount(), 0);
    EXPECT_EQ(late.Removed.ChipTotal(), 0);
}

// A full disk during a run used to go unreported, leaving a short result.
TEST(FilterRunTest, FullDiskIsReportedAndTheBetsStay) {
    for (TSplitPath path : {TSplitPath::PerBet, TSplitPath::WholeSet}) {
        TChipStream stream(TBlockFile::InMemory());
        EXPECT_TRUE(stream.AddText("(0123)(0123)(0123)(0123)(0123)000"));
        const TArrBinChipF records = test::All(stream);
        const stream::THeader header = stream.Header();
        // Room for the header and 100 removed bets only.
        TChipStream removed(std::make_unique<test::TSmallDisk>(32 + 100 * 8));
        TFilterFactory chain;
        chain.GetFilter("常用过滤")->Settings = "进0球个数:7~8;";
        ASSERT_TRUE(chain.PrepareAll());
        TFilterRunResult r = SplitStream(stream, chain, removed, "1024", nullptr, path);
        EXPECT_FALSE(r.Completed);
        EXPECT_FALSE(r.Status);
        EXPECT_NE(r.Text.find(kRunWriteFailed), std::string::npos);
        EXPECT_NE(r.Text.find("No space left on device"), std::string::npos) << r.Text;
        EXPECT_EQ(test::All(stream), records);
        EXPECT_EQ(stream.ChipTotal(), header.ChipTotal);
        EXPECT_EQ(stream.FsCount(), header.FsCount);
    }
}

} // namespace
} // namespace qdg
