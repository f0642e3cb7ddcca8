/*
 * Keeps update downloads inside the download folder. ConfinePath checks a service-given relative
 * path as text and joins it to the folder; OpenFolderBelow then creates and opens each folder on
 * the way one level at a time, refusing any that is a symbolic link or not a folder.
 */
#include "net/DownloadFolder.h"

#include "core/Encoding.h"
#include "core/TextUtil.h"
#include "net/Http.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace qdg {

TStatus ConfinePath(const std::string& folder, std::string_view localPath, std::string& out) {
    out.clear();
    const std::string path = Trim(localPath);
    const auto refuse = [&](const char* why) {
        return TStatus::Format("对不起，更新列表中的文件路径“" + PrintableText(path) + "”" + why + "，已拒绝。");
    };
    if (path.empty()) return refuse("为空");
    // Backslashes, colons, absolute paths, control characters and any "." or ".." component are
    // refused, so the joined path stays textually below folder.
    if (path.find('\\') != std::string::npos || path.find(':') != std::string::npos) return refuse("含有盘符或反斜杠");
    if (path[0] == '/') return refuse("是绝对路径");
    for (const char c : path)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return refuse("含有控制字符");
    std::filesystem::path p(path);
    for (const auto& part : p)
        if (part == ".." || part == ".") return refuse("含有“..”");
    // A path ending in a slash has no file name and is refused.
    if (!p.has_filename()) return refuse("不是文件");
    // Checked before any folder is made: a name the file system cannot hold
    // with the scratch suffix, or a path deeper than it allows, fails here
    // and leaves nothing behind.
    for (const auto& part : p)
        if (part.native().size() > kMaxDownloadName) return refuse("中的文件名过长");
    if (folder.size() + path.size() + kScratchExtra >= PATH_MAX) return refuse("过长");
    // folder is joined as it is, so it must already end in a slash.
    out = folder + path;
    return TStatus();
}

TStatus OpenFolderBelow(const std::string& root, std::string_view relative, int& fd) {
    fd = -1;
    std::error_code ec;
    // A failure here is not reported itself; the open below reports it.
    std::filesystem::create_directories(root, ec);
    int at = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (at < 0) return TStatus::Error("对不起，无法打开下载文件夹：" + root + "\r\n" + std::strerror(errno));
    for (const std::string& name : SplitText(relative, "/")) {
        if (name.empty()) continue;
        // An existing entry is accepted; openat then refuses it if it is a link or no folder.
        if (::mkdirat(at, name.c_str(), 0755) != 0 && errno != EEXIST) {
            const int why = errno;
            ::close(at);
            return TStatus::Error("对不起，无法创建下载文件夹：" + std::string(relative) + "\r\n" + std::strerror(why));
        }
        const int next = ::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // errno is saved before close can change it.
        const int why = errno;
        ::close(at);
        if (next < 0) {
            if (why == ELOOP || why == ENOTDIR)
                return TStatus::Format("对不起，下载文件夹中的“" + name + "”是符号链接或不是文件夹，已拒绝写入。");
            return TStatus::Error("对不起，无法打开下载文件夹：" + std::string(relative) + "\r\n" + std::strerror(why));
        }
        // Each parent descriptor is closed once the next is open; on success the caller owns fd
        // and must close it, and an empty relative gives the root itself.
        at = next;
    }
    fd = at;
    return TStatus();
}

} // namespace qdg
