/*
 * Wraps a filter plug-in shared library behind the TFilter interface. The constructor refuses a
 * library that is missing, lies outside every plug-in directory or fails the registry precheck;
 * otherwise it copies the library to a temporary file in copyDir, loads the copy with dlopen and
 * deletes the file. Bind checks the interface version and looks up either the Flt entry points or
 * the older Zc ones. Any failure is kept in loadError_ and reported as Problem by ParseConditions.
 * Settings reach the plug-in as GB18030, and its texts come back converted to UTF-8.
 */
#include "plugins/DllFilter.h"

#include "core/Encoding.h"
#include "core/FileSystem.h"
#include "plugins/PluginRegistry.h"

#include <algorithm>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace qdg {

namespace {

// The host's statistics callback, one for the process and null until SetHostStatFunc runs. Bind
// hands it over once, so only filters bound after it is set receive it.
FltStatFunc& HostStat() {
    static FltStatFunc func = nullptr;
    return func;
}

// A text the plug-in returned, read no further than `limit` bytes.
std::string Text(const char* text, std::size_t limit) {
    // strnlen stops at limit, so a text with no NUL within limit bytes is cut there rather than
    // read past; null gives an empty string.
    return text ? GbToUtf8(std::string_view(text, ::strnlen(text, limit))) : std::string();
}

// Reads a fixed array up to its first NUL or its full size N, so a field the plug-in filled
// completely without a NUL is still read within bounds.
template <std::size_t N> std::string Field(const char (&field)[N]) {
    return GbToUtf8(std::string_view(field, ::strnlen(field, N)));
}

// Line slots offered to FltDebug; the count it reports is clamped to this.
constexpr int32_t kDebugLines = 1024;

} // namespace

void SetHostStatFunc(FltStatFunc func) {
    HostStat() = func;
}

// Returns an empty string on success, otherwise the first problem; both outputs are cleared first,
// and params is not read once the caption fails. Asking strnlen for limit + 1 bytes lets a text of
// exactly limit bytes pass while one byte more is reported too long.
std::string ReadStatTexts(const char* caption, const char* params, std::string& captionOut, std::string& paramsOut) {
    captionOut.clear();
    paramsOut.clear();
    const auto read = [](const char* text, std::size_t limit, const char* what, std::string& out) -> std::string {
        if (!text) return std::string("对不起，插件没有给出") + what + "！";
        const std::size_t n = ::strnlen(text, limit + 1);
        if (n > limit)
            return std::string("对不起，插件给出的") + what + "过长（超过 " + std::to_string(limit) + " 字节）！";
        const std::string_view bytes(text, n);
        if (!IsValidGb18030(bytes)) return std::string("对不起，插件给出的") + what + "不是有效的 GB18030 文本！";
        out = GbToUtf8(bytes);
        return {};
    };
    if (std::string why = read(caption, kStatCaptionLimit, "统计标题", captionOut); !why.empty()) return why;
    return read(params, kStatParamsLimit, "统计参数", paramsOut);
}

// Both paths are made canonical, then the library's path relative to the directory must not begin
// with "..": "/p/a/f.so" under "/p" gives "a/f.so" and passes, "/q/f.so" gives "../q/f.so" and
// fails. An empty directory, a path error or a file that is not regular refuses it.
bool TDllFilterBase::IsAllowed(const std::string& library, const std::string& pluginDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path dir = fs::weakly_canonical(pluginDir, ec);
    if (ec || pluginDir.empty()) return false;
    const fs::path file = fs::weakly_canonical(library, ec);
    if (ec) return false;
    const fs::path rel = file.lexically_relative(dir);
    return !rel.empty() && *rel.begin() != ".." && rel.is_relative() && fs::is_regular_file(file, ec);
}

// Each early return leaves handle_ null with loadError_ set; nothing is loaded until existence,
// directory and precheck all pass.
TDllFilterBase::TDllFilterBase(std::string name, std::string library, const std::vector<std::string>& pluginDirs,
                               std::string copyDir)
    : library_(std::move(library)) {
    Name = name.empty() ? "过滤插件" : std::move(name);
    if (std::error_code missing; !std::filesystem::exists(library_, missing)) {
        // A missing file is missing, not a file from elsewhere.
        loadError_ = "插件文件“" + library_ + "”不存在（已被移动或删除），无法加载。";
        return;
    }
    if (std::none_of(pluginDirs.begin(), pluginDirs.end(),
                     [this](const std::string& dir) { return IsAllowed(library_, dir); })) {
        loadError_ = "插件文件“" + library_ + "”不在程序的插件目录中，拒绝加载。";
        return;
    }
    // Looked at before loading: loading runs the library's code.
    if (std::string why = TPluginRegistry::PrecheckFile(library_, false); !why.empty()) {
        loadError_ = why;
        return;
    }
    // Each instance gets its own copy: a plug-in keeps one filter per loaded library.
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(copyDir, ec);
    std::string pattern = (fs::path(copyDir) / "qdg-plugin-XXXXXX.so").string();
    // mkstemps creates a file with a unique name, filling in the six X's and keeping the
    // three-character ".so" suffix; the descriptor is closed at once because only the name is
    // needed.
    const int fd = ::mkstemps(pattern.data(), 3);
    if (fd < 0) {
        loadError_ = "无法在 " + copyDir + " 中复制插件文件。";
        return;
    }
    ::close(fd);
    // copy_ is set before copying, so when the copy fails the destructor still removes the
    // temporary file.
    copy_ = pattern;
    fs::copy_file(library_, copy_, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        loadError_ = "无法复制插件文件：" + ec.message();
        return;
    }
    // RTLD_NOW resolves every symbol at load, so unresolved imports fail here rather than at a
    // later call; RTLD_LOCAL keeps the library's symbols out of the global scope.
    handle_ = ::dlopen(copy_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = ::dlerror();
        loadError_ = "无法加载插件“" + library_ + "”：" + (why ? why : "");
    }
    // The loaded library needs no name any more: removed now, a killed run leaves no copy behind.
    fs::remove(copy_, ec);
    // The file is removed whether or not dlopen succeeded; clearing copy_ keeps the destructor
    // from removing it again.
    copy_.clear();
}

// Deletes files named like the copies above, left in copyDir by earlier runs.
int TDllFilterBase::RemoveLeftoverCopies(const std::string& copyDir) {
    return TFileSystem::RemoveLeftovers(
        copyDir, [](const std::string& name) { return name.starts_with("qdg-plugin-") && name.ends_with(".so"); });
}

TDllFilterBase::~TDllFilterBase() {
    // The entry pointers point into the library, so they are cleared before dlclose unmaps it.
    fltExecute_ = nullptr;
    zcExecute_ = nullptr;
    if (handle_) ::dlclose(handle_);
    if (!copy_.empty()) {
        std::error_code ec;
        std::filesystem::remove(copy_, ec);
    }
}

void* TDllFilterBase::Symbol(const char* name) const {
    return handle_ ? ::dlsym(handle_, name) : nullptr;
}

// A symbol that was not found binds as a null pointer.
template <class T> void BindTo(T& slot, void* symbol) {
    slot = reinterpret_cast<T>(symbol);
}

// A library without FltInterfaceVersion passes; one that exports it must report the current or the
// older interface number, otherwise the message names the number it gave.
std::string TDllFilterBase::InterfaceProblem(void* handle) {
    TFltInterfaceVersion version = nullptr;
    BindTo(version, ::dlsym(handle, "FltInterfaceVersion"));
    if (!version) return {};
    const std::int32_t v = version();
    if (v == QDG_FLT_INTERFACE_VERSION || v == QDG_FLT_INTERFACE_OLDER) return {};
    return "对不起，该过滤插件的接口版本 " + std::to_string(v) + " 不受本程序支持！";
}

void TDllFilterBase::Bind() {
    // Without a handle nothing is bound and the constructor's loadError_ stands.
    if (!handle_) return;
    if (std::string why = InterfaceProblem(handle_); !why.empty()) {
        loadError_ = why + "\r\n" + library_;
        ::dlclose(handle_);
        handle_ = nullptr;
        return;
    }
    TFltInterfaceVersion version = nullptr;
    BindTo(version, Symbol("FltInterfaceVersion"));
    // A plug-in that names the older generation is read as one, whatever else it exports.
    if (!version || version() != QDG_FLT_INTERFACE_OLDER) BindTo(fltExecute_, Symbol("FltExecute"));
    // The settings text entries are looked up for both generations.
    BindTo(getFilterStr_, Symbol("GetFilterStr"));
    BindTo(setFilterStr_, Symbol("SetFilterStr"));
    // The bet setters, the dialog and the statistics hook are looked up only for Flt plug-ins; the
    // callback is handed over only when the plug-in exports the hook and the host has set one.
    if (fltExecute_) {
        BindTo(fltDebug_, Symbol("FltDebug"));
        BindTo(fltOpen_, Symbol("FltOpen"));
        BindTo(fltPrepare_, Symbol("FltPrepare"));
        BindTo(setBChipF_, Symbol("FltSetBChipF"));
        BindTo(setBChipD_, Symbol("FltSetBChipD"));
        BindTo(setStatFunc_, Symbol("SetFltStatFunc"));
        if (setStatFunc_ && HostStat()) setStatFunc_(HostStat());
    } else {
        BindTo(zcExecute_, Symbol("ZcExecute"));
        BindTo(zcDebug_, Symbol("ZcDebug"));
        BindTo(zcOpen_, Symbol("ZcOpen"));
        BindTo(zcPrepare_, Symbol("ZcPrepare"));
    }
    if (!fltExecute_ && !zcExecute_) {
        // Without an execute entry it would keep every bet without a word.
        loadError_ = std::string(kLacksExecute) + "\r\n" + library_;
        // Every pointer is reset along with the handle, so no later call reaches the unloaded
        // library.
        fltDebug_ = nullptr;
        zcDebug_ = nullptr;
        fltOpen_ = zcOpen_ = nullptr;
        fltPrepare_ = zcPrepare_ = nullptr;
        setBChipF_ = nullptr;
        setBChipD_ = nullptr;
        getFilterStr_ = nullptr;
        setFilterStr_ = nullptr;
        ::dlclose(handle_);
        handle_ = nullptr;
    }
}

void TDllFilter::Bind() {
    // FltSetTeamVs is looked up even when the base closed the handle; Symbol then gives null.
    TDllFilterBase::Bind();
    BindTo(setTeamVs_, Symbol("FltSetTeamVs"));
}

bool TDllFilterBase::ParseConditions() {
    // Refuses an unloaded filter with loadError_, oversized settings or a NUL, then hands the
    // settings over in GB18030 and lets the prepare entry reject them; a plug-in without a prepare
    // entry accepts any settings.
    if (!handle_) {
        Problem = loadError_;
        return false;
    }
    if (Settings.size() > kMaxSettings) {
        Problem = "插件过滤的设置过长。";
        return false;
    }
    // The plug-in reads a C string: a NUL would cut what it sees short of what the host holds.
    if (Settings.find('\0') != std::string::npos) {
        Problem = "插件过滤的设置中含有空字符（NUL），无法交给插件。";
        return false;
    }
    if (setFilterStr_) setFilterStr_(Utf8ToGb(Settings).c_str());
    const auto prepare = fltPrepare_ ? fltPrepare_ : zcPrepare_;
    if (prepare && prepare() == 0) {
        Problem = "插件“" + Name + "”不接受这些过滤条件。";
        return false;
    }
    return true;
}

void TDllFilterBase::SetBet(const TCurBet& bet) const {
    // The packed form wins when both setters exist; Zc plug-ins bind neither, so they get nothing
    // here.
    if (setBChipF_)
        setBChipF_(bet.Packed.data());
    else if (setBChipD_)
        setBChipD_(bet.Digits.data());
}

void TDllFilterBase::Evaluate(const TCurBet& bet, int& base, int& super) const {
    // super is always 0 here; base is 1 when the execute entry returns a positive value, else 0.
    // Flt plug-ins get the bet through SetBet first; a filter with neither entry gives 0.
    super = 0;
    base = 0;
    if (fltExecute_) {
        SetBet(bet);
        base = fltExecute_(bet.Text) > 0 ? 1 : 0;
    } else if (zcExecute_) {
        base = zcExecute_(bet.Text) > 0 ? 1 : 0;
    }
}

void TDllFilterBase::Explain(const TCurBet& bet, bool listAll, qdg::TDebugResult& out) const {
    // TFilter's explanation comes first, then FltDebug fills a record or ZcDebug supplies a note;
    // BaseErrors is overwritten from Evaluate at the end whatever the plug-in reported.
    TFilter::Explain(bet, listAll, out);
    if (fltDebug_) {
        SetBet(bet);
        // One line buffer per filter, made at the first explanation; the
        // host reads no line past ItemCount and no text past its field.
        std::vector<::TOneDebugResult>& lines = debugLines_;
        lines.resize(kDebugLines);
        ::TDebugResult record{};
        record.Items = lines.data();
        record.ItemCapacity = kDebugLines;
        fltDebug_(&record, bet.Text, listAll ? 1 : 0);
        if (record.FilterName[0]) out.FilterName = Field(record.FilterName);
        // A count outside 0 to 1024 is clamped, so lines past the buffer are never read.
        const int32_t count = std::clamp(record.ItemCount, 0, kDebugLines);
        for (int32_t i = 0; i < count; ++i) {
            const ::TOneDebugResult& line = lines[static_cast<std::size_t>(i)];
            out.Items.push_back({Field(line.Condition), Field(line.Value), line.State});
        }
        out.Note = Field(record.Note);
        out.SuperErrors = record.SuperErrors;
    } else if (zcDebug_) {
        // The note is read no further than QDG_DEBUG_NOTE_SIZE × 4 bytes.
        out.Note = Text(zcDebug_(bet.Text, listAll ? 1 : 0), QDG_DEBUG_NOTE_SIZE * 4);
    }
    // The verdict is the execute result, as in a run: a plug-in's own counts
    // may come from a level the host does not stage (its super tolerance).
    int base = 0, super = 0;
    Evaluate(bet, base, super);
    out.BaseErrors = base;
}

bool TDllFilterBase::EditSettings(void* owner) {
    // The current settings go to the plug-in before its dialog opens; they are replaced only when
    // the dialog returns nonzero and GetFilterStr exists, read back up to kMaxSettings bytes.
    const TFltOpen open = fltOpen_ ? fltOpen_ : zcOpen_;
    if (!open) return false;
    if (setFilterStr_) setFilterStr_(Utf8ToGb(Settings).c_str());
    if (!open(owner) || !getFilterStr_) return false;
    Settings = Text(getFilterStr_(), kMaxSettings);
    return true;
}

bool TDllFilter::EditSettings(void* owner) {
    // setTeamVs_ receives an empty string before the base dialog runs.
    if (setTeamVs_) setTeamVs_("");
    return TDllFilterBase::EditSettings(owner);
}

std::unique_ptr<TDllFilter> MakeDllFilter(const std::string& name, const std::string& library,
                                          const std::vector<std::string>& pluginDirs, const std::string& copyDir) {
    // The filter is returned even when loading failed; its ParseConditions then reports loadError_
    // as the problem.
    auto filter = std::make_unique<TDllFilter>(name, library, pluginDirs, copyDir);
    filter->BindEntryPoints();
    return filter;
}

} // namespace qdg
