#pragma once

#include "core/Status.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qdg {

// A file's content given piece by piece: the source calls `put` with each
// chunk in order, and returns the first failure (its own or put's).
using TChunkPut = std::function<TStatus(std::string_view chunk)>;
using TChunkSource = std::function<TStatus(const TChunkPut& put)>;

// File access used by the settings file and the other text files of the game.
// Tests replace it to simulate a full disk, a short read or a failing rename.
class TFileSystem {
public:
    virtual ~TFileSystem() = default;

    // Whole file as bytes. A missing file fails with kind NotFound (bytes
    // empty); other read errors with kind Io.
    virtual TStatus ReadAll(const std::string& path, std::string& bytes) = 0;

    // Replaces the file with `bytes` so that a failure leaves the old file whole:
    // writes a sibling temporary file of a unique name (created exclusively,
    // with the target's permission bits), syncs it, renames it over the target
    // and syncs the folder.
    virtual TStatus WriteAtomic(const std::string& path, std::string_view bytes) = 0;

    // As WriteAtomic for content too large to hold at once. (The generic form
    // collects the chunks and calls WriteAtomic.)
    virtual TStatus WriteAtomicFrom(const std::string& path, const TChunkSource& source);

    // Several files replaced together: each is written in full before the
    // first rename, then they are renamed in the order given. A crash between
    // two renames leaves the earlier files new and the later ones old, so the
    // last file is the one that says the group is complete. (The generic form
    // writes them one after the other.)
    virtual TStatus WriteAtomicAll(const std::vector<std::pair<std::string, TChunkSource>>& files);
    TStatus WriteAtomicAll(const std::vector<std::pair<std::string, std::string>>& files);

    virtual bool Exists(const std::string& path) = 0;

    // The process-wide implementation over the real file system.
    static TFileSystem& Real();

    // Temporary files of a save are named "." + the target's name + this
    // marker + six random characters, beside the target.
    static constexpr const char* kTemporaryMarker = ".qdgtmp-";
    static std::string TemporaryNameFor(const std::string& path);
    // Removes the temporary files that a killed save left in `folder`; returns
    // how many. Only the user's own plain files last changed before this
    // process started: links, folders and another instance's saves stay.
    static int RemoveLeftoverTemporaries(const std::string& folder);
    // The same for any file whose name `match` accepts.
    static int RemoveLeftovers(const std::string& folder, const std::function<bool(const std::string&)>& match);
};

// An exclusive advisory lock (flock) on `path`, a file made for the purpose,
// held until destruction: a read-modify-write of a file that another process
// may update at the same time (the target itself is replaced by each atomic
// save, so the lock lives beside it). Without a lock file (a folder that
// cannot be written) Held() is false and nothing waits.
class TFileLock {
public:
    explicit TFileLock(const std::string& path);
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;
    bool Held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

// A text file read a line at a time, so that large files are never held
// whole: LF or CR LF ends a line, a UTF-8 byte-order mark before the first
// line is dropped.
class TLineReader {
public:
    explicit TLineReader(const std::string& fileName);
    ~TLineReader();
    TLineReader(const TLineReader&) = delete;
    TLineReader& operator=(const TLineReader&) = delete;

    bool IsOpen() const;
    // False at the end.
    bool Next(std::string& line);
    // Back to the first line.
    void Rewind();
    // Whether the file's last byte ends a line (true for an empty file).
    bool EndsWithLineEnd();

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};

} // namespace qdg
