#pragma once

#include <string>

namespace qdg {

class TdmLottery;

// What the kinds that judge against past draws, odds or media tips read when
// they are prepared: the lottery database and the issue being bet on. Either
// may be missing; such a kind then cannot be prepared and says why.
struct TFilterData {
    TdmLottery* Db = nullptr;
    std::string Issue;
};

} // namespace qdg
