#pragma once

#include "data/Database.h"

#include <functional>
#include <string>
#include <vector>

namespace qdg {

// The one data module of the program: the database connection and the
// operations every data part goes through. Operations on statement text
// (ExecSQL, ExecSQLList, ExecSQLFile) take the Jet dialect of downloaded
// scripts and translate it; the query operations take SQLite statements whose
// values are bound parameters. Every operation returns its status; the
// single-value reads give their default when the statement finds nothing or
// fails, for callers to which the two are the same.
//
// Threads: a TdmLottery belongs to the thread that opened it. The program's
// one connection is the interface thread's; a worker (the online updates)
// opens its own on the same file (WithOwnConnection, data/WorkerConnection.h)
// and closes it before it ends. SQLite serialises their writes; the busy
// timeout covers a read of the other connection in progress.
class TTransaction;

class TdmLottery {
public:
    // Opens the database file, creating it with its schema when missing.
    // On failure later operations fail too.
    TStatus OpenDatabase(const std::string& fileName);
    // Opens a lottery database that must exist, without creating anything:
    // read-only for commands that only read (nothing in the file can change),
    // else for writing with the schema brought up to date. A file that is not
    // a lottery database ("不是彩票数据库：…") or cannot be read is refused.
    TStatus OpenExisting(const std::string& fileName, bool readOnly);
    bool IsOpen() const { return db_.IsOpen(); }
    TDatabase& Db() { return db_; }

    // One statement of the Jet dialect; fails when empty, untranslatable or failing.
    TStatus ExecSQL(const std::string& statement);
    // What a script did: the lines that ran (stored only when Committed is
    // Ok), and each failed line with its number (1-based) and the reason.
    struct TScriptResult {
        int Ran = 0;
        int Existing = 0; // INSERTs of rows stored already: not a failure, an update run again
        std::vector<std::pair<int, std::string>> Failed;
        TStatus Committed;
        int Stored() const { return Committed ? Ran : 0; }
    };
    // A downloaded script: one statement per line, lines not starting with an
    // ASCII letter skipped, failing lines skipped, all in one transaction that
    // is committed whatever failed. The lines run as data statements only
    // (TDatabase::SetScriptGuard); a line holding two statements fails.
    TScriptResult RunScript(const std::vector<std::string>& lines);
    // The same with the lines read one at a time (`next` false at the end), so
    // that a large script is never held whole. With a `growthBudget` (bytes),
    // a script that grows the database by more is refused whole.
    TScriptResult RunScriptLines(const std::function<bool(std::string& line)>& next, std::uint64_t growthBudget = 0);
    // RunScript's stored count (0 when the commit failed).
    int ExecSQLList(const std::vector<std::string>& lines);
    // 0 when the file does not exist. The file is UTF-8.
    int ExecSQLFile(const std::string& fileName);
    TScriptResult RunScriptFile(const std::string& fileName);

    // Our own statements, values bound as parameters.
    TStatus Exec(const std::string& sql, const std::vector<TDbValue>& params = {});
    // First column of the first row; 0 when there is none or the statement fails.
    TDbValue QueryValue(const std::string& sql, const std::vector<TDbValue>& params = {});
    // The default when there is no row, the value is NULL or the statement fails.
    std::int64_t QueryInt(const std::string& sql, std::int64_t def, const std::vector<TDbValue>& params = {});
    std::string QueryStr(const std::string& sql, const std::string& def, const std::vector<TDbValue>& params = {});
    double QueryFloat(const std::string& sql, double def, const std::vector<TDbValue>& params = {});
    // True when there is no row or the statement fails.
    bool QueryIsEmpty(const std::string& sql, const std::vector<TDbValue>& params = {});
    // The first column of every row joined by `separator` (empty values add no
    // separator at the start); each value trimmed when `trim` is set. A failing
    // statement is reported through `status`.
    std::string QueryColumn(const std::string& sql, const std::string& separator, bool trim, TStatus* status = nullptr,
                            const std::vector<TDbValue>& params = {});
    // Every row of a query, for lists where finding nothing and failing are
    // the same to the caller (as for the single-value reads): no rows then.
    std::vector<std::vector<TDbValue>> QueryList(const std::string& sql, const std::vector<TDbValue>& params = {});
    // Every row of a query.
    TStatus QueryRows(const std::string& sql, const std::vector<TDbValue>& params,
                      std::vector<std::vector<TDbValue>>& rows);

    static std::string ValueText(const TDbValue& v);
    // A number column: 0 for NULL or text.
    static std::int64_t ValueInt(const TDbValue& v);
    static double ValueReal(const TDbValue& v);

private:
    TDatabase db_;
};

} // namespace qdg
