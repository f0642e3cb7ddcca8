#include "ui/stats/FltAssistant.h"

#include "core/Encoding.h"
#include "plugins/DllFilter.h"
#include "ui/core/BusyCursor.h"
#include "ui/core/MessageBoxes.h"
#include "ui/core/QtText.h"

#include <QApplication>
#include <QLineEdit>
#include <QTreeWidget>

namespace qdg::ui {

// Its help is its own page: the caller's dialog page does not explain the assistant.
TfrmFltAssistant::TfrmFltAssistant(QWidget* parent, const std::string& kind, const std::string& params)
    : TfrmStat(parent, QStringLiteral("frmFltAssistant"), QStringLiteral("过滤助手"), kHelpFltAssistant), kind_(kind),
      params_(params) {
    setWindowTitle(QStringLiteral("过滤助手"));
    itemCaption_ = Q(kind + "(" + params + ")");
    itemText_ = Q(params);
    grdIssue_ = AddIssueGrid({QStringLiteral("期号"), QStringLiteral("开奖结果")});
    edtFltCon_ = AddAnswerRow(itemCaption_, QStringLiteral("btnOneFltOk"), QStringLiteral("btnOneFltCancel"), answer_,
                              edtFltSet_);
    LoadIssueRange();
    ApplyChartSettings();
    itemTag_ = 0; // the kind names the statistic; any tag refreshes it
    ShowItem(itemTag_);
}

void TfrmFltAssistant::ShowItem(int) {
    TBusyCursor busy;
    edtFltCon_->clear();
    range_.reset();
    grdIssue_->clear();
    TStatCalc* calc = LoadCalc();
    if (!calc) return;
    for (auto it = calc->Draws().rbegin(); it != calc->Draws().rend(); ++it)
        grdIssue_->addTopLevelItem(new QTreeWidgetItem({Q(it->Issue), Q(it->Result)}));
    TAssistResult result;
    if (!SucceededOrWarn(AssistCondition(*calc, kind_, params_, 100, result), "统计", this)) return;
    edtFltCon_->setText(Q(result.Proposal));
    range_ = result.Range;
    // A pattern is a table; the media series are charts; the rest as the chart-type buttons say.
    if (result.Shape == TStatShape::Pattern && !result.View.Content.empty()) {
        last_ = result.View;
        ShowPage(result.View.Content);
        return;
    }
    if (!result.View.Points.empty() || Kind() != TChartKind::Table) {
        TStatView view = result.View;
        if (result.View.Points.empty()) {
            // The values as a trend or a histogram over the same draws.
            view = Kind() == TChartKind::Histogram ? HistogramView(*calc) : TrendView(*calc);
        }
        last_ = view;
        ShowChart(view, Kind() == TChartKind::Histogram && result.View.Points.empty());
        return;
    }
    last_ = result.View;
    ShowPage(result.View.Content);
}

std::optional<TStatRange> TfrmFltAssistant::Ask(QWidget* parent, const std::string& kind, const std::string& params) {
    TfrmFltAssistant assistant(parent, kind, params);
    return assistant.exec() == QDialog::Accepted ? assistant.range_ : std::nullopt;
}

std::string TfrmFltAssistant::AskText(QWidget* parent, const std::string& kind, const std::string& params) {
    TfrmFltAssistant assistant(parent, kind, params);
    return assistant.exec() == QDialog::Accepted ? assistant.Answer() : std::string();
}

const char* TfrmFltAssistant::PluginStat(const char* caption, const char* params, std::int32_t /*helpContext*/) {
    // One answer for the host, valid until the next call, as plug-ins expect.
    static std::string answer;
    answer.clear();
    // The plug-in's dialog is the modal window the assistant belongs over.
    QWidget* owner =
        QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    std::string kind, text;
    if (std::string why = ReadStatTexts(caption, params, kind, text); !why.empty()) {
        WarnBox(why, owner);
        return answer.c_str();
    }
    answer = Utf8ToGb(AskText(owner, kind, text));
    return answer.c_str();
}

void TfrmFltAssistant::ServePlugins() {
    SetHostStatFunc(&TfrmFltAssistant::PluginStat);
}

} // namespace qdg::ui
