#pragma once

#include "core/ChipTypes.h"
#include "core/Progress.h"
#include "core/Status.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qdg {

class TChipStream;

// A prize level of the hit query: index 0 is 8 hits (一等奖) down to index 8, 0 hits.
struct TWinMod {
    std::string Name;
    std::int32_t Level = 0;
    std::int32_t Hits = 0;
    std::string HitsText;
    std::int32_t Amount = 0;
    bool Active = false;
    std::int32_t Count = 0;
};
using TArrWinMod = std::array<TWinMod, 9>;

// One winning single bet: its record number (from 1), the bet, the record it
// came from, its level's index.
struct TBonus {
    std::int64_t Record = 0;
    TBinChip Bet{};
    TBinChip Source{};
    int Level = 0;
};
using TArrBonus = std::vector<TBonus>;

// "中奖查询": did the results win, and what.
class THitQuery {
public:
    // The nine levels; the first three carry the prize amounts.
    static TArrWinMod Levels(std::int32_t bonus1, std::int32_t bonus2, std::int32_t bonus3);
    // Every single bet of `bets` (compound records expanded) hitting `query`
    // at an active level (hits from `fromHits` up to `toHits`), sorted by level
    // then record. Counts land in `levels`. A cancel keeps what was found.
    // `hits` is filled even when reading the stream fails part way; the
    // status says so (the caller must not show a partial list as complete).
    [[nodiscard]] static TStatus Query(TChipStream& bets, const TBinChip& query, int fromHits, int toHits,
                                       TArrWinMod& levels, TArrBonus& hits, TProgress* progress = nullptr);
    // "本次查询结果如下：…" or "本次查询没有找到符合您的查询条件的投注！".
    static std::string Summary(const TArrWinMod& levels);
    // "注号,投注结果,中奖等级,中奖金额" and a line per hit.
    static std::string Csv(const TArrBonus& hits, const TArrWinMod& levels);
    // A query bet must name a code at every position ('*' is every code).
    static bool ValidQuery(const std::string& text);
};

} // namespace qdg
