#pragma once

#include "core/Status.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace qdg {

// A value bound to or read from a statement.
using TDbValue = std::variant<std::monostate, std::int64_t, double, std::string>;

// One SQLite connection. Our own statements bind their values as parameters;
// only downloaded scripts run as text (that is their job).
class TDatabase {
public:
    TDatabase() = default;
    ~TDatabase();
    TDatabase(const TDatabase&) = delete;
    TDatabase& operator=(const TDatabase&) = delete;

    // Opens (creating when missing) the database file and registers the
    // functions of downloaded scripts (Len, CStr, CDate, DateDiff, NOW).
    TStatus Open(const std::string& fileName);
    // Opens an existing file for reading only: nothing in it can change and
    // nothing is created.
    TStatus OpenReadOnly(const std::string& fileName);
    // True when the file cannot be written (opened read-only, or the file or
    // its folder is write-protected).
    bool ReadOnly() const;
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    sqlite3* Handle() const { return db_; }
    // The main database's file; empty for an in-memory or closed one.
    std::string FileName() const;
    // How long a statement waits for another connection's lock (2 s when opened).
    void SetBusyTimeout(int milliseconds);

    // Runs one statement with bound parameters; rows are ignored. A text that
    // holds a second statement after the first is refused, not cut short.
    TStatus Exec(std::string_view sql, const std::vector<TDbValue>& params = {});
    // Runs one statement and collects every row.
    TStatus Query(std::string_view sql, const std::vector<TDbValue>& params, std::vector<std::vector<TDbValue>>& rows);
    // Runs a text of several statements without parameters (schema scripts).
    TStatus ExecScript(std::string_view sql);

    // While on, statements are prepared as data statements only: ATTACH and
    // DETACH, transaction control (BEGIN, COMMIT, ROLLBACK, SAVEPOINT),
    // PRAGMA, schema changes and recursive queries are refused, only the
    // lottery tables can be read or written, only plain functions run (none
    // that makes large values, formats or loads code), values and statements
    // are kept short and a statement is stopped after kScriptStepBudget
    // steps. For downloaded scripts, whose transaction is ours.
    void SetScriptGuard(bool on);
    static constexpr std::int64_t kScriptStepBudget = 10'000'000;
    // Another budget (tests reach it without a statement that runs for seconds).
    void SetScriptStepBudget(std::int64_t steps) { steps_.Budget = steps; }

    // One line of a downloaded script, under the guard: an INSERT, UPDATE or
    // DELETE without a query inside, whose text values hold no control
    // characters (C0 but tab, C1) and no binary literal. An INSERT refused
    // only because the row is stored already is Existing. Aborted means the
    // file cannot go on: the statement ran out of steps, or an error ended or
    // spoils the transaction (disk full, I/O, memory, a lock, a damaged or
    // read-only file; SQLite may already have rolled back). Unavailable is an
    // abort for which the database as a whole is to blame (full, read-only,
    // held by another program): no other file would fare better.
    enum class TScriptOutcome { Ran, Existing, Failed, Aborted, Unavailable };
    TScriptOutcome ExecScriptStatement(std::string_view sql, std::string& why);
    // The database's size in bytes, with what the open transaction added; -1 when unknown.
    std::int64_t SizeBytes();

    // The first sign of a damaged file met by any statement since the file was
    // opened (SQLite's own words), empty while none was seen. Reads that give
    // their default on failure look like "no data" otherwise.
    const std::string& Damage() const { return damage_; }
    // Hears the damage when it is first met (a front end that must say so).
    void SetDamageListener(std::function<void(const std::string&)> listener) { damageListener_ = std::move(listener); }
    // SQLite's integrity check: empty when the file is sound, else its findings.
    TStatus CheckIntegrity(std::vector<std::string>& problems);

    std::int64_t LastInsertId() const;
    int Changes() const;

    // Days since 1899-12-30 of the current local time, with the time of day as fraction.
    static double NowDayNumber();
    // "yyyy-MM-dd", "yyyy-MM-dd H:mm[:ss]" or "yyyy/M/d ..." to a day number; false for anything else.
    static bool ParseDate(std::string_view text, double& dayNumber);
    static std::string FormatDate(double dayNumber); // "yyyy-MM-dd"

private:
    TStatus OpenWith(const std::string& fileName, int flags);
    // Records a damaged file from the last error of the connection.
    void NoteError();

    sqlite3* db_ = nullptr;
    std::string damage_;
    std::function<void(const std::string&)> damageListener_;
    sqlite3_stmt* pageCount_ = nullptr; // prepared before the guard refuses pragmas
    std::int64_t pageSize_ = 4096;
    struct TSteps {
        std::int64_t Count = 0;
        std::int64_t Budget = kScriptStepBudget;
    } steps_;
    int oldLimits_[3] = {};
};

// What the user is told of a damaged database file, and how to recover.
inline constexpr const char* kDamageHint =
    "恢复方法：用备份的数据库文件替换它；或将它改名保存后重新建立（qdg-cli db init），再下载开奖数据"
    "（在线更新 → 期号开奖数据下载，或 qdg-cli net issues）；示例数据可用 qdg-cli db demo 重建。";
inline std::string DamagedDatabaseText(const std::string& why) {
    return "数据库文件已损坏：" + why + "\n" + kDamageHint;
}

// What a write says when another connection holds the write lock past the wait.
inline constexpr const char* kDatabaseBusy = "另一个程序正在更新数据库，请稍后再试";

// One write transaction: begun by the constructor, rolled back by the
// destructor unless Commit succeeded. It takes the write lock at once (BEGIN
// IMMEDIATE, waiting the busy time), so that two writers never interleave:
// one waits or fails whole before its first statement. A failed COMMIT (a
// full disk, a deferred constraint) is reported and rolls back, so nothing
// counts as stored.
class TTransaction {
public:
    explicit TTransaction(TDatabase& db);
    ~TTransaction();
    TTransaction(const TTransaction&) = delete;
    TTransaction& operator=(const TTransaction&) = delete;

    // The BEGIN's own status.
    const TStatus& Begun() const { return begun_; }
    TStatus Commit();

private:
    TDatabase& db_;
    TStatus begun_;
    bool open_ = false;
};

} // namespace qdg
