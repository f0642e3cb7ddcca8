#pragma once

#include "core/Status.h"
#include "data/DataModule.h"

#include <string>

namespace qdg {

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
TStatus ImportMatches(TdmLottery& dm, const std::string& matchesCsv, const std::string& leaguesCsv,
                      TImportCounts& counts);

// The season's closing year: "2015-16" -> 2016, "2019/2020" -> 2020, "2021" -> 2021; 0 when unreadable.
int SeasonEndYear(const std::string& season);

} // namespace qdg
