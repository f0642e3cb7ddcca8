#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qdg {

// One line of an explanation: a condition, its value for the bet, and whether
// it held (0), failed (1) or failed at the super level too (2).
struct TOneDebugResult {
    std::string Condition;
    std::string Value;
    std::int32_t State = 0;
};

// How one filter judged one bet, line by line. Owned by the caller and filled
// in place by the filter.
struct TDebugResult {
    std::string FilterName;
    std::vector<TOneDebugResult> Items;
    std::string Note;
    std::int32_t BaseErrors = 0;
    std::int32_t SuperErrors = 0;
    std::int32_t Outcome = 0;
};

} // namespace qdg
