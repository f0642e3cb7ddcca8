#pragma once

#include "core/FileSystem.h"
#include "core/Status.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace qdg {

// The file work the windows ask for, so that no window touches the file
// system itself. Text files (lists, templates, reports, settings files the
// dialogs save) are GB18030 on disk and UTF-8 in the program; a UTF-8 file
// with its byte-order mark reads too. Every write replaces its file whole.
TStatus SaveTextFile(const std::string& fileName, std::string_view utf8, TFileSystem& fs = TFileSystem::Real());
TStatus LoadTextFile(const std::string& fileName, std::string& utf8, TFileSystem& fs = TFileSystem::Real());
// A copy of `from` replacing `to`.
TStatus CopyFileWhole(const std::string& from, const std::string& to, TFileSystem& fs = TFileSystem::Real());
// Removes a working file when it is there (a missing one is no failure).
TStatus RemoveWorkingFile(const std::string& fileName);
// A field of /proc/meminfo in kB; -1 when it cannot be read.
std::int64_t MemoryInfoKb(std::string_view field);

} // namespace qdg
