#pragma once

#include <cstddef>
#include <cstdint>

namespace qdg {

// FNV-1a, 64 bits: fingerprints that only need to tell contents apart.
inline constexpr std::uint64_t kFnvOffset = 14695981039346656037ULL;

inline void FnvAdd(std::uint64_t& hash, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ULL;
}

} // namespace qdg
