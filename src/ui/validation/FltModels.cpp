/*
 * Lists the filter models stored in the database and lets the user import, view or delete the
 * selected one. TfrmFltModels fills its tree from TFltModels and keeps each model's RecID in the
 * first column's user data. Every action reads that id back through SelectedId, where 0 means no
 * row is selected. ChooseModel runs the window modally and returns the text Import stored in
 * chosen_ only when the dialog was accepted. TfrmFltModelDetail is a read-only view that turns one
 * model's snapshot text into rows through ModelDetailRows.
 */
#include "ui/validation/FltModels.h"

#include "project/ModelSnapshot.h"
#include "ui/core/HelpTopics.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"

#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace qdg::ui {

namespace {

// Day numbers count from 1899-12-30, as the database stores them.
QString TimeText(double day) {
    // 25569 is the day number of 1970-01-01 on this scale, so subtracting it gives days since the
    // Unix epoch. For example, 25569.5 becomes 43,200,000 ms, shown as 1970-01-01 12:00 in UTC.
    const qint64 ms = static_cast<qint64>((day - 25569.0) * 86400000.0);
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd hh:mm"));
}

} // namespace

TfrmFltModels::TfrmFltModels(QWidget* parent, TdmLottery& db)
    : TfrmDialogShell(parent, QStringLiteral("frmFltModels"), QStringLiteral("模型管家"), kHelpFltModels), models_(db) {
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("lvwModels"));
    list_->setHeaderLabels({QStringLiteral("模板名称"), QStringLiteral("创建时间")});
    list_->setRootIsDecorated(false);
    list_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    Body()->addWidget(list_, 1);
    QPushButton* import = AddButton(QStringLiteral("导入模型"), QStringLiteral("btnImport"), true);
    QPushButton* view = AddButton(QStringLiteral("查看模型"), QStringLiteral("btnView"), true);
    QPushButton* remove = AddButton(QStringLiteral("删除模型"), QStringLiteral("btnDelete"), true);
    AddHelpButton();
    QPushButton* back = AddButton(QStringLiteral("放弃返回"), QStringLiteral("btnClose"));
    connect(import, &QPushButton::clicked, this, &TfrmFltModels::Import);
    connect(view, &QPushButton::clicked, this, &TfrmFltModels::View);
    connect(remove, &QPushButton::clicked, this, &TfrmFltModels::Delete);
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click opens the same detail view as the "查看模型" button, with the same check for a
    // selected row.
    connect(list_, &QTreeWidget::itemDoubleClicked, this, &TfrmFltModels::View);
    Refresh();
    resize(480, 360);
}

void TfrmFltModels::Refresh() {
    // The list is rebuilt from scratch, so Delete calls this to drop the removed row; the current
    // selection is lost.
    list_->clear();
    for (const TFltModel& m : models_.GetModelList()) {
        auto* item = new QTreeWidgetItem(list_, {Q(m.ModelName), TimeText(m.ModelTime)});
        // The record id is stored in the row, so the actions reach the model by id rather than by
        // its displayed name.
        item->setData(0, Qt::UserRole, m.RecID);
    }
}

int TfrmFltModels::SelectedId() const {
    const QTreeWidgetItem* item = list_->currentItem();
    // With no current item this yields 0, which every action below treats as "nothing selected".
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

void TfrmFltModels::Import() {
    if (!SelectedId()) {
        WarnBox("对不起，请选择要导入的模型！", this);
        return;
    }
    // Only the snapshot text is kept. accept() ends the modal loop so that ChooseModel can return
    // it.
    chosen_ = models_.GetModelText(SelectedId());
    accept();
}

void TfrmFltModels::View() {
    if (!SelectedId()) {
        WarnBox("对不起，请选择要查看的模型！", this);
        return;
    }
    TfrmFltModelDetail detail(this, S(list_->currentItem()->text(0)), models_.GetModelText(SelectedId()));
    detail.exec();
}

void TfrmFltModels::Delete() {
    if (!SelectedId()) {
        WarnBox("对不起，请选择要删除的模型！", this);
        return;
    }
    const std::string name = S(list_->currentItem()->text(0));
    // The default button is No, so pressing Enter keeps the model.
    if (AskBox("确实要删除选中的模型【" + name + "】吗？\r\n注意：模型被删除后将无法恢复！",
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) != QMessageBox::Yes)
        return;
    // On failure the list is left as it is and not refreshed.
    if (const TStatus st = models_.DeleteModel(SelectedId()); !st) {
        WarnBox("删除指定模板失败，请检查！\r\n" + st.Message(), this);
        return;
    }
    Refresh();
}

std::string TfrmFltModels::ChooseModel(QWidget* parent, TdmLottery& db) {
    TfrmFltModels window(parent, db);
    // Cancelling, the close box and "放弃返回" all give an empty string, so an empty result means
    // nothing was imported.
    return window.exec() == QDialog::Accepted ? window.Chosen() : std::string();
}

TfrmFltModelDetail::TfrmFltModelDetail(QWidget* parent, const std::string& name, const std::string& text)
    : TfrmDialogShell(parent, QStringLiteral("frmFltModelDetail"), QStringLiteral("过滤模型详情"), kHelpFltModels) {
    auto* title = new QLabel(Q("模型详情 - " + name), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    Body()->addWidget(title);
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("lvwDetail"));
    list_->setHeaderLabels(
        {QStringLiteral("容错范围"), QStringLiteral("条件名称"), QStringLiteral("条件设置"), QStringLiteral("总容错")});
    list_->setRootIsDecorated(false);
    for (const TModelDetailRow& row : ModelDetailRows(text))
        new QTreeWidgetItem(list_, {Q(row.Tolerance), Q(row.Name), Q(row.Settings), Q(row.Total)});
    // Column widths are set to fit the contents only after all rows are in.
    list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Body()->addWidget(list_, 1);
    QPushButton* back = AddButton(QStringLiteral("返回"), QStringLiteral("btnClose"));
    connect(back, &QPushButton::clicked, this, &QDialog::accept);
    resize(520, 360);
}

} // namespace qdg::ui
