/*
 * Builds the nine prize levels of a hit query, finds which single bets of a bet stream hit a query
 * bet, and turns the result into a summary text and a CSV table. Levels makes the array that Query
 * then marks active and fills with counts, while Query also collects one TBonus per winning single
 * bet. Summary and Csv only read what Query left in `levels` and `hits`, so they belong after it.
 * A TBonus's Level is an index into that same array.
 */
#include "bets/HitQuery.h"

#include "bets/ChipStream.h"
#include "core/AChipFunc.h"
#include "core/ChipExpand.h"
#include "core/LotFunc.h"

#include <algorithm>

namespace qdg {

TArrWinMod THitQuery::Levels(std::int32_t bonus1, std::int32_t bonus2, std::int32_t bonus3) {
    TArrWinMod levels;
    for (int i = 0; i < 9; ++i) {
        TWinMod& m = levels[static_cast<std::size_t>(i)];
        // Index i stands for 8 - i hits: index 2 is 6 hits and carries bonus3, while indices 3 to
        // 8 pay 0.
        m.Hits = 8 - i;
        m.Level = i + 1;
        m.HitsText = std::to_string(m.Hits);
        m.Name = i == 0 ? "一等奖" : "中 " + std::to_string(m.Hits) + " 场";
        m.Amount = i == 0 ? bonus1 : i == 1 ? bonus2 : i == 2 ? bonus3 : 0;
    }
    return levels;
}

bool THitQuery::ValidQuery(const std::string& text) {
    if (text.size() != 8) return false;
    const TBinChip chip = TAChipFunc::TextToChip(text);
    // A zero mask names no code at a position, so such a query is refused.
    return std::all_of(chip.begin(), chip.end(), [](std::uint8_t m) { return m != 0; });
}

TStatus THitQuery::Query(TChipStream& bets, const TBinChip& query, int fromHits, int toHits, TArrWinMod& levels,
                         TArrBonus& hits, TProgress* progress) {
    for (TWinMod& m : levels) {
        m.Active = m.Hits >= fromHits && m.Hits <= toHits;
        m.Count = 0;
    }
    if (progress) {
        progress->SetInfo("正在进行中奖查询，请稍等 ...");
        progress->SetMax(bets.RecCount());
        progress->SetPos(0);
    }
    hits.clear();
    std::int64_t record = 0;
    bool cancelled = false;
    // The callback never fails, so the status returned is only a read failure of the stream. After
    // a cancel the remaining chunks are still read, but their loop runs zero times.
    TStatus read = bets.ForEachChunk([&](const TBinChip* records, std::size_t count) -> TStatus {
        for (std::size_t r = 0; r < count && !cancelled; ++r) {
            ++record;
            // Progress is updated, and cancel checked, once every 100 records.
            if (progress && record % 100 == 0) {
                progress->SetPos(record);
                cancelled = progress->Cancelled();
            }
            // Each single bet counts at one level at most: the first active level whose Hits
            // equals its hit count.
            ForEachExpanded(records[r], 8, [&](const TBinChip& single) {
                const int g = TLotFunc::HitCount(single, query);
                for (std::size_t i = 0; i < levels.size(); ++i)
                    if (levels[i].Active && levels[i].Hits == g) {
                        hits.push_back({record, single, records[r], static_cast<int>(i)});
                        ++levels[i].Count;
                        break;
                    }
            });
        }
        return {};
    });
    if (progress) progress->SetPos(progress->GetPos(), true);
    // The sort is stable, so single bets of one record keep their expansion order.
    std::stable_sort(hits.begin(), hits.end(), [](const TBonus& a, const TBonus& b) {
        return a.Level != b.Level ? a.Level < b.Level : a.Record < b.Record;
    });
    return read;
}

std::string THitQuery::Summary(const TArrWinMod& levels) {
    std::string lines;
    std::int64_t total = 0;
    for (const TWinMod& m : levels) {
        if (!m.Active) continue;
        // Count times Amount is taken in 64 bits before summing.
        const std::int64_t sum = static_cast<std::int64_t>(m.Count) * m.Amount;
        lines += m.Name + "  " + std::to_string(m.Count) + " 个，共 " + std::to_string(sum) + " 元 \r\n";
        total += sum;
    }
    if (lines.empty()) return "本次查询没有找到符合您的查询条件的投注！";
    return "本次查询结果如下：\r\n\r\n" + lines + "\r\n奖金合计：" + std::to_string(total) + " 元 ";
}

std::string THitQuery::Csv(const TArrBonus& hits, const TArrWinMod& levels) {
    std::string text = "注号,投注结果,中奖等级,中奖金额\r\n";
    for (const TBonus& h : hits) {
        const TWinMod& m = levels[static_cast<std::size_t>(h.Level)];
        text += std::to_string(h.Record) + "," + TAChipFunc::ChipToText(h.Bet) + "," + m.Name + "," +
                std::to_string(m.Amount) + "\r\n";
    }
    return text;
}

} // namespace qdg
