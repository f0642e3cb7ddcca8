#pragma once

// Layout of a bet stream file (the ".zsf" format). Little-endian throughout.
//
//   offset  size  field
//   0       4     ChipTotal  int32  single bets the records stand for
//   4       4     RecCount   int32  number of records
//   8       4     RecSize    int32  always 8
//   12      4     FsCount    int32  0 when every record is single, else the
//                                   number of compound records
//   16      16    reserved   zero in a new stream, carried through on load
//   32      8*n   records    bets in mask form, one byte per position

#include "core/ChipTypes.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace qdg::stream {

inline constexpr std::size_t kHeaderSize = 32;
inline constexpr std::size_t kRecordSize = 8;
inline constexpr std::size_t kChipTotalOffset = 0;
inline constexpr std::size_t kRecCountOffset = 4;
inline constexpr std::size_t kRecSizeOffset = 8;
inline constexpr std::size_t kFsCountOffset = 12;
inline constexpr std::size_t kReservedOffset = 16;
inline constexpr std::size_t kReservedSize = 16;

inline void PutInt32(std::uint8_t* p, std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    p[0] = static_cast<std::uint8_t>(u);
    p[1] = static_cast<std::uint8_t>(u >> 8);
    p[2] = static_cast<std::uint8_t>(u >> 16);
    p[3] = static_cast<std::uint8_t>(u >> 24);
}

inline std::int32_t GetInt32(const std::uint8_t* p) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                     static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}

inline std::uint32_t GetUInt32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(GetInt32(p));
}

struct THeader {
    std::int32_t ChipTotal = 0;
    std::int32_t RecCount = 0;
    std::int32_t RecSize = static_cast<std::int32_t>(kRecordSize);
    std::int32_t FsCount = 0;
    std::array<std::uint8_t, kReservedSize> Reserved{};
};

inline void EncodeHeader(const THeader& h, std::uint8_t* out) {
    PutInt32(out + kChipTotalOffset, h.ChipTotal);
    PutInt32(out + kRecCountOffset, h.RecCount);
    PutInt32(out + kRecSizeOffset, h.RecSize);
    PutInt32(out + kFsCountOffset, h.FsCount);
    std::memcpy(out + kReservedOffset, h.Reserved.data(), kReservedSize);
}

inline THeader DecodeHeader(const std::uint8_t* in) {
    THeader h;
    h.ChipTotal = GetInt32(in + kChipTotalOffset);
    h.RecCount = GetInt32(in + kRecCountOffset);
    h.RecSize = GetInt32(in + kRecSizeOffset);
    h.FsCount = GetInt32(in + kFsCountOffset);
    std::memcpy(h.Reserved.data(), in + kReservedOffset, kReservedSize);
    return h;
}

} // namespace qdg::stream
