/*
 * Opens a lottery database and serves the leagues, teams, seasons and matches of the fixture
 * tables as plain rows, then writes an edited set back. Open refuses a missing file or one without
 * the FT_FixtureDesk table, so the reads only work after it succeeds. Any failing query reads as
 * no rows. Save runs Check on the whole TChanges first and only then writes leagues, teams,
 * deletions and matches inside one transaction, stopping at the first failing statement.
 */
#include "FixtureStore.h"

#include "core/TextUtil.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <sqlite3.h>
#include <tuple>

namespace fixturedesk {

namespace {

using qdg::TDbValue;

// Reals are truncated toward zero (3.9 gives 3); text and null give 0.
std::int64_t Int(const TDbValue& v) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
    if (const auto* d = std::get_if<double>(&v)) return static_cast<std::int64_t>(*d);
    return 0;
}

// Integers come back as decimal digits; reals and null give an empty string.
std::string Text(const TDbValue& v) {
    if (const auto* t = std::get_if<std::string>(&v)) return *t;
    if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    return {};
}

// Day numbers may be stored as integers, so 45000 becomes 45000.0; anything else goes through Int
// and may end up 0.
double Real(const TDbValue& v) {
    if (const auto* d = std::get_if<double>(&v)) return *d;
    return static_cast<double>(Int(v));
}

std::string Trimmed(const std::string& s) {
    return std::string(qdg::TrimView(s));
}

} // namespace

std::string DateText(double day) {
    return qdg::TDatabase::FormatDate(day);
}

bool ParseDateText(const std::string& text, double& day) {
    // Exactly yyyy-mm-dd of a day that exists: the program's reading, then
    // its own writing must give the text back (2023-02-29 does not).
    const std::string t = Trimmed(text);
    double parsed = 0;
    if (!qdg::TDatabase::ParseDate(t, parsed) || qdg::TDatabase::FormatDate(parsed) != t) return false;
    // `day` is only written on success, so on a refusal the caller keeps its old value.
    day = parsed;
    return true;
}

std::string TFixtureStore::Open(const std::string& file) {
    if (file.empty()) return "没有打开彩票数据库。";
    // Only a database that exists: a wrong path must not leave an empty file behind.
    std::error_code ec;
    // The error_code overload does not throw; a directory or a missing path is refused the same
    // way.
    if (!std::filesystem::is_regular_file(file, ec)) return "无法打开彩票数据库“" + file + "”：文件不存在。";
    if (qdg::TStatus st = db_.Open(file); !st) return "无法打开彩票数据库“" + file + "”：" + st.Message();
    // Another connection's lock is waited on for up to five seconds before a statement fails as
    // busy.
    sqlite3_busy_timeout(db_.Handle(), 5000);
    // Without the marker table the connection is closed again, so IsOpen is false after this
    // refusal.
    if (Rows("SELECT 1 FROM sqlite_master WHERE name = 'FT_FixtureDesk'").empty()) {
        db_.Close();
        return "“" + file + "”不是本程序的彩票数据库。";
    }
    return {};
}

std::vector<std::vector<TDbValue>> TFixtureStore::Rows(const std::string& sql, const std::vector<TDbValue>& params) {
    std::vector<std::vector<TDbValue>> rows;
    // Any rows read before a failure are dropped, so an error looks the same as an empty result.
    if (!db_.Query(sql, params, rows)) rows.clear();
    return rows;
}

std::vector<std::int64_t> TFixtureStore::Ids(const std::string& sql, std::int64_t id) {
    std::vector<std::int64_t> ids;
    for (const auto& row : Rows(sql, {id}))
        ids.push_back(Int(row[0]));
    return ids;
}

std::vector<TNamedRow> TFixtureStore::Named(const char* sql) {
    std::vector<TNamedRow> rows;
    for (const auto& row : Rows(sql))
        rows.push_back({Int(row[0]), Text(row[1]), Text(row[2])});
    return rows;
}

std::vector<TNamedRow> TFixtureStore::Leagues() {
    return Named("SELECT TypeID, TypeName, ShortName FROM FT_MatchType ORDER BY TypeID");
}

std::vector<TNamedRow> TFixtureStore::Teams() {
    return Named("SELECT TeamID, TeamName, TeamSimpName FROM FT_Teams ORDER BY TeamID");
}

std::vector<std::int64_t> TFixtureStore::Seasons() {
    std::vector<std::int64_t> seasons;
    for (const auto& row : Rows("SELECT DISTINCT LeagueSeason FROM FT_FixtureDesk ORDER BY LeagueSeason DESC"))
        seasons.push_back(Int(row[0]));
    return seasons;
}

std::int64_t TFixtureStore::NextFixtureId() {
    const auto rows = Rows("SELECT COALESCE(MAX(MatchID), 0) FROM FT_FixtureDesk");
    // An empty table gives 0 + 1 = 1, and a negative maximum is clamped first; a maximum of 57
    // gives 58.
    return (rows.empty() ? 0 : std::max<std::int64_t>(0, Int(rows[0][0]))) + 1;
}

std::vector<TFixtureRow> TFixtureStore::Fixtures(std::int64_t league, std::int64_t season) {
    std::vector<TFixtureRow> fixtures;
    // Each number is bound once and used twice: league 0 with season 2024 lists 2024 matches of
    // every league.
    for (const auto& row : Rows("SELECT MatchID, MatchType, LeagueSeason, LeagueRound, MatchDate, HostTeam, VisitTeam, "
                                "Winning, Losing FROM FT_FixtureDesk WHERE (?1 = 0 OR MatchType = ?1) AND (?2 = 0 OR "
                                "LeagueSeason = ?2) ORDER BY MatchDate DESC, MatchID DESC",
                                {league, season}))
        fixtures.push_back({Int(row[0]), Int(row[1]), Int(row[2]), Int(row[3]), DateText(Real(row[4])), Int(row[5]),
                            Int(row[6]), Int(row[7]), Int(row[8])});
    return fixtures;
}

// Returns the first problem found, or empty. It checks leagues and teams, then stored ones being
// dropped, then each edited match.
std::string TFixtureStore::Check(const TChanges& c) {
    std::set<std::int64_t> leagues, teams;
    // One loop covers both lists with their label and id set; the sets are left holding every
    // edited id for the checks below.
    for (const auto& [rows, what, ids] :
         {std::tuple{&c.Leagues, "联赛", &leagues}, std::tuple{&c.Teams, "球队", &teams}})
        for (const TNamedRow& r : *rows) {
            if (r.Id <= 0) return std::string(what) + "编号必须是正整数！";
            if (!ids->insert(r.Id).second) return std::string(what) + "编号 " + std::to_string(r.Id) + " 重复！";
            if (Trimmed(r.Name).empty())
                return std::string(what) + "名称不能为空！（编号 " + std::to_string(r.Id) + "）";
            // The short name is what the bet area shows for a team.
            if (rows == &c.Teams && Trimmed(r.Short).empty())
                return "球队“" + Trimmed(r.Name) + "”的简称不能为空！（编号 " + std::to_string(r.Id) + "）";
        }
    // What goes must not leave matches without their league or team: the
    // matches after the save are the stored ones the save does not touch and
    // those it writes.
    std::set<std::int64_t> touched(c.DeletedFixtures.begin(), c.DeletedFixtures.end());
    for (const TFixtureRow& f : c.Fixtures)
        touched.insert(f.Id);
    // Counts the untouched stored matches that use the id plus the edited matches that use it.
    // Example: team 7 has three stored matches, one deleted and two rewritten with other teams,
    // giving 0 + 0 = 0, so it may go.
    const auto usedBy = [&](const char* where, std::int64_t id, auto&& uses) {
        std::int64_t n = 0;
        for (std::int64_t match : Ids(std::string("SELECT MatchID FROM FT_FixtureDesk WHERE ") + where, id))
            n += touched.count(match) ? 0 : 1;
        for (const TFixtureRow& f : c.Fixtures)
            n += uses(f) ? 1 : 0;
        return n;
    };
    // Only leagues stored now but missing from the edited list are looked at.
    for (const TNamedRow& old : Leagues())
        if (!leagues.count(old.Id)) {
            const std::int64_t n =
                usedBy("MatchType = ?1", old.Id, [&](const TFixtureRow& f) { return f.League == old.Id; });
            if (n > 0) return "联赛“" + old.Name + "”还有 " + std::to_string(n) + " 场比赛，不能删除！";
        }
    for (const TNamedRow& old : Teams())
        if (!teams.count(old.Id)) {
            const std::int64_t n = usedBy("HostTeam = ?1 OR VisitTeam = ?1", old.Id,
                                          [&](const TFixtureRow& f) { return f.Host == old.Id || f.Visit == old.Id; });
            if (n > 0) return "球队“" + old.Name + "”还有 " + std::to_string(n) + " 场比赛，不能删除！";
        }
    std::set<std::int64_t> matches;
    for (const TFixtureRow& f : c.Fixtures) {
        const std::string which = "比赛 " + std::to_string(f.Id) + "：";
        // The set also catches the same number appearing twice among the edited matches.
        if (f.Id <= 0 || !matches.insert(f.Id).second) return which + "编号重复或不是正整数！";
        if (!leagues.count(f.League)) return which + "联赛不存在！";
        if (!teams.count(f.Host) || !teams.count(f.Visit)) return which + "球队不存在！";
        if (f.Host == f.Visit) return which + "主队和客队不能相同！";
        double day = 0;
        if (!ParseDateText(f.Date, day)) return which + "日期“" + f.Date + "”格式错误（应为 yyyy-mm-dd）！";
        if (f.Season < 1900 || f.Season > 2999) return which + "赛季应为年份（如 2024）！";
        if (f.Round < 0) return which + "轮次不能为负数！";
        // A match counts as unplayed only with -1 on both sides; -1 on one side alone is refused
        // below.
        const bool unplayed = f.HomeGoals == -1 && f.AwayGoals == -1;
        if (!unplayed && (f.HomeGoals < 0 || f.AwayGoals < 0))
            return which + "进球数应都不小于 0，未赛的比赛两队都填 -1！";
    }
    return {};
}

std::string TFixtureStore::Save(const TChanges& c) {
    if (!db_.IsOpen()) return "没有打开彩票数据库。";
    if (std::string why = Check(c); !why.empty()) return why;
    qdg::TTransaction transaction(db_);
    if (!transaction.Begun()) return "数据库正忙，请稍后再试：" + transaction.Begun().Message();
    qdg::TStatus st;
    // Once a statement fails, `st` keeps that error and the remaining statements are skipped.
    const auto exec = [&](const char* sql, const std::vector<TDbValue>& params) {
        if (st) st = db_.Exec(sql, params);
    };
    std::set<std::int64_t> leagues, teams;
    for (const TNamedRow& r : c.Leagues) {
        leagues.insert(r.Id);
        exec("INSERT INTO FT_MatchType (TypeID, TypeName, ShortName) VALUES (?1, ?2, ?3) ON CONFLICT(TypeID) DO "
             "UPDATE SET TypeName = excluded.TypeName, ShortName = excluded.ShortName",
             {r.Id, Trimmed(r.Name), Trimmed(r.Short)});
    }
    // The stored leagues are read inside the transaction, after the upserts; those not in the
    // edited list go. Check has already made sure no match is left using them.
    for (const TNamedRow& old : Leagues())
        if (!leagues.count(old.Id)) exec("DELETE FROM FT_MatchType WHERE TypeID = ?1", {old.Id});
    for (const TNamedRow& r : c.Teams) {
        teams.insert(r.Id);
        exec("INSERT INTO FT_Teams (TeamID, TeamName, TeamSimpName) VALUES (?1, ?2, ?3) ON CONFLICT(TeamID) DO UPDATE "
             "SET TeamName = excluded.TeamName, TeamSimpName = excluded.TeamSimpName",
             {r.Id, Trimmed(r.Name), Trimmed(r.Short)});
    }
    for (const TNamedRow& old : Teams())
        if (!teams.count(old.Id)) exec("DELETE FROM FT_Teams WHERE TeamID = ?1", {old.Id});
    // Deletions run before the upserts, so an id that is both deleted and listed in Fixtures ends
    // up written.
    for (std::int64_t id : c.DeletedFixtures)
        exec("DELETE FROM FT_FixtureDesk WHERE MatchID = ?1", {id});
    for (const TFixtureRow& f : c.Fixtures) {
        double day = 0;
        // Check accepted every date already, so this parse succeeds.
        ParseDateText(f.Date, day);
        // After Check, a negative home score can only come from a -1/-1 match.
        const bool unplayed = f.HomeGoals < 0;
        // Result310 is 3 for a home win, 1 for a draw, 0 for an away win and -1 if unplayed; for
        // example 2:1 gives 3, 1:1 gives 1 and 0:2 gives 0.
        const std::int64_t result = unplayed ? -1 : f.HomeGoals > f.AwayGoals ? 3 : f.HomeGoals == f.AwayGoals ? 1 : 0;
        exec("INSERT INTO FT_FixtureDesk (MatchID, MatchType, LeagueSeason, LeagueRound, MatchDate, HostTeam, "
             "VisitTeam, Winning, Losing, Result310) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10) ON "
             "CONFLICT(MatchID) DO UPDATE SET MatchType = excluded.MatchType, LeagueSeason = excluded.LeagueSeason, "
             "LeagueRound = excluded.LeagueRound, MatchDate = excluded.MatchDate, HostTeam = excluded.HostTeam, "
             "VisitTeam = excluded.VisitTeam, Winning = excluded.Winning, Losing = excluded.Losing, Result310 = "
             "excluded.Result310",
             {f.Id, f.League, f.Season, f.Round, day, f.Host, f.Visit, unplayed ? std::int64_t{-1} : f.HomeGoals,
              unplayed ? std::int64_t{-1} : f.AwayGoals, result});
    }
    // The commit is only attempted when every statement succeeded.
    if (st) st = transaction.Commit();
    if (!st) return "保存失败，数据没有改变：" + st.Message();
    return {};
}

} // namespace fixturedesk
