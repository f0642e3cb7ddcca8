#pragma once

#include "data/IssueRecords.h"

#include <QWidget>
#include <array>
#include <string>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QTableWidget;

namespace qdg::ui {

// "彩票期号与开奖": the issue list and the editor of one issue.
class TfraIssuePage : public QWidget {
    Q_OBJECT
public:
    TfraIssuePage(TdmLottery& dm, TIssueRecords& records, QWidget* parent);
    void ReloadIssues();
    bool AddIssue();
    bool SaveIssue();
    void DeleteIssue();
    void ClearIssues();
    void ImportRecords(const std::string& fileName);
    void ExportRecords(const std::string& fileName, bool codesOnly);
    void SelectIssueRow(const std::string& issue);
    // The draw result of the current row of the issue list.
    std::string CurrentResult() const;

signals:
    // Issues were added, deleted, imported or cleared: the other pages' issue lists are stale.
    void IssuesChanged();

private:
    void RowChanged();
    TIssueEdit EditedIssue() const;

    TdmLottery& dm_;
    TIssueRecords& records_;
    QTableWidget* grdIssue_;
    QDateEdit* dtpEnd_;
    QComboBox* cbxYear_;
    QComboBox* cbxNumber_;
    QLineEdit* edtResult_;
    QLineEdit* edtSale_;
    QLineEdit* edtBonus1_;
    QLineEdit* edtCount1_;
    QLineEdit* edtBonus2_;
    QLineEdit* edtCount2_;
};

} // namespace qdg::ui
