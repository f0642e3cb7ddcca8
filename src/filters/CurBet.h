#pragma once

#include "core/AChipFunc.h"
#include "core/ChipTypes.h"

#include <string_view>

namespace qdg {

// The single bet being judged, in every form a filter may want. The run sets
// it once per bet and hands it to each filter of the chain; filling it
// allocates nothing.
struct TCurBet {
    TBinChip Packed{};  // mask form: the stream record
    TCodeChip Digits{}; // code form: 8 codes 0..3, position 1 first
    char Text[9] = {};  // the 8 code digits, zero-terminated
    int Index = 0;      // bet index 0..65535

    void Set(const TBinChip& packed) {
        Packed = packed;
        int index = 0;
        for (std::size_t p = 0; p < Digits.size(); ++p) {
            const int code = TAChipFunc::MaskToCode(packed[p]);
            Digits[p] = static_cast<std::uint8_t>(code);
            Text[p] = static_cast<char>('0' + code);
            index = index * 4 + code;
        }
        Text[8] = '\0';
        Index = index;
    }

    std::string_view TextView() const { return std::string_view(Text, 8); }

    static TCurBet FromText(std::string_view text) {
        TCurBet bet;
        bet.Set(TAChipFunc::TextToChip(text));
        return bet;
    }
};

} // namespace qdg
