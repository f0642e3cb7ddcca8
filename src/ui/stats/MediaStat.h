#pragma once

#include "data/MediaStat.h"
#include "ui/core/DialogShell.h"

#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineSeries;
class QChartView;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTreeWidget;

namespace qdg::ui {

// "媒体数据统计分析": the stored media tips by issue, by medium (with the
// trend of its hit counts) and summed up over every medium, whose hit ranges
// can be saved as a template of the media filter.
class TfrmMTStat : public TfrmDialogShell {
    Q_OBJECT
public:
    explicit TfrmMTStat(QWidget* parent);

    void ShowIssue();
    void ShowMedium();
    // "统计汇总" of one medium; false (after saying so) when it has no rows.
    bool SummariseMedium();
    // "统计汇总" of every medium.
    void SummariseAll();
    // "保存为模板"; false when not saved.
    bool SaveTemplate();

    QTabWidget* Pages() const { return pages_; }
    QComboBox* IssueBox() const { return cbxIssue_; }
    QComboBox* MediumBox() const { return cbxBetName_; }
    QComboBox* IssueMin() const { return cbxIssueMin_; }
    QComboBox* IssueMax() const { return cbxIssueMax_; }
    QTreeWidget* IssueList() const { return issueList_; }
    QTreeWidget* MediumList() const { return mediumList_; }
    QTreeWidget* SummaryList() const { return summaryList_; }
    QTableWidget* IssueTip() const { return sgPLIssue_; }
    QLabel* HitRange() const { return lblHitRange_; }
    QLabel* BonusRange() const { return lblBonusRange_; }
    QCheckBox* Filter(int group) const { return filters_[static_cast<std::size_t>(group)]; }
    QSpinBox* Bound(int group, bool upper) const;
    QLineSeries* Trend() const { return trend_; }
    const std::vector<TMediaSummaryRow>& Summary() const { return summary_; }

private:
    void BuildIssuePage();
    void BuildMediumPage();
    void BuildSummaryPage();
    TMediaSummaryFilter SummaryFilter() const;

    QTabWidget* pages_;
    QComboBox* cbxIssue_;
    QComboBox* cbxSortIssue_;
    QCheckBox* chkDescIssue_;
    QTreeWidget* issueList_;
    QTableWidget* sgPLIssue_;
    std::vector<QLabel*> prizeLabels_;
    QComboBox* cbxBetName_;
    QComboBox* cbxIssueMin_;
    QComboBox* cbxIssueMax_;
    QComboBox* cbxSortCompany_;
    QCheckBox* chkDescCompany_;
    QTreeWidget* mediumList_;
    QTableWidget* sgPLCompany_;
    QChartView* chart_;
    QLineSeries* trend_;
    QLabel* lblHitRange_;
    QLabel* lblBonusRange_;
    QComboBox* cbxSortSup_;
    QCheckBox* chkDescSup_;
    std::array<QCheckBox*, 4> filters_{};
    QComboBox* cbxSupIssueMin_;
    QComboBox* cbxSupIssueMax_;
    std::array<QSpinBox*, 6> bounds_{}; // prize, times, size: lower and upper
    QTreeWidget* summaryList_;
    std::vector<TMediumTipRow> mediumRows_;
    std::vector<TMediaSummaryRow> summary_;
    bool summarised_ = false;
};

// The media statistics window beside the media filter dialog: the one
// instance, created when there is none.
TfrmMTStat* ShowMediaStatistics(QWidget* owner);

} // namespace qdg::ui
