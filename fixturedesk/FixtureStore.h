#pragma once

// The tables "比赛信息维护" edits, through the program's SQLite connection
// class (compiled into the library, which links nothing of the program).
#include "data/Database.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fixturedesk {

// A league (FT_MatchType) or a team (FT_Teams): number, full name, short name.
struct TNamedRow {
    std::int64_t Id = 0;
    std::string Name, Short;
};

// A match of FT_FixtureDesk; goals -1 and -1 for one not played yet.
struct TFixtureRow {
    std::int64_t Id = 0, League = 0, Season = 0, Round = 0;
    std::string Date; // yyyy-mm-dd
    std::int64_t Host = 0, Visit = 0, HomeGoals = -1, AwayGoals = -1;
};

// Day numbers (days from 1899-12-30) as dates and back: exactly yyyy-mm-dd
// of a day that exists, else false.
std::string DateText(double day);
bool ParseDateText(const std::string& text, double& day);

class TFixtureStore {
public:
    // Empty when open, else why not.
    std::string Open(const std::string& file);
    bool IsOpen() const { return db_.IsOpen(); }

    std::vector<TNamedRow> Leagues();
    std::vector<TNamedRow> Teams();
    std::vector<std::int64_t> Seasons();
    // The number a new match takes: above every stored one.
    std::int64_t NextFixtureId();
    // The matches of a league and season (0: any), newest first.
    std::vector<TFixtureRow> Fixtures(std::int64_t league, std::int64_t season);

    // What the window hands over: the whole lists of leagues and teams as
    // edited, and the matches of its view with those deleted from it.
    struct TChanges {
        std::vector<TNamedRow> Leagues, Teams;
        std::vector<TFixtureRow> Fixtures;
        std::vector<std::int64_t> DeletedFixtures;
    };
    // Checks everything first, then writes it in one transaction: empty when
    // saved, else the reason (and nothing is written).
    std::string Save(const TChanges& changes);

private:
    std::string Check(const TChanges& changes);
    std::vector<std::vector<qdg::TDbValue>> Rows(const std::string& sql, const std::vector<qdg::TDbValue>& params = {});
    std::vector<std::int64_t> Ids(const std::string& sql, std::int64_t id);
    std::vector<TNamedRow> Named(const char* sql);

    qdg::TDatabase db_;
};

} // namespace fixturedesk
