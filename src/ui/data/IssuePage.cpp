/*
 * Builds and drives the page that keeps issues and their draws: an editor for one issue above a
 * row of buttons and an eight-column table of every issue held by the shared TIssueRecords. Each
 * button goes to one method that calls records_, warns on a failed TStatus and then refills the
 * table through ReloadIssues. RowChanged copies the current table row into the editor, and
 * EditedIssue reads the editor back into a TIssueEdit for Insert and Update, so the two must agree
 * on which cell holds which field. Adding, deleting, clearing and importing emit IssuesChanged for
 * the other pages.
 */
#include "ui/data/IssuePage.h"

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

TfraIssuePage::TfraIssuePage(TdmLottery& dm, TIssueRecords& records, QWidget* parent)
    : QWidget(parent), dm_(dm), records_(records) {
    QWidget* page = this;
    auto* layout = new QVBoxLayout(page);
    auto* editor = new QGridLayout;
    dtpEnd_ = new QDateEdit(QDate::currentDate(), page);
    dtpEnd_->setObjectName(QStringLiteral("dtpEnd"));
    dtpEnd_->setCalendarPopup(true);
    dtpEnd_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    cbxYear_ = new QComboBox(page);
    cbxYear_->setObjectName(QStringLiteral("cbxYear"));
    // Years run from the later of next year and 2011 down to 2000, newest first; in 2024 that
    // gives 2025 down to 2000, 26 items, and the current year is then selected.
    for (int y = std::max(QDate::currentDate().year() + 1, 2011); y >= 2000; --y)
        cbxYear_->addItem(QString::number(y));
    cbxYear_->setCurrentText(QString::number(QDate::currentDate().year()));
    cbxNumber_ = new QComboBox(page);
    cbxNumber_->setObjectName(QStringLiteral("cbxNumber"));
    // Numbers 001 to 999 are padded to three digits so that year and number join into the
    // seven-character issue that RowChanged splits again, e.g. 2024 and 015 give 2024015.
    for (int n = 1; n < 1000; ++n)
        cbxNumber_->addItem(QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')));
    edtResult_ = new QLineEdit(page);
    edtResult_->setObjectName(QStringLiteral("edtResult"));
    edtResult_->setPlaceholderText(QStringLiteral("未开奖时留空"));
    // Typing keeps the codes a result may hold, at most eight.
    connect(edtResult_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QString clean = Q(TLotIssue::CleanResult(S(text)));
        // Text is set only when cleaning changed it, which keeps the cursor in place during
        // ordinary typing; setText does not emit textEdited, so this does not loop.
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
    // The export button has no action of its own; InstantPopup opens its menu on click, and each
    // menu item chooses whole records or codes only.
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

    // Columns follow the order ReloadIssues writes: issue, date, result, sale, then count and
    // bonus of the first prize and of the second, which is also the order RowChanged reads back by
    // index.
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

    // Every change of the current cell, by click, keys or setCurrentCell, refills the editor;
    // RowChanged ignores the signal's row and column arguments and reads currentRow itself.
    connect(grdIssue_, &QTableWidget::currentCellChanged, this, &TfraIssuePage::RowChanged);
    connect(add, &QPushButton::clicked, this, &TfraIssuePage::AddIssue);
    connect(save, &QPushButton::clicked, this, &TfraIssuePage::SaveIssue);
    connect(remove, &QPushButton::clicked, this, &TfraIssuePage::DeleteIssue);
    connect(clear, &QPushButton::clicked, this, &TfraIssuePage::ClearIssues);
    connect(import, &QPushButton::clicked, this, [this] {
        const std::string file =
            TfrmFileBase(this).AskOpenFile("文本文件(*.txt)|*.txt|所有文件(*.*)|*.*", DefaultChipDir());
        // An empty name means the dialog was cancelled, and nothing is imported.
        if (!file.empty()) ImportRecords(file);
    });
    connect(exportRecords, &QAction::triggered, this, [this] {
        // Both exports share ExportRecords; this one writes whole records, the next only the draw
        // codes, each under a default name built from the game name.
        const std::string file = TfrmFileBase(this).AskSaveFile(GameName() + "开奖记录.txt", DefaultChipDir(), "txt",
                                                                "文本文件(*.txt)|*.txt");
        if (!file.empty()) ExportRecords(file, false);
    });
    connect(exportCodes, &QAction::triggered, this, [this] {
        const std::string file = TfrmFileBase(this).AskSaveFile(GameName() + "开奖号码.txt", DefaultChipDir(), "txt",
                                                                "投注结果文件(*.txt)|*.txt");
        if (!file.empty()) ExportRecords(file, true);
    });
}

void TfraIssuePage::ReloadIssues() {
    // The current row is kept by index, with no selection counting as row 0, to be restored after
    // the refill.
    const int row = std::max(grdIssue_->currentRow(), 0);
    const std::vector<TLotIssueInfo> issues = records_.Issues();
    {
        // Signals stay blocked while rows exist without items, since RowChanged would otherwise
        // run on a row whose cells are not yet set.
        const QSignalBlocker block(grdIssue_);
        // Dropping to zero rows first discards every old item before the new row count is set.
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
    // The old index is clamped to the new last row: row 5 after a delete that leaves five rows
    // becomes row 4.
    if (grdIssue_->rowCount() > 0) grdIssue_->setCurrentCell(std::min(row, grdIssue_->rowCount() - 1), 0);
    // Called directly because the refill emitted nothing and setCurrentCell emits only when the
    // cell actually changes, e.g. when row 0 stays row 0.
    RowChanged();
}

void TfraIssuePage::SelectIssueRow(const std::string& issue) {
    // Scans every row by its issue cell; with duplicates the last match wins, and no match leaves
    // the selection as it was.
    for (int r = 0; r < grdIssue_->rowCount(); ++r)
        if (S(grdIssue_->item(r, 0)->text()) == issue) grdIssue_->setCurrentCell(r, 0);
}

void TfraIssuePage::RowChanged() {
    const int r = grdIssue_->currentRow();
    if (r < 0) return;
    const QString issue = grdIssue_->item(r, 0)->text();
    // The issue text splits at fixed places, four characters of year then three of number; a part
    // found in neither box leaves that box unchanged, as setCurrentText on a non-editable
    // QComboBox only selects an existing item.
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

std::string TfraIssuePage::CurrentResult() const {
    const int r = grdIssue_->currentRow();
    // Empty when no row is current; otherwise the result cell with outer spaces trimmed.
    return r < 0 ? std::string() : S(grdIssue_->item(r, 2)->text().trimmed());
}

TIssueEdit TfraIssuePage::EditedIssue() const {
    // Field order must match TIssueEdit; the issue is the two box texts joined, and every other
    // value goes as raw text, left to records_ to check.
    return {S(cbxYear_->currentText() + cbxNumber_->currentText()),
            S(dtpEnd_->date().toString(QStringLiteral("yyyy-MM-dd"))),
            S(edtResult_->text()),
            S(edtSale_->text()),
            S(edtCount1_->text()),
            S(edtBonus1_->text()),
            S(edtCount2_->text()),
            S(edtBonus2_->text())};
}

bool TfraIssuePage::AddIssue() {
    const TIssueEdit edit = EditedIssue();
    // On failure the warning shows the records' message and the editor keeps what was typed, so
    // the user can correct it and retry.
    if (TStatus st = records_.Insert(edit); !st) {
        WarnBox(st.Message(), this);
        return false;
    }
    ReloadIssues();
    // The new issue is found again by its text, since a reload may place it anywhere in the list.
    SelectIssueRow(edit.Issue);
    emit IssuesChanged();
    return true;
}

bool TfraIssuePage::SaveIssue() {
    const TIssueEdit edit = EditedIssue();
    // Same path as AddIssue, but no IssuesChanged is emitted, so the other pages' issue boxes are
    // not refilled after a save.
    if (TStatus st = records_.Update(edit); !st) {
        WarnBox(st.Message(), this);
        return false;
    }
    ReloadIssues();
    SelectIssueRow(edit.Issue);
    return true;
}

void TfraIssuePage::DeleteIssue() {
    const int r = grdIssue_->currentRow();
    if (r < 0) return;
    // No is the default button, so merely pressing Enter keeps the record.
    if (AskBox("删除开奖记录前，需要先删除该期足彩对阵表，确实需要继续吗？", QMessageBox::Yes | QMessageBox::No,
               QMessageBox::No, this) != QMessageBox::Yes)
        return;
    // A failed delete is reported, yet the table is still reloaded and IssuesChanged still
    // emitted.
    if (TStatus st = records_.Delete(S(grdIssue_->item(r, 0)->text())); !st)
        WarnBox("对不起，删除开奖记录失败！\r\n" + st.Message(), this);
    ReloadIssues();
    emit IssuesChanged();
}

void TfraIssuePage::ClearIssues() {
    if (AskBox("确实要删除 [" + GameName() +
                   "] 全部彩票期号和开奖数据吗？\r\n注意：彩票期号及相关数据删除后将无法恢复，请谨慎使用！",
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) != QMessageBox::Yes)
        return;
    // As with a delete, a failure warns but the reload and the signal still follow.
    if (TStatus st = records_.Clear(); !st) WarnBox("对不起，清空开奖数据失败！\r\n" + st.Message(), this);
    ReloadIssues();
    emit IssuesChanged();
}

void TfraIssuePage::ImportRecords(const std::string& fileName) {
    TIssueRecords::TImport counts;
    TStatus st;
    {
        // The busy cursor lives only for the Import call, so it is gone before any message box
        // opens.
        TBusyCursor busy;
        st = records_.Import(fileName, counts);
    }
    if (!st) {
        WarnBox("对不起，开奖记录导入失败，没有导入任何记录！\r\n" + st.Message(), this);
        return;
    }
    std::string message = "开奖记录导入完毕，本次共成功导入 " + std::to_string(counts.Imported) + " 条记录！";
    // Skipped issues are mentioned only when there are some: Imported 10 and Skipped 2 give the
    // count line plus a second line about 2 issues left untouched.
    if (counts.Skipped > 0) message += "\r\n另有 " + std::to_string(counts.Skipped) + " 期已经存在，未作改动。";
    InfoBox(message, this);
    ReloadIssues();
    emit IssuesChanged();
}

void TfraIssuePage::ExportRecords(const std::string& fileName, bool codesOnly) {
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
    // A successful write of zero lines is reported as a warning rather than as success.
    if (lines > 0)
        InfoBox(std::string(codesOnly ? "开奖号码导出完毕，本次共成功保存 " : "开奖记录导出完毕，本次共成功保存 ") +
                    std::to_string(lines) + " 条记录！",
                this);
    else
        WarnBox(codesOnly ? "对不起，本次没有导出任何开奖号码！" : "对不起，本次没有导出任何开奖记录！", this);
}

} // namespace qdg::ui
