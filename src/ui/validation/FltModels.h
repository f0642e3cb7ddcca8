#pragma once

#include "data/FltModels.h"
#include "ui/core/DialogShell.h"

#include <string>

class QTreeWidget;

namespace qdg::ui {

// "模型管家": the filter models of the database, loaded back, viewed or deleted.
class TfrmFltModels : public TfrmDialogShell {
    Q_OBJECT
public:
    TfrmFltModels(QWidget* parent, TdmLottery& db);

    // Shows the manager; the snapshot text of the model the user imports, else empty.
    static std::string ChooseModel(QWidget* parent, TdmLottery& db);

    void Refresh();
    QTreeWidget* List() const { return list_; }
    // "导入模型", "查看模型", "删除模型" on the selected row.
    void Import();
    void View();
    void Delete();
    const std::string& Chosen() const { return chosen_; }

private:
    int SelectedId() const;
    TFltModels models_;
    QTreeWidget* list_;
    std::string chosen_;
};

// "过滤模型详情": the filters of one model's snapshot.
class TfrmFltModelDetail : public TfrmDialogShell {
    Q_OBJECT
public:
    TfrmFltModelDetail(QWidget* parent, const std::string& name, const std::string& text);
    QTreeWidget* List() const { return list_; }

private:
    QTreeWidget* list_;
};

} // namespace qdg::ui
