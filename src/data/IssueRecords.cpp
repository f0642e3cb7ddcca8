/*
 * TIssueRecords keeps lottery issues in FL_Issue, with their fixtures in FL_Player, their media
 * tips in FL_MediaCommend, and their odds saved through TLotFixtures. Every edit first passes
 * Check, which validates the text fields into a TLotIssueInfo before a bound statement is built
 * and run. An import decodes a GB18030 file, parses and checks every record before writing, and
 * then inserts only new issues in one transaction. An export writes the same two-space record
 * layout back, oldest issue first, and an issue's deletion removes its fixtures in the same
 * transaction.
 */
#include "data/IssueRecords.h"

#include "core/AChipFunc.h"
#include "core/Encoding.h"
#include "core/TextUtil.h"

#include <algorithm>
#include <cstdio>

namespace qdg {

namespace {

// Both InsertStatement and Issues rely on this column order; Issues reads r[0] to r[7] by it.
constexpr const char* kIssueColumns = "LotIssue, EndTime, Result, Sale, Count1, Bonus1, Count2, Bonus2";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD, what an undecodable byte became

bool IsWholeNumber(std::string_view text, std::int32_t& value) {
    return TryParseInt(TrimView(text), value);
}

// Amounts and counts: whole numbers from 0 to 2147483647, each refusal named.
TStatus NumberField(std::string_view text, const char* field, std::int32_t& value) {
    // The checks run in this order so each refusal gets its own message. "-5" and even "-0" are
    // refused as negative before parsing. "3000000000" is all digits but does not fit, so it is
    // too large. "12a" is not a whole number.
    const std::string_view t = TrimView(text);
    const bool negative = !t.empty() && t[0] == '-';
    const std::string_view digits = negative ? t.substr(1) : t;
    const bool allDigits = !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
    if (allDigits && negative) return TStatus::Format(std::string("对不起，") + field + "不能为负数！");
    if (IsWholeNumber(text, value)) return {};
    if (allDigits) return TStatus::Format(std::string("对不起，") + field + "太大，不能超过 2147483647！");
    return TStatus::Format(std::string("对不起，") + field + "必须为一整数！");
}

// "a  b  c": fields at every pair of spaces, left to right; a third space
// stays at the start of the next field.
std::vector<std::string> SplitRecord(std::string_view line) {
    // "1  2026-01-03  0123" splits into three fields, and "a   b" into "a" and " b". Blank fields
    // become "0", and short lines are padded to 12 fields so callers can index f[0] to f[7].
    // Longer lines keep all their fields, so the caller can refuse them.
    std::vector<std::string> fields;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t at = line.find("  ", pos);
        fields.emplace_back(line.substr(pos, at == std::string_view::npos ? std::string_view::npos : at - pos));
        if (at == std::string_view::npos) break;
        pos = at + 2;
    }
    for (std::string& f : fields)
        if (TrimView(f).empty()) f = "0";
    if (fields.size() < 12) fields.resize(12, "0");
    return fields;
}

// A date the calendar has: 2026-02-30 is refused, not moved to March.
bool ParseStrictDate(std::string_view text, double& day) {
    // The date part is the text before the first space, with - or / as separators. The day it
    // parsed to must format back to the same YYYY-MM-DD as the typed numbers, so 2026-02-30 fails
    // because its day formats otherwise.
    if (!TDatabase::ParseDate(text, day)) return false;
    int y = 0, m = 0, d = 0;
    const std::string date(text.substr(0, text.find(' ')));
    if (std::sscanf(date.c_str(), "%d%*[-/]%d%*[-/]%d", &y, &m, &d) != 3) return false;
    char expected[16];
    std::snprintf(expected, sizeof expected, "%04d-%02d-%02d", y, m, d);
    return TDatabase::FormatDate(day) == expected;
}

std::string Number(std::int64_t v) {
    return std::to_string(v);
}

} // namespace

// The issue must be 1 to 16 digits. The result must be empty, or 8 characters from 0-3, * and #.
// On a refusal, row holds only the fields set so far.
TStatus TIssueRecords::Check(const TIssueEdit& edit, TLotIssueInfo& row) {
    const std::string_view issue = TrimView(edit.Issue);
    if (issue.empty() || issue.size() > 16 || issue.find_first_not_of("0123456789") != std::string_view::npos)
        return TStatus::Format("对不起，彩票期号必须由数字组成！");
    row.Issue = std::string(issue);
    if (!ParseStrictDate(TrimView(edit.Date), row.EndTime))
        return TStatus::Format("对不起，截止日期“" + edit.Date + "”不是有效的日期！");
    const std::string_view result = TrimView(edit.Result);
    if (!result.empty() && (result.size() != 8 || result.find_first_not_of("0123*#") != std::string_view::npos))
        return TStatus::Format("对不起，开奖结果必须为8个号码（0～3，或*、#）！");
    row.Result = std::string(result);
    // Each text is paired with its message name and its destination. The first refusal returns, so
    // later numbers are neither checked nor set.
    for (const auto& [text, field, value] :
         {std::tuple{&edit.Sale, "销售金额", &row.Sale}, std::tuple{&edit.Count1, "一等奖个数", &row.Count1},
          std::tuple{&edit.Bonus1, "一等奖金", &row.Bonus1}, std::tuple{&edit.Count2, "二等奖个数", &row.Count2},
          std::tuple{&edit.Bonus2, "二等奖金", &row.Bonus2}})
        if (TStatus st = NumberField(*text, field, *value); !st) return st;
    return {};
}

TBoundStatement TIssueRecords::InsertStatement(const TLotIssueInfo& row) {
    return {std::string("INSERT INTO FL_Issue(") + kIssueColumns + ") VALUES(?, ?, ?, ?, ?, ?, ?, ?)",
            {row.Issue, row.EndTime, row.Result, std::int64_t{row.Sale}, std::int64_t{row.Count1},
             std::int64_t{row.Bonus1}, std::int64_t{row.Count2}, std::int64_t{row.Bonus2}}};
}

// The parameters follow the SET list, and Issue comes last for the WHERE clause.
TBoundStatement TIssueRecords::UpdateStatement(const TLotIssueInfo& row) {
    return {"UPDATE FL_Issue SET EndTime=?, Result=?, Sale=?, Count1=?, Bonus1=?, Count2=?, Bonus2=? "
            "WHERE LotIssue=?",
            {row.EndTime, row.Result, std::int64_t{row.Sale}, std::int64_t{row.Count1}, std::int64_t{row.Bonus1},
             std::int64_t{row.Count2}, std::int64_t{row.Bonus2}, row.Issue}};
}

TBoundStatement TIssueRecords::ClearStatement() {
    return {"DELETE FROM FL_Issue", {}};
}

TStatus TIssueRecords::Run(const TBoundStatement& statement) {
    return dm_.Exec(statement.Sql, statement.Params);
}

bool TIssueRecords::Exists(const std::string& issue) {
    return !dm_.QueryIsEmpty("SELECT 1 FROM FL_Issue WHERE LotIssue = ?", {issue});
}

// Validation comes first, then the duplicate check, so a malformed issue is reported as malformed
// rather than as existing. Database failures are wrapped with their message.
TStatus TIssueRecords::Insert(const TIssueEdit& edit) {
    TLotIssueInfo row;
    if (TStatus st = Check(edit, row); !st) return st;
    if (Exists(row.Issue))
        return TStatus::Format("对不起，彩票期号信息添加失败！\r\n第 " + row.Issue + " 期数据已经存在。");
    if (TStatus st = Run(InsertStatement(row)); !st)
        return TStatus::Error("对不起，彩票期号信息添加失败！\r\n" + st.Message());
    return {};
}

TStatus TIssueRecords::Update(const TIssueEdit& edit) {
    TLotIssueInfo row;
    if (TStatus st = Check(edit, row); !st) return st;
    if (!Exists(row.Issue)) return TStatus::NotFound("对不起，第 " + row.Issue + " 期数据不存在，请先添加！");
    if (TStatus st = Run(UpdateStatement(row)); !st)
        return TStatus::Error("对不起，本期数据保存失败！\r\n" + st.Message());
    return {};
}

// Fixtures go before the issue. Any failure returns before Commit, so nothing is committed.
TStatus TIssueRecords::Delete(const std::string& issue) {
    TTransaction tx(dm_.Db());
    // Begun's own status is the error returned when the transaction could not start.
    if (!tx.Begun()) return tx.Begun();
    if (TStatus st = Run({"DELETE FROM FL_Player WHERE LotIssue = ?", {issue}}); !st) return st;
    if (TStatus st = Run({"DELETE FROM FL_Issue WHERE LotIssue = ?", {issue}}); !st) return st;
    return tx.Commit();
}

TStatus TIssueRecords::Clear() {
    return Run(ClearStatement());
}

// Ordered by descending LotIssue. A failed query gives the same empty list as no issues.
std::vector<TLotIssueInfo> TIssueRecords::Issues() {
    std::vector<std::vector<TDbValue>> rows;
    std::vector<TLotIssueInfo> issues;
    if (!dm_.QueryRows(std::string("SELECT ") + kIssueColumns + " FROM FL_Issue ORDER BY LotIssue DESC", {}, rows))
        return issues;
    for (const auto& r : rows) {
        TLotIssueInfo info;
        info.Issue = TdmLottery::ValueText(r[0]);
        info.EndTime = TdmLottery::ValueReal(r[1]);
        info.Result = std::string(TrimView(TdmLottery::ValueText(r[2])));
        info.Sale = static_cast<std::int32_t>(TdmLottery::ValueInt(r[3]));
        info.Count1 = static_cast<std::int32_t>(TdmLottery::ValueInt(r[4]));
        info.Bonus1 = static_cast<std::int32_t>(TdmLottery::ValueInt(r[5]));
        info.Count2 = static_cast<std::int32_t>(TdmLottery::ValueInt(r[6]));
        info.Bonus2 = static_cast<std::int32_t>(TdmLottery::ValueInt(r[7]));
        issues.push_back(std::move(info));
    }
    return issues;
}

TStatus TIssueRecords::Import(const std::string& fileName, TImport& result, TFileSystem& fs) {
    std::string bytes;
    if (TStatus st = fs.ReadAll(fileName, bytes); !st) return st;
    // A NUL byte marks binary data and is refused before decoding.
    if (bytes.find('\0') != std::string::npos)
        return TStatus::Format("对不起，" + fileName + " 不是文本文件（开奖记录文件应为 GB18030 编码）！");
    const std::string text = FileBytesToUtf8(bytes);
    // Bytes GB18030 cannot read: another encoding, or not text at all.
    if (text.find(kReplacement) != std::string::npos && bytes.find(kReplacement) == std::string::npos)
        return TStatus::Format("对不起，" + fileName + " 不是 GB18030 编码的开奖记录文件！");
    return ImportText(text, result);
}

// Every record is parsed and checked before anything is written, so one bad line stores nothing.
// The line number counts every line, blank ones included, so messages point at the file's own
// line.
TStatus TIssueRecords::ImportText(std::string_view text, TImport& result) {
    result = {};
    struct TRecord {
        int Line;
        TLotIssueInfo Row;
    };
    std::vector<TRecord> records;
    bool started = false;
    int number = 0;
    for (const std::string& raw : SplitLines(text)) {
        ++number;
        const std::string_view line = TrimView(raw);
        if (line.empty()) continue;
        if (!started) {
            // Every non-blank line up to and including the first line starting with '[' is skipped
            // as header.
            started = line.front() == '[';
            continue;
        }
        const std::vector<std::string> f = SplitRecord(line);
        // More fields than a record has: the line is something else, not a record to cut short.
        if (f.size() > 12)
            return TStatus::Format("第 " + std::to_string(number) + " 行：字段多于 12 个，不是开奖记录！");
        // A result field of "0" is how an issue without a result is written.
        TIssueEdit edit{f[0], f[1], TrimView(f[2]) == "0" ? "" : f[2], f[3], f[4], f[5], f[6], f[7]};
        // The line number is kept so an insert failure can still name its line.
        TRecord record{number, {}};
        if (TStatus st = Check(edit, record.Row); !st)
            return TStatus::Format("第 " + std::to_string(number) + " 行：" + st.Message());
        records.push_back(std::move(record));
    }
    if (!started) return TStatus::Format("对不起，文件中没有开奖记录（缺少“[彩票名称]”行）！");

    // Writes begin only after the whole file has parsed.
    TTransaction tx(dm_.Db());
    if (!tx.Begun()) return tx.Begun();
    TImport counts;
    for (const TRecord& r : records) {
        // Stored issues are never changed by an import.
        if (Exists(r.Row.Issue)) {
            ++counts.Skipped;
            continue;
        }
        if (TStatus st = Run(InsertStatement(r.Row)); !st)
            return TStatus::Error("第 " + std::to_string(r.Line) + " 行：" + st.Message());
        ++counts.Imported;
    }
    // result stays zeroed from its reset at the top unless the commit succeeds.
    if (TStatus st = tx.Commit(); !st) return st;
    result = counts;
    return {};
}

// Issues comes newest first, so it is reversed to oldest first. With codesOnly there is no header
// and undrawn issues are left out; lines counts the records written, not the header. In full form,
// an undrawn issue leaves an empty field between four spaces, which SplitRecord reads as "0" and
// import then reads as no result.
std::string TIssueRecords::ExportText(bool codesOnly, const std::string& gameName, int& lines) {
    lines = 0;
    std::string text = codesOnly ? std::string() : "[" + gameName + "]\r\n";
    std::vector<TLotIssueInfo> issues = Issues();
    std::reverse(issues.begin(), issues.end());
    for (const TLotIssueInfo& i : issues) {
        if (codesOnly) {
            if (i.Result.empty()) continue;
            text += i.Result + "\r\n";
        } else {
            text += i.Issue + "  " + TDatabase::FormatDate(i.EndTime) + "  " + i.Result + "  " + Number(i.Sale) + "  " +
                    Number(i.Count1) + "  " + Number(i.Bonus1) + "  " + Number(i.Count2) + "  " + Number(i.Bonus2) +
                    "\r\n";
        }
        ++lines;
    }
    return text;
}

TStatus TIssueRecords::Export(const std::string& fileName, bool codesOnly, const std::string& gameName, int& lines,
                              TFileSystem& fs) {
    // The text is built before the damage check, because the reading is what reports damage.
    const std::string text = ExportText(codesOnly, gameName, lines);
    // What a damaged file let through is less than it holds: the file there stays.
    if (!dm_.Db().Damage().empty()) {
        lines = 0;
        return TStatus::Error(DamagedDatabaseText(dm_.Db().Damage()), TErrorKind::Database);
    }
    // The file is written in GB18030 via Utf8ToGb, the encoding Import expects.
    return fs.WriteAtomic(fileName, Utf8ToGb(text));
}

// Replaces all four fixtures of an existing issue in one transaction. ItemID runs from 1 to 4 in
// array order, and blank team names are stored as 主队 and 客队.
TStatus TIssueRecords::SaveFixtures(const std::string& issue, const std::array<TTeamVs, 4>& rows) {
    if (!Exists(issue)) return TStatus::NotFound("对不起，该期数据不存在！");
    TTransaction tx(dm_.Db());
    if (!tx.Begun()) return tx.Begun();
    if (TStatus st = Run({"DELETE FROM FL_Player WHERE LotIssue = ?", {issue}}); !st) return st;
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const std::string_view host = TrimView(rows[n].HostName), visit = TrimView(rows[n].VisitName);
        const TBoundStatement insert{
            "INSERT INTO FL_Player(LotIssue, ItemID, HostTeam, VisitTeam, MatchID) VALUES(?, ?, ?, ?, ?)",
            {issue, std::int64_t(n + 1), std::string(host.empty() ? "主队" : host),
             std::string(visit.empty() ? "客队" : visit), std::int64_t{rows[n].MatchID}}};
        if (TStatus st = Run(insert); !st) return st;
    }
    return tx.Commit();
}

TStatus TIssueRecords::DeleteFixtures(const std::string& issue) {
    return Run({"DELETE FROM FL_Player WHERE LotIssue = ?", {issue}});
}

namespace {

// One value of a cell: 0 counts as missing, the rest must lie in the range.
TStatus CheckOddsValue(TOdds v, const std::string& cell, int& missing) {
    // 0 means the value was left out: it is counted, never refused. Other values are refused when
    // RangeProblem names a problem.
    if (v == 0) {
        ++missing;
        return {};
    }
    if (std::string why = TEuroBet::RangeProblem(v, cell); !why.empty())
        return TStatus::Format("对不起，" + why + "，请检查！");
    return {};
}

} // namespace

// missingOut gets the count only on success and 0 on any refusal. Empty text passes with nothing
// missing.
TStatus TIssueRecords::CheckOdds(TOddsKind kind, std::string_view text, int* missingOut) {
    int missing = 0;
    const auto done = [&](TStatus st) {
        if (missingOut) *missingOut = st ? missing : 0;
        return st;
    };
    if (TrimView(text).empty()) return done({});
    if (kind == TOddsKind::Score) {
        // Only the scores the text names are checked, each as written: the others are not offered.
        TStatus first;
        // Only the first refusal is kept, but a text that cannot be read overrides it. A score's
        // cell index is home * 10 + away, so 2-1 is cell 21.
        const TStatus read = TEuroBet::ForEachScoreCell(text, [&](std::size_t m, int home, int away, TOdds v) {
            if (first && v != 0)
                first = CheckOddsValue(v, TEuroBet::ScoreCell(m, static_cast<std::size_t>(home * 10 + away)), missing);
        });
        if (!read) return TStatus::Format("对不起，波胆赔率格式不正确，请检查！");
        return done(first);
    }
    if (kind == TOddsKind::GoalCount) {
        TGoalOdds odds{};
        if (!TEuroBet::ParseBetJqs(text, odds)) return TStatus::Format("对不起，球队进球数赔率格式不正确，请检查！");
        for (std::size_t p = 0; p < odds.size(); ++p)
            for (std::size_t c = 0; c < odds[p].size(); ++c)
                if (TStatus st = CheckOddsValue(odds[p][c], TEuroBet::GoalCell(p, c), missing); !st) return done(st);
        return done({});
    }
    // Twelve values, each followed by "#".
    std::vector<std::string> cells = SplitText(std::string(text), "#");
    // "a#b#...#l#" splits into 13 pieces with an empty last one, which is dropped to leave twelve.
    if (cells.size() == 13 && TrimView(cells.back()).empty()) cells.pop_back();
    TOdds v = 0;
    const auto number = [&v](const std::string& cell) {
        return !TrimView(cell).empty() && TEuroBet::ToFixed(TrimView(cell), v);
    };
    // All twelve cells must be non-blank numbers. A 0 passes this check and is then counted as
    // missing.
    if (cells.size() != 12 || !std::all_of(cells.begin(), cells.end(), number))
        return TStatus::Format("对不起，请输入完整的胜负赔率数据！");
    for (std::size_t i = 0; i < cells.size(); ++i) {
        TOdds value = 0;
        if (!TEuroBet::ToFixed(TrimView(cells[i]), value)) value = 0;
        // Cell i belongs to match i / 3 and outcome i % 3, so i = 7 is match 2, outcome 1.
        if (TStatus st = CheckOddsValue(value, TEuroBet::OutcomeCell(i / 3, i % 3), missing); !st) return done(st);
    }
    return done({});
}

TStatus TIssueRecords::SaveOdds(const std::string& issue, TOddsKind kind, const std::string& text, int* missing) {
    // The odds are checked before the issue's existence, so bad input is reported even for an
    // unknown issue.
    if (TStatus st = CheckOdds(kind, text, missing); !st) return st;
    if (!Exists(issue)) return TStatus::NotFound("对不起，该期数据不存在！");
    if (TStatus st = TLotFixtures(dm_).SaveOdds(issue, kind, text); !st)
        return TStatus::Error("对不起，保存赔率数据失败！\r\n" + st.Message());
    return {};
}

std::vector<std::pair<std::string, std::string>> TIssueRecords::Tips(const std::string& issue) {
    std::vector<std::vector<TDbValue>> rows;
    std::vector<std::pair<std::string, std::string>> tips;
    // Ordered by media name. A failed query gives an empty list.
    if (!dm_.QueryRows("SELECT MediaName, Commend FROM FL_MediaCommend WHERE LotIssue = ? ORDER BY MediaName", {issue},
                       rows))
        return tips;
    for (const auto& r : rows)
        tips.emplace_back(TdmLottery::ValueText(r[0]), TdmLottery::ValueText(r[1]));
    return tips;
}

namespace {

// The media name must be non-blank, and the tip must count at least one bet by TextChipCount; that
// count is stored as FsCount.
TStatus CheckTip(const std::string& media, const std::string& tip, int& count) {
    if (TrimView(media).empty()) return TStatus::Format("对不起，请输入媒体名称！");
    count = TAChipFunc::TextChipCount(tip);
    if (count <= 0) return TStatus::Format("对不起，媒体推荐投注“" + tip + "”不是有效的投注！");
    return {};
}

} // namespace

TStatus TIssueRecords::AddTip(const std::string& issue, const std::string& media, const std::string& tip) {
    int count = 0;
    if (TStatus st = CheckTip(media, tip, count); !st) return st;
    // Every insert failure is reported as a probable duplicate media name for the issue.
    if (TStatus st = Run({"INSERT INTO FL_MediaCommend(LotIssue, MediaName, Commend, FsCount) VALUES(?, ?, ?, ?)",
                          {issue, media, tip, std::int64_t{count}}});
        !st)
        return TStatus::Format("添加失败，可能本期已经有同名媒体数据存在！");
    return {};
}

TStatus TIssueRecords::UpdateTip(const std::string& issue, const std::string& media, const std::string& tip) {
    int count = 0;
    if (TStatus st = CheckTip(media, tip, count); !st) return st;
    // MatchNum is cleared along with the new text and count. When no row matches, the table is
    // unchanged and Exec's status is returned as is.
    return Run({"UPDATE FL_MediaCommend SET Commend=?, MatchNum=NULL, FsCount=? WHERE LotIssue=? AND MediaName=?",
                {tip, std::int64_t{count}, issue, media}});
}

TStatus TIssueRecords::DeleteTip(const std::string& issue, const std::string& media) {
    return Run({"DELETE FROM FL_MediaCommend WHERE LotIssue=? AND MediaName=?", {issue, media}});
}

TStatus TIssueRecords::ClearTips(const std::string& issue) {
    return Run({"DELETE FROM FL_MediaCommend WHERE LotIssue=?", {issue}});
}

} // namespace qdg
