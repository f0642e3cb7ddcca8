/*
 * TDatabase wraps one sqlite3 handle. Opening registers Jet-style functions (Len, CStr, CDate,
 * DateDiff, NOW). Query prepares exactly one statement, binds TDbValue parameters and collects
 * rows as TDbValue. Corruption errors are noted once per open and passed to a listener. For
 * downloaded scripts, SetScriptGuard(true) installs an authorizer, a progress budget and lower
 * length limits; ExecScriptStatement screens each line and sorts its failure into an outcome;
 * SetScriptGuard(false) removes the guard before the transaction ends. TTransaction brackets this
 * with BEGIN IMMEDIATE, COMMIT, and ROLLBACK on destruction. Dates are day numbers counted from
 * 1899-12-30, with the time of day as the fraction.
 */
#include "data/Database.h"

#include "core/Encoding.h"
#include "core/TextUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <sqlite3.h>

namespace qdg {

namespace {

// Civil date to days since 1899-12-30 (proleptic Gregorian).
long DaysFromCivil(int y, int m, int d) {
    // Years are counted from March, so February (and a leap day) ends the year. January and
    // February belong to the previous year here.
    y -= m <= 2;
    // Dividing rounded toward zero would be wrong for negative years. Subtracting 399 first gives
    // the floor of the 400-year era.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // Day of the March-based year: m=3 gives 0 days before the month, and m=1 (month index 10)
    // gives (1532)/5 = 306.
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The constant moves the count from the March-based origin to 1970-01-01. 1970-01-01 gives 0,
    // then 25569; 1900-01-01 gives 2.
    const long unixDays = era * 146097 + doe - 719468;
    return unixDays + 25569; // 1970-01-01 is day 25569
}

void CivilFromDays(long dayNumber, int& y, int& m, int& d) {
    // The inverse of DaysFromCivil: 25569 gives z = 719468, which comes back as 1970-01-01.
    long z = dayNumber - 25569 + 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Months 1 and 2 were counted in the previous March-based year, so the year moves up by one
    // for them.
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

std::string TextArg(sqlite3_value* v) {
    const unsigned char* t = sqlite3_value_text(v);
    // SQLite returns a null pointer for NULL values; it becomes "".
    return t ? reinterpret_cast<const char*>(t) : "";
}

// Jet's Len: characters of the text form (UTF-8 aware).
void FnLen(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // NULL in gives NULL out, as for CStr.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    std::string s = TextArg(argv[0]);
    long n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    sqlite3_result_int64(ctx, n);
}

void FnCStr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    std::string s = TextArg(argv[0]);
    // SQLITE_TRANSIENT makes SQLite copy the text, since `s` is destroyed on return.
    sqlite3_result_text(ctx, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

bool DayArg(sqlite3_value* v, double& day) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        // A number is taken as a day number as it is, time fraction included.
        day = sqlite3_value_double(v);
        return true;
    case SQLITE_TEXT:
        // Text must be in ParseDate's form; any other text, NULL or blob gives false, and the
        // callers return NULL.
        return TDatabase::ParseDate(TextArg(v), day);
    default:
        return false;
    }
}

void FnCDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double day;
    if (!DayArg(argv[0], day)) return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, day);
}

// DateDiff('d', a, b): whole days from a to b.
void FnDateDiff(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double a, b;
    if (TextArg(argv[0]) != "d" || !DayArg(argv[1], a) || !DayArg(argv[2], b)) return sqlite3_result_null(ctx);
    // Both days are floored, so only dates count: 45000.9 to 45001.1 is 1 day. Any interval other
    // than "d" gives NULL.
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(std::floor(b) - std::floor(a)));
}

void FnNow(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_double(ctx, TDatabase::NowDayNumber());
}

TStatus Bind(sqlite3_stmt* stmt, const std::vector<TDbValue>& params) {
    for (std::size_t i = 0; i < params.size(); ++i) {
        // SQLite parameters are numbered from 1.
        const int at = static_cast<int>(i) + 1;
        int rc = SQLITE_OK;
        if (std::holds_alternative<std::monostate>(params[i]))
            rc = sqlite3_bind_null(stmt, at);
        else if (const auto* n = std::get_if<std::int64_t>(&params[i]))
            rc = sqlite3_bind_int64(stmt, at, *n);
        else if (const auto* f = std::get_if<double>(&params[i]))
            rc = sqlite3_bind_double(stmt, at, *f);
        else {
            const std::string& s = std::get<std::string>(params[i]);
            // SQLITE_TRANSIENT copies the text, so the binding does not depend on `params` living
            // on.
            rc = sqlite3_bind_text(stmt, at, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
        // The first failing bind stops binding; Query then returns without stepping.
        if (rc != SQLITE_OK) return TStatus::Error("bind failed");
    }
    return {};
}

TDbValue ColumnValue(sqlite3_stmt* stmt, int col) {
    // The stored type decides the alternative. A blob falls to the default branch and comes back
    // as a std::string of its bytes.
    switch (sqlite3_column_type(stmt, col)) {
    case SQLITE_INTEGER:
        return static_cast<std::int64_t>(sqlite3_column_int64(stmt, col));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, col);
    case SQLITE_NULL:
        return std::monostate{};
    default: {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
        // The length comes from sqlite3_column_bytes, so text with embedded NUL bytes is kept
        // whole.
        return std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, col)));
    }
    }
}

} // namespace

TDatabase::~TDatabase() {
    Close();
}

void TDatabase::Close() {
    // The page-count statement is finalized before the close, so no prepared statement is left on
    // the connection.
    sqlite3_finalize(pageCount_);
    pageCount_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

TStatus TDatabase::Open(const std::string& fileName) {
    return OpenWith(fileName, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

TStatus TDatabase::OpenReadOnly(const std::string& fileName) {
    return OpenWith(fileName, SQLITE_OPEN_READONLY);
}

void TDatabase::SetBusyTimeout(int milliseconds) {
    if (db_) sqlite3_busy_timeout(db_, milliseconds);
}

bool TDatabase::ReadOnly() const {
    return db_ && sqlite3_db_readonly(db_, "main") == 1;
}

void TDatabase::NoteError() {
    // Extended codes are masked to their primary code, so every SQLITE_CORRUPT_* variant counts.
    const int code = sqlite3_errcode(db_) & 0xFF;
    if (code != SQLITE_CORRUPT && code != SQLITE_NOTADB) return;
    // Only the first damage message of an open is kept, and the listener hears of it once.
    // OpenWith clears it for the next file.
    if (!damage_.empty()) return;
    damage_ = sqlite3_errmsg(db_);
    if (damageListener_) damageListener_(damage_);
}

TStatus TDatabase::CheckIntegrity(std::vector<std::string>& problems) {
    problems.clear();
    std::vector<std::vector<TDbValue>> rows;
    // At most 100 problems are listed.
    if (TStatus st = Query("PRAGMA integrity_check(100)", {}, rows); !st) {
        problems.push_back(st.Message());
        return st;
    }
    for (const auto& row : rows)
        if (const auto* s = row.empty() ? nullptr : std::get_if<std::string>(&row[0]); s && *s != "ok")
            problems.push_back(*s);
    return {};
}

TStatus TDatabase::OpenWith(const std::string& fileName, int openFlags) {
    // Reopening closes any earlier handle and forgets its damage note.
    Close();
    damage_.clear();
    if (sqlite3_open_v2(fileName.c_str(), &db_, openFlags, nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 may set a handle even when it fails; it carries the message and is freed
        // by Close. A null handle means allocation failed.
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        Close();
        return TStatus::Error("cannot open database " + fileName + ": " + message);
    }
    // Waits up to 2000 ms for another connection's lock instead of failing at once with
    // SQLITE_BUSY.
    sqlite3_busy_timeout(db_, 2000);
    // Deterministic functions may be evaluated once per statement and used in indexes. NOW is
    // registered without the flag because its value changes.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function(db_, "Len", 1, flags, nullptr, FnLen, nullptr, nullptr);
    sqlite3_create_function(db_, "CStr", 1, flags, nullptr, FnCStr, nullptr, nullptr);
    sqlite3_create_function(db_, "CDate", 1, flags, nullptr, FnCDate, nullptr, nullptr);
    sqlite3_create_function(db_, "DateDiff", 3, flags, nullptr, FnDateDiff, nullptr, nullptr);
    sqlite3_create_function(db_, "NOW", 0, SQLITE_UTF8, nullptr, FnNow, nullptr, nullptr);
    return {};
}

TStatus TDatabase::Query(std::string_view sql, const std::vector<TDbValue>& params,
                         std::vector<std::vector<TDbValue>>& rows) {
    rows.clear();
    if (!db_) return TStatus::Error("database not open");
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    // A statement of blanks or comments prepares with no statement object; that case is an error
    // too.
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, &tail) != SQLITE_OK || !stmt) {
        std::string message = sqlite3_errmsg(db_);
        NoteError();
        sqlite3_finalize(stmt);
        return TStatus::Error(stmt ? message : (message.empty() ? "empty statement" : message));
    }
    // `tail` points past the first statement. Anything but blanks and semicolons after it refuses
    // the call, so "DELETE FROM t; DROP TABLE t" runs nothing.
    const std::string_view rest(tail, static_cast<std::size_t>(sql.data() + sql.size() - tail));
    if (rest.find_first_not_of(" \t\r\n;") != std::string_view::npos) {
        sqlite3_finalize(stmt);
        return TStatus::Error("more than one statement");
    }
    TStatus st = Bind(stmt, params);
    int rc = SQLITE_ROW;
    // A failed bind skips stepping; rows are gathered until the step is no longer SQLITE_ROW.
    while (st && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::vector<TDbValue> row;
        for (int c = 0, n = sqlite3_column_count(stmt); c < n; ++c)
            row.push_back(ColumnValue(stmt, c));
        rows.push_back(std::move(row));
    }
    // Any end but SQLITE_DONE (busy, interrupt, constraint) becomes the error, and a corruption
    // code is noted.
    if (st && rc != SQLITE_DONE) {
        st = TStatus::Error(sqlite3_errmsg(db_));
        NoteError();
    }
    sqlite3_finalize(stmt);
    return st;
}

TStatus TDatabase::Exec(std::string_view sql, const std::vector<TDbValue>& params) {
    std::vector<std::vector<TDbValue>> rows;
    // Rows are gathered and dropped; the caller wants only the status.
    return Query(sql, params, rows);
}

TStatus TDatabase::ExecScript(std::string_view sql) {
    if (!db_) return TStatus::Error("database not open");
    char* error = nullptr;
    std::string text(sql);
    // sqlite3_exec runs every statement in the text in turn. This path is for the program's own
    // schema script and binds no parameters.
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        NoteError();
        std::string message = error ? error : "script failed";
        // The message sqlite3_exec allocates must be freed with sqlite3_free.
        sqlite3_free(error);
        return TStatus::Error(message);
    }
    return {};
}

namespace {

// The tables a downloaded script may write: the lottery data, not the
// user's own records (filter models) nor SQLite's.
bool IsLotteryTable(const char* table) {
    // Compared without regard to case, as SQL names are.
    static constexpr const char* kTables[] = {"FL_Issue",       "FL_Player", "FL_MediaCommend", "FL_Bet310",
                                              "FT_FixtureDesk", "FT_Teams",  "FT_MatchType"};
    if (!table) return false;
    for (const char* t : kTables)
        if (sqlite3_stricmp(table, t) == 0) return true;
    return false;
}

// Functions a downloaded statement may call: the Jet ones and plain text,
// number and date functions; nothing that makes large values (printf,
// zeroblob, randomblob, replace, char), formats or loads code.
bool IsScriptFunction(const char* name) {
    static constexpr const char* kFunctions[] = {
        "len",    "cstr",  "cdate", "datediff", "now",   "abs",   "coalesce", "ifnull",    "iif",      "nullif",
        "length", "lower", "upper", "trim",     "ltrim", "rtrim", "substr",   "substring", "instr",    "round",
        "max",    "min",   "like",  "glob",     "date",  "time",  "datetime", "julianday", "strftime", "typeof"};
    if (!name) return false;
    for (const char* f : kFunctions)
        if (sqlite3_stricmp(name, f) == 0) return true;
    return false;
}

int ScriptAuthorizer(void*, int action, const char* arg1, const char* arg2, const char*, const char*) {
    switch (action) {
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
    case SQLITE_READ:
        // Reads and writes of any other table, sqlite_master included, are denied, so a script
        // cannot reach the user's own tables.
        return IsLotteryTable(arg1) ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_PRAGMA:
        // Our own size check reads page_count; a script line is never a pragma (ExecScriptStatement).
        return arg1 && sqlite3_stricmp(arg1, "page_count") == 0 && !arg2 ? SQLITE_OK : SQLITE_DENY;
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
    case SQLITE_TRANSACTION:
    case SQLITE_SAVEPOINT:
    case SQLITE_RECURSIVE:
    // Data statements only: a script must not leave a table, index, view or
    // trigger behind (a trigger would run on the program's own later writes).
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TEMP_INDEX:
    case SQLITE_CREATE_TEMP_TABLE:
    case SQLITE_CREATE_TEMP_TRIGGER:
    case SQLITE_CREATE_TEMP_VIEW:
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_VTABLE:
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_INDEX:
    case SQLITE_DROP_TEMP_TABLE:
    case SQLITE_DROP_TEMP_TRIGGER:
    case SQLITE_DROP_TEMP_VIEW:
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_VTABLE:
    case SQLITE_ALTER_TABLE:
    case SQLITE_REINDEX:
    case SQLITE_ANALYZE:
        return SQLITE_DENY;
    case SQLITE_FUNCTION:
        // For SQLITE_FUNCTION the function name arrives in the second argument, the first being
        // null.
        return IsScriptFunction(arg2) ? SQLITE_OK : SQLITE_DENY;
    default:
        // Actions not listed, such as SELECT inside an allowed statement, pass.
        return SQLITE_OK;
    }
}

// SetScriptGuard calls this every 1000 virtual-machine steps, hence the +1000. A nonzero return
// interrupts the statement with SQLITE_INTERRUPT.
template <typename TSteps> int CountSteps(void* self) {
    auto* steps = static_cast<TSteps*>(self);
    steps->Count += 1000;
    return steps->Count > steps->Budget ? 1 : 0;
}

// A control character (C0 but tab, DEL, C1) anywhere in a statement: it
// would end up in a stored name and act on whatever terminal prints it.
bool HasControlCharacter(std::string_view sql) {
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const auto c = static_cast<unsigned char>(sql[i]);
        // Tab is the only C0 character allowed; CR and LF are refused too.
        if ((c < 0x20 && c != '\t') || c == 0x7F) return true;
        // C1 controls U+0080 to U+009F are encoded in UTF-8 as C2 80 to C2 9F.
        if (c == 0xC2 && i + 1 < sql.size() && static_cast<unsigned char>(sql[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(sql[i + 1]) <= 0x9F)
            return true;
    }
    return false;
}

// The first word of a statement, whether a query hides in it and whether it
// holds a binary literal (X'..', which can carry any byte), outside quotes.
void ScanStatement(std::string_view sql, std::string& first, bool& query, bool& blob) {
    first.clear();
    query = blob = false;
    for (std::size_t i = 0; i < sql.size();) {
        const char c = sql[i];
        // Quoted text and bracketed names are skipped whole, so words inside literals never count.
        // An unclosed quote runs to the end and ends the scan.
        if (c == '\'' || c == '"' || c == '`' || c == '[') {
            const char close = c == '[' ? ']' : c;
            std::size_t j = i + 1;
            while (j < sql.size() && sql[j] != close)
                ++j;
            i = j + 1;
            continue;
        }
        const auto letter = [](char x) { return (x >= 'A' && x <= 'Z') || (x >= 'a' && x <= 'z') || x == '_'; };
        if (letter(c)) {
            std::size_t j = i;
            while (j < sql.size() && (letter(sql[j]) || (sql[j] >= '0' && sql[j] <= '9')))
                ++j;
            // Compared without a copy: this runs for every word of every line of a large file.
            const std::string_view word = sql.substr(i, j - i);
            const auto is = [word](std::string_view lower) {
                return word.size() == lower.size() && std::equal(word.begin(), word.end(), lower.begin(),
                                                                 [](char a, char b) { return (a | 0x20) == b; });
            };
            // The first word outside quotes, in lower case: "INSERT INTO t ..." gives "insert".
            if (first.empty()) first = AsciiLower(word);
            // SELECT or WITH anywhere outside quotes marks a query, so "INSERT INTO t SELECT ..."
            // is refused.
            if (is("select") || is("with")) query = true;
            // The word x directly followed by a quote opens a blob literal.
            if (is("x") && j < sql.size() && sql[j] == '\'') blob = true;
            i = j;
            continue;
        }
        // Every other byte (operators, digits, blanks) is stepped over one at a time.
        ++i;
    }
}

} // namespace

void TDatabase::SetScriptGuard(bool on) {
    if (!db_) return;
    // While the guard is on, a string or blob is held to 1,000,000 bytes, a statement to 1,000,000
    // bytes and a LIKE pattern to 200.
    static constexpr int kLimits[3] = {SQLITE_LIMIT_LENGTH, SQLITE_LIMIT_SQL_LENGTH, SQLITE_LIMIT_LIKE_PATTERN_LENGTH};
    static constexpr int kGuarded[3] = {1'000'000, 1'000'000, 200};
    if (on) {
        // Prepared once per connection and then reused; SizeBytes returns -1 until this has run.
        if (!pageCount_) {
            // The page-count statement and the page-size read happen before the authorizer is
            // installed below, so neither is checked by it.
            sqlite3_prepare_v2(db_, "PRAGMA page_count", -1, &pageCount_, nullptr);
            std::vector<std::vector<TDbValue>> rows;
            if (Query("PRAGMA page_size", {}, rows) && !rows.empty() && !rows[0].empty())
                if (const auto* n = std::get_if<std::int64_t>(&rows[0][0])) pageSize_ = *n;
        }
        for (int i = 0; i < 3; ++i)
            oldLimits_[i] = sqlite3_limit(db_, kLimits[i], kGuarded[i]);
        sqlite3_progress_handler(db_, 1000, CountSteps<TSteps>, &steps_);
        sqlite3_set_authorizer(db_, ScriptAuthorizer, nullptr);
    } else {
        // The authorizer comes off first, so the statements after the guard (COMMIT, ROLLBACK) are
        // allowed again.
        sqlite3_set_authorizer(db_, nullptr, nullptr);
        sqlite3_progress_handler(db_, 0, nullptr, nullptr);
        for (int i = 0; i < 3; ++i)
            if (oldLimits_[i] > 0) sqlite3_limit(db_, kLimits[i], oldLimits_[i]);
    }
}

TDatabase::TScriptOutcome TDatabase::ExecScriptStatement(std::string_view sql, std::string& why) {
    why.clear();
    std::string first;
    bool query = false, blob = false;
    ScanStatement(sql, first, query, blob);
    // The first word decides the kind. A line starting with REPLACE, SELECT or a comment fails
    // here without running.
    if (first != "insert" && first != "update" && first != "delete") {
        why = "只能执行 INSERT、UPDATE 或 DELETE 语句";
        return TScriptOutcome::Failed;
    }
    if (query) {
        why = "语句中不能含有查询（SELECT、WITH）";
        return TScriptOutcome::Failed;
    }
    if (blob || HasControlCharacter(sql)) {
        why = "语句中不能含有控制字符或二进制数据";
        return TScriptOutcome::Failed;
    }
    // The step count restarts for each line, so the budget holds per statement, not per script.
    steps_.Count = 0;
    TStatus st = Exec(sql);
    if (st) return TScriptOutcome::Ran;
    why = PrintableText(st.Message()); // it may quote the statement, which came from outside
    const int code = sqlite3_extended_errcode(db_);
    // The progress handler stopped the statement. Such a line is treated as fatal, and the caller
    // refuses the whole file.
    if (code == SQLITE_INTERRUPT || steps_.Count > steps_.Budget) {
        why = "语句执行超过 " + std::to_string(steps_.Budget) + " 步（可能是无限循环），已中止";
        return TScriptOutcome::Aborted;
    }
    // Extended codes are masked to their primary code, so every IOERR or CORRUPT variant is
    // caught.
    switch (code & 0xFF) {
    case SQLITE_FULL:
        why = "磁盘已满（" + why + "）";
        return TScriptOutcome::Unavailable;
    case SQLITE_READONLY:
        why = "数据库文件只读（" + why + "）";
        return TScriptOutcome::Unavailable;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        why = kDatabaseBusy;
        return TScriptOutcome::Unavailable;
    case SQLITE_IOERR:
    case SQLITE_NOMEM:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
        return TScriptOutcome::Aborted;
    default:
        break;
    }
    // Whatever the error, a transaction SQLite has ended cannot go on: the
    // lines after it would run and be stored one by one.
    if (sqlite3_get_autocommit(db_)) return TScriptOutcome::Aborted;
    // Full extended codes are compared. A duplicate key on INSERT means the row is there already,
    // so running an update again is harmless; the same conflict on UPDATE is a failure.
    if (first == "insert" && (code == SQLITE_CONSTRAINT_PRIMARYKEY || code == SQLITE_CONSTRAINT_UNIQUE))
        return TScriptOutcome::Existing;
    return TScriptOutcome::Failed;
}

std::string TDatabase::FileName() const {
    // Returns "" when the connection is closed or SQLite gives no file name.
    const char* file = db_ ? sqlite3_db_filename(db_, "main") : nullptr;
    return file ? file : "";
}

std::int64_t TDatabase::SizeBytes() {
    if (!db_ || !pageCount_) return -1;
    std::int64_t pages = -1;
    // If the step yields no row, `pages` stays -1 and the result is -1.
    if (sqlite3_step(pageCount_) == SQLITE_ROW) pages = sqlite3_column_int64(pageCount_, 0);
    // Reset so that the next call runs the statement again rather than ending at SQLITE_DONE.
    sqlite3_reset(pageCount_);
    // Pages times page size: 1000 pages of 4096 bytes give 4,096,000.
    return pages < 0 ? -1 : pages * pageSize_;
}

TTransaction::TTransaction(TDatabase& db) : db_(db) {
    // A read-only connection is refused before BEGIN, with the file name in the message.
    if (db.ReadOnly()) {
        const char* file = sqlite3_db_filename(db.Handle(), "main");
        begun_ = TStatus::Error(std::string("数据库文件只读：") + (file ? file : ""), TErrorKind::Database);
        return;
    }
    // IMMEDIATE takes the write lock at once, so a busy database shows up here and not at the
    // first write of a script.
    begun_ = db.Exec("BEGIN IMMEDIATE");
    if (!begun_ && db.Handle()) {
        const int code = sqlite3_errcode(db.Handle()) & 0xFF;
        // Busy and locked become the common busy message; read-only keeps SQLite's text after a
        // prefix.
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED) begun_ = TStatus::Error(kDatabaseBusy, TErrorKind::Database);
        if (code == SQLITE_READONLY)
            begun_ = TStatus::Error("数据库文件只读：" + begun_.Message(), TErrorKind::Database);
    }
    // The destructor rolls back only what actually began.
    open_ = begun_.Ok();
}

TTransaction::~TTransaction() {
    // The status is ignored; there is nothing more to do if the rollback fails.
    if (open_) (void)db_.Exec("ROLLBACK");
}

TStatus TTransaction::Commit() {
    // A transaction that never began reports why, again.
    if (!begun_) return begun_;
    if (!open_) return TStatus::Error("transaction already ended");
    TStatus st = db_.Exec("COMMIT");
    if (st) {
        open_ = false;
        return st;
    }
    // The error code is read before the ROLLBACK below, which would replace it.
    const int code = sqlite3_errcode(db_.Handle()) & 0xFF;
    // A COMMIT that fails may leave the transaction open: end it here.
    if (sqlite3_get_autocommit(db_.Handle()) == 0) (void)db_.Exec("ROLLBACK");
    open_ = false;
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) return TStatus::Error(kDatabaseBusy, TErrorKind::Database);
    // Disk full, read-only and I/O errors are Database errors; every other failed commit is an Io
    // error.
    const bool whole = code == SQLITE_FULL || code == SQLITE_READONLY || code == SQLITE_IOERR;
    return TStatus::Error("cannot commit: " + st.Message(), whole ? TErrorKind::Database : TErrorKind::Io);
}

std::int64_t TDatabase::LastInsertId() const {
    return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}
int TDatabase::Changes() const {
    return db_ ? sqlite3_changes(db_) : 0;
}

double TDatabase::NowDayNumber() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // Local time: the civil date gives the whole day, and the seconds of the day over 86400 give
    // the fraction.
    return static_cast<double>(DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday)) +
           (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
}

bool TDatabase::ParseDate(std::string_view text, double& dayNumber) {
    text = TrimView(text);
    int y = 0, m = 0, d = 0, hh = 0, mm = 0, ss = 0;
    char sep1 = 0, sep2 = 0;
    std::string s(text);
    int consumed = 0;
    // %n stores how many bytes were read and is not counted in the return value, which must be 5.
    // Fields may be short: "2024-3-5" reads as 2024, 3, 5.
    if (std::sscanf(s.c_str(), "%4d%c%2d%c%2d%n", &y, &sep1, &m, &sep2, &d, &consumed) != 5) return false;
    // Both separators must be the same: "2024-03/05" is refused.
    if (!((sep1 == '-' && sep2 == '-') || (sep1 == '/' && sep2 == '/'))) return false;
    // Years before 1900 are refused, as are months and days outside 1 to 12 and 1 to 31.
    if (y < 1900 || m < 1 || m > 12 || d < 1 || d > 31) return false;
    std::string rest(TrimView(std::string_view(s).substr(static_cast<std::size_t>(consumed))));
    if (!rest.empty()) {
        // Seconds are optional: "12:30" reads as 12:30:00, but an hour alone or anything
        // unparsable is refused.
        int n = std::sscanf(rest.c_str(), "%2d:%2d:%2d", &hh, &mm, &ss);
        if (n < 2 || hh > 23 || mm > 59 || ss > 59) return false;
    }
    // "1970-01-01 12:00" gives 25569 + 43200/86400 = 25569.5.
    dayNumber = static_cast<double>(DaysFromCivil(y, m, d)) + (hh * 3600 + mm * 60 + ss) / 86400.0;
    return true;
}

std::string TDatabase::FormatDate(double dayNumber) {
    int y, m, d;
    // The floor drops the time of day and moves a negative fraction to the day before.
    CivilFromDays(static_cast<long>(std::floor(dayNumber)), y, m, d);
    char buf[16];
    // Only the date is written, as YYYY-MM-DD; any time of day is lost.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
}

} // namespace qdg
