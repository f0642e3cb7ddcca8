#include "data/JetSql.h"

#include "core/TextUtil.h"
#include "data/Database.h"

#include <cctype>
#include <cstdio>

namespace qdg {

namespace {

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string DayText(double day) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", day);
    return buf;
}

// Position of a keyword (whole word, case-insensitive) outside quotes, from `from`.
std::size_t FindKeyword(const std::string& sql, std::string_view word, std::size_t from = 0) {
    const std::string upper = Upper(sql);
    bool quoted = false;
    for (std::size_t i = from; i + word.size() <= sql.size(); ++i) {
        if (sql[i] == '\'') quoted = !quoted;
        if (quoted) continue;
        if (upper.compare(i, word.size(), word) != 0) continue;
        const bool startOk = i == 0 || !(std::isalnum(static_cast<unsigned char>(sql[i - 1])) || sql[i - 1] == '_');
        const std::size_t end = i + word.size();
        const bool endOk =
            end == sql.size() || !(std::isalnum(static_cast<unsigned char>(sql[end])) || sql[end] == '_');
        if (startOk && endOk) return i;
    }
    return std::string::npos;
}

} // namespace

std::optional<std::string> TranslateJet(std::string_view statement) {
    std::string sql(TrimView(statement));
    while (!sql.empty() && sql.back() == ';')
        sql.pop_back();

    // Literals: quoted dates and #dates# become day numbers; quotes must close.
    std::string out;
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '\'') {
            std::size_t j = i + 1;
            std::string text;
            for (;; ++j) {
                if (j >= sql.size()) return std::nullopt;
                if (sql[j] == '\'') {
                    if (j + 1 < sql.size() && sql[j + 1] == '\'') {
                        text += '\'';
                        ++j;
                        continue;
                    }
                    break;
                }
                text += sql[j];
            }
            double day;
            if (TDatabase::ParseDate(text, day) && text.size() >= 8)
                out += DayText(day);
            else
                out.append(sql, i, j - i + 1);
            i = j;
        } else if (c == '#') {
            std::size_t j = sql.find('#', i + 1);
            double day;
            if (j == std::string::npos || !TDatabase::ParseDate(std::string_view(sql).substr(i + 1, j - i - 1), day))
                return std::nullopt;
            out += DayText(day);
            i = j;
        } else {
            out += c;
        }
    }
    sql = out;

    // SELECT TOP n ... -> SELECT ... LIMIT n
    if (std::size_t sel = FindKeyword(sql, "SELECT"); sel != std::string::npos) {
        std::size_t top = FindKeyword(sql, "TOP", sel + 6);
        if (top != std::string::npos && TrimView(std::string_view(sql).substr(sel + 6, top - sel - 6)).empty()) {
            std::size_t numStart = top + 3;
            while (numStart < sql.size() && sql[numStart] == ' ')
                ++numStart;
            std::size_t numEnd = numStart;
            while (numEnd < sql.size() && std::isdigit(static_cast<unsigned char>(sql[numEnd])))
                ++numEnd;
            if (numEnd == numStart) return std::nullopt;
            const std::string count = sql.substr(numStart, numEnd - numStart);
            sql = sql.substr(0, top) + sql.substr(numEnd);
            sql += " LIMIT " + count;
        }
        // SELECT cols INTO t FROM ... -> CREATE TABLE t AS SELECT cols FROM ...
        std::size_t into = FindKeyword(sql, "INTO", sel + 6);
        std::size_t from = FindKeyword(sql, "FROM", sel + 6);
        if (into != std::string::npos && from != std::string::npos && into < from && sel == 0) {
            std::string table(TrimView(std::string_view(sql).substr(into + 4, from - into - 4)));
            if (table.empty()) return std::nullopt;
            sql = "CREATE TABLE " + table + " AS " + sql.substr(0, into) + sql.substr(from);
        }
    }
    return sql;
}

} // namespace qdg
