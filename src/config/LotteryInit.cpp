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
    const TLayout machine = TLayout::Current();
    if (appDir.empty() && dataDir.empty()) return Init(ctx, machine, fs);
    return Init(
        ctx, TLayout::Beside(appDir.empty() ? machine.ProgramDir : appDir, dataDir.empty() ? machine.DataDir : dataDir),
        fs);
}

TStatus TLotteryInit::Init(TProgramContext& ctx, const TLayout& layout, TFileSystem& fs) {
    ctx.AppDir = layout.ProgramDir;
    ctx.ResourceDir = layout.ResourceDir;
    ctx.PluginDir = layout.PluginDir;
    ctx.WorkDir = layout.WorkDir;
    ctx.CacheDir = layout.CacheDir;
    ctx.DbConnectionString = layout.DatabaseFile();

    ctx.LotteryInfo = GoalsGameInfo();

    ctx.HelpFile = ctx.Resources() + "help/";
    ctx.DataDir = layout.DataDir;
    bool dataDirOk = TShareFunc::ForceDirectories(ctx.DataDir);
    ctx.ResolveWorkingFiles();

    // A save that was killed leaves its temporary file beside the target.
    TFileSystem::RemoveLeftoverTemporaries(ctx.DataDir);
    if (ctx.Work() != ctx.DataDir) TFileSystem::RemoveLeftoverTemporaries(ctx.Work());
    // An installed program reads its settings from the configuration folder,
    // taking the data folder's file along the first time. Should that fail,
    // this run keeps the old file (the move is tried again at the next start):
    // a fresh file there would put the user's settings aside for good.
    const bool moved = layout.MoveSettingsOnce();
    TShareFunc::ForceDirectories(layout.ConfigDir);
    ctx.IniFile = std::make_unique<TExtIniFile>(moved ? layout.SettingsFile() : ctx.DataDir + "qdg.ini", fs);
    TSettingsBase& ini = *ctx.IniFile;
    ctx.DefaultChipDir = ini.ReadString(keys::DefaultChipDir.Section, keys::DefaultChipDir.Key, layout.UserFolder());
    TFileSystem::RemoveLeftoverTemporaries(ctx.DefaultChipDir);
    ctx.ShowChipInfo = ReadBoolSetting(ini, keys::ShowChipInfo);
    ctx.ShowFltInfo = ReadBoolSetting(ini, keys::ShowFltInfo);
    LoadDataUrls(ctx);

    ctx.ProjectModified = false;
    if (!dataDirOk)
        return TStatus::Error("对不起，无法创建数据文件夹“" + ctx.DataDir + "”，设置和投注结果将无法保存！");
    if (!moved)
        return TStatus::Error("对不起，设置文件“" + ctx.DataDir + "qdg.ini”未能复制到“" + layout.ConfigDir +
                              "”，本次仍使用原来的设置文件，下次启动时再试。");
    return {};
}

void TLotteryInit::LoadDataUrls(TProgramContext& ctx) {
    const TSettingsBase& ini = *ctx.IniFile;
    ctx.DataUrls = SplitDataUrls(ReadSetting(ini, keys::DatUrl), ReadSetting(ini, keys::DefaultDataUrl));
    ctx.DataUrl = SelectDataUrl(ctx.DataUrls, ReadIntSetting(ini, keys::UsLast));
}

} // namespace qdg
