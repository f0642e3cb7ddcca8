/*
 * Stores one flag per bet index as bits of 64-bit words, bit index & 63 of word index >> 6, so
 * size 100 takes two words and a negative size gives an empty set. The flag setters ignore
 * out-of-range indices.
 */
#include "core/LotChip.h"

#include "core/AChipFunc.h"

#include <algorithm>

namespace qdg {

TLotChip::TLotChip(int size) : size_(std::max(size, 0)), bits_((static_cast<std::size_t>(size_) + 63) / 64, 0) {}

void TLotChip::SetFlag(int index) {
    if (index >= 0 && index < size_) bits_[static_cast<std::size_t>(index) >> 6] |= std::uint64_t{1} << (index & 63);
}

void TLotChip::ClearFlag(int index) {
    if (index >= 0 && index < size_) bits_[static_cast<std::size_t>(index) >> 6] &= ~(std::uint64_t{1} << (index & 63));
}

void TLotChip::ClearAll() {
    std::fill(bits_.begin(), bits_.end(), 0);
}

bool TLotChip::IsSetChip(const TCodeChip& codes) const {
    return IsSet(TAChipFunc::CodesToIndex(codes));
}

} // namespace qdg
