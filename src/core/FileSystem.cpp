#include "core/FileSystem.h"

#include <fstream>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qdg {

namespace {

// The cause a user can act on first (a missing folder, no permission, a full
// disk), then the system's own words.
std::string ErrnoText(const std::string& what, const std::string& path) {
    const int e = errno;
    const char* cause = e == ENOENT || e == ENOTDIR  ? "文件夹不存在"
                        : e == EACCES || e == EPERM  ? "没有权限"
                        : e == ENOSPC || e == EDQUOT ? "磁盘已满"
                        : e == EROFS                 ? "磁盘只读"
                                                     : nullptr;
    std::string detail = what;
    detail += ' ';
    detail += path;
    detail += ": ";
    detail += std::strerror(e);
    if (!cause) return detail;
    std::string text = cause;
    text += "（";
    text += detail;
    text += "）";
    return text;
}

// Read once: umask() can only be read by setting it.
mode_t ProcessUmask() {
    static const mode_t mask = [] {
        const mode_t m = ::umask(022);
        ::umask(m);
        return m;
    }();
    return mask;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

class TRealFileSystem final : public TFileSystem {
public:
    TStatus ReadAll(const std::string& path, std::string& bytes) override {
        bytes.clear();
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT || errno == ENOTDIR) return TStatus::NotFound("文件不存在：" + path);
            return TStatus::Error(ErrnoText("cannot open", path));
        }
        char buf[65536];
        for (;;) {
            ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0) {
                if (errno == EINTR) continue;
                TStatus st = TStatus::Error(ErrnoText("cannot read", path));
                ::close(fd);
                return st;
            }
            if (n == 0) break;
            bytes.append(buf, static_cast<std::size_t>(n));
        }
        ::close(fd);
        return {};
    }

    TStatus WriteAtomic(const std::string& path, std::string_view bytes) override {
        return WriteAtomicFrom(path, [bytes](const TChunkPut& put) { return put(bytes); });
    }

    TStatus WriteAtomicFrom(const std::string& path, const TChunkSource& source) override {
        std::string tmp;
        if (TStatus st = WriteTemporary(path, source, tmp); !st) return st;
        return Publish(tmp, path);
    }

    TStatus WriteAtomicAll(const std::vector<std::pair<std::string, TChunkSource>>& files) override {
        // Every file is complete on disk before the first rename.
        std::vector<std::string> temporaries;
        for (const auto& [path, bytes] : files) {
            std::string tmp;
            if (TStatus st = WriteTemporary(path, bytes, tmp); !st) {
                for (const std::string& t : temporaries)
                    ::unlink(t.c_str());
                return st;
            }
            temporaries.push_back(tmp);
        }
        // The last file says the group is complete: the old one is moved
        // aside first, so that no moment shows an old last file beside new
        // earlier ones (a kill in between leaves the group without its last
        // file, never mixed). It comes back when a rename fails.
        std::string aside;
        const std::string& last = files.back().first;
        if (files.size() > 1 && Exists(last)) {
            aside = TemporaryNameFor(last) + "XXXXXX";
            const int fd = ::mkostemp(aside.data(), O_CLOEXEC);
            if (fd >= 0) ::close(fd);
            if (fd < 0 || ::rename(last.c_str(), aside.c_str()) != 0) {
                TStatus st = TStatus::Error(ErrnoText("cannot replace", last));
                if (fd >= 0) ::unlink(aside.c_str());
                for (const std::string& t : temporaries)
                    ::unlink(t.c_str());
                return st;
            }
        }
        for (std::size_t i = 0; i < files.size(); ++i)
            if (TStatus st = Publish(temporaries[i], files[i].first); !st) {
                for (std::size_t j = i + 1; j < files.size(); ++j)
                    ::unlink(temporaries[j].c_str());
                if (!aside.empty()) ::rename(aside.c_str(), last.c_str());
                return st;
            }
        if (!aside.empty()) ::unlink(aside.c_str());
        return {};
    }

private:
    // A temporary file of a unique name beside the target, created
    // exclusively (a planted file or link is never written through), with the
    // target's permission bits, written and synced.
    //
    // Where the file system allows it the file has no name while it is
    // written (O_TMPFILE), and gets its temporary name only when complete: a
    // process killed while writing leaves nothing behind.
    static TStatus WriteTemporary(const std::string& path, const TChunkSource& source, std::string& tmp) {
        // Naming it later goes through /proc; without /proc the file is named from the start.
        static const bool canName = ::access("/proc/self/fd", X_OK) == 0;
        int fd = canName ? ::open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600) : -1;
        const bool unnamed = fd >= 0;
        tmp = TemporaryNameFor(path) + "XXXXXX";
        if (!unnamed) fd = ::mkostemp(tmp.data(), O_CLOEXEC);
        if (fd < 0) return TStatus::Error(ErrnoText("cannot create", tmp));
        // Any failure closes and removes the temporary file.
        auto discard = [&](TStatus st) {
            ::close(fd);
            ::unlink(tmp.c_str());
            return st;
        };
        auto fail = [&](const char* what) { return discard(TStatus::Error(ErrnoText(what, tmp))); };
        // The target keeps its permission bits; a new file gets 666 less the
        // umask, as open() would have given it.
        struct stat target {};
        const mode_t mode = ::stat(path.c_str(), &target) == 0 ? (target.st_mode & 07777) : (0666 & ~ProcessUmask());
        if (::fchmod(fd, mode) != 0) return fail("cannot create");
        const TChunkPut put = [&](std::string_view chunk) -> TStatus {
            const char* p = chunk.data();
            std::size_t left = chunk.size();
            while (left > 0) {
                ssize_t n = ::write(fd, p, left);
                if (n < 0) {
                    if (errno == EINTR) continue;
                    return TStatus::Error(ErrnoText("cannot write", tmp));
                }
                p += n;
                left -= static_cast<std::size_t>(n);
            }
            return {};
        };
        if (TStatus st = source(put); !st) return discard(st);
        if (::fsync(fd) != 0) return fail("cannot write");
        if (unnamed)
            if (TStatus st = NameUnnamed(fd, tmp); !st) return discard(st);
        if (::close(fd) != 0) {
            TStatus st = TStatus::Error(ErrnoText("cannot write", tmp));
            ::unlink(tmp.c_str());
            return st;
        }
        return {};
    }

    // Gives the unnamed file `fd` a fresh name from the pattern `tmp` ("…XXXXXX").
    static TStatus NameUnnamed(int fd, std::string& tmp) {
        static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        const std::string proc = "/proc/self/fd/" + std::to_string(fd);
        const std::string pattern = tmp;
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            for (std::size_t i = tmp.size() - 6; i < tmp.size(); ++i)
                tmp[i] = kLetters[random() % (sizeof kLetters - 1)];
            if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, tmp.c_str(), AT_SYMLINK_FOLLOW) == 0) return {};
            if (errno != EEXIST) break;
        }
        TStatus st = TStatus::Error(ErrnoText("cannot create", tmp));
        tmp = pattern; // a name taken by another file is never removed in its place
        return st;
    }

    // Renames the temporary file over the target and syncs the folder, so the
    // rename itself reaches the disk.
    static TStatus Publish(const std::string& tmp, const std::string& path) {
        if (::rename(tmp.c_str(), path.c_str()) != 0) {
            TStatus st = TStatus::Error(ErrnoText("cannot replace", path));
            ::unlink(tmp.c_str());
            return st;
        }
        const int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        return {};
    }

public:
    bool Exists(const std::string& path) override {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0;
    }
};

} // namespace

std::string TFileSystem::TemporaryNameFor(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, start) + "." + path.substr(start) + kTemporaryMarker;
}

namespace {

// When this process started: files last changed before it belong to no save of this run.
const std::time_t kProcessStart = std::time(nullptr);

} // namespace

int TFileSystem::RemoveLeftovers(const std::string& folder, const std::function<bool(const std::string&)>& match) {
    std::error_code ec;
    int removed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!match(name)) continue;
        // Only the user's own plain files, older than this process: another
        // instance's save in progress, links and folders are left alone.
        struct stat st {};
        if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
            st.st_mtime >= kProcessStart)
            continue;
        if (::unlink(entry.path().c_str()) == 0) ++removed;
    }
    return removed;
}

int TFileSystem::RemoveLeftoverTemporaries(const std::string& folder) {
    return RemoveLeftovers(folder, [](const std::string& name) {
        return name.size() >= 2 && name[0] == '.' && name.find(kTemporaryMarker) != std::string::npos;
    });
}

TStatus TFileSystem::WriteAtomicFrom(const std::string& path, const TChunkSource& source) {
    std::string bytes;
    if (TStatus st = source([&bytes](std::string_view chunk) {
            bytes.append(chunk);
            return TStatus{};
        });
        !st)
        return st;
    return WriteAtomic(path, bytes);
}

TStatus TFileSystem::WriteAtomicAll(const std::vector<std::pair<std::string, TChunkSource>>& files) {
    for (const auto& [path, source] : files)
        if (TStatus st = WriteAtomicFrom(path, source); !st) return st;
    return {};
}

TStatus TFileSystem::WriteAtomicAll(const std::vector<std::pair<std::string, std::string>>& files) {
    std::vector<std::pair<std::string, TChunkSource>> sources;
    for (const auto& [path, bytes] : files)
        sources.emplace_back(path, [&bytes = bytes](const TChunkPut& put) { return put(bytes); });
    return WriteAtomicAll(sources);
}

TFileSystem& TFileSystem::Real() {
    static TRealFileSystem fs;
    return fs;
}

struct TLineReader::TImpl {
    std::ifstream In;
    bool First = true;
};

TLineReader::TLineReader(const std::string& fileName)
    : impl_(std::make_unique<TImpl>(TImpl{std::ifstream(fileName, std::ios::binary)})) {}

TLineReader::~TLineReader() = default;

bool TLineReader::IsOpen() const {
    return impl_->In.is_open();
}

bool TLineReader::Next(std::string& line) {
    if (!std::getline(impl_->In, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (impl_->First && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    impl_->First = false;
    return true;
}

void TLineReader::Rewind() {
    impl_->In.clear();
    impl_->In.seekg(0);
    impl_->First = true;
}

bool TLineReader::EndsWithLineEnd() {
    impl_->In.clear();
    impl_->In.seekg(0, std::ios::end);
    const std::streamoff size = impl_->In.tellg();
    bool ends = true;
    if (size > 0) {
        impl_->In.seekg(size - 1);
        const int last = impl_->In.get();
        ends = last == '\n' || last == '\r';
    }
    Rewind();
    return ends;
}

TFileLock::TFileLock(const std::string& path) {
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ < 0) return;
    int rc;
    do {
        rc = ::flock(fd_, LOCK_EX);
    } while (rc != 0 && errno == EINTR);
    held_ = rc == 0;
}

TFileLock::~TFileLock() {
    if (fd_ >= 0) ::close(fd_); // closing releases the lock
}

} // namespace qdg
