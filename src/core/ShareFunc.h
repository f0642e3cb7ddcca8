#pragma once

#include "core/Status.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qdg {

// Small stateless helpers shared by every part of the program: bits, files,
// byte searches, URL encoding and the reversible text scrambler.
// Positions are 1-based and 0 means "not found", as the callers expect.
class TShareFunc {
public:
    static int BitCount(std::uint64_t value) { return __builtin_popcountll(value); }

    // Deletes every regular file matching the mask ("folder/~*.*"; "*.*" also
    // matches names without a dot). Returns the number of files deleted.
    static int DeleteFiles(const std::string& mask);
    static int DeleteFilesIn(const std::string& folder, const std::string& mask);

    // Program folder (trailing "/") + name. The program folder is $QDG_APP_DIR
    // when set, else the folder of the running executable.
    static std::string AppPath(std::string_view name);
    static std::string ProgramDir();

    // The whole file as bytes; empty when it does not exist or cannot be read.
    static std::string LoadFileText(const std::string& fileName);
    // Replaces the file with `text` (atomically).
    static TStatus SaveFileText(const std::string& fileName, std::string_view text);

    // Page of a help topic; topics below 100 open the contents page 101.
    static std::string HelpTopicPage(const std::string& helpDir, int topic);

    static int PosCharFrom(char c, std::string_view text, int start);
    static int LastPosChar(char c, std::string_view text);
    static int CountChar(char c, std::string_view text);
    static std::string ReplaceChar(std::string_view text, char from, char to);

    // Binary search with byte-wise comparison in a list sorted that way.
    static bool FindSorted(const std::vector<std::string>& sorted, std::string_view text);

    // Letters and digits kept, blank becomes "+", every other byte "%XX".
    static std::string UrlEncode(std::string_view text);

    // Reversible scrambler of the start parameter: a random start value, then
    // one hex pair per byte chained through the key. Not encryption.
    static std::string Scramble(std::string_view text, std::string_view key);
    static std::string Scramble(std::string_view text, std::string_view key, std::uint8_t start);
    // Text that is not hex comes back unchanged.
    static std::string Unscramble(std::string_view text, std::string_view key);

    // The per-user data folder of the program with trailing "/" (TLayout's):
    // $QDG_DATA_DIR, else $XDG_DATA_HOME/qxnet/qdg/, else ~/.local/share/qxnet/qdg/.
    static std::string DataFolder();

    // Creates the folder and its parents; true when it exists afterwards.
    static bool ForceDirectories(const std::string& path);
};

} // namespace qdg
