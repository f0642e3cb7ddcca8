/*
 * Registers each plug-in file an odds report lists, adding every failure to the report's problems.
 * Then, only when no problem remains, it stores today as the last-update date, and a failed write
 * of that date becomes one more problem.
 */
#include "net/OddsUpdate.h"

#include "config/SettingsKeys.h"
#include "core/SettingsBase.h"

namespace qdg {

TOddsUpdateFinish FinishOddsUpdate(TDataService::TOddsReport& report, TSettingsBase& settings,
                                   const std::string& programDir, const std::string& userPluginDir, int today) {
    TOddsUpdateFinish done;
    if (!report.Plugins.empty()) {
        // The registry is built only when there are plug-ins to register; it is never built for a
        // report with none.
        TPluginRegistry registry(settings, programDir, userPluginDir);
        for (const std::string& file : report.Plugins) {
            TDllFltInfo info;
            if (TStatus st = registry.AddFilter(file, info); !st)
                report.Problems.push_back(file + "：" + st.Message());
            else
                done.Registered.push_back(info);
        }
    }
    // A plug-in that could not be registered counts as a file not applied.
    done.Applied = report.Problems.empty();
    if (done.Applied)
        if (TStatus st = settings.WriteString(keys::LastUpdate.Section, keys::LastUpdate.Key, DayToYmd(today)); !st)
            report.Problems.push_back("上次更新日期未能保存：" + st.Message());
    return done;
}

} // namespace qdg
