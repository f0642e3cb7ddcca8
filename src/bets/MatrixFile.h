#pragma once

// Layout of a covering-matrix library file ("yxb.dll", "xeq.dll", "zizi.dll";
// data files despite the extension). Little-endian throughout.
//
//   offset        size        content
//   0             32          header, not read
//   32            119 * 16    directory: int32 key, int32 row count (0 = none),
//                             int32 data offset + 1, int32 unused
//   data offset   rows * 4    rows: one uint32 each
//
// The key of a compound bet is 2^a * 3^b (a positions split into 2 groups, b
// into 3). A row gives each position a group 1..3 in the 2-bit field at bit
// 2 * (ordinal - 1); ordinals number the positions by descending group count,
// ties in position order.

#include "bets/StreamFormat.h"
#include "core/Status.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace qdg::matrix {

inline constexpr std::size_t kHeaderSize = 32;
inline constexpr std::size_t kDirectoryEntries = 119;
inline constexpr std::size_t kEntrySize = 16;
inline constexpr std::size_t kDataStart = kHeaderSize + kDirectoryEntries * kEntrySize;

// Library file of a matrix name: "中8保6" -> "xeq.dll", "中8保5" -> "zizi.dll",
// anything else -> "yxb.dll".
std::string FileForName(const std::string& matrixName);

// Every key 2^a * 3^b with 1 <= a + b <= 14, ascending: the 119 directory keys.
std::vector<std::int32_t> DirectoryKeys();

// Rows of each key; keys without rows are written with a row count of 0.
using TLibrary = std::map<std::int32_t, std::vector<std::uint32_t>>;

// The bytes of a library file holding `rows` (directory in DirectoryKeys order).
std::string Encode(const TLibrary& rows);

// Finds the rows of `key` in the bytes of a library file. False when the key
// is absent, has no rows, or its rows lie outside the file.
bool FindRows(const std::string& bytes, std::int32_t key, std::vector<std::uint32_t>& rows);

} // namespace qdg::matrix
