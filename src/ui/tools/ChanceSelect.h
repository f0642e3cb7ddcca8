#pragma once

#include "ui/core/DialogShell.h"
#include "workbench/Workbench.h"

#include <cstdint>
#include <vector>

class QDoubleSpinBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace qdg::ui {

// "按概率选注": of the results, the lines most likely to be drawn under the
// issue's odds: the K most probable, or the fewest whose first-prize chance
// reaches p %. The caller has the workbench keep them (Selection).
class TfrmChanceSelect : public TfrmDialogShell {
    Q_OBJECT
public:
    // `counts`: how often each line occurs in the results (kSingleBetCount entries).
    TfrmChanceSelect(QWidget* parent, const TLineChances& chances, const std::vector<std::uint32_t>& counts);

    // What the settings select, and the lines that are, most probable first.
    TChanceSelection Selection() const;
    std::vector<int> Chosen() const;
    QRadioButton* ByCount() const { return rdbCount_; }
    QRadioButton* ByChance() const { return rdbChance_; }
    QSpinBox* Count() const { return spnCount_; }
    QDoubleSpinBox* Percent() const { return spnPercent_; }
    QLabel* Preview() const { return lblPreview_; }

private:
    void ShowPreview();

    const TLineChances& chances_;
    const std::vector<std::uint32_t>& counts_;
    QRadioButton* rdbCount_;
    QRadioButton* rdbChance_;
    QSpinBox* spnCount_;
    QDoubleSpinBox* spnPercent_;
    QLabel* lblPreview_;
};

} // namespace qdg::ui
