#include "ui/filters/FilterDialogs.h"

#include "filters/FilterKinds.h"
#include "ui/filters/PlainFilterEditor.h"

#include <array>

namespace qdg::ui {

namespace {

struct TKindDialog {
    const char* Kind;
    TFilterEditor Edit;
};

// The kind-to-dialog map; a kind not listed edits its settings as text.
constexpr std::array<TKindDialog, 0> kDialogs{};

} // namespace

TFilterEditor FilterEditorOf(std::string_view kind) {
    const std::string key = KindKey(kind);
    for (const TKindDialog& d : kDialogs)
        if (key == KindKey(d.Kind)) return d.Edit;
    return &EditFilterSettingsPlain;
}

} // namespace qdg::ui
