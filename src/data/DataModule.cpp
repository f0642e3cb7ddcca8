/*
 * TdmLottery wraps the one TDatabase connection. It checks a file is a lottery database before
 * adding the schema, runs downloaded Jet-dialect scripts, and gives typed single-value reads.
 * Scripts flow from RunScript (a vector) or RunScriptFile (a line reader) into RunScriptLines
 * through a line callback. That function translates each line with TranslateJet and runs it
 * through TDatabase::ExecScriptStatement inside one transaction, with the script guard on.
 * ExecSQLList and ExecSQLFile reduce the result to Stored(). Every query helper goes through
 * QueryRows to TDatabase::Query, and the Value* helpers turn TDbValue alternatives into numbers or
 * text.
 */
#include "data/DataModule.h"

#include "core/Encoding.h"
#include "core/FileSystem.h"
#include "core/TextUtil.h"
#include "data/JetSql.h"
#include "data/Schema.h"

#include <cstdio>

namespace qdg {

TStatus TdmLottery::OpenDatabase(const std::string& fileName) {
    if (TStatus st = db_.Open(fileName); !st) return st;
    // Another program's database gets no lottery tables added to it.
    std::vector<std::vector<TDbValue>> rows;
    // Two numbers: all tables, and tables named FL_Issue. A new, empty file gives 0 and NULL,
    // which ValueInt reads as 0.
    if (TStatus read =
            db_.Query("SELECT COUNT(*), SUM(name = 'FL_Issue') FROM sqlite_master WHERE type = 'table'", {}, rows);
        !read) {
        // The handle is closed on refusal so later operations fail instead of writing to the
        // foreign file.
        db_.Close();
        return TStatus::Format("不是彩票数据库：" + fileName + "（" + read.Message() + "）");
    }
    // Refused only when the file has tables but no FL_Issue. A file with 5 tables and no FL_Issue
    // is refused; an empty file (0 tables) gets the schema.
    if (!rows.empty() && rows[0].size() == 2 && ValueInt(rows[0][0]) > 0 && ValueInt(rows[0][1]) == 0) {
        db_.Close();
        return TStatus::Format("不是彩票数据库：" + fileName);
    }
    // The schema script runs on every successful open, and its failure becomes the result of the
    // open.
    return db_.ExecScript(kLotterySchema);
}

TStatus TdmLottery::OpenExisting(const std::string& fileName, bool readOnly) {
    // A read-only open goes through TDatabase::OpenReadOnly and, below, skips the schema script.
    if (TStatus st = readOnly ? db_.OpenReadOnly(fileName) : db_.Open(fileName); !st) return st;
    std::vector<std::vector<TDbValue>> rows;
    const TStatus read =
        db_.Query("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = 'FL_Issue'", {}, rows);
    if (!read) {
        db_.Close();
        return TStatus::Format("不是彩票数据库：" + fileName + "（" + read.Message() + "）");
    }
    // Exactly one FL_Issue table is required; an empty file is refused here, unlike in
    // OpenDatabase.
    if (rows.empty() || rows[0].empty() || ValueInt(rows[0][0]) != 1) {
        db_.Close();
        return TStatus::Format("不是彩票数据库：" + fileName);
    }
    return readOnly ? TStatus() : db_.ExecScript(kLotterySchema);
}

TStatus TdmLottery::ExecSQL(const std::string& statement) {
    // A statement of blanks only is refused before translation.
    if (TrimView(statement).empty()) return TStatus::Format("empty statement");
    std::optional<std::string> sql = TranslateJet(statement);
    if (!sql) return TStatus::Format("cannot translate: " + statement);
    return db_.Exec(*sql);
}

TdmLottery::TScriptResult TdmLottery::RunScript(const std::vector<std::string>& lines) {
    std::size_t next = 0;
    // The callback hands out the vector's lines in order and returns false after the last one.
    return RunScriptLines([&](std::string& line) {
        if (next == lines.size()) return false;
        line = lines[next++];
        return true;
    });
}

TdmLottery::TScriptResult TdmLottery::RunScriptLines(const std::function<bool(std::string& line)>& next,
                                                     std::uint64_t growthBudget) {
    TScriptResult result;
    if (!db_.IsOpen()) {
        result.Committed = TStatus::Error("database not open");
        return result;
    }
    // The transaction is begun before the guard is set, because the guard's authorizer denies
    // transaction statements. Its destructor rolls back unless Commit succeeded, so every early
    // return below discards all lines.
    TTransaction transaction(db_);
    if (!transaction.Begun()) {
        // Begun() carries the busy or read-only message worked out when BEGIN failed.
        result.Committed = transaction.Begun();
        return result;
    }
    db_.SetScriptGuard(true);
    // -1 when the page-count statement could not be prepared; the growth check below is then
    // skipped.
    const std::int64_t startSize = db_.SizeBytes();
    std::string text, why;
    // `number` counts every line read, skipped ones too, so reported numbers match the lines of
    // the file.
    for (int number = 1; next(text); ++number) {
        std::string_view line = TrimView(text);
        if (line.empty()) continue;
        const char c = line[0];
        // Lines not starting with an ASCII letter (blank, comment or punctuation lines) are
        // skipped without being counted as failures.
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) continue;
        std::optional<std::string> sql = TranslateJet(line);
        const TDatabase::TScriptOutcome outcome =
            sql ? db_.ExecScriptStatement(*sql, why) : (why = "cannot translate", TDatabase::TScriptOutcome::Failed);
        if (outcome == TDatabase::TScriptOutcome::Ran) {
            ++result.Ran;
        } else if (outcome == TDatabase::TScriptOutcome::Existing) {
            ++result.Existing;
        } else if (outcome == TDatabase::TScriptOutcome::Aborted || outcome == TDatabase::TScriptOutcome::Unavailable) {
            // SQLite has rolled the transaction back: the file is refused whole.
            db_.SetScriptGuard(false);
            // Unavailable (disk full, read-only, busy) is reported as a Database error, Aborted as
            // a Format error of the script.
            const bool whole = outcome == TDatabase::TScriptOutcome::Unavailable;
            result.Committed =
                TStatus::Error("对不起，第 " + std::to_string(number) + " 行：" + why + "，整个文件未执行。",
                               whole ? TErrorKind::Database : TErrorKind::Format);
            // Nothing was stored, so the counts are zeroed.
            result.Ran = result.Existing = 0;
            result.Failed.clear();
            return result;
        } else {
            // An ordinary failed line is recorded and the script goes on within the same
            // transaction.
            result.Failed.emplace_back(number, why);
        }
        if (growthBudget > 0 && startSize >= 0) {
            const std::int64_t size = db_.SizeBytes();
            // The growth is measured from the size before the first line. With a 10 MB budget and
            // a start at 50 MB, reaching 61 MB refuses the whole file.
            if (size >= 0 && static_cast<std::uint64_t>(size - startSize) > growthBudget) {
                db_.SetScriptGuard(false);
                result.Committed = TStatus::Format("对不起，第 " + std::to_string(number) +
                                                   " 行之后数据库的增长超过了数据文件应有的大小，整个文件未执行。");
                result.Ran = result.Existing = 0;
                // The guard is already off, so the destructor's ROLLBACK is allowed.
                return result; // the transaction rolls back
            }
        }
    }
    // The guard comes off before COMMIT, which the authorizer would deny.
    db_.SetScriptGuard(false);
    // Committed even when some lines failed; only a failed commit makes Stored() 0.
    result.Committed = transaction.Commit();
    return result;
}

int TdmLottery::ExecSQLList(const std::vector<std::string>& lines) {
    // Stored() is Ran only when the commit succeeded, else 0.
    return RunScript(lines).Stored();
}

TdmLottery::TScriptResult TdmLottery::RunScriptFile(const std::string& fileName) {
    // Read a line at a time: scripts run to tens of megabytes.
    TLineReader in(fileName);
    if (!in.IsOpen()) {
        TScriptResult none;
        // A file that cannot be opened leaves Ran at 0, so ExecSQLFile returns 0.
        none.Committed = TStatus::NotFound("cannot open " + fileName);
        return none;
    }
    return RunScriptLines([&](std::string& line) { return in.Next(line); });
}

int TdmLottery::ExecSQLFile(const std::string& fileName) {
    return RunScriptFile(fileName).Stored();
}

TStatus TdmLottery::Exec(const std::string& sql, const std::vector<TDbValue>& params) {
    return db_.Exec(sql, params);
}

TStatus TdmLottery::QueryRows(const std::string& sql, const std::vector<TDbValue>& params,
                              std::vector<std::vector<TDbValue>>& rows) {
    return db_.Query(sql, params, rows);
}

std::vector<std::vector<TDbValue>> TdmLottery::QueryList(const std::string& sql, const std::vector<TDbValue>& params) {
    std::vector<std::vector<TDbValue>> rows;
    // A failed statement gives the same empty list as a query with no rows.
    if (!QueryRows(sql, params, rows)) rows.clear();
    return rows;
}

TDbValue TdmLottery::QueryValue(const std::string& sql, const std::vector<TDbValue>& params) {
    std::vector<std::vector<TDbValue>> rows;
    // A failing statement gives the integer 0, not NULL.
    if (!QueryRows(sql, params, rows) || rows.empty() || rows[0].empty()) return std::int64_t{0};
    return rows[0][0];
}

std::int64_t TdmLottery::QueryInt(const std::string& sql, std::int64_t def, const std::vector<TDbValue>& params) {
    std::vector<std::vector<TDbValue>> rows;
    if (!QueryRows(sql, params, rows) || rows.empty() || rows[0].empty()) return def;
    const TDbValue& v = rows[0][0];
    if (const auto* n = std::get_if<std::int64_t>(&v)) return *n;
    // A real value is truncated toward zero: 2.9 gives 2.
    if (const auto* f = std::get_if<double>(&v)) return static_cast<std::int64_t>(*f);
    if (const auto* s = std::get_if<std::string>(&v)) {
        std::int32_t x;
        // Text must parse whole as a 32-bit integer: "12abc" or "3000000000" gives `def`. NULL
        // falls through to `def` below.
        return TryParseInt(*s, x) ? x : def;
    }
    return def;
}

std::string TdmLottery::QueryStr(const std::string& sql, const std::string& def, const std::vector<TDbValue>& params) {
    std::vector<std::vector<TDbValue>> rows;
    if (!QueryRows(sql, params, rows) || rows.empty() || rows[0].empty()) return def;
    // NULL gives `def`, but an empty text value comes back as "".
    if (std::holds_alternative<std::monostate>(rows[0][0])) return def;
    return ValueText(rows[0][0]);
}

double TdmLottery::QueryFloat(const std::string& sql, double def, const std::vector<TDbValue>& params) {
    std::vector<std::vector<TDbValue>> rows;
    if (!QueryRows(sql, params, rows) || rows.empty() || rows[0].empty()) return def;
    const TDbValue& v = rows[0][0];
    if (const auto* n = std::get_if<std::int64_t>(&v)) return static_cast<double>(*n);
    // Text and NULL give `def`; unlike QueryInt, numeric text is not parsed.
    if (const auto* f = std::get_if<double>(&v)) return *f;
    return def;
}

bool TdmLottery::QueryIsEmpty(const std::string& sql, const std::vector<TDbValue>& params) {
    std::vector<std::vector<TDbValue>> rows;
    // A failing statement counts as empty.
    return !QueryRows(sql, params, rows) || rows.empty();
}

std::string TdmLottery::QueryColumn(const std::string& sql, const std::string& separator, bool trim, TStatus* status,
                                    const std::vector<TDbValue>& params) {
    std::vector<std::vector<TDbValue>> rows;
    TStatus st = db_.Query(sql, params, rows);
    // Written on success too, so the caller sees Ok when nothing failed.
    if (status) *status = st;
    std::string out;
    for (const auto& row : rows) {
        if (row.empty()) continue;
        std::string value = ValueText(row[0]);
        if (trim) value = Trim(value);
        // The separator is added only once `out` holds something. The values "", "a", "" with ","
        // therefore give "a,".
        if (!out.empty()) out += separator;
        out += value;
    }
    return out;
}

std::int64_t TdmLottery::ValueInt(const TDbValue& v) {
    if (const auto* n = std::get_if<std::int64_t>(&v)) return *n;
    // Truncates toward zero; text and NULL give 0.
    if (const auto* f = std::get_if<double>(&v)) return static_cast<std::int64_t>(*f);
    return 0;
}

double TdmLottery::ValueReal(const TDbValue& v) {
    if (const auto* n = std::get_if<std::int64_t>(&v)) return static_cast<double>(*n);
    if (const auto* f = std::get_if<double>(&v)) return *f;
    return 0;
}

std::string TdmLottery::ValueText(const TDbValue& v) {
    if (const auto* n = std::get_if<std::int64_t>(&v)) return std::to_string(*n);
    if (const auto* f = std::get_if<double>(&v)) {
        char buf[40];
        // %.15g drops trailing zeros: 3.0 gives "3", 0.1 gives "0.1".
        std::snprintf(buf, sizeof buf, "%.15g", *f);
        return buf;
    }
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    // NULL gives an empty text.
    return {};
}

} // namespace qdg
