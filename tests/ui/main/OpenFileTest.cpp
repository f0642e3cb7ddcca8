#include "SingleInstance.h"
#include "filters/FilterDialogModel.h"
#include "main/MainWindowFixture.h"
#include "ui/main/ProjectActions.h"
#include "ui/main/ResultList.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace qdg::ui {
namespace {

// What a double click gives qdg: a project loads, a bet stream becomes the
// results, filter settings open their kind's dialog on its row (the row takes
// them only on OK), anything else is refused with a word.
TEST_F(MainWindowTest, FilesGivenToTheProgramOpenAsTheirMenusWould) {
    window->Entry()->SetEntryText("0(12)2(01)32(23)(02)");
    const std::string project = fx.Dir.File("week.ZCP");
    ASSERT_TRUE(window->Projects()->SaveProject(project));
    window->Entry()->SetEntryText("01203220");
    fx.Context.ProjectModified = false;
    window->OpenFile(project);
    EXPECT_EQ(window->Entry()->GetEntryText(), "0(12)2(01)32(23)(02)");

    TChipStream bets(fx.Dir.File("bets.tmp"));
    ASSERT_TRUE(bets.SetText("01230123\r\n33333333", 2));
    ASSERT_TRUE(bets.SaveToFile(fx.Dir.File("bets.zsf")));
    window->OpenFile(fx.Dir.File("bets.zsf"));
    EXPECT_EQ(stream.RecCount(), 2);

    const std::string flt = fx.Dir.File("sum.flt");
    ASSERT_TRUE(TFilterDialogModel::SaveFlt(flt, "号码和值过滤", "进球和值:YYYYYYYY:0~6;"));
    const QString before = window->Filters()->RowEdit(3)->text();
    test::WhenModal([](QWidget* w) { test::Click(w, "btnClose"); });
    window->OpenFile(flt);
    EXPECT_EQ(window->Filters()->RowEdit(3)->text(), before) << "cancelled: the row keeps its settings";
    test::WhenModal([](QWidget* w) { test::Click(w, "btnOK"); });
    window->OpenFile(flt);
    EXPECT_EQ(window->Filters()->RowEdit(3)->text().toStdString(), "进球和值:YYYYYYYY:0~6");

    window->OpenFile(fx.Dir.File("notes.txt"));
    EXPECT_NE(answers.LastText().find("打不开"), std::string::npos);
    EXPECT_TRUE(TfrmMain::OpensFile("a.Zsf"));
    EXPECT_FALSE(TfrmMain::OpensFile("a.zsf.txt"));
}

// A later start hands its file to the running one, whole even when it comes in pieces.
TEST(SingleInstanceTest, ALaterStartHandsItsFileToTheFirst) {
    QString file;
    EXPECT_FALSE(app::TSingleInstance::ReadMessage(QByteArray("1\t/a/b"), file)) << "not whole before its line end";
    ASSERT_TRUE(
        app::TSingleInstance::ReadMessage(app::TSingleInstance::Message(QStringLiteral("/周报/第1期.zcp")), file));
    EXPECT_EQ(file, QStringLiteral("/周报/第1期.zcp"));
    ASSERT_TRUE(app::TSingleInstance::ReadMessage(app::TSingleInstance::Message({}), file));
    EXPECT_TRUE(file.isEmpty());
    EXPECT_FALSE(app::TSingleInstance::ReadMessage(QByteArray("x\n"), file));

    const QString name = QStringLiteral("qdg-test-%1").arg(QCoreApplication::applicationPid());
    app::TSingleInstance first(name, {});
    ASSERT_TRUE(first.IsFirst());
    QStringList handed;
    first.OnActivate = [&handed](const QString& f) { handed << f; };
    const app::TSingleInstance later(name, QStringLiteral("/tmp/week.zcp"));
    EXPECT_FALSE(later.IsFirst());
    QTRY_COMPARE(handed, QStringList{QStringLiteral("/tmp/week.zcp")});
}

} // namespace
} // namespace qdg::ui
