/*
 * Builds the fixed game description: eight positions, codes up to 3, no extra positions.
 */
#include "core/LotteryInfo.h"

namespace qdg {

TLotteryInfo GoalsGameInfo() {
    TLotteryInfo info;
    info.LotteryId = 18;
    info.LotteryName = "足球进球彩票";
    info.PositionCount = 8;
    info.MaxCode = 3;
    info.ExtraPositions = 0;
    return info;
}

} // namespace qdg
