/*
 * A page of the data window that edits the four fixtures of one issue: host, visitor and match
 * number per row. Changing the issue or pressing refresh reloads the rows from the database. A
 * row's match number is read-only and changes only by loading or by choosing an existing match,
 * while the team names can be typed. Saving and deleting go through the issue records and reload
 * the rows afterwards; a successful save also announces the issue through FixturesSaved.
 */
#include "ui/data/FixturePage.h"

#include "core/AChipFunc.h"
#include "core/Encoding.h"
#include "core/ProgramContext.h"
#include "core/TextUtil.h"
#include "data/Media.h"
#include "ui/core/BusyCursor.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "ui/data/MatchQuery.h"
#include "ui/data/OddsEditors.h"
#include "ui/entry/ChipEdit.h"

#include "ui/core/FileBase.h"
#include "ui/data/DataPageWidgets.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qdg::ui {

using namespace data_pages;

TfraFixturePage::TfraFixturePage(TdmLottery& dm, TIssueRecords& records, QWidget* parent)
    : QWidget(parent), dm_(dm), records_(records) {
    QWidget* page = this;
    auto* layout = new QVBoxLayout(page);
    QPushButton* save = NamedButton(page, QStringLiteral("保 存"), QStringLiteral("btnSaveTeams"));
    QPushButton* remove = NamedButton(page, QStringLiteral("删 除"), QStringLiteral("btnDeleteTeams"));
    QPushButton* refresh = NamedButton(page, QStringLiteral("刷 新"), QStringLiteral("btnRefreshTeams"));
    QHBoxLayout* top = IssueRow(page, "cbxIssue", cbxIssue_, "lblEndTime", lblEndTime_, {save, remove, refresh});
    layout->addLayout(top);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("主队"), page), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("客队"), page), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("比赛编号"), page), 0, 3);
    for (int n = 0; n < 4; ++n) {
        // Row numbers are shown two digits wide, 01 to 04.
        grid->addWidget(new QLabel(QStringLiteral("%1").arg(n + 1, 2, 10, QLatin1Char('0')), page), n + 1, 0);
        edtHost_[n] = new QLineEdit(page);
        edtHost_[n]->setObjectName(QStringLiteral("edtHost%1").arg(n + 1));
        edtVisit_[n] = new QLineEdit(page);
        edtVisit_[n]->setObjectName(QStringLiteral("edtVisit%1").arg(n + 1));
        edtMatch_[n] = new QLineEdit(QStringLiteral("0"), page);
        edtMatch_[n]->setObjectName(QStringLiteral("edtMatch%1").arg(n + 1));
        edtMatch_[n]->setReadOnly(true);
        auto* choose = NamedButton(page, QStringLiteral("选择"), QStringLiteral("btnSelectMatch"));
        // The shared name given by NamedButton is replaced with a numbered one, btnSelectMatch1 to
        // btnSelectMatch4.
        choose->setObjectName(QStringLiteral("btnSelectMatch%1").arg(n + 1));
        // n is captured by value, so each button fills its own row.
        connect(choose, &QPushButton::clicked, this, [this, n] { ChooseMatch(n); });
        grid->addWidget(edtHost_[n], n + 1, 1);
        grid->addWidget(edtVisit_[n], n + 1, 2);
        grid->addWidget(edtMatch_[n], n + 1, 3);
        grid->addWidget(choose, n + 1, 4);
    }
    layout->addLayout(grid);
    auto* note = new QLabel(
        QStringLiteral("说明：请尽量用“选择”从已有的比赛中选取对阵；只有找不到该场比赛时才直接输入主客队名称，"
                       "此时比赛编号保持不变。输入的球队名称请与数据库中已有的名称一致，"
                       "以免球队统计数据不完整。"),
        page);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch(1);

    // Loading follows the current index, so filling the issue box loads the first issue without an
    // explicit call.
    connect(cbxIssue_, &QComboBox::currentIndexChanged, this, &TfraFixturePage::LoadFixtures);
    connect(refresh, &QPushButton::clicked, this, &TfraFixturePage::LoadFixtures);
    connect(save, &QPushButton::clicked, this, &TfraFixturePage::SaveFixtures);
    connect(remove, &QPushButton::clicked, this, &TfraFixturePage::DeleteFixtures);
}

void TfraFixturePage::LoadFixtures() {
    const std::string issue = S(cbxIssue_->currentText());
    // Every row is cleared first, so a row the issue lacks shows empty names and match 0 rather
    // than the previous issue's teams.
    for (int n = 0; n < 4; ++n) {
        edtMatch_[n]->setText(QStringLiteral("0"));
        edtHost_[n]->clear();
        edtVisit_[n]->clear();
    }
    // Only ItemID 1 to 4 is used, as row index ItemID minus one; other items are skipped.
    for (const TTeamVs& t : TLotFixtures(dm_).GetIssueTeams(issue))
        if (t.ItemID >= 1 && t.ItemID <= 4) {
            edtMatch_[t.ItemID - 1]->setText(QString::number(t.MatchID));
            edtHost_[t.ItemID - 1]->setText(Q(t.HostName));
            edtVisit_[t.ItemID - 1]->setText(Q(t.VisitName));
        }
    lblEndTime_->setText(Q(EndOfSale(dm_, issue)));
}

void TfraFixturePage::ChooseMatch(int row) {
    const TTeamVs match = SelectMatch(this, dm_);
    // A match number of zero or less means nothing was chosen, and the row keeps its contents.
    if (match.MatchID <= 0) return;
    edtMatch_[row]->setText(QString::number(match.MatchID));
    edtHost_[row]->setText(Q(match.HostName));
    edtVisit_[row]->setText(Q(match.VisitName));
}

void TfraFixturePage::SaveFixtures() {
    const std::string issue = S(cbxIssue_->currentText());
    std::array<TTeamVs, 4> rows{};
    for (int n = 0; n < 4; ++n) {
        rows[n].HostName = S(edtHost_[n]->text());
        rows[n].VisitName = S(edtVisit_[n]->text());
        // toInt gives 0 for text that is not a number.
        rows[n].MatchID = edtMatch_[n]->text().toInt();
    }
    // A not-found status is shown as information rather than as a warning; the rows are left as
    // typed.
    if (TStatus st = records_.SaveFixtures(issue, rows); !st) {
        (st.IsNotFound() ? InfoBox : WarnBox)(st.Message(), this);
        return;
    }
    InfoBox(issue + " 期足球进球彩对阵表更新成功！", this);
    // Reloads so the rows show what was stored, then announces the issue to listeners.
    LoadFixtures();
    emit FixturesSaved(issue);
}

void TfraFixturePage::DeleteFixtures() {
    const std::string issue(TrimView(S(cbxIssue_->currentText())));
    if (issue.empty()) {
        WarnBox("对不起，请选择要删除的彩票期号！", this);
        return;
    }
    // No is preselected, so pressing Enter keeps the fixtures.
    if (AskBox("确认要删除本期对阵吗？", QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) != QMessageBox::Yes)
        return;
    if (TStatus st = records_.DeleteFixtures(issue); !st) WarnBox(st.Message(), this);
    // Reloads even after a failed delete, so the rows show the database's state.
    LoadFixtures();
}

} // namespace qdg::ui
