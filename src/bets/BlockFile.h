#pragma once

#include "core/Status.h"

#include <cstdint>
#include <memory>
#include <string>

namespace qdg {

// Random-access file under a bet stream. Tests replace it to simulate a full
// disk or a short read.
class TBlockFile {
public:
    virtual ~TBlockFile() = default;
    // Reads exactly `size` bytes at `offset`; a short read fails.
    virtual TStatus ReadAt(std::int64_t offset, void* data, std::size_t size) = 0;
    virtual TStatus WriteAt(std::int64_t offset, const void* data, std::size_t size) = 0;
    virtual TStatus Truncate(std::int64_t size) = 0;
    virtual std::int64_t Size() = 0;

    // Opens `path` for reading and writing, creating it when missing.
    static std::unique_ptr<TBlockFile> Open(const std::string& path, TStatus& status);
    // A file held in memory (small scratch streams, tests).
    static std::unique_ptr<TBlockFile> InMemory();
    // A file on disk without a name (in $TMPDIR, else /tmp), gone when
    // closed: scratch space for work whose size only the input bounds.
    static std::unique_ptr<TBlockFile> Scratch(TStatus& status);
};

} // namespace qdg
