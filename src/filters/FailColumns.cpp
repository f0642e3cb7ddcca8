#include "filters/FailColumns.h"

#include "core/ChipTypes.h"

#include <algorithm>

namespace qdg {

void TFailColumns::Add(const std::int8_t* values, std::int32_t min, std::int32_t max, bool failInside) {
    // No value of a signed byte lies in an inverted range or one beyond the
    // byte's ends; the others are compared in bytes, which vectorises.
    if (min > max || min > INT8_MAX || max < INT8_MIN) {
        if (!failInside) AddEverywhere();
        return;
    }
    const auto lo = static_cast<std::int8_t>(std::max<std::int32_t>(min, INT8_MIN));
    const auto hi = static_cast<std::int8_t>(std::min<std::int32_t>(max, INT8_MAX));
    const std::uint8_t flip = failInside ? 0 : 1;
    // Byte pointers may alias anything: restrict lets the loop vectorise.
    std::uint8_t* __restrict out = bytes_.data();
    const std::int8_t* __restrict in = values;
    for (std::size_t i = 0; i < kBlockSize; ++i)
        out[i] = static_cast<std::uint8_t>(
            out[i] + ((static_cast<std::uint8_t>(in[i] >= lo) & static_cast<std::uint8_t>(in[i] <= hi)) ^ flip));
    Counted();
}

void TFailColumns::AddEverywhere() {
    for (std::uint8_t& b : bytes_)
        ++b;
    Counted();
}

void TFailColumns::Counted() {
    if (++pending_ == 255) Flush();
}

void TFailColumns::Flush() {
    if (pending_ == 0) return;
    std::int32_t* __restrict counts = counts_.data();
    const std::uint8_t* __restrict bytes = bytes_.data();
    for (std::size_t i = 0; i < kBlockSize; ++i)
        counts[i] += bytes[i];
    std::fill(bytes_.begin(), bytes_.end(), 0);
    pending_ = 0;
}

} // namespace qdg
