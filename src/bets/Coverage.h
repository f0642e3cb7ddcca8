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

// What a (shrunk) bet set still guarantees for the bets of an original set:
// for every single bet of the original, the most hits any bet of the set
// gets if that bet is drawn.
class TCoverage {
public:
    // The set's single bets (compound records expanded).
    void SetCovering(const TArrBinChipF& records);
    // Best hits of every bet index against the set: 8 minus the distance to
    // its nearest bet, by a breadth-first walk over the 65536 indices from all
    // of the set's bets at once (each index has 24 neighbours one miss away).
    // 0 for every index when the set is empty.
    const std::array<std::uint8_t, kSingleBetCount>& BestHits() const { return best_; }

    struct TReport {
        std::array<std::int64_t, 9> Count{}; // original single bets by best hit count
        std::int64_t Total = 0;
        int Guarantee = 8; // the smallest best hit count (8 when the original holds no bet)
        int Wanted = 7;
        std::int64_t BelowWanted = 0;
        std::vector<std::pair<std::string, int>> FirstBelow; // the first few below Wanted, with their best
    };
    // Every single bet of `original` (compound records expanded, repeats
    // counted each time) against the set; `wanted` is the guarantee asked for.
    TReport Report(const TArrBinChipF& original, int wanted, std::size_t firstBelow = 10) const;
    // The same over a stream, chunk by chunk; a read failure is returned.
    TStatus Report(TChipStream& original, int wanted, TReport& out, std::size_t firstBelow = 10) const;

    // The lines qdg-cli prints: "命中8=N" .. "命中5=N", "命中4及以下=N", "保证=中8保K".
    static std::string Lines(const TReport& report);
    // The report as an HTML page (UTF-8; the caller encodes it).
    static std::string Html(const TReport& report, const std::string& shrunk, const std::string& original);

private:
    void Add(TReport& r, const TBinChip& single, std::size_t firstBelow) const;
    std::array<std::uint8_t, kSingleBetCount> best_{};
};

} // namespace qdg
