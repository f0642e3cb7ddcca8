/*
 * Shared helpers of the subcommands: reporting a user error, opening stream files and databases
 * with the messages the user sees, and choosing where work data lives. Failures either go through
 * UserError or set the same user-error exit code directly. Both database openers attach a damage
 * listener that fills TCommandContext::Damage, which RunCli reports after the command.
 */
#include "cli/CommandSupport.h"

#include "core/ShareFunc.h"
#include "data/DataModule.h"

#include <filesystem>

#include "cli/CliApp.h"
#include "core/FileSystem.h"
#include "core/Layout.h"

#include <ostream>

namespace qdg::cli {

bool UserError(TCommandContext& ctx, const std::string& message) {
    ctx.Err << message << "\n";
    ctx.ExitCode = kExitUserError;
    // The result is always false, so a caller can write return UserError(...).
    return false;
}

std::unique_ptr<TBlockFile> WorkFile() {
    TStatus st;
    std::unique_ptr<TBlockFile> file = TBlockFile::Scratch(st);
    // Falls back to memory when the scratch file cannot be made; the scratch status is not
    // reported.
    return file ? std::move(file) : TBlockFile::InMemory();
}

TWorkbenchPlaces CliPlaces() {
    // No working files: each command names the files it reads and writes.
    const TLayout layout = TLayout::Current();
    return {layout.PluginDir, layout.DataDir + "Com/Flt/", layout.DataDir + "Download/", ""};
}

bool LoadStream(TCommandContext& ctx, TChipStream& stream, const std::string& path) {
    // Existence is checked first so that a missing file gets its own message rather than a
    // reader's refusal.
    if (!TFileSystem::Real().Exists(path)) return UserError(ctx, "qdg-cli: file not found: " + path);
    if (TStatus st = stream.LoadFromFile(path); !st) {
        // The readers' own refusals are the user's message as they stand.
        const std::string& why = st.Message();
        if (why.starts_with(kOpenFailed) || why == kTooManyBets) return UserError(ctx, why + " (" + path + ")");
        // Any other failure is wrapped in the open-failed text, with the reader's reason in
        // parentheses.
        return UserError(ctx, std::string(kOpenFailed) + " (" + why + ")");
    }
    // The warning is printed, but the load still succeeds.
    if (!stream.LastWarning().empty()) ctx.Err << path << ": " << stream.LastWarning() << "\n";
    return true;
}

bool SaveStream(TCommandContext& ctx, TChipStream& stream, const std::string& path) {
    if (TStatus st = stream.SaveToFile(path); !st)
        return UserError(ctx, "对不起，投注结果保存失败！ (" + st.Message() + ")");
    return true;
}

std::string DatabasePath(const std::string& chosen) {
    return chosen.empty() ? TLayout::Current().DatabaseFile() : chosen;
}

namespace {

// Every read of the command reports a damaged file at the end (RunCli).
void HearDamage(TCommandContext& ctx, TdmLottery& dm) {
    dm.Db().SetDamageListener([&ctx](const std::string& why) {
        // Only the first damage is kept. The listener holds ctx by reference, so ctx must outlive
        // the database.
        if (ctx.Damage.empty()) ctx.Damage = why;
    });
}

} // namespace

bool OpenExistingDatabase(TCommandContext& ctx, TdmLottery& dm, const std::string& chosen, bool write) {
    const std::string path = DatabasePath(chosen);
    std::error_code ec;
    // The error_code overload does not throw; a directory or a missing path both fail here with
    // the hint to build a demo database.
    if (!std::filesystem::is_regular_file(path, ec)) {
        ctx.Err << "qdg-cli: 没有数据库：" << path << "（可用 qdg-cli db demo 建立示例数据库，或用 --db 指定）\n";
        ctx.ExitCode = kExitUserError;
        return false;
    }
    // Opened read-only unless write is set.
    if (const TStatus opened = dm.OpenExisting(path, !write); !opened)
        return UserError(ctx, "qdg-cli: " + opened.Message());
    HearDamage(ctx, dm);
    return true;
}

bool OpenDatabase(TCommandContext& ctx, TdmLottery& dm, const std::string& chosen) {
    const std::string path = DatabasePath(chosen);
    std::error_code ec;
    // Errors are ignored here; a folder that cannot be made shows up as the open's failure.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const TStatus opened = dm.OpenDatabase(path);
    if (!opened) return UserError(ctx, "qdg-cli: " + opened.Message());
    HearDamage(ctx, dm);
    return true;
}

} // namespace qdg::cli
