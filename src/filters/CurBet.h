#pragma once

#include "core/AChipFunc.h"
#include "core/ChipTypes.h"
#include "core/LotFunc.h"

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

// The bet index of each record that is a single bet (one code bit per
// position); kNotSingle for any other record (an empty position, several
// codes, stray high bits), which the run judges as TCurBet::Set reads it.
inline constexpr std::uint32_t kNotSingle = 1u << 16;
void SingleBetIndices(const TBinChip* records, std::size_t count, std::uint32_t* out);

inline bool SingleBetIndex(const TBinChip& record, int& index) {
    std::uint32_t out = 0;
    SingleBetIndices(&record, 1, &out);
    index = static_cast<int>(out);
    return out != kNotSingle;
}

} // namespace qdg
