/*
 * Lists media tips for a lottery issue: a list of issues on the left, and for the issue shown a
 * two-column tree of medium name and tip text, backed by TIssueRecords. Clicking an issue calls
 * ShowTips, which also serves as the refresh that ends every add, edit, delete and clear. The
 * read-only issue field is where every action reads the current issue from. Adding and editing
 * share EditTipOf, which opens a TfrmMtChipEdit modally: an existing tip keeps its medium name
 * locked, while a new tip takes the typed name, optionally followed by its count. Export writes
 * the tip column only, one tip per line.
 */
#include "ui/data/TipsPage.h"

#include "core/AChipFunc.h"
#include "core/Encoding.h"
#include "core/ProgramContext.h"
#include "core/TextFiles.h"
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

TfraTipsPage::TfraTipsPage(TdmLottery& dm, TIssueRecords& records, QWidget* parent)
    : QWidget(parent), dm_(dm), records_(records) {
    QWidget* page = this;
    auto* layout = new QHBoxLayout(page);
    lstIssueMT_ = new QListWidget(page);
    lstIssueMT_->setObjectName(QStringLiteral("lstIssueMT"));
    // The list is capped at the width of an eight-digit sample plus 40 pixels of margin.
    lstIssueMT_->setMaximumWidth(lstIssueMT_->fontMetrics().horizontalAdvance(QStringLiteral("20260001")) + 40);
    layout->addWidget(lstIssueMT_);
    auto* right = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    edtIssueMT_ = new QLineEdit(page);
    edtIssueMT_->setObjectName(QStringLiteral("edtIssueMT"));
    // Read-only, so the current issue changes only through ShowTips.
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
    // Extended selection lets DeleteTips remove several tips in one go.
    lvwMTData_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvwMTData_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    right->addWidget(lvwMTData_, 1);
    layout->addLayout(right, 1);

    connect(lstIssueMT_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ShowTips(S(item->text())); });
    connect(lvwMTData_, &QTreeWidget::itemDoubleClicked, this, &TfraTipsPage::EditTip);
    connect(add, &QPushButton::clicked, this, &TfraTipsPage::AddTip);
    connect(edit, &QPushButton::clicked, this, &TfraTipsPage::EditTip);
    connect(remove, &QPushButton::clicked, this, &TfraTipsPage::DeleteTips);
    connect(clear, &QPushButton::clicked, this, &TfraTipsPage::ClearTips);
    connect(save, &QPushButton::clicked, this, [this] {
        // Exporting an empty tree is refused before any file dialog opens.
        if (lvwMTData_->topLevelItemCount() == 0) {
            WarnBox("对不起，媒体推荐投注为空！", this);
            return;
        }
        const std::string file = TfrmFileBase(this).AskSaveFile(S(edtIssueMT_->text()) + "媒体.txt", DefaultChipDir(),
                                                                "txt", "投注结果文件(*.txt)|*.txt");
        if (!file.empty()) ExportTips(file);
    });
}

void TfraTipsPage::ShowTips(const std::string& issue) {
    edtIssueMT_->setText(Q(issue));
    const QList<QListWidgetItem*> found = lstIssueMT_->findItems(Q(issue), Qt::MatchExactly);
    // This keeps the list selection in step when ShowTips is called from outside. If the issue is
    // not listed, the selection is left as it was.
    if (!found.isEmpty()) lstIssueMT_->setCurrentItem(found.front());
    lvwMTData_->clear();
    // An empty issue leaves the tree cleared.
    if (issue.empty()) return;
    for (const auto& [media, tip] : records_.Tips(issue))
        new QTreeWidgetItem(lvwMTData_, {Q(media), Q(tip)});
}

void TfraTipsPage::EditTipOf(const std::string& media, const std::string& tip, bool locked) {
    const std::string issue = S(edtIssueMT_->text());
    TfrmMtChipEdit editor(this);
    editor.ShowTeams(issue);
    // An empty tip means a new entry, so the editor keeps its default contents.
    if (!tip.empty()) editor.SetChipText(tip);
    // When editing, the medium name cannot change, because UpdateTip finds the tip by issue and
    // medium name. Auto-count is disabled for the same reason.
    if (locked) {
        editor.MediaNameBox()->setCurrentText(Q(media));
        editor.MediaNameBox()->setEnabled(false);
        editor.AutoCountBox()->setEnabled(false);
    }
    editor.exec();
    // A cancelled editor saves nothing and skips the refresh.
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
    // A failure is reported, but the tree is still reloaded from the records.
    if (!st) WarnBox(st.Message(), this);
    ShowTips(issue);
}

void TfraTipsPage::AddTip() {
    // Nothing is added until an issue is shown.
    if (TrimView(S(edtIssueMT_->text())).empty()) return;
    EditTipOf({}, {}, false);
}

void TfraTipsPage::EditTip() {
    QTreeWidgetItem* item = lvwMTData_->currentItem();
    // The current item can outlive its selection, so it must also be selected.
    if (!item || !item->isSelected()) return;
    EditTipOf(S(item->text(0)), S(item->text(1)), true);
}

void TfraTipsPage::DeleteTips() {
    const std::string issue = S(edtIssueMT_->text());
    // Each selected row is deleted by its medium name. A failure warns and the loop goes on to the
    // next row.
    for (QTreeWidgetItem* item : lvwMTData_->selectedItems())
        if (TStatus st = records_.DeleteTip(issue, S(item->text(0))); !st) WarnBox(st.Message(), this);
    ShowTips(issue);
}

void TfraTipsPage::ClearTips() {
    const std::string issue = S(edtIssueMT_->text());
    // With no issue shown, there is nothing to clear and no question is asked.
    if (issue.empty()) return;
    if (AskBox("确实要删除本期所有媒体数据吗？", QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) !=
        QMessageBox::Yes)
        return;
    if (TStatus st = records_.ClearTips(issue); !st) WarnBox(st.Message(), this);
    ShowTips(issue);
}

std::string TfraTipsPage::TipsText() const {
    std::string text;
    for (int i = 0; i < lvwMTData_->topLevelItemCount(); ++i)
        text += (i ? "\r\n" : "") + S(lvwMTData_->topLevelItem(i)->text(1).trimmed());
    return text;
}

void TfraTipsPage::ExportTips(const std::string& fileName) {
    std::string text = TipsText();
    // A trailing CRLF is added only when there is text, so an empty export writes an empty file.
    if (!text.empty()) text += "\r\n";
    if (TStatus st = SaveTextFile(fileName, text); !st) WarnBox("对不起，保存文件失败！\r\n" + st.Message(), this);
}

QString TfraTipsPage::ShownIssue() const {
    return edtIssueMT_->text();
}

} // namespace qdg::ui
