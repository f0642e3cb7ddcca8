#pragma once

#include "core/ChipTypes.h"
#include "core/TextUtil.h"

#include <string>
#include <string_view>
#include <utility>

namespace qdg {

// Conversions, counts and set operations on bets and their two text forms.
//
// Compact form: one token per position; a digit, "#" (no code), "*" (all codes)
// or a "(...)" group of digits, e.g. "0(012)2(01)32(23)(02)".
// Comma form: eight fields of digits separated by ",", e.g. "310,32,0,31,01,12,3,03".
// Writers emit digits ascending, "#" for an empty position and never "*".
// No operation here reports errors: texts are validated with CheckFsText first
// (or cleaned by the file readers).
class TAChipFunc {
public:
    // --- text forms -------------------------------------------------------
    // Comma form when the text holds ",", compact form otherwise; parsed into a cleared bet.
    static TBinChip TextToChip(std::string_view text);
    static std::string ChipToText(const TBinChip& chip) { return ChipToFsText(chip); }
    static std::string ChipToFsText(const TBinChip& chip);
    // Parses the compact form into a cleared bet; stops after 8 positions.
    static TBinChip FsTextToChip(std::string_view text);
    // Parses into `chip`; positions the text does not reach keep their content.
    static void FsTextToChip(std::string_view text, TBinChip& chip);
    static std::string ChipToCommaText(const TBinChip& chip);
    static TBinChip CommaTextToChip(std::string_view text);
    static void CommaTextToChip(std::string_view text, TBinChip& chip);
    static std::string FsToCommaText(std::string_view text);
    static std::string CommaToFsText(std::string_view text);
    // Draw results are written like bets in this game.
    static std::string KjTextToChipText(std::string_view text) { return std::string(text); }

    // --- per-position texts ----------------------------------------------
    // The comma-form fields of the text (a compact text is converted first).
    static TStrArrayChip TextToStrArray(std::string_view text);
    static void TextToStrings(std::string_view text, std::vector<std::string>& list);
    static std::string FirstCodesText(std::string_view text);
    static std::string OtherCodesText(std::string_view text);

    // --- code form --------------------------------------------------------
    static TCodeChip ChipToCodes(const TBinChip& chip);
    // Codes must be 0..3.
    static TBinChip CodesToChip(const TCodeChip& codes);
    static std::string CodesToText(const TCodeChip& codes);

    // --- bet index: positions read as a base-4 number, position 1 first ---
    static int CodesToIndex(const TCodeChip& codes);
    static TCodeChip IndexToCodes(int index);
    // Index of a single bet in mask form.
    static int ChipToIndex(const TBinChip& chip) { return CodesToIndex(ChipToCodes(chip)); }

    // --- counts -----------------------------------------------------------
    // Number of single bets: product of the code counts (0 with an empty position).
    static int ChipCount(const TBinChip& chip);
    // The positions a compact or comma text names (8 for a whole bet).
    static std::size_t PositionCount(std::string_view text);
    static int TextChipCount(std::string_view text) { return ChipCount(TextToChip(text)); }
    // "选号个数 %d，共 %d 注" with the number of codes and ChipCount.
    static std::string ChipInfo(const TBinChip& chip);
    static std::string TextChipInfo(std::string_view text) { return ChipInfo(TextToChip(text)); }

    // --- set operations ---------------------------------------------------
    static TBinChip ChipFill();
    static TBinChip UniformChip(std::string_view commaText);
    static TBinChip ChipOr(const TBinChip& a, const TBinChip& b);
    static TBinChip ChipAndNot(const TBinChip& a, const TBinChip& b);
    static TBinChip ChipAnd(const TBinChip& a, const TBinChip& b);
    static TBinChip ChipXor(const TBinChip& a, const TBinChip& b);
    static std::uint8_t ChipUnionMask(const TBinChip& chip);
    static TBinChip WidenParity(const TBinChip& chip);
    static TBinChip WidenSize(const TBinChip& chip);

    // --- masks ------------------------------------------------------------
    static std::string CodesOfMask(std::uint8_t mask);
    static int MaskToCode(std::uint8_t mask);
    static bool IsSingleMask(std::uint8_t mask) { return mask == 1 || mask == 2 || mask == 4 || mask == 8; }
    static std::uint8_t FirstCommaMask(std::string_view commaText) { return CommaTextToChip(commaText)[0]; }
    static std::uint8_t DigitsToMask(std::string_view digits);

    // --- features of single bets in code form ----------------------------
    static std::string BigSmallText(const TCodeChip& codes);
    static std::string OddEvenText(const TCodeChip& codes);
    // Match results; with `topDrawAny` a 3:3 match (scores unknown above 3) is any result.
    static TResultMasks ChipToResults(const TCodeChip& codes, bool topDrawAny);
    static int CountTopDraws(const TCodeChip& codes);
    static int CountTopDrawsSel(const TCodeChip& codes, const TResultMasks& matchSel);
    // Parses four match-result tokens: groups, "#" 0, "*" any result, digit d its mask.
    static TResultMasks ResultTextToMasks(std::string_view text);

    // --- compact-text helpers ---------------------------------------------
    // The leading part of a compact text covering its first n tokens.
    static std::string FsTextPrefix(std::string_view text, int n);
    static std::string JoinPlus(std::string_view a, std::string_view b);
    // False for a blank text; else the trimmed parts around the first "+".
    static bool SplitPlus(std::string_view text, std::string& a, std::string& b);

    // --- validation and input ---------------------------------------------
    // Empty when the compact text is a valid compound bet, else the message for the user.
    static std::string CheckFsText(std::string_view text);
    // True for a text a result file may hold: a compact or comma bet of 8
    // positions, or of 7 (the eighth read as empty, standing for no bet).
    static bool IsReadableBetText(std::string_view text);
    // Turns a typed text (fields separated by blanks, ",", "-" or "_") into compact form.
    static std::string InputToFsText(std::string_view typed);
};

// True when `text` is a selection of eight positions (or seven, the eighth
// read as empty, as result files hold them): compact ("0(12)3*#...") or
// comma form, each position digits 0-3, "*" (every code) or "#" (none).
bool IsSelectionText(std::string_view text);
// The positions of a selection text of any length; -1 when it is none.
int SelectionPositions(std::string_view text);

// True when `text` is a stored draw result: eight (or seven, as old files
// hold them) codes 0-3, "*" or "#".
bool IsDrawText(std::string_view text);

// Calls `visit(index)` for every single bet of `chip` (the product of its
// masks) in index order; nothing when a position has no code.
template <class TVisit> void ForEachSingleIndex(const TBinChip& chip, TVisit&& visit) {
    const auto firstFrom = [](std::uint8_t mask, int from) {
        for (int c = from; c < 4; ++c)
            if (mask & (1 << c)) return c;
        return -1;
    };
    std::array<int, 8> codes{};
    for (std::size_t p = 0; p < 8; ++p)
        if ((codes[p] = firstFrom(chip[p], 0)) < 0) return;
    for (;;) {
        int index = 0;
        for (int c : codes)
            index = index * 4 + c;
        visit(index);
        std::size_t p = 8;
        for (;;) {
            if (p == 0) return;
            --p;
            if (const int next = firstFrom(chip[p], codes[p] + 1); next >= 0) {
                codes[p] = next;
                for (std::size_t q = p + 1; q < 8; ++q)
                    codes[q] = firstFrom(chip[q], 0);
                break;
            }
        }
    }
}

} // namespace qdg
