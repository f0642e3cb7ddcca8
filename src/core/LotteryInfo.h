#pragma once

#include <cstdint>
#include <string>

namespace qdg {

// What the program knows about the one game it serves. Filled once at start-up.
struct TLotteryInfo {
    std::int32_t LotteryId = 0;
    std::string LotteryName;
    std::int32_t PositionCount = 0;
    std::int32_t MaxCode = 0;
    // Further positions of sibling games; added to PositionCount where read.
    std::int32_t ExtraPositions = 0;
};

// The four-match total-goals game.
TLotteryInfo GoalsGameInfo();

} // namespace qdg
