#pragma once

#include "ui/filters/FilterDialogBase.h"

#include <array>
#include <functional>

class QCheckBox;
class QSpinBox;
class QTextBrowser;

namespace qdg {
class TChipStream;
}

namespace qdg::ui {

// "24注校验选注": thins the results by how many of their bets lie one miss
// (or k shared positions) away from each bet, on three pages: standard,
// grouped (the position-group list) and quick (with its statistics report).
class TfrmValidate26 : public TfrmFzFltBase {
    Q_OBJECT
public:
    TfrmValidate26(QWidget* parent, TChipStream& results);

    std::string ComposeLine() override;
    void ShowLine(const std::string& line) override;
    std::string LineError(const std::string& line) const override;
    // "开始校验选注" on the current page; the number of bets kept, -1 when nothing ran.
    std::int64_t Run();
    // "结果统计" of the quick page.
    void ShowStatistics();
    void SetPage(int index);
    QSpinBox* FastMin() const { return edtFastMin_; }
    QSpinBox* FastMax() const { return edtFastMax_; }
    QCheckBox* ShotBox(int k) const { return chkShot_[static_cast<std::size_t>(k)]; }
    QSpinBox* ShotMin(int k) const { return edtShotA_[static_cast<std::size_t>(k)]; }
    QSpinBox* ShotMax(int k) const { return edtShotB_[static_cast<std::size_t>(k)]; }
    QTextBrowser* Report() const { return report_; }
    // Called after a run changed the results (the main window reloads them).
    std::function<void()> ResultsChanged;

protected:
    bool CanAccept() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void LoadState();
    void SaveState() const;

    TChipStream& results_;
    std::array<QCheckBox*, 8> chkShot_{};
    std::array<QSpinBox*, 8> edtShotA_{};
    std::array<QSpinBox*, 8> edtShotB_{};
    QSpinBox* edtFastMin_;
    QSpinBox* edtFastMax_;
    QTextBrowser* report_;
};

} // namespace qdg::ui
