/*
 * Reads the rows behind issue statistics: draw results, media tips and their hit counts, stored
 * odds and favourite hits, each over a range of issues. Issue numbers are TEXT in the schema, so
 * the bounds are inclusive string comparisons and rows come in string order of LotIssue. Only
 * Draws reports a database failure through TStatus; the others read through QueryList and return
 * only the rows it yields.
 */
#include "data/StatRows.h"

#include "data/DataModule.h"

namespace qdg {

namespace {

std::string Text(const TDbValue& v) {
    return TdmLottery::ValueText(v);
}

} // namespace

// Clears out first, so a failed query leaves it empty; issues whose Result is NULL or empty are
// left out.
TStatus TStatRows::Draws(const std::string& from, const std::string& to, std::vector<TIssueText>& out) {
    out.clear();
    std::vector<std::vector<TDbValue>> rows;
    TStatus status = db_.QueryRows("SELECT LotIssue, Result FROM FL_Issue WHERE LotIssue >= ? AND LotIssue <= ? "
                                   "AND Result <> '' AND Result IS NOT NULL ORDER BY LotIssue",
                                   {from, to}, rows);
    if (!status) return status;
    out.reserve(rows.size());
    for (const auto& row : rows)
        out.push_back({Text(row[0]), Text(row[1])});
    return {};
}

// Has no lower bound and no result filter, so every issue up to `to` comes back, including those
// without a result.
std::vector<TStatRows::TIssueText> TStatRows::ResultsUpTo(const std::string& to) {
    std::vector<TIssueText> out;
    for (const auto& row :
         db_.QueryList("SELECT LotIssue, Result FROM FL_Issue WHERE LotIssue <= ? ORDER BY LotIssue", {to}))
        out.push_back({Text(row[0]), Text(row[1])});
    return out;
}

// One row per media tip, so an issue with several media appears once for each.
std::vector<TStatRows::TIssueText> TStatRows::Tips(const std::string& from, const std::string& to) {
    std::vector<TIssueText> out;
    for (const auto& row : db_.QueryList("SELECT LotIssue, Commend FROM FL_MediaCommend WHERE LotIssue >= ? AND "
                                         "LotIssue <= ? ORDER BY LotIssue",
                                         {from, to}))
        out.push_back({Text(row[0]), Text(row[1])});
    return out;
}

std::vector<TStatRows::TIssueHits> TStatRows::TipHits(const std::string& from, const std::string& to) {
    std::vector<TIssueHits> out;
    // SUM adds the hit counts of all media for the issue and COUNT counts its rows whose MatchNum
    // is not NULL, e.g. three media with 9, 7 and 8 give 24 and 3.
    for (const auto& row : db_.QueryList("SELECT LotIssue, SUM(MatchNum), COUNT(MatchNum) FROM FL_MediaCommend "
                                         "WHERE LotIssue >= ? AND LotIssue <= ? GROUP BY LotIssue ORDER BY LotIssue",
                                         {from, to}))
        out.push_back({Text(row[0]), TdmLottery::ValueInt(row[1]), TdmLottery::ValueInt(row[2])});
    return out;
}

std::vector<TStatRows::TIssueOdds> TStatRows::Odds(const std::string& from, const std::string& to) {
    std::vector<TIssueOdds> out;
    for (const auto& row : db_.QueryList("SELECT LotIssue, BetScore, BetJqs FROM FL_Bet310 WHERE LotIssue >= ? AND "
                                         "LotIssue <= ? ORDER BY LotIssue",
                                         {from, to}))
        out.push_back({Text(row[0]), Text(row[1]), Text(row[2])});
    return out;
}

std::vector<TStatRows::TIssueFavourites> TStatRows::Favourites(const std::string& from, const std::string& to) {
    std::vector<TIssueFavourites> out;
    // The join drops issues missing from FL_Issue, and Bet310Sum > 0 drops rows whose sum is zero,
    // negative or NULL.
    for (const auto& row : db_.QueryList(
             "SELECT a.LotIssue, b.Result, a.Bet310Sum, a.Bet310Hit1, a.Bet310Hit2, a.Bet310Hit3, b.Bonus1, b.Bonus2 "
             "FROM FL_Bet310 AS a, FL_Issue AS b WHERE a.LotIssue = b.LotIssue AND a.Bet310Sum > 0 "
             "AND a.LotIssue >= ? AND a.LotIssue <= ? ORDER BY a.LotIssue",
             {from, to}))
        out.push_back({Text(row[0]), Text(row[1]), TdmLottery::ValueReal(row[2]), TdmLottery::ValueInt(row[3]),
                       TdmLottery::ValueInt(row[4]), TdmLottery::ValueInt(row[5]), TdmLottery::ValueInt(row[6]),
                       TdmLottery::ValueInt(row[7])});
    return out;
}

std::vector<TStatRows::TIssueValue> TStatRows::HitDifference(const std::string& a, const std::string& b,
                                                             const std::string& from, const std::string& to) {
    std::vector<TIssueValue> out;
    // Self-join on the issue: only issues where both media have a non-negative MatchNum count, and
    // the value is a's hits minus b's, e.g. 9 and 7 give 2.
    for (const auto& row :
         db_.QueryList("SELECT x.LotIssue, x.MatchNum - y.MatchNum FROM FL_MediaCommend AS x, FL_MediaCommend AS y "
                       "WHERE x.LotIssue = y.LotIssue AND x.MediaName = ? AND y.MediaName = ? AND x.MatchNum >= 0 "
                       "AND y.MatchNum >= 0 AND x.LotIssue >= ? AND x.LotIssue <= ? ORDER BY x.LotIssue",
                       {a, b, from, to}))
        out.push_back({Text(row[0]), TdmLottery::ValueInt(row[1])});
    return out;
}

std::vector<TStatRows::TTipPair> TStatRows::TipPairs(const std::string& a, const std::string& b,
                                                     const std::string& from, const std::string& to) {
    std::vector<TTipPair> out;
    // Unlike HitDifference there is no MatchNum condition, but each issue also needs a row in
    // FL_Issue; its Result may still be empty.
    for (const auto& row : db_.QueryList(
             "SELECT x.LotIssue, x.Commend, y.Commend, i.Result FROM FL_MediaCommend AS x, FL_MediaCommend AS y, "
             "FL_Issue AS i WHERE x.LotIssue = y.LotIssue AND i.LotIssue = x.LotIssue AND x.MediaName = ? "
             "AND y.MediaName = ? AND x.LotIssue >= ? AND x.LotIssue <= ? ORDER BY x.LotIssue",
             {a, b, from, to}))
        out.push_back({Text(row[0]), Text(row[1]), Text(row[2]), Text(row[3])});
    return out;
}

} // namespace qdg
