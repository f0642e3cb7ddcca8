#include "ui/filters/FilterDialogs.h"

#include "filters/FilterKinds.h"
#include "ui/filters/FltCommFz.h"
#include "ui/filters/PlainFilterEditor.h"

namespace qdg::ui {

namespace {

struct TKindDialog {
    const char* Kind;
    TFilterEditor Edit;
};

// The kind-to-dialog map; a kind not listed edits its settings as text.
constexpr TKindDialog kDialogs[] = {
    {"分组场次过滤", &EditWithDialog<TfrmFltCommFz>}, {"号码和值过滤", &EditWithDialog<TfrmFltCommFz>},
    {"连续场次过滤", &EditWithDialog<TfrmFltCommFz>}, {"断点过滤", &EditWithDialog<TfrmFltCommFz>},
    {"号码间隔过滤", &EditWithDialog<TfrmFltCommFz>}, {"号码场数差过滤", &EditWithDialog<TfrmFltCommFz>},
};

} // namespace

TFilterEditor FilterEditorOf(std::string_view kind) {
    const std::string key = KindKey(kind);
    for (const TKindDialog& d : kDialogs)
        if (key == KindKey(d.Kind)) return d.Edit;
    return &EditFilterSettingsPlain;
}

} // namespace qdg::ui
