#pragma once

#include "data/Odds.h"
#include "ui/filters/FilterDialogBase.h"

class QLineEdit;

namespace qdg::ui {

class TfraLotCodeCheck;
class TfraLotVsCheck;
class TfraOddsGrid;
class TKeepDelete;

// The goal-count and score odds dialogs: the odds in a grid (they
// travel in the settings), and lines combining the odds at chosen positions
// (or matches) into a sum, product or average held to, or out of, a range.
class TfrmFltOddsBet : public TfrmSupFltBase {
    Q_OBJECT
public:
    std::string ComposeOwn() const override;
    void LoadOwn(const std::string& text) override;
    bool CanAccept() override;
    std::string ComposeLine() override;
    void ShowLine(const std::string& line) override;
    std::string AssistantParams() const override;
    TfraOddsGrid* Odds() const { return grid_; }
    // The grid's odds, or empty (after the message when `tell`) when incomplete.
    std::string CompleteOdds(bool tell) const;

protected:
    TfrmFltOddsBet(QWidget* parent, const std::string& kind, int helpTopic, TOddsKind odds);
    std::string Flags() const;
    void SetFlags(const std::string& flags);
    TOddsKind kind_;
    TfraOddsGrid* grid_;
    TfraLotCodeCheck* positions_ = nullptr;
    TfraLotVsCheck* matches_ = nullptr;
    QComboBox* cbxFZType_;
    QLineEdit* edtMinVal_;
    QLineEdit* edtMaxVal_;
    TKeepDelete* keep_;
};

// "进球数赔率过滤" (caption "球队进球数赔率过滤"), with "一赔均值".
class TfrmFltJqsBet : public TfrmFltOddsBet {
    Q_OBJECT
public:
    TfrmFltJqsBet(QWidget* parent, const std::string& kind);
    void ShowMinAverage();

private:
    QLabel* lblBetAvg1_;
};

// "波胆赔率过滤".
class TfrmFltScoreBet : public TfrmFltOddsBet {
    Q_OBJECT
public:
    TfrmFltScoreBet(QWidget* parent, const std::string& kind);
};

} // namespace qdg::ui
