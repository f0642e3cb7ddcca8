#pragma once

#include "core/ChipTypes.h"

#include <cstdint>
#include <vector>

namespace qdg {

// Covering constructions for a space of eight positions, each with its own
// codes (a union mask per position): a set of bets of the space such that
// every bet of the space lies within `radius` misses of one of them.
//
// Built from blocks of positions: a block takes a perfect Hamming code (four
// codes over five positions: 64 words; three codes over four: 9; two codes
// over three or seven: 2 or 16), every word (radius 0), one word (radius at
// least its length), or a greedy covering of the block alone; blocks with
// fewer codes than the code's alphabet take its words projected onto their
// codes (a word off the block's codes at no more places than the radius
// keeps covering what it covered). The blocks' coverings are joined by
// direct sum (the radii add up); the partition of the positions and the
// share of the radius are chosen for the fewest words.
class TCoverings {
public:
    // Bet indices (see TAChipFunc::CodesToIndex) of the best construction
    // for the whole space of `mask`; empty when the mask leaves a position
    // without codes.
    static std::vector<int> Build(const TBinChip& mask, int radius);
    // Its size, without building it.
    static std::int64_t Size(const TBinChip& mask, int radius);
};

} // namespace qdg
