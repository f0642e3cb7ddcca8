#pragma once

#include "core/Status.h"

#include <string>
#include <string_view>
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
};

} // namespace qdg
