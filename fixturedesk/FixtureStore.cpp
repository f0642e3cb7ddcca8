#include "FixtureStore.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <sqlite3.h>
#include <tuple>

namespace fixturedesk {

namespace {

// Days from 1970-01-01 of a civil date, and back (Howard Hinnant's algorithms).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
}

// 1899-12-30 is day 0 of the program's day numbers.
constexpr std::int64_t kEpochShift = 25569; // days from 1899-12-30 to 1970-01-01

std::string Text(sqlite3_stmt* st, int col) {
    const unsigned char* t = sqlite3_column_text(st, col);
    return t ? reinterpret_cast<const char*>(t) : "";
}

std::string Trimmed(const std::string& s) {
    const std::size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

} // namespace

std::string DateText(double day) {
    std::int64_t y = 0;
    unsigned m = 0, d = 0;
    CivilFromDays(static_cast<std::int64_t>(day) - kEpochShift, y, m, d);
    char text[16];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02u", static_cast<long long>(y), m, d);
    return text;
}

bool ParseDateText(const std::string& text, double& day) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    if (std::sscanf(Trimmed(text).c_str(), "%d-%d-%d%c", &y, &m, &d, &tail) != 3) return false;
    if (y < 1900 || y > 2999 || m < 1 || m > 12 || d < 1 || d > 31) return false;
    const std::int64_t days = DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
    std::int64_t yy = 0;
    unsigned mm = 0, dd = 0;
    CivilFromDays(days, yy, mm, dd);
    if (yy != y || static_cast<int>(mm) != m || static_cast<int>(dd) != d) return false; // 2023-02-30
    day = static_cast<double>(days + kEpochShift);
    return true;
}

TFixtureStore::~TFixtureStore() {
    if (db_) sqlite3_close(db_);
}

std::string TFixtureStore::Open(const std::string& file) {
    if (file.empty()) return "没有打开彩票数据库。";
    // Only a database that exists: a wrong path must not leave an empty file behind.
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const std::string why = db_ ? sqlite3_errmsg(db_) : "";
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        return "无法打开彩票数据库“" + file + "”：" + why;
    }
    sqlite3_busy_timeout(db_, 5000);
    if (Count("SELECT COUNT(*) FROM sqlite_master WHERE name = 'FT_FixtureDesk' AND ?1 = ?1", 0) != 1) {
        sqlite3_close(db_);
        db_ = nullptr;
        return "“" + file + "”不是本程序的彩票数据库。";
    }
    return {};
}

bool TFixtureStore::Exec(const std::string& sql, const std::vector<std::int64_t>& ints,
                         const std::vector<std::string>& texts) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return false;
    int at = 1;
    for (std::int64_t v : ints)
        sqlite3_bind_int64(st, at++, v);
    for (const std::string& t : texts)
        sqlite3_bind_text(st, at++, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

std::int64_t TFixtureStore::Count(const std::string& sql, std::int64_t id) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return -1;
    sqlite3_bind_int64(st, 1, id);
    std::int64_t n = -1;
    if (sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
}

std::vector<std::int64_t> TFixtureStore::Ids(const std::string& sql, std::int64_t id) {
    std::vector<std::int64_t> ids;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return ids;
    sqlite3_bind_int64(st, 1, id);
    while (sqlite3_step(st) == SQLITE_ROW)
        ids.push_back(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    return ids;
}

std::vector<TNamedRow> TFixtureStore::Named(const char* sql) {
    std::vector<TNamedRow> rows;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) return rows;
    while (sqlite3_step(st) == SQLITE_ROW)
        rows.push_back({sqlite3_column_int64(st, 0), Text(st, 1), Text(st, 2)});
    sqlite3_finalize(st);
    return rows;
}

std::vector<TNamedRow> TFixtureStore::Leagues() {
    return Named("SELECT TypeID, TypeName, ShortName FROM FT_MatchType ORDER BY TypeID");
}

std::vector<TNamedRow> TFixtureStore::Teams() {
    return Named("SELECT TeamID, TeamName, TeamSimpName FROM FT_Teams ORDER BY TeamID");
}

std::vector<std::int64_t> TFixtureStore::Seasons() {
    return Ids("SELECT DISTINCT LeagueSeason FROM FT_FixtureDesk WHERE ?1 = ?1 ORDER BY LeagueSeason DESC", 0);
}

std::int64_t TFixtureStore::NextFixtureId() {
    return std::max<std::int64_t>(0, Count("SELECT COALESCE(MAX(MatchID), 0) FROM FT_FixtureDesk WHERE ?1 = ?1", 0)) +
           1;
}

std::vector<TFixtureRow> TFixtureStore::Fixtures(std::int64_t league, std::int64_t season) {
    std::vector<TFixtureRow> rows;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "SELECT MatchID, MatchType, LeagueSeason, LeagueRound, MatchDate, HostTeam, VisitTeam, "
                           "Winning, Losing FROM FT_FixtureDesk WHERE (?1 = 0 OR MatchType = ?1) AND (?2 = 0 OR "
                           "LeagueSeason = ?2) ORDER BY MatchDate DESC, MatchID DESC",
                           -1, &st, nullptr) != SQLITE_OK)
        return rows;
    sqlite3_bind_int64(st, 1, league);
    sqlite3_bind_int64(st, 2, season);
    while (sqlite3_step(st) == SQLITE_ROW) {
        TFixtureRow r;
        r.Id = sqlite3_column_int64(st, 0);
        r.League = sqlite3_column_int64(st, 1);
        r.Season = sqlite3_column_int64(st, 2);
        r.Round = sqlite3_column_int64(st, 3);
        r.Date = DateText(sqlite3_column_double(st, 4));
        r.Host = sqlite3_column_int64(st, 5);
        r.Visit = sqlite3_column_int64(st, 6);
        r.HomeGoals = sqlite3_column_int64(st, 7);
        r.AwayGoals = sqlite3_column_int64(st, 8);
        rows.push_back(r);
    }
    sqlite3_finalize(st);
    return rows;
}

std::string TFixtureStore::Check(const TChanges& c) {
    std::set<std::int64_t> leagues, teams;
    for (const auto& [rows, what, ids] :
         {std::tuple{&c.Leagues, "联赛", &leagues}, std::tuple{&c.Teams, "球队", &teams}})
        for (const TNamedRow& r : *rows) {
            if (r.Id <= 0) return std::string(what) + "编号必须是正整数！";
            if (!ids->insert(r.Id).second) return std::string(what) + "编号 " + std::to_string(r.Id) + " 重复！";
            if (Trimmed(r.Name).empty())
                return std::string(what) + "名称不能为空！（编号 " + std::to_string(r.Id) + "）";
        }
    // What goes must not leave matches without their league or team: the
    // matches after the save are the stored ones the save does not touch and
    // those it writes.
    std::set<std::int64_t> touched(c.DeletedFixtures.begin(), c.DeletedFixtures.end());
    for (const TFixtureRow& f : c.Fixtures)
        touched.insert(f.Id);
    const auto usedBy = [&](const char* where, std::int64_t id, auto&& uses) {
        std::int64_t n = 0;
        for (std::int64_t match : Ids(std::string("SELECT MatchID FROM FT_FixtureDesk WHERE ") + where, id))
            n += touched.count(match) ? 0 : 1;
        for (const TFixtureRow& f : c.Fixtures)
            n += uses(f) ? 1 : 0;
        return n;
    };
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
        if (f.Id <= 0 || !matches.insert(f.Id).second) return which + "编号重复或不是正整数！";
        if (!leagues.count(f.League)) return which + "联赛不存在！";
        if (!teams.count(f.Host) || !teams.count(f.Visit)) return which + "球队不存在！";
        if (f.Host == f.Visit) return which + "主队和客队不能相同！";
        double day = 0;
        if (!ParseDateText(f.Date, day)) return which + "日期“" + f.Date + "”格式错误（应为 yyyy-mm-dd）！";
        if (f.Season < 1900 || f.Season > 2999) return which + "赛季应为年份（如 2024）！";
        if (f.Round < 0) return which + "轮次不能为负数！";
        const bool unplayed = f.HomeGoals == -1 && f.AwayGoals == -1;
        if (!unplayed && (f.HomeGoals < 0 || f.AwayGoals < 0))
            return which + "进球数应都不小于 0，未赛的比赛两队都填 -1！";
    }
    return {};
}

std::string TFixtureStore::Save(const TChanges& c) {
    if (!db_) return "没有打开彩票数据库。";
    if (std::string why = Check(c); !why.empty()) return why;
    if (!Exec("BEGIN IMMEDIATE")) return std::string("数据库正忙，请稍后再试：") + sqlite3_errmsg(db_);
    bool ok = true;
    std::set<std::int64_t> leagues, teams;
    for (const TNamedRow& r : c.Leagues) {
        leagues.insert(r.Id);
        ok =
            ok && Exec("INSERT INTO FT_MatchType (TypeID, TypeName, ShortName) VALUES (?1, ?2, ?3) ON CONFLICT(TypeID) "
                       "DO UPDATE SET TypeName = excluded.TypeName, ShortName = excluded.ShortName",
                       {r.Id}, {Trimmed(r.Name), Trimmed(r.Short)});
    }
    for (const TNamedRow& old : Leagues())
        if (!leagues.count(old.Id)) ok = ok && Exec("DELETE FROM FT_MatchType WHERE TypeID = ?1", {old.Id});
    for (const TNamedRow& r : c.Teams) {
        teams.insert(r.Id);
        ok = ok && Exec("INSERT INTO FT_Teams (TeamID, TeamName, TeamSimpName) VALUES (?1, ?2, ?3) ON CONFLICT(TeamID) "
                        "DO UPDATE SET TeamName = excluded.TeamName, TeamSimpName = excluded.TeamSimpName",
                        {r.Id}, {Trimmed(r.Name), Trimmed(r.Short)});
    }
    for (const TNamedRow& old : Teams())
        if (!teams.count(old.Id)) ok = ok && Exec("DELETE FROM FT_Teams WHERE TeamID = ?1", {old.Id});
    for (std::int64_t id : c.DeletedFixtures)
        ok = ok && Exec("DELETE FROM FT_FixtureDesk WHERE MatchID = ?1", {id});
    for (const TFixtureRow& f : c.Fixtures) {
        double day = 0;
        ParseDateText(f.Date, day);
        const bool unplayed = f.HomeGoals < 0;
        const std::int64_t result = unplayed ? -1 : f.HomeGoals > f.AwayGoals ? 3 : f.HomeGoals == f.AwayGoals ? 1 : 0;
        sqlite3_stmt* st = nullptr;
        ok = ok && sqlite3_prepare_v2(db_,
                                      "INSERT INTO FT_FixtureDesk (MatchID, MatchType, LeagueSeason, LeagueRound, "
                                      "MatchDate, HostTeam, VisitTeam, Winning, Losing, Result310) VALUES (?1, ?2, ?3, "
                                      "?4, ?5, ?6, ?7, ?8, ?9, ?10) ON CONFLICT(MatchID) DO UPDATE SET MatchType = "
                                      "excluded.MatchType, LeagueSeason = excluded.LeagueSeason, LeagueRound = "
                                      "excluded.LeagueRound, MatchDate = excluded.MatchDate, HostTeam = "
                                      "excluded.HostTeam, VisitTeam = excluded.VisitTeam, Winning = excluded.Winning, "
                                      "Losing = excluded.Losing, Result310 = excluded.Result310",
                                      -1, &st, nullptr) == SQLITE_OK;
        if (!ok) break;
        const std::int64_t ints[] = {f.Id, f.League, f.Season, f.Round};
        for (int i = 0; i < 4; ++i)
            sqlite3_bind_int64(st, i + 1, ints[i]);
        sqlite3_bind_double(st, 5, day);
        const std::int64_t rest[] = {f.Host, f.Visit, unplayed ? -1 : f.HomeGoals, unplayed ? -1 : f.AwayGoals, result};
        for (int i = 0; i < 5; ++i)
            sqlite3_bind_int64(st, i + 6, rest[i]);
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_finalize(st);
    }
    if (!ok) {
        const std::string why = sqlite3_errmsg(db_);
        Exec("ROLLBACK");
        return "保存失败，数据没有改变：" + why;
    }
    if (!Exec("COMMIT")) {
        const std::string why = sqlite3_errmsg(db_);
        Exec("ROLLBACK");
        return "保存失败，数据没有改变：" + why;
    }
    return {};
}

} // namespace fixturedesk
