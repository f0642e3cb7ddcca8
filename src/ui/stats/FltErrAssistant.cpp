/*
 * Runs the tolerance assistant. For one filter of a prepared chain, or for the chain's total when
 * the index is negative, it lists each past draw of the chosen issue range with a count from
 * AssistTolerance. It shows those counts as a table, a histogram or a trend, according to the
 * chart kind. The constructor loads the issue range and chart settings before its first ShowItem,
 * because ShowItem reads the issue boxes and Kind(). Ask runs the dialog modally and returns
 * range_ only when it is accepted.
 */
#include "ui/stats/FltErrAssistant.h"

#include "filters/FilterFactory.h"
#include "ui/core/BusyCursor.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/ProgressWindow.h"
#include "ui/core/QtText.h"
#include "ui/core/UiServices.h"
#include "workbench/Workbench.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

#include <map>
#include <memory>

namespace qdg::ui {

TfrmFltErrAssistant::TfrmFltErrAssistant(QWidget* parent, TFilterFactory& chain, int index)
    : TfrmStatBase(parent, QStringLiteral("frmFltErrAssistant"), QStringLiteral("容错助手"), kHelpFltAssistant),
      chain_(chain), index_(index) {
    setWindowTitle(QStringLiteral("容错助手"));
    // Only a non-negative index is passed to chain.Item; -1 stands for the chain's total.
    const std::string item = index < 0 ? "总容错" : chain.Item(index)->Name;
    itemCaption_ = Q(item);
    grdIssue_ = AddIssueGrid({QStringLiteral("期号"), QStringLiteral("开奖结果"), QStringLiteral("容错")});
    edtFltCon_ = AddAnswerRow(Q(item + (index < 0 ? " 历史总容错统计" : " 历史容错统计")), QStringLiteral("btnOk"),
                              QStringLiteral("btnCancel"), answer_, edtFltSet_);
    LoadIssueRange();
    ApplyChartSettings();
    itemTag_ = 0;
    ShowItem(itemTag_);
}

void TfrmFltErrAssistant::ShowItem(int) {
    edtFltCon_->clear();
    range_.reset();
    grdIssue_->clear();
    // With no database the grid and proposal stay cleared, and range_ stays empty.
    if (!Bench().Db()) {
        WarnBox("对不起，没有打开彩票数据库，无法统计！", this);
        return;
    }
    TBusyCursor busy;
    // Long ranges show progress and can be cancelled; a short one would only flash it.
    std::unique_ptr<TfrmProgress> progress;
    // The issue lists run newest first, so the lower bound has the larger index. A gap of more
    // than 1000 entries gets a progress window that can cancel.
    if (IssueMin()->currentIndex() - IssueMax()->currentIndex() > 1000) progress = std::make_unique<TfrmProgress>(this);
    TAssistResult result;
    const TStatus st = AssistTolerance(*Bench().Db(), S(IssueMin()->currentText()), S(IssueMax()->currentText()),
                                       chain_, index_, 100, result, progress.get());
    if (progress) progress->Finish();
    if (!SucceededOrWarn(st, "容错统计", this)) return;
    edtFltCon_->setText(Q(result.Proposal));
    // range_ is set only when the result carries a range, so accepting without one hands the
    // caller nothing.
    if (result.Range) range_ = result.Range->Whole();
    // Newest first, as the range lists run.
    for (std::size_t i = result.Draws.size(); i-- > 0;)
        grdIssue_->addTopLevelItem(new QTreeWidgetItem(
            {Q(result.Draws[i].first), Q(result.Draws[i].second), QString::number(result.View.Points[i].Value)}));
    last_ = result.View;
    switch (Kind()) {
    case TChartKind::Table:
        ShowPage(result.View.Content);
        break;
    case TChartKind::Histogram: {
        // How often each count occurred.
        std::map<double, int> counts;
        for (const TChartPoint& p : result.View.Points)
            ++counts[p.Value];
        TStatView bars;
        for (const auto& [v, n] : counts)
            bars.Points.push_back({QString::number(v).toStdString(), static_cast<double>(n)});
        ShowChart(bars, true);
        break;
    }
    case TChartKind::Trend:
        ShowChart(result.View, false);
        break;
    }
}

QString TfrmFltErrAssistant::ChartTitleFor(bool bars) const {
    return itemCaption_ + (bars ? QStringLiteral(" 容错分布") : QStringLiteral(" 容错走势"));
}

std::optional<grammar::TBounds> TfrmFltErrAssistant::Ask(QWidget* parent, TFilterFactory& chain, int index) {
    TfrmFltErrAssistant assistant(parent, chain, index);
    return assistant.exec() == QDialog::Accepted ? assistant.range_ : std::nullopt;
}

} // namespace qdg::ui
