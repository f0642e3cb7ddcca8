/*
 * Tests TLotIssue's read-only queries over FL_Issue. Five issues are seeded with end-of-sale days
 * and with results of eight, seven, six and no characters. 2026005 ends its sale before 2026004,
 * so ordering by number and ordering by end time differ. The tests cover issue lists, the current
 * open issue, end times, result histories, drawn ranges, issue details and result cleaning.
 */
#include "data/LotIssue.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace qdg {
namespace {

class LotIssueTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dm.OpenDatabase(dir.File("qdg.db")));
        // issue, end of sale (day), result
        const std::tuple<const char*, double, const char*> rows[] = {
            {"2026001", 46000, "01230123"}, {"2026002", 46007, "0123012"}, {"2026003", 46014, "012301"},
            {"2026004", 46030, ""},         {"2026005", 46021, ""},
        };
        for (auto [issue, end, result] : rows)
            ASSERT_TRUE(dm.Exec("INSERT INTO FL_Issue (LotIssue, EndTime, Result, Bonus1) VALUES (?, ?, ?, 5)",
                                {std::string(issue), end, std::string(result)}));
    }
    test::TTempDir dir;
    TdmLottery dm;
    TLotIssue issues{dm};
};

TEST_F(LotIssueTest, ListsAndCurrentIssue) {
    // Every issue is listed, highest number first, joined by CRLF with none after the last.
    EXPECT_EQ(issues.GetIssueList(true), "2026005\r\n2026004\r\n2026003\r\n2026002\r\n2026001");
    // Only issues whose sale ends after the given day are listed, so none are left after day
    // 47000.
    EXPECT_EQ(issues.GetIssueList(false, 46015), "2026005\r\n2026004");
    EXPECT_EQ(issues.GetIssueList(false, 47000), "");
    EXPECT_EQ(issues.GetCurIssue(46015), "2026005"); // sale ends first, not the highest number
    EXPECT_EQ(issues.CountOpenIssues(46015), 2);
    EXPECT_EQ(issues.GetPrevIssue("2026003"), "2026002");
    EXPECT_EQ(issues.GetPrevIssue("2026001"), "");
    EXPECT_DOUBLE_EQ(issues.GetLastEndTime(), 46030);
    EXPECT_DOUBLE_EQ(issues.GetEndTime("2026002"), 46007);
    EXPECT_DOUBLE_EQ(issues.GetEndTime("nope"), 0);
}

TEST_F(LotIssueTest, Results) {
    EXPECT_EQ(issues.GetHisResults(""), "01230123\r\n0123012"); // 7 characters count, 6 do not
    // With an issue given, only results from before it are listed.
    EXPECT_EQ(issues.GetHisResults("2026002"), "01230123");
    // 2026002's seven-character result is passed over for 2026001's.
    EXPECT_EQ(issues.GetLastResult(), "01230123");
    EXPECT_EQ(issues.GetIssueResult("2026002", 0), "0123012");
    // The second argument steps back that many issues: two back from 2026003 is 2026001, and three
    // back runs past the oldest and gives empty.
    EXPECT_EQ(issues.GetIssueResult("2026003", 2), "01230123");
    EXPECT_EQ(issues.GetIssueResult("2026003", 3), "");
    EXPECT_EQ(issues.GetIssueResult("2026004", 0), "");
    EXPECT_EQ(issues.GetIssueResult("2099999", 0), "");
    // Unlike the history, every stored result before the issue is listed, newest first, including
    // the six-character one.
    EXPECT_EQ(issues.GetResultsBefore("2026004"), "012301\r\n0123012\r\n01230123");
}

TEST_F(LotIssueTest, RangesInfoAndTypedResults) {
    std::vector<TLotIssueInfo> range;
    // Only issues with results fall in the range, so the two undrawn ones drop out.
    ASSERT_TRUE(issues.GetDrawnRange("2026001", "2026005", range));
    ASSERT_EQ(range.size(), 3u);
    EXPECT_EQ(range.front().Issue, "2026001");
    ASSERT_TRUE(issues.GetDrawnRange("2026003", "2026002", range));
    ASSERT_EQ(range.size(), 2u);
    EXPECT_EQ(range.front().Issue, "2026003"); // newest first, as the range was given

    TLotIssueInfo info;
    issues.GetIssueInfo("2026001", info);
    EXPECT_EQ(info.Result, "01230123");
    EXPECT_EQ(info.Bonus1, 5);
    // An unknown issue keeps its number and reads as empty text and zeros.
    issues.GetIssueInfo("unknown", info);
    EXPECT_EQ(info.Issue, "unknown");
    EXPECT_EQ(info.Result, "");
    EXPECT_EQ(info.Bonus1, 0);

    // Only 0 to 3, '*' and '#' are kept, then the first eight of them: 0123*#3210 is cut to
    // 0123*#32.
    EXPECT_EQ(TLotIssue::CleanResult("0 1-2a34 9*#3210"), "0123*#32");
}

} // namespace
} // namespace qdg
