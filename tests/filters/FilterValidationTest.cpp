// Filter validation: the HTML rows of a bet, the report over a stream, and
// the history table over a fixture database with known draws.
#include "filters/FilterValidation.h"

#include "bets/ChipStream.h"
#include "core/Encoding.h"
#include "data/DataModule.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace qdg {
namespace {

// The common filter with two conditions, the sum filter with one.
void BuildChain(TFilterFactory& chain) {
    // The common filter's two conditions use the semicolon form with a trailing separator. Both
    // filters must prepare before any BetBlock, BetText or History call.
    chain.GetFilter("常用过滤")->Settings = "进0球个数:1~4;断点数:4~7;";
    chain.GetFilter("号码和值过滤")->Settings = "K|进球和值:YnYnYnYn:0~6";
    ASSERT_TRUE(chain.PrepareAll());
}

// The bet cell spans all three condition rows and a filter cell spans its own conditions. The
// first row follows the table tag directly, so the find position must equal that tag's length.
// 21331203 has one 0, inside 1~4, so it shows 1 and 对.
TEST(FilterValidationTest, BetBlockRowsFollowTheExplanations) {
    TFilterFactory chain;
    BuildChain(chain);
    // 21331203 passes everything: no block without show-all.
    const TCurBet pass = TCurBet::FromText("21331203");
    EXPECT_EQ(TFilterValidation::BetBlock(pass, chain, false), "");
    const std::string all = TFilterValidation::BetBlock(pass, chain, true);
    EXPECT_EQ(all.find("<tr align=\"center\"><td rowspan=\"3\" width=\"100\">21331203</td>"
                       "<td  rowspan=\"2\" width=\"80\">常用过滤</td>"
                       "<td width=\"210\" height=\"20\">进0球个数:1~4</td><td width=\"60\">1</td>"
                       "<td width=\"40\"><font color=\"blue\">对</font></td>"),
              std::string("<table border=\"1\" width=\"590\" cellspacing=\"0\" cellpadding=\"0\" align=\"center\" "
                          "style=\"BORDER-COLLAPSE: collapse\" bordercolor=#669999>")
                  .size());
    EXPECT_NE(all.find("<td width=\"80\">号码和值过滤</td>"), std::string::npos) << "one condition: no rowspan";
    // 33333333 fails the sum (12 on the home side) and has no 0 at all.
    const std::string fail = TFilterValidation::BetBlock(TCurBet::FromText("33333333"), chain, false);
    EXPECT_NE(fail.find("<td width=\"60\">12</td><td width=\"40\"><font color=\"red\">错</font></td>"),
              std::string::npos)
        << fail;
    EXPECT_EQ(fail.find("对"), std::string::npos);
    // BetText gives the same judgement as tab-separated text: one line for the filter, then one
    // line per condition.
    EXPECT_NE(TFilterValidation::BetText(TCurBet::FromText("33333333"), chain, false)
                  .find("33333333\t号码和值过滤\t1\t0\t1\n\tK|进球和值:YnYnYnYn:0~6\t12\t错\n"),
              std::string::npos);
}

// With show-all set, each single bet that "*3333333" expands to (0 to 3 in the first place) is
// listed. The page is written in GB encoding and read back through GbToUtf8, and the callback
// collects the text form.
TEST(FilterValidationTest, DetailReportExpandsEveryRecordAndCanBeCancelled) {
    test::TTempDir dir;
    TFilterFactory chain;
    BuildChain(chain);
    TChipStream bets(TBlockFile::InMemory());
    EXPECT_TRUE(bets.AddText("0123####")); // no code at four places: no single bet
    EXPECT_TRUE(bets.AddText("*3333333")); // four single bets
    std::string text;
    ASSERT_TRUE(TFilterValidation::WriteDetailReport(bets, chain, true, dir.File("r.htm"), nullptr,
                                                     [&text](const std::string& lines) { text += lines; }));
    const std::string page = GbToUtf8(test::ReadBytes(dir.File("r.htm")));
    EXPECT_EQ(page.rfind("<head><title>Quadrigo过滤校验结果</title>", 0), 0U);
    EXPECT_EQ(page.substr(page.size() - 14), "</body></html>");
    for (const char* bet : {"03333333", "13333333", "23333333", "33333333"})
        EXPECT_NE(page.find(std::string(">") + bet + "</td>"), std::string::npos) << bet;
    EXPECT_EQ(page.find("0123"), std::string::npos);
    EXPECT_NE(text.find("33333333\t号码和值过滤"), std::string::npos);

    TChipStream many(TBlockFile::InMemory());
    // Every place is open, so this expands to 4^8 = 65536 bets, enough to reach the first progress
    // step; the preset file shows that it is left alone.
    EXPECT_TRUE(many.AddText("********"));
    test::WriteBytes(dir.File("old.htm"), "old");
    // The user cancels at the first progress step (bet 500).
    struct TCancelAt500 : TSilentProgress {
        void SetPos(std::int64_t pos, bool hideAtEnd = false) override {
            TSilentProgress::SetPos(pos, hideAtEnd);
            if (pos == 500) Cancel();
        }
    } progress;
    const TStatus st = TFilterValidation::WriteDetailReport(many, chain, false, dir.File("old.htm"), &progress);
    EXPECT_EQ(st.Kind(), TErrorKind::Cancelled);
    EXPECT_TRUE(test::ReadBytes(dir.File("old.htm")) == "old") << "a cancelled report writes nothing";
}

// History walks the issues from the first id to the second and leaves out draws with no result.
// Each row gets one mark per filter, equal to that filter's JudgeRaw of the draw.
TEST(FilterValidationTest, HistoryMarksEachDrawAsTheFilterJudgesIt) {
    test::TTempDir dir;
    TdmLottery dm;
    ASSERT_TRUE(dm.OpenDatabase(dir.File("qdg.db")));
    ASSERT_TRUE(dm.Exec("INSERT INTO FL_Issue (LotIssue, Result) VALUES ('2026001', '21331203'), "
                        "('2026002', '33333333'), ('2026003', '11111111'), ('2026004', '')"));
    TFilterFactory chain;
    BuildChain(chain);
    TFilterValidation::THistory h;
    std::string problem;
    ASSERT_TRUE(TFilterValidation::History(dm, "2026001", "2026004", chain, h, problem)) << problem;
    ASSERT_EQ(h.Rows.size(), 3U) << "the undrawn issue is left out";
    EXPECT_EQ(h.Filters, (std::vector<std::string>{"常用过滤", "号码和值过滤"}));
    for (const auto& row : h.Rows)
        for (int f = 0; f < chain.Count(); ++f)
            EXPECT_EQ(row.Marks[static_cast<std::size_t>(f)], chain.Item(f)->JudgeRaw(TCurBet::FromText(row.Result)))
                << row.Issue;
    EXPECT_EQ(h.Rows[1].Marks, (std::vector<int>{2, 1})) << "33333333: no 0 and no break (2), a home sum of 12";
    EXPECT_EQ(h.Total, h.ColumnTotals[0] + h.ColumnTotals[1]);
    const std::string html = TFilterValidation::HistoryHtml(h);
    // Nonzero marks are red. Here the mark 2 is printed as a number and the mark 1 as ×, followed
    // by the row's sum 3 in dark red.
    EXPECT_NE(html.find("<tr align=\"center\"><td>2026002</td><td>33333333</td><td><font color=red>2</font></td>"
                        "<td><font color=red>×</font></td><td><font color=#880000>3</font></td></tr>"),
              std::string::npos);
    EXPECT_NE(html.find("<td>合计</td><td>3 期<td>"), std::string::npos);

    // Rows follow the direction of the range: from 2026001 they run oldest first, and from 2026003
    // back to 2026001 they run newest first.
    ASSERT_TRUE(TFilterValidation::History(dm, "2026003", "2026001", chain, h, problem));
    EXPECT_EQ(h.Rows.front().Issue, "2026003") << "from the newer issue: newest first";
    // Only the undrawn 2026004 and unknown ids lie in this range, so no drawn issue is found and
    // History fails with a reason in problem.
    EXPECT_FALSE(TFilterValidation::History(dm, "2026004", "2026009", chain, h, problem));
    EXPECT_NE(problem.find("没有已开奖的期号"), std::string::npos);

    // The list runs newest first, and the count is taken back from the given issue: 2026003 with a
    // count of 2 ends at 2026002. A count of 30 stops at the oldest issue, and an unknown issue
    // gives the newest.
    const std::vector<std::string> issues = {"2026004", "2026003", "2026002", "2026001"};
    EXPECT_EQ(TFilterValidation::RangeStart(issues, "2026003", 2), "2026002");
    EXPECT_EQ(TFilterValidation::RangeStart(issues, "2026003", 30), "2026001");
    EXPECT_EQ(TFilterValidation::RangeStart(issues, "none", 1), "2026004");
}

// Each draw is judged against the draws before it, not against a history that
// holds itself (which failed every issue); the first issue has none to judge by.
TEST(FilterValidationTest, HistoryJudgesEachIssueByTheDrawsBeforeIt) {
    test::TTempDir dir;
    TdmLottery dm;
    ASSERT_TRUE(dm.OpenDatabase(dir.File("qdg.db")));
    ASSERT_TRUE(dm.Exec("INSERT INTO FL_Issue (LotIssue, Result) VALUES ('2026001', '21331203'), "
                        "('2026002', '33333333'), ('2026003', '11111111'), ('2026004', '21331203'), "
                        "('2026005', '')"));
    TFilterFactory chain;
    // Data names the database and the issue the chain judges for. History judges each row as of
    // its own issue and then restores Data, as the last checks show.
    chain.Data = {&dm, "2026005"};
    chain.GetFilter("开奖历史过滤")->Settings = "D0"; // a repeat of a past draw goes
    ASSERT_TRUE(chain.PrepareAll());
    TFilterValidation::THistory h;
    std::string problem;
    ASSERT_TRUE(TFilterValidation::History(dm, "2026001", "2026004", chain, h, problem)) << problem;
    ASSERT_EQ(h.Rows.size(), 4U);
    std::vector<int> marks;
    for (const auto& row : h.Rows)
        marks.push_back(row.Marks[0]);
    // 2026001 has no earlier draw, so it is kNotJudged. 2026004 repeats the 21331203 of 2026001
    // and is the only row marked 1.
    EXPECT_EQ(marks, (std::vector<int>{TFilterValidation::kNotJudged, 0, 0, 1}));
    EXPECT_EQ(h.Total, 1);
    EXPECT_NE(TFilterValidation::HistoryHtml(h).find("<td>2026001</td><td>21331203</td><td><font color=gray>-</font>"),
              std::string::npos);
    // The chain is back on its own issue: every draw before 2026005 counts.
    EXPECT_EQ(chain.Data.Issue, "2026005");
    // As of 2026005, the 33333333 drawn in 2026002 is a past draw, so D0 removes it.
    EXPECT_EQ(chain.Item(0)->JudgeRaw(TCurBet::FromText("33333333")), 1);
}

} // namespace
} // namespace qdg
