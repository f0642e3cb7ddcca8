// The plug-in's exported entry points: one filter object for the life of the
// loaded library, texts in GB18030 at the boundary and UTF-8 inside.
#include "GroupSpreadFilter.h"
#include "plugins/FltPlugin.h"

#include "core/Encoding.h"

#include <algorithm>
#include <cstring>
#include <string>

#ifdef QDG_GROUPSPREAD_DIALOG
#include "FrmFltGroupSpread.h"
#endif

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

qdg::TGroupSpreadFilter& Filter() {
    static qdg::TGroupSpreadFilter filter;
    return filter;
}

qdg::TCurBet& Current() {
    static qdg::TCurBet bet;
    return bet;
}

FltStatFunc& StatFunc() {
    static FltStatFunc func = nullptr;
    return func;
}

// What a text entry point returned last: valid until the next call.
const char* Answer(const std::string& utf8) {
    static std::string gb;
    gb = qdg::Utf8ToGb(utf8);
    return gb.c_str();
}

template <std::size_t N> void CopyField(char (&field)[N], const std::string& utf8) {
    std::string gb = qdg::Utf8ToGb(utf8);
    // Cut at a whole character: a GB18030 character is 1, 2 or 4 bytes.
    std::size_t n = 0;
    while (n < gb.size()) {
        const auto c = static_cast<unsigned char>(gb[n]);
        std::size_t len = c < 0x80 ? 1 : (n + 1 < gb.size() && gb[n + 1] >= '0' && gb[n + 1] <= '9') ? 4 : 2;
        if (n + len > N - 1) break;
        n += len;
    }
    std::memcpy(field, gb.data(), n);
    field[n] = '\0';
}

} // namespace

EXPORT const char* GetFilterName(void) {
    return Answer("分组分布");
}
EXPORT const char* GetVersion(void) {
    return Answer("1.0.1");
}
EXPORT const char* GetAuthor(void) {
    return Answer("Norvale");
}
EXPORT const char* GetFilterStr(void) {
    return Answer(Filter().Settings);
}
EXPORT void SetFilterStr(const char* settings) {
    Filter().Settings = settings ? qdg::GbToUtf8(settings) : std::string();
}
EXPORT uint8_t FltPrepare(void) {
    return Filter().Prepare() ? 1 : 0;
}
EXPORT void FltSetBChipF(const uint8_t* packed) {
    if (packed) std::memcpy(Current().Packed.data(), packed, 8);
}
EXPORT int32_t FltExecute(const char*) {
    return Filter().Judge(Current());
}
EXPORT void FltDebug(TDebugResult* record, const char*, uint8_t listAll) {
    if (!record) return;
    qdg::TDebugResult r;
    Filter().ExplainJudge(Current(), listAll != 0, r);
    CopyField(record->FilterName, "媒体命中分组分布过滤");
    const std::size_t n = std::min<std::size_t>(r.Items.size(), std::max(record->ItemCapacity, 0));
    for (std::size_t i = 0; i < n; ++i) {
        CopyField(record->Items[i].Condition, r.Items[i].Condition);
        CopyField(record->Items[i].Value, r.Items[i].Value);
        record->Items[i].State = r.Items[i].State;
    }
    record->ItemCount = static_cast<int32_t>(n);
    record->BaseErrors = r.BaseErrors;
    record->SuperErrors = r.SuperErrors;
    record->Outcome = r.Outcome;
}
EXPORT void SetFltStatFunc(FltStatFunc func) {
    StatFunc() = func;
}
EXPORT uint8_t FltOpen(void* owner) {
#ifdef QDG_GROUPSPREAD_DIALOG
    (void)owner; // the dialog stands on its own, over the active window
    std::string settings = Filter().Settings;
    if (!qdg::TfrmFltGroupSpread::Edit(settings, StatFunc())) return 0;
    Filter().Settings = settings;
    return 1;
#else
    (void)owner;
    return 0;
#endif
}
