// "比赛信息维护" from the main window: the program's function library opens its
// window on the program's database; a name edited and saved is what the
// program reads; a refused save says why; closing with edits asks first; a
// missing library is said.
#include "main/MainWindowFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

namespace qdg::ui {
namespace {

// Answers the next message box with `button`, keeping its text.
void AnswerBox(QMessageBox::StandardButton button, std::string* text = nullptr) {
    test::WhenModal([button, text](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        if (text) *text = box->text().toStdString();
        ASSERT_NE(box->button(button), nullptr) << box->text().toStdString();
        box->button(button)->click();
    });
}

TEST_F(MainWindowTest, FixtureDeskMaintainsNamesThroughTheFunctionLibrary) {
    ASSERT_TRUE(fx.Data.Exec("INSERT INTO FT_MatchType (TypeID, TypeName, ShortName) VALUES (1, '英超', 'en.1')"));
    ASSERT_TRUE(fx.Data.Exec("INSERT INTO FT_Teams (TeamID, TeamName, TeamSimpName) VALUES (1, '阿森纳足球俱乐部', "
                             "'阿森纳'), (2, '切尔西足球俱乐部', '切尔西')"));
    ASSERT_TRUE(fx.Data.Exec("INSERT INTO FT_FixtureDesk (MatchID, MatchType, LeagueSeason, LeagueRound, MatchDate, "
                             "HostTeam, VisitTeam, Winning, Losing, Result310) VALUES (7, 1, 2025, 1, 45521, 1, 2, 2, "
                             "1, 3)"));
    std::string refusal, question, deleting, noShort, twice;
    bool seen = false;
    test::WhenModal([&](QWidget* w) {
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->objectName(), QStringLiteral("frmFixtureDesk"));
        seen = true;
        auto* teams = w->findChild<QTableWidget*>(QStringLiteral("tblTeams"));
        auto* matches = w->findChild<QTableWidget*>(QStringLiteral("tblFixtures"));
        ASSERT_NE(teams, nullptr);
        ASSERT_NE(matches, nullptr);
        ASSERT_EQ(teams->rowCount(), 2);
        ASSERT_EQ(matches->rowCount(), 1);
        EXPECT_EQ(matches->item(0, 5)->text().toStdString(), "阿森纳足球俱乐部");
        EXPECT_EQ(matches->item(0, 4)->text().toStdString(), "2024-08-17");
        test::Shoot(w, "fixture-desk");
        // Its help page comes from the program's help folder.
        EXPECT_TRUE(w->findChild<QPushButton*>(QStringLiteral("btnHelp"))->isEnabled());
        // An edited short name is saved.
        teams->item(0, 2)->setText(QStringLiteral("枪手"));
        test::Click(w, "btnSave");
        EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblStatus"))->text().toStdString(), "比赛信息已保存。");
        // Number and date cells refuse what cannot be one where it is typed.
        const auto typeInto = [matches](int column, const char* text) {
            const QModelIndex at = matches->model()->index(0, column);
            QAbstractItemDelegate* delegate = matches->itemDelegateForColumn(column);
            QWidget* editor = delegate->createEditor(matches->viewport(), QStyleOptionViewItem(), at);
            qobject_cast<QLineEdit*>(editor)->setText(QString::fromUtf8(text));
            delegate->setModelData(editor, matches->model(), at);
            delete editor;
            return matches->item(0, column)->text().toStdString();
        };
        auto* status = w->findChild<QLabel*>(QStringLiteral("lblStatus"));
        EXPECT_EQ(typeInto(4, "2023-02-29"), "2024-08-17");
        EXPECT_NE(status->text().toStdString().find("“2023-02-29”不是有效的日期"), std::string::npos)
            << status->text().toStdString();
        EXPECT_EQ(typeInto(4, "2024-8-1"), "2024-08-17");
        EXPECT_EQ(typeInto(4, "2024-09-01"), "2024-09-01");
        EXPECT_TRUE(status->text().isEmpty()) << "a new edit: nothing is said to be saved";
        EXPECT_EQ(typeInto(7, "100"), "2");
        EXPECT_EQ(typeInto(7, "x"), "2");
        EXPECT_EQ(typeInto(7, "3"), "3");
        EXPECT_EQ(typeInto(2, "1899"), "2025");
        // A team with matches cannot go: said, and nothing is written.
        qobject_cast<QTabWidget*>(w->findChild<QTabWidget*>(QStringLiteral("pgcDesk")))->setCurrentIndex(1);
        teams->selectRow(1);
        AnswerBox(QMessageBox::Yes, &deleting);
        test::Click(w, "btnDelete");
        EXPECT_EQ(teams->rowCount(), 1);
        AnswerBox(QMessageBox::Ok, &refusal);
        test::Click(w, "btnSave");
        // A new team without a short name, named like another: both asked about.
        test::Click(w, "btnAdd");
        teams->item(1, 1)->setText(QStringLiteral("阿森纳足球俱乐部"));
        // Two questions one after the other: each answered when it is there.
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!b || !b->isVisible()) return;
            const std::string text = b->text().toStdString();
            const bool first = text.find("没有简称") != std::string::npos;
            (first ? noShort : twice) = text;
            b->button(first ? QMessageBox::Yes : QMessageBox::No)->click(); // the name as short name; not saved
            if (!first) poll.stop();
        });
        poll.start(20);
        test::Click(w, "btnSave");
        EXPECT_EQ(teams->item(1, 2)->text().toStdString(), "阿森纳足球俱乐部");
        EXPECT_EQ(status->text().toStdString(), "没有保存：球队名称重复。");
        // Closing with the edit still there asks; No drops it.
        AnswerBox(QMessageBox::No, &question);
        test::Click(w, "btnClose");
    });
    Trigger("actRunDllFunc");
    EXPECT_TRUE(seen);
    EXPECT_EQ(refusal, "对不起，球队“切尔西足球俱乐部”还有 1 场比赛，不能删除！");
    EXPECT_EQ(question, "比赛信息已经修改，需要保存吗？");
    EXPECT_EQ(deleting, "确实要删除以下 1 行吗？\n2 切尔西足球俱乐部 切尔西");
    EXPECT_NE(noShort.find("没有简称"), std::string::npos) << noShort;
    EXPECT_NE(twice.find("“阿森纳足球俱乐部”（编号 1、2）"), std::string::npos) << twice;
    EXPECT_EQ(fx.Data.QueryStr("SELECT TeamSimpName FROM FT_Teams WHERE TeamID = 1", ""), "枪手");
    EXPECT_FALSE(fx.Data.QueryIsEmpty("SELECT 1 FROM FT_Teams WHERE TeamID = 2"));

    // Without the library beside the program.
    fx.Context.AppDir = fx.Dir.Path();
    Trigger("actRunDllFunc");
    EXPECT_EQ(answers.LastText().rfind("对不起，功能文件没有成功装入!\r\n", 0), 0u) << answers.LastText();
}

// "检查数据库": a sound database is said to be sound.
TEST_F(MainWindowTest, CheckDatabaseSaysTheDatabaseIsSound) {
    answers.Push(QMessageBox::Ok);
    Trigger("actDataCheck");
    EXPECT_NE(answers.LastText().find("数据库完好"), std::string::npos) << answers.LastText();
}

// "显示当前期号" says which issue is on sale (or that none is), never nothing.
TEST_F(MainWindowTest, ShowCurrentIssueSaysWhichIssue) {
    const std::size_t before = answers.Texts().size();
    Trigger("actShowCurIssue");
    ASSERT_EQ(answers.Texts().size(), before + 1);
    EXPECT_NE(answers.LastText().find("期号"), std::string::npos) << answers.LastText();
    ASSERT_TRUE(fx.Data.Exec("UPDATE FL_Issue SET Result = '01230123', EndTime = 1"));
    Trigger("actShowCurIssue");
    EXPECT_NE(answers.LastText().find("没有正在销售的期号"), std::string::npos) << answers.LastText();
}

} // namespace
} // namespace qdg::ui
