// The results' chance under the issue's odds in the main window: the status
// line, the sort and the selection by chance.
#include "main/MainWindowFixture.h"
#include "stats/LineChance.h"
#include "ui/core/ProgressWindow.h"
#include "ui/main/ResultActions.h"
#include "ui/tools/ChanceSelect.h"
#include "ui/validation/BacktestWindow.h"

#include "core/TextFiles.h"

#include <QChart>
#include <QChartView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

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
    // Sorted by chance, each line shows its own; a small set's expectation keeps its digits.
    TResultModel* model = window->Results()->Model();
    ASSERT_EQ(model->columnCount(), 3);
    EXPECT_EQ(model->data(model->index(0, 2), Qt::DisplayRole).toString().toStdString(),
              PercentText(odds.Of(TCurBet::FromText("30000000").Index)));
    EXPECT_EQ(chance->text().toStdString().find("二等奖期望 0.0 注"), std::string::npos)
        << chance->text().toStdString();
    // A sort is an undo step of its own; another sort takes the column away.
    Trigger("actUnDo");
    EXPECT_EQ(Bets(window->Results()), "00000000 10000000 20000000 30000000 ");
    Trigger("actReDo");
    EXPECT_EQ(Bets(window->Results()), "30000000 20000000 10000000 00000000 ");
    window->findChild<QAction*>(QStringLiteral("actResultSort1"))->trigger();
    EXPECT_EQ(model->columnCount(), 2);
    window->findChild<QAction*>(QStringLiteral("actResultSort31"))->trigger();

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
        // More than the whole set has: said.
        select->Percent()->setValue(100);
        EXPECT_NE(select->Preview()->text().toStdString().find("一等奖概率达不到 100.00%"), std::string::npos)
            << select->Preview()->text().toStdString();
        select->reject(); // cancel changes nothing
    });
    Trigger("actChanceSelect");
    EXPECT_EQ(Count(), "4");
}

// The back-test window on the entry's bets and the rows' chain: the table,
// the summary and the charts, the whole space, the CSV and the page; the
// history validation window opens it too.
TEST_F(MainWindowTest, BacktestWindowRunsTheChainOverPastDraws) {
    test::AddSampleDraws(fx);
    ASSERT_TRUE(fx.Data.Exec("UPDATE FL_Issue SET Result = '10000000' WHERE LotIssue = '26100'"));
    ASSERT_TRUE(fx.Data.Exec("UPDATE FL_Issue SET Bonus1 = 1000, Bonus2 = 10 WHERE Result <> ''"));
    fx.Context.CurIssue = test::kSampleIssue;
    window->Entry()->SetEntryText("(0123)0000000");
    TickCommonRow(6, "0", "1"); // 进球和值: keeps 00000000 and 10000000

    Trigger("actBacktest");
    auto* lab = window->findChild<TfrmBacktest*>();
    ASSERT_NE(lab, nullptr);
    EXPECT_TRUE(lab->isVisible());
    ASSERT_EQ(lab->FromBox()->count(), 3); // the drawn issues only
    EXPECT_EQ(lab->FromBox()->currentText().toStdString(), "26001");
    EXPECT_EQ(lab->ToBox()->currentText().toStdString(), "26100");
    lab->Randoms()->setValue(20);
    ASSERT_TRUE(lab->Run());
    ASSERT_EQ(lab->Table()->model()->rowCount(), 3);
    const auto cell = [lab](int r, int c) {
        return lab->Table()->model()->index(r, c).data().toString().toStdString();
    };
    EXPECT_EQ(cell(2, 0), "26100");
    EXPECT_EQ(cell(2, 2), "2");
    EXPECT_EQ(cell(2, 4), "保留");
    EXPECT_EQ(cell(2, 6), "1010");
    EXPECT_EQ(cell(2, 7), "1006");
    const std::string summary = lab->Summary()->toPlainText().toStdString();
    EXPECT_NE(summary.find("成本：12\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("净收益：998\n"), std::string::npos) << summary;
    // Twenty random strategies are too few for a verdict, and the summary says what p tests.
    EXPECT_TRUE(lab->VerdictLabel()->text().contains(QStringLiteral("随机对比次数太少")))
        << lab->VerdictLabel()->text().toStdString();
    EXPECT_NE(summary.find("检验：一等奖命中次数与随机选号比较"), std::string::npos) << summary;
    EXPECT_NE(summary.find("p(好于)："), std::string::npos) << summary;
    test::Shoot(lab, "strategy-lab");
    EXPECT_EQ(lab->NetChart()->chart()->series().size(), 2); // the strategy and the median random one
    EXPECT_EQ(lab->RandomChart()->chart()->series().size(), 1);

    const std::string csv = fx.Dir.File("b.csv");
    ASSERT_TRUE(lab->SaveCsv(csv));
    std::string text;
    ASSERT_TRUE(LoadTextFile(csv, text));
    EXPECT_NE(text.find("26100,10000000,2,4,保留,1,1010,1006,"), std::string::npos) << text;
    const std::string page = lab->WritePage();
    ASSERT_FALSE(page.empty());
    ASSERT_TRUE(LoadTextFile(page, text));
    EXPECT_NE(text.find("累计净收益"), std::string::npos);
    // "生成网页" says where it wrote before anything opens.
    answers.Push(QMessageBox::Cancel);
    lab->findChild<QPushButton*>(QStringLiteral("btnPage"))->click();
    EXPECT_NE(answers.LastText().find("网页已生成：\r\n" + page), std::string::npos) << answers.LastText();

    // A cancelled run leaves the last answer marked as the last one.
    auto* progress = lab->findChild<TfrmProgress*>();
    ASSERT_NE(progress, nullptr);
    QTimer cancel; // "取消" as soon as the run's own progress shows
    QObject::connect(&cancel, &QTimer::timeout, progress, [progress, &cancel] {
        if (!progress->isVisible()) return;
        progress->Cancel();
        cancel.stop();
    });
    cancel.start(0);
    EXPECT_FALSE(lab->Run());
    EXPECT_TRUE(lab->VerdictLabel()->text().startsWith(QStringLiteral("已取消（下面显示的是上次的回测结果）")))
        << lab->VerdictLabel()->text().toStdString();

    // A project of one bet is said to be one bet.
    window->Entry()->SetEntryText("00000000");
    ASSERT_TRUE(lab->Run());
    EXPECT_TRUE(lab->VerdictLabel()->text().contains(QStringLiteral("只有 1 注")))
        << lab->VerdictLabel()->text().toStdString();

    // The whole space: the nine lines of goal sum 0 or 1, every issue.
    lab->WholeSpace()->setChecked(true);
    lab->Randoms()->setValue(0);
    ASSERT_TRUE(lab->Run());
    EXPECT_EQ(cell(0, 2), "9");
    EXPECT_EQ(lab->RandomChart()->chart()->series().size(), 0);
    lab->close();

    // From the history validation window.
    Trigger("actFltValidateHistory");
    auto* history = window->findChild<TfrmHisFltValidate*>();
    ASSERT_NE(history, nullptr);
    history->findChild<QPushButton*>(QStringLiteral("btnBacktest"))->click();
    EXPECT_TRUE(lab->isVisible());
}

} // namespace
} // namespace qdg::ui
