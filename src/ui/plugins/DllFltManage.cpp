/*
 * Shows the plug-ins registered under one registry section in a four-column grid, and mirrors the
 * hidden file-name column of the selected row into a read-only line edit. Adding goes through
 * AddFile, which prechecks the library, asks before taking one the registry does not call
 * loadable, registers it and appends its row. Removing and moving change only the grid. Nothing
 * reaches the settings until "确定": Save then writes Rows(), the grid from top to bottom, back to
 * the same section, and only a successful write accepts the dialog.
 */
#include "ui/plugins/DllFltManage.h"

#include "ui/core/HelpTopics.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qdg::ui {

namespace {

// Mode 1 maps to the function-plug-in section; every other value, not only 0, falls to the filter
// section.
const char* SectionOf(int mode) {
    return mode == 1 ? TPluginRegistry::kFuncSection : TPluginRegistry::kFilterSection;
}

} // namespace

TfrmDllFltManage::TfrmDllFltManage(QWidget* parent, const TPluginRegistry& registry, int mode)
    : TfrmDialogShell(parent, QStringLiteral("frmDllFltManage"), QStringLiteral("过滤插件管理器"), kHelpDllFltManage),
      registry_(registry), mode_(mode) {
    auto* row = new QHBoxLayout;
    // The columns are name, version, maker and file; column 3 is hidden below but still read by
    // ShowSelected and Rows.
    grid_ = new QTableWidget(0, 4, this);
    grid_->setObjectName(QStringLiteral("sgrdDllFlt"));
    grid_->setHorizontalHeaderLabels({QStringLiteral(" 插件名称"), QStringLiteral(" 版本号"),
                                      QStringLiteral("   开发商"), QStringLiteral("文件名")});
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->hide();
    grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grid_->setColumnWidth(1, 60);
    grid_->setColumnWidth(2, 140);
    grid_->setColumnHidden(3, true);
    row->addWidget(grid_, 1);
    auto* arrows = new QVBoxLayout;
    QPushButton* up = NamedButton(this, QStringLiteral("↑"), QStringLiteral("btnMoveUp"));
    QPushButton* down = NamedButton(this, QStringLiteral("↓"), QStringLiteral("btnMoveDown"));
    up->setToolTip(QStringLiteral("上移"));
    down->setToolTip(QStringLiteral("下移"));
    arrows->addStretch(1);
    arrows->addWidget(up);
    arrows->addWidget(down);
    arrows->addStretch(1);
    row->addLayout(arrows);
    Body()->addLayout(row, 1);
    edtDllFilename_ = new QLineEdit(this);
    edtDllFilename_->setObjectName(QStringLiteral("edtDllFilename"));
    edtDllFilename_->setReadOnly(true);
    Body()->addWidget(edtDllFilename_);
    Body()->addWidget(new QLabel(QStringLiteral("注意：新添加的过滤插件在软件重新启动后生效。"), this));

    QPushButton* add = AddButton(QStringLiteral("添加"), QStringLiteral("btnAdd"), true);
    QPushButton* remove = AddButton(QStringLiteral("删除"), QStringLiteral("btnDelete"), true);
    QPushButton* ok = AddButton(QStringLiteral("确定"), QStringLiteral("btnOK"));
    QPushButton* cancel = AddButton(QStringLiteral("取消"), QStringLiteral("btnCancel"));
    AddHelpButton();
    connect(add, &QPushButton::clicked, this, [this] {
        // PluginDirs is indexed 1 for function plug-ins and 0 otherwise, so any mode other than 1
        // opens the filter folder, matching SectionOf.
        const std::string dir = registry_.PluginDirs()[mode_ == 1 ? 1 : 0];
        const std::string file = AskOpenFile(mode_ == 1 ? "功能插件(*.so)|*.so" : "过滤插件(*.so)|*.so", dir);
        // An empty path means the file question was cancelled, and nothing is added.
        if (!file.empty()) AddFile(file);
    });
    connect(remove, &QPushButton::clicked, this, &TfrmDllFltManage::RemoveSelected);
    connect(up, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
    connect(down, &QPushButton::clicked, this, [this] { MoveSelected(1); });
    connect(ok, &QPushButton::clicked, this, [this] {
        // A failed write keeps the dialog open after its warning, so the grid's edits are not
        // lost.
        if (Save()) accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid_, &QTableWidget::itemSelectionChanged, this, &TfrmDllFltManage::ShowSelected);

    // Rows appear in the order the registry returns them, which is the order Save writes back when
    // nothing is moved.
    for (const TDllFltInfo& info : registry_.Read(SectionOf(mode_)))
        AppendRow(info);
    // Selecting the first row fires itemSelectionChanged, which fills the file-name edit through
    // ShowSelected.
    if (grid_->rowCount() > 0) grid_->selectRow(0);
    resize(560, 340);
}

void TfrmDllFltManage::AppendRow(const TDllFltInfo& info) {
    const int r = grid_->rowCount();
    grid_->insertRow(r);
    int c = 0;
    // Fills columns 0 to 3 in the same order in which Rows reads them back.
    for (const std::string* text : {&info.Name, &info.Version, &info.Maker, &info.File})
        grid_->setItem(r, c++, new QTableWidgetItem(Q(*text)));
}

void TfrmDllFltManage::ShowSelected() {
    const int r = grid_->currentRow();
    // currentRow is -1 on an empty grid, so the edit is cleared after the last row goes; a missing
    // cell also gives an empty text.
    edtDllFilename_->setText(r >= 0 && grid_->item(r, 3) ? grid_->item(r, 3)->text() : QString());
}

void TfrmDllFltManage::AddFile(const std::string& file) {
    // A library runs with the program's rights: it is looked at first without
    // loading it, and one from outside the plug-in folders is loaded only
    // after the user agreed to that very file.
    if (const std::string why = TPluginRegistry::PrecheckFile(file, mode_ == 1); !why.empty()) {
        WarnBox(why, this);
        return;
    }
    // The question's default button is No, so only an explicit Yes lets a library from outside the
    // plug-in folders go on to Register.
    if (!registry_.IsLoadable(file) &&
        AskBox("“" + file +
                   "”不在程序的插件目录中。\r\n\r\n插件将以本程序的权限运行，请只添加您信任的插件。"
                   "确实要把它复制到插件目录并注册吗？",
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) != QMessageBox::Yes)
        return;
    TDllFltInfo info;
    // Register fills info, which becomes the new row; on failure the grid is left unchanged.
    if (TStatus st = registry_.Register(file, mode_ == 1, info); !st) {
        WarnBox(st.Message(), this);
        return;
    }
    AppendRow(info);
    // The new row is the last one; ShowSelected is also called directly so the edit shows its
    // file.
    grid_->selectRow(grid_->rowCount() - 1);
    ShowSelected();
}

void TfrmDllFltManage::RemoveSelected() {
    const int r = grid_->currentRow();
    if (r < 0) return;
    // Only the grid loses the row; the section loses it when Save writes the grid.
    grid_->removeRow(r);
    ShowSelected();
}

void TfrmDllFltManage::MoveSelected(int step) {
    const int r = grid_->currentRow();
    const int to = r + step;
    // Example: with 3 rows, row 0 with step -1 or row 2 with step +1 gives a target outside 0 to
    // 2, and nothing moves.
    if (r < 0 || to < 0 || to >= grid_->rowCount()) return;
    for (int c = 0; c < grid_->columnCount(); ++c) {
        // Both items are taken out before either is set, so setItem never finds an occupied cell
        // to delete, and whole rows swap cell by cell.
        QTableWidgetItem* a = grid_->takeItem(r, c);
        QTableWidgetItem* b = grid_->takeItem(to, c);
        grid_->setItem(r, c, b);
        grid_->setItem(to, c, a);
    }
    // The selection follows the moved row, so repeated clicks keep moving the same plug-in.
    grid_->selectRow(to);
}

std::vector<TDllFltInfo> TfrmDllFltManage::Rows() const {
    std::vector<TDllFltInfo> rows;
    for (int r = 0; r < grid_->rowCount(); ++r) {
        // A missing cell becomes an empty string instead of being dereferenced.
        const auto text = [this, r](int c) { return grid_->item(r, c) ? S(grid_->item(r, c)->text()) : std::string(); };
        rows.push_back({text(0), text(1), text(2), text(3)});
    }
    return rows;
}

bool TfrmDllFltManage::Save() {
    // The section is written with the grid's rows in grid order, so moving a row changes the
    // stored order.
    if (TStatus st = registry_.Write(SectionOf(mode_), Rows()); !st) {
        WarnBox("对不起，插件设置保存失败！\r\n" + st.Message(), this);
        return false;
    }
    return true;
}

bool TfrmDllFltManage::Manage(QWidget* parent, const TPluginRegistry& registry, int mode) {
    TfrmDllFltManage dialog(parent, registry, mode);
    // True only after "确定" with a successful Save; "取消" or closing the window gives false.
    return dialog.exec() == QDialog::Accepted;
}

} // namespace qdg::ui
