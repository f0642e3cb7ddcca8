#include "core/FileSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qdg {

namespace {

std::string ErrnoText(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

class TRealFileSystem final : public TFileSystem {
public:
    TStatus ReadAll(const std::string& path, std::string& bytes, bool& exists) override {
        bytes.clear();
        exists = false;
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            if (errno == ENOENT || errno == ENOTDIR) return {};
            return TStatus::Error(ErrnoText("cannot open", path));
        }
        exists = true;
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
        std::string tmp = path + ".new";
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) return TStatus::Error(ErrnoText("cannot create", tmp));
        const char* p = bytes.data();
        std::size_t left = bytes.size();
        while (left > 0) {
            ssize_t n = ::write(fd, p, left);
            if (n < 0) {
                if (errno == EINTR) continue;
                TStatus st = TStatus::Error(ErrnoText("cannot write", tmp));
                ::close(fd);
                ::unlink(tmp.c_str());
                return st;
            }
            p += n;
            left -= static_cast<std::size_t>(n);
        }
        if (::fsync(fd) != 0 || ::close(fd) != 0) {
            TStatus st = TStatus::Error(ErrnoText("cannot write", tmp));
            ::unlink(tmp.c_str());
            return st;
        }
        if (::rename(tmp.c_str(), path.c_str()) != 0) {
            TStatus st = TStatus::Error(ErrnoText("cannot replace", path));
            ::unlink(tmp.c_str());
            return st;
        }
        return {};
    }

    bool Exists(const std::string& path) override {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0;
    }
};

} // namespace

TFileSystem& TFileSystem::Real() {
    static TRealFileSystem fs;
    return fs;
}

} // namespace qdg
