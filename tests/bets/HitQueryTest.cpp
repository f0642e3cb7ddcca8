// The hit query: prize levels, compound records, the summary and the export.
#include "bets/HitQuery.h"

#include "bets/ChipStream.h"
#include "core/AChipFunc.h"

#include "support/StreamHelpers.h"

#include <gtest/gtest.h>

namespace qdg {
namespace {

TEST(HitQueryTest, LevelsCountEachWinningSingleBet) {
    TChipStream bets(TBlockFile::InMemory());
    EXPECT_TRUE(bets.AddText("21331203"));    // 8 hits
    EXPECT_TRUE(bets.AddText("2133120(01)")); // 21331200 and 21331201: 7 hits each
    EXPECT_TRUE(bets.AddText("00000000"));    // 1 hit: below the levels asked for
    const TBinChip draw = TAChipFunc::TextToChip("21331203");
    TArrWinMod levels = THitQuery::Levels(500000, 8000, 300);
    EXPECT_EQ(levels[0].Name, "一等奖");
    EXPECT_EQ(levels[2].Name, "中 6 场");
    TArrBonus hits;
    ASSERT_TRUE(THitQuery::Query(bets, draw, 6, 8, levels, hits));
    ASSERT_EQ(hits.size(), 3U);
    EXPECT_EQ(hits[0].Level, 0);
    EXPECT_EQ(hits[0].Record, 1);
    EXPECT_EQ(hits[1].Record, 2);
    EXPECT_EQ(hits[2].Record, 2) << "both singles of the compound record keep its number";
    EXPECT_EQ(TAChipFunc::ChipToText(hits[2].Source), "2133120(01)");
    EXPECT_EQ(levels[1].Count, 2);
    EXPECT_EQ(THitQuery::Summary(levels),
              "本次查询结果如下：\r\n\r\n一等奖  1 个，共 500000 元 \r\n中 7 场  2 个，共 16000 元 \r\n"
              "中 6 场  0 个，共 0 元 \r\n\r\n奖金合计：516000 元 ");
    EXPECT_EQ(THitQuery::Csv(hits, levels).rfind("注号,投注结果,中奖等级,中奖金额\r\n1,21331203,一等奖,500000\r\n", 0),
              0U);

    // More hits in the lower box than in the upper: no level is active.
    ASSERT_TRUE(THitQuery::Query(bets, draw, 8, 6, levels, hits));
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(THitQuery::Summary(levels), "本次查询没有找到符合您的查询条件的投注！");
    // Low levels count bets but carry no prize.
    ASSERT_TRUE(THitQuery::Query(bets, draw, 0, 8, levels, hits));
    EXPECT_EQ(hits.size(), 4U);
    EXPECT_EQ(levels[6].Amount, 0);

    EXPECT_TRUE(THitQuery::ValidQuery("2133120*"));
    EXPECT_FALSE(THitQuery::ValidQuery("2133"));
    EXPECT_FALSE(THitQuery::ValidQuery("2133120#"));
}

// A stream that cannot be read to its end gives no partial list as if it were whole.
TEST(HitQueryTest, AReadErrorIsReportedNotHalfCounted) {
    auto disk = std::make_unique<test::TBadSector>();
    test::TBadSector* bad = disk.get();
    TChipStream bets(std::move(disk));
    for (int i = 0; i < 3000; ++i)
        EXPECT_TRUE(bets.AddText("21331203"));
    EXPECT_TRUE(bets.Flush());
    bad->FailFrom = 32 + 8 * 2500;
    TArrWinMod levels = THitQuery::Levels(500000, 8000, 300);
    TArrBonus hits;
    const TStatus st = THitQuery::Query(bets, TAChipFunc::TextToChip("21331203"), 6, 8, levels, hits);
    EXPECT_FALSE(st);
    EXPECT_NE(st.Message().find("Input/output error"), std::string::npos) << st.Message();
}

} // namespace
} // namespace qdg
