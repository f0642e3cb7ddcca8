#pragma once

#include "stats/Assist.h"
#include "ui/stats/StatBase.h"

#include <cstdint>
#include <optional>

class QLineEdit;
class QTreeWidget;

namespace qdg::ui {

// "过滤助手": one condition's values over the chosen range of past draws, as
// a trend, a histogram or a table, and the range they span; "返回设置" hands
// that range to the caller, "取消" hands nothing.
class TfrmFltAssistant : public TfrmStat {
    Q_OBJECT
public:
    TfrmFltAssistant(QWidget* parent, const std::string& kind, const std::string& params);
    void ShowItem(int tag) override;
    int BuildPages(const std::string&) override { return 0; }
    // The accepted text ("LOW~HIGH"), empty when cancelled or nothing was found.
    const std::string& Answer() const { return answer_; }
    QLineEdit* Proposal() const { return edtFltCon_; }
    QTreeWidget* Issues() const { return grdIssue_; }

    // Opens the assistant modally; the accepted range, none when cancelled
    // or when the values span none.
    static std::optional<TStatRange> Ask(QWidget* parent, const std::string& kind, const std::string& params);
    // The same as the text the window shows ("LOW~HIGH", or a table's
    // summary), empty when cancelled: what plug-ins are handed.
    static std::string AskText(QWidget* parent, const std::string& kind, const std::string& params);

    // The statistics callback of the filter plug-ins: the caption names the
    // statistic, the parameters say what to count; the accepted range in
    // GB18030, or "" when cancelled or refused (texts too long or not GB18030
    // are said). The help context is the plug-in's; the assistant keeps its page.
    static const char* PluginStat(const char* caption, const char* params, std::int32_t helpContext);
    // Hands PluginStat to every plug-in bound from now on.
    static void ServePlugins();

private:
    std::string kind_, params_, answer_;
    std::optional<TStatRange> range_; // what is shown
    QLineEdit* edtFltSet_;
    QLineEdit* edtFltCon_;
    QTreeWidget* grdIssue_;
};

} // namespace qdg::ui
