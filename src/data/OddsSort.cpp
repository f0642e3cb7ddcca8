/*
 * Turns an odds sort tag into a sort key over chips. The tag picks score or goal-count odds and
 * sum or product; the stored text is parsed once into a shared table, and the key converts each
 * chip to codes and scores it over every match or position.
 */
#include "data/OddsSort.h"

#include "core/AChipFunc.h"

#include <memory>

namespace qdg {

bool IsOddsSort(int tag) {
    const int k = tag % 20;
    return k >= 3 && k <= 10;
}

TOddsKind OddsSortKind(int tag) {
    return tag % 20 <= 6 ? TOddsKind::Score : TOddsKind::GoalCount;
}

bool OddsSortKey(int tag, const std::string& text, TSortKeyFn& key) {
    const int k = tag % 20;
    // Within each kind the first two tags sum and the next two multiply, e.g. tag 8: k 8 reads
    // goal odds, summed.
    const bool sum = k == 3 || k == 4 || k == 7 || k == 8;
    if (OddsSortKind(tag) == TOddsKind::Score) {
        auto odds = std::make_shared<TScoreOdds>();
        if (text.empty() || !TEuroBet::ParseBetScore(text, *odds)) return false;
        key = [odds, sum](const TBinChip& bet) {
            const TResultMasks all{1, 1, 1, 1};
            const TCodeChip codes = TAChipFunc::ChipToCodes(bet);
            return sum ? TEuroBet::ScoreOddsSum(*odds, codes, all) : TEuroBet::ScoreOddsProduct(*odds, codes, all);
        };
        return true;
    }
    auto odds = std::make_shared<TGoalOdds>();
    if (text.empty() || !TEuroBet::ParseBetJqs(text, *odds)) return false;
    key = [odds, sum](const TBinChip& bet) {
        const TSelection all{1, 1, 1, 1, 1, 1, 1, 1};
        const TCodeChip codes = TAChipFunc::ChipToCodes(bet);
        return sum ? TEuroBet::GoalOddsSum(*odds, codes, all) : TEuroBet::GoalOddsProduct(*odds, codes, all);
    };
    return true;
}

} // namespace qdg
