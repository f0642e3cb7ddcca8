#include "config/LotteryInit.h"

#include "core/FileSystem.h"

#include "config/ExtIniFile.h"
#include "core/ShareFunc.h"

namespace qdg {

std::string ReadSetting(const TSettingsBase& ini, const TSettingKey& key) {
    return ini.ReadString(key.Section, key.Key, key.Default);
}

int ReadIntSetting(const TSettingsBase& ini, const TSettingKey& key) {
    return ini.ReadInteger(key.Section, key.Key, std::stoi(key.Default));
}

bool ReadBoolSetting(TSettingsBase& ini, const TSettingKey& key) {
    return ini.ReadBool(key.Section, key.Key, std::string_view(key.Default) == "1");
}

TStatus TLotteryInit::Init(TProgramContext& ctx, std::string appDir, std::string dataDir, TFileSystem& fs) {
    ctx.AppDir = appDir.empty() ? TShareFunc::ProgramDir() : appDir;
    if (ctx.AppDir.back() != '/') ctx.AppDir += '/';
    ctx.DbConnectionString = ctx.AppDir + "Data/qdg.db";

    ctx.LotteryInfo = GoalsGameInfo();

    ctx.HelpFile = ctx.AppDir + "help/";
    ctx.DataDir = dataDir.empty() ? TShareFunc::DataFolder() : dataDir;
    if (ctx.DataDir.back() != '/') ctx.DataDir += '/';
    bool dataDirOk = TShareFunc::ForceDirectories(ctx.DataDir);
    ctx.ResolveWorkingFiles();

    // A save that was killed leaves its temporary file beside the target.
    TFileSystem::RemoveLeftoverTemporaries(ctx.DataDir);
    TFileSystem::RemoveLeftoverTemporaries(ctx.AppDir);
    ctx.IniFile = std::make_unique<TExtIniFile>(ctx.DataDir + "qdg.ini", fs);
    TSettingsBase& ini = *ctx.IniFile;
    ctx.DefaultChipDir = ini.ReadString(keys::DefaultChipDir.Section, keys::DefaultChipDir.Key, ctx.AppDir + "User/");
    TFileSystem::RemoveLeftoverTemporaries(ctx.DefaultChipDir);
    ctx.ShowChipInfo = ReadBoolSetting(ini, keys::ShowChipInfo);
    ctx.ShowFltInfo = ReadBoolSetting(ini, keys::ShowFltInfo);
    LoadDataUrls(ctx);

    ctx.ProjectModified = false;
    if (!dataDirOk)
        return TStatus::Error("对不起，无法创建数据文件夹“" + ctx.DataDir + "”，设置和投注结果将无法保存！");
    return {};
}

void TLotteryInit::LoadDataUrls(TProgramContext& ctx) {
    const TSettingsBase& ini = *ctx.IniFile;
    ctx.DataUrls = SplitDataUrls(ReadSetting(ini, keys::DatUrl), ReadSetting(ini, keys::DefaultDataUrl));
    ctx.DataUrl = SelectDataUrl(ctx.DataUrls, ReadIntSetting(ini, keys::UsLast));
}

} // namespace qdg
