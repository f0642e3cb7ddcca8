/*
 * Loads a function plug-in library for the span of one object and calls one of its entry points.
 * The constructor refuses a missing file, or one outside every plug-in folder, before any dlopen,
 * and records the reason in error_; the destructor unloads whatever was loaded. RunApp and
 * RunFixed find their entry points through Symbol, which gives null when nothing loaded, so after
 * a failed load they return false and keep the earlier load message.
 */
#include "plugins/DllFunc.h"

#include "core/Encoding.h"
#include "plugins/DllFilter.h"

#include <algorithm>
#include <dlfcn.h>
#include <filesystem>

namespace qdg {

TDllFuncBase::TDllFuncBase(std::string library, const std::vector<std::string>& pluginDirs, TKind kind)
    : library_(std::move(library)), kind_(kind) {
    std::error_code ec;
    if (!std::filesystem::exists(library_, ec)) {
        error_ = LoadFailure() + "\r\n（文件不存在）";
        return;
    }
    if (std::none_of(pluginDirs.begin(), pluginDirs.end(),
                     [this](const std::string& dir) { return TDllFilterBase::IsAllowed(library_, dir); })) {
        error_ = LoadFailure() + "\r\n（不在程序的插件目录中）";
        return;
    }
    // RTLD_NOW resolves every reference at load, so a library with unresolved symbols fails here
    // rather than at its first call; RTLD_LOCAL keeps its symbols from serving later loads.
    handle_ = ::dlopen(library_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) error_ = LoadFailure();
}

// Fixed and menu libraries get different wording; the library path follows on its own line.
std::string TDllFuncBase::LoadFailure() const {
    return (kind_ == TKind::Fixed ? "对不起，功能文件没有成功装入!\r\n"
                                  : "过滤模块没有成功装入，文件被破坏或丢失!\r\n") +
           library_;
}

bool TDllFuncBase::RunFixed(const std::string& databaseFile, void* owner) {
    using TTakesText = void (*)(const char*);
    using TTakesWindow = void (*)(void*);
    auto setDatabase = reinterpret_cast<TTakesText>(Symbol("SetADOConnStr"));
    auto showMain = reinterpret_cast<TTakesWindow>(Symbol("ShowMain"));
    // Without a window of its own the library would do nothing the user sees.
    if (!showMain) {
        // An earlier load failure is kept, since it says more than a missing entry point.
        if (error_.empty()) error_ = "对不起，定位应用入口函数失败!\r\n" + library_;
        return false;
    }
    if (setDatabase) setDatabase(databaseFile.c_str());
    if (showMain) showMain(owner);
    return true;
}

TDllFuncBase::~TDllFuncBase() {
    if (handle_) ::dlclose(handle_);
}

void* TDllFuncBase::Symbol(const char* name) const {
    return handle_ ? ::dlsym(handle_, name) : nullptr;
}

bool TDllFuncBase::RunApp(const std::string& resultFile, void* owner) {
    using TRunApp = void (*)(const char*, void*);
    auto run = reinterpret_cast<TRunApp>(Symbol("RunApp"));
    if (!run) {
        if (error_.empty()) error_ = "过滤模块没有成功装入，文件被破坏或丢失!\r\n" + library_;
        return false;
    }
    // The result path is handed over through Utf8ToGb, and that temporary text lives only until
    // run returns.
    run(Utf8ToGb(resultFile).c_str(), owner);
    return true;
}

} // namespace qdg
