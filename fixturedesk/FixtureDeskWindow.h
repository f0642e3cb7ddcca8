#pragma once

#include "FixtureStore.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QTabWidget;
class QTableWidget;

namespace fixturedesk {

// "比赛信息维护": leagues, teams and matches with their Chinese names and
// short forms (the names the entry, the statistics and the bet assistant
// show). Edits stay in the window until "保存" writes them all at once;
// closing with edits asks first. No signals of its own: the library is
// unloaded after the window closes.
class TfrmFixtureDesk : public QDialog {
public:
    TfrmFixtureDesk(QWidget* parent, TFixtureStore& store);

    // "保存": false (after saying why) when refused.
    bool Save();
    bool Modified() const { return modified_; }

protected:
    void reject() override;

private:
    // Everything again, the matches of the filter entries `league` and
    // `season` (at first the newest season of the first league: a few
    // hundred rows, not every match).
    void LoadAll(int league = 1, int season = 1);
    void LoadFixtures();
    void AddRow();
    void DeleteRows();
    // Unsaved edits: Yes saves, No drops them; false when the user stays (or the save failed).
    bool SettleEdits(const QString& question);
    TFixtureStore::TChanges Changes() const;
    // Teams without a short name (filled from the name when the user agrees)
    // and names given twice (saved when the user agrees); false when not.
    bool SettleTeamNames();
    static QString RowText(const QTableWidget* t, int row);
    QTableWidget* Current() const;

    TFixtureStore& store_;
    QTabWidget* pages_;
    QTableWidget* leagues_;
    QTableWidget* teams_;
    QTableWidget* fixtures_;
    QComboBox* league_;
    QComboBox* season_;
    QLabel* status_;
    std::vector<std::int64_t> deletedFixtures_;
    std::int64_t nextFixture_ = 1;
    bool modified_ = false;
    bool loading_ = false;
    int shownLeague_ = 0, shownSeason_ = 0; // the filter the matches were read with
};

} // namespace fixturedesk
