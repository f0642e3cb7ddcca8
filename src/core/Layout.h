#pragma once

#include <functional>
#include <string>

namespace qdg {

// Where each kind of file lives. Two layouts:
// - beside the program (the build folder, a portable copy: a program folder
//   that is writable and not an installed prefix): resources, shipped
//   plug-ins, the database, User/ and scratch files in the program folder;
//   settings and working files in the per-user data folder;
// - installed (bin/ of a prefix with share/qdg/ beside it, or a program
//   folder that cannot be written): resources from share/qdg/, shipped
//   plug-ins from lib/qdg/ (both found relative to the executable, so the
//   prefix can move), everything written in the per-user data folder,
//   settings in the per-user configuration folder and caches in the cache
//   folder. Nothing is ever written into the prefix.
// $QDG_DATA_DIR, when set, holds everything written (settings too) in either.
struct TLayout {
    bool Installed = false;
    std::string ProgramDir;  // the executable's folder ($QDG_APP_DIR when set)
    std::string ResourceDir; // Matrix/, Names/, Soft/, help/ (read only)
    std::string PluginDir;   // the shipped plug-ins: Com/Flt/, Com/Func/ (read only)
    std::string WorkDir;     // Data/qdg.db, User/, "~*.*" scratch files, data/pl/
    std::string DataDir;     // the per-user data folder: working files, user plug-ins, downloads
    std::string ConfigDir;   // the settings file
    std::string CacheDir;    // what can be made again (private copies of plug-ins)

    std::string DatabaseFile() const { return WorkDir + "Data/qdg.db"; }
    std::string SettingsFile() const { return ConfigDir + "qdg.ini"; }
    std::string UserFolder() const { return WorkDir + "User/"; }

    // What the layout reads of the machine: an environment variable (empty
    // when unset), whether a folder exists, whether one can be written.
    struct TProbe {
        std::function<std::string(const char*)> Env;
        std::function<bool(const std::string&)> IsDir;
        std::function<bool(const std::string&)> Writable;
    };
    // The layout of a program in `programDir` (trailing "/") as `probe` sees it.
    static TLayout Of(const std::string& programDir, const TProbe& probe);
    // The running program's, as the environment says now.
    static TLayout Current();
    // Everything beside `programDir`, working files and settings in `dataDir`
    // (tests, and a program told its folders).
    static TLayout Beside(const std::string& programDir, const std::string& dataDir);

    // Installed: copies an old settings file of the data folder to the
    // configuration folder when that has none yet (the old file is kept).
    // False when a copy was due and failed.
    bool MoveSettingsOnce() const;
};

} // namespace qdg
