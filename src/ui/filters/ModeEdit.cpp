/*
 * Dialog for editing one template file, either the media-comparison kind or the media-filter kind,
 * through TTemplateFile. The left list holds template names. The grid shows the entries of the
 * template at row shown_, and Current() always names that template, not just the list's current
 * row. filling_ mutes the list and grid signals while the code repopulates them, and modified_
 * records user edits. LeaveTemplate asks whether to save or discard them before any switch, rename
 * or close. Each change is written through file_ and the list is refilled afterwards.
 */
#include "ui/filters/ModeEdit.h"

#include "core/ProgramContext.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "workbench/Workbench.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qdg::ui {

namespace {

QString Caption(TTemplateFile::TKind kind) {
    return kind == TTemplateFile::TKind::Comparison ? QStringLiteral("媒体对比模板") : QStringLiteral("媒体过滤模板");
}

} // namespace

TfrmModeEdit::TfrmModeEdit(QWidget* parent, const std::string& fileName, TTemplateFile::TKind kind)
    : TfrmDialogShell(parent, QStringLiteral("frmModeEdit"), Caption(kind), kHelpModeEdit), file_(fileName, kind) {
    const bool comparison = kind == TTemplateFile::TKind::Comparison;
    auto* row = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("模板："), this));
    lstMode_ = new QListWidget(this);
    lstMode_->setObjectName(QStringLiteral("lstMode"));
    left->addWidget(lstMode_, 1);
    auto* templateButtons = new QHBoxLayout;
    QPushButton* rename = NamedButton(this, QStringLiteral("重命名"), QStringLiteral("btnRename"));
    QPushButton* remove = NamedButton(this, QStringLiteral("删除模板"), QStringLiteral("btnDelMode"));
    templateButtons->addWidget(rename);
    templateButtons->addWidget(remove);
    left->addLayout(templateButtons);
    row->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(comparison ? QStringLiteral("媒体对比（媒体A|媒体B）与范围（最小~最大@_@最小~最大）：")
                                           : QStringLiteral("媒体名称与范围（命中最小-最大@_@容错最小-最大）："),
                                this));
    grdMode_ = new QTableWidget(0, 2, this);
    grdMode_->setObjectName(QStringLiteral("grdMode"));
    grdMode_->setHorizontalHeaderLabels(
        {comparison ? QStringLiteral("媒体对比") : QStringLiteral("媒体名称"), QStringLiteral("范围")});
    grdMode_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grdMode_->verticalHeader()->setVisible(false);
    right->addWidget(grdMode_, 1);
    auto* rowButtons = new QHBoxLayout;
    QPushButton* add = NamedButton(this, QStringLiteral("添加行"), QStringLiteral("btnAddRow"));
    QPushButton* removeRow = NamedButton(this, QStringLiteral("删除行"), QStringLiteral("btnDelRow"));
    QPushButton* save = NamedButton(this, QStringLiteral("保存"), QStringLiteral("btnSave"));
    rowButtons->addWidget(add);
    rowButtons->addWidget(removeRow);
    rowButtons->addStretch(1);
    rowButtons->addWidget(save);
    right->addLayout(rowButtons);
    row->addLayout(right, 2);
    Body()->addLayout(row, 1);
    AddHelpButton();
    QPushButton* close = AddButton(QStringLiteral("关闭"), QStringLiteral("btnClose"));

    // A user pick moves to another template only when ChooseTemplate agrees. On Cancel, the list
    // is put back on shown_ with filling_ set, so the revert does not re-enter this handler.
    connect(lstMode_, &QListWidget::currentRowChanged, this, [this](int r) {
        if (filling_) return;
        if (!ChooseTemplate(r)) {
            // Stay on the template whose edits the user keeps.
            filling_ = true;
            lstMode_->setCurrentRow(shown_);
            filling_ = false;
        }
    });
    // Only edits made while filling_ is false mark the template modified, so loading entries into
    // the grid does not.
    connect(grdMode_, &QTableWidget::itemChanged, this, [this] {
        if (!filling_) modified_ = true;
    });
    connect(add, &QPushButton::clicked, this, [this] {
        if (Current().empty()) {
            // With no shown template, the warning says whether no template exists at all or none
            // is selected.
            WarnBox(Current().empty() && lstMode_->count() == 0
                        ? "对不起，还没有任何模板：模板在媒体过滤窗口用“导出过滤模板”、在媒体对比窗口用“导出媒体对比"
                          "模板”建立，之后可以在这里编辑。"
                        : "对不起，请先在左边的模板列表中选择一个模板，再添加条件。",
                    this);
            return;
        }
        const int r = grdMode_->rowCount();
        grdMode_->insertRow(r);
        grdMode_->setCurrentCell(r, 0);
        grdMode_->editItem(grdMode_->item(r, 0));
        modified_ = true;
    });
    connect(removeRow, &QPushButton::clicked, this, [this] {
        const int r = grdMode_->currentRow();
        if (r < 0) return;
        grdMode_->removeRow(r);
        modified_ = true;
    });
    connect(save, &QPushButton::clicked, this, [this] { SaveTemplate(); });
    // An unchanged trimmed name does nothing; RenameTemplate first settles any unsaved edits.
    connect(rename, &QPushButton::clicked, this, [this] {
        if (Current().empty()) return;
        bool ok = false;
        const QString name =
            QInputDialog::getText(this, QStringLiteral("重命名模板"), QStringLiteral("请输入模板的新名称："),
                                  QLineEdit::Normal, Q(Current()), &ok);
        if (ok && S(name.trimmed()) != Current()) RenameTemplate(S(name.trimmed()));
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (Current().empty()) return;
        if (AskBox("确实要删除模板“" + Current() + "”吗？", QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                   this) == QMessageBox::Yes)
            DeleteTemplate();
    });
    connect(close, &QPushButton::clicked, this, &TfrmModeEdit::reject);

    // A failed load is reported but the dialog still opens, showing whatever names file_ holds.
    if (TStatus st = file_.LoadStatus(); !st) WarnBox("对不起，模板文件读取失败！\r\n" + st.Message(), this);
    FillTemplates({});
    resize(720, 460);
}

std::string TfrmModeEdit::Current() const {
    const QListWidgetItem* item = shown_ >= 0 ? lstMode_->item(shown_) : nullptr;
    return item ? S(item->text()) : std::string();
}

// The list is rebuilt under filling_. Then shown_ = -1 and modified_ = false are set before
// setCurrentRow, so the resulting signal loads the chosen template without a save prompt. An
// unknown or empty select falls back to row 0, and an empty file leaves an empty grid.
void TfrmModeEdit::FillTemplates(const std::string& select) {
    filling_ = true;
    lstMode_->clear();
    int chosen = 0;
    for (const std::string& name : file_.Names()) {
        if (name == select) chosen = lstMode_->count();
        lstMode_->addItem(Q(name));
    }
    shown_ = -1;
    filling_ = false;
    modified_ = false;
    if (lstMode_->count() > 0) {
        lstMode_->setCurrentRow(chosen);
    } else {
        grdMode_->setRowCount(0);
    }
}

// Yes returns the result of saving, so an invalid row keeps the user on the template. No drops the
// edits by clearing the flag only; the grid is reloaded by the next ChooseTemplate or
// FillTemplates.
bool TfrmModeEdit::LeaveTemplate() {
    if (!modified_) return true;
    const QMessageBox::StandardButton answer =
        AskBox("模板“" + Current() + "”已修改，要保存吗？", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
               QMessageBox::Yes, this);
    if (answer == QMessageBox::Cancel) return false;
    if (answer == QMessageBox::Yes) return SaveTemplate();
    modified_ = false;
    return true;
}

// Called from the list signal and through FillTemplates. Choosing the row already shown is a
// no-op, and an out-of-range row just leaves an empty grid. The list is synced at the end when the
// call did not come from it.
bool TfrmModeEdit::ChooseTemplate(int row) {
    if (row == shown_) return true;
    if (!LeaveTemplate()) return false;
    filling_ = true;
    shown_ = row;
    grdMode_->setRowCount(0);
    if (row >= 0 && row < lstMode_->count()) {
        for (const auto& [key, value] : file_.Entries(S(lstMode_->item(row)->text()))) {
            const int r = grdMode_->rowCount();
            grdMode_->insertRow(r);
            grdMode_->setItem(r, 0, new QTableWidgetItem(Q(key)));
            grdMode_->setItem(r, 1, new QTableWidgetItem(Q(value)));
        }
    }
    if (lstMode_->currentRow() != row) lstMode_->setCurrentRow(row);
    filling_ = false;
    modified_ = false;
    return true;
}

bool TfrmModeEdit::SaveTemplate() {
    const std::string name = Current();
    if (name.empty()) return false;
    TTemplateFile::TEntries entries;
    for (int r = 0; r < grdMode_->rowCount(); ++r) {
        // Rows from "添加行" have no items until typed into, so a missing item reads as empty text.
        const auto text = [&](int c) { return grdMode_->item(r, c) ? S(grdMode_->item(r, c)->text()) : std::string(); };
        // A row left wholly empty is no entry.
        if (text(0).empty() && text(1).empty()) continue;
        // The first invalid row is selected on its range cell and reported 1-based, for example "第
        // 3 行" for r = 2. Nothing is written then, and the edits stay marked modified.
        if (std::string why = file_.CheckEntry(text(0), text(1)); !why.empty()) {
            grdMode_->setCurrentCell(r, 1);
            WarnBox("对不起，第 " + std::to_string(r + 1) + " 行有误：" + why + "！", this);
            return false;
        }
        entries.emplace_back(text(0), text(1));
    }
    if (!SucceededOrWarn(file_.Replace(name, entries), "保存模板", this)) return false;
    modified_ = false;
    return true;
}

// Pending edits are settled first, so a cancelled prompt or failed save stops the rename. On
// success the list is refilled with the new name selected.
bool TfrmModeEdit::RenameTemplate(const std::string& to) {
    const std::string from = Current();
    if (from.empty() || !LeaveTemplate()) return false;
    if (!SucceededOrWarn(file_.Rename(from, to), "重命名模板", this)) return false;
    FillTemplates(to);
    return true;
}

// modified_ is cleared before refilling so the deleted template's edits raise no prompt; the first
// remaining template is then shown.
bool TfrmModeEdit::DeleteTemplate() {
    const std::string name = Current();
    if (name.empty()) return false;
    if (!SucceededOrWarn(file_.Remove(name), "删除模板", this)) return false;
    modified_ = false;
    FillTemplates({});
    return true;
}

// Covers the close button and any other reject. Cancelling the save prompt keeps the dialog open.
void TfrmModeEdit::reject() {
    if (LeaveTemplate()) TfrmDialogShell::reject();
}

// Picks the comparison or media template file from the program context; without a context no
// dialog opens.
void TfrmModeEdit::Edit(QWidget* parent, bool comparison) {
    const TProgramContext* ctx = Bench().Context();
    if (!ctx) return;
    TfrmModeEdit editor(parent, comparison ? ctx->CompSetFile : ctx->MediaSetFile,
                        comparison ? TTemplateFile::TKind::Comparison : TTemplateFile::TKind::Media);
    editor.exec();
}

} // namespace qdg::ui
