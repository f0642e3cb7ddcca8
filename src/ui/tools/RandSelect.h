/*
 * Declares the "自由选注" dialog, whose Run returns the message to show. The accessors expose its
 * controls by role rather than by object name.
 */
#pragma once

#include "ui/core/DialogShell.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace qdg {
class TChipStream;
}

namespace qdg::ui {

// "自由选注": a random or chosen part of the results.
class TfrmRandSelectBase : public TfrmDialogShell {
    Q_OBJECT
public:
    TfrmRandSelectBase(QWidget* parent, TChipStream& results);
    // "开始选注"; the message shown (empty when the settings were refused).
    std::string Run();
    // Called after Run writes the results, including when the write failed.
    std::function<void()> ResultsChanged;
    QTabWidget* Pages() const { return pages_; }
    QLineEdit* Money() const { return edtMoney1_; }
    QRadioButton* Range(int i) const { return range_[static_cast<std::size_t>(i)]; }
    QRadioButton* Limit(bool limited) const { return limited ? rdbMoney_ : rdbNoLimit_; }
    QRadioButton* CustomBy(bool sequence) const { return sequence ? rdbFromTo_ : rdbChipCount_; }
    QLineEdit* From() const { return edtA_; }
    QLineEdit* To() const { return edtB_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TChipStream& results_;
    QTabWidget* pages_;
    QRadioButton* rdbMoney_;
    QRadioButton* rdbNoLimit_;
    QLineEdit* edtMoney1_;
    // The index is the range choice 0..3, cast directly to TResultTools::TRange; Range(i) does no
    // bounds check.
    std::array<QRadioButton*, 4> range_{};
    QRadioButton* rdbFromTo_;
    QRadioButton* rdbChipCount_;
    QLineEdit* edtA_;
    QLineEdit* edtB_;
};

class TfrmRandSelect : public TfrmRandSelectBase {
    Q_OBJECT
public:
    using TfrmRandSelectBase::TfrmRandSelectBase;
};

} // namespace qdg::ui
