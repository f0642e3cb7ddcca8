#include "plugins/DllFunc.h"

#include "core/Encoding.h"
#include "plugins/DllFilter.h"

#include <algorithm>
#include <dlfcn.h>

namespace qdg {

TDllFuncBase::TDllFuncBase(std::string library, const std::vector<std::string>& pluginDirs)
    : library_(std::move(library)) {
    if (std::none_of(pluginDirs.begin(), pluginDirs.end(),
                     [this](const std::string& dir) { return TDllFilterBase::IsAllowed(library_, dir); })) {
        error_ = "过滤模块没有成功装入，文件被破坏或丢失!\r\n" + library_ + "\r\n（不在程序的插件目录中）";
        return;
    }
    handle_ = ::dlopen(library_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) error_ = "过滤模块没有成功装入，文件被破坏或丢失!\r\n" + library_;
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
    run(Utf8ToGb(resultFile).c_str(), owner);
    return true;
}

} // namespace qdg
