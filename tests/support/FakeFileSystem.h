#pragma once

#include "core/FileSystem.h"

#include <map>
#include <string>

namespace qdg::test {

// In-memory files with switchable faults, for testing how callers handle a
// failed write or read.
class TFakeFileSystem final : public TFileSystem {
public:
    TStatus ReadAll(const std::string& path, std::string& bytes) override;
    TStatus WriteAtomic(const std::string& path, std::string_view bytes) override;
    bool Exists(const std::string& path) override { return Files.count(path) > 0; }

    std::map<std::string, std::string> Files;
    bool FailWrites = false;
    bool FailReads = false;
    int Writes = 0;
};

} // namespace qdg::test
