#include "filters/FilterRun.h"

#include "filters/CommFilter.h"
#include "filters/GroupFilter.h"
#include "support/StreamHelpers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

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

// The command line's run writes straight to its files; what it writes is what
// the split and a save of both streams write, byte for byte, on every path:
// bet by bet (few bets), the verdict table (many, with repeats), compound
// records, and a record that is no set of single bets.
TEST(FilterRunTest, StraightToFilesWritesWhatTheSplitAndSaveWrite) {
    test::TTempDir dir;
    const std::vector<std::vector<const char*>> inputs = {
        {"(0123)(0123)00000(0123)"},
        {"(0123)(0123)(0123)(0123)(0123)(0123)0(01)", "(0123)(0123)(0123)(0123)(0123)(0123)0(01)", "33333333"},
        {"(0123)(0123)(0123)(0123)(0123)(0123)(01)0", "1111111(23)"},
    };
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        TFilterFactory chain;
        chain.GetFilter("常用过滤")->Settings = "进0球个数:2~8;进球和值:3~14;";
        chain.GetFilter("号码和值过滤")->Settings = "进球和值:YnYnYnYn:0~4";
        ASSERT_TRUE(chain.PrepareAll());
        TChipStream source(TBlockFile::InMemory());
        for (const char* text : inputs[i])
            ASSERT_TRUE(source.AddText(text));
        if (i == 2) {
            // A damaged record: two codes at one place though the header says every record is single.
            ASSERT_TRUE(source.ExpandChips());
            TArrBinChipF records = test::All(source);
            records[5][3] = 0x03;
            ASSERT_TRUE(source.WriteAll(records, -1));
        }
        // Header bytes another tool reserved travel with the kept bets on both paths.
        const std::string input = dir.File("in" + std::to_string(i) + ".zsf");
        ASSERT_TRUE(source.SaveToFile(input));
        std::string bytes = test::ReadBytes(input);
        bytes[20] = 'Q';
        test::WriteBytes(input, bytes);
        ASSERT_TRUE(source.LoadFromFile(input));
        ASSERT_EQ(source.Header().Reserved[4], 'Q');
        for (const char* ext : {".zsf", ".txt"}) {
            const std::string tag = std::to_string(i) + ext;
            // The split in place and the save of both streams.
            TChipStream stream(TBlockFile::InMemory()), removed(TBlockFile::InMemory());
            ASSERT_TRUE(stream.LoadFromFile(input));
            const TFilterRunResult split = SplitStream(stream, chain, removed, "x");
            ASSERT_TRUE(split.Completed) << tag;
            ASSERT_TRUE(TChipStream::SaveTogether({{&removed, dir.File("r1" + tag)}, {&stream, dir.File("k1" + tag)}},
                                                  TFileSystem::Real()));
            // Straight to the files.
            const TFilterRunResult straight =
                FilterToFiles(source, TBetJudge{&chain, nullptr, ""}, dir.File("k2" + tag), dir.File("r2" + tag), "x",
                              TFileSystem::Real());
            ASSERT_TRUE(straight.Completed) << tag << " " << straight.Text;
            EXPECT_EQ(straight.Kept, split.Kept) << tag;
            EXPECT_EQ(straight.Removed, split.Removed) << tag;
            EXPECT_EQ(straight.Text, split.Text) << tag;
            EXPECT_GT(split.Kept, 0) << tag;
            EXPECT_GT(split.Removed, 0) << tag;
            EXPECT_EQ(test::ReadBytes(dir.File("k2" + tag)), test::ReadBytes(dir.File("k1" + tag))) << tag;
            EXPECT_EQ(test::ReadBytes(dir.File("r2" + tag)), test::ReadBytes(dir.File("r1" + tag))) << tag;
            if (std::string(ext) == ".zsf") {
                // The kept stream carries the reserved bytes on; the removed one starts clean.
                EXPECT_EQ(test::ReadBytes(dir.File("k2" + tag))[20], 'Q') << tag;
                EXPECT_EQ(test::ReadBytes(dir.File("r2" + tag))[20], '\0') << tag;
            }
            // One step per bet and file written: twice the bets with a removed file, once without.
            TSilentProgress progress;
            ASSERT_TRUE(FilterToFiles(source, TBetJudge{&chain, nullptr, ""}, dir.File("k3" + tag),
                                      dir.File("r3" + tag), "x", TFileSystem::Real(), &progress)
                            .Completed);
            const std::int64_t bets = straight.Kept + straight.Removed;
            EXPECT_EQ(progress.Max(), 2 * bets) << tag;
            EXPECT_EQ(progress.GetPos(), progress.Max()) << tag;
            ASSERT_TRUE(FilterToFiles(source, TBetJudge{&chain, nullptr, ""}, dir.File("k4" + tag), "", "x",
                                      TFileSystem::Real(), &progress)
                            .Completed);
            EXPECT_EQ(progress.Max(), bets) << tag;
            EXPECT_EQ(progress.GetPos(), progress.Max()) << tag;
        }
    }
}

TEST(FilterRunTest, StraightToFilesLeavesTheFilesOnACancel) {
    test::TTempDir dir;
    TFilterFactory chain;
    chain.GetFilter("常用过滤")->Settings = "进0球个数:3~8;";
    ASSERT_TRUE(chain.PrepareAll());
    TChipStream source(TBlockFile::InMemory());
    ASSERT_TRUE(source.AddText("(0123)(0123)(0123)(0123)(0123)(0123)0(01)"));
    ASSERT_TRUE(source.AddText("(0123)(0123)(0123)(0123)(0123)(0123)1(01)"));
    test::WriteBytes(dir.File("kept.zsf"), "old kept");
    test::WriteBytes(dir.File("removed.txt"), "old removed");
    // In the middle of the kept bets, after the removed file was written whole.
    test::TCancelAt cancel(2 * 8192 + 100); // 16,384 bets: removed ones first, then the kept ones
    const TFilterRunResult r = FilterToFiles(source, TBetJudge{&chain, nullptr, ""}, dir.File("kept.zsf"),
                                             dir.File("removed.txt"), "x", TFileSystem::Real(), &cancel);
    EXPECT_TRUE(r.Cancelled);
    EXPECT_FALSE(r.Completed);
    EXPECT_EQ(r.Text, kRunCancelled);
    EXPECT_EQ(test::ReadBytes(dir.File("kept.zsf")), "old kept");
    EXPECT_EQ(test::ReadBytes(dir.File("removed.txt")), "old removed");
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path()))
        ++files;
    EXPECT_EQ(files, 2) << "no scratch file is left";
}

} // namespace
} // namespace qdg
