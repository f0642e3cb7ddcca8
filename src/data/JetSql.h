#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qdg {

// Turns one statement of the Jet dialect of downloaded scripts into SQLite:
// "SELECT TOP n ..." gets "LIMIT n", "SELECT ... INTO t FROM ..." becomes
// "CREATE TABLE t AS SELECT ... FROM ...", #date# and quoted date literals
// become day numbers since 1899-12-30. Len, CStr, CDate, DateDiff and NOW are
// functions of the connection; Trim and ABS are SQLite's own. Empty when the
// line cannot be translated (an unclosed quote or date literal).
std::optional<std::string> TranslateJet(std::string_view statement);

} // namespace qdg
