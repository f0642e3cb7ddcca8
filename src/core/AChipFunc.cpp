/*
 * Converts football-pool bets between masks, text forms and single-bet code lists, and counts and
 * combines them. A TBinChip holds one mask per position, where bit c stands for code c (characters
 * '0' to '3'). The compact text form writes "#" for an empty position, "*" for every code and
 * "(...)" for several codes in one position. The comma form gives one field per position. The
 * parsers share ParseTokens or walk characters themselves, and FsToCommaText and CommaToFsText
 * translate between the two forms. TCodeChip holds one code per position, can be numbered in base
 * 4, and is read pairwise as the two sides of each match when results are derived.
 */
#include "core/AChipFunc.h"

#include "core/Encoding.h"

#include <cstdio>
#include <cstring>

namespace qdg {

namespace {

// Mask of a code digit character, or -1 for any other character.
int DigitMask(char c) {
    // Only '0' to '3' map to a mask. Letters, blanks and other digits give -1, and callers skip
    // them.
    return (c >= '0' && c <= '3') ? kCodeToMask[static_cast<std::size_t>(c - '0')] : -1;
}

// Walks compact-form tokens: a "(...)" group ORs its masks into one token,
// any other character gives maskOf(c) (negative: skipped). Stores tokens from
// the first element on and stops when `out` is full; unreached elements keep
// their content.
template <std::size_t N, class MaskOf>
void ParseTokens(std::string_view text, std::array<std::uint8_t, N>& out, MaskOf maskOf) {
    std::size_t pos = 0;
    bool inGroup = false;
    std::uint8_t group = 0;
    for (char c : text) {
        // Tokens beyond the size of `out` are ignored.
        if (pos >= N) break;
        if (c == '(') {
            inGroup = true;
            group = 0;
        } else if (c == ')') {
            inGroup = false;
            // A ")" stores the codes ORed inside the brackets as one position, so "1(02)3" gives
            // three positions: {1}, {0,2} and {3}.
            out[pos++] = group;
        } else if (int m = maskOf(c); m >= 0) {
            if (inGroup)
                group = static_cast<std::uint8_t>(group | m);
            else
                out[pos++] = static_cast<std::uint8_t>(m);
        }
    }
}

int CodeCountOfMask(std::uint8_t mask) {
    // Counts the four low bits only, so callers mask out higher bits first.
    return ((mask >> 0) & 1) + ((mask >> 1) & 1) + ((mask >> 2) & 1) + ((mask >> 3) & 1);
}

std::vector<std::string> SplitComma(std::string_view text) {
    return SplitText(text, ",");
}

} // namespace

// --- text forms ---------------------------------------------------------------

TBinChip TAChipFunc::TextToChip(std::string_view text) {
    // Any comma selects the comma form. "1,2" is two comma fields, and "12" is two compact
    // positions.
    return text.find(',') != std::string_view::npos ? CommaTextToChip(text) : FsTextToChip(text);
}

std::string TAChipFunc::ChipToFsText(const TBinChip& chip) {
    std::string out;
    out.reserve(24);
    for (std::uint8_t mask : chip) {
        std::string codes = CodesOfMask(mask);
        // Several codes are bracketed and an empty mask comes back as "#" from CodesOfMask. The
        // text therefore parses back to the same masks: {1}, {0,2}, {} give "1(02)#".
        if (codes.size() > 1) {
            out += '(';
            out += codes;
            out += ')';
        } else {
            out += codes;
        }
    }
    return out;
}

TBinChip TAChipFunc::FsTextToChip(std::string_view text) {
    TBinChip chip{};
    FsTextToChip(text, chip);
    return chip;
}

void TAChipFunc::FsTextToChip(std::string_view text, TBinChip& chip) {
    ParseTokens(text, chip, [](char c) -> int {
        // "#" gives mask 0, an empty position that still takes a slot.
        if (c == '#') return 0;
        if (c == '*') return kAllCodesMask;
        return DigitMask(c);
    });
}

std::string TAChipFunc::ChipToCommaText(const TBinChip& chip) {
    std::string out;
    out.reserve(24);
    for (std::size_t i = 0; i < chip.size(); ++i) {
        if (i) out += ',';
        out += CodesOfMask(chip[i]);
    }
    return out;
}

TBinChip TAChipFunc::CommaTextToChip(std::string_view text) {
    TBinChip chip{};
    CommaTextToChip(text, chip);
    return chip;
}

void TAChipFunc::CommaTextToChip(std::string_view text, TBinChip& chip) {
    std::size_t pos = 0;
    std::uint8_t collected = 0;
    auto step = [&](char c) {
        // Each field collects codes until its comma. "#" discards what was collected and "*"
        // replaces it with every code, so "1,02,#" gives {1}, {0,2} and {}.
        if (c == '#')
            collected = 0;
        else if (c == '*')
            collected = kAllCodesMask;
        else if (c == ',') {
            chip[pos++] = collected;
            collected = 0;
        } else if (int m = DigitMask(c); m >= 0)
            collected = static_cast<std::uint8_t>(collected | m);
    };
    for (char c : text) {
        // Fields beyond the last position are ignored.
        if (pos >= chip.size()) return;
        step(c);
    }
    // The last field has no comma of its own, so a pretended comma stores it. In this overload,
    // positions the text never reaches keep their old masks; the value-returning overload starts
    // from zero.
    if (pos < chip.size()) step(',');
}

std::string TAChipFunc::FsToCommaText(std::string_view text) {
    // Text with a comma is already in comma form and is returned unchanged.
    if (text.find(',') != std::string_view::npos) return std::string(text);
    std::string out;
    bool inGroup = false;
    for (char c : text) {
        if (c == '#' || c == '*' || DigitMask(c) >= 0) {
            out += c;
            // A bare symbol is a field of its own. Inside brackets codes accumulate until ")"
            // closes the field, so "1(02)3" becomes "1,02,3," before the trailing comma goes.
            if (!inGroup) out += ',';
        } else if (c == '(') {
            inGroup = true;
        } else if (c == ')') {
            inGroup = false;
            out += ',';
        }
    }
    // The trailing comma is dropped only when the result has at least two characters.
    if (out.size() >= 2) out.pop_back();
    return out;
}

std::string TAChipFunc::CommaToFsText(std::string_view text) {
    if (text.find(',') == std::string_view::npos) return std::string(text);
    std::string out;
    for (const std::string& raw : SplitComma(text)) {
        std::string_view field = TrimView(raw);
        // Fields are trimmed. An empty field becomes "#" and a multi-code field is bracketed, so
        // "1, 02,,3" gives "1(02)#3".
        if (field.empty())
            out += '#';
        else if (field.size() > 1) {
            out += '(';
            out += field;
            out += ')';
        } else
            out += field;
    }
    return out;
}

// --- per-position texts ---------------------------------------------------------

TStrArrayChip TAChipFunc::TextToStrArray(std::string_view text) {
    TStrArrayChip list;
    TextToStrings(text, list);
    return list;
}

void TAChipFunc::TextToStrings(std::string_view text, std::vector<std::string>& list) {
    // Converting to comma form first makes both forms give one string per position.
    for (std::string& field : SplitComma(FsToCommaText(text)))
        list.push_back(std::move(field));
}

std::string TAChipFunc::FirstCodesText(std::string_view text) {
    std::string out;
    bool first = true;
    for (const std::string& field : TextToStrArray(text)) {
        if (!first) out += ',';
        first = false;
        // An empty field adds nothing between its commas: "(01)2" gives "0,2".
        if (!field.empty()) out += field[0];
    }
    return out;
}

std::string TAChipFunc::OtherCodesText(std::string_view text) {
    std::string out;
    bool first = true;
    for (const std::string& field : TextToStrArray(text)) {
        if (!first) out += ',';
        first = false;
        // Positions with a single code give "#": "(01)2" gives "1,#".
        out += field.size() > 1 ? field.substr(1) : std::string("#");
    }
    return out;
}

// --- code form ---------------------------------------------------------------------

TCodeChip TAChipFunc::ChipToCodes(const TBinChip& chip) {
    TCodeChip codes{};
    for (std::size_t i = 0; i < chip.size(); ++i)
        codes[i] = static_cast<std::uint8_t>(MaskToCode(chip[i]));
    return codes;
}

TBinChip TAChipFunc::CodesToChip(const TCodeChip& codes) {
    TBinChip chip{};
    for (std::size_t i = 0; i < codes.size(); ++i)
        chip[i] = kCodeToMask[codes[i] & 3];
    return chip;
}

std::string TAChipFunc::CodesToText(const TCodeChip& codes) {
    std::string out(8, '0');
    for (std::size_t i = 0; i < codes.size(); ++i)
        out[i] = static_cast<char>('0' + codes[i]);
    return out;
}

int TAChipFunc::CodesToIndex(const TCodeChip& codes) {
    int index = 0;
    // Base 4, first position most significant: codes that are all 0 except a final 1, 2 give 1 * 4
    // + 2 = 6.
    for (std::uint8_t c : codes)
        index = index * 4 + (c & 3);
    return index;
}

TCodeChip TAChipFunc::IndexToCodes(int index) {
    TCodeChip codes{};
    // The inverse fills from the last position, so 6 gives ...0, 1, 2.
    for (int i = kPositionCount - 1; i >= 0; --i) {
        codes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(index & 3);
        index >>= 2;
    }
    return codes;
}

// --- counts -----------------------------------------------------------------------

int TAChipFunc::ChipCount(const TBinChip& chip) {
    // The code bits of all eight positions counted at once, a byte each: every
    // record of a file is counted on load, and most are single bets.
    std::uint64_t w;
    // Copying the eight position bytes into one word lets all positions be counted together.
    std::memcpy(&w, chip.data(), sizeof w);
    w &= 0x0F0F0F0F0F0F0F0FULL; // kAllCodesMask of every position
    // In each byte, subtracting the shifted odd bits leaves 2-bit pair counts, and adding the
    // pairs leaves the byte's code count: mask 0b1011 becomes 3.
    w -= (w >> 1) & 0x0505050505050505ULL;
    w = (w & 0x0303030303030303ULL) + ((w >> 2) & 0x0303030303030303ULL);
    // Every byte equal to 1 means one code per position, a single bet.
    if (w == 0x0101010101010101ULL) return 1;
    int count = 1;
    for (std::size_t i = 0; i < sizeof w; ++i)
        count *= static_cast<int>((w >> (8 * i)) & 0xFF);
    return count;
}

std::string TAChipFunc::ChipInfo(const TBinChip& chip) {
    int codes = 0;
    for (std::uint8_t mask : chip)
        codes += CodeCountOfMask(mask & kAllCodesMask);
    char buf[96];
    std::snprintf(buf, sizeof buf, "选号个数 %d，共 %d 注", codes, ChipCount(chip));
    return buf;
}

// --- set operations -----------------------------------------------------------------

TBinChip TAChipFunc::ChipFill() {
    TBinChip chip;
    chip.fill(kAllCodesMask);
    return chip;
}

TBinChip TAChipFunc::UniformChip(std::string_view commaText) {
    TBinChip chip;
    // The first position of the text is copied to every position: "02" gives {0,2} everywhere.
    chip.fill(CommaTextToChip(commaText)[0]);
    return chip;
}

TBinChip TAChipFunc::ChipOr(const TBinChip& a, const TBinChip& b) {
    TBinChip r;
    for (std::size_t i = 0; i < r.size(); ++i)
        r[i] = static_cast<std::uint8_t>(a[i] | b[i]);
    return r;
}

TBinChip TAChipFunc::ChipAndNot(const TBinChip& a, const TBinChip& b) {
    TBinChip r;
    for (std::size_t i = 0; i < r.size(); ++i)
        r[i] = static_cast<std::uint8_t>(a[i] & ~b[i] & kAllCodesMask);
    return r;
}

TBinChip TAChipFunc::ChipAnd(const TBinChip& a, const TBinChip& b) {
    TBinChip r;
    for (std::size_t i = 0; i < r.size(); ++i)
        r[i] = static_cast<std::uint8_t>(a[i] & b[i]);
    return r;
}

TBinChip TAChipFunc::ChipXor(const TBinChip& a, const TBinChip& b) {
    TBinChip r;
    for (std::size_t i = 0; i < r.size(); ++i)
        r[i] = static_cast<std::uint8_t>(a[i] ^ b[i]);
    return r;
}

std::uint8_t TAChipFunc::ChipUnionMask(const TBinChip& chip) {
    std::uint8_t m = 0;
    for (std::uint8_t mask : chip)
        m = static_cast<std::uint8_t>(m | mask);
    return m;
}

// A position holding codes of both classes ("*" among them) keeps them all.
TBinChip TAChipFunc::WidenParity(const TBinChip& chip) {
    TBinChip r;
    for (std::size_t i = 0; i < r.size(); ++i) {
        const std::uint8_t m = chip[i] & kAllCodesMask;
        // With bit c standing for code c, 0b1010 is codes 1 and 3 and 0b0101 is codes 0 and 2. {1}
        // becomes {1,3}, and {0,1} becomes all four codes.
        r[i] = static_cast<std::uint8_t>(((m & 0b1010) ? 0b1010 : 0) | ((m & 0b0101) ? 0b0101 : 0));
    }
    return r;
}

TBinChip TAChipFunc::WidenSize(const TBinChip& chip) {
    TBinChip r;
    for (std::size_t i = 0; i < r.size(); ++i) {
        const std::uint8_t m = chip[i] & kAllCodesMask;
        // Splits codes into 2 and 3 against 0 and 1, the split BigSmallText uses: {3} becomes
        // {2,3}.
        r[i] = static_cast<std::uint8_t>(((m & 0b1100) ? 0b1100 : 0) | ((m & 0b0011) ? 0b0011 : 0));
    }
    return r;
}

// --- masks ---------------------------------------------------------------------------

std::string TAChipFunc::CodesOfMask(std::uint8_t mask) {
    std::string out;
    for (int c = 0; c <= kMaxCode; ++c)
        if (mask & (1 << c)) out += static_cast<char>('0' + c);
    // An empty mask is spelled "#" so it stays a visible position in the text.
    return out.empty() ? std::string("#") : out;
}

int TAChipFunc::MaskToCode(std::uint8_t mask) {
    // The mask is the index: 1, 2, 4 and 8 give codes 0, 1, 2 and 3. Other masks up to 8 take the
    // table's entries and larger masks give 0.
    static constexpr std::array<std::uint8_t, 9> table = {0, 0, 1, 1, 2, 2, 3, 3, 3};
    return mask < table.size() ? table[mask] : 0;
}

std::uint8_t TAChipFunc::DigitsToMask(std::string_view digits) {
    std::uint8_t m = 0;
    for (char c : digits)
        if (int d = DigitMask(c); d >= 0) m = static_cast<std::uint8_t>(m | d);
    return m;
}

// --- features of single bets --------------------------------------------------------------

std::string TAChipFunc::BigSmallText(const TCodeChip& codes) {
    std::string out(8, '0');
    for (std::size_t i = 0; i < codes.size(); ++i)
        out[i] = codes[i] >= 2 ? '1' : '0';
    return out;
}

std::string TAChipFunc::OddEvenText(const TCodeChip& codes) {
    std::string out(8, '0');
    for (std::size_t i = 0; i < codes.size(); ++i)
        out[i] = (codes[i] & 1) ? '1' : '0';
    return out;
}

TResultMasks TAChipFunc::ChipToResults(const TCodeChip& codes, bool topDrawAny) {
    TResultMasks r{};
    for (std::size_t k = 0; k < r.size(); ++k) {
        // Positions 2k and 2k+1 are the two sides of match k, and the larger code wins. When
        // topDrawAny is set, both sides at kMaxCode give any result instead of a draw.
        std::uint8_t h = codes[2 * k], a = codes[2 * k + 1];
        if (h > a)
            r[k] = kHomeWinMask;
        else if (h < a)
            r[k] = kAwayWinMask;
        else
            r[k] = (topDrawAny && h == kMaxCode) ? kAnyResultMask : kDrawMask;
    }
    return r;
}

int TAChipFunc::CountTopDraws(const TCodeChip& codes) {
    // Selects the first four matches; any further entries stay zero.
    return CountTopDrawsSel(codes, TResultMasks{1, 1, 1, 1});
}

int TAChipFunc::CountTopDrawsSel(const TCodeChip& codes, const TResultMasks& matchSel) {
    int n = 0;
    for (std::size_t k = 0; k < matchSel.size(); ++k)
        if (matchSel[k] && codes[2 * k] == kMaxCode && codes[2 * k + 1] == kMaxCode) ++n;
    return n;
}

TResultMasks TAChipFunc::ResultTextToMasks(std::string_view text) {
    TResultMasks r{};
    // Same token grammar as the compact bet text, with "*" giving kAnyResultMask.
    ParseTokens(text, r, [](char c) -> int {
        if (c == '#') return 0;
        if (c == '*') return kAnyResultMask;
        return DigitMask(c);
    });
    return r;
}

// --- compact-text helpers --------------------------------------------------------------------

std::string TAChipFunc::FsTextPrefix(std::string_view text, int n) {
    if (n < 0) n = 0;
    // Each token takes at least one character, so text no longer than n holds at most n tokens and
    // is returned whole. A negative n is treated as 0, giving "".
    if (text.size() <= static_cast<std::size_t>(n)) return std::string(text);
    int tokens = 0;
    bool inGroup = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The check runs before character i is read, so the cut falls right after the n-th token:
        // "(01)23" with n = 2 gives "(01)2".
        if (tokens >= n) return std::string(text.substr(0, i));
        char c = text[i];
        if (c == '(')
            inGroup = true;
        else if (c == ')') {
            inGroup = false;
            ++tokens;
        } else if (!inGroup)
            ++tokens;
    }
    return std::string(text);
}

std::string TAChipFunc::JoinPlus(std::string_view a, std::string_view b) {
    // Both parts are trimmed, and a blank second part leaves no " + ".
    std::string out(TrimView(a));
    std::string_view tb = TrimView(b);
    if (!tb.empty()) {
        out += " + ";
        out += tb;
    }
    return out;
}

bool TAChipFunc::SplitPlus(std::string_view text, std::string& a, std::string& b) {
    a.clear();
    b.clear();
    std::string_view t = TrimView(text);
    if (t.empty()) return false;
    // Splits at the first "+". Without one, all of the text goes to `a`. The result is false only
    // for blank text.
    std::size_t plus = t.find('+');
    if (plus == std::string_view::npos) {
        a = std::string(t);
        return true;
    }
    a = std::string(TrimView(t.substr(0, plus)));
    b = std::string(TrimView(t.substr(plus + 1)));
    return true;
}

// --- validation and input --------------------------------------------------------------------------

bool TAChipFunc::IsReadableBetText(std::string_view text) {
    text = TrimView(text);
    // Comma text is turned into compact form so that a single check covers both forms.
    const std::string compact = text.find(',') != std::string_view::npos ? CommaToFsText(text) : std::string(text);
    const std::string message = CheckFsText(compact);
    // A seven-position text is also accepted, recognised by the exact message CheckFsText builds
    // for a count of 7.
    return message.empty() || message == compact + " 包含 7 场比赛结果！";
}

std::size_t TAChipFunc::PositionCount(std::string_view text) {
    text = TrimView(text);
    if (text.empty()) return 0;
    // Compact text is converted to comma form, so the count is the number of fields.
    return SplitComma(text.find(',') != std::string_view::npos ? std::string(text) : FsToCommaText(text)).size();
}

std::string TAChipFunc::CheckFsText(std::string_view text) {
    std::string t(text);
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool legal = c == '#' || c == '(' || c == ')' || c == '*' || DigitMask(c) >= 0;
        // A nested "(", a ")" without its "(" or a "(" left open would pass the
        // field checks below yet parse to a bet with an empty position, so the
        // misplaced bracket is reported as the offending character.
        if (c == '(') legal = legal && depth++ == 0;
        // A ")" is legal only when it closes the one open group.
        if (c == ')') legal = legal && depth-- == 1;
        if (!legal) {
            // The whole UTF-8 character is reported, so a multibyte typed character shows intact.
            std::size_t len = Utf8CharLength(text, i);
            return t + " 包含非法字符：" + std::string(text.substr(i, len));
        }
    }
    if (depth != 0) return t + " 包含非法字符：(";

    std::vector<std::string> fields = SplitComma(FsToCommaText(text));
    // The field count must equal kPositionCount.
    if (fields.size() != kPositionCount) return t + " 包含 " + std::to_string(fields.size()) + " 场比赛结果！";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Each field must hold 1 to 4 characters.
        if (fields[i].empty() || fields[i].size() > 4)
            return t + " 中第 " + std::to_string(i + 1) + " 场结果(" + fields[i] + ")错误！";
    }
    return {};
}

std::string TAChipFunc::InputToFsText(std::string_view typed) {
    std::string_view t = TrimView(typed);
    if (t.empty()) return {};
    std::string out;
    std::string field;
    auto endField = [&] {
        // Separators end fields: a 2- to 4-character field is bracketed, an empty field becomes
        // "#" and others stay bare. "1 02  3" gives "1(02)#3", the double blank making an empty
        // field.
        if (field.empty())
            out += '#';
        else if (field.size() >= 2 && field.size() <= 4)
            out += '(' + field + ')';
        else
            out += field;
        field.clear();
    };
    for (char c : t) {
        if (c == ' ' || c == ',' || c == '-' || c == '_')
            endField();
        else
            field += c;
    }
    endField();
    return out;
}

bool IsSelectionText(std::string_view text) {
    const int n = SelectionPositions(text);
    return n == 7 || n == 8;
}

int SelectionPositions(std::string_view text) {
    if (text.find(',') != std::string_view::npos) {
        // In comma form the count is the commas plus one. Only codes, "*", "#" and commas are
        // allowed, so brackets or blanks give -1.
        int fields = 1;
        for (char c : text) {
            if (c == ',')
                ++fields;
            else if (!((c >= '0' && c <= '3') || c == '*' || c == '#'))
                return -1;
        }
        return fields;
    }
    int positions = 0;
    bool open = false;
    for (char c : text) {
        if (c == '(') {
            if (open) return -1;
            open = true;
        } else if (c == ')') {
            if (!open) return -1;
            open = false;
            ++positions;
        } else if ((c >= '0' && c <= '3') || ((c == '*' || c == '#') && !open)) {
            positions += open ? 0 : 1;
        } else {
            return -1;
        }
    }
    // A group left open gives -1.
    return open ? -1 : positions;
}

bool IsDrawText(std::string_view text) {
    // The length test leaves no room for brackets, so each character is one position.
    return (text.size() == 7 || text.size() == 8) && text.find_first_not_of("0123*#") == std::string_view::npos;
}

} // namespace qdg
