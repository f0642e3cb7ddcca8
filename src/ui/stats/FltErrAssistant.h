#pragma once

#include "stats/Assist.h"
#include "ui/stats/StatBase.h"

#include <optional>

class QLineEdit;
class QTreeWidget;

namespace qdg {
class TFilterFactory;
}

namespace qdg::ui {

// "容错助手": per past draw, how many conditions of one filter the draw fails
// (its tolerance opened), or the chain's total; the range of those counts,
// handed back on "返回设置".
class TfrmFltErrAssistant : public TfrmStatBase {
    Q_OBJECT
public:
    // `index`: the filter of `chain` (-1: the chain's total). The chain must be prepared.
    TfrmFltErrAssistant(QWidget* parent, TFilterFactory& chain, int index);
    void ShowItem(int tag) override;
    // "总容错 容错走势", "号码和值过滤 容错分布".
    QString ChartTitleFor(bool bars) const override;
    const std::string& Answer() const { return answer_; }
    QLineEdit* Proposal() const { return edtFltCon_; }

    // Opens it modally; the accepted range of counts, none when cancelled.
    static std::optional<grammar::TBounds> Ask(QWidget* parent, TFilterFactory& chain, int index);

private:
    TFilterFactory& chain_;
    int index_;
    std::string answer_;
    std::optional<grammar::TBounds> range_; // what is shown
    QLineEdit* edtFltSet_;
    QLineEdit* edtFltCon_;
    QTreeWidget* grdIssue_;
};

} // namespace qdg::ui
