/*
 * Declares the page that edits the fixtures of the issue picked in its issue box: four rows of
 * host, visit and match edits over the shared database and issue records, with FixturesSaved
 * carrying the issue just stored.
 */
#pragma once

#include "data/IssueRecords.h"

#include <QWidget>
#include <array>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;

namespace qdg::ui {

// "进球彩对阵": the four fixtures of the issue in the issue box.
class TfraFixturePage : public QWidget {
    Q_OBJECT
public:
    TfraFixturePage(TdmLottery& dm, TIssueRecords& records, QWidget* parent);
    void LoadFixtures();
    void SaveFixtures();
    void DeleteFixtures();
    void ChooseMatch(int row);
    QComboBox* IssueBox() const { return cbxIssue_; }

signals:
    void FixturesSaved(const std::string& issue);

private:
    TdmLottery& dm_;
    TIssueRecords& records_;
    QComboBox* cbxIssue_;
    QLabel* lblEndTime_;
    std::array<QLineEdit*, 4> edtHost_{};
    std::array<QLineEdit*, 4> edtVisit_{};
    std::array<QLineEdit*, 4> edtMatch_{};
};

} // namespace qdg::ui
