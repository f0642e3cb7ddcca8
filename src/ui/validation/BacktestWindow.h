#pragma once

#include "filters/FilterFactory.h"
#include "ui/core/BoxQuestions.h"
#include "ui/core/DialogShell.h"
#include "workbench/Workbench.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QChartView;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableView;

namespace qdg {
class TFilterFactory;
}

namespace qdg::ui {

class TfrmProgress;

// "策略回测": what the main window's filter strategy would have cost and won
// over past draws, against random selections of the same size, and whether
// the odds' chances matched what happened.
class TfrmBacktest : public TfrmDialogShell {
    Q_OBJECT
public:
    // Builds the main window's chain into the window's own copy (prepared
    // here for past issues); false when it cannot be built (said why).
    using TPrepare = std::function<bool(TFilterFactory& chain)>;
    // The project's bets as counts per line; false with the reason said.
    using TSpace = std::function<bool(std::vector<std::uint32_t>& space)>;
    // The window works on a chain of its own (made with `chainEnv`), never on
    // the main window's: that one may change while this window stays open.
    TfrmBacktest(QWidget* parent, const TWorkbench& bench, TFilterEnv chainEnv, TPrepare prepare, TSpace projectSpace);

    // Both lists hold every drawn issue, newest first: "至" the newest, "从"
    // the default number of issues back.
    void FillIssues();
    // "开始回测"; false when refused, cancelled or failed (said why).
    bool Run();
    // "保存": the table and the summary as CSV (GB18030).
    bool SaveCsv(const std::string& file);
    // "生成网页": the page in the data folder's page folder; its path, empty on failure.
    std::string WritePage();

    const TBacktestResult& Result() const { return result_; }
    QComboBox* FromBox() const { return cbxFrom_; }
    QComboBox* ToBox() const { return cbxTo_; }
    QSpinBox* Multiple() const { return spnMultiple_; }
    QSpinBox* Randoms() const { return spnRandom_; }
    QSpinBox* Seed() const { return spnSeed_; }
    QRadioButton* WholeSpace() const { return rdbWhole_; }
    QTableView* Table() const { return table_; }
    QLabel* VerdictLabel() const { return lblVerdict_; }
    QPlainTextEdit* Summary() const { return summary_; }
    QChartView* NetChart() const { return netChart_; }
    QChartView* RandomChart() const { return randomChart_; }
    QTabWidget* Pages() const { return pages_; }
    TfrmProgress* Progress() const { return progress_; }

private:
    void ShowResult();
    void ShowNetChart();
    void ShowRandomChart();

    TBoxQuestions questions_;
    TWorkbench bench_;
    TFilterFactory chain_;
    TPrepare prepare_;
    TSpace projectSpace_;
    TBacktestResult result_;
    TfrmProgress* progress_;
    QComboBox* cbxFrom_;
    QComboBox* cbxTo_;
    QSpinBox* spnMultiple_;
    QSpinBox* spnRandom_;
    QSpinBox* spnSeed_;
    QSpinBox* spnWalk_ = nullptr;
    QSpinBox* spnCoverage_ = nullptr;
    QRadioButton* rdbProject_;
    QRadioButton* rdbWhole_;
    QLabel* lblVerdict_;
    QTabWidget* pages_;
    QTableView* table_;
    class TIssueModel* issues_;
    QChartView* netChart_;
    QChartView* randomChart_;
    QPlainTextEdit* summary_;
};

} // namespace qdg::ui
