#pragma once

#include "core/Status.h"
#include "data/DataModule.h"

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
};

// Builds sample issues from the imported league matches: each issue takes four
// matches of one weekend (Saturday and Sunday), its draw result is their real
// scores coded 0 to 3, its sale ends the evening before. Odds come from a
// team-strength model (Poisson goals from each side's scoring and conceding
// before the issue, never after) with a bookmaker margin; media tips come from
// four sample tipsters of different styles. The same seed gives the same data.
// Issues it builds replace earlier rows of the same numbers.
TStatus BuildDemo(TdmLottery& dm, const TDemoOptions& options, TDemoCounts& counts);

} // namespace qdg
