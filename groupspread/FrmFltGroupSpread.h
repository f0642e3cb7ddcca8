#pragma once

#include "plugins/FltPlugin.h"

#include <QDialog>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;

namespace qdg {

// The plug-in's settings dialog: media tips, conditions on the share of tips
// by hit count, and the two tolerance levels. The plug-in links nothing of the
// program, so this dialog has its own copy of the condition-list layout.
class TfrmFltGroupSpread : public QDialog {
public:
    explicit TfrmFltGroupSpread(QWidget* parent, FltStatFunc stat);

    // Opens the dialog over the active window with `settings`; true with the
    // new settings when the user accepted. False at once without an application.
    static bool Edit(std::string& settings, FltStatFunc stat);

    void LoadSettings(const std::string& settings);
    // Empty (after saying why) when there is no tip.
    std::string ComposeSettings();

private:
    void BuildTips(QWidget* page);
    void BuildConditions(QWidget* page);
    void BuildTolerance(QWidget* page);
    void ImportTips();
    void ExportTips();
    void InputTip();
    std::string ComposeLine();
    void ShowLine(const QString& line);
    void ShowTipInfo();
    void AskAssistant();
    void UpdateTolerance();

    FltStatFunc stat_;
    QListWidget* lstMT_ = nullptr;
    QLabel* lblMTInfo_ = nullptr;
    QCheckBox* shot_[9] = {};
    QLineEdit* edtMinVal_ = nullptr;
    QLineEdit* edtMaxVal_ = nullptr;
    QLineEdit* edtErrMinVal_ = nullptr;
    QLineEdit* edtErrMaxVal_ = nullptr;
    QListWidget* lstFilter_ = nullptr;
    QCheckBox* chkCanErr_ = nullptr;
    QSpinBox* edtCanErr1_ = nullptr;
    QSpinBox* edtCanErr2_ = nullptr;
    QCheckBox* chkCanSupErr_ = nullptr;
    QSpinBox* edtCanSupErr1_ = nullptr;
    QSpinBox* edtCanSupErr2_ = nullptr;
};

} // namespace qdg
