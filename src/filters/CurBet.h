#pragma once

#include "core/AChipFunc.h"
#include "core/ChipTypes.h"
#include "core/LotFunc.h"

#include <cstring>
#include <string_view>

namespace qdg {

// The single bet being judged, in every form a filter may want. The run sets
// it once per bet and hands it to each filter of the chain; filling it
// allocates nothing.
struct TCurBet {
    TBinChip Packed{};                       // mask form: the stream record
    TCodeChip Digits{};                      // code form: 8 codes 0..3, position 1 first
    char Text[9] = {};                       // the 8 code digits, zero-terminated
    int Index = 0;                           // bet index 0..65535
    const std::int8_t* Indicators = nullptr; // the bet's row of catalogue indicator values

    void Set(const TBinChip& packed) {
        // The mask -> code table, inlined: this runs once per bet of a run.
        static constexpr std::uint8_t kCode[16] = {0, 0, 1, 1, 2, 2, 3, 3, 3, 0, 0, 0, 0, 0, 0, 0};
        Packed = packed;
        int index = 0;
        for (std::size_t p = 0; p < Digits.size(); ++p) {
            const int code = kCode[packed[p] & 15];
            Digits[p] = static_cast<std::uint8_t>(code);
            Text[p] = static_cast<char>('0' + code);
            index = index * 4 + code;
        }
        Text[8] = '\0';
        Index = index;
        Indicators = TLotFunc::IndicatorRow(index);
    }

    void SetIndex(int index) { Set(TAChipFunc::CodesToChip(TAChipFunc::IndexToCodes(index))); }

    std::string_view TextView() const { return std::string_view(Text, 8); }

    static TCurBet FromText(std::string_view text) {
        TCurBet bet;
        bet.Set(TAChipFunc::TextToChip(text));
        return bet;
    }
};

// The bet index of a record that is a single bet (one code bit per position),
// without a table: the run looks its verdict up by this index. False for any
// other record (an empty position, several codes, stray high bits), which is
// then judged as TCurBet::Set reads it.
inline bool SingleBetIndex(const TBinChip& record, int& index) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    std::uint64_t w;
    std::memcpy(&w, record.data(), sizeof w);
    if (w & ~(kOnes * 0x0F)) return false;
    if ((w - kOnes) & ~w & (kOnes * 0x80)) return false; // a byte is 0
    if (w & (w - kOnes)) return false;                    // a byte has two bits
    // Bit 0 of a code is set for masks 2 and 8, bit 1 for 4 and 8.
    std::uint64_t codes = (((w >> 1) | (w >> 3)) & kOnes) | ((((w >> 2) | (w >> 3)) & kOnes) << 1);
    // Position 1 is the most significant base-4 digit: reverse the bytes, then
    // pack the 2-bit codes pairwise.
    codes = __builtin_bswap64(codes);
    codes = (codes | (codes >> 6)) & 0x000F000F000F000FULL;
    codes = (codes | (codes >> 12)) & 0x000000FF000000FFULL;
    codes = (codes | (codes >> 24)) & 0xFFFFULL;
    index = static_cast<int>(codes);
    return true;
}

} // namespace qdg
