#pragma once

#include "core/Status.h"
#include "data/DataModule.h"

#include <map>
#include <string>

namespace qdg {

// The Chinese names of leagues and teams, by their English key (the league
// code, the team as the match data spell it): the full name and the short
// form of narrow columns. Read from "Names/names.csv" beside the program
// (UTF-8: kind,key,name,short; "#" lines are comments), which the user may edit.
class TNameTable {
public:
    struct TName {
        std::string Name, Short;
    };
    // A line that is no name refuses the file, naming the line.
    TStatus Load(const std::string& file);
    const TName* League(const std::string& code) const;
    const TName* Team(const std::string& key) const;
    std::size_t Size() const { return leagues_.size() + teams_.size(); }
    const std::map<std::string, TName>& Leagues() const { return leagues_; }
    const std::map<std::string, TName>& Teams() const { return teams_; }

private:
    std::map<std::string, TName> leagues_, teams_;
};

// Gives the stored leagues and teams known by their English names their
// Chinese ones (FT_MatchType's name, FT_Teams' name and short name, the
// fixtures' team names); the number of rows renamed.
TStatus ApplyNames(TdmLottery& dm, const TNameTable& names, int& renamed);

struct TImportCounts {
    int Leagues = 0;
    int Teams = 0;
    int Added = 0;   // new matches
    int Updated = 0; // matches already there whose score changed
    int Skipped = 0; // lines that are not matches
};

// Reads league results (CSV, UTF-8: league,season,round,date,home,away,
// home_goals,away_goals) into FT_MatchType, FT_Teams and FT_FixtureDesk.
// Seasons are stored as the year in which they end ("2015-16" -> 2016);
// Result310 is derived from the score. Importing the same file again adds
// nothing. `leaguesCsv` (league,name,country) names the leagues when given.
// With `names`, leagues and teams are stored by their Chinese names (and
// rows stored before by their English ones are renamed first).
TStatus ImportMatches(TdmLottery& dm, const std::string& matchesCsv, const std::string& leaguesCsv,
                      TImportCounts& counts, const TNameTable* names = nullptr);

// The season's closing year: "2015-16" -> 2016, "2019/2020" -> 2020, "2021" -> 2021; 0 when unreadable.
int SeasonEndYear(const std::string& season);

} // namespace qdg
