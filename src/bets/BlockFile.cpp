/*
 * Three backings for the block file: a POSIX descriptor for a named file, the same class over an
 * unnamed scratch file, and a growable byte vector in memory. Open, Scratch and InMemory choose
 * the backing. Callers then use only ReadAt, WriteAt, Truncate and Size with explicit offsets, so
 * calls share no file position. Failures come back as TStatus values that carry the path and the
 * system's error text.
 */
#include "bets/BlockFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qdg {

namespace {

// Owns the descriptor and closes it in the destructor; path_ is used only in error texts.
class TPosixBlockFile final : public TBlockFile {
public:
    TPosixBlockFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    ~TPosixBlockFile() override { ::close(fd_); }

    TStatus ReadAt(std::int64_t offset, void* data, std::size_t size) override {
        auto* p = static_cast<char*>(data);
        while (size > 0) {
            // pread may return fewer bytes than asked, so the loop moves on by what it got. An
            // EINTR interruption is retried, and a zero return means the file ended first.
            // Example: 100 bytes at offset 50 of a 120-byte file gives 70 bytes, then 0, so the
            // read fails.
            ssize_t n = ::pread(fd_, p, size, offset);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return Error("cannot read");
            if (n == 0) return TStatus::Error("unexpected end of " + path_);
            p += n;
            size -= static_cast<std::size_t>(n);
            offset += n;
        }
        return {};
    }

    TStatus WriteAt(std::int64_t offset, const void* data, std::size_t size) override {
        const auto* p = static_cast<const char*>(data);
        while (size > 0) {
            // pwrite may also be short, so the loop writes the rest. Writing beyond the end makes
            // the file longer.
            ssize_t n = ::pwrite(fd_, p, size, offset);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return Error("cannot write");
            p += n;
            size -= static_cast<std::size_t>(n);
            offset += n;
        }
        return {};
    }

    TStatus Truncate(std::int64_t size) override {
        // ftruncate both shrinks and extends; any extension reads back as zero bytes.
        return ::ftruncate(fd_, size) == 0 ? TStatus{} : Error("cannot truncate");
    }

    std::int64_t Size() override {
        struct stat st {};
        // A failing fstat reports 0, which looks the same as an empty file.
        return ::fstat(fd_, &st) == 0 ? st.st_size : 0;
    }

private:
    // Reads errno, so it must be called straight after the failing call.
    TStatus Error(const char* what) const {
        return TStatus::Error(std::string(what) + " " + path_ + ": " + std::strerror(errno));
    }
    int fd_;
    std::string path_;
};

class TMemoryBlockFile final : public TBlockFile {
public:
    TStatus ReadAt(std::int64_t offset, void* data, std::size_t size) override {
        // Fails unless the whole range lies inside the data. Example: 10 bytes held, offset 8,
        // size 4 gives 12 > 10, so the read fails.
        if (offset < 0 || static_cast<std::size_t>(offset) + size > bytes_.size())
            return TStatus::Error("unexpected end of data");
        std::memcpy(data, bytes_.data() + offset, size);
        return {};
    }
    TStatus WriteAt(std::int64_t offset, const void* data, std::size_t size) override {
        // A write past the end grows the vector first; resize fills any gap with zero bytes.
        if (static_cast<std::size_t>(offset) + size > bytes_.size())
            bytes_.resize(static_cast<std::size_t>(offset) + size);
        std::memcpy(bytes_.data() + offset, data, size);
        return {};
    }
    TStatus Truncate(std::int64_t size) override {
        // resize zero-fills when it grows, matching the POSIX truncate.
        bytes_.resize(static_cast<std::size_t>(size));
        return {};
    }
    std::int64_t Size() override { return static_cast<std::int64_t>(bytes_.size()); }

private:
    std::vector<char> bytes_;
};

} // namespace

std::unique_ptr<TBlockFile> TBlockFile::Open(const std::string& path, TStatus& status) {
    // Keeps existing contents (there is no O_TRUNC). O_CLOEXEC keeps the descriptor out of started
    // programs, and 0644 is still reduced by the umask.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        status = TStatus::Error("cannot open " + path + ": " + std::strerror(errno));
        return nullptr;
    }
    status = {};
    return std::make_unique<TPosixBlockFile>(fd, path);
}

std::unique_ptr<TBlockFile> TBlockFile::Scratch(TStatus& status) {
    // An unset or empty TMPDIR falls back to /tmp.
    const char* env = std::getenv("TMPDIR");
    const std::string dir = env && *env ? env : "/tmp";
    // O_TMPFILE creates a file with no name inside dir, readable only by the owner.
    int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        // File systems without unnamed files: a unique name, removed at once.
        std::string name = dir + "/qdg-scratch-XXXXXX";
        // mkostemp fills the XXXXXX of name in place. The unlink then removes the name, so the
        // file goes when its descriptor closes.
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd >= 0) ::unlink(name.c_str());
    }
    if (fd < 0) {
        status = TStatus::Error("cannot create a scratch file in " + dir + ": " + std::strerror(errno));
        return nullptr;
    }
    status = {};
    // There is no real path, so error texts show dir plus "/(scratch)".
    return std::make_unique<TPosixBlockFile>(fd, dir + "/(scratch)");
}

std::unique_ptr<TBlockFile> TBlockFile::InMemory() {
    return std::make_unique<TMemoryBlockFile>();
}

} // namespace qdg
