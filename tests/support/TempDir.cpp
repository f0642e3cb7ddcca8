/*
 * Creates and removes a per-test temporary folder, gives tests whole-file byte reads and writes,
 * and finds optional shared data.
 */
#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace qdg::test {

TTempDir::TTempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "qdg-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so tmpl ends up holding the name of the folder it
    // created.
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl + "/";
}

TTempDir::~TTempDir() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(path_, ec);
}

std::string SharedDataFile(const std::string& relative) {
    const char* shared = std::getenv("QDG_SHARED_DATA");
    if (!shared) return {};
    const std::string path = std::string(shared) + "/" + relative;
    return std::filesystem::exists(path) ? path : std::string();
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

} // namespace qdg::test
