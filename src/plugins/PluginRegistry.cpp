/*
 * Keeps the settings-file registry of plug-ins and vets library files before they are registered.
 * Rows are read and written as name keys whose values join version, maker and file with the
 * separator, with files stored relative to the program folder when they lie below it. Register
 * takes a picked file through a byte-level look that runs none of its code, adoption into a
 * plug-in folder, a second look and an Inspect that loads it with dlopen. Creator gives the filter
 * factory a loader bound to the plug-in folders, and RegisterShipped adds the bundled filter once.
 */
#include "plugins/PluginRegistry.h"

#include "core/Encoding.h"
#include "core/FileSystem.h"
#include "core/SettingsBase.h"
#include "core/TextUtil.h"
#include "plugins/DllFilter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace qdg {

namespace {

// Joins version, maker and file in a stored value; a value with fewer parts reads back with empty
// fields.
constexpr const char* kSeparator = "&_&";
// Set to "1" in SYSTEM once the shipped plug-in was registered.
constexpr const char* kShippedKey = "PluginsRegistered";

// The trailing slash lets programDir_ + "Com/Flt/" and the prefix test in Stored work; an empty
// folder stays empty.
std::string WithSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// A text the library returned, read no further than a name's worth.
std::string Answer(void* handle, const char* entry) {
    using TText = const char* (*)();
    // The entry is called as a function without arguments that returns a text; an absent entry or
    // a null answer gives an empty string.
    auto fn = reinterpret_cast<TText>(::dlsym(handle, entry));
    if (!fn) return {};
    const char* text = fn();
    // strnlen stops at 256 bytes, so an unterminated answer is never read further; the bytes are
    // then decoded and trimmed.
    return text ? Trim(GbToUtf8(std::string_view(text, ::strnlen(text, 256)))) : std::string();
}

} // namespace

TPluginRegistry::TPluginRegistry(TSettingsBase& settings, std::string programDir, std::string userDir)
    : settings_(settings), programDir_(WithSlash(std::move(programDir))), userDir_(WithSlash(std::move(userDir))) {}

std::vector<std::string> TPluginRegistry::PluginDirs() const {
    // Order: the program's filter folder, its function folder, then the user's folder.
    return {programDir_ + "Com/Flt/", programDir_ + "Com/Func/", userDir_};
}

std::string TPluginRegistry::Resolve(const std::string& file) const {
    const std::string f = Trim(file);
    // A relative stored path is taken from the program folder, e.g. "Com/Flt/a.so" with
    // programDir_ "/opt/q/" gives "/opt/q/Com/Flt/a.so"; empty and absolute paths stay as they
    // are.
    return f.empty() || f.front() == '/' ? f : programDir_ + f;
}

std::string TPluginRegistry::Stored(const std::string& file) const {
    // The inverse of Resolve for files below the program folder: "/opt/q/Com/Flt/a.so" is stored
    // as "Com/Flt/a.so".
    return file.starts_with(programDir_) ? file.substr(programDir_.size()) : file;
}

std::vector<TDllFltInfo> TPluginRegistry::Read(const std::string& section) const {
    TSettingsBase::TEntries entries;
    settings_.ReadEntries(section, entries);
    std::vector<TDllFltInfo> rows;
    for (const auto& [key, value] : entries) {
        // Parts beyond the third are ignored; "1.0&_&Me" gives Version "1.0", Maker "Me" and an
        // empty File.
        const std::vector<std::string> parts = SplitText(value, kSeparator);
        TDllFltInfo info{key, parts.size() > 0 ? parts[0] : "", parts.size() > 1 ? parts[1] : "",
                         parts.size() > 2 ? Resolve(parts[2]) : ""};
        rows.push_back(std::move(info));
    }
    return rows;
}

std::string TPluginRegistry::Value(const TDllFltInfo& row) const {
    return row.Version + kSeparator + row.Maker + kSeparator + Stored(row.File);
}

TStatus TPluginRegistry::Write(const std::string& section, const std::vector<TDllFltInfo>& rows) const {
    TSettingsBase::TEntries entries;
    for (const TDllFltInfo& row : rows) {
        // Rows whose name is blank after trimming are skipped.
        if (TrimView(row.Name).empty()) continue;
        // One key per name: a later row of the same name replaces the earlier one's value in its place.
        const auto same = std::find_if(entries.begin(), entries.end(),
                                       [name = Trim(row.Name)](const auto& e) { return e.first == name; });
        if (same != entries.end())
            same->second = Value(row);
        else
            entries.emplace_back(Trim(row.Name), Value(row));
    }
    // The whole section is replaced by the collected entries in one call.
    return settings_.ReplaceSection(section, entries);
}

TStatus TPluginRegistry::Put(const std::string& section, const TDllFltInfo& row) const {
    // A blank name is refused before the settings are touched.
    if (TrimView(row.Name).empty()) return TStatus::Format("插件没有名称");
    return settings_.PutEntry(section, Trim(row.Name), Value(row));
}

TStatus TPluginRegistry::Remove(const std::string& section, const std::string& name, bool& found) const {
    return settings_.RemoveEntry(section, Trim(name), found);
}

TPluginRegistry::TFileState TPluginRegistry::FileState(const std::string& file, bool functionPlugin) {
    // 256 << 20 bytes is 256 MiB.
    constexpr std::uintmax_t kLargest = 256u << 20; // no plug-in is this large
    std::error_code ec;
    // Directories and paths that do not name a regular file count as missing.
    if (!std::filesystem::is_regular_file(file, ec)) return TFileState::Missing;
    // The size is checked before the whole file is read into memory; a size that cannot be read
    // counts as unreadable.
    if (std::filesystem::file_size(file, ec) > kLargest || ec) return TFileState::Unreadable;
    std::string bytes;
    if (!TFileSystem::Real().ReadAll(file, bytes)) return TFileState::Unreadable;
    // ELF, a shared object (e_type 3, either byte order).
    const bool elf = bytes.size() > 18 && bytes.compare(0, 4,
                                                        "\x7f"
                                                        "ELF") == 0;
    const bool shared = elf && ((bytes[5] == 1 && bytes[16] == 3 && bytes[17] == 0) ||
                                (bytes[5] == 2 && bytes[16] == 0 && bytes[17] == 3));
    if (!shared) return TFileState::NotALibrary;
    const char* entry = functionPlugin ? "GetFuncName" : "GetFilterName";
    // A match anywhere in the raw bytes counts, so this only says the name may be exported;
    // Inspect checks it with dlsym.
    if (bytes.find(entry) == std::string::npos) return TFileState::LacksEntry;
    // A filter that cannot execute would keep every bet.
    if (!functionPlugin && bytes.find("FltExecute") == std::string::npos &&
        bytes.find("ZcExecute") == std::string::npos)
        return TFileState::LacksExecute;
    return TFileState::Ok;
}

std::string TPluginRegistry::PrecheckFile(const std::string& file, bool functionPlugin) {
    const char* entry = functionPlugin ? "GetFuncName" : "GetFilterName";
    // LacksEntry breaks out of the switch to the message built below, which names the kind and the
    // entry.
    switch (FileState(file, functionPlugin)) {
    case TFileState::Ok:
        return {};
    case TFileState::Missing:
        return "对不起，找不到插件文件：" + file;
    case TFileState::Unreadable:
        return "对不起，插件文件过大或无法读取：" + file;
    case TFileState::NotALibrary:
        return "对不起，您所选择的不是插件文件（不是共享库）：" + file;
    case TFileState::LacksExecute:
        return std::string(TDllFilterBase::kLacksExecute) + "：" + file;
    case TFileState::LacksEntry:
        break;
    }
    std::string why = std::string("对不起，您所选择的不是正确的") + (functionPlugin ? "功能" : "过滤");
    why += "插件文件（没有 ";
    why += entry;
    why += "）：";
    why += file;
    return why;
}

bool TPluginRegistry::Inspect(const std::string& file, bool functionPlugin, TDllFltInfo& info, std::string& error) {
    // Loading runs the library's initialisation code; Register reaches this only after
    // PrecheckFile passed.
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        error = "过滤插件没有成功装入!\r\n" + file;
        return false;
    }
    // Fields whose entry point is absent stay empty; File is the path as given.
    info = {Answer(handle, functionPlugin ? "GetFuncName" : "GetFilterName"), Answer(handle, "GetVersion"),
            Answer(handle, "GetAuthor"), file};
    std::string missing;
    // Asked before dlclose, since InterfaceProblem reads through the handle.
    const std::string unsupported = functionPlugin ? std::string() : TDllFilterBase::InterfaceProblem(handle);
    if (!functionPlugin) {
        // A filter must export GetFilterStr, SetFilterStr and one of the two execute entries;
        // every missing name is collected, joined by "、".
        for (const char* entry : {"GetFilterStr", "SetFilterStr"})
            if (!::dlsym(handle, entry)) missing += (missing.empty() ? "" : "、") + std::string(entry);
        if (!::dlsym(handle, "FltExecute") && !::dlsym(handle, "ZcExecute"))
            missing += (missing.empty() ? "" : "、") + std::string("FltExecute 或 ZcExecute");
    }
    ::dlclose(handle);
    // The handle is already closed, so no refusal below leaves it loaded; an interface problem is
    // reported first, then missing entries, then a missing name.
    if (!unsupported.empty()) {
        error = unsupported + "\r\n" + file;
        return false;
    }
    if (!missing.empty()) {
        error = "对不起，该过滤插件缺少必需的入口函数：" + missing + "\r\n" + file;
        return false;
    }
    if (info.Name.empty()) {
        error = "对不起，您所选择的不是正确的过滤插件文件！";
        return false;
    }
    return true;
}

std::function<std::unique_ptr<TFilter>(const std::string&, const std::string&)>
TPluginRegistry::Creator(const std::string& copyDir) const {
    // The plug-in folders are copied into the loader when Creator runs, and the registry itself is
    // not captured.
    return [dirs = PluginDirs(), copyDir](const std::string& name, const std::string& library) {
        // Returned as a pointer to TFilter to match the loader's type.
        std::unique_ptr<TFilter> f = MakeDllFilter(name, library, dirs, copyDir);
        return f;
    };
}

bool TPluginRegistry::IsLoadable(const std::string& file) const {
    for (const std::string& dir : PluginDirs())
        if (TDllFilterBase::IsAllowed(file, dir)) return true;
    return false;
}

TStatus TPluginRegistry::Adopt(const std::string& file, std::string& adopted, bool* copied) const {
    // Reset first, so every early return reports no copy.
    if (copied) *copied = false;
    // A file already in a plug-in folder is used where it is, with no copy.
    if (IsLoadable(file)) {
        adopted = file;
        return {};
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    // An error here is ignored; a folder that could not be made shows up when open fails.
    fs::create_directories(userDir_, ec);
    std::string bytes;
    if (TStatus st = TFileSystem::Real().ReadAll(file, bytes); !st) return st;
    // Never over a file already there (another registered plug-in may load
    // it): the same bytes are that file, anything else gets a name of its own.
    const fs::path name = fs::path(file).filename();
    // Names tried in order: "a.so", "a-2.so", up to "a-999.so"; a file with the same bytes is
    // reused, one with other bytes is skipped.
    for (int n = 1; n < 1000; ++n) {
        const fs::path target =
            fs::path(userDir_) /
            (n == 1 ? name.string() : name.stem().string() + "-" + std::to_string(n) + name.extension().string());
        std::string existing;
        if (fs::exists(target, ec)) {
            if (TFileSystem::Real().ReadAll(target.string(), existing) && existing == bytes) {
                adopted = target.string();
                return {};
            }
            continue;
        }
        // O_EXCL claims a free name in one step; if another process made it in the meantime,
        // EEXIST moves on to the next name.
        const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0755);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return TStatus::Error("无法复制插件文件到 " + userDir_ + "：" + std::strerror(errno));
        }
        ::close(fd);
        // On a failed write the claimed file is removed so no empty library is left.
        if (TStatus st = TFileSystem::Real().WriteAtomic(target.string(), bytes); !st) {
            fs::remove(target, ec);
            return st;
        }
        adopted = target.string();
        if (copied) *copied = true;
        return {};
    }
    // Reached when all 999 names hold other files.
    return TStatus::Error("无法复制插件文件到 " + userDir_ + "：同名文件过多");
}

TStatus TPluginRegistry::Register(const std::string& named, bool functionPlugin, TDllFltInfo& info) const {
    // The path the user named, made whole: a bare name must never send the
    // loader searching the system's library path.
    std::error_code ec;
    // The path is made absolute, and weakly_canonical resolves ".." and links in the parts that
    // exist; a bare "a.so" becomes one in the current folder.
    const std::string file = std::filesystem::weakly_canonical(std::filesystem::absolute(named, ec), ec).string();
    if (ec || file.empty()) return TStatus::Format("对不起，找不到插件文件：" + named);
    // Checked before adoption, so no copy is made of a file that is not a plug-in.
    if (std::string why = PrecheckFile(file, functionPlugin); !why.empty()) return TStatus::Format(why);
    std::string adopted;
    bool copied = false;
    if (TStatus st = Adopt(file, adopted, &copied); !st) return st;
    // What is inspected is the file that will be loaded.
    std::string error = PrecheckFile(adopted, functionPlugin);
    // Inspect fills info from the library's own answers; File is then set to the adopted path.
    if (error.empty() && Inspect(adopted, functionPlugin, info, error)) {
        info.File = adopted;
        return {};
    }
    // Only a copy made by this call is removed; an existing file with the same bytes that was
    // reused stays.
    if (copied) std::filesystem::remove(adopted, ec);
    return TStatus::Format(error);
}

TStatus TPluginRegistry::AddFilter(const std::string& named, TDllFltInfo& info) const {
    if (TStatus st = Register(named, false, info); !st) return st;
    // Put adds the row or replaces the one of the same name.
    return Put(kFilterSection, info);
}

bool TPluginRegistry::RegisterShipped() const {
    // Once the flag is set the shipped plug-in is never added again.
    if (settings_.ReadString("SYSTEM", kShippedKey, "") == "1") return false;
    const std::string file = programDir_ + kShippedFile;
    TDllFltInfo info;
    std::string error;
    // A missing or refused shipped file leaves the flag unset, so the next start tries again.
    if (!std::filesystem::exists(file) || !Inspect(file, false, info, error)) return false;
    std::vector<TDllFltInfo> rows = Read(kFilterSection);
    bool known = false;
    for (const TDllFltInfo& row : rows)
        known = known || row.Name == info.Name;
    // When a row already has that name the rows are written unchanged and the flag is still set.
    if (!known) rows.push_back(info);
    // The flag is written only after the section was saved, so a failed save is retried on the
    // next start.
    if (!Write(kFilterSection, rows)) return false;
    return static_cast<bool>(settings_.WriteString("SYSTEM", kShippedKey, "1"));
}

} // namespace qdg
