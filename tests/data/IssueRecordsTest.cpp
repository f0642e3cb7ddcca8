/*
 * Tests TIssueRecords, the checked editing of issue rows together with their fixtures, odds and
 * media tips. A helper turns every column of FL_Issue into one string, so a test can prove that a
 * refused insert, update or import left the table unchanged. Other tests export issues to text and
 * import them into a second database. They also check the import's parsing rules and error
 * messages, and follow one issue's fixtures, odds and tips until deleting the issue removes its
 * fixtures too.
 */
#include "data/IssueRecords.h"

#include "core/Encoding.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace qdg {
namespace {

class IssueRecordsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dm.OpenDatabase(dir.File("qdg.db"))); }
    std::vector<std::vector<TDbValue>> Rows(const std::string& sql) {
        std::vector<std::vector<TDbValue>> rows;
        const TStatus st = dm.QueryRows(sql, {}, rows);
        EXPECT_TRUE(st) << st.Message();
        return rows;
    }
    // Joins every value of every row, ordered by issue, into one string, so a change to any column
    // changes the string.
    std::string IssueTable() {
        std::string text;
        for (const auto& r : Rows("SELECT * FROM FL_Issue ORDER BY LotIssue"))
            for (const TDbValue& v : r)
                text += TdmLottery::ValueText(v) + "|";
        return text;
    }
    test::TTempDir dir;
    TdmLottery dm;
    TIssueRecords records{dm};
};

TEST_F(IssueRecordsTest, BadFieldsAreRefusedNamingTheFieldAndChangeNothing) {
    // Fields run issue, date, result, sale, first-prize count and bonus, then second-prize count
    // and bonus.
    const TIssueEdit good{"2026001", "2026-01-03", "01230123", "500", "1", "900000", "12", "30000"};
    ASSERT_TRUE(records.Insert(good));
    const std::string before = IssueTable();
    struct TCase {
        void (*Spoil)(TIssueEdit&);
        const char* Message;
    };
    // Each case spoils one field of a valid edit, and its text must appear in the refusal, so each
    // message names the bad field. A result with seven characters or with a 4 is refused while '*'
    // is accepted elsewhere. A sale past 2147483647 is refused rather than wrapped, and an issue
    // number carrying a quote is refused as a bad issue number.
    const TCase cases[] = {
        {[](TIssueEdit& e) { e.Result = "0123012"; }, "开奖结果"},
        {[](TIssueEdit& e) { e.Result = "01230124"; }, "开奖结果"},
        {[](TIssueEdit& e) { e.Date = "2026-02-30"; }, "截止日期"},
        {[](TIssueEdit& e) { e.Date = "yesterday"; }, "截止日期"},
        {[](TIssueEdit& e) { e.Sale = "1.5"; }, "销售金额必须为一整数"},
        {[](TIssueEdit& e) { e.Count1 = "x"; }, "一等奖个数"},
        {[](TIssueEdit& e) { e.Bonus2 = ""; }, "二等奖金"},
        {[](TIssueEdit& e) { e.Bonus1 = "-500"; }, "一等奖金不能为负数"},
        {[](TIssueEdit& e) { e.Sale = "99999999999"; }, "销售金额太大，不能超过 2147483647"},
        {[](TIssueEdit& e) { e.Issue = "2026'; DROP TABLE FL_Issue; --"; }, "彩票期号"},
    };
    for (const TCase& c : cases) {
        TIssueEdit edit = good;
        // Renaming the issue keeps the duplicate check from causing the refusal, so only the
        // spoiled field can. Update of the same edit must fail as well.
        edit.Issue = "2026002";
        c.Spoil(edit);
        const TStatus st = records.Insert(edit);
        EXPECT_FALSE(st) << c.Message;
        EXPECT_NE(st.Message().find(c.Message), std::string::npos) << st.Message();
        EXPECT_FALSE(records.Update(edit));
    }
    const TStatus again = records.Insert(good);
    EXPECT_NE(again.Message().find("已经存在"), std::string::npos) << again.Message();
    // None of the refusals above changed any stored value.
    EXPECT_EQ(IssueTable(), before);

    TIssueEdit changed = good;
    // Clearing the result is allowed on update.
    changed.Result = "";
    changed.Sale = "700";
    ASSERT_TRUE(records.Update(changed));
    ASSERT_EQ(records.Issues().size(), 1u);
    EXPECT_EQ(records.Issues()[0].Result, "") << "a result may be taken back";
    EXPECT_EQ(records.Issues()[0].Sale, 700);
    // Fields left out of the brace list keep their defaults. An update of an issue that is not
    // stored fails.
    EXPECT_FALSE(records.Update({"2026009", "2026-01-03", ""})) << "no such issue";
}

TEST_F(IssueRecordsTest, ExportThenImportIntoAnEmptyDatabaseGivesTheSameRows) {
    ASSERT_TRUE(records.Insert({"2026001", "2026-01-03", "01230123", "5000000", "3", "900000", "40", "30000"}));
    ASSERT_TRUE(records.Insert({"2026002", "2026-01-10", "3*001122", "4000000", "0", "0", "12", "25000"}));
    ASSERT_TRUE(records.Insert({"2026003", "2026-01-17", "", "0", "0", "0", "0", "0"}));
    int lines = 0;
    // Export writes a bracketed name header, then one CRLF line per issue, oldest first, with
    // fields split by two spaces. The undrawn issue's empty result leaves four spaces. The file is
    // GB text, which is why it is read back through GbToUtf8.
    ASSERT_TRUE(records.Export(dir.File("rec.txt"), false, "进球彩", lines));
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(GbToUtf8(test::ReadBytes(dir.File("rec.txt"))),
              "[进球彩]\r\n"
              "2026001  2026-01-03  01230123  5000000  3  900000  40  30000\r\n"
              "2026002  2026-01-10  3*001122  4000000  0  0  12  25000\r\n"
              "2026003  2026-01-17    0  0  0  0  0\r\n");
    // With the codes-only flag just the results are written, so the undrawn issue drops out and
    // two lines are counted.
    ASSERT_TRUE(records.Export(dir.File("codes.txt"), true, "进球彩", lines));
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(test::ReadBytes(dir.File("codes.txt")), "01230123\r\n3*001122\r\n");

    // A second database checks the round trip: issue, end date, result and a sum of sale,
    // first-prize count and bonus must match row for row.
    TdmLottery other;
    ASSERT_TRUE(other.OpenDatabase(dir.File("other.db")));
    TIssueRecords imported(other);
    TIssueRecords::TImport result;
    ASSERT_TRUE(imported.Import(dir.File("rec.txt"), result));
    EXPECT_EQ(result.Imported, 3);
    std::string a, b;
    for (const TLotIssueInfo& i : records.Issues())
        a += i.Issue + TDatabase::FormatDate(i.EndTime) + i.Result + std::to_string(i.Sale + i.Count1 + i.Bonus1);
    for (const TLotIssueInfo& i : imported.Issues())
        b += i.Issue + TDatabase::FormatDate(i.EndTime) + i.Result + std::to_string(i.Sale + i.Count1 + i.Bonus1);
    EXPECT_EQ(a, b);
    // Stored issues are left alone and not counted.
    ASSERT_TRUE(imported.Import(dir.File("rec.txt"), result));
    EXPECT_EQ(result.Imported, 0);
    EXPECT_EQ(result.Skipped, 3);
}

TEST_F(IssueRecordsTest, ImportReadsTheLayoutAndRefusesABadFileWhole) {
    // ImportText parses the same layout as a file's content already read into text.
    TIssueRecords::TImport result;
    // Lines before the header are ignored; short records take 0; three spaces
    // leave one at the start of the next field.
    ASSERT_TRUE(records.ImportText("notes\r\n[任何名称]\r\n\r\n2026005  2026-02-01  00112233\r\n"
                                   "2026006  2026-02-08  00000000   77  1\r\n",
                                   result));
    EXPECT_EQ(result.Imported, 2);
    // Issues lists newest first, so issues[0] is 2026006 with sale 77 and one first prize. 2026005
    // gave no sale and takes 0.
    const std::vector<TLotIssueInfo> issues = records.Issues();
    ASSERT_EQ(issues.size(), 2u);
    EXPECT_EQ(issues[0].Sale, 77);
    EXPECT_EQ(issues[0].Count1, 1);
    EXPECT_EQ(issues[1].Sale, 0);

    const std::string before = IssueTable();
    struct TBad {
        std::string Text;
        const char* Message;
    };
    const TBad bad[] = {
        {"[x]\r\n2026007  2026-02-15  01230123\r\n2026008  2026-02-22  0123\r\n", "第 3 行"},
        {"[x]\r\n2026007  15/02/2026  01230123\r\n", "第 2 行"},
        {"[x]\r\n2026007  2026-02-15  01230123  12,5\r\n", "销售金额"},
        {"2026007  2026-02-15  01230123\r\n", "缺少"},
        {"[x]\r\n2026007  2026-02-15  01230123  -100\r\n", "销售金额不能为负数"},
        {"[x]\r\n2026007  2026-02-15  01230123  1  2  3  4  5  6  7  8  9  10\r\n", "字段多于 12 个"},
    };
    for (const TBad& b : bad) {
        const TStatus st = records.ImportText(b.Text, result);
        EXPECT_FALSE(st) << b.Text;
        EXPECT_NE(st.Message().find(b.Message), std::string::npos) << st.Message();
    }
    EXPECT_EQ(IssueTable(), before) << "nothing of a refused file is stored";

    // Not GB18030 text: UTF-16, and bytes GB18030 cannot read.
    test::WriteBytes(dir.File("utf16.txt"), std::string("\xFF\xFE[\0x\0]\0", 8));
    test::WriteBytes(dir.File("binary.txt"), "[x]\r\n2026007  2026-02-15  \x80\x80\x80\r\n");
    // Both files must be refused with a message naming GB18030, and neither may store anything.
    for (const char* name : {"utf16.txt", "binary.txt"}) {
        const TStatus st = records.Import(dir.File(name), result);
        EXPECT_FALSE(st) << name;
        EXPECT_NE(st.Message().find("GB18030"), std::string::npos) << st.Message();
    }
    EXPECT_EQ(IssueTable(), before);
}

TEST_F(IssueRecordsTest, FixturesOddsAndTips) {
    ASSERT_TRUE(records.Insert({"2026001", "2026-01-03", ""}));
    // Value-initialised rows leave rows 1 to 3 with empty names and MatchID 0.
    std::array<TTeamVs, 4> rows{};
    rows[0].HostName = " 阿森纳 ";
    rows[0].VisitName = "切尔西";
    rows[0].MatchID = 512001;
    EXPECT_FALSE(records.SaveFixtures("2026099", rows)) << "no such issue";
    ASSERT_TRUE(records.SaveFixtures("2026001", rows));
    const TArrTeamVs teams = TLotFixtures(dm).GetIssueTeams("2026001");
    ASSERT_EQ(teams.size(), 4u);
    // Names are trimmed before they are stored, and empty names come back as the placeholders 主队
    // and 客队.
    EXPECT_EQ(teams[0].HostName, "阿森纳");
    EXPECT_EQ(teams[0].MatchID, 512001);
    EXPECT_EQ(teams[3].HostName + teams[3].VisitName, "主队客队");

    // Twelve cells give the home, draw and away odds of four matches, followed by a trailing '#'.
    // They are stored and read back exactly as given.
    const std::string euro = "1.5#3.2#5#2#3#3.5#1.9#3.1#4#2.2#3#3.1#";
    ASSERT_TRUE(records.SaveOdds("2026001", TOddsKind::European, euro));
    EXPECT_EQ(TLotFixtures(dm).GetOdds("2026001", TOddsKind::European), euro);
    // An empty cell, a missing first cell, only eleven cells or a non-number is each refused.
    for (const char* bad : {"1.5##5#2#3#3.5#1.9#3.1#4#2.2#3#3.1#", "#3.2#5#2#3#3.5#1.9#3.1#4#2.2#3#3.1#",
                            "1.5#3.2#5#2#3#3.5#1.9#3.1#4#2.2#3#", "1.5#3.2#x#2#3#3.5#1.9#3.1#4#2.2#3#3.1#"})
        EXPECT_FALSE(records.SaveOdds("2026001", TOddsKind::European, bad)) << bad;
    EXPECT_FALSE(records.SaveOdds("2026001", TOddsKind::GoalCount, "1,2,3,x;1,2,3,4"));
    // The refused saves left the stored odds as they were.
    EXPECT_EQ(TLotFixtures(dm).GetOdds("2026001", TOddsKind::European), euro);
    // Odds run from 1.00 to 10000.00, the refused cell named; 0 is "no odds",
    // stored but counted, so the window says the odds are incomplete.
    const std::pair<TOddsKind, const char*> refused[] = {
        {TOddsKind::European, "1.5#0.5#5#2#3#3.5#1.9#3.1#4#2.2#3#3.1#"},
        {TOddsKind::GoalCount, "1,2,3,4;1,2,3,20000"},
        {TOddsKind::Score, "1:0-0.9"}};
    // Messages number matches from 1 and print the odds with two decimals. In goal-count odds each
    // ';' group is one team's odds for 0, 1, 2 and 3+ goals, so the second group is match 1's away
    // team. Score odds give a score, then '-', then its odds.
    const char* const named[] = {"第1场平的赔率 0.50", "第1场客队进3+球的赔率 20000.00", "第1场 1:0的赔率 0.90"};
    for (std::size_t i = 0; i < std::size(refused); ++i) {
        const TStatus st = records.SaveOdds("2026001", refused[i].first, refused[i].second);
        EXPECT_NE(st.Message().find(named[i]), std::string::npos) << st.Message();
    }
    int missing = -1;
    // A 0 cell is accepted and counted through the optional output, and the complete odds count 0.
    ASSERT_TRUE(records.SaveOdds("2026001", TOddsKind::European, "1.5#0#5#2#3#3.5#1.9#3.1#4#2.2#3#3.1#", &missing));
    EXPECT_EQ(missing, 1);
    ASSERT_TRUE(records.SaveOdds("2026001", TOddsKind::European, euro, &missing));
    EXPECT_EQ(missing, 0);

    ASSERT_TRUE(records.AddTip("2026001", "体坛_2", "0(01)000000"));
    // A second tip under the same media name for one issue is refused with this message, and a
    // four-character code is refused too.
    const TStatus twice = records.AddTip("2026001", "体坛_2", "00000000");
    EXPECT_EQ(twice.Message(), "添加失败，可能本期已经有同名媒体数据存在！");
    EXPECT_FALSE(records.AddTip("2026001", "足球报", "0000"));
    // MatchNum is set by hand so the test can see the update reset it to NULL, which reads as the
    // -1 default.
    ASSERT_TRUE(dm.Exec("UPDATE FL_MediaCommend SET MatchNum = 6"));
    ASSERT_TRUE(records.UpdateTip("2026001", "体坛_2", "11111111"));
    EXPECT_EQ(dm.QueryInt("SELECT MatchNum FROM FL_MediaCommend", -1), -1) << "not counted (NULL): counted again";
    EXPECT_EQ(dm.QueryInt("SELECT FsCount FROM FL_MediaCommend", -1), 1);
    ASSERT_TRUE(records.AddTip("2026001", "足球报", "22222222"));
    EXPECT_EQ(records.Tips("2026001").size(), 2u);
    ASSERT_TRUE(records.DeleteTip("2026001", "足球报"));
    EXPECT_EQ(records.Tips("2026001").size(), 1u);
    ASSERT_TRUE(records.ClearTips("2026001"));
    EXPECT_TRUE(records.Tips("2026001").empty());

    ASSERT_TRUE(records.Delete("2026001"));
    EXPECT_TRUE(TLotFixtures(dm).GetIssueTeams("2026001").empty()) << "fixtures go with their issue";
    EXPECT_TRUE(records.Issues().empty());
}

} // namespace
} // namespace qdg
