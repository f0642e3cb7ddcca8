/*
 * Edits and samples an in-memory array of bet records in mask form, one byte per position with one
 * bit per code. The selection methods return new arrays. The replacement and frequency methods
 * change the given array in place over an inclusive index range first..last, clipped to the
 * array's end. The positional de-duplication works on bet text: Combinations lists the patterns of
 * the free positions, with fixed positions shown as '#', and DelPosRepeat fills each distinct
 * fixed part of the results into those patterns.
 */
#include "bets/ResultTools.h"

#include "core/AChipFunc.h"
#include "core/ChipExpand.h"

#include <algorithm>
#include <set>

namespace qdg {

TArrBinChipF TResultTools::RandomSelect(const TArrBinChipF& records, std::int64_t limit, TRange range,
                                        std::mt19937& rng) {
    TArrBinChipF kept;
    const std::int64_t count = static_cast<std::int64_t>(records.size());
    // Uniform keeps every step-th record, so the kept ones spread over the whole array: 10 records
    // with limit 3 give step 3 and keep indices 0, 3, 6 and 9. A limit of 0 or less makes step
    // equal to the record count, so only the first record passes the filter.
    const std::int64_t step =
        range == TRange::Uniform ? std::max<std::int64_t>(1, limit > 0 ? count / limit : count) : 1;
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t n = i + 1; // sequence numbers count from 1
        if ((range == TRange::Odd && n % 2 == 0) || (range == TRange::Even && n % 2 == 1) ||
            (range == TRange::Uniform && i % step != 0))
            continue;
        kept.push_back(records[static_cast<std::size_t>(i)]);
    }
    // When more records pass than the limit allows, Odd, Even and Random shuffle first so the cut
    // falls at random, while Uniform keeps its first records in order; in the example above index
    // 9 is dropped. A negative limit empties the result.
    if (limit < static_cast<std::int64_t>(kept.size())) {
        if (range != TRange::Uniform) std::shuffle(kept.begin(), kept.end(), rng);
        kept.resize(static_cast<std::size_t>(std::max<std::int64_t>(limit, 0)));
    }
    return kept;
}

TArrBinChipF TResultTools::CustomSelect(const TArrBinChipF& records, bool bySequence, std::int64_t a, std::int64_t b) {
    TArrBinChipF kept;
    for (std::size_t i = 0; i < records.size(); ++i) {
        // The value tested against the inclusive range a..b is either the 1-based sequence number
        // or the number of single bets the record stands for.
        const std::int64_t v = bySequence ? static_cast<std::int64_t>(i + 1) : TAChipFunc::ChipCount(records[i]);
        if (v >= a && v <= b) kept.push_back(records[i]);
    }
    return kept;
}

void TResultTools::ReplacePosition(TArrBinChipF& records, std::size_t first, std::size_t last, int pos,
                                   std::uint8_t codes, int condition) {
    const std::size_t p = static_cast<std::size_t>(pos);
    // condition is a code index, so a record matches only when the position holds that code alone
    // (mask 1 << condition); a compound mask that contains the code is left as is.
    for (std::size_t i = first; i <= last && i < records.size(); ++i)
        if (condition < 0 || records[i][p] == (1u << condition)) records[i][p] = codes;
}

void TResultTools::ReplaceText(TArrBinChipF& records, std::size_t first, std::size_t last, const std::string& search,
                               const std::string& replacement) {
    // Unequal lengths would shift the positions in the record's text, so such a call changes
    // nothing.
    if (search.empty() || search.size() != replacement.size()) return;
    for (std::size_t i = first; i <= last && i < records.size(); ++i) {
        std::string text = TAChipFunc::ChipToText(records[i]);
        // The search resumes after the inserted text, so a replacement that contains the search
        // string is not matched again.
        for (std::size_t at = text.find(search); at != std::string::npos;
             at = text.find(search, at + replacement.size()))
            text.replace(at, search.size(), replacement);
        records[i] = TAChipFunc::TextToChip(text);
    }
}

std::array<std::array<int, 4>, 8> TResultTools::Frequencies(const TArrBinChipF& records, std::size_t first,
                                                            std::size_t last) {
    std::array<std::array<std::int64_t, 4>, 8> counts{};
    std::int64_t n = 0;
    // Each bit is counted on its own, so a compound record adds to several codes of a position and
    // a position's percentages can sum past 100; 2 of 3 records holding code 1 give 200 / 3 = 66.
    for (std::size_t i = first; i <= last && i < records.size(); ++i, ++n)
        for (std::size_t p = 0; p < 8; ++p)
            for (int c = 0; c < 4; ++c)
                counts[p][static_cast<std::size_t>(c)] += (records[i][p] >> c) & 1;
    std::array<std::array<int, 4>, 8> percent{};
    for (std::size_t p = 0; p < 8; ++p)
        for (std::size_t c = 0; c < 4; ++c)
            percent[p][c] = n > 0 ? static_cast<int>(counts[p][c] * 100 / n) : 0;
    return percent;
}

void TResultTools::AdjustFrequencies(TArrBinChipF& records, std::size_t first, std::size_t last, int pos,
                                     const std::array<int, 4>& percent) {
    if (first >= records.size()) return;
    // n is the size of the range after clipping to the array. Each quota is n times the
    // percentage, rounded down, so 10 records at 50, 30, 20 and 0 percent give quotas 5, 3, 2 and
    // 0.
    const std::int64_t n = static_cast<std::int64_t>(std::min(last, records.size() - 1) - first + 1);
    std::array<std::int64_t, 4> quota{};
    for (std::size_t c = 0; c < 4; ++c)
        quota[c] = n * percent[c] / 100;
    const std::size_t p = static_cast<std::size_t>(pos);
    for (std::size_t i = first; i <= last && i < records.size(); ++i) {
        const int c = TAChipFunc::MaskToCode(records[i][p]);
        if (c >= 0 && quota[static_cast<std::size_t>(c)] >= 1) {
            --quota[static_cast<std::size_t>(c)];
            continue;
        }
        // A record is reassigned when its mask gives a negative code or its code's quota is spent.
        // It takes the highest code with quota left, and it keeps its mask once every quota is
        // spent.
        for (int d = 3; d >= 0; --d)
            if (quota[static_cast<std::size_t>(d)] > 0) {
                records[i][p] = static_cast<std::uint8_t>(1u << d);
                --quota[static_cast<std::size_t>(d)];
                break;
            }
    }
}

namespace {

// The bet with its fixed positions ("Y" in the pattern) replaced by "#".
std::string Projection(const std::string& bet, const std::string& pattern, bool keepFixed) {
    std::string out = bet;
    for (std::size_t p = 0; p < out.size() && p < pattern.size(); ++p) {
        const bool fixed = pattern[p] == 'Y';
        if (fixed != keepFixed) out[p] = '#';
    }
    return out;
}

} // namespace

std::vector<std::string> TResultTools::Combinations(const std::string& pattern, bool all,
                                                    const std::vector<std::string>& results) {
    std::vector<std::string> out;
    if (all) {
        // A "#" position has no code to expand: fill the fixed ones with 0, then mark them.
        std::string filled;
        // Each free position becomes the set (0123) and each fixed one a single 0, so the
        // expansion yields 4^k bets for k free positions, one per combination, before the fixed
        // positions are masked.
        for (std::size_t p = 0; p < 8; ++p)
            filled += pattern[p] == 'Y' ? "0" : "(0123)";
        ForEachExpanded(TAChipFunc::TextToChip(filled), 8, [&](const TBinChip& b) {
            out.push_back(Projection(TAChipFunc::ChipToText(b), pattern, false));
        });
        return out;
    }
    // Without all, only the combinations present in the results are listed, de-duplicated and
    // ordered by the set.
    std::set<std::string> seen;
    for (const std::string& r : results)
        seen.insert(Projection(r, pattern, false));
    return {seen.begin(), seen.end()};
}

std::vector<std::string> TResultTools::DelPosRepeat(const std::vector<std::string>& results,
                                                    const std::vector<std::string>& combinations,
                                                    const std::string& pattern, int keep, bool all) {
    // The results are sorted and made unique so that binary_search can test whether a filled-in
    // bet is one of them.
    std::vector<std::string> sorted = results;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::set<std::string> fixedPatterns;
    for (const std::string& r : sorted)
        fixedPatterns.insert(Projection(r, pattern, true));
    std::vector<std::string> out;
    for (const std::string& fixed : fixedPatterns) {
        int accepted = 0;
        for (const std::string& combo : combinations) {
            // A keep of 0 or less accepts nothing for any fixed pattern.
            if (accepted >= keep) break;
            std::string bet = combo;
            for (std::size_t p = 0; p < bet.size() && p < pattern.size(); ++p)
                if (pattern[p] == 'Y') bet[p] = fixed[p];
            if (all || std::binary_search(sorted.begin(), sorted.end(), bet)) {
                out.push_back(bet);
                ++accepted;
            }
        }
    }
    return out;
}

} // namespace qdg
