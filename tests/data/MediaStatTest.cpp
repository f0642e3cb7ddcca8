// The media statistics views on a small database.
#include "data/MediaStat.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace qdg {
namespace {

class MediaStatTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dm.OpenDatabase(dir.File("qdg.db")));
        EXPECT_TRUE(dm.Exec("INSERT INTO FL_Issue (LotIssue, Result, Bonus1) VALUES ('001', '01230123', 6000000), "
                            "('002', '11111111', 7000000), ('003', '22222222', 120000), ('004', '', 0)"));
        EXPECT_TRUE( // A quote in a name is data, not statement text.
            dm.Exec(
                "INSERT INTO FL_MediaCommend (LotIssue, MediaName, Commend, FsCount, MatchNum) VALUES "
                "('001', 'A', '01230123', 1, 8), ('002', 'A', '11110000', 1, 4), ('003', 'A', '(12)2222222', 2, 7), "
                "('001', 'B''s', '33333333', 1, 3), ('002', 'B''s', '(01)1111111', 2, 8), "
                "('004', 'A', '00000000', 1, NULL)"));
    }
    test::TTempDir dir;
    TdmLottery dm;
    TMediaStat stat{dm};
};

TEST_F(MediaStatTest, IssueAndMediumViews) {
    const auto issue = stat.IssueTips("001", 1, true);
    ASSERT_EQ(issue.size(), 2U);
    EXPECT_EQ(issue[0].MediaName, "A") << "8 hits first when sorting by hits descending";
    EXPECT_EQ(issue[1].MediaName, "B's");
    EXPECT_EQ(stat.IssueTips("004", 0, false).size(), 1U) << "a tip not yet counted shows on the issue page";

    const auto a = stat.MediumTips("A", "001", "004", 0, false);
    ASSERT_EQ(a.size(), 3U) << "not on the medium page";
    EXPECT_EQ(a[2].LotIssue, "003");
    EXPECT_EQ(a[2].Bonus1, 120000);
    EXPECT_EQ(stat.MediumTips("B's", "001", "004", 0, false).size(), 2U);
    EXPECT_EQ(stat.MediumTips("A", "002", "002", 0, false).size(), 1U);

    const TMediumSummary s = TMediaStat::Summarise(a);
    EXPECT_EQ(s.Hits, (std::vector<std::int64_t>{8, 4, 7}));
    EXPECT_EQ(s.HitMin, 4);
    EXPECT_EQ(s.HitMax, 8);
    EXPECT_EQ(s.BonusMin, 120000);
    EXPECT_EQ(s.BonusMax, 7000000);
    // Prizes all above 5000000 show 5000000 as the lowest.
    EXPECT_EQ(TMediaStat::Summarise(stat.MediumTips("B's", "001", "004", 0, false)).BonusMin, 5000000);
}

TEST_F(MediaStatTest, SummaryFiltersAndTemplates) {
    TMediaSummaryFilter f;
    auto rows = stat.Summary(f);
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0].MediaName, "A");
    EXPECT_EQ(rows[0].MtTimes, 3);
    EXPECT_DOUBLE_EQ(rows[0].CountAvg, 4.0 / 3) << "a true average";
    EXPECT_EQ(rows[0].ShotMin, 4);
    EXPECT_EQ(rows[0].ShotMax, 8);

    f.Sort = 1;
    f.Descending = true;
    f.Prize = true; // 100000 .. 5000000: only issue 003
    rows = stat.Summary(f);
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].ShotMin, 7);

    // Only the size range: a group condition without a leading "AND".
    TMediaSummaryFilter size;
    size.Size = true;
    size.SizeMin = 2;
    std::vector<TDbValue> params;
    const std::string sql = TMediaStat::SummarySql(size, params);
    EXPECT_NE(sql.find("HAVING CAST"), std::string::npos) << sql;
    rows = stat.Summary(size);
    ASSERT_EQ(rows.size(), 0U) << "averages 4/3 and 3/2 are below 2";
    size.SizeMin = 1;
    size.Times = true;
    size.TimesMin = 3;
    rows = stat.Summary(size);
    ASSERT_EQ(rows.size(), 1U);
    EXPECT_EQ(rows[0].MediaName, "A");

    EXPECT_EQ(TMediaStat::TemplateValue(3, 7), "3-7@_@2-8");
    EXPECT_EQ(TMediaStat::TemplateValue(0, 8), "0-8@_@0-8");
}

// A tip that hit nothing has a hit count of 0: it is counted, it is the
// medium's minimum, and it shows as 0. Only a count not yet computed (NULL)
// is left out, and so is a stray 0 stored for an issue not yet drawn.
TEST_F(MediaStatTest, TipsThatHitNothingCount) {
    ASSERT_TRUE(dm.Exec("INSERT INTO FL_MediaCommend (LotIssue, MediaName, Commend, FsCount, MatchNum) VALUES "
                        "('001', 'C', '22222222', 1, 0), ('002', 'C', '11111111', 1, 8), ('003', 'C', '00000000', 1, "
                        "NULL), ('004', 'C', '00000000', 1, 0)"));
    const auto c = stat.MediumTips("C", "001", "004", 0, false);
    ASSERT_EQ(c.size(), 2U);
    EXPECT_EQ(c[0].MatchNum, 0);
    const TMediumSummary s = TMediaStat::Summarise(c);
    EXPECT_EQ(s.HitMin, 0);
    EXPECT_EQ(s.HitMax, 8);

    TMediaSummaryFilter f;
    const auto rows = stat.Summary(f);
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[2].MediaName, "C");
    EXPECT_EQ(rows[2].MtTimes, 2);
    EXPECT_EQ(rows[2].ShotMin, 0);
    EXPECT_EQ(rows[2].ShotMax, 8);

    const auto tips = stat.IssueTips("001", 0, false);
    ASSERT_EQ(tips.size(), 3U);
    EXPECT_EQ(tips[2].MediaName, "C");
    EXPECT_EQ(tips[2].MatchNum, 0) << "a count of 0";
    EXPECT_EQ(stat.IssueTips("003", 0, false)[1].MatchNum, -1) << "not computed";
}

} // namespace
} // namespace qdg
