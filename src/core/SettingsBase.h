#pragma once

#include "core/Status.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qdg {

// The user settings as sections of keys with text values. Section names ignore
// letter case, keys do not. Writes reach the store at once; a failed write is
// reported and leaves the stored file as it was.
class TSettingsBase {
public:
    virtual ~TSettingsBase() = default;

    virtual std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const = 0;
    // The default when the key is missing, empty or not a number.
    virtual int ReadInteger(std::string_view section, std::string_view key, int def) const = 0;
    // True for "1", false for "0" (trimmed), the default for anything else.
    virtual bool ReadBool(std::string_view section, std::string_view key, bool def) = 0;
    // Appends the key of every entry of the section.
    virtual void ReadSection(std::string_view section, std::vector<std::string>& keys) const = 0;

    virtual TStatus WriteString(std::string_view section, std::string_view key, std::string_view value) = 0;
    virtual TStatus WriteInteger(std::string_view section, std::string_view key, int value) = 0;
    virtual TStatus WriteBool(std::string_view section, std::string_view key, bool value) = 0;
    virtual TStatus EraseSection(std::string_view section) = 0;

    // Registers kept by the program itself (the plug-in registry) read and
    // change their section whole, blank lines and all, so that what is listed
    // is what a removal touches, and each change is one save.
    using TEntries = std::vector<std::pair<std::string, std::string>>;
    // Every "key=value" line of the section up to the next "[" line; blank
    // lines are passed over. These four compare keys without the blanks around them.
    virtual void ReadEntries(std::string_view section, TEntries& entries) const = 0;
    // Replaces the section by `entries` in one save.
    virtual TStatus ReplaceSection(std::string_view section, const TEntries& entries) = 0;
    // Sets the key (its other lines of the section removed) in one save.
    virtual TStatus PutEntry(std::string_view section, std::string_view key, std::string_view value) = 0;
    // Removes every line of the key in the section, nothing else, in one
    // save; false in `found` when there was none.
    virtual TStatus RemoveEntry(std::string_view section, std::string_view key, bool& found) = 0;
};

} // namespace qdg
