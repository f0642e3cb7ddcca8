#pragma once

#include "ui/filters/FilterDialogBase.h"

#include <vector>

class QComboBox;
class QLabel;
class QListWidget;

namespace qdg::ui {

// "批量分组分布过滤": groups of group-distribution files (".flt" saved by the
// GroupSpread plug-in) with the range of how many of them may reject a bet.
class TfrmFltBatFzfb : public TfrmSupFltBase {
    Q_OBJECT
public:
    TfrmFltBatFzfb(QWidget* parent, const std::string& kind);
    std::string ComposeLine() override;
    void ShowLine(const std::string& line) override;

    // "添加" with the files already chosen: group-distribution files are
    // listed, the others named in one message.
    void AddFiles(const std::vector<std::string>& files);
    std::vector<std::string> Files() const;
    QComboBox* ErrMin() const { return cbxErrMin_; }
    QComboBox* ErrMax() const { return cbxErrMax_; }

private:
    void FilesChanged();

    QListWidget* lstFltFile_;
    QLabel* lblMTInfo_;
    QComboBox* cbxErrMin_;
    QComboBox* cbxErrMax_;
};

} // namespace qdg::ui
