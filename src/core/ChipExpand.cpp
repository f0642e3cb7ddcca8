/*
 * Expands compound bets into single bets, either in mask form through ForEachExpanded or directly
 * on compact text. ExpandLine works on one compact line and treats each "(...)" group as a digit
 * of an odometer. ExpandFsTexts splits the input into lines, converts each one to compact form and
 * expands it. CountMergedBets expands every text to masks, sorts the results and counts each run
 * of equal bets. The progress object is optional, and on cancel both functions return false with
 * `out` only partly filled.
 */
#include "core/ChipExpand.h"

#include "core/AChipFunc.h"
#include "core/Encoding.h"

#include <algorithm>

namespace qdg {

void ExpandChipToArray(const TBinChip& chip, int n, TArrBinChipF& out) {
    out.reserve(out.size() + static_cast<std::size_t>(TAChipFunc::ChipCount(chip)));
    ForEachExpanded(chip, n, [&](const TBinChip& single) { out.push_back(single); });
}

namespace {

// One line as literal pieces and groups; groups vary like an odometer with the
// first group most significant, which is the order of expanding the first
// group outermost. Iterative, so a long line cannot exhaust the stack.
void ExpandLine(const std::string& line, std::vector<std::string>& out) {
    struct TGroup {
        std::size_t At;    // insertion point in the literal text
        std::string Codes; // the group's characters, blanks dropped
    };
    std::string literal;
    std::vector<TGroup> groups;
    std::size_t i = 0;
    while (i < line.size()) {
        std::size_t open = line.find('(', i);
        // A "(" without a matching ")" makes the rest of the line literal text.
        std::size_t close = open == std::string::npos ? open : line.find(')', open + 1);
        if (close == std::string::npos) {
            literal.append(line, i, std::string::npos);
            break;
        }
        literal.append(line, i, open - i);
        // At is the length of the literal text so far, so the chosen code is inserted where the
        // group stood.
        TGroup g{literal.size(), {}};
        for (std::size_t k = open + 1; k < close; ++k)
            if (line[k] != ' ') g.Codes += line[k];
        // An empty group such as "()" or "( )" drops the whole line, including any groups already
        // collected.
        if (g.Codes.empty()) return; // nothing to choose from: no bet
        groups.push_back(std::move(g));
        i = close + 1;
    }
    if (groups.empty()) {
        out.push_back(line);
        return;
    }
    std::vector<std::size_t> digit(groups.size(), 0);
    std::string bet;
    for (;;) {
        bet.clear();
        std::size_t from = 0;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            // Example: for "1(20)3" the literal is "13" and the group has At=1 and Codes "20".
            // Digit 0 gives "123" and digit 1 gives "103".
            bet.append(literal, from, groups[g].At - from);
            bet += groups[g].Codes[digit[g]];
            from = groups[g].At;
        }
        bet.append(literal, from, std::string::npos);
        out.push_back(bet);
        std::size_t g = groups.size();
        // Steps the last group and carries into earlier groups on wrap. When g reaches 0, every
        // combination has been emitted.
        while (g > 0 && ++digit[g - 1] == groups[g - 1].Codes.size())
            digit[--g] = 0;
        if (g == 0) return;
    }
}

} // namespace

bool ExpandFsTexts(std::string_view text, std::vector<std::string>& out, TProgress* progress) {
    std::vector<std::string> lines = SplitLines(text);
    for (std::string& line : lines)
        line = TAChipFunc::CommaToFsText(line);

    if (progress) {
        progress->SetInfo("正在进行复式分解，请稍等 ...");
        progress->SetMax(static_cast<std::int64_t>(lines.size()));
        progress->SetPos(0);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (progress) {
            // The position is updated once per line, before the cancel check, so lines already
            // expanded stay in `out`.
            progress->SetPos(static_cast<std::int64_t>(i));
            if (progress->Cancelled()) return false;
        }
        ExpandLine(lines[i], out);
    }
    if (progress) progress->SetPos(static_cast<std::int64_t>(lines.size()), true);
    return true;
}

bool CountMergedBets(const std::vector<std::string>& texts, std::vector<TMergedBet>& out, TProgress* progress) {
    out.clear();
    TArrBinChipF singles;
    if (progress) {
        progress->SetInfo("正在进行合并投注，请稍等 ...");
        progress->SetMax(static_cast<std::int64_t>(texts.size()));
        progress->SetPos(0);
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Progress is updated only every 500 texts to keep the overhead low.
        if (progress && i % 500 == 0) {
            progress->SetPos(static_cast<std::int64_t>(i));
            if (progress->Cancelled()) return false;
        }
        ForEachExpanded(TAChipFunc::TextToChip(texts[i]), 0, [&](const TBinChip& bet) { singles.push_back(bet); });
    }
    // Sorting by std::array's lexicographic order makes equal bets adjacent, so each run length is
    // that bet's count.
    std::sort(singles.begin(), singles.end());
    for (std::size_t i = 0; i < singles.size();) {
        std::size_t j = i;
        while (j < singles.size() && singles[j] == singles[i])
            ++j;
        out.push_back({TAChipFunc::ChipToFsText(singles[i]), static_cast<int>(j - i)});
        i = j;
    }
    if (progress) progress->SetPos(static_cast<std::int64_t>(texts.size()), true);
    return true;
}

} // namespace qdg
