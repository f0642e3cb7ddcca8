#pragma once

#include "core/Progress.h"
#include "core/Status.h"
#include "ui/validation/ReportWindow.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

namespace qdg {
class TChipStream;
class TFilterFactory;
class TdmLottery;
} // namespace qdg

namespace qdg::ui {

class TfrmProgress;

// "过滤校验" on one typed bet (mode 0), the current results (1) or the bets
// the last run removed (2): every bet's conditions, values and verdicts.
class TfrmFltValidate : public TfrmReportBase {
    Q_OBJECT
public:
    // Writes the report of `bets` to `file`; the batch windows bring their own.
    using TReportFn =
        std::function<TStatus(TChipStream& bets, bool showAll, const std::string& file, TProgress* progress)>;
    TfrmFltValidate(QWidget* parent, TChipStream& results, TReportFn report, const QString& name,
                    const QString& caption);
    // The validation of a filter chain: a prepared copy of its own, which
    // SetChain replaces (the main window's chain may change meanwhile).
    TfrmFltValidate(QWidget* parent, std::shared_ptr<const TFilterFactory> chain, TChipStream& results);
    void SetChain(std::shared_ptr<const TFilterFactory> chain) { chain_ = std::move(chain); }

    void SetMode(int mode);
    // "开始校验" of a tab; false (after saying why) when no report was made.
    bool Validate(int mode);
    QLineEdit* BetEdit() const { return edtAChip_; }
    QCheckBox* ShowAllBox(int mode) const { return mode == 0 ? chkShowAll0_ : chkShowAll1_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    std::shared_ptr<const TFilterFactory> chain_;
    TChipStream& results_;
    TReportFn report_;
    TfrmProgress* progress_;
    QTabWidget* pages_;
    QLineEdit* edtAChip_;
    QCheckBox* chkShowAll0_;
    QCheckBox* chkShowAll1_;
};

// The batch windows' validations: the same tabs, their own reports.
class TfrmBatchFltValidate : public TfrmFltValidate {
    Q_OBJECT
public:
    TfrmBatchFltValidate(QWidget* parent, TChipStream& results, TReportFn report)
        : TfrmFltValidate(parent, results, std::move(report), QStringLiteral("frmBatchFltValidate"),
                          QStringLiteral("批量方案过滤校验")) {}
};
class TfrmBatBatFltValidate : public TfrmFltValidate {
    Q_OBJECT
public:
    TfrmBatBatFltValidate(QWidget* parent, TChipStream& results, TReportFn report)
        : TfrmFltValidate(parent, results, std::move(report), QStringLiteral("frmBatBatFltValidate"),
                          QStringLiteral("批量批量方案过滤校验")) {}
};
// The media dialog's "批量校验" of batch media filtering.
class TfrmBatZsmFltValidate : public TfrmFltValidate {
    Q_OBJECT
public:
    TfrmBatZsmFltValidate(QWidget* parent, TChipStream& results, TReportFn report)
        : TfrmFltValidate(parent, results, std::move(report), QStringLiteral("frmBatZsmFltValidate"),
                          QStringLiteral("批量超媒过滤校验")) {}
};

// "历史开奖校验": which filters would have removed each past draw.
class TfrmHisFltValidate : public TfrmReportBase {
    Q_OBJECT
public:
    // A prepared copy of the chain, as the validation of the results.
    TfrmHisFltValidate(QWidget* parent, std::shared_ptr<TFilterFactory> chain);
    void SetChain(std::shared_ptr<TFilterFactory> chain) { chain_ = std::move(chain); }

    // Both lists hold every issue, newest first: "至" the issue bet on, "从"
    // the default number of issues back.
    void FillIssues();
    bool Validate();
    // "策略回测": the main window's back-test of the same chain.
    std::function<void()> OpenBacktest;
    QComboBox* FromBox() const { return cbxFrom_; }
    QComboBox* ToBox() const { return cbxTo_; }

private:
    std::shared_ptr<TFilterFactory> chain_; // re-prepared for each past issue
    TfrmProgress* progress_;
    QComboBox* cbxFrom_;
    QComboBox* cbxTo_;
};

} // namespace qdg::ui
