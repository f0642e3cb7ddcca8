/*
 * Serves reads and writes from the in-memory Files map, checking the fault switches on each call.
 */
#include "support/FakeFileSystem.h"

namespace qdg::test {

TStatus TFakeFileSystem::ReadAll(const std::string& path, std::string& bytes) {
    bytes.clear();
    auto it = Files.find(path);
    if (it == Files.end()) return TStatus::NotFound("no file: " + path);
    // The lookup comes first, so a missing file reports NotFound even while FailReads is set.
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
