/*
 * Turns a filter model's snapshot text into the rows of its detail window, one row per name=value
 * line of the "[过滤]" section. The "[容错]" section is read first. From it come the common filter's
 * value, the collected advanced-filter names and the total tolerance. Each filter line is then
 * matched against these and its conditions are counted.
 */
#include "project/ModelSnapshot.h"

#include "core/Encoding.h"
#include "core/TextUtil.h"
#include "filters/CommFilter.h"

#include <algorithm>

namespace qdg {

namespace {

// Splits at the first '='. The name is trimmed and the value is kept as it is. A line without '='
// gives its trimmed text as the name and an empty value.
std::pair<std::string, std::string> NameValue(const std::string& line) {
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) return {Trim(line), {}};
    return {Trim(std::string_view(line).substr(0, eq)), line.substr(eq + 1)};
}

} // namespace

std::vector<TModelDetailRow> ModelDetailRows(const std::string& text) {
    const std::vector<std::string> lines = SplitLines(text);
    const auto find = [&lines](const char* head) {
        return static_cast<std::size_t>(
            std::find_if(lines.begin(), lines.end(), [head](const std::string& l) { return Trim(l) == head; }) -
            lines.begin());
    };
    // An index equals lines.size() when its heading is absent, and the checks below treat that as
    // a missing section.
    const std::size_t filters = find("[过滤]"), tolerance = find("[容错]");
    // The leading '|' lets the later search for "|name|" match the first name too: a value "A|B|"
    // gives "|A|B|", where "|A|" and "|B|" are both found.
    std::string common, advanced = "|", total;
    if (tolerance < lines.size()) {
        for (std::size_t i = tolerance + 1; i < lines.size() && !TrimView(lines[i]).starts_with("["); ++i) {
            const auto [name, value] = NameValue(lines[i]);
            // The common filter's value counts only when it is the first line after the "[容错]"
            // heading.
            if (name == kCommFilterName && i == tolerance + 1) common = value;
            if (name == "高级过滤") advanced += Trim(value);
            if (name == "总容错") total = Trim(value);
        }
    }
    std::vector<TModelDetailRow> rows;
    if (filters >= lines.size()) return rows;
    // The filter lines stop at the tolerance heading only when that heading comes after "[过滤]".
    // Otherwise they run to the end of the text.
    const std::size_t end = tolerance > filters && tolerance < lines.size() ? tolerance : lines.size();
    for (std::size_t i = filters + 1; i < end; ++i) {
        const auto [name, value] = NameValue(lines[i]);
        if (name.empty() || name.starts_with("[")) continue;
        // Conditions are counted by ';': "a;b;" gives 2. A non-empty value without ';' counts as
        // 1, and an empty value counts as 0.
        std::size_t n = static_cast<std::size_t>(std::count(value.begin(), value.end(), ';'));
        if (n == 0 && !TrimView(value).empty()) n = 1;
        TModelDetailRow row{total, name, "共选择了" + std::to_string(n) + "个条件", {}};
        // The common filter's Total is the count of '|' in its tolerance value. Any other filter
        // gets "是" only when its name appears among the advanced names.
        if (name == kCommFilterName)
            row.Total = std::to_string(std::count(common.begin(), common.end(), '|'));
        else
            row.Total = advanced.find("|" + name + "|") != std::string::npos ? "是" : "否";
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace qdg
