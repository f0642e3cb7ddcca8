#pragma once

#include "data/Odds.h"
#include "filters/CountTable.h"

#include <array>
#include <string>

namespace qdg {

// "胜负赔率过滤": the win/draw/loss outcomes a goals bet implies, judged on the
// European odds of its four matches: the range of the odds sum ("PLH:lo~hi")
// and how many matches agree with the lowest-, middle- and highest-odds
// outcome ("PL1:".."PL3:", "Y"/"n" for 0 to 4 agreeing). Settings: the odds
// text, then the parts, comma-separated. A 3:3 match may be any outcome.
class TEuroBetFilter : public TCountTableFilter {
public:
    TEuroBetFilter();

    std::array<bool, 4> PartOn{};
    std::array<std::string, 4> PartText; // the settings item of each part
    TBet310Odds Odds{};
    std::array<TResultMasks, 3> RankMask{}; // lowest, middle, highest odds
    TOdds SumMin = 0, SumMax = 0;
    std::array<std::array<bool, 9>, 3> HitAllowed{};

    bool ReadsIssue() const override { return true; }
    bool ParseConditions() override;
    void Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const override;

private:
    // Which parts a bet fails, bit k for part k.
    unsigned FailedParts(const TCodeChip& codes) const;
};

} // namespace qdg
