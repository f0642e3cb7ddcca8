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
class QTabWidget;
class QTreeWidget;

namespace qdg {
class TChipStream;
}

namespace qdg::ui {

class TfraLotCodeCheck;
class TCodeBarChart;

// "自由选注": a random or chosen part of the results.
class TfrmRandSelectBase : public TfrmDialogShell {
    Q_OBJECT
public:
    TfrmRandSelectBase(QWidget* parent, TChipStream& results);
    // "开始选注"; the message shown (empty when the settings were refused).
    std::string Run();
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
    std::array<std::array<int, 4>, 8> freq_{};
    bool haveStatistics_ = false;
    bool settingSpins_ = false;
};

// "定位去重复结果": at most N bets per pattern of the fixed positions.
class TfrmDelPosRepeatBase : public TfrmDialogShell {
    Q_OBJECT
public:
    TfrmDelPosRepeatBase(QWidget* parent, TChipStream& results);
    // "生成" and "执行(&O)"; false (after saying why) when nothing ran.
    bool Generate();
    bool Execute();
    // The odds sorts of the list (tags 3..10); false when the odds are missing.
    bool SortByOdds(int tag);
    std::function<void()> ResultsChanged;
    // "恢复结果": the main window's undo; false when it failed.
    std::function<bool()> Restore;
    TfraLotCodeCheck* Check() const { return fraCheck_; }
    QRadioButton* AllCombinations() const { return rdbAll_; }
    QTreeWidget* List() const { return list_; }
    QLineEdit* KeepCount() const { return edtReCount_; }

private:
    void Fill(const std::vector<std::string>& combos);
    std::vector<std::string> Combos() const;
    void MoveSelected(int how);

    TChipStream& results_;
    TfraLotCodeCheck* fraCheck_;
    QRadioButton* rdbAll_;
    QRadioButton* rdbPresent_;
    QTreeWidget* list_;
    QLineEdit* edtReCount_;
    QPushButton* btnRestore_;
};
class TfrmDelPosRepeat : public TfrmDelPosRepeatBase {
    Q_OBJECT
public:
    using TfrmDelPosRepeatBase::TfrmDelPosRepeatBase;
};

} // namespace qdg::ui
