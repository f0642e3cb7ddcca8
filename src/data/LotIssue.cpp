/*
 * Reads issues and draw results from FL_Issue, each method being one query with `?` parameters
 * bound through the data module. Full rows are selected in the fixed column order of kIssueColumns
 * and copied by FillInfo by position, so the two must change together. Dates are day numbers, and
 * Today turns a zero date into the start of the current day. StatAll and StatNew hand the
 * recomputation of derived data to the media and fixture classes, in a fixed order.
 */
#include "data/LotIssue.h"

#include "core/TextUtil.h"
#include "data/Fixtures.h"
#include "data/Media.h"

#include <cmath>

namespace qdg {

namespace {

std::int32_t Int(const TDbValue& v) {
    // The 64-bit value is narrowed to 32 bits, the width of TLotIssueInfo's amount and count
    // fields.
    return static_cast<std::int32_t>(TdmLottery::ValueInt(v));
}

double Real(const TDbValue& v) {
    return TdmLottery::ValueReal(v);
}

constexpr const char* kIssueColumns =
    "LotIssue, EndTime, Result, Sale, Bonus1, Bonus2, Bonus3, Count1, Count2, Count3, Memo";

// Indices follow kIssueColumns, so the row must hold all eleven columns in that order.
void FillInfo(const std::vector<TDbValue>& row, TLotIssueInfo& info) {
    info.Issue = TdmLottery::ValueText(row[0]);
    info.EndTime = Real(row[1]);
    info.Result = TdmLottery::ValueText(row[2]);
    info.Sale = Int(row[3]);
    info.Bonus1 = Int(row[4]);
    info.Bonus2 = Int(row[5]);
    info.Bonus3 = Int(row[6]);
    info.Count1 = Int(row[7]);
    info.Count2 = Int(row[8]);
    info.Count3 = Int(row[9]);
    info.Memo = TdmLottery::ValueText(row[10]);
}

} // namespace

double TLotIssue::Today(double date) {
    // floor drops the time of day, so EndTime >= Today keeps an issue whose sale ends today in the
    // on-sale lists for the whole day.
    return date > 0 ? date : std::floor(TDatabase::NowDayNumber());
}

double TLotIssue::GetEndTime(const std::string& issue) {
    return dm_.QueryFloat("SELECT EndTime FROM FL_Issue WHERE LotIssue = ?", 0, {issue});
}

std::string TLotIssue::GetIssueList(bool all, double today) {
    if (all) return dm_.QueryColumn("SELECT LotIssue FROM FL_Issue ORDER BY LotIssue DESC", "\r\n", true);
    return dm_.QueryColumn("SELECT LotIssue FROM FL_Issue WHERE EndTime >= ? ORDER BY LotIssue DESC", "\r\n", true,
                           nullptr, {Today(today)});
}

std::string TLotIssue::GetCurIssue(double date) {
    // Ascending EndTime puts the issue whose sale ends soonest first; spaces around the stored
    // issue number are trimmed.
    return Trim(dm_.QueryStr("SELECT LotIssue FROM FL_Issue WHERE EndTime >= ? ORDER BY EndTime", "", {Today(date)}));
}

std::string TLotIssue::GetPrevIssue(const std::string& issue) {
    // Issue numbers compare as text, so this is the greatest number below `issue`.
    return dm_.QueryStr("SELECT LotIssue FROM FL_Issue WHERE LotIssue < ? ORDER BY LotIssue DESC", "", {issue});
}

std::string TLotIssue::GetHisResults(const std::string& issue) {
    if (issue.empty())
        return dm_.QueryColumn("SELECT Result FROM FL_Issue WHERE Len(Trim(Result)) >= 7 ORDER BY LotIssue", "\r\n",
                               false);
    return dm_.QueryColumn(
        "SELECT Result FROM FL_Issue WHERE Len(Trim(Result)) >= 7 AND LotIssue < ? ORDER BY LotIssue", "\r\n", false,
        nullptr, {issue});
}

std::vector<std::pair<std::string, std::string>> TLotIssue::GetDrawnResults(int minLength, bool newestFirst) {
    const std::vector<std::vector<TDbValue>> rows = dm_.QueryList(
        newestFirst ? "SELECT LotIssue, Result FROM FL_Issue WHERE Len(Trim(Result)) >= ? ORDER BY LotIssue DESC"
                    : "SELECT LotIssue, Result FROM FL_Issue WHERE Len(Trim(Result)) >= ? ORDER BY LotIssue",
        {TDbValue(std::int64_t{minLength})});
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& row : rows)
        out.emplace_back(TdmLottery::ValueText(row[0]), std::string(TrimView(TdmLottery::ValueText(row[1]))));
    return out;
}

std::string TLotIssue::GetLastResult() {
    return dm_.QueryStr("SELECT Result FROM FL_Issue WHERE Len(Trim(Result)) >= 8 ORDER BY EndTime DESC", "");
}

std::string TLotIssue::GetIssueResult(const std::string& issue, int stepsBack) {
    if (stepsBack < 0) return {};
    // Issues up to and including `issue`, newest first, skipping `stepsBack` of them: 0 gives the
    // issue's own result, 2 the result two issues earlier.
    const std::vector<std::vector<TDbValue>> rows =
        dm_.QueryList("SELECT Result FROM FL_Issue WHERE LotIssue <= ? ORDER BY LotIssue DESC LIMIT 1 OFFSET ?",
                      {issue, std::int64_t{stepsBack}});
    // The walk starts at the issue itself: an unknown issue has no result.
    if (dm_.QueryIsEmpty("SELECT 1 FROM FL_Issue WHERE LotIssue = ?", {issue}) || rows.empty()) return {};
    return TdmLottery::ValueText(rows[0][0]);
}

void TLotIssue::GetIssueInfo(const std::string& issue, TLotIssueInfo& info) {
    // The reset comes first, so a missing issue or a failed query leaves a default row carrying
    // only the issue number.
    info = TLotIssueInfo{};
    info.Issue = issue;
    std::vector<std::vector<TDbValue>> rows;
    if (dm_.QueryRows(std::string("SELECT ") + kIssueColumns + " FROM FL_Issue WHERE LotIssue = ?", {issue}, rows) &&
        !rows.empty())
        FillInfo(rows[0], info);
}

int TLotIssue::CountOpenIssues(double date) {
    return static_cast<int>(dm_.QueryInt("SELECT COUNT(*) FROM FL_Issue WHERE EndTime >= ?", 0, {Today(date)}));
}

double TLotIssue::GetLastEndTime() {
    return dm_.QueryFloat("SELECT MAX(EndTime) FROM FL_Issue", 0);
}

std::string TLotIssue::GetResultsBefore(const std::string& issue) {
    return dm_.QueryColumn("SELECT Result FROM FL_Issue WHERE LotIssue < ? ORDER BY LotIssue DESC", "\r\n", false,
                           nullptr, {issue});
}

bool TLotIssue::GetDrawnRange(const std::string& a, const std::string& b, std::vector<TLotIssueInfo>& issues) {
    issues.clear();
    // a equal to b counts as ascending. The bounds are always bound low then high, and only ORDER
    // BY follows the arguments: a "24010", b "24005" bind as "24005", "24010" and read newest
    // first.
    const bool ascending = a < b || a == b;
    const std::string sql = std::string("SELECT ") + kIssueColumns +
                            " FROM FL_Issue WHERE LotIssue >= ? AND LotIssue <= ? AND Result <> '' AND Result IS NOT "
                            "NULL ORDER BY LotIssue" +
                            (ascending ? "" : " DESC");
    std::vector<std::vector<TDbValue>> rows;
    // A failed query returns false with `issues` left empty.
    if (!dm_.QueryRows(sql, {ascending ? a : b, ascending ? b : a}, rows)) return false;
    for (const auto& row : rows) {
        TLotIssueInfo info;
        FillInfo(row, info);
        issues.push_back(std::move(info));
    }
    return true;
}

bool TLotIssue::Exists(const std::string& issue) {
    return !dm_.QueryIsEmpty("SELECT 1 FROM FL_Issue WHERE LotIssue = ?", {issue});
}

bool TLotIssue::OnSale(const std::string& issue, double today) {
    return !dm_.QueryIsEmpty("SELECT 1 FROM FL_Issue WHERE LotIssue = ? AND EndTime >= ?", {issue, today});
}

TStatus TLotIssue::Latest(int limit, std::vector<TLotIssueInfo>& issues) {
    issues.clear();
    std::vector<std::vector<TDbValue>> rows;
    // The query's own status is returned on failure, with `issues` left empty.
    if (TStatus st =
            dm_.QueryRows(std::string("SELECT ") + kIssueColumns + " FROM FL_Issue ORDER BY LotIssue DESC LIMIT ?",
                          {std::int64_t{limit}}, rows);
        !st)
        return st;
    for (const auto& row : rows) {
        TLotIssueInfo info;
        FillInfo(row, info);
        issues.push_back(std::move(info));
    }
    return {};
}

std::string TLotIssue::GetLastMediaIssue() {
    // MAX compares issue numbers as text, over media rows with a positive FsCount.
    return dm_.QueryStr("SELECT MAX(LotIssue) FROM FL_MediaCommend WHERE FsCount > 0", "");
}

// The two statistics say only whether they computed something; a failed
// one stores nothing and leaves its gaps for the next run.
TStatus TLotIssue::StatAll(TProgress* progress) {
    // Media hits are computed first, then the fixture statistics; only UpdateResult310's status
    // reaches the caller.
    TMediaFunc(dm_).StatMediaHits(true, progress);
    TLotFixtures fixtures(dm_);
    fixtures.StatBet310(true, progress);
    return fixtures.UpdateResult310(true);
}

TStatus TLotIssue::StatNew(TProgress* progress) {
    // The same steps as StatAll, passed false so only what is missing is computed.
    TMediaFunc(dm_).StatMediaHits(false, progress);
    TLotFixtures fixtures(dm_);
    fixtures.StatBet310(false, progress);
    return fixtures.UpdateResult310(false);
}

std::string TLotIssue::CleanResult(const std::string& typed) {
    // Allowed characters are kept in order, and any past the eighth are dropped: "3 1-0*#2 x130"
    // gives "310*#213", and the final 0 is lost.
    std::string out;
    for (char c : typed)
        if (((c >= '0' && c <= '3') || c == '*' || c == '#') && out.size() < 8) out += c;
    return out;
}

} // namespace qdg
