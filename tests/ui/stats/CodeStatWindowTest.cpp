// The code statistics of the results, opened from the main window.
#include "main/MainWindowFixture.h"

namespace qdg::ui {
namespace {

// The compound entry (01)(01)000000 expands to four singles, which the statistics need.
TEST_F(MainWindowTest, CodeStatisticsOfTheResults) {
    ASSERT_TRUE(window->Entry()->SetEntryText("(01)(01)000000"));
    Trigger("actChip");
    Trigger("actResultCombine");
    ASSERT_GT(stream.FsCount(), 0);
    answers.Push(QMessageBox::No);
    // Code statistics require the split results first, so the window asks before doing it.
    // Answering No leaves nothing opened.
    Trigger("actResultCodeStat");
    EXPECT_EQ(answers.LastText(), "执行该操作前需要执行分解复式操作，继续吗？");
    EXPECT_EQ(window->findChild<TfrmCodeStat*>(), nullptr) << "declined: nothing opens";

    answers.Push(QMessageBox::Yes);
    Trigger("actResultCodeStat");
    auto* stat = window->findChild<TfrmCodeStat*>();
    ASSERT_NE(stat, nullptr);
    EXPECT_EQ(Count(), "4");
    EXPECT_TRUE(stat->isVisible());
    EXPECT_EQ(stat->Row(0)->text(0).toStdString(), " 01[主] 阿森纳");
    EXPECT_EQ(stat->Row(7)->text(0).toStdString(), " 08[客] 客队") << "no fourth fixture";
    // Two of the four singles make 50.00%.
    EXPECT_EQ(stat->Row(0)->text(1).toStdString(), "2 (50.00%)");
    EXPECT_EQ(stat->Row(2)->text(1).toStdString(), "4 (100.00%)");
    EXPECT_EQ(stat->Row(2)->text(2).toStdString(), "-");
    EXPECT_EQ(stat->Chart()->Plotted(1, 1), 50.0);

    // The results change; the same window counts again.
    EXPECT_TRUE(stream.AddText("11111111"));
    // After AddText there are five results. The same window counts again, so 1 of 5 gives 20.00%
    // and the saved first row gives 2 of 5, 40.00%.
    Trigger("actResultCodeStat");
    EXPECT_EQ(window->findChildren<TfrmCodeStat*>().size(), 1U);
    EXPECT_EQ(stat->Row(2)->text(2).toStdString(), "1 (20.00%)");
    const std::string file = fx.Dir.File("stat.txt");
    ASSERT_TRUE(stat->Save(file));
    const std::string saved = GbToUtf8(test::ReadBytes(file));
    EXPECT_EQ(saved.substr(0, saved.find("\r\n")), " 01[主] 阿森纳,2 (40.00%),3 (60.00%),-,-");
    test::Shoot(stat, "code-stat");
    stat->Pages()->setCurrentIndex(1);
    test::Shoot(stat, "code-stat-chart");
    ASSERT_TRUE(stat->Save(fx.Dir.File("stat.bmp")));
    // A .bmp name saves the chart as a bitmap, whose file starts with "BM".
    EXPECT_EQ(test::ReadBytes(fx.Dir.File("stat.bmp")).substr(0, 2), "BM");
    stat->close();
}

// The three result tools from the results menu on a small set.

} // namespace
} // namespace qdg::ui
