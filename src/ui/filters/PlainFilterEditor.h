#pragma once

#include <string>

class QWidget;

namespace qdg::ui {

// The settings editor of a filter kind that has no dialog of its own yet:
// its settings text, one condition or tolerance line per line. `stored` is
// the row's text (";" between lines); true with `stored` replaced on OK.
bool EditFilterSettingsPlain(QWidget* parent, const std::string& kind, std::string& stored);

} // namespace qdg::ui
