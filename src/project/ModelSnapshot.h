#pragma once

#include <string>
#include <vector>

namespace qdg {

// One filter of a filter model's snapshot (a project's text) as the detail
// window lists it.
struct TModelDetailRow {
    std::string Tolerance; // the snapshot's "总容错" value
    std::string Name;
    std::string Settings; // "共选择了N个条件"
    std::string Total;    // the common filter: how many items count; others "是"/"否"
};

// The filters of a snapshot: the lines of its "[过滤]" section, with what
// its "[容错]" section says of them.
std::vector<TModelDetailRow> ModelDetailRows(const std::string& text);

} // namespace qdg
