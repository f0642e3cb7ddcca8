/*
 * Rewrites one Jet-dialect statement as SQLite text in two passes. The first pass copies the
 * statement character by character and replaces date literals with day numbers from DayText. The
 * second pass uses FindKeyword, which skips quoted text, to rewrite TOP and SELECT INTO. Either
 * pass returns empty when it meets text it cannot translate.
 */
#include "data/JetSql.h"

#include "core/TextUtil.h"
#include "data/Database.h"

#include <cctype>
#include <cstdio>

namespace qdg {

namespace {

// "%.17g" keeps enough significant digits for the day number to read back as the same double,
// fraction of a day included; 45000.5 is written "45000.5".
std::string DayText(double day) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", day);
    return buf;
}

bool IsWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Position of a keyword (whole word, ASCII case-insensitive, given in upper
// case) outside quotes, from `from`. Runs on every line of a downloaded file:
// no copy of the line.
std::size_t FindKeyword(const std::string& sql, std::string_view word, std::size_t from = 0) {
    // Each single quote flips the state, so a doubled quote inside a literal flips it twice and
    // leaves it unchanged.
    bool quoted = false;
    for (std::size_t i = from; i + word.size() <= sql.size(); ++i) {
        if (sql[i] == '\'') quoted = !quoted;
        // Clearing bit 0x20 folds ASCII lower-case letters to upper case, which is why `word` must
        // be given in upper case.
        if (quoted || (sql[i] & ~0x20) != word[0]) continue;
        // The characters before and after the match must not be letters, digits or underscores, so
        // "SELECT" is not found inside "SELECTED".
        if (i > 0 && IsWordChar(sql[i - 1])) continue;
        const std::size_t end = i + word.size();
        if (end < sql.size() && IsWordChar(sql[end])) continue;
        bool same = true;
        for (std::size_t k = 1; same && k < word.size(); ++k)
            same = (sql[i + k] & ~0x20) == word[k];
        if (same) return i;
    }
    return std::string::npos;
}

} // namespace

std::optional<std::string> TranslateJet(std::string_view statement) {
    std::string_view in = TrimView(statement);
    while (!in.empty() && in.back() == ';')
        in.remove_suffix(1);

    // Literals: quoted dates and #dates# become day numbers; quotes must close.
    std::string sql;
    sql.reserve(in.size() + 16);
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        if (c == '\'') {
            std::size_t j = i + 1;
            bool doubled = false;
            for (;; ++j) {
                // A quote with no closing partner makes the whole statement untranslatable.
                if (j >= in.size()) return std::nullopt;
                if (in[j] != '\'') continue;
                if (j + 1 < in.size() && in[j + 1] == '\'') {
                    doubled = true;
                    ++j;
                    continue;
                }
                break;
            }
            // The literal's text without its quotes: '2024-01-05' is emitted as a bare day number,
            // while 'Smith' or a literal holding a doubled quote is copied with its quotes.
            const std::string_view raw = in.substr(i + 1, j - i - 1);
            double day;
            // Only a literal of date length is parsed; most are names and codes.
            if (raw.size() >= 8 && !doubled && TDatabase::ParseDate(raw, day))
                sql += DayText(day);
            else
                sql.append(in, i, j - i + 1);
            i = j;
        } else if (c == '#') {
            const std::size_t j = in.find('#', i + 1);
            double day;
            // Unlike a quoted literal, #...# must hold a date; a missing closing # or an
            // unreadable date fails the statement.
            if (j == std::string_view::npos || !TDatabase::ParseDate(in.substr(i + 1, j - i - 1), day))
                return std::nullopt;
            sql += DayText(day);
            i = j;
        } else {
            sql += c;
        }
    }

    // SELECT TOP n ... -> SELECT ... LIMIT n
    if (std::size_t sel = FindKeyword(sql, "SELECT"); sel != std::string::npos) {
        std::size_t top = FindKeyword(sql, "TOP", sel + 6);
        // TOP counts only when nothing but spaces stands between SELECT and it.
        if (top != std::string::npos && TrimView(std::string_view(sql).substr(sel + 6, top - sel - 6)).empty()) {
            std::size_t numStart = top + 3;
            while (numStart < sql.size() && sql[numStart] == ' ')
                ++numStart;
            std::size_t numEnd = numStart;
            while (numEnd < sql.size() && std::isdigit(static_cast<unsigned char>(sql[numEnd])))
                ++numEnd;
            if (numEnd == numStart) return std::nullopt;
            const std::string count = sql.substr(numStart, numEnd - numStart);
            // "SELECT TOP 5 * FROM t" keeps "SELECT " and " * FROM t", then gains " LIMIT 5":
            // "SELECT  * FROM t LIMIT 5".
            sql = sql.substr(0, top) + sql.substr(numEnd);
            sql += " LIMIT " + count;
        }
        // SELECT cols INTO t FROM ... -> CREATE TABLE t AS SELECT cols FROM ...
        std::size_t into = FindKeyword(sql, "INTO", sel + 6);
        std::size_t from = FindKeyword(sql, "FROM", sel + 6);
        // Only a statement that starts with SELECT and has INTO before FROM is rewritten: "SELECT
        // a INTO t FROM s" becomes "CREATE TABLE t AS SELECT a FROM s". A LIMIT added above stays
        // at the end.
        if (into != std::string::npos && from != std::string::npos && into < from && sel == 0) {
            std::string table(TrimView(std::string_view(sql).substr(into + 4, from - into - 4)));
            if (table.empty()) return std::nullopt;
            sql = "CREATE TABLE " + table + " AS " + sql.substr(0, into) + sql.substr(from);
        }
    }
    return sql;
}

} // namespace qdg
