/*
 * Implements the shared helpers on POSIX calls and std::filesystem: deletion of regular files by
 * mask, finding the program folder, whole-file load and atomic save through TFileSystem, 1-based
 * character searches, URL encoding, and a byte scrambler whose output Unscramble turns back with
 * the same key. Apart from the per-thread random source behind Scramble's start byte, nothing
 * keeps state between calls.
 */
#include "core/ShareFunc.h"

#include "core/Layout.h"

#include "core/FileSystem.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fnmatch.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace qdg {

namespace {

std::string WithSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

// -1 marks a character that is not a hex digit; Unscramble checks every character before it
// decodes any pairs.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void AppendHex(std::string& out, unsigned v, const char* digits) {
    out += digits[(v >> 4) & 15];
    out += digits[v & 15];
}

} // namespace

// The mask is split at its last slash: no slash means the current folder, and a slash only at the
// front means the root.
int TShareFunc::DeleteFiles(const std::string& mask) {
    std::size_t slash = mask.rfind('/');
    std::string dir = slash == std::string::npos ? std::string(".") : mask.substr(0, slash);
    if (dir.empty()) dir = "/";
    std::string pattern = slash == std::string::npos ? mask : mask.substr(slash + 1);
    // "*.*" is the old spelling of "every file", dot or not.
    if (pattern.size() >= 3 && pattern.compare(pattern.size() - 3, 3, "*.*") == 0)
        pattern.replace(pattern.size() - 3, 3, "*");

    DIR* d = ::opendir(dir.c_str());
    if (!d) return 0;
    // Paths are collected first and deleted only after closedir, so unlinking does not disturb the
    // directory scan.
    std::vector<std::string> victims;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        if (::fnmatch(pattern.c_str(), name.c_str(), 0) != 0) continue;
        std::string path = WithSlash(dir) + name;
        struct stat st {};
        // lstat keeps folders and symbolic links out, so only regular files are deleted and a link
        // is never followed.
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) victims.push_back(path);
    }
    ::closedir(d);
    int n = 0;
    for (const std::string& path : victims)
        n += ::unlink(path.c_str()) == 0;
    return n;
}

int TShareFunc::DeleteFilesIn(const std::string& folder, const std::string& mask) {
    return DeleteFiles(WithSlash(folder) + mask);
}

std::string TShareFunc::ProgramDir() {
    // An empty QDG_APP_DIR counts as unset; when /proc/self/exe cannot be read, the current folder
    // is used instead.
    if (const char* env = std::getenv("QDG_APP_DIR"); env && *env) return WithSlash(env);
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return WithSlash(std::filesystem::current_path(ec).string());
    return WithSlash(exe.parent_path().string());
}

std::string TShareFunc::AppPath(std::string_view name) {
    return ProgramDir() + std::string(name);
}

std::string TShareFunc::LoadFileText(const std::string& fileName) {
    std::string bytes;
    if (!TFileSystem::Real().ReadAll(fileName, bytes)) return {};
    return bytes;
}

TStatus TShareFunc::SaveFileText(const std::string& fileName, std::string_view text) {
    return TFileSystem::Real().WriteAtomic(fileName, text);
}

std::string TShareFunc::HelpTopicPage(const std::string& helpDir, int topic) {
    // Topic 5 gives "help/101.htm"; topic 230 gives "help/230.htm".
    return WithSlash(helpDir) + std::to_string(topic < 100 ? 101 : topic) + ".htm";
}

int TShareFunc::PosCharFrom(char c, std::string_view text, int start) {
    // A start below 1 is raised to 1, and a start past the end gives 0; 'b' in "abcb" from
    // position 3 gives 4.
    if (start < 1) start = 1;
    if (static_cast<std::size_t>(start) > text.size()) return 0;
    std::size_t at = text.find(c, static_cast<std::size_t>(start - 1));
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

int TShareFunc::LastPosChar(char c, std::string_view text) {
    std::size_t at = text.rfind(c);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

int TShareFunc::CountChar(char c, std::string_view text) {
    return static_cast<int>(std::count(text.begin(), text.end(), c));
}

std::string TShareFunc::ReplaceChar(std::string_view text, char from, char to) {
    std::string out(text);
    std::replace(out.begin(), out.end(), from, to);
    return out;
}

bool TShareFunc::FindSorted(const std::vector<std::string>& sorted, std::string_view text) {
    // std::string compares as unsigned bytes, which is the byte-wise order.
    return std::binary_search(sorted.begin(), sorted.end(), text,
                              [](std::string_view a, std::string_view b) { return a < b; });
}

std::string TShareFunc::UrlEncode(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        // Only ASCII letters and digits pass through, and each byte of a multi-byte character
        // becomes its own %XX; "a b/" gives "a+b%2F".
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            out += ch;
        else if (c == ' ')
            out += '+';
        else {
            out += '%';
            AppendHex(out, c, "0123456789ABCDEF");
        }
    }
    return out;
}

std::string TShareFunc::Scramble(std::string_view text, std::string_view key) {
    // One generator per thread, seeded once; the random start byte makes equal texts scramble
    // differently.
    static thread_local std::mt19937 rng{std::random_device{}()};
    return Scramble(text, key, static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, 255)(rng)));
}

std::string TShareFunc::Scramble(std::string_view text, std::string_view key, std::uint8_t start) {
    std::string out;
    out.reserve(2 + text.size() * 2);
    // The output opens with the start byte in hex; each text byte b then gives r = ((r + b) % 255)
    // ^ k, chained on the previous pair. With start 0, text "A" (65) and an empty key, the result
    // is "0041".
    unsigned r = start;
    AppendHex(out, r, "0123456789abcdef");
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned b = static_cast<unsigned char>(text[i]);
        unsigned k = key.empty() ? 0 : static_cast<unsigned char>(key[i % key.size()]);
        r = ((r + b) % 255) ^ k;
        AppendHex(out, r, "0123456789abcdef");
    }
    return out;
}

std::string TShareFunc::Unscramble(std::string_view text, std::string_view key) {
    // Input that is shorter than two characters, of odd length or holding a non-hex character
    // comes back unchanged, so plain text passes through.
    if (text.size() < 2 || text.size() % 2 != 0) return std::string(text);
    for (char c : text)
        if (HexValue(c) < 0) return std::string(text);
    auto pair = [&](std::size_t i) { return HexValue(text[i]) * 16 + HexValue(text[i + 1]); };
    std::string out;
    int p = pair(0);
    for (std::size_t i = 2, n = 0; i < text.size(); i += 2, ++n) {
        int v = pair(i);
        int k = key.empty() ? 0 : static_cast<unsigned char>(key[n % key.size()]);
        int x = v ^ k;
        // This undoes the chain: x = (p + b) % 255, so b = x - p, or x + 255 - p when x is not
        // above p. With p = 0x00, v = 0x41 and no key, x = 65 gives 'A'.
        out += static_cast<char>(p < x ? x - p : x + 255 - p);
        p = v;
    }
    return out;
}

std::string TShareFunc::DataFolder() {
    return TLayout::Current().DataDir;
}

bool TShareFunc::ForceDirectories(const std::string& path) {
    std::error_code ec;
    // The creation error is ignored; success rests only on whether the folder exists afterwards,
    // so a folder that already exists counts as success.
    std::filesystem::create_directories(path, ec);
    return std::filesystem::is_directory(path, ec);
}

} // namespace qdg
