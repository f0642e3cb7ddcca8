#pragma once

#include "ui/core/DialogShell.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace qdg {
class TProgramContext;
class TUnDoList;
} // namespace qdg

namespace qdg::ui {

// "系统设置": every key of the settings window, written by "应 用" and "确 定"
// and applied at once (file folder, info messages, undo).
class TfrmConfig : public TfrmDialogShell {
    Q_OBJECT
public:
    TfrmConfig(TProgramContext& ctx, TUnDoList* undo, QWidget* parent = nullptr);

    // "应 用": writes every key and applies what takes effect at once.
    // Writes the settings; false (said why, nothing written) on a wrong field.
    bool Apply();

    QCheckBox* Check(const char* key) const;
    QLineEdit* ChipDirEdit() const { return edtChipDir_; }
    QSpinBox* RedoTimes() const { return edtRedoTimes_; }

private:
    QCheckBox* AddCheck(QWidget* page, const char* key, const char* caption);
    void Load();

    TProgramContext& ctx_;
    TUnDoList* undo_;
    QTabWidget* tabs_;
    QLineEdit* edtChipDir_;
    QSpinBox* edtRedoTimes_;
    QButtonGroup* clearFlt_;
    QRadioButton* rdbUseProxy_;
    QRadioButton* rdbUseSysProxy_;
    QRadioButton* rdbNotUseProxy_;
    QLineEdit* edtProxyIP_;
    QLineEdit* edtProxyPort_;
};

} // namespace qdg::ui
