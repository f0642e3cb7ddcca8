#include "ui/core/HelpWindow.h"

#include "UiTestSupport.h"
#include "core/ShareFunc.h"
#include "filters/FilterKinds.h"
#include "ui/core/HelpTopics.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace qdg::ui {
namespace {

// The help pages beside the test program, as beside qdg.
QString HelpDir() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/help/");
}

TEST(HelpWindowTest, EveryTopicAWindowNamesHasItsPage) {
    for (int topic : kHelpTopics) {
        const std::string page = TShareFunc::HelpTopicPage(HelpDir().toStdString(), topic);
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(page))) << topic << ": " << page;
    }
    // Every filter kind names its dialog's page in the kind table.
    for (const TFilterKind& kind : FilterKinds())
        EXPECT_TRUE(QFileInfo::exists(HelpDir() + QString::fromUtf8(kind.HelpPage))) << kind.Name;
}

// Help asked from a modal dialog opens in front of it and takes input (it
// used to open behind the dialog, blocked by it); from the main window again
// it is a window of its own.
TEST(HelpWindowTest, HelpFromAModalDialogIsUsable) {
    test::TUiFixture fx(false);
    fx.Context.HelpFile = HelpDir().toStdString();
    QDialog dialog;
    test::WhenModal([&](QWidget* w) {
        ASSERT_EQ(w, &dialog);
        OpenHelpWindow(kHelpTopics[0]);
        auto* help = dialog.findChild<TfrmHelp*>();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isWindow());
        EXPECT_TRUE(help->isVisible());
        // A window of the modal dialog itself: Qt blocks every other window.
        EXPECT_EQ(help->parentWidget(), &dialog);
        dialog.reject();
    });
    dialog.exec();
    OpenHelpWindow(kHelpTopics[0]);
    TfrmHelp* help = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* h = qobject_cast<TfrmHelp*>(w)) help = h;
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->parentWidget(), nullptr);
    help->close();
}

TEST(HelpWindowTest, PagesLinksAndSearch) {
    test::TUiFixture fx(false);
    TfrmHelp help(HelpDir());
    help.ShowPage(QStringLiteral("101.htm"));
    EXPECT_TRUE(help.Browser()->toPlainText().contains(QStringLiteral("工作流程")));
    // Every page of the contents opens and is not empty.
    for (int i = 0; i < help.Pages()->count(); ++i) {
        const QString file = help.Pages()->item(i)->data(Qt::UserRole).toString();
        EXPECT_TRUE(QFileInfo::exists(HelpDir() + file)) << file.toStdString();
        help.ShowPage(file);
        EXPECT_FALSE(help.Browser()->toPlainText().trimmed().isEmpty()) << file.toStdString();
    }
    help.SearchBox()->setText(QStringLiteral("缩水"));
    ASSERT_GT(help.Pages()->count(), 0);
    bool results = false;
    for (int i = 0; i < help.Pages()->count(); ++i)
        results = results || help.Pages()->item(i)->data(Qt::UserRole).toString() == QStringLiteral("results.htm");
    EXPECT_TRUE(results);
    // Enter opens the first page found (it went back a page before).
    help.show();
    help.ShowPage(QStringLiteral("807.htm"));
    help.ShowPage(QStringLiteral("808.htm"));
    help.SearchBox()->setText(QStringLiteral("缩水"));
    const QString first = help.Pages()->item(0)->data(Qt::UserRole).toString();
    ASSERT_NE(first, QStringLiteral("807.htm")) << "a page that going back would not show";
    QTest::keyClick(help.SearchBox(), Qt::Key_Return);
    EXPECT_TRUE(help.Browser()->source().toString().endsWith(first))
        << help.Browser()->source().toString().toStdString();
    help.SearchBox()->clear();
    EXPECT_EQ(help.Pages()->item(0)->data(Qt::UserRole).toString(), QStringLiteral("101.htm"));

    if (test::ShotsWanted()) {
        help.ShowPage(QStringLiteral("101.htm"));
        help.resize(900, 600);
        help.show();
        test::Shoot(&help, "help");
    }
}

} // namespace
} // namespace qdg::ui
