#pragma once

#include "data/Fixtures.h"
#include "ui/core/DialogShell.h"

class QComboBox;
class QDateEdit;
class QTabWidget;
class QTableWidget;

namespace qdg::ui {

// "比赛信息查询": picks a stored league match for a fixture, by league,
// season and round or by day.
class TfrmMatchQuery : public TfrmDialogShell {
    Q_OBJECT
public:
    TfrmMatchQuery(TdmLottery& dm, QWidget* parent = nullptr);

    void QuerySeason();
    void QueryDay();
    // Closes with the current row of the showing page's grid; false (after
    // saying so) when that grid is empty.
    bool Choose();
    // The chosen match: MatchID 0 when nothing was chosen.
    const TTeamVs& Chosen() const { return chosen_; }

private:
    void LeagueChanged();
    void SeasonChanged();
    QTableWidget* Grid(const char* name, QWidget* page);
    void ShowRows(QTableWidget* grid, const std::vector<std::vector<TDbValue>>& rows);

    TdmLottery& dm_;
    TLotFixtures fixtures_;
    TTeamVs chosen_;
    QTabWidget* pages_;
    QComboBox* cbxLeague_;
    QComboBox* cbxSeason_;
    QComboBox* cbxRound_;
    QComboBox* cbxDayLeague_;
    QDateEdit* dtpDay_;
    QTableWidget* seasonGrid_;
    QTableWidget* dayGrid_;
};

// Opens the match query; MatchID 0 when nothing was chosen.
TTeamVs SelectMatch(QWidget* parent, TdmLottery& dm);

} // namespace qdg::ui
