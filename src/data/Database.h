#pragma once

#include "core/Status.h"

#include <cstdint>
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
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    sqlite3* Handle() const { return db_; }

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
    // DELETE without a query inside. An INSERT refused only because the row
    // is stored already is Existing; Aborted means the statement ran out of
    // steps and SQLite rolled back the whole transaction with it.
    enum class TScriptOutcome { Ran, Existing, Failed, Aborted };
    TScriptOutcome ExecScriptStatement(std::string_view sql, std::string& why);
    // The database's size in bytes, with what the open transaction added; -1 when unknown.
    std::int64_t SizeBytes();

    std::int64_t LastInsertId() const;
    int Changes() const;

    // Days since 1899-12-30 of the current local time, with the time of day as fraction.
    static double NowDayNumber();
    // "yyyy-MM-dd", "yyyy-MM-dd H:mm[:ss]" or "yyyy/M/d ..." to a day number; false for anything else.
    static bool ParseDate(std::string_view text, double& dayNumber);
    static std::string FormatDate(double dayNumber); // "yyyy-MM-dd"

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* pageCount_ = nullptr; // prepared before the guard refuses pragmas
    std::int64_t pageSize_ = 4096;
    struct TSteps {
        std::int64_t Count = 0;
        std::int64_t Budget = kScriptStepBudget;
    } steps_;
    int oldLimits_[3] = {};
};

// One transaction: begun by the constructor, rolled back by the destructor
// unless Commit succeeded. A failed COMMIT (a full disk, a deferred
// constraint) is reported and rolls back, so nothing counts as stored.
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
