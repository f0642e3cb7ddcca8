// The results' chance under the issue's odds in the main window: the status
// line, the sort and the selection by chance.
#include "main/MainWindowFixture.h"
#include "stats/LineChance.h"
#include "ui/main/ResultActions.h"
#include "ui/tools/ChanceSelect.h"

namespace qdg::ui {
namespace {

// Match 1's home side: 0 goals most likely, then 1, 2, 3; the rest uniform.
std::string SampleScores() {
    std::string first, uniform;
    for (int h = 0; h < 4; ++h)
        for (int a = 0; a < 4; ++a) {
            first += std::to_string(h) + ":" + std::to_string(a) + "-" + std::to_string(4 * (h + 1)) + ",";
            uniform += std::to_string(h) + ":" + std::to_string(a) + "-16,";
        }
    return first + ";" + uniform + ";" + uniform + ";" + uniform;
}

std::string Bets(TfraResultList* results) {
    std::string out;
    for (int row = 0; row < results->Model()->rowCount(); ++row)
        out += results->Model()->BetText(row) + " ";
    return out;
}

TEST_F(MainWindowTest, ResultsShowTheirChanceAndSortAndSelectByIt) {
    fx.Context.CurIssue = test::kSampleIssue;
    QLabel* chance = window->findChild<QLabel*>(QStringLiteral("lblChance"));
    ASSERT_NE(chance, nullptr);
    window->Entry()->SetEntryText("(0123)0000000");
    Trigger("actChip");
    Trigger("actResultUnCombine");
    // No odds yet: said, never made up; the tools refuse.
    EXPECT_EQ(chance->text().toStdString(), "中奖概率：无赔率数据");
    answers.Push(QMessageBox::Ok);
    Trigger("actChanceSelect");
    EXPECT_EQ(answers.LastText(), "对不起，本期没有完整的比分赔率或进球数赔率，无法计算概率！");

    const std::string scores = SampleScores();
    ASSERT_TRUE(fx.Data.Exec("INSERT INTO FL_Bet310 (LotIssue, BetScore) VALUES (?, ?)",
                             {std::string(test::kSampleIssue), scores}));
    window->findChild<QAction*>(QStringLiteral("actResultSort32"))->trigger(); // most probable first
    EXPECT_EQ(Bets(window->Results()), "00000000 10000000 20000000 30000000 ");
    window->findChild<QAction*>(QStringLiteral("actResultSort31"))->trigger();
    EXPECT_EQ(Bets(window->Results()), "30000000 20000000 10000000 00000000 ");
    const TLineChances odds = TLineChances::FromTexts(scores, "");
    std::vector<std::uint32_t> four(kSingleBetCount, 0);
    for (const char* line : {"00000000", "10000000", "20000000", "30000000"})
        four[static_cast<std::size_t>(TCurBet::FromText(line).Index)] = 1;
    EXPECT_EQ(chance->text().toStdString(), ChanceText(SetChance(odds, four)));
    EXPECT_NE(chance->toolTip().toStdString().find("比分赔率"), std::string::npos);

    // The two most probable lines stay; undo brings the four back.
    test::WhenModal([](QWidget* w) {
        auto* select = qobject_cast<TfrmChanceSelect*>(w);
        ASSERT_NE(select, nullptr);
        select->Count()->setValue(2);
        EXPECT_NE(select->Preview()->text().toStdString().find("将保留 2 注"), std::string::npos);
        select->accept();
    });
    Trigger("actChanceSelect");
    EXPECT_EQ(Bets(window->Results()), "00000000 10000000 ");
    EXPECT_EQ(Count(), "2");
    Trigger("actUnDo");
    EXPECT_EQ(Count(), "4");

    // The fewest lines reaching a chance: home 0 and 1 hold 0.48 + 0.24 of match 1.
    test::WhenModal([](QWidget* w) {
        auto* select = qobject_cast<TfrmChanceSelect*>(w);
        ASSERT_NE(select, nullptr);
        select->Percent()->setValue(0.1);
        EXPECT_TRUE(select->ByChance()->isChecked());
        select->reject(); // cancel changes nothing
    });
    Trigger("actChanceSelect");
    EXPECT_EQ(Count(), "4");
}

} // namespace
} // namespace qdg::ui
