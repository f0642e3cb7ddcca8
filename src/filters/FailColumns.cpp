#include "filters/FailColumns.h"

#include "core/ChipTypes.h"
#include "filters/Simd.h"

#include <algorithm>

namespace qdg {

namespace {

QDG_WIDE_LOOP void AddFails(std::uint8_t* __restrict out, const std::int8_t* __restrict in, std::int8_t lo,
                            std::int8_t hi, std::uint8_t flip) {
    for (std::size_t i = 0; i < kBlockSize; ++i)
        out[i] = static_cast<std::uint8_t>(
            out[i] + ((static_cast<std::uint8_t>(in[i] >= lo) & static_cast<std::uint8_t>(in[i] <= hi)) ^ flip));
}

QDG_WIDE_LOOP void AddBytes(std::int32_t* __restrict counts, const std::uint8_t* __restrict bytes) {
    for (std::size_t i = 0; i < kBlockSize; ++i)
        counts[i] += bytes[i];
}

} // namespace

void TFailColumns::Add(const std::int8_t* values, std::int32_t min, std::int32_t max, bool failInside) {
    // No value of a signed byte lies in an inverted range or one beyond the
    // byte's ends; the others are compared in bytes, which vectorises.
    if (min > max || min > INT8_MAX || max < INT8_MIN) {
        if (!failInside) AddEverywhere();
        return;
    }
    const auto lo = static_cast<std::int8_t>(std::max<std::int32_t>(min, INT8_MIN));
    const auto hi = static_cast<std::int8_t>(std::min<std::int32_t>(max, INT8_MAX));
    // Byte pointers may alias anything: restrict lets the loop vectorise.
    AddFails(bytes_.data(), values, lo, hi, failInside ? 0 : 1);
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
    AddBytes(counts_.data(), bytes_.data());
    std::fill(bytes_.begin(), bytes_.end(), 0);
    pending_ = 0;
}

} // namespace qdg
