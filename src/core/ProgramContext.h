#pragma once

#include "core/LotteryInfo.h"
#include "core/SettingsBase.h"

#include <memory>
#include <string>
#include <vector>

namespace qdg {

inline constexpr const char* kApplicationTitle = "Quadrigo彩";
inline constexpr const char* kMainCaption = "Quadrigo 1.05";

// The objects that live from start-up to exit, under their own names. main()
// creates one and hands its members to the code that needs them; the bet
// stream and undo list belong to the layers that define them and sit beside it.
class TProgramContext {
public:
    TLotteryInfo LotteryInfo;

    std::string AppDir;  // program folder, trailing "/"
    std::string DataDir; // per-user data folder, trailing "/"
    // Installed, these leave the program folder (see TLayout); empty: AppDir.
    std::string ResourceDir; // Matrix/, Names/, Soft/, help/
    std::string PluginDir;   // the shipped plug-ins
    std::string WorkDir;     // the database, User/, scratch files
    std::string CacheDir;    // private copies of plug-ins; empty: DataDir
    const std::string& Resources() const { return ResourceDir.empty() ? AppDir : ResourceDir; }
    const std::string& Plugins() const { return PluginDir.empty() ? AppDir : PluginDir; }
    const std::string& Work() const { return WorkDir.empty() ? AppDir : WorkDir; }
    const std::string& Cache() const { return CacheDir.empty() ? DataDir : CacheDir; }
    std::string HelpFile;
    // Where the database lives (SQLite file below the program folder).
    std::string DbConnectionString;
    std::unique_ptr<TSettingsBase> IniFile;

    std::string DefaultChipDir;
    bool ShowChipInfo = true;
    bool ShowFltInfo = true;
    std::string CurIssue;
    std::string CurChipText;
    bool ProjectModified = false;

    std::vector<std::string> DataUrls; // the data-service addresses to choose from
    std::string DataUrl;               // the chosen one, always ending in "/"

    // Working files: full paths in DataDir, except LastBBFile (bare name,
    // resolved against the current folder by the batch window).
    std::string CurBetFile = "~CurTZ.tmp";
    std::string FltBetFile = "~FltTZ.tmp";
    std::string TempBetFile = "~TempTZ.tmp";
    std::string TempBetFile2 = "~TempTZ2.tmp";
    std::string LastProjFile = "LastProj.tmp";
    std::string LastBatFile = "LastBat.tmp";
    std::string LastBBFile = "LastBB.tmp";
    std::string FltCheckFile = "~FltCheck.htm";
    std::string MediaSetFile = "ZCMTSet.mtm";
    std::string CompSetFile = "ZCCompSet.mtm";

    // Puts DataDir in front of every working-file name except LastBBFile.
    void ResolveWorkingFiles();

    // "~undo" + n + ".tmp" in DataDir (n from 1).
    std::string UndoFile(int n) const;
    // At a normal exit: the run's own scratch files go, "~*.tmp" of the data
    // folder (undo steps, working bets, the shrink's original), its scratch
    // pages "~*.htm" (validation, statistics and coverage reports) and "~*.*" of
    // the working folder. The number removed.
    int RemoveScratchFiles() const;
};

// Name of the single-instance guard: "Quadrigo." + (length + byte sum) of the
// program folder, so copies in different folders may run side by side.
std::string InstanceName(std::string_view appDir);

// Splits the ";"-separated address list (a value shorter than 8 characters
// gives the default address alone) and picks entry `index` (the first when out
// of range), with "/" appended when missing.
std::vector<std::string> SplitDataUrls(std::string_view value, std::string_view defaultUrl);
std::string SelectDataUrl(const std::vector<std::string>& urls, int index);

} // namespace qdg
