#pragma once

#include "core/ChipTypes.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace qdg {

// First index of every distinct record of an array: open addressing over the
// 8 record bytes, rebuilt in place without allocating once it has grown.
class TCombineIndex {
public:
    void Build(const TArrBinChipF& chips) {
        std::size_t need = 16;
        while (need < chips.size() * 2)
            need <<= 1;
        if (keys_.size() != need) {
            keys_.assign(need, 0);
            slots_.assign(need, -1);
        } else {
            std::fill(slots_.begin(), slots_.end(), -1);
        }
        mask_ = need - 1;
        for (std::size_t i = 0; i < chips.size(); ++i) {
            std::uint64_t key = Key(chips[i]);
            std::size_t s = Find(key);
            if (slots_[s] < 0) {
                keys_[s] = key;
                slots_[s] = static_cast<std::int64_t>(i);
            }
        }
    }

    // Index of the first record equal to `chip`; -1 when none.
    std::int64_t FirstOf(const TBinChip& chip) const { return slots_[Find(Key(chip))]; }

private:
    static std::uint64_t Key(const TBinChip& chip) {
        std::uint64_t k;
        std::memcpy(&k, chip.data(), sizeof k);
        return k;
    }
    std::size_t Find(std::uint64_t key) const {
        std::size_t s = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & mask_;
        while (slots_[s] >= 0 && keys_[s] != key)
            s = (s + 1) & mask_;
        return s;
    }

    std::vector<std::uint64_t> keys_;
    std::vector<std::int64_t> slots_;
    std::size_t mask_ = 0;
};

} // namespace qdg
