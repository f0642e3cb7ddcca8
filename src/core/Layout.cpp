/*
 * Works out where a run reads and writes files, from the program folder and a probe of the
 * machine. Of marks the layout installed when share/qdg/help sits beside the program or the
 * program folder cannot be written; Current feeds it the real environment, and Beside sets all
 * folders directly. Every folder passes through Folder, so it ends in a slash and file names are
 * appended directly.
 */
#include "core/Layout.h"

#include "core/FileSystem.h"
#include "core/ShareFunc.h"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

// The install rules place these relative to the programs' folder.
#ifndef QDG_REL_SHARE_DIR
#define QDG_REL_SHARE_DIR "../share/qdg"
#endif
#ifndef QDG_REL_PLUGIN_DIR
#define QDG_REL_PLUGIN_DIR "../lib/qdg"
#endif

namespace qdg {

namespace {

std::string Folder(const std::string& path) {
    // Normalizing resolves ".." by text alone: "/opt/x/bin/../share/qdg" becomes
    // "/opt/x/share/qdg", then the slash is added.
    std::string out = std::filesystem::path(path).lexically_normal().string();
    if (out.empty() || out.back() != '/') out += '/';
    return out;
}

// $XDG_<kind>_HOME, else ~/<fallback>, then our folder below it; below the
// current folder without a home.
std::string XdgFolder(const TLayout::TProbe& probe, const char* xdg, const char* fallback) {
    std::string base = probe.Env(xdg);
    if (base.empty()) {
        const std::string home = probe.Env("HOME");
        if (!home.empty()) base = home + "/" + fallback;
    }
    // Example: with XDG_CONFIG_HOME unset and HOME=/home/u the result is
    // "/home/u/.config/qxnet/qdg/"; with neither set it is the relative "qxnet/qdg/".
    return Folder(base.empty() ? std::string("qxnet/qdg") : base + "/qxnet/qdg");
}

} // namespace

TLayout TLayout::Of(const std::string& programDir, const TProbe& probe) {
    TLayout l;
    l.ProgramDir = Folder(programDir);
    const std::string share = Folder(l.ProgramDir + QDG_REL_SHARE_DIR);
    const bool prefix = probe.IsDir(share + "help");
    // A program folder that cannot be written counts as installed even without the share folder,
    // yet its resources and plug-ins are still read from the program folder itself.
    l.Installed = prefix || !probe.Writable(l.ProgramDir);
    l.ResourceDir = prefix ? share : l.ProgramDir;
    l.PluginDir = prefix ? Folder(l.ProgramDir + QDG_REL_PLUGIN_DIR) : l.ProgramDir;
    const std::string chosen = probe.Env("QDG_DATA_DIR");
    l.DataDir = chosen.empty() ? XdgFolder(probe, "XDG_DATA_HOME", ".local/share") : Folder(chosen);
    l.WorkDir = l.Installed ? l.DataDir : l.ProgramDir;
    // $QDG_DATA_DIR pulls settings and caches into the data folder as well; only an installed
    // layout without it gets separate configuration and cache folders.
    const bool ownFolders = l.Installed && chosen.empty();
    l.ConfigDir = ownFolders ? XdgFolder(probe, "XDG_CONFIG_HOME", ".config") : l.DataDir;
    l.CacheDir = ownFolders ? XdgFolder(probe, "XDG_CACHE_HOME", ".cache") : l.DataDir;
    return l;
}

TLayout TLayout::Beside(const std::string& programDir, const std::string& dataDir) {
    TLayout l;
    l.ProgramDir = l.ResourceDir = l.PluginDir = l.WorkDir = Folder(programDir);
    l.DataDir = l.ConfigDir = l.CacheDir = Folder(dataDir);
    return l;
}

TLayout TLayout::Current() {
    static const TProbe probe = [] {
        TProbe machine;
        machine.Env = [](const char* name) {
            const char* v = std::getenv(name);
            return std::string(v ? v : "");
        };
        machine.IsDir = [](const std::string& path) {
            std::error_code ec;
            return std::filesystem::is_directory(path, ec);
        };
        machine.Writable = [](const std::string& path) { return ::access(path.c_str(), W_OK) == 0; };
        return machine;
    }();
    return Of(TShareFunc::ProgramDir(), probe);
}

bool TLayout::MoveSettingsOnce() const {
    if (ConfigDir == DataDir) return true;
    std::error_code ec;
    const std::string old = DataDir + "qdg.ini";
    // Nothing is due, and success is reported, when the configuration folder already has a
    // settings file or the data folder has none; a failing existence check counts as absent.
    if (std::filesystem::exists(SettingsFile(), ec) || !std::filesystem::exists(old, ec)) return true;
    std::string bytes;
    if (!TFileSystem::Real().ReadAll(old, bytes)) return false;
    if (!TShareFunc::ForceDirectories(ConfigDir)) return false;
    return static_cast<bool>(TFileSystem::Real().WriteAtomic(SettingsFile(), bytes));
}

} // namespace qdg
