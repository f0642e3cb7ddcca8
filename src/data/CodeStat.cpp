/*
 * Counts, for each of the 8 positions, how often codes 0 to 3 occur. It does this for a set of bet
 * records and for a list of compound tip texts, then turns the counts into chart percentages, cell
 * text, shares and proposals. Bet counts are indexed [position][code]. Tip counts are
 * [code][position], the TCodeCountTable layout handed to TMediaFunc::RankTipCodes. Named holds,
 * per position, how many tips gave that position a code; Shares divides by it.
 */
#include "data/CodeStat.h"

#include "core/AChipFunc.h"
#include "core/TextUtil.h"

#include <algorithm>
#include <cstdio>

namespace qdg {

std::array<std::array<int, 4>, 8> TBetCodeStat::Percents() const {
    std::array<std::array<int, 4>, 8> out{};
    if (Total <= 0) return out;
    for (std::size_t p = 0; p < 8; ++p)
        for (std::size_t c = 0; c < 4; ++c)
            out[p][c] = static_cast<int>(Count[p][c] * 100 / Total);
    return out;
}

std::string TBetCodeStat::Cell(int position, int code) const {
    const std::int64_t n = Count[static_cast<std::size_t>(position)][static_cast<std::size_t>(code)];
    // `position` must be 0 to 7 and `code` 0 to 3; the indexes are not checked.
    if (n == 0 || Total <= 0) return "-";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%lld (%0.2f%%)", static_cast<long long>(n),
                  static_cast<double>(n) * 100.0 / static_cast<double>(Total));
    return buf;
}

TBetCodeStat CountBetCodes(const TArrBinChipF& records, std::int64_t total) {
    TBetCodeStat stat;
    stat.Total = total;
    for (const TBinChip& chip : records) {
        // When all 8 masks are single codes, each position maps straight to its code without
        // building text.
        if (std::all_of(chip.begin(), chip.end(), TAChipFunc::IsSingleMask)) {
            for (std::size_t p = 0; p < 8; ++p)
                ++stat.Count[p][static_cast<std::size_t>(TAChipFunc::MaskToCode(chip[p]))];
            continue;
        }
        // A compound record counts by the characters of its compact text.
        const std::string text = TAChipFunc::ChipToFsText(chip);
        // A text shorter than 8 counts only the positions it has. Characters other than '0' to '3'
        // in the compact form count nothing.
        for (std::size_t p = 0; p < 8 && p < text.size(); ++p)
            if (text[p] >= '0' && text[p] <= '3') ++stat.Count[p][static_cast<std::size_t>(text[p] - '0')];
    }
    return stat;
}

std::array<std::array<double, 4>, 8> TTipCodeStat::Shares() const {
    std::array<std::array<double, 4>, 8> out{};
    for (std::size_t p = 0; p < 8; ++p)
        for (std::size_t c = 0; c < 4; ++c)
            out[p][c] = Named[p] == 0 ? 0.0 : Count[c][p] * 100.0 / Named[p];
    return out;
}

std::vector<std::string> TTipCodeStat::Proposals() const {
    // Nothing counted proposes nothing (not "00000000").
    if (std::all_of(Named.begin(), Named.end(), [](int n) { return n == 0; })) return {};
    return TMediaFunc::RankTipCodes(Count, 3);
}

TTipCodeStat CountTipTexts(const std::vector<std::string>& tips) {
    TTipCodeStat stat;
    for (const std::string& tip : tips) {
        // Tips are brought to comma form so that each position is one field.
        std::string comma = TAChipFunc::FsToCommaText(Trim(tip));
        // Without "*" the text is written again: codes in order, "#" for an empty position.
        if (comma.find('*') == std::string::npos)
            comma = TAChipFunc::ChipToCommaText(TAChipFunc::CommaTextToChip(comma));
        const std::vector<std::string> fields = SplitText(comma, ",");
        // A text that does not split into exactly 8 fields is skipped without a trace.
        if (fields.size() != 8) continue;
        for (std::size_t p = 0; p < 8; ++p) {
            const std::string field = Trim(fields[p]);
            // '#' marks a position the tip leaves open. It adds neither to Named nor to any code.
            if (field.find('#') != std::string::npos) continue;
            ++stat.Named[p];
            for (char c : field) {
                if (c >= '0' && c <= '3') ++stat.Count[static_cast<std::size_t>(c - '0')][p];
                // '*' stands for every code: one tip adds 1 to all four counts of that position.
                if (c == '*')
                    for (std::size_t k = 0; k < 4; ++k)
                        ++stat.Count[k][p];
            }
        }
    }
    return stat;
}

} // namespace qdg
