/*
 * Keeps file work for the windows behind a TFileSystem: text is converted between UTF-8 in memory
 * and the disk encoding of core/Encoding.h on its way through ReadAll and WriteAtomic. Removal and
 * the /proc/meminfo read go straight to the operating system.
 */
#include "core/TextFiles.h"

#include "core/Encoding.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <unistd.h>

namespace qdg {

TStatus SaveTextFile(const std::string& fileName, std::string_view utf8, TFileSystem& fs) {
    return fs.WriteAtomic(fileName, Utf8ToGb(utf8));
}

TStatus LoadTextFile(const std::string& fileName, std::string& utf8, TFileSystem& fs) {
    // Cleared first, so a failed read leaves the caller with an empty text rather than an old one.
    utf8.clear();
    std::string bytes;
    if (TStatus st = fs.ReadAll(fileName, bytes); !st) return st;
    utf8 = FileBytesToUtf8(bytes);
    return {};
}

TStatus CopyFileWhole(const std::string& from, const std::string& to, TFileSystem& fs) {
    std::string bytes;
    if (TStatus st = fs.ReadAll(from, bytes); !st) return st;
    return fs.WriteAtomic(to, bytes);
}

TStatus RemoveWorkingFile(const std::string& fileName) {
    // ENOENT counts as success, so removing a file twice, or one never made, is not reported.
    if (::unlink(fileName.c_str()) == 0 || errno == ENOENT) return {};
    return TStatus::Error("cannot remove " + fileName + ": " + std::strerror(errno));
}

std::int64_t MemoryInfoKb(std::string_view field) {
    std::ifstream in("/proc/meminfo");
    std::string name, unit;
    long long kb = 0;
    // Each token keeps its colon, so callers pass names such as "MemTotal:". A line "MemTotal:
    // 16318404 kB" then returns 16318404.
    while (in >> name >> kb >> unit)
        if (name == field) return kb;
    return -1;
}

} // namespace qdg
