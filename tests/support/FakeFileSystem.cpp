#include "support/FakeFileSystem.h"

namespace qdg::test {

TStatus TFakeFileSystem::ReadAll(const std::string& path, std::string& bytes, bool& exists) {
    bytes.clear();
    auto it = Files.find(path);
    exists = it != Files.end();
    if (!exists) return {};
    if (FailReads) return TStatus::Error("read failed: " + path);
    bytes = it->second;
    return {};
}

TStatus TFakeFileSystem::WriteAtomic(const std::string& path, std::string_view bytes) {
    ++Writes;
    if (FailWrites) return TStatus::Error("disk full: " + path);
    Files[path] = std::string(bytes);
    return {};
}

} // namespace qdg::test
