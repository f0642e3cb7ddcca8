#pragma once

#include "core/Status.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qdg {

class TSettingsBase;
class TFilter;

// A registered plug-in as the manager lists it.
struct TDllFltInfo {
    std::string Name, Version, Maker, File;
};

// The plug-in registry of the settings file: one section per kind of plug-in,
// key = the plug-in's name, value = version "&_&" maker "&_&" file (relative to
// the program folder when it lies below it).
class TPluginRegistry {
public:
    static constexpr const char* kFilterSection = "过滤插件";
    static constexpr const char* kFuncSection = "功能插件";
    static constexpr const char* kShippedFile = "Com/Flt/groupspread.so";

    TPluginRegistry(TSettingsBase& settings, std::string programDir, std::string userDir);

    // Folders a plug-in library may be loaded from: the program's plug-in
    // folder and the user's (where the manager copies picked files).
    std::vector<std::string> PluginDirs() const;
    // What the filter factory calls to load a registered plug-in: a loaded,
    // bound filter whose library copy lives in `copyDir`.
    std::function<std::unique_ptr<TFilter>(const std::string&, const std::string&)>
    Creator(const std::string& copyDir) const;
    // Whether `file` lies in one of them.
    bool IsLoadable(const std::string& file) const;
    const std::string& UserPluginDir() const { return userDir_; }

    std::vector<TDllFltInfo> Read(const std::string& section) const;
    // Replaces the section with `rows` in their order (rows without a name
    // are left out), in one save of the settings file.
    TStatus Write(const std::string& section, const std::vector<TDllFltInfo>& rows) const;
    // Adds or replaces one row; removes one row (`found` false when there was
    // none). Each touches that row only, in one save.
    TStatus Put(const std::string& section, const TDllFltInfo& row) const;
    TStatus Remove(const std::string& section, const std::string& name, bool& found) const;
    // Full path of a stored file, and the stored form of a full path.
    std::string Resolve(const std::string& file) const;
    std::string Stored(const std::string& file) const;

    // Looks at `file` without loading it (loading runs its code): a shared
    // library that names the kind's entry (GetFilterName or GetFuncName).
    // Empty when it may be one, else why it is not.
    static std::string PrecheckFile(const std::string& file, bool functionPlugin);
    // The same look as a state, for listings.
    enum class TFileState { Ok, Missing, Unreadable, NotALibrary, LacksEntry, LacksExecute };
    static TFileState FileState(const std::string& file, bool functionPlugin);
    // Loads `file` to read its name, version and maker (function plug-ins:
    // GetFuncName). A filter plug-in must let its settings be set and read
    // back; without them, or without a name, it is refused and `error` says why.
    [[nodiscard]] static bool Inspect(const std::string& file, bool functionPlugin, TDllFltInfo& info,
                                      std::string& error);
    // `file` as it will be loaded: itself when it lies in a plug-in folder,
    // else a copy in the user's plug-in folder under a name of its own (a
    // file already there with other bytes is never replaced).
    TStatus Adopt(const std::string& file, std::string& adopted, bool* copied = nullptr) const;
    // Registration's checks in order: the named path made absolute, looked
    // at without loading, adopted, and the adopted file (the one that will
    // be loaded) inspected; a copy made for a refused file is removed.
    // `info` then holds the row to register.
    TStatus Register(const std::string& named, bool functionPlugin, TDllFltInfo& info) const;
    // Register and, when it passes, the row stored among the filter plug-ins.
    TStatus AddFilter(const std::string& named, TDllFltInfo& info) const;
    // On the first start, the shipped GroupSpread plug-in is registered (once:
    // a user who removes it keeps it removed).
    bool RegisterShipped() const; // whether it was registered now

private:
    std::string Value(const TDllFltInfo& row) const;

    TSettingsBase& settings_;
    std::string programDir_;
    std::string userDir_;
};

} // namespace qdg
