// "媒体数据统计分析" on the fixture database: one issue, one medium with its
// trend, the summary over every medium and the template it saves.
#include "ui/stats/MediaStat.h"

#include "UiTestSupport.h"
#include "config/ExtIniFile.h"
#include "ui/core/MessageBoxes.h"
#include "ui/filters/SupMediaDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace qdg::ui {
namespace {

// The steps run in order on one window: the issue page sets what the medium page starts from, and
// the template can only be saved once the all-media summary has rows.
TEST(MediaStatWindowTest, IssueMediumSummaryAndTemplate) {
    test::TUiFixture fx(true);
    // Directs the saved template into the fixture's directory, so the file can be opened again at
    // the end and its entry read.
    fx.Context.MediaSetFile = fx.Dir.File("ZCMTSet.mtm");
    // The two drawn issues get their results and first prizes; their Bonus1 values, 600000 and
    // 200000, are the two ends of the bonus range checked on the medium page.
    ASSERT_TRUE(fx.Data.Exec("UPDATE FL_Issue SET Result = '00001111', Bonus1 = 600000, Count1 = 3 "
                             "WHERE LotIssue = '26100'"));
    ASSERT_TRUE(fx.Data.Exec("UPDATE FL_Issue SET Result = '11111111', Bonus1 = 200000 WHERE LotIssue = '26101'"));
    // Records the texts of the message boxes the window raises, so the failed summary's warning
    // can be compared.
    TScriptedAnswers answers;
    // Built only after the updates, because the tips' hit counts are worked out when the window
    // opens.
    TfrmMTStat stat(nullptr);

    // The issue on sale, its tips (hit counts computed on opening) and prizes.
    EXPECT_EQ(stat.IssueBox()->currentText().toStdString(), "26101");
    ASSERT_EQ(stat.IssueList()->topLevelItemCount(), 2);
    EXPECT_EQ(stat.IssueList()->topLevelItem(0)->text(3).toStdString(), "8");
    EXPECT_EQ(stat.IssueList()->topLevelItem(1)->text(3).toStdString(), "0") << "no hit is a count of 0";
    EXPECT_EQ(stat.IssueTip()->item(0, 0)->text().toStdString(), "01[主] 阿森纳");
    EXPECT_EQ(stat.IssueTip()->item(0, 1)->text().toStdString(), " 1");
    // Every caption has room beside it: no column is as narrow as its text.
    stat.resize(900, 600);
    stat.show();
    // Checks all three lists, each column but the last, against its caption's width plus a
    // 10-pixel margin; the window is shown first so the header sections have real sizes.
    for (QTreeWidget* list : {stat.IssueList(), stat.MediumList(), stat.SummaryList()})
        for (int c = 0; c + 1 < list->columnCount(); ++c)
            EXPECT_GE(list->header()->sectionSize(c),
                      list->header()->fontMetrics().horizontalAdvance(list->headerItem()->text(c)) + 10)
                << list->objectName().toStdString() << " column " << c;
    // Changing the issue reloads the tips and the prize labels, here the 600000 set for 26100.
    stat.IssueBox()->setCurrentText(QStringLiteral("26100"));
    ASSERT_EQ(stat.IssueList()->topLevelItemCount(), 1);
    EXPECT_EQ(stat.findChild<QLabel*>(QStringLiteral("lblPrize1"))->text().toStdString(), "600000 元");

    // One medium over every issue.
    EXPECT_EQ(stat.MediumBox()->currentText().toStdString(), "体坛周报");
    // The range opens on the first and last issues, 26102 included although it has no result yet.
    EXPECT_EQ(stat.IssueMin()->currentText().toStdString(), "26100");
    EXPECT_EQ(stat.IssueMax()->currentText().toStdString(), "26102");
    ASSERT_EQ(stat.MediumList()->topLevelItemCount(), 2);
    ASSERT_TRUE(stat.SummariseMedium());
    EXPECT_EQ(stat.Trend()->count(), 2);
    // Both ranges span the two drawn issues, the same two that give the trend its two points.
    EXPECT_EQ(stat.HitRange()->text().toStdString(), "4 - 8");
    EXPECT_EQ(stat.BonusRange()->text().toStdString(), "200000 - 600000");
    stat.MediumBox()->setCurrentText(QStringLiteral("足球报"));
    ASSERT_TRUE(stat.SummariseMedium()) << "its one tip hit nothing: a count of 0";
    EXPECT_EQ(stat.HitRange()->text().toStdString(), "0 - 0");
    // With both ends at 26102 only the undrawn issue is in range, so SummariseMedium fails and
    // warns.
    stat.IssueMin()->setCurrentText(QStringLiteral("26102")); // not drawn: nothing counted
    EXPECT_FALSE(stat.SummariseMedium());
    EXPECT_EQ(answers.LastText(), "统计汇总是出错，可能数据为空！");
    stat.IssueMin()->setCurrentText(QStringLiteral("26100"));

    // Every medium, then the template of their hit ranges.
    EXPECT_FALSE(stat.SaveTemplate()) << "nothing summed up yet";
    stat.SummariseAll();
    ASSERT_EQ(stat.SummaryList()->topLevelItemCount(), 2);
    EXPECT_EQ(stat.SummaryList()->topLevelItem(0)->text(1).toStdString(), "2");
    EXPECT_EQ(stat.SummaryList()->topLevelItem(1)->text(3).toStdString(), "0") << "足球报's least hits";
    // Filter 2 with a lower bound of 3 removes every medium; unticking it and summarising again
    // brings both rows back for the template.
    stat.Filter(2)->setChecked(true);
    stat.Bound(2, false)->setValue(3);
    stat.SummariseAll();
    EXPECT_EQ(stat.SummaryList()->topLevelItemCount(), 0) << "recommended fewer than 3 times";
    stat.Filter(2)->setChecked(false);
    stat.SummariseAll();
    // Registered before SaveTemplate so the name prompt it opens is answered; that name becomes
    // the section in the template file.
    test::WhenModal([](QWidget* w) {
        auto* ask = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(ask, nullptr);
        ask->setTextValue(QStringLiteral("周报"));
        ask->accept();
    });
    ASSERT_TRUE(stat.SaveTemplate());
    TExtIniFile file(fx.Context.MediaSetFile);
    // The entry sits under the template name and is keyed by the medium.
    EXPECT_EQ(file.ReadString("周报", "体坛周报", ""), "4-8@_@3-8");

    stat.show();
    stat.Pages()->setCurrentIndex(1);
    QApplication::processEvents();
    stat.MediumBox()->setCurrentText(QStringLiteral("体坛周报"));
    stat.SummariseMedium();
    test::Shoot(&stat, "media-stat");
    stat.Pages()->setCurrentIndex(2);
    test::Shoot(&stat, "media-stat-summary");
}

// The media filter dialog's button shows the one statistics window beside it.
TEST(MediaStatWindowTest, MediaDialogShowsOneInstance) {
    test::TUiFixture fx(true);
    TfrmFltSupMedia media(nullptr, "超级媒体过滤");
    auto* button = media.findChild<QPushButton*>(QStringLiteral("btnHistory"));
    ASSERT_NE(button, nullptr);
    // The second click must reuse the window the first one made rather than add another child of
    // the dialog.
    button->click();
    button->click();
    EXPECT_EQ(media.findChildren<TfrmMTStat*>().size(), 1U);
    EXPECT_TRUE(media.findChild<TfrmMTStat*>()->isVisible());
}

} // namespace
} // namespace qdg::ui
