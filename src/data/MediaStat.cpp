/*
 * Turns FL_MediaCommend and FL_Issue into the rows of three views: one issue's tips, one medium's
 * tips over an issue range with Summarise's totals, and a per-medium summary built by SummarySql
 * and run by Summary. Every ORDER BY comes from OrderBy over a fixed column list, and every caller
 * value is a bound parameter. The per-medium views count only tips with a stored hit count on
 * issues whose trimmed result has at least 8 characters, so an issue appears there only after
 * TMediaFunc::StatMediaHits has counted it.
 */
#include "data/MediaStat.h"

#include <algorithm>
#include <cstdio>

namespace qdg {

namespace {

// Sort columns come from fixed lists, never from the caller's text.
std::string OrderBy(const std::vector<const char*>& columns, int sort, bool descending) {
    // A sort index outside the list falls back to the first column, so the list must not be empty.
    // For the issue view, sort 1 descending gives "ORDER BY MatchNum DESC" and sort 7 gives "ORDER
    // BY MediaName".
    const char* column = sort >= 0 && sort < static_cast<int>(columns.size()) ? columns[static_cast<std::size_t>(sort)]
                                                                              : columns.front();
    return std::string("ORDER BY ") + column + (descending ? " DESC" : "");
}

} // namespace

std::vector<TIssueTipRow> TMediaStat::IssueTips(const std::string& issue, int sort, bool descending) {
    const std::vector<std::vector<TDbValue>> rows =
        dm_.QueryList("SELECT MediaName, Commend, FsCount, MatchNum FROM FL_MediaCommend WHERE LotIssue = ? " +
                          OrderBy({"MediaName", "MatchNum", "FsCount"}, sort, descending),
                      {issue});
    std::vector<TIssueTipRow> out;
    // Columns are read by position; a NULL MatchNum becomes -1, which keeps it apart from a count
    // of 0.
    for (const auto& r : rows)
        out.push_back({TdmLottery::ValueText(r[0]), TdmLottery::ValueText(r[1]), TdmLottery::ValueInt(r[2]),
                       std::holds_alternative<std::monostate>(r[3]) ? -1 : TdmLottery::ValueInt(r[3])});
    return out;
}

std::vector<TMediumTipRow> TMediaStat::MediumTips(const std::string& medium, const std::string& issueMin,
                                                  const std::string& issueMax, int sort, bool descending) {
    const std::vector<std::vector<TDbValue>> rows = dm_.QueryList(
        "SELECT a.LotIssue, a.Result, a.Bonus1, b.Commend, b.FsCount, b.MatchNum "
        "FROM FL_Issue AS a, FL_MediaCommend AS b WHERE a.LotIssue = b.LotIssue AND b.MatchNum IS NOT NULL "
        "AND Len(Trim(a.Result)) >= 8 "
        "AND b.MediaName = ? AND a.LotIssue >= ? AND a.LotIssue <= ? " +
            OrderBy({"a.LotIssue", "b.MatchNum", "b.FsCount", "a.Bonus1"}, sort, descending),
        {medium, issueMin, issueMax});
    std::vector<TMediumTipRow> out;
    // Bonus1 is the third column selected but the fourth field, hence r[3] before r[2].
    for (const auto& r : rows)
        out.push_back({TdmLottery::ValueText(r[0]), TdmLottery::ValueText(r[1]), TdmLottery::ValueText(r[3]),
                       TdmLottery::ValueInt(r[2]), TdmLottery::ValueInt(r[4]), TdmLottery::ValueInt(r[5])});
    return out;
}

TMediumSummary TMediaStat::Summarise(const std::vector<TMediumTipRow>& rows) {
    // BonusMin starts at 5000000 and never rises above it: a single row of 7000000 gives BonusMin
    // 5000000 and BonusMax 7000000, and no rows leave 5000000 and 0.
    TMediumSummary s;
    for (const TMediumTipRow& r : rows) {
        s.BonusMax = std::max(s.BonusMax, r.Bonus1);
        s.BonusMin = std::min(s.BonusMin, r.Bonus1);
        s.Hits.push_back(r.MatchNum);
    }
    // The hit range stays 0..0 when there are no rows.
    if (!s.Hits.empty()) {
        s.HitMin = *std::min_element(s.Hits.begin(), s.Hits.end());
        s.HitMax = *std::max_element(s.Hits.begin(), s.Hits.end());
    }
    return s;
}

std::string TMediaStat::SummarySql(const TMediaSummaryFilter& f, std::vector<TDbValue>& params) {
    // The average is a true division, as the window has always shown it.
    std::string sql = "SELECT MediaName, Count(MediaName) AS MtTimes, "
                      "CAST(Sum(FsCount) AS REAL) / Count(MediaName) AS CountAvg, Min(MatchNum) AS ShotMin, "
                      "Max(MatchNum) AS ShotMax FROM FL_MediaCommend AS a, FL_Issue AS b "
                      "WHERE a.LotIssue = b.LotIssue AND a.MatchNum IS NOT NULL AND Len(Trim(b.Result)) >= 8 ";
    // params is rebuilt from empty and filled in the order the placeholders appear, WHERE ranges
    // first and HAVING ranges after. With Issues and Times on it holds IssueMin, IssueMax,
    // TimesMin, TimesMax.
    params.clear();
    if (f.Issues) {
        sql += "AND a.LotIssue >= ? AND a.LotIssue <= ? ";
        params.insert(params.end(), {f.IssueMin, f.IssueMax});
    }
    if (f.Prize) {
        sql += "AND b.Bonus1 >= ? AND b.Bonus1 <= ? ";
        params.insert(params.end(), {f.PrizeMin, f.PrizeMax});
    }
    sql += "GROUP BY MediaName ";
    std::string having;
    // Conditions on the aggregates go after GROUP BY, in HAVING, joined with AND.
    if (f.Times) {
        having += "Count(MediaName) >= ? AND Count(MediaName) <= ? ";
        params.insert(params.end(), {f.TimesMin, f.TimesMax});
    }
    if (f.Size) {
        if (!having.empty()) having += "AND ";
        having += "CAST(Sum(FsCount) AS REAL) / Count(MediaName) >= ? AND "
                  "CAST(Sum(FsCount) AS REAL) / Count(MediaName) <= ? ";
        params.insert(params.end(), {f.SizeMin, f.SizeMax});
    }
    if (!having.empty()) sql += "HAVING " + having;
    // Sort picks from the same five expressions the SELECT computes, in the order of the filter's
    // Sort comment.
    return sql + OrderBy({"MediaName", "Count(MediaName)", "CAST(Sum(FsCount) AS REAL) / Count(MediaName)",
                          "Min(MatchNum)", "Max(MatchNum)"},
                         f.Sort, f.Descending);
}

std::vector<TMediaSummaryRow> TMediaStat::Summary(const TMediaSummaryFilter& filter) {
    std::vector<TDbValue> params;
    const std::string sql = SummarySql(filter, params);
    const std::vector<std::vector<TDbValue>> rows = dm_.QueryList(sql, params);
    std::vector<TMediaSummaryRow> out;
    for (const auto& r : rows)
        out.push_back({TdmLottery::ValueText(r[0]), TdmLottery::ValueInt(r[1]), TdmLottery::ValueReal(r[2]),
                       TdmLottery::ValueInt(r[3]), TdmLottery::ValueInt(r[4])});
    return out;
}

std::string TMediaStat::TemplateValue(std::int64_t shotMin, std::int64_t shotMax) {
    char buf[64];
    // For 3 and 6 the text is "3-6@_@2-7"; for 0 and 8 the widened range is clamped to "0-8".
    std::snprintf(buf, sizeof buf, "%lld-%lld@_@%lld-%lld", static_cast<long long>(shotMin),
                  static_cast<long long>(shotMax), static_cast<long long>(std::max<std::int64_t>(shotMin - 1, 0)),
                  static_cast<long long>(std::min<std::int64_t>(shotMax + 1, 8)));
    return buf;
}

} // namespace qdg
