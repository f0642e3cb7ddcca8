/*
 * Parses and explains the distribution filter by delegating to a TGroupSpread member, and provides
 * two helpers for the dialog. ReadTipFile chooses a format by extension: ".jsm" media lines, a
 * plain list of tips, or a report with a results section. InputToTip turns comma-separated goal
 * codes into the bracketed tip form.
 */
#include "GroupSpreadFilter.h"

#include "core/Encoding.h"
#include "core/FileSystem.h"
#include "core/TextUtil.h"

#include <algorithm>

namespace qdg {

bool TGroupSpreadFilter::ParseConditions() {
    std::string why;
    // On failure the parser's reason is kept in Problem.
    if (spread_.Parse(Lines, why)) return true;
    Problem = why;
    return false;
}

void TGroupSpreadFilter::Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const {
    // Base explanation items come first, followed by the spread's own items.
    TFilter::Explain(bet, listAll, out);
    spread_.Explain(bet.Packed, listAll, out);
}

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Splits on '\n' and drops a trailing '\r' from each line and one final empty line, so
// "a\r\nb\r\n" gives "a" and "b"; an unreadable file gives no lines.
std::vector<std::string> FileLines(const std::string& path) {
    std::string bytes;
    if (!TFileSystem::Real().ReadAll(path, bytes)) return {};
    std::vector<std::string> lines;
    const std::string text = FileBytesToUtf8(bytes);
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\n') continue;
        std::string line = text.substr(start, i - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = i + 1;
    }
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

} // namespace

std::vector<std::string> TGroupSpreadFilter::ReadTipFile(const std::string& path) {
    const std::size_t dot = path.find_last_of('.');
    // The extension is compared in lower case, so ".JSM" counts as ".jsm".
    const std::string ext = dot == std::string::npos ? std::string() : Lower(path.substr(dot));
    std::vector<std::string> tips;
    if (ext == ".jsm") {
        const std::vector<std::string> lines = FileLines(path);
        // A media-filter file lists its tips newest last; the plug-in shows them newest first.
        for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
            if (it->find('|') == std::string::npos) continue;
            const std::vector<std::string> fields = SplitText(*it, "|");
            // Only lines with a third '|' field longer than 6 characters yield a tip.
            if (fields.size() > 2 && fields[2].size() > 6) tips.push_back(fields[2]);
        }
        return tips;
    }
    if (ext != ".txt" && ext != ".zc") return tips;
    const std::vector<std::string> lines = FileLines(path);
    if (lines.empty()) return tips;
    if (lines.front().find("大赢家") == std::string::npos) {
        for (const std::string& line : lines) {
            // A plain list ends at the first line with fewer than 8 characters after trimming.
            if (TrimView(line).size() < 8) break;
            tips.push_back(Trim(line));
        }
        return tips;
    }
    // A report: the bets follow "[投注处理结果]", "name: bet  bet  bet", up to the first "<".
    std::size_t i = 0;
    while (i < lines.size() && lines[i].find("[投注处理结果]") == std::string::npos)
        ++i;
    // Scans from the results header to the first line containing '<'; text after each colon is
    // split on double spaces, and pieces longer than 7 characters are kept.
    for (; i < lines.size() && lines[i].find('<') == std::string::npos; ++i) {
        const std::size_t colon = lines[i].find(':');
        if (colon == std::string::npos) continue;
        for (const std::string& piece : SplitText(Trim(std::string_view(lines[i]).substr(colon + 1)), "  "))
            if (TrimView(piece).size() > 7) tips.push_back(Trim(piece));
    }
    return tips;
}

std::string TGroupSpreadFilter::InputToTip(const std::string& text) {
    // Text without a comma is only trimmed. With commas, "310, 32,0" becomes "(310)(32)0": a
    // single code stays bare, longer ones are bracketed, and an empty group adds '#'.
    if (text.find(',') == std::string::npos) return Trim(text);
    std::string tip;
    for (const std::string& group : SplitText(text, ",")) {
        const std::string codes = Trim(group);
        if (codes.empty())
            tip += '#';
        else if (codes.size() == 1)
            tip += codes;
        else
            tip += "(" + codes + ")";
    }
    return tip;
}

} // namespace qdg
