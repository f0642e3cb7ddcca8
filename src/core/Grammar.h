#pragma once

#include "core/ChipTypes.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qdg {

// A parsed condition line: its value, or the message that tells the user why
// the line was refused. The filter and its dialog read lines through the same
// grammar, so a line the dialog accepts is one the filter can prepare.
template <class V> class [[nodiscard]] TParsed {
public:
    TParsed(V value) : value_(std::move(value)) {} // NOLINT(google-explicit-constructor): a value is a success
    static TParsed Refuse(std::string message) {
        TParsed p{V{}};
        p.error_ = std::move(message);
        return p;
    }
    bool Ok() const { return error_.empty(); }
    explicit operator bool() const { return Ok(); }
    const V& Value() const { return value_; }
    V& Value() { return value_; }
    const std::string& Error() const { return error_; }

private:
    V value_;
    std::string error_;
};

// ---- pieces the grammars share ---------------------------------------------

namespace grammar {

// "对不起，过滤条件“line”格式错误：why"
std::string BadLine(std::string_view line, std::string_view why);

// The "K|" (keep) or "D|" (delete) in front of a line; what no prefix means
// is the kind's.
enum class TPrefix { None, Keep, Delete };
// Takes a prefix of either case off `rest`; empty when there is none or a
// known one, else why not.
std::string TakePrefix(std::string_view& rest, TPrefix& prefix);
// "K|", "D|" or "".
const char* PrefixText(TPrefix prefix);

// Inclusive bounds "min~max" with the range the kind's value can take.
struct TBounds {
    std::int32_t Min = 0, Max = 0;
};
// Empty when `text` is "min~max" with lowest <= min <= max <= highest; else why not.
std::string ParseBounds(std::string_view text, int lowest, int highest, TBounds& out);
std::string FormatBounds(const TBounds& b);

// A plain decimal "12", "3.25" or ".5" (no sign, no exponent) of at most
// kMaxDecimal, so that it times 10000 fits a 64-bit value with room to add.
inline constexpr double kMaxDecimal = 1e14;
std::string CheckDecimal(std::string_view text);

// Position or match flags: "Y" selected, "n" (or "N") not, `width` of them
// at most; a shorter text leaves the rest unselected. Empty when it parses.
std::string ParseFlags(std::string_view text, std::size_t width, std::vector<bool>& out);
std::string FormatFlags(const std::vector<bool>& flags);
// The flags of a check frame's "YnYn" text as it stands (no check: it holds only those).
std::vector<bool> FlagsOf(std::string_view checks);
int CountFlags(const std::vector<bool>& flags);

// Sets of counts "0,1,3" (each 0..255): empty when every piece is a count.
using TCounts = std::bitset<256>;
std::string ParseCounts(std::string_view text, TCounts& out);
// Ascending, joined by ",".
std::string FormatCounts(const TCounts& counts);

// A score "h-a" of a match (codes 0..3).
struct TScore {
    std::uint8_t Home = 0, Away = 0;
    bool operator==(const TScore&) const = default;
};
// Scores "1-0|3-3|" (`dashed`) or digit pairs "1033" (with "|" or nothing
// between them); empty text is no score.
std::string ParseScores(std::string_view text, bool dashed, std::vector<TScore>& out);

} // namespace grammar

} // namespace qdg
