/*
 * Computes one statistic value per drawn issue in a range, and provides the index arithmetic for
 * moving a newest-first issue range. LoadRange reads the draws and clears the lazy-load flags.
 * SetItem chooses the item. DrawValue calls the one Need* loader that the item's kind asks for;
 * each loader fills per-draw vectors once and matches database rows to draws by walking both in
 * issue order. LoadRange must precede DrawValue, because every per-draw vector is sized from the
 * loaded draws.
 */
#include "stats/HisStat.h"

#include "core/AChipFunc.h"
#include "core/TextUtil.h"
#include "data/DataModule.h"
#include "data/Media.h"
#include "data/Odds.h"
#include "data/StatRows.h"
#include "filters/OddsGrammar.h"

#include <algorithm>
#include <unordered_map>

namespace qdg {

// The magnitude is taken as an unsigned negation, so even the most negative value prints. Adding
// kStatUnit before to_string and dropping the first digit zero-pads the fraction. For example,
// with a unit of 100, a fraction of 5 gives "105", then "05".
std::string StatText(TStatValue value) {
    const bool negative = value < 0;
    const std::uint64_t v = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string out = (negative ? "-" : "") + std::to_string(v / kStatUnit);
    std::uint64_t frac = v % kStatUnit;
    if (frac == 0) return out;
    std::string digits = std::to_string(frac + kStatUnit).substr(1);
    while (digits.back() == '0')
        digits.pop_back();
    return out + "." + digits;
}

// C++ division truncates, so a negative remainder is first shifted to a floor quotient. Worked
// examples: 7/2 gives q 3, r 1, and an odd q rounds up to 4. 5/2 stays 2. -7/2 becomes q -4, r 1
// and stays -4.
std::int64_t RoundDivEven(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b, r = a % b;
    if (r < 0) {
        --q;
        r += b;
    }
    if (2 * r > b || (2 * r == b && (q & 1))) ++q;
    return q;
}

// Texts holding a zero odds are rejected before parsing. Only a successful parse returns true.
bool TStatCalc::ReadScoreOdds(std::string_view text, TScoreOdds& odds) {
    if (text.empty() || TOddsHeaderGrammar::HasZeroOdds(text, TOddsKind::Score)) return false;
    return static_cast<bool>(TEuroBet::ParseBetScore(text, odds));
}

bool TStatCalc::ReadGoalOdds(std::string_view text, TGoalOdds& odds) {
    if (text.empty() || TOddsHeaderGrammar::HasZeroOdds(text, TOddsKind::GoalCount)) return false;
    return static_cast<bool>(TEuroBet::ParseBetJqs(text, odds));
}

// An item with no kind, or a kind with no value function, yields kNoStatValue.
TStatValue TStatCalc::ValueOf(const TStatItem& item, const TStatDraw& draw, const TExtras& extras) {
    return item.Stat && item.Stat->Value ? item.Stat->Value(item, draw, extras) : kNoStatValue;
}

TStatus TStatCalc::LoadRange(const std::string& from, const std::string& to) {
    from_ = from;
    to_ = to;
    draws_.clear();
    // Clearing the flags makes the next DrawValue reload history, tips, hits and odds for the new
    // range.
    haveHistory_ = haveTips_ = haveAvg_ = haveOdds_ = false;
    std::vector<TStatRows::TIssueText> rows;
    if (TStatus status = TStatRows(dm_).Draws(from, to, rows); !status) return status;
    draws_.reserve(rows.size());
    for (auto& row : rows) {
        TStatDraw d;
        d.Issue = std::move(row.Issue);
        d.Result = std::move(row.Text);
        d.Mask = TAChipFunc::TextToChip(d.Result);
        d.Codes = TAChipFunc::ChipToCodes(d.Mask);
        draws_.push_back(std::move(d));
    }
    return TStatus();
}

TStatus TStatCalc::SetItem(int id, std::string_view text) {
    if (TStatus s = item_.Set(id, text); !s) return s;
    // Missing media hit counts are computed only for items whose kind needs tip hits.
    if (item_.Stat && item_.Stat->Needs == TStatNeeds::TipHits) TMediaFunc(dm_).StatMediaHits(false);
    return TStatus();
}

void TStatCalc::NeedHistory() {
    if (haveHistory_) return;
    haveHistory_ = true;
    history_.clear();
    historyAt_.assign(draws_.size(), 0);
    std::vector<std::string> issues;
    for (auto& row : TStatRows(dm_).ResultsUpTo(to_)) {
        issues.push_back(std::move(row.Issue));
        history_.push_back(std::move(row.Text));
    }
    // Both lists run in issue order: one walk places every draw.
    std::size_t k = 0;
    // historyAt_[i] counts the history entries whose issue sorts before draw i's, which is the
    // draw's own position in history_. This relies on issue texts comparing in issue order.
    for (std::size_t i = 0; i < draws_.size(); ++i) {
        while (k < issues.size() && issues[k] < draws_[i].Issue)
            ++k;
        historyAt_[i] = k;
    }
}

namespace {

// Rows with an Issue, in issue order, matched to the draws in one walk.
template <class Row, class Fn>
void ForEachDrawRow(const std::vector<TStatDraw>& draws, const std::vector<Row>& rows, Fn&& fn) {
    // Rows for issues that were not drawn are skipped. Several rows with the same issue each call
    // fn, which lets one draw collect several tips. The walk stops once the draws run out.
    std::size_t i = 0;
    for (const Row& row : rows) {
        const std::string& issue = row.Issue;
        while (i < draws.size() && draws[i].Issue < issue)
            ++i;
        if (i == draws.size()) break;
        if (draws[i].Issue == issue) fn(i, row);
    }
}

} // namespace

void TStatCalc::NeedTips() {
    if (haveTips_) return;
    haveTips_ = true;
    tips_.assign(draws_.size(), {});
    ForEachDrawRow(draws_, TStatRows(dm_).Tips(from_, to_), [&](std::size_t i, const TStatRows::TIssueText& row) {
        tips_[i].push_back(TAChipFunc::TextToChip(Trim(row.Text)));
    });
}

void TStatCalc::NeedAvgHits() {
    if (haveAvg_) return;
    haveAvg_ = true;
    avgHits_.assign(draws_.size(), 0);
    ForEachDrawRow(draws_, TStatRows(dm_).TipHits(from_, to_), [&](std::size_t i, const TStatRows::TIssueHits& row) {
        avgHits_[i] = TMediaFunc::AvgHits(row.Sum, row.Count);
    });
}

void TStatCalc::NeedOdds() {
    if (haveOdds_) return;
    haveOdds_ = true;
    scoreOdds_.assign(draws_.size(), {});
    goalOdds_.assign(draws_.size(), {});
    haveScore_.assign(draws_.size(), 0);
    haveGoal_.assign(draws_.size(), 0);
    ForEachDrawRow(draws_, TStatRows(dm_).Odds(from_, to_), [&](std::size_t i, const TStatRows::TIssueOdds& row) {
        haveScore_[i] = ReadScoreOdds(row.Score, scoreOdds_[i]);
        haveGoal_[i] = ReadGoalOdds(row.Goals, goalOdds_[i]);
    });
}

std::int64_t TStatCalc::DrawValue(std::size_t i) {
    TExtras extras;
    switch (item_.Stat ? item_.Stat->Needs : TStatNeeds::Nothing) {
    case TStatNeeds::EarlierDraw:
        NeedHistory();
        // history_[historyAt_[i]] is the draw itself, so one step takes the result just before it.
        // With too few earlier results, Earlier stays empty.
        if (historyAt_[i] >= static_cast<std::size_t>(item_.InheritSteps))
            extras.Earlier = history_[historyAt_[i] - static_cast<std::size_t>(item_.InheritSteps)];
        break;
    case TStatNeeds::TipHits:
        NeedAvgHits();
        extras.AvgHits = avgHits_[i];
        break;
    case TStatNeeds::Odds:
        NeedOdds();
        extras.Score = haveScore_[i] ? &scoreOdds_[i] : nullptr;
        extras.Goal = haveGoal_[i] ? &goalOdds_[i] : nullptr;
        break;
    case TStatNeeds::Tips:
        NeedTips();
        extras.Tips = tips_[i];
        break;
    case TStatNeeds::Nothing:
        break;
    }
    return ValueOf(item_, draws_[i], extras);
}

// Index 0 is the newest issue. The start moves five issues older, up to count-1, and the end moves
// five newer, down to 0. For example, with count 100, start 10 and end 3 become 15 and 0.
TIssueRange RangeWiden(TIssueRange r, int count) {
    if (count <= 0) return r;
    if (r.Start < count - 1) r.Start = std::min(r.Start + 5, count - 1);
    if (r.End > 0) r.End = std::max(r.End - 5, 0);
    return r;
}

// Start 15 and end 0 become 10 and 5. Start 3 and end 0 become 0 and 0.
TIssueRange RangeNarrow(TIssueRange r, int count) {
    if (count <= 0) return r;
    if (r.Start > 0) r.Start = std::max(r.Start - 5, 0);
    // The end never stays older than the start: that range would be empty.
    r.End = r.End < r.Start ? std::min(r.End + 5, r.Start) : r.Start;
    return r;
}

// The range shifts one issue older unless its start is already the oldest. The end is capped at
// count-1.
TIssueRange RangeBack(TIssueRange r, int count) {
    if (count <= 0 || r.Start >= count - 1) return r;
    ++r.Start;
    r.End = std::min(r.End + 1, count - 1);
    return r;
}

TIssueRange RangeForward(TIssueRange r, int count) {
    if (count <= 0 || r.End <= 0) return r;
    --r.End;
    r.Start = std::max(r.Start - 1, 0);
    return r;
}

// The end is clamped to at least 0 and the length to at least 1. For example, end 2 with 30 issues
// and count 100 gives start 31.
int RangeStartFor(int end, int issues, int count) {
    if (count <= 0) return 0;
    return std::min(std::max(end, 0) + std::max(issues, 1) - 1, count - 1);
}

} // namespace qdg
