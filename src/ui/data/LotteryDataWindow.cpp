#include "ui/data/LotteryDataWindow.h"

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

namespace {

constexpr TOddsKind kOddsKinds[3] = {TOddsKind::European, TOddsKind::Score, TOddsKind::GoalCount};

QLineEdit* NumberEdit(QWidget* page, const char* name) {
    auto* edit = new QLineEdit(QStringLiteral("0"), page);
    edit->setObjectName(Q(name));
    return edit;
}

// The row over the fixture and odds pages: the issue box, the issue's end
// of sale, and the page's buttons.
QHBoxLayout* IssueRow(QWidget* page, const char* boxName, QComboBox*& box, const char* labelName, QLabel*& label,
                      std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    box = new QComboBox(page);
    box->setObjectName(Q(boxName));
    label = new QLabel(page);
    label->setObjectName(Q(labelName));
    row->addWidget(new QLabel(QStringLiteral("选择彩票期号："), page));
    row->addWidget(box);
    row->addWidget(label);
    row->addStretch(1);
    for (QPushButton* b : buttons)
        row->addWidget(b);
    return row;
}

const TProgramContext* Context() {
    return UiServices().Context;
}

std::string GameName() {
    const std::string name = Context() ? Context()->LotteryInfo.LotteryName : std::string();
    return name.empty() ? GoalsGameInfo().LotteryName : name;
}

std::string EndOfSale(TdmLottery& dm, const std::string& issue) {
    const double end = TLotIssue(dm).GetEndTime(issue);
    return end > 0 ? TDatabase::FormatDate(end) + " 截止" : std::string();
}

} // namespace

TfrmLotteryData::TfrmLotteryData(TdmLottery& dm, int page, bool pick, QWidget* parent)
    : TfrmDialogShell(parent, QStringLiteral("frmLotteryData"), QStringLiteral("彩票数据维护"), kHelpLotteryData),
      dm_(dm), records_(dm) {
    pageData_ = new QTabWidget(this);
    pageData_->setObjectName(QStringLiteral("pageData"));
    Body()->addWidget(pageData_, 1);
    BuildIssuePage();
    BuildFixturePage();
    BuildOddsPage();
    BuildMediaPage();

    auto* game = new QLabel(Q(GameName()), this);
    game->setObjectName(QStringLiteral("lblLotteryName"));
    game->setStyleSheet(QStringLiteral("font-weight: bold;"));
    LeftOfButtons()->addWidget(game);
    QPushButton* ok = AddButton(QStringLiteral("确 定"), QStringLiteral("btnOK"));
    ok->setVisible(pick);
    QPushButton* close = AddButton(QStringLiteral("关 闭"), QStringLiteral("btnClose"));
    AddHelpButton();
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    ReloadIssues();
    FillIssueBoxes();
    const std::string current = Context() ? Context()->CurIssue : std::string();
    ChooseIssue(current);
    pageData_->setCurrentIndex(page >= 0 && page < pageData_->count() ? page : 0);
}

// ---- Page 0: issues ----

void TfrmLotteryData::BuildIssuePage() {
    auto* page = new QWidget(pageData_);
    auto* layout = new QVBoxLayout(page);
    auto* editor = new QGridLayout;
    dtpEnd_ = new QDateEdit(QDate::currentDate(), page);
    dtpEnd_->setObjectName(QStringLiteral("dtpEnd"));
    dtpEnd_->setCalendarPopup(true);
    dtpEnd_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    cbxYear_ = new QComboBox(page);
    cbxYear_->setObjectName(QStringLiteral("cbxYear"));
    for (int y = std::max(QDate::currentDate().year() + 1, 2011); y >= 2000; --y)
        cbxYear_->addItem(QString::number(y));
    cbxYear_->setCurrentText(QString::number(QDate::currentDate().year()));
    cbxNumber_ = new QComboBox(page);
    cbxNumber_->setObjectName(QStringLiteral("cbxNumber"));
    for (int n = 1; n < 1000; ++n)
        cbxNumber_->addItem(QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')));
    edtResult_ = new QLineEdit(page);
    edtResult_->setObjectName(QStringLiteral("edtResult"));
    edtResult_->setPlaceholderText(QStringLiteral("未开奖时留空"));
    // Typing keeps the codes a result may hold, at most eight.
    connect(edtResult_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString clean = Q(TLotIssue::CleanResult(S(text)));
        if (clean != text) edtResult_->setText(clean);
    });
    edtSale_ = NumberEdit(page, "edtSale");
    edtBonus1_ = NumberEdit(page, "edtBonus1");
    edtCount1_ = NumberEdit(page, "edtCount1");
    edtBonus2_ = NumberEdit(page, "edtBonus2");
    edtCount2_ = NumberEdit(page, "edtCount2");
    auto* issueRow = new QHBoxLayout;
    issueRow->addWidget(cbxYear_);
    issueRow->addWidget(new QLabel(QStringLiteral("年 第"), page));
    issueRow->addWidget(cbxNumber_);
    issueRow->addWidget(new QLabel(QStringLiteral("期"), page));
    issueRow->addStretch(1);
    const auto label = [page](const char* text) { return new QLabel(Q(text), page); };
    editor->addWidget(label("截止日期："), 0, 0);
    editor->addWidget(dtpEnd_, 0, 1);
    editor->addWidget(label("彩票期号："), 0, 2);
    editor->addLayout(issueRow, 0, 3);
    editor->addWidget(label("开奖结果："), 0, 4);
    editor->addWidget(edtResult_, 0, 5);
    editor->addWidget(label("销售金额："), 1, 0);
    editor->addWidget(edtSale_, 1, 1);
    editor->addWidget(label("一等奖金："), 1, 2);
    editor->addWidget(edtBonus1_, 1, 3);
    editor->addWidget(label("一等奖个数："), 1, 4);
    editor->addWidget(edtCount1_, 1, 5);
    editor->addWidget(label("二等奖金："), 2, 2);
    editor->addWidget(edtBonus2_, 2, 3);
    editor->addWidget(label("二等奖个数："), 2, 4);
    editor->addWidget(edtCount2_, 2, 5);
    layout->addLayout(editor);

    auto* buttons = new QHBoxLayout;
    QPushButton* add = NamedButton(page, QStringLiteral("添 加"), QStringLiteral("btnAdd"));
    QPushButton* save = NamedButton(page, QStringLiteral("保 存"), QStringLiteral("btnSave"));
    QPushButton* remove = NamedButton(page, QStringLiteral("删 除"), QStringLiteral("btnDelete"));
    QPushButton* import = NamedButton(page, QStringLiteral("导 入"), QStringLiteral("btnImport"));
    QPushButton* clear = NamedButton(page, QStringLiteral("清 空"), QStringLiteral("btnClear"));
    auto* exportButton = new QToolButton(page);
    exportButton->setObjectName(QStringLiteral("btnExport"));
    exportButton->setText(QStringLiteral("导出"));
    exportButton->setPopupMode(QToolButton::InstantPopup);
    auto* exportMenu = new QMenu(exportButton);
    QAction* exportRecords = exportMenu->addAction(QStringLiteral("导出开奖记录"));
    QAction* exportCodes = exportMenu->addAction(QStringLiteral("导出开奖号码"));
    exportButton->setMenu(exportMenu);
    for (QWidget* b : std::initializer_list<QWidget*>{add, save, remove, import, clear, exportButton})
        buttons->addWidget(b);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    grdIssue_ = new QTableWidget(0, 8, page);
    grdIssue_->setObjectName(QStringLiteral("grdIssue"));
    grdIssue_->setHorizontalHeaderLabels(
        {QStringLiteral("彩票期号"), QStringLiteral("开奖日期"), QStringLiteral("开奖结果"), QStringLiteral("销售金额"),
         QStringLiteral("一等奖"), QStringLiteral("奖金"), QStringLiteral("二等奖"), QStringLiteral("奖金")});
    grdIssue_->verticalHeader()->hide();
    grdIssue_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdIssue_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdIssue_->setSelectionMode(QAbstractItemView::SingleSelection);
    grdIssue_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    layout->addWidget(grdIssue_, 1);
    pageData_->addTab(page, QStringLiteral(" 彩票期号与开奖 "));

    connect(grdIssue_, &QTableWidget::currentCellChanged, this, &TfrmLotteryData::RowChanged);
    connect(add, &QPushButton::clicked, this, &TfrmLotteryData::AddIssue);
    connect(save, &QPushButton::clicked, this, &TfrmLotteryData::SaveIssue);
    connect(remove, &QPushButton::clicked, this, &TfrmLotteryData::DeleteIssue);
    connect(clear, &QPushButton::clicked, this, &TfrmLotteryData::ClearIssues);
    connect(import, &QPushButton::clicked, this, [this] {
        const std::string file = AskOpenFile("文本文件(*.txt)|*.txt|所有文件(*.*)|*.*", DefaultChipDir());
        if (!file.empty()) ImportRecords(file);
    });
    connect(exportRecords, &QAction::triggered, this, [this] {
        const std::string file =
            AskSaveFile(GameName() + "开奖记录.txt", DefaultChipDir(), "txt", "文本文件(*.txt)|*.txt");
        if (!file.empty()) ExportRecords(file, false);
    });
    connect(exportCodes, &QAction::triggered, this, [this] {
        const std::string file =
            AskSaveFile(GameName() + "开奖号码.txt", DefaultChipDir(), "txt", "投注结果文件(*.txt)|*.txt");
        if (!file.empty()) ExportRecords(file, true);
    });
}

void TfrmLotteryData::ReloadIssues() {
    const int row = std::max(grdIssue_->currentRow(), 0);
    const std::vector<TLotIssueInfo> issues = records_.Issues();
    {
        const QSignalBlocker block(grdIssue_);
        grdIssue_->setRowCount(0);
        grdIssue_->setRowCount(static_cast<int>(issues.size()));
        for (int r = 0; r < grdIssue_->rowCount(); ++r) {
            const TLotIssueInfo& i = issues[static_cast<std::size_t>(r)];
            const QStringList cells = {Q(i.Issue),
                                       i.EndTime > 0 ? Q(TDatabase::FormatDate(i.EndTime)) : QString(),
                                       Q(i.Result),
                                       QString::number(i.Sale),
                                       QString::number(i.Count1),
                                       QString::number(i.Bonus1),
                                       QString::number(i.Count2),
                                       QString::number(i.Bonus2)};
            for (int c = 0; c < cells.size(); ++c)
                grdIssue_->setItem(r, c, new QTableWidgetItem(cells[c]));
        }
    }
    if (grdIssue_->rowCount() > 0) grdIssue_->setCurrentCell(std::min(row, grdIssue_->rowCount() - 1), 0);
    RowChanged();
}

void TfrmLotteryData::SelectIssueRow(const std::string& issue) {
    for (int r = 0; r < grdIssue_->rowCount(); ++r)
        if (S(grdIssue_->item(r, 0)->text()) == issue) grdIssue_->setCurrentCell(r, 0);
}

void TfrmLotteryData::RowChanged() {
    const int r = grdIssue_->currentRow();
    if (r < 0) return;
    const QString issue = grdIssue_->item(r, 0)->text();
    cbxYear_->setCurrentText(issue.left(4));
    cbxNumber_->setCurrentText(issue.mid(4, 3));
    const QDate end = QDate::fromString(grdIssue_->item(r, 1)->text(), QStringLiteral("yyyy-MM-dd"));
    if (end.isValid()) dtpEnd_->setDate(end);
    edtResult_->setText(grdIssue_->item(r, 2)->text().trimmed());
    edtSale_->setText(grdIssue_->item(r, 3)->text());
    edtCount1_->setText(grdIssue_->item(r, 4)->text());
    edtBonus1_->setText(grdIssue_->item(r, 5)->text());
    edtCount2_->setText(grdIssue_->item(r, 6)->text());
    edtBonus2_->setText(grdIssue_->item(r, 7)->text());
}

std::string TfrmLotteryData::CurrentResult() const {
    const int r = grdIssue_->currentRow();
    return r < 0 ? std::string() : S(grdIssue_->item(r, 2)->text().trimmed());
}

TIssueEdit TfrmLotteryData::EditedIssue() const {
    return {S(cbxYear_->currentText() + cbxNumber_->currentText()),
            S(dtpEnd_->date().toString(QStringLiteral("yyyy-MM-dd"))),
            S(edtResult_->text()),
            S(edtSale_->text()),
            S(edtCount1_->text()),
            S(edtBonus1_->text()),
            S(edtCount2_->text()),
            S(edtBonus2_->text())};
}

bool TfrmLotteryData::AddIssue() {
    const TIssueEdit edit = EditedIssue();
    if (TStatus st = records_.Insert(edit); !st) {
        WarnBox(st.Message(), this);
        return false;
    }
    ReloadIssues();
    SelectIssueRow(edit.Issue);
    FillIssueBoxes();
    return true;
}

bool TfrmLotteryData::SaveIssue() {
    const TIssueEdit edit = EditedIssue();
    if (TStatus st = records_.Update(edit); !st) {
        WarnBox(st.Message(), this);
        return false;
    }
    ReloadIssues();
    SelectIssueRow(edit.Issue);
    return true;
}

void TfrmLotteryData::DeleteIssue() {
    const int r = grdIssue_->currentRow();
    if (r < 0) return;
    if (AskBox("删除开奖记录前，需要先删除该期足彩对阵表，确实需要继续吗？", QMessageBox::Yes | QMessageBox::No,
               QMessageBox::No, this) != QMessageBox::Yes)
        return;
    if (TStatus st = records_.Delete(S(grdIssue_->item(r, 0)->text())); !st)
        WarnBox("对不起，删除开奖记录失败！\r\n" + st.Message(), this);
    ReloadIssues();
    FillIssueBoxes();
}

void TfrmLotteryData::ClearIssues() {
    if (AskBox("确实要删除 [" + GameName() +
                   "] 全部彩票期号和开奖数据吗？\r\n注意：彩票期号及相关数据删除后将无法恢复，请谨慎使用！",
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) != QMessageBox::Yes)
        return;
    if (TStatus st = records_.Clear(); !st) WarnBox("对不起，清空开奖数据失败！\r\n" + st.Message(), this);
    ReloadIssues();
    FillIssueBoxes();
}

void TfrmLotteryData::ImportRecords(const std::string& fileName) {
    TIssueRecords::TImport counts;
    TStatus st;
    {
        TBusyCursor busy;
        st = records_.Import(fileName, counts);
    }
    if (!st) {
        WarnBox("对不起，开奖记录导入失败，没有导入任何记录！\r\n" + st.Message(), this);
        return;
    }
    std::string message = "开奖记录导入完毕，本次共成功导入 " + std::to_string(counts.Imported) + " 条记录！";
    if (counts.Skipped > 0) message += "\r\n另有 " + std::to_string(counts.Skipped) + " 期已经存在，未作改动。";
    InfoBox(message, this);
    ReloadIssues();
    FillIssueBoxes();
}

void TfrmLotteryData::ExportRecords(const std::string& fileName, bool codesOnly) {
    int lines = 0;
    TStatus st;
    {
        TBusyCursor busy;
        st = records_.Export(fileName, codesOnly, GameName(), lines);
    }
    if (!st) {
        WarnBox("对不起，保存文件失败！\r\n" + st.Message(), this);
        return;
    }
    if (lines > 0)
        InfoBox(std::string(codesOnly ? "开奖号码导出完毕，本次共成功保存 " : "开奖记录导出完毕，本次共成功保存 ") +
                    std::to_string(lines) + " 条记录！",
                this);
    else
        WarnBox(codesOnly ? "对不起，本次没有导出任何开奖号码！" : "对不起，本次没有导出任何开奖记录！", this);
}

void TfrmLotteryData::FillIssueBoxes() {
    const std::string list = TLotIssue(dm_).GetIssueList(true);
    const QString keep = cbxIssue_->currentText(), keepBet = cbxIssueBet_->currentText();
    const QString keepMT = edtIssueMT_->text();
    for (QComboBox* box : {cbxIssue_, cbxIssueBet_}) {
        const QSignalBlocker block(box);
        box->clear();
        for (const std::string& issue : SplitLines(list))
            if (!issue.empty()) box->addItem(Q(issue));
    }
    lstIssueMT_->clear();
    for (const std::string& issue : SplitLines(list))
        if (!issue.empty()) lstIssueMT_->addItem(Q(issue));
    const QSignalBlocker b1(cbxIssue_), b2(cbxIssueBet_);
    cbxIssue_->setCurrentIndex(cbxIssue_->findText(keep));
    cbxIssueBet_->setCurrentIndex(cbxIssueBet_->findText(keepBet));
    if (!keepMT.isEmpty() && lstIssueMT_->findItems(keepMT, Qt::MatchExactly).isEmpty()) ShowTips({});
}

void TfrmLotteryData::ChooseIssue(const std::string& issue) {
    {
        const QSignalBlocker b1(cbxIssue_), b2(cbxIssueBet_);
        cbxIssue_->setCurrentIndex(cbxIssue_->findText(Q(issue)));
        cbxIssueBet_->setCurrentIndex(cbxIssueBet_->findText(Q(issue)));
    }
    LoadFixtures();
    LoadOdds();
    if (!issue.empty() && !lstIssueMT_->findItems(Q(issue), Qt::MatchExactly).isEmpty()) ShowTips(issue);
}

// ---- Page 1: fixtures ----

void TfrmLotteryData::BuildFixturePage() {
    auto* page = new QWidget(pageData_);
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
        grid->addWidget(new QLabel(QStringLiteral("%1").arg(n + 1, 2, 10, QLatin1Char('0')), page), n + 1, 0);
        edtHost_[n] = new QLineEdit(page);
        edtHost_[n]->setObjectName(QStringLiteral("edtHost%1").arg(n + 1));
        edtVisit_[n] = new QLineEdit(page);
        edtVisit_[n]->setObjectName(QStringLiteral("edtVisit%1").arg(n + 1));
        edtMatch_[n] = new QLineEdit(QStringLiteral("0"), page);
        edtMatch_[n]->setObjectName(QStringLiteral("edtMatch%1").arg(n + 1));
        edtMatch_[n]->setReadOnly(true);
        auto* choose = NamedButton(page, QStringLiteral("选择"), QStringLiteral("btnSelectMatch"));
        choose->setObjectName(QStringLiteral("btnSelectMatch%1").arg(n + 1));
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
    pageData_->addTab(page, QStringLiteral(" 进球彩对阵 "));

    connect(cbxIssue_, &QComboBox::currentIndexChanged, this, &TfrmLotteryData::LoadFixtures);
    connect(refresh, &QPushButton::clicked, this, &TfrmLotteryData::LoadFixtures);
    connect(save, &QPushButton::clicked, this, &TfrmLotteryData::SaveFixtures);
    connect(remove, &QPushButton::clicked, this, &TfrmLotteryData::DeleteFixtures);
}

void TfrmLotteryData::LoadFixtures() {
    const std::string issue = S(cbxIssue_->currentText());
    for (int n = 0; n < 4; ++n) {
        edtMatch_[n]->setText(QStringLiteral("0"));
        edtHost_[n]->clear();
        edtVisit_[n]->clear();
    }
    for (const TTeamVs& t : TLotFixtures(dm_).GetIssueTeams(issue))
        if (t.ItemID >= 1 && t.ItemID <= 4) {
            edtMatch_[t.ItemID - 1]->setText(QString::number(t.MatchID));
            edtHost_[t.ItemID - 1]->setText(Q(t.HostName));
            edtVisit_[t.ItemID - 1]->setText(Q(t.VisitName));
        }
    lblEndTime_->setText(Q(EndOfSale(dm_, issue)));
}

void TfrmLotteryData::ChooseMatch(int row) {
    const TTeamVs match = SelectMatch(this, dm_);
    if (match.MatchID <= 0) return;
    edtMatch_[row]->setText(QString::number(match.MatchID));
    edtHost_[row]->setText(Q(match.HostName));
    edtVisit_[row]->setText(Q(match.VisitName));
}

void TfrmLotteryData::SaveFixtures() {
    const std::string issue = S(cbxIssue_->currentText());
    std::array<TTeamVs, 4> rows{};
    for (int n = 0; n < 4; ++n) {
        rows[n].HostName = S(edtHost_[n]->text());
        rows[n].VisitName = S(edtVisit_[n]->text());
        rows[n].MatchID = edtMatch_[n]->text().toInt();
    }
    if (TStatus st = records_.SaveFixtures(issue, rows); !st) {
        (st.IsNotFound() ? InfoBox : WarnBox)(st.Message(), this);
        return;
    }
    InfoBox(issue + " 期足球进球彩对阵表更新成功！", this);
    LoadFixtures();
    // The odds rows are captioned with the fixtures; the odds typed there stay.
    if (OddsIssue() == issue)
        for (TfraOddsGrid* editor : odds_)
            editor->SetIssue(TLotFixtures(dm_).GetIssueTeams(issue));
}

void TfrmLotteryData::DeleteFixtures() {
    const std::string issue(TrimView(S(cbxIssue_->currentText())));
    if (issue.empty()) {
        WarnBox("对不起，请选择要删除的彩票期号！", this);
        return;
    }
    if (AskBox("确认要删除本期对阵吗？", QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) != QMessageBox::Yes)
        return;
    if (TStatus st = records_.DeleteFixtures(issue); !st) WarnBox(st.Message(), this);
    LoadFixtures();
}

// ---- Page 2: odds ----

void TfrmLotteryData::BuildOddsPage() {
    auto* page = new QWidget(pageData_);
    auto* layout = new QVBoxLayout(page);
    QPushButton* save = NamedButton(page, QStringLiteral("保 存"), QStringLiteral("btnSaveBet"));
    QPushButton* remove = NamedButton(page, QStringLiteral("删 除"), QStringLiteral("btnDeleteBet"));
    QPushButton* refresh = NamedButton(page, QStringLiteral("刷 新"), QStringLiteral("btnRefreshBet"));
    QPushButton* load = NamedButton(page, QStringLiteral("导入文件"), QStringLiteral("btnLoadBetFile"));
    QPushButton* write = NamedButton(page, QStringLiteral("保存文件"), QStringLiteral("btnSaveBetFile"));
    QHBoxLayout* top = IssueRow(page, "cbxIssueBet", cbxIssueBet_, "lblBetEndTime", lblBetEndTime_,
                                {save, remove, refresh, load, write});
    layout->addLayout(top);
    pageBet_ = new QTabWidget(page);
    pageBet_->setObjectName(QStringLiteral("pageBet"));
    odds_ = {new TfraBetEdit(pageBet_), new TfraBetScoreEdit(pageBet_), new TfraBetJqsEdit(pageBet_)};
    for (const char* caption : {"标准胜负赔率", "波胆赔率", "球队进球数赔率"})
        pageBet_->addTab(odds_[static_cast<std::size_t>(pageBet_->count())], Q(caption));
    layout->addWidget(pageBet_, 1);
    pageData_->addTab(page, QStringLiteral(" 足球赔率数据 "));

    connect(cbxIssueBet_, &QComboBox::currentIndexChanged, this, &TfrmLotteryData::LoadOdds);
    // An editor shows its stored odds as soon as it shows: saving one never
    // loaded would overwrite the stored odds with zeros.
    connect(pageBet_, &QTabWidget::currentChanged, this, &TfrmLotteryData::LoadOdds);
    connect(refresh, &QPushButton::clicked, this, &TfrmLotteryData::LoadOdds);
    connect(save, &QPushButton::clicked, this, &TfrmLotteryData::SaveOdds);
    connect(remove, &QPushButton::clicked, this, &TfrmLotteryData::DeleteOdds);
    connect(load, &QPushButton::clicked, this, [this] {
        const std::string file = AskOpenFile("赔率文件(*.pl)|*.pl", OddsFileDir());
        if (file.empty()) return;
        OddsEditor(ShowingKind())->SetText(TEuroBet::ReadOddsFile(file, ShowingKind()));
    });
    connect(write, &QPushButton::clicked, this, [this] {
        const std::string file = AskSaveFile(OddsIssue() + "赔率.pl", OddsFileDir(), "pl", "赔率文件(*.pl)|*.pl");
        if (file.empty()) return;
        if (TStatus st = TEuroBet::WriteOddsFile(file, ShowingKind(), OddsEditor(ShowingKind())->GetText()); !st)
            WarnBox("对不起，保存赔率文件失败！\r\n" + st.Message(), this);
    });
}

std::string TfrmLotteryData::OddsIssue() const {
    return S(cbxIssueBet_->currentText());
}

TOddsKind TfrmLotteryData::ShowingKind() const {
    return kOddsKinds[std::clamp(pageBet_->currentIndex(), 0, 2)];
}

TfraOddsGrid* TfrmLotteryData::OddsEditor(TOddsKind kind) const {
    return odds_[static_cast<std::size_t>(kind)];
}

void TfrmLotteryData::ShowOddsKind(TOddsKind kind) {
    pageBet_->setCurrentIndex(static_cast<int>(kind));
}

void TfrmLotteryData::LoadOdds() {
    const std::string issue = OddsIssue();
    const TArrTeamVs teams = TLotFixtures(dm_).GetIssueTeams(issue);
    for (TfraOddsGrid* editor : odds_)
        editor->SetIssue(teams);
    OddsEditor(ShowingKind())->SetText(TLotFixtures(dm_).GetOdds(issue, ShowingKind()));
    lblBetEndTime_->setText(Q(EndOfSale(dm_, issue)));
}

bool TfrmLotteryData::SaveOdds() {
    const std::string text = OddsEditor(ShowingKind())->GetText();
    if (TStatus st = records_.SaveOdds(OddsIssue(), ShowingKind(), text); !st) {
        WarnBox(st.Message(), this);
        return false;
    }
    oddsSaved_ = true;
    InfoBox("恭喜，本期赔率数据保存成功！", this);
    return true;
}

void TfrmLotteryData::DeleteOdds() {
    if (AskBox("确认要删除本期赔率数据吗？", QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) !=
        QMessageBox::Yes)
        return;
    if (TStatus st = records_.SaveOdds(OddsIssue(), ShowingKind(), ""); !st) WarnBox(st.Message(), this);
    LoadOdds();
}

// ---- Page 3: media tips ----

void TfrmLotteryData::BuildMediaPage() {
    auto* page = new QWidget(pageData_);
    auto* layout = new QHBoxLayout(page);
    lstIssueMT_ = new QListWidget(page);
    lstIssueMT_->setObjectName(QStringLiteral("lstIssueMT"));
    lstIssueMT_->setMaximumWidth(lstIssueMT_->fontMetrics().horizontalAdvance(QStringLiteral("20260001")) + 40);
    layout->addWidget(lstIssueMT_);
    auto* right = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    edtIssueMT_ = new QLineEdit(page);
    edtIssueMT_->setObjectName(QStringLiteral("edtIssueMT"));
    edtIssueMT_->setReadOnly(true);
    top->addWidget(new QLabel(QStringLiteral("彩票期号："), page));
    top->addWidget(edtIssueMT_);
    top->addStretch(1);
    QPushButton* add = NamedButton(page, QStringLiteral("添加"), QStringLiteral("btnAddMT"));
    QPushButton* edit = NamedButton(page, QStringLiteral("编辑"), QStringLiteral("btnEditMT"));
    QPushButton* remove = NamedButton(page, QStringLiteral("删除"), QStringLiteral("btnDeleteMT"));
    QPushButton* clear = NamedButton(page, QStringLiteral("清空"), QStringLiteral("btnClearMT"));
    QPushButton* save = NamedButton(page, QStringLiteral("导出"), QStringLiteral("btnExportMT"));
    for (QPushButton* b : {add, edit, remove, clear, save})
        top->addWidget(b);
    right->addLayout(top);
    lvwMTData_ = new QTreeWidget(page);
    lvwMTData_->setObjectName(QStringLiteral("lvwMTData"));
    lvwMTData_->setHeaderLabels({QStringLiteral("媒体名称"), QStringLiteral("预测结果")});
    lvwMTData_->setRootIsDecorated(false);
    lvwMTData_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvwMTData_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    right->addWidget(lvwMTData_, 1);
    layout->addLayout(right, 1);
    pageData_->addTab(page, QStringLiteral(" 媒体推荐投注 "));

    connect(lstIssueMT_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ShowTips(S(item->text())); });
    connect(lvwMTData_, &QTreeWidget::itemDoubleClicked, this, &TfrmLotteryData::EditTip);
    connect(add, &QPushButton::clicked, this, &TfrmLotteryData::AddTip);
    connect(edit, &QPushButton::clicked, this, &TfrmLotteryData::EditTip);
    connect(remove, &QPushButton::clicked, this, &TfrmLotteryData::DeleteTips);
    connect(clear, &QPushButton::clicked, this, &TfrmLotteryData::ClearTips);
    connect(save, &QPushButton::clicked, this, [this] {
        if (lvwMTData_->topLevelItemCount() == 0) {
            WarnBox("对不起，媒体推荐投注为空！", this);
            return;
        }
        const std::string file =
            AskSaveFile(S(edtIssueMT_->text()) + "媒体.txt", DefaultChipDir(), "txt", "投注结果文件(*.txt)|*.txt");
        if (!file.empty()) ExportTips(file);
    });
}

void TfrmLotteryData::ShowTips(const std::string& issue) {
    edtIssueMT_->setText(Q(issue));
    const QList<QListWidgetItem*> found = lstIssueMT_->findItems(Q(issue), Qt::MatchExactly);
    if (!found.isEmpty()) lstIssueMT_->setCurrentItem(found.front());
    lvwMTData_->clear();
    if (issue.empty()) return;
    for (const auto& [media, tip] : records_.Tips(issue))
        new QTreeWidgetItem(lvwMTData_, {Q(media), Q(tip)});
}

void TfrmLotteryData::EditTipOf(const std::string& media, const std::string& tip, bool locked) {
    const std::string issue = S(edtIssueMT_->text());
    TfrmMtChipEdit editor(this);
    editor.ShowTeams(issue);
    if (!tip.empty()) editor.SetChipText(tip);
    if (locked) {
        editor.MediaNameBox()->setCurrentText(Q(media));
        editor.MediaNameBox()->setEnabled(false);
        editor.AutoCountBox()->setEnabled(false);
    }
    editor.exec();
    if (editor.Cancelled()) return;
    const std::string newTip = editor.GetChipText();
    TStatus st;
    if (locked) {
        st = records_.UpdateTip(issue, media, newTip);
    } else {
        std::string name(TrimView(S(editor.MediaNameBox()->currentText())));
        // The size in the name lets tips of one medium with different sizes coexist.
        if (editor.AutoCountBox()->isChecked() && !name.empty())
            name += "_" + std::to_string(TAChipFunc::TextChipCount(newTip));
        st = records_.AddTip(issue, name, newTip);
    }
    if (!st) WarnBox(st.Message(), this);
    ShowTips(issue);
}

void TfrmLotteryData::AddTip() {
    if (TrimView(S(edtIssueMT_->text())).empty()) return;
    EditTipOf({}, {}, false);
}

void TfrmLotteryData::EditTip() {
    QTreeWidgetItem* item = lvwMTData_->currentItem();
    if (!item || !item->isSelected()) return;
    EditTipOf(S(item->text(0)), S(item->text(1)), true);
}

void TfrmLotteryData::DeleteTips() {
    const std::string issue = S(edtIssueMT_->text());
    for (QTreeWidgetItem* item : lvwMTData_->selectedItems())
        if (TStatus st = records_.DeleteTip(issue, S(item->text(0))); !st) WarnBox(st.Message(), this);
    ShowTips(issue);
}

void TfrmLotteryData::ClearTips() {
    const std::string issue = S(edtIssueMT_->text());
    if (issue.empty()) return;
    if (AskBox("确实要删除本期所有媒体数据吗？", QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) !=
        QMessageBox::Yes)
        return;
    if (TStatus st = records_.ClearTips(issue); !st) WarnBox(st.Message(), this);
    ShowTips(issue);
}

std::string TfrmLotteryData::TipsText() const {
    std::string text;
    for (int i = 0; i < lvwMTData_->topLevelItemCount(); ++i)
        text += (i ? "\r\n" : "") + S(lvwMTData_->topLevelItem(i)->text(1).trimmed());
    return text;
}

void TfrmLotteryData::ExportTips(const std::string& fileName) {
    std::string text = TipsText();
    if (!text.empty()) text += "\r\n";
    if (TStatus st = TFileSystem::Real().WriteAtomic(fileName, Utf8ToGb(text)); !st)
        WarnBox("对不起，保存文件失败！\r\n" + st.Message(), this);
}

// ---- Callers ----

namespace {

TdmLottery* OpenData(QWidget* parent) {
    TdmLottery* dm = UiServices().Data;
    if (dm && dm->IsOpen()) return dm;
    WarnBox("对不起，彩票数据库没有打开，不能进行数据维护！", parent);
    return nullptr;
}

} // namespace

void OpenLotteryData(QWidget* parent, int page) {
    TdmLottery* dm = OpenData(parent);
    if (!dm) return;
    TfrmLotteryData window(*dm, page, false, parent);
    window.exec();
}

std::string PickDrawResult(QWidget* parent) {
    TdmLottery* dm = OpenData(parent);
    if (!dm) return {};
    TfrmLotteryData window(*dm, TfrmLotteryData::kIssuePage, true, parent);
    return window.exec() == QDialog::Accepted ? window.CurrentResult() : std::string();
}

std::string PickOdds(QWidget* parent, TOddsKind kind, const std::string& issue) {
    TdmLottery* dm = OpenData(parent);
    if (!dm) return {};
    TfrmLotteryData window(*dm, TfrmLotteryData::kOddsPage, true, parent);
    window.ShowOddsKind(kind);
    if (!issue.empty()) window.ChooseIssue(issue);
    return window.exec() == QDialog::Accepted ? window.OddsEditor(kind)->GetText() : std::string();
}

std::string PickMediaTips(QWidget* parent, const std::string& issue) {
    TdmLottery* dm = OpenData(parent);
    if (!dm) return {};
    TfrmLotteryData window(*dm, TfrmLotteryData::kMediaPage, true, parent);
    if (!issue.empty()) window.ShowTips(issue);
    return window.exec() == QDialog::Accepted ? window.TipsText() : std::string();
}

bool EditIssueOdds(QWidget* parent, const std::string& issue, TOddsKind kind) {
    TdmLottery* dm = OpenData(parent);
    if (!dm) return false;
    TfrmLotteryData window(*dm, TfrmLotteryData::kOddsPage, false, parent);
    window.ShowOddsKind(kind);
    window.ChooseIssue(issue);
    window.exec();
    return window.OddsSaved() && !TLotFixtures(*dm).GetOdds(issue, kind).empty();
}

} // namespace qdg::ui
