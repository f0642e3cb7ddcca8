/*
 * Judges each bet index on the European odds of its four matches. ParseConditions reads the
 * settings item and the odds, which come from the settings or from the database. It then fills
 * counts_ once with the number of enabled parts each index fails, so judging a bet is a lookup in
 * TCountTableFilter. FailedParts is the single rule behind both that table and Explain, which
 * works out the parts again for one bet to show their values.
 */
#include "filters/EuroBetFilter.h"

#include "core/KindNames.h"
#include "core/TextUtil.h"
#include "data/Fixtures.h"
#include "filters/OddsGrammar.h"

#include <bit>
#include <cstdio>

namespace qdg {

TEuroBetFilter::TEuroBetFilter() {
    Name = kind::kEuroBet;
}

bool TEuroBetFilter::ParseConditions() {
    // Cleared first so that parts left on by an earlier preparation do not stay on when this one
    // stops early.
    PartOn.fill(false);
    // Splits Settings again rather than reading Lines, because the end of this method replaces
    // Lines with the part texts.
    if (!ParseTolerance()) return false;
    if (Lines.empty()) return false;
    // Only the first condition line is read, since it carries the odds and every part.
    const TParsed<TEuroBetSettings> parsed = TEuroBetGrammar::Parse(Lines.front());
    if (!parsed) {
        Problem = parsed.Error();
        return false;
    }
    const TEuroBetSettings& v = parsed.Value();
    std::string odds = v.Odds;
    // Settings that start with their parts carry no odds: they are the issue's,
    // from the database; so are a past issue's, whatever the settings carry.
    if (odds.empty() || PastIssue()) {
        if (!Data || !Data->Db) {
            Problem = "设置中没有赔率，也没有彩票数据库可读取本期胜负赔率。";
            return false;
        }
        odds = TLotFixtures(*Data->Db).GetOdds(Data->Issue, TOddsKind::European);
        if (odds.empty()) {
            Problem = "第 " + Data->Issue + " 期没有胜负赔率数据。";
            return false;
        }
    }
    Odds = TEuroBet::ParseBet310(odds);
    for (const auto& match : Odds)
        for (TOdds o : match)
            if (o <= 0) {
                // Zero odds would judge every bet on sums that mean nothing.
                Problem = "胜负赔率数据不完整，请先输入四场比赛的全部胜负赔率。";
                return false;
            }
    if (std::string why = TEuroBet::RangeProblem(Odds); !why.empty()) {
        Problem = why + "。";
        return false;
    }
    // For each match, the outcome texts of the lowest-, middle- and highest-odds choice, turned
    // into masks that ResultHitCount can compare against.
    const std::array<std::string, 3> ranks = TEuroBet::RankBet310(Odds);
    for (std::size_t k = 0; k < 3; ++k)
        RankMask[k] = TAChipFunc::ResultTextToMasks(ranks[k]);
    PartOn[0] = v.SumOn;
    SumMin = v.SumMin.Fixed;
    SumMax = v.SumMax.Fixed;
    PartText[0] = "PLH:" + v.SumMin.Text + "~" + v.SumMax.Text;
    for (std::size_t k = 1; k <= 3; ++k) {
        PartOn[k] = v.RankOn[k - 1];
        PartText[k] = "PL" + std::to_string(k) + ":" + v.RankHits[k - 1];
        // A hit count h is allowed only where character h of the item is 'Y'; a shorter item
        // leaves the higher counts disallowed.
        for (std::size_t h = 0; h < 9; ++h)
            HitAllowed[k - 1][h] = h < v.RankHits[k - 1].size() && v.RankHits[k - 1][h] == 'Y';
    }
    // Lines is rebuilt from the texts of the enabled parts only, in part order.
    Lines.clear();
    for (std::size_t k = 0; k < 4; ++k)
        if (PartOn[k]) Lines.push_back(PartText[k]);
    ResetCounts();
    // Each count is the number of failed parts, 0 to 4: failing the sum and PL2 sets bits 0 and 2,
    // giving 2. No super count is built.
    for (std::size_t i = 0; i < counts_.size(); ++i)
        counts_[i] = std::popcount(FailedParts(TAChipFunc::IndexToCodes(static_cast<int>(i))));
    return true;
}

unsigned TEuroBetFilter::FailedParts(const TCodeChip& codes) const {
    unsigned failed = 0;
    if (PartOn[0]) {
        TOdds low = 0, high = 0;
        TEuroBet::Bet310SumRange(Odds, codes, low, high);
        // The bet's possible sums meet the range.
        if (low > SumMax || high < SumMin) failed |= 1;
    }
    const TResultMasks outcomes = TAChipFunc::ChipToResults(codes, true);
    const int uncertain = TAChipFunc::CountTopDraws(codes);
    for (std::size_t k = 1; k <= 3; ++k) {
        if (!PartOn[k]) continue;
        const int hits = TLotFunc::ResultHitCount(outcomes, RankMask[k - 1]);
        bool allowed = false;
        // Every count from hits - uncertain to hits is tried, because uncertain matches may or may
        // not count: with 3 hits and 1 uncertain, a 'Y' at 2 or at 3 passes.
        for (int h = std::max(0, hits - uncertain); h <= hits && h < 9; ++h)
            allowed = allowed || HitAllowed[k - 1][static_cast<std::size_t>(h)];
        if (!allowed) failed |= 1u << k;
    }
    return failed;
}

void TEuroBetFilter::Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const {
    TFilter::Explain(bet, listAll, out);
    const unsigned failed = FailedParts(bet.Digits);
    const TResultMasks outcomes = TAChipFunc::ChipToResults(bet.Digits, true);
    const int uncertain = TAChipFunc::CountTopDraws(bet.Digits);
    for (std::size_t k = 0; k < 4; ++k) {
        if (!PartOn[k]) continue;
        std::string value;
        if (k == 0) {
            TOdds low = 0, high = 0;
            TEuroBet::Bet310SumRange(Odds, bet.Digits, low, high);
            // Shown as "low-high" when the bet's possible sums differ.
            value = low == high ? TEuroBet::FixedText(low) : TEuroBet::FixedText(low) + "-" + TEuroBet::FixedText(high);
        } else {
            const int hits = TLotFunc::ResultHitCount(outcomes, RankMask[k - 1]);
            // Shown as a range from hits - uncertain to hits, the same counts FailedParts tries.
            value = uncertain ? std::to_string(hits - uncertain) + "-" + std::to_string(hits) : std::to_string(hits);
        }
        const bool fails = (failed >> k) & 1;
        // One per failed part, so BaseErrors equals this bet's entry in the count table.
        out.BaseErrors += fails;
        if (fails || listAll) out.Items.push_back({PartText[k], value, fails ? 1 : 0});
    }
}

} // namespace qdg
