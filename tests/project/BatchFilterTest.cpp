// Batch filtering: batch files, the batch decision, runs over projects and
// over batch files.
#include "project/BatchFilter.h"
#include "support/StreamHelpers.h"

#include "core/Encoding.h"
#include "filters/FilterRun.h"
#include "support/Mutations.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <tuple>

namespace qdg {
namespace {

// Project k removes the bets whose position k + 1 is 0.
std::string Project(const test::TTempDir& dir, int k) {
    // Eight wildcards, one per position; the '0' written at index k ties the D| condition to that
    // position, e.g. k = 2 gives "**0*****" and removes bets whose third code is 0.
    std::string pattern = "********";
    pattern[static_cast<std::size_t>(k)] = '0';
    // Each k maps to its own file p<k>.zcp in the temp folder, so the tests can name several
    // projects side by side.
    const std::string file = dir.File("p" + std::to_string(k) + ".zcp");
    // Project files are read as GB text with CR LF line ends, so the UTF-8 literal is converted
    // first; the [过滤] section holds the one filter.
    test::WriteBytes(file, Utf8ToGb("[过滤]\r\n定位过滤=D|" + pattern + "\r\n"));
    return file;
}

TEST(BatchFilterTest, BatchFilesRoundTripInEveryForm) {
    test::TTempDir dir;
    // The fields are tolerance on, tolerance minimum, tolerance maximum, then entries of path and
    // ticked flag, as the reads below confirm.
    TBatchList list{true, 1, 2, {{"/a/方案一.zcp", true}, {"/b/two.zcp", false}}};
    ASSERT_TRUE(list.Save(dir.File("l.zcb")));
    // The saved form is an E|min-max line, then one @ line per entry: a leading 1, the ticked flag
    // as 1 or 0, two --- fields and the path, all CR LF.
    EXPECT_EQ(GbToUtf8(test::ReadBytes(dir.File("l.zcb"))),
              "E|1-2\r\n@1 1 --- --- /a/方案一.zcp\r\n@1 0 --- --- /b/two.zcp\r\n");
    TBatchList back;
    ASSERT_TRUE(TBatchList::Load(dir.File("l.zcb"), back));
    EXPECT_TRUE(back.TolOn);
    EXPECT_EQ(back.TolMin, 1);
    EXPECT_EQ(back.TolMax, 2);
    ASSERT_EQ(back.Projects.size(), 2U);
    EXPECT_EQ(back.Projects[0].FileName, "/a/方案一.zcp");
    EXPECT_TRUE(back.Projects[0].Ticked);
    EXPECT_FALSE(back.Projects[1].Ticked);
    // The older "&" form and a bare path; no tolerance line.
    test::WriteBytes(dir.File("old.zcb"), "&1 1 /c/x.zcp\r\n/d/y.zcp\r\n");
    ASSERT_TRUE(TBatchList::Load(dir.File("old.zcb"), back));
    // Without an E| line the tolerance is off.
    EXPECT_FALSE(back.TolOn);
    ASSERT_EQ(back.Projects.size(), 2U);
    EXPECT_EQ(back.Projects[0].FileName, "/c/x.zcp");
    EXPECT_TRUE(back.Projects[0].Ticked);
    EXPECT_EQ(back.Projects[1].FileName, "/d/y.zcp");
    // A list file that does not exist is a failed load, not an empty list.
    EXPECT_FALSE(TBatchList::Load(dir.File("none.zcb"), back));
    // A damaged tolerance line refuses the list, naming it; nothing is read as "0-0" or as an entry.
    for (const char* tolerance : {"E|5-2", "E|-1-1", "E|0-1x", "E|one-two", "e|"}) {
        test::WriteBytes(dir.File("bad.zcb"), std::string(tolerance) + "\r\n@1 1 --- --- /c/x.zcp\r\n");
        // Cleared so that entries left by an earlier load cannot pass the emptiness check below.
        back = {};
        const TStatus st = TBatchList::Load(dir.File("bad.zcb"), back);
        EXPECT_FALSE(st) << tolerance;
        // The message quotes the damaged line between “ and ”, so the search builds that same
        // quoted text.
        EXPECT_NE(st.Message().find(std::string("“") + tolerance + "”"), std::string::npos) << st.Message();
        EXPECT_TRUE(back.Projects.empty());
    }
    // Relative entries are read against the list's folder, not the current one.
    test::WriteBytes(dir.File("rel.zcb"), "@1 1 --- --- sub/p.zcp\r\n/abs/q.zcp\r\n");
    ASSERT_TRUE(TBatchList::Load(dir.File("rel.zcb"), back));
    ASSERT_EQ(back.Projects.size(), 2U);
    // dir.File joins the list's folder with the relative path, the form Load must give back.
    EXPECT_EQ(back.Projects[0].FileName, dir.File("sub/p.zcp"));
    EXPECT_EQ(back.Projects[1].FileName, "/abs/q.zcp");
}

TEST(BatchFilterTest, TheBatchDecisionCountsTheProjectsThatRemoveABet) {
    test::TTempDir dir;
    // All three start ticked: project 0 removes bets with 0 first, project 1 those with 0 second,
    // project 2 those with 0 third.
    const TArrFltProject ticked = {{Project(dir, 0), true}, {Project(dir, 1), true}, {Project(dir, 2), true}};
    struct TCase {
        bool TolOn;
        int Min, Max;
        bool FirstTicked;
        const char* Bet;
        bool Removed;
    };
    // The rule the cases trace: an unticked project removes on its own; otherwise a bet is removed
    // when the count of ticked projects removing it is outside min-max. E.g. "10000000" with 0-3
    // is removed by projects 1 and 2, a count of 2, and is kept.
    for (const TCase& c : {
             TCase{true, 1, 2, true, "11100000", true}, // removed by none: below 1
             TCase{true, 1, 2, true, "01100000", false},
             TCase{true, 1, 2, true, "00100000", false},
             TCase{true, 1, 2, true, "00000000", true},   // by three: above 2
             TCase{false, 5, 9, true, "11100000", false}, // off: 0-0, only a bet no project removes stays
             TCase{false, 5, 9, true, "11000000", true},
             TCase{true, 0, 3, false, "01100000", true}, // the unticked first project removes it
             TCase{true, 0, 3, false, "10000000", false},
         }) {
        TBatchList list{c.TolOn, c.Min, c.Max, ticked};
        // Only the first entry's flag varies; the other two stay ticked.
        list.Projects[0].Ticked = c.FirstTicked;
        // The second argument is false for a list of projects and true for a list of batch files,
        // as the nested runs below use it.
        TBatchRun run(list, false);
        // Prepare must succeed before Removes or Split; on failure Error() holds the reason.
        ASSERT_TRUE(run.Prepare()) << run.Error();
        EXPECT_EQ(run.Removes(TCurBet::FromText(c.Bet)), c.Removed) << c.Bet << " " << c.Min << "-" << c.Max;
    }
}

TEST(BatchFilterTest, RunsEqualTheProjectsOneAfterTheOtherAndBatchFilesNest) {
    test::TTempDir dir;
    // With the tolerance off at 0-0, any removal by ticked project 0 is outside the range and
    // unticked project 3 removes on its own, so the run should equal the two projects applied in
    // turn.
    TBatchList list{false, 0, 0, {{Project(dir, 0), true}, {Project(dir, 3), false}}};
    TArrBinChipF all;
    // Every sixteenth line from index 5, 4096 lines in all, spread over the whole space.
    for (int i = 0; i < 4096; ++i)
        all.push_back(TAChipFunc::CodesToChip(TAChipFunc::IndexToCodes(i * 16 + 5)));
    // The bets start in stream, which keeps those that survive; removed receives the rest.
    TChipStream stream(TBlockFile::InMemory()), removed(TBlockFile::InMemory());
    EXPECT_TRUE(stream.WriteAll(all, static_cast<std::int64_t>(all.size())));
    TBatchRun run(list, false);
    ASSERT_TRUE(run.Prepare()) << run.Error();
    const TBatchRun::TResult r = run.Split(stream, removed);
    ASSERT_TRUE(r.Completed);
    // rfind at position 0 tests that the report text begins with the before count 4096 and the
    // after count Kept.
    EXPECT_EQ(r.Text.rfind("过滤前为：4096 注。\r\n过滤后为：" + std::to_string(r.Kept) + " 注。", 0), 0U);

    // The same bets through each project's own run in turn.
    TChipStream one(TBlockFile::InMemory()), scratch(TBlockFile::InMemory());
    EXPECT_TRUE(one.WriteAll(all, static_cast<std::int64_t>(all.size())));
    // Each project alone, tolerance off, on one shared stream; scratch collects what each removes.
    for (const TFltProjectSet& p : list.Projects) {
        TBatchRun single({false, 0, 0, {p}}, false);
        ASSERT_TRUE(single.Prepare());
        ASSERT_TRUE(single.Split(one, scratch).Completed);
    }
    EXPECT_EQ(test::All(stream), test::All(one));
    // Nothing is lost or duplicated: kept and removed together make up the 4096 bets.
    EXPECT_EQ(removed.ChipTotal() + stream.ChipTotal(), 4096);

    // One level up: a batch of the batch file acts like it.
    ASSERT_TRUE(list.Save(dir.File("a.zcb")));
    // The outer list names the saved batch file as its only entry.
    TBatchList outer{false, 0, 0, {{dir.File("a.zcb"), true}}};
    ASSERT_TRUE(outer.Save(dir.File("b.zbb")));
    // Reloaded from disk so the nested run reads the saved form, not the list in memory.
    ASSERT_TRUE(TBatchList::Load(dir.File("b.zbb"), outer));
    TChipStream again(TBlockFile::InMemory()), removedAgain(TBlockFile::InMemory());
    EXPECT_TRUE(again.WriteAll(all, static_cast<std::int64_t>(all.size())));
    // True: the entries are batch files, each run with its own tolerance.
    TBatchRun batches(outer, true);
    ASSERT_TRUE(batches.Prepare()) << batches.Error();
    ASSERT_TRUE(batches.Split(again, removedAgain).Completed);
    EXPECT_EQ(test::All(again), test::All(stream));
}

// Memory grows with the distinct files, not the entries: a file named by
// many entries, under several spellings or through several batch files, is
// prepared once.
TEST(BatchFilterTest, AFileNamedManyTimesIsPreparedOnce) {
    test::TTempDir dir;
    const std::string p0 = Project(dir, 0), p1 = Project(dir, 1);
    // A range of 0-5000 removes nothing by count, so only the distinct files matter.
    std::string text = "E|0-5000\r\n";
    for (int i = 0; i < 1000; ++i)
        text += std::string("@1 1 --- --- ") + (i % 3 == 0 ? "p0.zcp" : i % 3 == 1 ? p0 : "./sub/../p1.zcp") + "\r\n";
    // Created so that the ./sub/../ spelling names a real path.
    std::filesystem::create_directory(dir.File("sub"));
    test::WriteBytes(dir.File("many.zcb"), text);
    TBatchList list;
    ASSERT_TRUE(TBatchList::Load(dir.File("many.zcb"), list));
    TBatchRun run(list, false);
    ASSERT_TRUE(run.Prepare()) << run.Error();
    // Count is entries, PreparedChains is distinct files: 1000 entries, two files.
    EXPECT_EQ(run.Count(), 1000U);
    EXPECT_EQ(run.PreparedChains(), 2U);
    int count = 0;
    // The pointer receives how many entries remove the bet; "00000000" has 0 at positions one and
    // two, so every entry counts.
    run.Removes(TCurBet::FromText("00000000"), &count);
    EXPECT_EQ(count, 1000);
    // "10000000" escapes p0 (first code 1) but not p1 (second code 0): only p1's 333 entries
    // count.
    run.Removes(TCurBet::FromText("10000000"), &count);
    EXPECT_EQ(count, 333) << "only the entries naming p1";

    test::WriteBytes(dir.File("two.zcb"), "@1 1 --- --- " + p1 + "\r\n");
    // many.zcb twice and two.zcb, which names p1 again: still only p0 and p1 to prepare.
    test::WriteBytes(dir.File("b.zbb"), "@1 1 --- --- many.zcb\r\n@1 1 --- --- two.zcb\r\n@1 1 --- --- many.zcb\r\n");
    TBatchList outer;
    ASSERT_TRUE(TBatchList::Load(dir.File("b.zbb"), outer));
    TBatchRun batches(outer, true);
    ASSERT_TRUE(batches.Prepare()) << batches.Error();
    EXPECT_EQ(batches.PreparedChains(), 2U);
}

TEST(BatchFilterTest, BadListsAreNamedAndACancelledRunChangesNothing) {
    test::TTempDir dir;
    // An empty list fails Prepare with its own message.
    TBatchRun empty(TBatchList{}, false);
    EXPECT_FALSE(empty.Prepare());
    EXPECT_EQ(empty.Error(), kBatchNoFiles);
    // The first entry is fine; the missing second one fails the whole list and is named in the
    // error.
    TBatchRun missing({false, 0, 0, {{Project(dir, 0), true}, {dir.File("gone.zcp"), true}}}, false);
    EXPECT_FALSE(missing.Prepare());
    EXPECT_EQ(missing.Error(), std::string(kBatchMissingFile) + dir.File("gone.zcp"));
    // A sum filter whose setting has none of the expected shape.
    test::WriteBytes(dir.File("bad.zcp"), Utf8ToGb("[过滤]\r\n号码和值过滤=nonsense\r\n"));
    TBatchRun bad({false, 0, 0, {{dir.File("bad.zcp"), true}}}, false);
    EXPECT_FALSE(bad.Prepare());
    // The filter's own reason comes with the file's name.
    EXPECT_EQ(bad.Error(), "过滤条件设置错误，过滤操作被取消！\r\n" + dir.File("bad.zcp") +
                               "\r\n号码和值过滤 过滤条件设置错误：对不起，过滤条件“nonsense”格式错误：应写作“统计项目:"
                               "分组:最小值~最大值”");
    // A folder, a binary file, a batch file among projects, a project among
    // batch files: each with its own reason.
    std::filesystem::create_directory(dir.File("folder.zcp"));
    // Sixteen raw bytes with no text sections; the explicit length keeps the embedded zero bytes
    // in the string.
    test::WriteBytes(dir.File("binary.zcp"), std::string("\x7f"
                                                         "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0",
                                                         16));
    // A valid batch file, used below where only projects are allowed.
    const TBatchList inner{false, 0, 0, {{Project(dir, 0), true}}};
    ASSERT_TRUE(inner.Save(dir.File("inner.zcb")));
    // Each row gives the entry, whether the list is of batch files, and the phrase its refusal
    // must contain.
    for (const auto& [entry, ofBatches, said] : std::vector<std::tuple<std::string, bool, std::string>>{
             {dir.File("folder.zcp"), false, "是文件夹"},
             {dir.File("binary.zcp"), false, "文件中没有过滤条件（不是方案文件）"},
             {dir.File("inner.zcb"), false, "批量方案列表只能包含方案文件"},
             {Project(dir, 1), true, "批量批量列表只能包含批量方案文件"},
             {dir.File("folder.zcp"), true, "是文件夹"}}) {
        TBatchRun wrong({false, 0, 0, {{entry, true}}}, ofBatches);
        EXPECT_FALSE(wrong.Prepare()) << entry;
        // Only the phrase naming the reason is required, so the check does not depend on how the
        // message frames it.
        EXPECT_NE(wrong.Error().find(said), std::string::npos) << wrong.Error();
    }

    TBatchRun run({false, 0, 0, {{Project(dir, 0), true}}}, false);
    ASSERT_TRUE(run.Prepare());
    TChipStream stream(TBlockFile::InMemory()), removed(TBlockFile::InMemory());
    // A single compound record; the cancel below fires when progress reaches 500.
    EXPECT_TRUE(stream.AddText("********"));
    struct TCancelAt500 : TSilentProgress {
        void SetPos(std::int64_t pos, bool hideAtEnd = false) override {
            TSilentProgress::SetPos(pos, hideAtEnd);
            // The base call records the position before the cancel is raised.
            if (pos == 500) Cancel();
        }
    } progress;
    const TBatchRun::TResult r = run.Split(stream, removed, &progress);
    EXPECT_TRUE(r.Cancelled);
    EXPECT_EQ(r.Text, kBatchCancelled);
    // A cancelled run leaves the input untouched and writes nothing to removed.
    EXPECT_EQ(stream.RecCount(), 1) << "the compound record is still there";
    EXPECT_EQ(removed.RecCount(), 0);
}

TEST(BatchFilterTest, ValidationReportsMarkEachEntry) {
    test::TTempDir dir;
    // A tolerance of 0-1: a bet goes only when both projects remove it.
    TBatchList list{true, 0, 1, {{Project(dir, 0), true}, {Project(dir, 1), true}}};
    TChipStream bets(TBlockFile::InMemory());
    EXPECT_TRUE(bets.AddText("(01)(01)000000")); // 00… removed by both, 01… and 10… by one, 11… by none
    TBatchRun projects(list, false);
    ASSERT_TRUE(projects.Prepare());
    // False writes only removed bets; true, used below, writes every bet.
    ASSERT_TRUE(projects.WriteReport(bets, false, dir.File("p.htm")));
    const std::string page = GbToUtf8(test::ReadBytes(dir.File("p.htm")));
    EXPECT_EQ(page.rfind("<head><title>Quadrigo批量方案过滤校验结果</title>", 0), 0U);
    // The row for 00000000: a red mark for each project, the removed label, and a count of 2.
    EXPECT_NE(page.find("<td width=\"64\">00000000</td><td width=\"50\"><font color=red>×</font></td><td "
                        "width=\"50\"><font color=red>×</font></td><td width=\"50\"><font color=red>滤除</font></td>"
                        "<td width=\"50\">2</td>"),
              std::string::npos);
    EXPECT_EQ(page.find(">01000000<"), std::string::npos) << "kept bets only with show-all";
    ASSERT_TRUE(projects.WriteReport(bets, true, dir.File("p.htm")));
    EXPECT_NE(GbToUtf8(test::ReadBytes(dir.File("p.htm"))).find(">01000000<"), std::string::npos);

    ASSERT_TRUE(list.Save(dir.File("a.zcb")));
    // Tolerance off over a.zcb: the outer set removes exactly what a.zcb removes, which is
    // 00000000 alone.
    TBatchRun batches({false, 0, 0, {{dir.File("a.zcb"), true}}}, true);
    ASSERT_TRUE(batches.Prepare()) << batches.Error();
    ASSERT_TRUE(batches.WriteReport(bets, false, dir.File("b.htm")));
    const std::string nested = GbToUtf8(test::ReadBytes(dir.File("b.htm")));
    EXPECT_NE(nested.find("<tr align=\"center\"><td nowrap>11000000</td><td><font color=blue>√</font></td><td>0</td>"
                          "<td><font color=blue>保留</font></td></tr>"),
              std::string::npos);
    EXPECT_NE(nested.find("<td>过滤注数</td><td>1</td>"), std::string::npos) << "the set removes 00000000 only";
    EXPECT_NE(nested.find("<td>保留注数</td><td>3</td>"), std::string::npos);
}

} // namespace
} // namespace qdg

namespace qdg {
namespace {

// Mutated batch lists load to a whole list or are refused with a reason:
// never a tolerance read as something else, an empty entry, or a list that
// does not save and load back to itself.
TEST(BatchFilterTest, MutatedListsLoadWholeOrAreRefused) {
    test::TTempDir dir;
    const std::string text = "E|1-3\r\n@1 1 --- --- /a/p1.zcp\r\n@1 0 --- --- /b/p2.zcp\r\n&1 1 /c/p3.zcp\r\n";
    // A fixed seed, so the 300 mutated files are the same on every run.
    std::mt19937 rng(6);
    for (int round = 0; round < 300; ++round) {
        test::WriteBytes(dir.File("m.zcb"), test::Mutate(text, rng));
        TBatchList list;
        const TStatus st = TBatchList::Load(dir.File("m.zcb"), list);
        if (!st) {
            // A refused list must always carry a reason.
            ASSERT_FALSE(st.Message().empty()) << round;
            continue;
        }
        if (list.TolOn) {
            // An accepted tolerance, when on, is non-negative and ordered.
            ASSERT_TRUE(list.TolMin >= 0 && list.TolMin <= list.TolMax) << round;
        }
        for (const TFltProjectSet& p : list.Projects)
            ASSERT_FALSE(TrimView(p.FileName).empty()) << round;
        // Whatever loads must save and load back to the same tolerance and entries.
        ASSERT_TRUE(list.Save(dir.File("s.zcb")));
        TBatchList back;
        ASSERT_TRUE(TBatchList::Load(dir.File("s.zcb"), back)) << round;
        ASSERT_EQ(back.TolOn, list.TolOn);
        ASSERT_EQ(back.TolMin, list.TolMin);
        ASSERT_EQ(back.TolMax, list.TolMax);
        ASSERT_EQ(back.Projects.size(), list.Projects.size()) << round;
        for (std::size_t i = 0; i < list.Projects.size(); ++i) {
            ASSERT_EQ(back.Projects[i].FileName, list.Projects[i].FileName) << round;
            ASSERT_EQ(back.Projects[i].Ticked, list.Projects[i].Ticked) << round;
        }
        ASSERT_TRUE(back.Save(dir.File("t.zcb")));
        // A second save gives the same bytes as the first, so the saved form does not drift.
        ASSERT_EQ(test::ReadBytes(dir.File("t.zcb")), test::ReadBytes(dir.File("s.zcb"))) << round;
    }
}

} // namespace
} // namespace qdg
