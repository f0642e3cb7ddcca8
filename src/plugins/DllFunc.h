#pragma once

#include <string>
#include <vector>

namespace qdg {

// A function plug-in: a library with a tool of its own, loaded for one call
// and unloaded after it. Like filter plug-ins it is loaded only from the
// plug-in folders.
class TDllFuncBase {
public:
    TDllFuncBase(std::string library, const std::vector<std::string>& pluginDirs);
    ~TDllFuncBase();
    TDllFuncBase(const TDllFuncBase&) = delete;
    TDllFuncBase& operator=(const TDllFuncBase&) = delete;

    bool Loaded() const { return handle_ != nullptr; }
    // Why it did not load, in the program's words.
    const std::string& Error() const { return error_; }

    // "RunApp"(result file, owner window): the plug-in may rewrite the file.
    // False (Error set) when the library has no such entry point.
    bool RunApp(const std::string& resultFile, void* owner);

private:
    void* Symbol(const char* name) const;

    std::string library_;
    void* handle_ = nullptr;
    std::string error_;
};

} // namespace qdg
