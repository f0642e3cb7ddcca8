/*
 * Implements the goal-count and score odds filters. ParseConditions reads the tolerance, then
 * takes the odds either from the settings' first line or from the database, and has the subclass
 * parse and check them. It then parses each condition line and adds, for every bet, one fail per
 * condition the bet fails. Value sums, multiplies or averages the odds that a bet's codes select
 * at the flagged places, and Explain repeats the same test for one bet. ParseOdds must succeed
 * before any Value is computed, since Value reads the odds it fills.
 */
#include "filters/OddsFilters.h"

#include "core/KindNames.h"
#include "core/LotFunc.h"
#include "core/TextUtil.h"
#include "data/Fixtures.h"
#include "filters/OddsGrammar.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qdg {

// The prepended "0" means a leading sign ends the number early, so "-1.5" or "+2" is not fully
// consumed and is refused. An empty text would read as 0, so it is refused separately. The 9e14
// limit keeps the value times 10000 within the fixed-point type.
bool TOddsFilter::ToFixedEven(std::string_view text, TOdds& value) {
    std::string t(1, '0'); // "0" in front: ".5" reads as 0.5
    t.append(TrimView(text));
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size() || !std::isfinite(v) || std::fabs(v) > 9e14 || TrimView(text).empty()) return false;
    // For example, "3.25" becomes "03.25", which reads as 3.25 and gives 32500.
    value = static_cast<TOdds>(std::nearbyint(v * 10000.0)); // the default rounding: halves to even
    return true;
}

bool TOddsFilter::ParseConditions() {
    Conditions.clear();
    if (!ParseTolerance()) return false;
    // Settings that start with a condition carry no odds: they are the issue's, from the database.
    const bool stored = !TOddsHeaderGrammar::IsCondition(Lines.front());
    // A past issue is judged with its own odds, never the grid saved with the settings.
    const std::string odds = TOddsHeaderGrammar::Read(stored && !PastIssue() ? Lines.front() : IssueOdds());
    if (odds.empty()) return false;
    if (!ParseOdds(odds)) return false;
    // The counts are reset only once the odds are known good, and before any condition adds to
    // them.
    ResetCounts();
    // The first line is skipped only when it held the odds; otherwise it is the first condition.
    for (std::size_t i = stored ? 1 : 0; i < Lines.size(); ++i) {
        const std::string& line = Lines[i];
        // Score odds take four match flags, goal-count odds eight position flags.
        const TParsed<TOddsLine> parsed = TOddsLineGrammar::Parse(line, Kind() == TOddsKind::Score ? 4 : 8);
        if (!parsed) {
            Problem = parsed.Error();
            return false;
        }
        TCondition c;
        c.Remove = parsed.Value().Remove;
        c.Item = parsed.Value().ItemId;
        for (std::size_t p = 0; p < parsed.Value().Places.size(); ++p)
            c.Places[p] = parsed.Value().Places[p];
        c.Min = parsed.Value().Min.Fixed;
        c.Max = parsed.Value().Max.Fixed;
        c.Line = line;
        CountEveryBet([this, &c](const TCodeChip& codes) {
            const TOdds v = Value(c, codes);
            // Returns 1, a fail, when being in range equals Remove. A keep line (Remove false)
            // therefore fails outside the bounds, and a delete line fails inside them.
            return (v >= c.Min && v <= c.Max) == c.Remove ? 1 : 0;
        });
        Conditions.push_back(std::move(c));
    }
    return true;
}

std::string TOddsFilter::IssueOdds() {
    const char* what = Kind() == TOddsKind::Score ? "波胆赔率" : "球队进球数赔率";
    if (!Data || !Data->Db) {
        // Both failure paths set Problem, so a caller that sees empty odds has a message naming
        // the kind.
        Problem = std::string("设置中没有赔率，也没有彩票数据库可读取本期") + what + "。";
        return {};
    }
    const std::string odds = TLotFixtures(*Data->Db).GetOdds(Data->Issue, Kind());
    if (odds.empty()) Problem = "第 " + Data->Issue + " 期没有" + what + "数据。";
    return odds;
}

void TOddsFilter::Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const {
    TFilter::Explain(bet, listAll, out);
    for (const TCondition& c : Conditions) {
        const TOdds v = Value(c, bet.Digits);
        const bool failed = (v >= c.Min && v <= c.Max) == c.Remove;
        // The bool adds 0 or 1.
        out.BaseErrors += failed;
        // A saturated product is only known to lie beyond every bound.
        const std::string text = v >= kOddsCeiling ? "> 100000000000000.00" : TEuroBet::FixedText(v);
        // Passing conditions are listed only when listAll is set.
        if (failed || listAll) out.Items.push_back({c.Line, text, failed ? 1 : 0});
    }
}

TJqsBetFilter::TJqsBetFilter() {
    Name = kind::kJqsBet;
}

bool TJqsBetFilter::ParseOdds(const std::string& text) {
    if (!TEuroBet::ParseBetJqs(text, Odds)) {
        Problem = "进球数赔率数据格式不正确。";
        return false;
    }
    for (const auto& position : Odds)
        for (TOdds o : position)
            if (o <= 0) {
                // An odds of 0 or less means a grid cell left unfilled.
                Problem = "球队进球数赔率数据不完整，请先输入八支球队进 0、1、2、3 球的全部赔率。";
                return false;
            }
    if (std::string why = TEuroBet::RangeProblem(Odds); !why.empty()) {
        Problem = why + "。";
        return false;
    }
    return true;
}

TOdds TJqsBetFilter::Value(const TCondition& c, const TCodeChip& codes) const {
    switch (c.Item) {
    // The grammar admits only 91, 92 and 93, so the default case is the average.
    case 91:
        return TEuroBet::GoalOddsSum(Odds, codes, c.Places);
    case 92:
        return TEuroBet::GoalOddsProduct(Odds, codes, c.Places);
    default:
        return TEuroBet::GoalOddsAvg(Odds, codes, c.Places);
    }
}

TScoreBetFilter::TScoreBetFilter() {
    Name = kind::kScoreBet;
}

bool TScoreBetFilter::ParseOdds(const std::string& text) {
    if (!TEuroBet::ParseBetScore(text, Odds)) {
        Problem = "波胆赔率数据格式不正确。";
        return false;
    }
    for (const auto& match : Odds)
        for (std::size_t home = 0; home < 4; ++home)
            for (std::size_t away = 0; away < 4; ++away)
                if (match[home * 10 + away] <= 0) {
                    Problem = "波胆赔率数据不完整，请先输入四场比赛全部比分的赔率。";
                    return false;
                }
    if (std::string why = TEuroBet::RangeProblem(Odds); !why.empty()) {
        Problem = why + "。";
        return false;
    }
    return true;
}

TOdds TScoreBetFilter::Value(const TCondition& c, const TCodeChip& codes) const {
    // The first four place flags select the matches.
    const TResultMasks matches{c.Places[0], c.Places[1], c.Places[2], c.Places[3]};
    switch (c.Item) {
    case 91:
        return TEuroBet::ScoreOddsSum(Odds, codes, matches);
    case 92:
        return TEuroBet::ScoreOddsProduct(Odds, codes, matches);
    default:
        return TEuroBet::ScoreOddsAvg(Odds, codes, matches);
    }
}

} // namespace qdg
