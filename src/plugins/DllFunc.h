#pragma once

#include <string>
#include <vector>

namespace qdg {

// The library of "比赛信息维护", in the function plug-in folder "Com/Func/".
inline constexpr const char* kFixtureDeskLibrary = "FixtureDesk.so";

// A function plug-in: a library with a tool of its own, loaded for one call
// and unloaded after it. Like filter plug-ins it is loaded only from the
// plug-in folders. A menu plug-in works on the result file (RunApp); a fixed
// library of the program on the database (RunFixed); each says its own
// failures.
class TDllFuncBase {
public:
    enum class TKind { Menu, Fixed };
    TDllFuncBase(std::string library, const std::vector<std::string>& pluginDirs, TKind kind = TKind::Menu);
    ~TDllFuncBase();
    TDllFuncBase(const TDllFuncBase&) = delete;
    TDllFuncBase& operator=(const TDllFuncBase&) = delete;

    bool Loaded() const { return handle_ != nullptr; }
    // Why it did not load, in the program's words.
    const std::string& Error() const { return error_; }

    // "RunApp"(result file, owner window): the plug-in may rewrite the file.
    // False (Error set) when the library has no such entry point.
    bool RunApp(const std::string& resultFile, void* owner);
    // "SetADOConnStr"(database file) when exported, then "ShowMain"(owner
    // window); each takes its one argument and returns nothing the program
    // reads. False (Error set) when the library has no "ShowMain".
    bool RunFixed(const std::string& databaseFile, void* owner);

private:
    void* Symbol(const char* name) const;

    std::string LoadFailure() const;

    std::string library_;
    TKind kind_;
    void* handle_ = nullptr;
    std::string error_;
};

} // namespace qdg
