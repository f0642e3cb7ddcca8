#include "plugins/PluginRegistry.h"

#include "core/Encoding.h"
#include "core/FileSystem.h"
#include "core/SettingsBase.h"
#include "core/TextUtil.h"
#include "plugins/DllFilter.h"

#include <cstring>
#include <dlfcn.h>
#include <filesystem>

namespace qdg {

namespace {

constexpr const char* kSeparator = "&_&";
constexpr const char* kShippedKey = "PluginsRegistered";

std::string WithSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// A text the library returned, read no further than a name's worth.
std::string Answer(void* handle, const char* entry) {
    using TText = const char* (*)();
    auto fn = reinterpret_cast<TText>(::dlsym(handle, entry));
    if (!fn) return {};
    const char* text = fn();
    return text ? Trim(GbToUtf8(std::string_view(text, ::strnlen(text, 256)))) : std::string();
}

} // namespace

TPluginRegistry::TPluginRegistry(TSettingsBase& settings, std::string programDir, std::string userDir)
    : settings_(settings), programDir_(WithSlash(std::move(programDir))), userDir_(WithSlash(std::move(userDir))) {}

std::vector<std::string> TPluginRegistry::PluginDirs() const {
    return {programDir_ + "Com/Flt/", programDir_ + "Com/Func/", userDir_};
}

std::string TPluginRegistry::Resolve(const std::string& file) const {
    const std::string f = Trim(file);
    return f.empty() || f.front() == '/' ? f : programDir_ + f;
}

std::string TPluginRegistry::Stored(const std::string& file) const {
    return file.starts_with(programDir_) ? file.substr(programDir_.size()) : file;
}

std::vector<TDllFltInfo> TPluginRegistry::Read(const std::string& section) const {
    std::vector<std::string> keys;
    settings_.ReadSection(section, keys);
    std::vector<TDllFltInfo> rows;
    for (const std::string& key : keys) {
        const std::vector<std::string> parts = SplitText(settings_.ReadString(section, key, ""), kSeparator);
        TDllFltInfo info{key, parts.size() > 0 ? parts[0] : "", parts.size() > 1 ? parts[1] : "",
                         parts.size() > 2 ? Resolve(parts[2]) : ""};
        rows.push_back(std::move(info));
    }
    return rows;
}

TStatus TPluginRegistry::Write(const std::string& section, const std::vector<TDllFltInfo>& rows) const {
    if (TStatus st = settings_.EraseSection(section); !st) return st;
    for (const TDllFltInfo& row : rows) {
        if (TrimView(row.Name).empty()) continue;
        const std::string value = row.Version + kSeparator + row.Maker + kSeparator + Stored(row.File);
        if (TStatus st = settings_.WriteString(section, Trim(row.Name), value); !st) return st;
    }
    return {};
}

TPluginRegistry::TFileState TPluginRegistry::FileState(const std::string& file, bool functionPlugin) {
    constexpr std::uintmax_t kLargest = 256u << 20; // no plug-in is this large
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return TFileState::Missing;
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
    return bytes.find(entry) == std::string::npos ? TFileState::LacksEntry : TFileState::Ok;
}

std::string TPluginRegistry::PrecheckFile(const std::string& file, bool functionPlugin) {
    const char* entry = functionPlugin ? "GetFuncName" : "GetFilterName";
    switch (FileState(file, functionPlugin)) {
    case TFileState::Ok:
        return {};
    case TFileState::Missing:
        return "对不起，找不到插件文件：" + file;
    case TFileState::Unreadable:
        return "对不起，插件文件过大或无法读取：" + file;
    case TFileState::NotALibrary:
        return "对不起，您所选择的不是插件文件（不是共享库）：" + file;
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
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        error = "过滤插件没有成功装入!\r\n" + file;
        return false;
    }
    info = {Answer(handle, functionPlugin ? "GetFuncName" : "GetFilterName"), Answer(handle, "GetVersion"),
            Answer(handle, "GetAuthor"), file};
    std::string missing;
    const std::string unsupported = functionPlugin ? std::string() : TDllFilterBase::InterfaceProblem(handle);
    if (!functionPlugin)
        for (const char* entry : {"GetFilterStr", "SetFilterStr"})
            if (!::dlsym(handle, entry)) missing += (missing.empty() ? "" : "、") + std::string(entry);
    ::dlclose(handle);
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
    return [dirs = PluginDirs(), copyDir](const std::string& name, const std::string& library) {
        std::unique_ptr<TFilter> f = MakeDllFilter(name, library, dirs, copyDir);
        return f;
    };
}

bool TPluginRegistry::IsLoadable(const std::string& file) const {
    for (const std::string& dir : PluginDirs())
        if (TDllFilterBase::IsAllowed(file, dir)) return true;
    return false;
}

TStatus TPluginRegistry::Adopt(const std::string& file, std::string& adopted) const {
    if (IsLoadable(file)) {
        adopted = file;
        return {};
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(userDir_, ec);
    const std::string target = userDir_ + fs::path(file).filename().string();
    fs::copy_file(file, target, fs::copy_options::overwrite_existing, ec);
    if (ec) return TStatus::Error("无法复制插件文件到 " + userDir_ + "：" + ec.message());
    adopted = target;
    return {};
}

bool TPluginRegistry::RegisterShipped() const {
    if (settings_.ReadString("SYSTEM", kShippedKey, "") == "1") return false;
    const std::string file = programDir_ + kShippedFile;
    TDllFltInfo info;
    std::string error;
    if (!std::filesystem::exists(file) || !Inspect(file, false, info, error)) return false;
    std::vector<TDllFltInfo> rows = Read(kFilterSection);
    bool known = false;
    for (const TDllFltInfo& row : rows)
        known = known || row.Name == info.Name;
    if (!known) rows.push_back(info);
    if (!Write(kFilterSection, rows)) return false;
    return static_cast<bool>(settings_.WriteString("SYSTEM", kShippedKey, "1"));
}

} // namespace qdg
