#include "cli/CommandSupport.h"

#include "cli/CliApp.h"
#include "core/FileSystem.h"

#include <ostream>

namespace qdg::cli {

bool UserError(TCommandContext& ctx, const std::string& message) {
    ctx.Err << message << "\n";
    ctx.ExitCode = kExitUserError;
    return false;
}

bool LoadStream(TCommandContext& ctx, TChipStream& stream, const std::string& path) {
    if (!TFileSystem::Real().Exists(path)) return UserError(ctx, "qdg-cli: file not found: " + path);
    stream.LoadFromFile(path);
    if (!stream.Ok())
        return UserError(ctx,
                         "对不起，打开文件失败！文件格式错误或文件已损坏！ (" + stream.LastError().Message() + ")");
    if (!stream.LastWarning().empty()) ctx.Err << path << ": " << stream.LastWarning() << "\n";
    return true;
}

bool SaveStream(TCommandContext& ctx, TChipStream& stream, const std::string& path) {
    if (stream.SaveToFile(path) < 0)
        return UserError(ctx, "对不起，投注结果保存失败！ (" + stream.LastError().Message() + ")");
    return true;
}

} // namespace qdg::cli
