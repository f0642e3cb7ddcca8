// The tables behind "比赛信息维护": dates both ways, the checks before a save,
// and a save that is refused or fails changes nothing.
#include "FixtureStore.h"

#include "data/DataModule.h"
#include "data/Database.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace fixturedesk {
namespace {

// Each test gets a fresh database holding one league, three teams and one played match (id 7, home
// team 1 beat team 2 by 2:1, stored with Result310 3). The store is then opened on that same file,
// so the tests can check its saves with direct queries through dm.
class FixtureStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dm.OpenDatabase(dir.File("qdg.db")));
        ASSERT_TRUE(dm.Exec("INSERT INTO FT_MatchType (TypeID, TypeName, ShortName) VALUES (1, '英超', 'en.1')"));
        ASSERT_TRUE(dm.Exec("INSERT INTO FT_Teams (TeamID, TeamName, TeamSimpName) VALUES (1, '阿森纳足球俱乐部', "
                            "'阿森纳'), (2, '切尔西足球俱乐部', '切尔西'), (3, '富勒姆足球俱乐部', '富勒姆')"));
        double day = 0;
        // The match date is stored as the day number from the program's own ParseDate, so reading
        // it back as "2024-08-17" shows the store decodes that same form.
        ASSERT_TRUE(qdg::TDatabase::ParseDate("2024-08-17", day));
        ASSERT_TRUE(dm.Exec("INSERT INTO FT_FixtureDesk (MatchID, MatchType, LeagueSeason, LeagueRound, MatchDate, "
                            "HostTeam, VisitTeam, Winning, Losing, Result310) VALUES (7, 1, 2025, 1, ?, 1, 2, 2, 1, 3)",
                            {day}));
        // Open returns an empty string on success and a message otherwise.
        ASSERT_EQ(store.Open(dir.File("qdg.db")), "");
    }

    // The change set mirrors what the store reads now, with no deleted fixtures. Each test edits a
    // copy, so anything left untouched is saved back as it was.
    TFixtureStore::TChanges Current() { return {store.Leagues(), store.Teams(), store.Fixtures(0, 0), {}}; }

    qdg::test::TTempDir dir;
    qdg::TdmLottery dm;
    TFixtureStore store;
};

TEST(FixtureDatesTest, DayNumbersAsTheProgramCountsThem) {
    // Each date must give the same day number as the program's parser and print back unchanged.
    // 1900-03-01 and 2024-02-29 test the leap-year edges.
    for (const char* text : {"1900-03-01", "1970-01-01", "2024-02-29", "2025-05-23"}) {
        double ours = 0, program = 0;
        ASSERT_TRUE(ParseDateText(text, ours)) << text;
        ASSERT_TRUE(qdg::TDatabase::ParseDate(text, program)) << text;
        EXPECT_EQ(ours, program) << text;
        EXPECT_EQ(DateText(ours), text);
    }
    double day = 0;
    // These are refused: a 29 February outside a leap year, month 13, a short year, trailing text
    // and an empty string.
    for (const char* bad : {"2023-02-29", "2024-13-01", "24-1-1", "2024-01-01x", ""})
        EXPECT_FALSE(ParseDateText(bad, day)) << bad;
}

TEST_F(FixtureStoreTest, ReadsEditsAndAddsInOneSave) {
    ASSERT_EQ(store.Fixtures(1, 2025).size(), 1u);
    EXPECT_EQ(store.Fixtures(1, 2025).front().Date, "2024-08-17");
    EXPECT_TRUE(store.Fixtures(1, 2024).empty());
    EXPECT_EQ(store.NextFixtureId(), 8);

    TFixtureStore::TChanges c = Current();
    c.Teams[0].Short = "枪手";
    c.Teams.push_back({4, "布伦特福德足球俱乐部", "布伦特福德"});
    // Team 4 and its match arrive in one save, so the team check sees the new team. Goals of -1
    // and -1 mean the match is unplayed, stored as Result310 -1.
    c.Fixtures.push_back({8, 1, 2025, 2, "2024-08-24", 4, 3, -1, -1});
    // At 0:1 the stored Result310 becomes 0. Together with 3 for the original win and 1 for the
    // draw checked below, this covers each outcome.
    c.Fixtures[0].HomeGoals = 0; // now a loss for the home side
    ASSERT_EQ(store.Save(c), "");
    EXPECT_EQ(dm.QueryStr("SELECT TeamSimpName FROM FT_Teams WHERE TeamID = 1", ""), "枪手");
    EXPECT_EQ(dm.QueryInt("SELECT Result310 FROM FT_FixtureDesk WHERE MatchID = 7", -9), 0);
    EXPECT_EQ(dm.QueryInt("SELECT Result310 FROM FT_FixtureDesk WHERE MatchID = 8", -9), -1);
    EXPECT_EQ(dm.QueryInt("SELECT HostTeam FROM FT_FixtureDesk WHERE MatchID = 8", -9), 4);
    // A league's other columns (Selected) survive an edit of its name.
    ASSERT_TRUE(dm.Exec("UPDATE FT_MatchType SET Selected = 1"));
    c = Current();
    c.Leagues[0].Name = "英格兰超级联赛";
    ASSERT_EQ(store.Save(c), "");
    EXPECT_EQ(dm.QueryInt("SELECT Selected FROM FT_MatchType WHERE TypeID = 1", -9), 1);
}

TEST_F(FixtureStoreTest, RefusedSavesChangeNothing) {
    // Every bad edit is paired with a valid change to team 3's short name. The expected message,
    // and team 3 still unchanged, show that a refused save writes none of its edits.
    const auto refused = [&](const std::function<void(TFixtureStore::TChanges&)>& edit, const std::string& why) {
        TFixtureStore::TChanges c = Current();
        c.Teams[2].Short = "changed"; // a good edit that must not land with a bad one
        edit(c);
        EXPECT_EQ(store.Save(c), why);
        EXPECT_EQ(dm.QueryStr("SELECT TeamSimpName FROM FT_Teams WHERE TeamID = 3", ""), "富勒姆") << why;
    };
    refused([](auto& c) { c.Teams.erase(c.Teams.begin()); }, "球队“阿森纳足球俱乐部”还有 1 场比赛，不能删除！");
    refused([](auto& c) { c.Leagues.clear(); }, "联赛“英超”还有 1 场比赛，不能删除！");
    refused([](auto& c) { c.Teams[1].Name = " "; }, "球队名称不能为空！（编号 2）");
    refused([](auto& c) { c.Teams[1].Id = 1; }, "球队编号 1 重复！");
    refused([](auto& c) { c.Fixtures[0].Visit = 1; }, "比赛 7：主队和客队不能相同！");
    refused([](auto& c) { c.Fixtures[0].Date = "2024-02-30"; },
            "比赛 7：日期“2024-02-30”格式错误（应为 yyyy-mm-dd）！");
    refused([](auto& c) { c.Fixtures[0].Visit = 9; }, "比赛 7：球队不存在！");
    // Only one side set to -1 is refused; both at -1 is the unplayed form.
    refused([](auto& c) { c.Fixtures[0].AwayGoals = -1; }, "比赛 7：进球数应都不小于 0，未赛的比赛两队都填 -1！");
    refused([](auto& c) { c.Teams[1].Short = " "; }, "球队“切尔西足球俱乐部”的简称不能为空！（编号 2）");
    refused([](auto& c) { c.Fixtures[0].Season = 3000; }, "比赛 7：赛季应为年份（如 2024）！");
    refused([](auto& c) { c.Fixtures[0].Season = 1899; }, "比赛 7：赛季应为年份（如 2024）！");
    refused([](auto& c) { c.Fixtures[0].Round = -1; }, "比赛 7：轮次不能为负数！");
    refused([](auto& c) { c.Fixtures[0].League = 9; }, "比赛 7：联赛不存在！");
    // The edges that pass: the season 2999, a 1:1 draw stored as "1".
    {
        TFixtureStore::TChanges edge = Current();
        edge.Fixtures[0].Season = 2999;
        edge.Fixtures[0].HomeGoals = edge.Fixtures[0].AwayGoals = 1;
        EXPECT_EQ(store.Save(edge), "");
        // Packing two columns into one number checks both: 2999 * 10 + 1 = 29991.
        EXPECT_EQ(dm.QueryInt("SELECT LeagueSeason * 10 + Result310 FROM FT_FixtureDesk WHERE MatchID = 7", 0), 29991);
    }
    // A match moved to another team in the same save frees the old one; a
    // match moved to a team that goes does not.
    TFixtureStore::TChanges c = Current();
    c.Fixtures[0].Host = 3;
    // Team 1 no longer hosts match 7 in this same save, so its deletion is checked against the
    // edited fixtures and allowed.
    c.Teams.erase(c.Teams.begin());
    EXPECT_EQ(store.Save(c), "");
    EXPECT_TRUE(dm.QueryIsEmpty("SELECT 1 FROM FT_Teams WHERE TeamID = 1"));
    c = Current();
    c.Fixtures[0].Visit = 3;
    c.Fixtures[0].Host = 2;
    c.Teams.erase(c.Teams.begin() + 1); // 富勒姆, now in the match
    EXPECT_EQ(store.Save(c), "球队“富勒姆足球俱乐部”还有 1 场比赛，不能删除！");
    // A team whose matches go in the same save goes too.
    c = Current();
    c.Fixtures.clear();
    // Removed matches are also listed by id, which frees team 2 for deletion.
    c.DeletedFixtures = {7};
    c.Teams.erase(c.Teams.begin());
    EXPECT_EQ(store.Save(c), "");
    EXPECT_TRUE(dm.QueryIsEmpty("SELECT 1 FROM FT_FixtureDesk"));
}

TEST(FixtureStoreOpenTest, OnlyTheProgramsDatabase) {
    qdg::test::TTempDir dir;
    TFixtureStore store;
    // A missing path reports an error and creates no file. A database without FT_FixtureDesk is
    // rejected as not this program's.
    EXPECT_EQ(store.Open(""), "没有打开彩票数据库。");
    EXPECT_NE(store.Open(dir.File("none.db")).find("无法打开彩票数据库"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.File("none.db"))) << "a wrong path leaves no file";
    qdg::TdmLottery other;
    ASSERT_TRUE(other.OpenDatabase(dir.File("x.db")));
    ASSERT_TRUE(other.Exec("DROP TABLE FT_FixtureDesk"));
    EXPECT_NE(store.Open(dir.File("x.db")).find("不是本程序的彩票数据库"), std::string::npos);
}

} // namespace
} // namespace fixturedesk
