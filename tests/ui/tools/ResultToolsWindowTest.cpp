// The result tools, opened from the main window.
#include "main/MainWindowFixture.h"
#include "support/StreamHelpers.h"

namespace qdg::ui {
namespace {

TEST_F(MainWindowTest, ResultToolsReworkTheResults) {
    // The entry covers eight single bets, which the uncombine step lists one by one before the
    // tools below thin and rewrite them.
    ASSERT_TRUE(window->Entry()->SetEntryText("(0123)(01)000000"));
    Trigger("actChip");
    Trigger("actResultUnCombine"); // 00000000, 01000000, 10000000, 11000000, ...
    // Each handler is registered before its Trigger, since the dialog opens modally and the test
    // can only act on it from inside.
    test::WhenModal([](QWidget* w) {
        auto* dialog = qobject_cast<TfrmRandSelect*>(w);
        ASSERT_NE(dialog, nullptr);
        dialog->Pages()->setCurrentIndex(1);
        // Keeping bets 2 to 5 leaves four of them, as both the dialog's report and the main
        // window's count show.
        dialog->From()->setText(QStringLiteral("2"));
        dialog->To()->setText(QStringLiteral("5"));
        EXPECT_NE(dialog->Run().find("处理后注数：4 注"), std::string::npos);
        test::Shoot(dialog, "rand-select");
        dialog->close();
    });
    Trigger("actRandSelect");
    EXPECT_EQ(Count(), "4");

    test::WhenModal([](QWidget* w) {
        auto* dialog = qobject_cast<TfrmResultAdjust*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->ReplacePosition()) << "no code ticked";
        // Code 3 at index 7, the eighth position, is written into every bet, so that position
        // reads 100% for code 3 and 0 for code 0.
        dialog->Code(3)->setChecked(true);
        dialog->Position()->setCurrentIndex(7);
        ASSERT_TRUE(dialog->ReplacePosition());
        ASSERT_TRUE(dialog->Statistics());
        EXPECT_EQ(dialog->FrequencyTable()->item(7, 3)->text().toStdString(), "100%");
        EXPECT_EQ(dialog->FrequencyChart()->Plotted(7, 3), 100.0);
        EXPECT_EQ(dialog->FrequencyChart()->Plotted(7, 0), 0.0);
        // Stacking changes only how the chart draws its series, not the plotted percentages.
        dialog->StackBox()->setChecked(true);
        EXPECT_TRUE(dialog->FrequencyChart()->Stacked());
        EXPECT_EQ(dialog->FrequencyChart()->Plotted(7, 3), 100.0) << "the same values, stacked";
        test::Shoot(dialog, "result-adjust");
        dialog->findChild<QTabWidget*>()->setCurrentIndex(2);
        test::Shoot(dialog, "result-adjust-freq");
        dialog->close();
    });
    Trigger("actResultAdjust");
    EXPECT_NE(test::Text(stream).find("01000003"), std::string::npos);
    EXPECT_EQ(test::Text(stream).find("01000000"), std::string::npos) << "position 8 became 3 everywhere";

    test::WhenModal([](QWidget* w) {
        auto* dialog = qobject_cast<TfrmDelPosRepeat*>(w);
        ASSERT_NE(dialog, nullptr);
        // Compares positions 1 and 2 only; a keep count of 0 is refused, while 1 keeps one bet per
        // pattern found.
        dialog->Check()->SetChecks("YYnnnnnn");
        ASSERT_TRUE(dialog->Generate());
        EXPECT_EQ(dialog->List()->topLevelItemCount(), 1);
        dialog->KeepCount()->setText(QStringLiteral("0"));
        EXPECT_FALSE(dialog->Execute());
        dialog->KeepCount()->setText(QStringLiteral("1"));
        ASSERT_TRUE(dialog->Execute());
        test::Shoot(dialog, "del-pos-repeat");
        dialog->close();
    });
    Trigger("actResultDelPosRepeat");
    EXPECT_EQ(Count(), "4") << "each of the four patterns of positions 1-2 keeps one bet";
}

} // namespace
} // namespace qdg::ui
