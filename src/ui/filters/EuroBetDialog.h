#pragma once

#include "ui/filters/FilterDialogBase.h"

#include <array>

class QLineEdit;

namespace qdg::ui {

class TfraBetEdit;

// "胜负赔率过滤": the European odds of the issue, the odds-sum range and the
// agreement with the lowest-, middle- and highest-odds outcomes.
class TfrmFltEuroBet : public TfrmFltBase {
    Q_OBJECT
public:
    TfrmFltEuroBet(QWidget* parent, const std::string& kind);
    std::string ComposeOwn() const override;
    void LoadOwn(const std::string& text) override;
    bool CanAccept() override;
    TfraBetEdit* Odds() const { return fraBet_; }
    // The three ranked outcome texts from the grid.
    void ShowRanks();

private:
    // Why the settings cannot be composed; empty when they can.
    std::string Incomplete() const;
    void UpdateEnabled();

    TfraBetEdit* fraBet_;
    std::array<QLineEdit*, 3> edtChip_{};
    QCheckBox* chkBetSum_;
    QLineEdit* edtMinVal_;
    QLineEdit* edtMaxVal_;
    std::array<QCheckBox*, 3> chkBet_{};
    std::array<std::array<QCheckBox*, 5>, 3> hits_{};
};

} // namespace qdg::ui
