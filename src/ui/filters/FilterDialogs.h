#pragma once

#include <string>
#include <string_view>

class QWidget;

namespace qdg::ui {

// A kind's settings dialog: `stored` is the row's settings (stored form) in
// and, on OK, out; false when the user cancels.
using TFilterEditor = bool (*)(QWidget* parent, const std::string& kind, std::string& stored);

// The dialog of a kind, or the plain settings editor while it has none.
// Every kind's dialog is registered in one table beside this function.
TFilterEditor FilterEditorOf(std::string_view kind);

} // namespace qdg::ui
