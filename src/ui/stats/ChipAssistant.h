#pragma once

#include "stats/League.h"
#include "ui/stats/StatBase.h"

class QComboBox;
class QLabel;
class QDateEdit;
class QToolBox;

namespace qdg::ui {

// "投注助手" ("联赛数据统计"): league and team statistics for the fixtures of
// the issue bet on, over one season, a span of dates or every season.
class TfrmChipAssistant : public TfrmStat {
    Q_OBJECT
public:
    explicit TfrmChipAssistant(QWidget* parent);
    void ShowItem(int tag) override;
    // Chooses fixture `index` (from 0) and shows its head-to-head record; ignored outside the list.
    void ShowFixture(int index);
    // Reads the fixtures of the issue bet on again.
    void LoadFixtures();
    int BuildPages(const std::string& folder) override;
    QComboBox* Fixtures() const { return cbxTeam_; }
    QComboBox* RangeType() const { return cbxFwType_; }
    QComboBox* Seasons() const { return cbxSeason_; }
    QToolBox* Groups() const { return groups_; }
    const TLeagueRange& Range();

private:
    void FillGroups();

    TArrTeamVs fixtures_;
    TLeagueRange range_;
    QLabel* info_ = nullptr; // the information text shown while an item is computed
    QComboBox* cbxTeam_;
    QComboBox* cbxFwType_;
    QComboBox* cbxSeason_;
    QDateEdit* dtmStart_;
    QDateEdit* dtmEnd_;
    QToolBox* groups_;
};

} // namespace qdg::ui
