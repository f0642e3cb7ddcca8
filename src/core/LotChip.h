#pragma once

#include "core/ChipTypes.h"

#include <cstdint>
#include <vector>

namespace qdg {

// One flag per bet index: membership tests over large sets of single bets.
class TLotChip {
public:
    // All `size` flags start false; the program uses kSingleBetCount.
    explicit TLotChip(int size = kSingleBetCount);

    // Indices outside 0..size-1 are never set and are ignored by the setters.
    bool IsSet(int index) const {
        return index >= 0 && index < size_ && ((bits_[static_cast<std::size_t>(index) >> 6] >> (index & 63)) & 1u);
    }
    void SetFlag(int index);
    void ClearFlag(int index);
    void ClearAll();
    bool IsSetChip(const TCodeChip& codes) const;
    int Size() const { return size_; }

private:
    int size_;
    std::vector<std::uint64_t> bits_;
};

} // namespace qdg
