/*
 * Parses and writes a batch group line "min-max|file|file": it first collects the file names after
 * the first bar, then reads the bounds, with the file count as their upper limit; Format writes
 * the same form back.
 */
#include "filters/FzfbGrammar.h"

#include "core/TextUtil.h"

namespace qdg {

TParsed<TFzfbGroupLine> TFzfbGroupGrammar::Parse(std::string_view text) {
    using P = TParsed<TFzfbGroupLine>;
    const std::string_view line = TrimView(text);
    const std::size_t bar = line.find('|');
    // A line with no bar has no file part, so it is refused.
    if (bar == std::string_view::npos) return P::Refuse(grammar::BadLine(line, "应写作“最小值-最大值|文件|文件”"));
    TFzfbGroupLine v;
    // Empty entries from doubled or trailing bars are skipped, and each name is trimmed.
    for (const std::string& file : SplitText(line.substr(bar + 1), "|"))
        if (!TrimView(file).empty()) v.Files.push_back(Trim(file));
    // The files are checked first because their number bounds the range.
    if (v.Files.empty()) return P::Refuse(grammar::BadLine(line, "没有分组分布过滤文件"));
    std::string bounds(TrimView(line.substr(0, bar)));
    // The search starts at index 1 so that a leading minus is not taken as the separator.
    const std::size_t dash = bounds.find('-', 1);
    if (dash == std::string::npos) return P::Refuse(grammar::BadLine(line, "范围应写作“最小值-最大值”"));
    // The dash becomes "~" so that the shared bounds parser sees the "min~max" form.
    bounds[dash] = '~';
    // Both bounds must lie in 0..file count; with three files, "0-4" is refused.
    if (std::string why = grammar::ParseBounds(bounds, 0, static_cast<int>(v.Files.size()), v.Rejections); !why.empty())
        return P::Refuse(grammar::BadLine(line, why));
    return v;
}

std::string TFzfbGroupGrammar::Format(const TFzfbGroupLine& v) {
    // The dash is written back, so Format gives the same form that Parse reads.
    std::string line = std::to_string(v.Rejections.Min) + "-" + std::to_string(v.Rejections.Max);
    for (const std::string& file : v.Files)
        line += "|" + file;
    return line;
}

} // namespace qdg
