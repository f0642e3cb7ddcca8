#pragma once

#include "core/Layout.h"

#include "config/SettingsKeys.h"
#include "core/FileSystem.h"
#include "core/ProgramContext.h"

namespace qdg {

class TSettingsBase;

// Typed reads and writes of catalogue keys, each with the catalogue default.
std::string ReadSetting(const TSettingsBase& ini, const TSettingKey& key);
int ReadIntSetting(const TSettingsBase& ini, const TSettingKey& key);
bool ReadBoolSetting(TSettingsBase& ini, const TSettingKey& key);

// Game set-up at start-up, in order: the folders of the layout, database
// location, game record, help file, DataDir (created when missing),
// working-file paths, the settings file (moved once to the configuration
// folder when installed) and the values read from it, the data-service
// address, and a cleared ProjectModified.
class TLotteryInit {
public:
    // The folders of `layout`. Fails when DataDir could not be created (the
    // program still runs; saving settings and results will fail).
    static TStatus Init(TProgramContext& ctx, const TLayout& layout, TFileSystem& fs = TFileSystem::Real());
    // `appDir` and `dataDir` default to the program's layout on this machine;
    // tests pass temporary folders (everything beside `appDir`).
    static TStatus Init(TProgramContext& ctx, std::string appDir = {}, std::string dataDir = {},
                        TFileSystem& fs = TFileSystem::Real());

    // Re-reads the data-service address list and the selected address.
    static void LoadDataUrls(TProgramContext& ctx);
};

} // namespace qdg
