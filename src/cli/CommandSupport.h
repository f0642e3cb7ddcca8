#pragma once

#include "bets/ChipStream.h"
#include "cli/Commands.h"

#include <string>

namespace qdg::cli {

// Writes the message to stderr and sets the user-error exit code; returns false.
bool UserError(TCommandContext& ctx, const std::string& message);

// Loads any stream or result format; a missing or damaged file is a user error,
// a repaired header is reported on stderr.
bool LoadStream(TCommandContext& ctx, TChipStream& stream, const std::string& path);

// Saves by extension (".txt" compact lines, else the raw stream).
bool SaveStream(TCommandContext& ctx, TChipStream& stream, const std::string& path);

} // namespace qdg::cli
