#pragma once

#include "data/IssueRecords.h"

#include <QWidget>
#include <array>
#include <string>

class QLineEdit;
class QListWidget;
class QTreeWidget;

namespace qdg::ui {

// "媒体推荐投注": the media tips of the chosen issue.
class TfraTipsPage : public QWidget {
    Q_OBJECT
public:
    TfraTipsPage(TdmLottery& dm, TIssueRecords& records, QWidget* parent);
    void ShowTips(const std::string& issue);
    void AddTip();
    void EditTip();
    void DeleteTips();
    void ClearTips();
    void ExportTips(const std::string& fileName);
    // The tips in the list, trimmed, one per line.
    std::string TipsText() const;
    QListWidget* IssueList() const { return lstIssueMT_; }
    // The issue whose tips show (empty for none).
    QString ShownIssue() const;

private:
    void EditTipOf(const std::string& media, const std::string& tip, bool locked);

    TdmLottery& dm_;
    TIssueRecords& records_;
    QListWidget* lstIssueMT_;
    QLineEdit* edtIssueMT_;
    QTreeWidget* lvwMTData_;
};

} // namespace qdg::ui
