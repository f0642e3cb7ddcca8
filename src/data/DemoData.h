#pragma once

#include "core/Status.h"
#include "data/DataModule.h"

#include <array>
#include <cstdint>

namespace qdg {

struct TDemoOptions {
    std::uint64_t Seed = 1;
    int Issues = 0; // the latest N weekends; 0 = every weekend with four matches
};

struct TDemoCounts {
    int Issues = 0;
    int Odds = 0;
    int Tips = 0;
    // The mean over the issues of what buying every line once would have
    // returned from the first and second prizes (winnings / cost).
    double BuyAllReturn = 0;
    // Home, draw and away: the odds' average chances and the results' shares.
    std::array<double, 3> OddsShares{}, ResultShares{};
};

// The demo's pool, in one place. The public buys sales / 2 lines; the prize
// fund is kPrizeShare of the sales, split kFirstShare, kSecondShare and
// kThirdShare over the first (8 hits), second (7) and third (6) prizes. A
// share kQuickPicks of the lines are random quick picks; the rest are picked
// by their chance under the odds raised to kFavouriteBias (more on favourites
// than the chances warrant), so each prize's winners are
// drawn from the drawn line's popularity (Poisson), and a prize is its fund
// over its winners; a fund nobody wins is kept for the next issue's same prize.
// A first prize is at most kFirstCap.
inline constexpr double kPrizeShare = 0.64;
inline constexpr double kFirstShare = 0.70, kSecondShare = 0.20, kThirdShare = 0.10;
inline constexpr double kFavouriteBias = 1.15;
inline constexpr double kQuickPicks = 0.30;
inline constexpr std::int64_t kFirstCap = 5000000;

// Builds sample issues from the imported league matches: each issue takes four
// matches of one weekend (Saturday and Sunday), its draw result is their real
// scores coded 0 to 3, its sale ends the evening before. Odds come from a
// team-strength model (Poisson goals from each side's scoring and conceding
// before the issue, never after) with a bookmaker margin; media tips come from
// four sample tipsters of different styles. The same seed gives the same data.
// Issues it builds replace earlier rows of the same numbers.
TStatus BuildDemo(TdmLottery& dm, const TDemoOptions& options, TDemoCounts& counts);

} // namespace qdg
