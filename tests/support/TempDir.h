#pragma once

#include <string>

namespace qdg::test {

// A fresh folder below the system temporary folder, removed with its content
// when the object goes away. Path() ends in "/".
class TTempDir {
public:
    TTempDir();
    ~TTempDir();
    TTempDir(const TTempDir&) = delete;
    TTempDir& operator=(const TTempDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

// A file of ../shared/data (QDG_SHARED_DATA); empty when the data is not at hand,
// so that tests needing it can skip.
std::string SharedDataFile(const std::string& relative);

// Reads or writes a whole file as bytes (test set-up only).
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

} // namespace qdg::test
