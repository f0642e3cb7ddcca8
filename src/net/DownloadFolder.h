#pragma once

#include "core/Status.h"

#include <string>
#include <string_view>

namespace qdg {

// The download folder, which a reply can never leave.

// `localPath` (from the network) below `folder`: absolute paths, "..", drive
// letters, backslashes, control characters and empty names are refused, so a
// reply can never name a place outside the download folder.
TStatus ConfinePath(const std::string& folder, std::string_view localPath, std::string& out);

// The folder `relative` ("a/b", "" for the root itself) below `root`, opened
// for *at calls and created where missing, walking down one name at a time
// without following a link: a link planted below `root` is refused, never
// followed. The caller closes `fd`.
TStatus OpenFolderBelow(const std::string& root, std::string_view relative, int& fd);

} // namespace qdg
