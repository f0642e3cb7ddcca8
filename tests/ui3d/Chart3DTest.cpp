// The 3D views of the statistics windows, on a real display (Xvfb with Mesa):
// the offscreen platform of the other widget tests has no OpenGL.
#include "main/MainWindowFixture.h"

#include "ui/core/Bars3D.h"
#include "ui/stats/CodeStat.h"
#include "ui/stats/HisStat.h"

#include <QCheckBox>
#include <QListWidget>
#include <QStackedWidget>
#include <QToolBox>

namespace qdg::ui {
namespace {

TEST_F(MainWindowTest, StatisticsChartsTurnIntoThreeDimensionalBars) {
    if (!TBars3D::Available()) GTEST_SKIP() << "no OpenGL on this display: the 3D buttons are off with their reason";
    for (int n = 1; n <= 6; ++n)
        ASSERT_TRUE(fx.Data.Exec("INSERT INTO FL_Issue (LotIssue, Result) VALUES (?, ?)",
                                 {"2600" + std::to_string(n), std::string(static_cast<std::size_t>(n), '1') +
                                                                  std::string(8 - static_cast<std::size_t>(n), '0')}));
    Trigger("actDataStatView");
    auto* stat = window->findChildren<TfrmHisStat*>().back();
    auto* list = qobject_cast<QListWidget*>(stat->Groups()->widget(2));
    emit list->itemClicked(list->findItems(QStringLiteral("号码和值走势图"), Qt::MatchExactly).front());
    ASSERT_EQ(stat->Stack()->currentWidget(), stat->Chart());
    test::Click(stat, "btnChart3D");
    ASSERT_EQ(stat->Stack()->currentWidget(), stat->Chart3D());
    // One row of bars, a bar per issue, each the sum of goals.
    EXPECT_EQ(stat->Chart3D()->Rows(), 1);
    ASSERT_EQ(stat->Chart3D()->Columns(), 6);
    EXPECT_EQ(stat->Chart3D()->Value(0, 5), 6);
    test::Click(stat, "btnChartAxis");
    EXPECT_FALSE(stat->Chart3D()->Grid());
    const std::string picture = fx.Dir.File("3d.png");
    ASSERT_TRUE(stat->SaveChart(picture));
    EXPECT_FALSE(QImage(QString::fromStdString(picture)).isNull());
    test::Shoot(stat, "his-stat-3d");
    test::Click(stat, "btnChart3D");
    EXPECT_EQ(stat->Stack()->currentWidget(), stat->Chart());

    // The bet-set statistics: a row of bars per code over the eight positions.
    window->Entry()->SetEntryText("(01)(012)000000");
    Trigger("actChip");
    Trigger("actResultUnCombine");
    TfrmCodeStat codes(window.get(), stream);
    codes.show();
    ASSERT_TRUE(codes.Refresh());
    codes.Pages()->setCurrentIndex(1);
    ASSERT_TRUE(codes.View3D()->isEnabled());
    codes.View3D()->setChecked(true);
    EXPECT_TRUE(codes.Chart3D()->isVisible());
    ASSERT_EQ(codes.Chart3D()->Rows(), 4);
    ASSERT_EQ(codes.Chart3D()->Columns(), 8);
    EXPECT_EQ(codes.Chart3D()->Value(0, 0), 50); // code 0 at position 1: half the bets
    EXPECT_EQ(codes.Chart3D()->Value(2, 1), 33); // code 2 at position 2: a third
    EXPECT_EQ(codes.Chart3D()->Value(3, 7), 0);
    test::Shoot(&codes, "code-stat-3d");
    codes.View3D()->setChecked(false);
    EXPECT_FALSE(codes.Chart3D()->isVisible());
}

} // namespace
} // namespace qdg::ui
