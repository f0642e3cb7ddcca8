/*
 * Declares the "投注结果替换" dialog. Its four public actions each return false after showing why they
 * did nothing. The accessors expose the widgets each action reads.
 */
#pragma once

#include "ui/core/DialogShell.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace qdg {
class TChipStream;
}

namespace qdg::ui {

class TCodeBarChart;

// "投注结果替换": position and text replacement, code-frequency adjustment.
class TfrmResultAdjust : public TfrmDialogShell {
    Q_OBJECT
public:
    // `first`..`last`: the records selected in the result list (from 0), or -1 when none.
    TfrmResultAdjust(QWidget* parent, TChipStream& results, std::int64_t first, std::int64_t last);
    bool ReplacePosition();
    bool ReplaceText();
    bool Statistics();
    bool Adjust();
    // Called after each edit is written back, whether or not the write succeeded.
    std::function<void()> ResultsChanged;
    QComboBox* Position() const { return cbxPos_; }
    QCheckBox* Code(int c) const { return codes_[static_cast<std::size_t>(c)]; }
    QRadioButton* Limited() const { return rdbLimited_; }
    QComboBox* LimitCode() const { return cbxLimit_; }
    QLineEdit* Find() const { return edtFind_; }
    QLineEdit* Replacement() const { return edtReplace_; }
    QComboBox* FrequencyPosition() const { return cbxPosC_; }
    QSpinBox* Percent(int c) const { return spn_[static_cast<std::size_t>(c)]; }
    QTableWidget* FrequencyTable() const { return table_; }
    TCodeBarChart* FrequencyChart() const { return chart_; }
    QCheckBox* StackBox() const { return chkStack_; }

private:
    bool Scope(std::size_t& first, std::size_t& last, bool selectedOnly) const;
    void ShowPercents();
    void SpinChanged(int k);

    TChipStream& results_;
    // These are the caller's selected record range (from 0), or -1 when there is none; they are
    // kept for Scope and for enabling the "selected only" radios.
    std::int64_t first_, last_;
    QRadioButton* rdbSelected_;
    QComboBox* cbxPos_;
    std::array<QCheckBox*, 4> codes_{};
    QRadioButton* rdbLimited_;
    QComboBox* cbxLimit_;
    QLineEdit* edtFind_;
    QLineEdit* edtReplace_;
    QRadioButton* rdbStatSelected_;
    QComboBox* cbxPosC_;
    std::array<QSpinBox*, 4> spn_{};
    QCheckBox* chkStack_;
    TCodeBarChart* chart_;
    QTableWidget* table_;
    // These are percentages for positions 0..7 and codes 0..3, filled by Statistics and read by
    // ShowPercents and the chart.
    std::array<std::array<int, 4>, 8> freq_{};
    // Stays false until Statistics succeeds; the position combo and the scope refresh wait on it.
    bool haveStatistics_ = false;
    // Set while code writes the spinners, so SpinChanged ignores those changes.
    bool settingSpins_ = false;
};

} // namespace qdg::ui
