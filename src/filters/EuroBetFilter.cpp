#include "filters/EuroBetFilter.h"

#include "core/TextUtil.h"
#include "data/Fixtures.h"

#include <bit>
#include <cstdio>

namespace qdg {

TEuroBetFilter::TEuroBetFilter() {
    Name = "胜负赔率过滤";
}

bool TEuroBetFilter::ParseConditions() {
    PartOn.fill(false);
    if (!ParseTolerance()) return false;
    std::string line = Lines.front();
    // Settings that start with their parts carry no odds: they are the issue's, from the database.
    if (line.rfind("PL", 0) == 0 || line.rfind(",PL", 0) == 0) {
        if (!Data || !Data->Db) {
            Problem = "设置中没有赔率，也没有彩票数据库可读取本期胜负赔率。";
            return false;
        }
        const std::string odds = TLotFixtures(*Data->Db).GetOdds(Data->Issue, TOddsKind::European);
        if (odds.empty()) {
            Problem = "第 " + Data->Issue + " 期没有胜负赔率数据。";
            return false;
        }
        line = odds + (line.front() == ',' ? "" : ",") + line;
    }
    const std::size_t comma = line.find(',');
    if (comma == std::string::npos || comma < 7) return false;
    Odds = TEuroBet::ParseBet310(std::string_view(line).substr(0, comma));
    for (const auto& match : Odds)
        for (TOdds o : match)
            if (o <= 0) {
                // Zero odds would judge every bet on sums that mean nothing.
                Problem = "胜负赔率数据不完整，请先输入四场比赛的全部胜负赔率。";
                return false;
            }
    const std::array<std::string, 3> ranks = TEuroBet::RankBet310(Odds);
    for (std::size_t k = 0; k < 3; ++k)
        RankMask[k] = TAChipFunc::ResultTextToMasks(ranks[k]);
    Lines = SplitText(std::string_view(line).substr(comma + 1), ",");
    for (const std::string& item : Lines) {
        const std::size_t colon = item.find(':');
        if (colon == std::string::npos) continue;
        const std::string_view name = TrimView(std::string_view(item).substr(0, colon));
        const std::string_view value = std::string_view(item).substr(colon + 1);
        if (name == "PLH") {
            const std::size_t tilde = value.find('~');
            if (tilde == std::string_view::npos || !TEuroBet::ToFixed(value.substr(0, tilde), SumMin) ||
                !TEuroBet::ToFixed(value.substr(tilde + 1), SumMax))
                return false;
            PartOn[0] = true;
            PartText[0] = item;
        } else if (name == "PL1" || name == "PL2" || name == "PL3") {
            const std::size_t k = static_cast<std::size_t>(name[2] - '0');
            PartOn[k] = true;
            PartText[k] = item;
            for (std::size_t h = 0; h < 9; ++h)
                HitAllowed[k - 1][h] = h < value.size() && value[h] == 'Y';
        }
    }
    ResetCounts();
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
            value = low == high ? TEuroBet::FixedText(low) : TEuroBet::FixedText(low) + "-" + TEuroBet::FixedText(high);
        } else {
            const int hits = TLotFunc::ResultHitCount(outcomes, RankMask[k - 1]);
            value = uncertain ? std::to_string(hits - uncertain) + "-" + std::to_string(hits) : std::to_string(hits);
        }
        const bool fails = (failed >> k) & 1;
        out.BaseErrors += fails;
        if (fails || listAll) out.Items.push_back({PartText[k], value, fails ? 1 : 0});
    }
}

} // namespace qdg
