#pragma once

#include "net/DataService.h"
#include "plugins/PluginRegistry.h"

#include <string>
#include <vector>

namespace qdg {

class TSettingsBase;

// What follows an odds update, the same for the window and qdg-cli: the
// plug-ins the user agreed to are registered (programDir and userPluginDir as
// the registry takes them), and only a run that applied everything moves the
// last-update date (`today`, a day number) on. A registration or a settings
// write that fails is one more problem of the report, never dropped.
struct TOddsUpdateFinish {
    bool Applied = false; // every file applied and every plug-in registered: the update succeeded
    std::vector<TDllFltInfo> Registered;
};
TOddsUpdateFinish FinishOddsUpdate(TDataService::TOddsReport& report, TSettingsBase& settings,
                                   const std::string& programDir, const std::string& userPluginDir, int today);

} // namespace qdg
