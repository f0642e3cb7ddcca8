#pragma once

#include "data/IssueRecords.h"

#include <QWidget>
#include <array>
#include <string>

class QComboBox;
class QLabel;
class QTabWidget;

namespace qdg::ui {

class TfraOddsGrid;

// "足球赔率数据": the odds of the issue in its box, in the editor of the kind showing.
class TfraOddsPage : public QWidget {
    Q_OBJECT
public:
    TfraOddsPage(TdmLottery& dm, TIssueRecords& records, QWidget* parent);
    void ShowOddsKind(TOddsKind kind);
    TOddsKind ShowingKind() const;
    TfraOddsGrid* OddsEditor(TOddsKind kind) const;
    void LoadOdds();
    bool SaveOdds();
    void DeleteOdds();
    bool OddsSaved() const { return oddsSaved_; }
    // The fixtures of `issue` were saved: the editors' rows take their names.
    void FixturesSaved(const std::string& issue);
    QComboBox* IssueBox() const { return cbxIssueBet_; }

private:
    std::string OddsIssue() const;

    TdmLottery& dm_;
    TIssueRecords& records_;
    bool oddsSaved_ = false;
    QComboBox* cbxIssueBet_;
    QLabel* lblBetEndTime_;
    QTabWidget* pageBet_;
    std::array<TfraOddsGrid*, 3> odds_{};
};

} // namespace qdg::ui
