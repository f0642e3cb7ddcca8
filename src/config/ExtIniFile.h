#pragma once

#include "core/FileSystem.h"
#include "core/SettingsBase.h"

#include <string>
#include <vector>

namespace qdg {

// Line-preserving settings file: "[section]" headers, "key=value" entries up
// to the first empty line or "[" line; every other line is kept as it is.
// The file is GB18030 on disk (UTF-8 with a byte-order mark is read and written
// back as such); Lines() holds UTF-8. Every write saves the whole file at once
// by writing a new file and renaming it over the old one.
class TExtIniFile final : public TSettingsBase {
public:
    // Loads the lines when the file exists; an absent or unreadable file gives
    // an empty list (LoadStatus() tells which). An empty name never saves.
    explicit TExtIniFile(std::string fileName, TFileSystem& fs = TFileSystem::Real());

    const std::string& FileName() const { return fileName_; }
    bool AutoSave() const { return !fileName_.empty(); }
    const std::string& LastBoolText() const { return lastBoolText_; }
    const TStatus& LoadStatus() const { return loadStatus_; }

    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const override;
    int ReadInteger(std::string_view section, std::string_view key, int def) const override;
    bool ReadBool(std::string_view section, std::string_view key, bool def) override;
    void ReadSection(std::string_view section, std::vector<std::string>& keys) const override;

    TStatus WriteString(std::string_view section, std::string_view key, std::string_view value) override;
    TStatus WriteInteger(std::string_view section, std::string_view key, int value) override;
    // Stores "1 " for true (as other tools expect) and "0" for false.
    TStatus WriteBool(std::string_view section, std::string_view key, bool value) override;
    TStatus EraseSection(std::string_view section) override;
    void ReadEntries(std::string_view section, TEntries& entries) const override;
    TStatus ReplaceSection(std::string_view section, const TEntries& entries) override;
    TStatus PutEntry(std::string_view section, std::string_view key, std::string_view value) override;
    TStatus RemoveEntry(std::string_view section, std::string_view key, bool& found) override;

    // The lines themselves, for callers that keep their own line layouts; call
    // Save() after changing them.
    std::vector<std::string>& Lines() { return lines_; }
    const std::vector<std::string>& Lines() const { return lines_; }
    TStatus Save();
    // Writes the lines to another file (atomically), e.g. a file built in memory.
    TStatus SaveAs(const std::string& fileName) const;

    // The bytes Save() writes.
    std::string Serialize() const;

private:
    // Index of the section header line, or -1.
public:
    // True when the file holds a section of that name (names ignore ASCII case).
    bool HasSection(std::string_view section) const { return FindSection(section) >= 0; }

private:
    long FindSection(std::string_view section) const;
    // One past the last line of the section that starts at header `h`: the next "[" line or the end.
    std::size_t SectionEnd(long h) const;
    static bool IsSectionEnd(const std::string& line) { return line.empty() || line[0] == '['; }
    TStatus SaveIfAuto() { return AutoSave() ? Save() : TStatus{}; }
    TStatus Commit(std::vector<std::string> lines);

    std::string fileName_;
    TFileSystem& fs_;
    std::vector<std::string> lines_;
    std::string lastBoolText_;
    TStatus loadStatus_;
    bool utf8Bom_ = false;
    bool crlf_ = true; // new files use CRLF, as the other tools of the game do
};

} // namespace qdg
