/*
 * Imports football matches from CSV files into the fixture tables, with an optional name table
 * mapping English league codes and team names to Chinese ones. ImportMatches reads an optional
 * league file for league names, then lets ApplyNames rename rows stored under English names in a
 * transaction of its own. It then stores every match row in one further transaction, finding or
 * adding leagues and teams through IdOf and per-import caches. A match is keyed by league, season
 * end year, date and both teams, so importing the same file again updates scores instead of adding
 * rows.
 */
#include "data/MatchImport.h"

#include "core/Encoding.h"
#include "core/FileSystem.h"
#include "core/TextUtil.h"

#include <map>

namespace qdg {

// A season containing '/' splits there, others at '-'. A two-digit end year takes the first year's
// century, plus one century when it is below the first year's last two digits: "2023/24" gives
// 2024, "1999-00" gives 2000, "2023" alone gives 2023. 0 means not a season.
int SeasonEndYear(const std::string& season) {
    std::vector<std::string> parts = SplitText(Trim(season), season.find('/') != std::string::npos ? "/" : "-");
    std::int32_t first = 0, last = 0;
    // Years outside 1 .. 9999 are not seasons (and would overflow below).
    if (parts.empty() || !TryParseInt(parts[0], first) || first < 1 || first > 9999) return 0;
    // An end year that is missing or not a number leaves the first year as the season.
    if (parts.size() < 2 || !TryParseInt(parts[1], last)) return first;
    if (last < 0 || last > 9999) return 0;
    if (last < 100) last += (first / 100) * 100 + (last < first % 100 ? 100 : 0);
    return last;
}

namespace {

// One CSV record: fields split at commas; a field that starts with a double
// quote runs to its closing quote and may hold commas and doubled quotes. A
// quote inside an unquoted field is part of the text (O'Higgins "B"). False
// for a quoted field that does not close.
bool SplitCsv(std::string_view line, std::vector<std::string>& fields) {
    // `a,"b,""c""",x` yields the fields a, b,"c" and x.
    fields.clear();
    std::string field;
    bool quoted = false, fieldStart = true;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Inside quotes a doubled quote adds one quote and a single quote ends the quoting;
        // characters after it join the same field unquoted.
        if (quoted) {
            if (c != '"')
                field += c;
            else if (i + 1 < line.size() && line[i + 1] == '"')
                field += line[++i];
            else
                quoted = false;
        } else if (c == ',') {
            // A comma outside quotes ends the field even when it is empty, so "a," yields two
            // fields, the second empty.
            fields.push_back(std::move(field));
            field.clear();
            fieldStart = true;
            continue;
        } else if (c == '"' && fieldStart) {
            quoted = true;
        } else {
            field += c;
        }
        // Any character, the opening quote included, ends fieldStart, so a quote later in the
        // field is plain text.
        fieldStart = false;
    }
    if (quoted) return false;
    // An empty line still yields one empty field.
    fields.push_back(std::move(field));
    return true;
}

TStatus ReadCsvLines(const std::string& path, std::vector<std::string>& lines) {
    std::string bytes;
    // Always reads through the real file system, not an injected one.
    if (TStatus st = TFileSystem::Real().ReadAll(path, bytes); !st) return st;
    // A UTF-8 byte-order mark is dropped so that it does not become part of the first field of the
    // first line.
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    lines = SplitLines(bytes);
    return {};
}

// Id of a row found by name, inserted when missing; -1 when it can be neither.
std::int64_t IdOf(TdmLottery& dm, std::map<std::string, std::int64_t>& cache, const std::string& selectSql,
                  const std::string& insertSql, const std::vector<TDbValue>& insertParams, const std::string& name,
                  int& added) {
    // The cache is consulted first, so each name costs at most one lookup per import.
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    std::int64_t id = dm.QueryInt(selectSql, -1, {name});
    // -1 is the query's default when no row matches. Only a successful insert counts in `added`. A
    // failed insert leaves -1, which is not cached, so the next row with that name tries again.
    if (id < 0 && dm.Exec(insertSql, insertParams)) {
        id = dm.Db().LastInsertId();
        ++added;
    }
    if (id >= 0) cache[name] = id;
    return id;
}

// An import that stopped stores nothing, so it counts nothing.
TStatus Abandon(TImportCounts& counts, const std::string& why) {
    counts = {};
    // Callers return this status before Commit, so the open transaction is not committed.
    return TStatus::Error("import failed, nothing stored: " + why);
}

} // namespace

TStatus TNameTable::Load(const std::string& file) {
    // The tables are cleared first, so after a refused line they hold only the entries read before
    // it.
    leagues_.clear();
    teams_.clear();
    std::vector<std::string> lines;
    if (TStatus st = ReadCsvLines(file, lines); !st) return st;
    std::vector<std::string> f;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = TrimView(lines[i]);
        // Blank lines, '#' comment lines and a header starting "kind," in any case are skipped,
        // yet still count in the line numbers of messages.
        if (line.empty() || line[0] == '#' || StartsWithNoCase(line, "kind,")) continue;
        const std::string where = file + " 第 " + std::to_string(i + 1) + " 行";
        // At least kind, key and name must be present, and the line must be valid UTF-8.
        if (!SplitCsv(line, f) || f.size() < 3 || !IsValidUtf8(line))
            return TStatus::Format("对不起，名称表" + where + "格式错误（应为：类别,英文名,中文名,简称）。");
        const std::string kind = Trim(f[0]), key = Trim(f[1]), name = Trim(f[2]);
        // With no fourth field, or an empty one, the short name is the full name.
        const std::string shortName = f.size() > 3 && !Trim(f[3]).empty() ? Trim(f[3]) : name;
        // Only the kinds league and team are accepted; a later line with the same kind and key
        // replaces the earlier entry.
        if (key.empty() || name.empty() || (kind != "league" && kind != "team"))
            return TStatus::Format("对不起，名称表" + where + "格式错误（类别应为 league 或 team，名称不能为空）。");
        (kind == "league" ? leagues_ : teams_)[key] = {name, shortName};
    }
    return {};
}

// The pointer refers into the table and is invalidated by the next Load, which clears it.
const TNameTable::TName* TNameTable::League(const std::string& code) const {
    const auto it = leagues_.find(code);
    return it == leagues_.end() ? nullptr : &it->second;
}

const TNameTable::TName* TNameTable::Team(const std::string& key) const {
    const auto it = teams_.find(key);
    return it == teams_.end() ? nullptr : &it->second;
}

TStatus ApplyNames(TdmLottery& dm, const TNameTable& names, int& renamed) {
    renamed = 0;
    // All renames commit together; a failed statement returns before Commit.
    TTransaction transaction(dm.Db());
    if (!transaction.Begun()) return transaction.Begun();
    for (const auto& [code, name] : names.Leagues()) {
        // FT_MatchType holds the league code in ShortName, as ImportMatches stores it, so leagues
        // are matched by code and take the short form as TypeName. Rows already named so are not
        // changed and not counted.
        if (TStatus st = dm.Exec("UPDATE FT_MatchType SET TypeName = ? WHERE ShortName = ? AND TypeName <> ?",
                                 {name.Short, code, name.Short});
            !st)
            return st;
        // `renamed` adds each statement's changed rows, so a row touched by several statements
        // counts more than once.
        renamed += dm.Db().Changes();
    }
    for (const auto& [key, name] : names.Teams()) {
        // By the English name, or by the Chinese one when the table's short form changed.
        if (TStatus st = dm.Exec("UPDATE FT_Teams SET TeamName = ?, TeamSimpName = ? WHERE TeamName IN (?, ?) AND "
                                 "(TeamName <> ? OR TeamSimpName IS NOT ?)",
                                 {name.Name, name.Short, key, name.Name, name.Name, name.Short});
            !st)
            return st;
        renamed += dm.Db().Changes();
        // Player rows still holding the English key take the short form in both team columns.
        for (const char* column : {"HostTeam", "VisitTeam"}) {
            if (TStatus st = dm.Exec(std::string("UPDATE FL_Player SET ") + column + " = ? WHERE " + column + " = ?",
                                     {name.Short, key});
                !st)
                return st;
            renamed += dm.Db().Changes();
        }
    }
    // Fixtures built from the stored matches follow their teams' short names.
    for (const char* column : {"HostTeam", "VisitTeam"}) {
        // The correlated subquery gives the short name of the fixture's team for that column. It
        // is repeated in WHERE so that rows whose fixture or team is missing, or that already
        // match, are left untouched.
        const std::string team =
            std::string("(SELECT t.TeamSimpName FROM FT_FixtureDesk f JOIN FT_Teams t ON t.TeamID = "
                        "f.") +
            column + " WHERE f.MatchID = FL_Player.MatchID)";
        if (TStatus st =
                dm.Exec(std::string("UPDATE FL_Player SET ") + column + " = " + team +
                        " WHERE MatchID IS NOT NULL AND " + team + " IS NOT NULL AND " + column + " IS NOT " + team);
            !st)
            return st;
        renamed += dm.Db().Changes();
    }
    return transaction.Commit();
}

TStatus ImportMatches(TdmLottery& dm, const std::string& matchesCsv, const std::string& leaguesCsv,
                      TImportCounts& counts, const TNameTable* names) {
    counts = {};
    if (!dm.IsOpen()) return TStatus::Error("database not open");
    std::map<std::string, std::string> leagueNames;
    if (!leaguesCsv.empty()) {
        std::vector<std::string> lines;
        if (TStatus st = ReadCsvLines(leaguesCsv, lines); !st) return st;
        std::vector<std::string> f;
        // The first line is skipped as a header. Every other line maps its code (first field) to a
        // name (second field); lines with fewer fields are ignored.
        for (std::size_t i = 1; i < lines.size(); ++i) {
            if (!SplitCsv(lines[i], f))
                return TStatus::Format("对不起，联赛文件第 " + std::to_string(i + 1) + " 行的引号不成对：" +
                                       leaguesCsv);
            if (f.size() >= 2) leagueNames[Trim(f[0])] = Trim(f[1]);
        }
    }
    std::vector<std::string> lines;
    if (TStatus st = ReadCsvLines(matchesCsv, lines); !st) return st;
    // Rows stored by their English names take the Chinese ones first, so that nothing is stored twice.
    if (names) {
        int renamed = 0;
        if (TStatus st = ApplyNames(dm, *names, renamed); !st) return st;
    }

    // One transaction: an import of 20,000 matches is one write. Nothing is
    // counted as added unless it is committed.
    TTransaction transaction(dm.Db());
    if (!transaction.Begun()) return transaction.Begun();
    // The unique index over the match key allows one row per league, season, date and pair of
    // teams.
    if (TStatus st = dm.Exec("CREATE UNIQUE INDEX IF NOT EXISTS FT_FixtureDesk_Key ON FT_FixtureDesk "
                             "(MatchType, LeagueSeason, MatchDate, HostTeam, VisitTeam)");
        !st)
        return Abandon(counts, st.Message());
    std::map<std::string, std::int64_t> leagues, teams;
    std::vector<std::string> f;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string where = "第 " + std::to_string(i + 1) + " 行";
        if (!SplitCsv(lines[i], f)) return Abandon(counts, where + "的引号不成对");
        std::int32_t round = 0, home = 0, away = 0;
        double date = 0;
        // Columns are league code, season, round, date, home team, away team, home goals and away
        // goals. A line whose numbers, date or season do not read is skipped, not refused.
        if (f.size() < 8 || !TryParseInt(f[2], round) || !TDatabase::ParseDate(f[3], date) ||
            !TryParseInt(f[6], home) || !TryParseInt(f[7], away) || SeasonEndYear(f[1]) == 0) {
            if (i > 0) ++counts.Skipped; // the header line is not counted
            continue;
        }
        // A record that cannot be a match stops the import: nothing is stored.
        if (Trim(f[4]).empty() || Trim(f[5]).empty()) return Abandon(counts, where + "的球队名称为空");
        // Goals outside 0..99 stop the import: a score of 3:100 stores nothing.
        if (home < 0 || home > 99 || away < 0 || away > 99)
            return Abandon(counts, where + "的进球数 " + std::to_string(home) + ":" + std::to_string(away) +
                                       " 不在 0～99 之间");
        const std::string code = Trim(f[0]);
        const TNameTable::TName* chineseLeague = names ? names->League(code) : nullptr;
        // The league name is the name table's short form if there is one, else the league file's
        // name, else the code itself.
        const std::string leagueName = chineseLeague             ? chineseLeague->Short
                                       : leagueNames.count(code) ? leagueNames[code]
                                                                 : code;
        // Leagues are looked up and cached by code; a new league is stored with Selected set to 1.
        const std::int64_t type = IdOf(dm, leagues, "SELECT TypeID FROM FT_MatchType WHERE ShortName = ?",
                                       "INSERT INTO FT_MatchType (TypeName, ShortName, Selected) VALUES (?, ?, 1)",
                                       {leagueName, code}, code, counts.Leagues);
        // A team is stored by its Chinese name where the table has one.
        const auto named = [names](const std::string& key) {
            const TNameTable::TName* n = names ? names->Team(key) : nullptr;
            return n ? *n : TNameTable::TName{key, key};
        };
        // Teams are found and cached by their stored name (Chinese where the table maps it); host
        // and visitor share one cache.
        const TNameTable::TName hostName = named(Trim(f[4])), visitName = named(Trim(f[5]));
        const std::int64_t host = IdOf(dm, teams, "SELECT TeamID FROM FT_Teams WHERE TeamName = ?",
                                       "INSERT INTO FT_Teams (TeamName, TeamSimpName) VALUES (?, ?)",
                                       {hostName.Name, hostName.Short}, hostName.Name, counts.Teams);
        const std::int64_t visit = IdOf(dm, teams, "SELECT TeamID FROM FT_Teams WHERE TeamName = ?",
                                        "INSERT INTO FT_Teams (TeamName, TeamSimpName) VALUES (?, ?)",
                                        {visitName.Name, visitName.Short}, visitName.Name, counts.Teams);
        if (type < 0 || host < 0 || visit < 0)
            return Abandon(counts, "cannot store the league or a team of line " + std::to_string(i + 1));
        // 3 for a home win, 1 for a draw, 0 for an away win: 2:1 gives 3 and 1:1 gives 1.
        const std::int64_t result310 = home > away ? 3 : home == away ? 1 : 0;
        const std::int64_t season = SeasonEndYear(f[1]);
        // The key's order matches both the unique index and the placeholders of the lookup below.
        const std::vector<TDbValue> key = {type, season, date, host, visit};
        const std::int64_t existing =
            dm.QueryInt("SELECT MatchID FROM FT_FixtureDesk WHERE MatchType = ? AND "
                        "LeagueSeason = ? AND MatchDate = ? AND HostTeam = ? AND VisitTeam = ?",
                        -1, key);
        if (existing < 0) {
            if (TStatus st =
                    dm.Exec("INSERT INTO FT_FixtureDesk (MatchType, LeagueSeason, LeagueRound, MatchDate, "
                            "HostTeam, VisitTeam, Winning, Losing, Result310) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                            {type, season, std::int64_t{round}, date, host, visit, std::int64_t{home},
                             std::int64_t{away}, result310});
                !st)
                return Abandon(counts, st.Message());
            ++counts.Added;
        } else if (dm.QueryIsEmpty("SELECT 1 FROM FT_FixtureDesk WHERE MatchID = ? AND Winning = ? AND Losing = ?",
                                   {existing, std::int64_t{home}, std::int64_t{away}})) {
            if (TStatus st =
                    dm.Exec("UPDATE FT_FixtureDesk SET Winning = ?, Losing = ?, Result310 = ?, LeagueRound = ? "
                            "WHERE MatchID = ?",
                            {std::int64_t{home}, std::int64_t{away}, result310, std::int64_t{round}, existing});
                !st)
                return Abandon(counts, st.Message());
            ++counts.Updated;
        }
    }
    // A failed commit also resets the counts.
    if (TStatus st = transaction.Commit(); !st) return Abandon(counts, st.Message());
    return {};
}

} // namespace qdg
