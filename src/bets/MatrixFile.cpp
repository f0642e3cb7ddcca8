/*
 * Maps matrix names to library file names and writes and reads the key directory and rows laid out
 * in MatrixFile.h. Encode lays out every directory key in DirectoryKeys order and appends the rows
 * of the keys that have some. FindRows scans that directory for one key and reads its rows back.
 */
#include "bets/MatrixFile.h"

#include <algorithm>

namespace qdg::matrix {

std::string FileForName(const std::string& matrixName) {
    if (matrixName == "中8保6") return "xeq.dll";
    if (matrixName == "中8保5") return "zizi.dll";
    return "yxb.dll";
}

std::vector<std::int32_t> DirectoryKeys() {
    std::vector<std::int32_t> keys;
    // There are 2 + 3 + … + 15 = 119 pairs with 1 ≤ a + b ≤ 14, matching kDirectoryEntries; the
    // largest key, 3^14 = 4782969, fits int32.
    for (int a = 0; a <= 14; ++a)
        for (int b = 0; a + b <= 14; ++b) {
            if (a + b == 0) continue;
            std::int64_t key = 1;
            for (int i = 0; i < a; ++i)
                key *= 2;
            for (int i = 0; i < b; ++i)
                key *= 3;
            keys.push_back(static_cast<std::int32_t>(key));
        }
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::string Encode(const TLibrary& rows) {
    const std::vector<std::int32_t> keys = DirectoryKeys();
    // The header and directory start zeroed, so the header and each entry's unused field stay 0.
    std::string out(kDataStart, '\0');
    auto* base = reinterpret_cast<std::uint8_t*>(out.data());
    std::size_t dataOffset = kDataStart;
    std::vector<std::uint32_t> data;
    for (std::size_t e = 0; e < keys.size() && e < kDirectoryEntries; ++e) {
        std::uint8_t* entry = base + kHeaderSize + e * kEntrySize;
        stream::PutInt32(entry, keys[e]);
        auto it = rows.find(keys[e]);
        std::size_t count = it == rows.end() ? 0 : it->second.size();
        stream::PutInt32(entry + 4, static_cast<std::int32_t>(count));
        // Offsets are stored plus one so 0 can mean none; the first key with rows gets kDataStart
        // + 1 = 1937.
        stream::PutInt32(entry + 8, count ? static_cast<std::int32_t>(dataOffset + 1) : 0);
        if (count) {
            data.insert(data.end(), it->second.begin(), it->second.end());
            dataOffset += count * 4;
        }
    }
    out.resize(kDataStart + data.size() * 4);
    // The resize may move the buffer, so the pointer is taken again.
    base = reinterpret_cast<std::uint8_t*>(out.data());
    for (std::size_t i = 0; i < data.size(); ++i)
        stream::PutInt32(base + kDataStart + i * 4, static_cast<std::int32_t>(data[i]));
    return out;
}

bool FindRows(const std::string& bytes, std::int32_t key, std::vector<std::uint32_t>& rows) {
    rows.clear();
    if (bytes.size() < kDataStart) return false;
    const auto* base = reinterpret_cast<const std::uint8_t*>(bytes.data());
    for (std::size_t e = 0; e < kDirectoryEntries; ++e) {
        const std::uint8_t* entry = base + kHeaderSize + e * kEntrySize;
        // The first entry with the key is used.
        if (stream::GetInt32(entry) != key) continue;
        std::int64_t count = stream::GetInt32(entry + 4);
        std::int64_t offset = static_cast<std::int64_t>(stream::GetInt32(entry + 8)) - 1;
        // The checks run in 64 bits so count * 4 cannot overflow; a stored offset of 0 becomes -1
        // and is refused.
        if (count <= 0 || offset < 0 || offset + count * 4 > static_cast<std::int64_t>(bytes.size())) return false;
        rows.resize(static_cast<std::size_t>(count));
        for (std::int64_t r = 0; r < count; ++r)
            rows[static_cast<std::size_t>(r)] = stream::GetUInt32(base + offset + r * 4);
        return true;
    }
    return false;
}

} // namespace qdg::matrix
