#pragma once

namespace qdg {

// The lottery database: every table the program reads or writes, with the
// unique keys that inserts rely on. Dates are day numbers since 1899-12-30.
inline constexpr const char* kLotterySchema = R"sql(
CREATE TABLE IF NOT EXISTS FL_Issue (
    LotIssue TEXT NOT NULL UNIQUE, EndTime REAL, Result TEXT, Sale INTEGER,
    Count1 INTEGER, Count2 INTEGER, Count3 INTEGER, Bonus1 INTEGER, Bonus2 INTEGER, Bonus3 INTEGER, Memo TEXT);
CREATE TABLE IF NOT EXISTS FL_Player (
    LotIssue TEXT NOT NULL, ItemID INTEGER NOT NULL, HostTeam TEXT, VisitTeam TEXT, MatchID INTEGER);
CREATE INDEX IF NOT EXISTS FL_Player_Issue ON FL_Player (LotIssue, ItemID);
CREATE TABLE IF NOT EXISTS FL_MediaCommend (
    LotIssue TEXT NOT NULL, MediaName TEXT NOT NULL, Commend TEXT, FsCount INTEGER, MatchNum INTEGER,
    UNIQUE (LotIssue, MediaName));
CREATE TABLE IF NOT EXISTS FL_Bet310 (
    LotIssue TEXT NOT NULL UNIQUE, Bet310 TEXT, BetScore TEXT, BetJqs TEXT, Bet310Sum REAL,
    Bet310Hit1 INTEGER, Bet310Hit2 INTEGER, Bet310Hit3 INTEGER);
CREATE TABLE IF NOT EXISTS FT_FixtureDesk (
    MatchID INTEGER PRIMARY KEY, MatchType INTEGER, LeagueSeason INTEGER, LeagueRound INTEGER, MatchDate REAL,
    HostTeam INTEGER, VisitTeam INTEGER, Winning INTEGER, Losing INTEGER, Result310 INTEGER);
CREATE INDEX IF NOT EXISTS FT_FixtureDesk_Date ON FT_FixtureDesk (MatchDate);
CREATE TABLE IF NOT EXISTS FT_Teams (TeamID INTEGER PRIMARY KEY, TeamName TEXT, TeamSimpName TEXT);
CREATE TABLE IF NOT EXISTS FT_MatchType (
    TypeID INTEGER PRIMARY KEY, TypeName TEXT, ShortName TEXT, Selected INTEGER DEFAULT 0);
CREATE TABLE IF NOT EXISTS Sys_FltModel (
    RecID INTEGER PRIMARY KEY AUTOINCREMENT, ModelName TEXT, ModelText TEXT, ModelTime REAL);
)sql";

} // namespace qdg
