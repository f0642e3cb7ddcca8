#pragma once

#include "plugins/PluginRegistry.h"
#include "ui/core/DialogShell.h"

#include <vector>

class QLineEdit;
class QTableWidget;

namespace qdg::ui {

// "过滤插件管理器": the registered plug-ins of one kind (mode 0 filter
// plug-ins, 1 function plug-ins), added, removed and ordered; "确定" writes
// them to the settings file, which takes effect at the next start.
class TfrmDllFltManage : public TfrmDialogShell {
    Q_OBJECT
public:
    TfrmDllFltManage(QWidget* parent, const TPluginRegistry& registry, int mode);

    // Opens the manager modally; true when the registry was written.
    static bool Manage(QWidget* parent, const TPluginRegistry& registry, int mode);

    // "添加" with a file already chosen (the file question's answer).
    void AddFile(const std::string& file);
    void RemoveSelected();
    void MoveSelected(int step);
    bool Save();
    std::vector<TDllFltInfo> Rows() const;
    QTableWidget* Grid() const { return grid_; }

private:
    void AppendRow(const TDllFltInfo& info);
    void ShowSelected();

    const TPluginRegistry& registry_;
    int mode_;
    QTableWidget* grid_;
    QLineEdit* edtDllFilename_;
};

} // namespace qdg::ui
