#pragma once

#include "bets/ChipStream.h"
#include "cli/Commands.h"
#include "workbench/Workbench.h"

#include <string>

namespace qdg {
class TdmLottery;
}

namespace qdg::cli {

// Writes the message to stderr and sets the user-error exit code; returns false.
bool UserError(TCommandContext& ctx, const std::string& message);

// Loads any stream or result format; a missing or damaged file is a user error,
// a repaired header is reported on stderr.
// Where a command keeps its bets: an unnamed scratch file, so that large
// jobs are bounded by the disk and not by memory (in memory when no scratch
// file can be made).
std::unique_ptr<TBlockFile> WorkFile();

// Opens the chosen database (default: the program's Data/qdg.db, see FILES in qdg-cli(1)),
// creating it with its schema when missing; a user error when it cannot.
bool OpenDatabase(TCommandContext& ctx, TdmLottery& dm, const std::string& chosen);
// For commands that only read: a missing database, or a file that is not a
// lottery database, is a user error that says so; the file is opened
// read-only, so nothing in it is created or changed. `write` opens an
// existing database for a command that changes its rows.
bool OpenExistingDatabase(TCommandContext& ctx, TdmLottery& dm, const std::string& chosen, bool write = false);
// The database path a command works on: `chosen`, else the program's Data/qdg.db, see FILES in qdg-cli(1).
std::string DatabasePath(const std::string& chosen);

bool LoadStream(TCommandContext& ctx, TChipStream& stream, const std::string& path);

// Where qdg-cli's workbench keeps plug-ins and downloads: the data folder.
TWorkbenchPlaces CliPlaces();
// A workbench over `db` (may be null) and `settings` (may be null) whose
// questions are answered by the command's flags.
inline TWorkbench CliWorkbench(TdmLottery* db, TSettingsBase* settings, TFixedAnswers& answers) {
    return TWorkbench(db, settings, CliPlaces(), answers);
}

// Saves by extension (".txt" compact lines, else the raw stream).
bool SaveStream(TCommandContext& ctx, TChipStream& stream, const std::string& path);

} // namespace qdg::cli
