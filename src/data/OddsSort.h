#pragma once

#include "bets/ChipStream.h"
#include "data/Odds.h"

#include <string>

namespace qdg {

// The odds sorts of a result (tags 3 to 10, k = tag % 20): 3 and 4 the sum of
// the score odds of the four matches, 5 and 6 their product, 7 and 8 the sum
// of the goal odds of the eight positions, 9 and 10 their product; SortChips
// takes the order from the tag.
bool IsOddsSort(int tag);
// Which odds of the issue the sort reads.
TOddsKind OddsSortKind(int tag);
// The sort key over the odds `text` (as stored); false when they cannot be read.
bool OddsSortKey(int tag, const std::string& text, TSortKeyFn& key);

} // namespace qdg
