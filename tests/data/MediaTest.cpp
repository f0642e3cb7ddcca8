/*
 * Tests TMediaFunc on a fixture of three issues and five tips from two media. Issue 002 has an
 * empty result, so it is not yet drawn. In a tip a bracketed group such as "(12)" offers several
 * codes at one position. StatMediaHits writes hit counts into FL_MediaCommend.MatchNum, and the
 * averages, pairwise comparisons and TLotIssue's StatNew/StatAll then read them back. Shares and
 * averages are scaled by 10000.
 */
#include "data/Media.h"

#include "data/LotIssue.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace qdg {
namespace {

// Each test gets its own database with the same issues and tips.
class MediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dm.OpenDatabase(dir.File("qdg.db")));
        EXPECT_TRUE(dm.Exec(
            "INSERT INTO FL_Issue (LotIssue, Result) VALUES ('001', '01230123'), ('002', ''), ('003', '11111111')"));
        EXPECT_TRUE(
            dm.Exec("INSERT INTO FL_MediaCommend (LotIssue, MediaName, Commend) VALUES "
                    "('001', '体坛', '0(12)2(03)0123'), ('001', '足球报', '33333333'), ('002', '体坛', '01230123'), "
                    "('003', '体坛', '1111(01)111'), ('003', '足球报', '11110000')"));
    }
    test::TTempDir dir;
    TdmLottery dm;
    TMediaFunc media{dm};
};

TEST_F(MediaTest, HitCounts) {
    EXPECT_EQ(TMediaFunc::GetTipHits("01#30123", "01*30123"), 8); // '*' in the result hits even '#'
    EXPECT_EQ(TMediaFunc::GetTipHits("01230123", "0123#123"), 7); // '#' never hits
    TSilentProgress progress;
    // The progress object is passed, so the range and position it ends with can be checked.
    ASSERT_TRUE(media.StatMediaHits(false, &progress));
    EXPECT_EQ(progress.Max(), 5);
    EXPECT_EQ(progress.GetPos(), 5); // advanced for the undrawn issue's tip too
    // Ordered by issue and then medium: 001 gives 8 (the brackets cover the drawn 1 and 3) and 2
    // (only positions 4 and 8 are 3). Undrawn 002 stays NULL, and 003 gives 8 and 4.
    EXPECT_EQ(
        dm.QueryColumn("SELECT IFNULL(MatchNum, 'x') FROM FL_MediaCommend ORDER BY LotIssue, MediaName", ",", false),
        "8,2,x,8,4");
    // The average is scaled by 10000: (8 + 2) / 2 = 5 gives 50000. An issue with no tips gives 0.
    EXPECT_EQ(media.GetAvgHits("001"), 50000);
    EXPECT_EQ(media.GetAvgHits("009"), 0);
}

TEST_F(MediaTest, SharesNamesAndRanks) {
    EXPECT_EQ(media.GetMediaNames(), "体坛\r\n足球报\r\n");
    EXPECT_EQ(media.GetTopMedia(1), "体坛");
    std::array<bool, 9> all;
    all.fill(true);
    // With every hit count selected, all tips of 001 qualify, giving 10000 (100 %). An unknown
    // issue gives -10000.
    EXPECT_EQ(media.TipHitShare("001", all, "01230123"), 10000);
    EXPECT_EQ(media.TipHitShare("009", all, "01230123"), -10000);
    std::array<bool, 9> eight{};
    eight[8] = true;
    // Only 8 hits is selected, and one of 001's two tips has it, giving 5000.
    EXPECT_EQ(media.TipHitShare("001", eight, "01230123"), 5000);
    std::array<bool, 9> six{};
    six[6] = true;
    // Difference 6 is selected. 001's single pair differs by 8 - 2 = 6, giving 10000. 002 has one
    // tip and so no pair, giving -10000.
    EXPECT_EQ(media.TipPairDiffShare("001", six, "01230123"), 10000); // one pair: 8 and 2
    EXPECT_EQ(media.TipPairDiffShare("002", six, "01230123"), -10000);

    // The table is indexed by code and then position. A '*' counts for every code, so code 0 at
    // position 1 is counted by the '*' and by "(01)". "bad" adds nothing to these cells.
    const TCodeCountTable table = media.CountTipCodes({"(12)*000000", "2(01)000000", "bad"});
    EXPECT_EQ(table[1][0], 1);
    EXPECT_EQ(table[2][0], 2);
    EXPECT_EQ(table[0][1], 2);
    const auto ranks = TMediaFunc::RankTipCodes(table, 4);
    ASSERT_EQ(ranks.size(), 4u);
    EXPECT_EQ(ranks[0].substr(0, 2), "20");
    EXPECT_EQ(ranks[1].substr(0, 2), "11"); // ties: the lower code first
}

TEST_F(MediaTest, ComparingTwoMedia) {
    media.StatMediaHits(false);
    const TDiffHistory d = media.MediaHitDiffHistory("体坛", "足球报");
    // The index is 8 plus the first medium's hits minus the second's, so differences from -8 to 8
    // fit.
    EXPECT_EQ(d[8 + 6], 1); // 001: 8 - 2
    EXPECT_EQ(d[8 + 4], 1); // 003: 8 - 4
    const TDiffHistory m = media.MediaMaskDiffHistory("体坛", "足球报", TSelection{0, 0, 0, 0, 1, 1, 1, 1});
    // Only positions 5 to 8 count: 体坛 matches all four, and 足球报's "3333" matches only the last.
    EXPECT_EQ(m[8 + 3], 1); // 001 over positions 5-8: 4 - 1
    EXPECT_EQ(m[8 + 4], 1); // 003: 4 - 0
    const TCountHistory both = media.MediaJointHistory("体坛", "足球报", 3);
    EXPECT_EQ(both[2], 1); // 001: both hold the drawn code at positions 4 and 8
    EXPECT_EQ(both[4], 1); // 003: positions 1 to 4
}

// A tip that hits nothing has a count of 0, which compares like any other.
TEST_F(MediaTest, ATipThatHitsNothingIsCompared) {
    // Every position of this tip differs from 01230123, so it scores 0 hits.
    ASSERT_TRUE(dm.Exec("INSERT INTO FL_MediaCommend (LotIssue, MediaName, Commend) VALUES ('001', '零', '32103210')"));
    media.StatMediaHits(false);
    EXPECT_EQ(dm.QueryInt("SELECT MatchNum FROM FL_MediaCommend WHERE MediaName = '零'", -1), 0);
    EXPECT_EQ(media.MediaHitDiffHistory("体坛", "零")[8 + 8], 1); // 001: 8 - 0
    // The zero is averaged in: (8 + 2 + 0) / 3 = 3.3333, which truncates to 33333.
    EXPECT_EQ(media.GetAvgHits("001"), 33333);                    // (8 + 2 + 0) / 3
}

TEST_F(MediaTest, StatAllStartsOverStatNewFillsGaps) {
    TLotIssue issues(dm);
    EXPECT_TRUE(issues.StatNew());
    EXPECT_EQ(dm.QueryInt("SELECT MatchNum FROM FL_MediaCommend WHERE LotIssue = '003' AND MediaName = '足球报'", 0),
              4);
    // Changing the result after counting shows which call recomputes.
    EXPECT_TRUE(dm.Exec("UPDATE FL_Issue SET Result = '00000000' WHERE LotIssue = '003'"));
    EXPECT_TRUE(issues.StatNew()); // computed counts stay
    EXPECT_EQ(dm.QueryInt("SELECT MatchNum FROM FL_MediaCommend WHERE LotIssue = '003' AND MediaName = '足球报'", 0),
              4);
    // StatAll recounts against 00000000: "11110000" still hits 4, and "1111(01)111" now hits only
    // position 5.
    EXPECT_TRUE(issues.StatAll());
    EXPECT_EQ(dm.QueryInt("SELECT MatchNum FROM FL_MediaCommend WHERE LotIssue = '003' AND MediaName = '足球报'", 0),
              4);
    EXPECT_EQ(dm.QueryInt("SELECT MatchNum FROM FL_MediaCommend WHERE LotIssue = '003' AND MediaName = '体坛'", 0), 1);
}

// "媒体回填": shares per position and the codes a threshold keeps.
TEST(MediaBackFillTest, KeepsTheCodesOfEnoughTips) {
    const std::vector<std::string> tips = {"10000000", "10000000", "20000000"};
    std::array<std::array<int, 4>, 8> shares{};
    // At position 0 code 1 has 2 of 3 tips (67 %) and code 2 has 1 (33 %). A threshold of 50 keeps
    // code 1 only.
    EXPECT_EQ(TMediaFunc::BackFill(tips, 50, &shares), "10000000");
    EXPECT_EQ(shares[0][1], 67);
    EXPECT_EQ(shares[0][2], 33);
    EXPECT_EQ(TMediaFunc::BackFill(tips, 30), "(12)0000000");
    // A threshold of 0 still leaves out codes with no tips, so codes 0 and 3 are not added at
    // position 0.
    EXPECT_EQ(TMediaFunc::BackFill(tips, 0), "(12)0000000");
    EXPECT_EQ(TMediaFunc::BackFill({}, 100, &shares), "00000000") << "no tip: code 0 everywhere";
    EXPECT_EQ(shares[0][0], 0);
    // A "*" counts once for every code.
    EXPECT_EQ(TMediaFunc::BackFill({"*0000000"}, 25), "(0123)0000000");
}

} // namespace
} // namespace qdg
