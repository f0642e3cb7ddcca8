#pragma once

#include "core/FileSystem.h"
#include "core/SettingsBase.h"
#include "filters/Filter.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qdg {

// Where the factory finds what lies outside the chain.
struct TFilterEnv {
    std::string AppDir;                       // the shipped plug-ins' folder, trailing "/"
    std::string DataDir;                      // data folder, trailing "/"
    TSettingsBase* ProgramSettings = nullptr; // "过滤插件" lookup; may be null
    TFileSystem* Files = nullptr;             // filter sets and ".mod" files; null: the real one
    // Loads a registered plug-in (name, library path resolved against AppDir);
    // null: plug-in kinds stay plain filters that cannot be prepared.
    std::function<std::unique_ptr<TFilter>(const std::string& name, const std::string& library)> CreatePlugin{};
    std::string WorkDir{}; // long rows' ".mod" files, trailing "/"; empty: AppDir
};

// Asked when a filter cannot be prepared: true ignores it and goes on.
using TAskContinue = std::function<bool(const std::string& question)>;

// The filter chain with its total tolerance: built by name, saved and loaded
// as the "过滤" and "容错" sections of a project, prepared before a run and
// asked about each single bet.
class TFilterFactory {
public:
    explicit TFilterFactory(TFilterEnv env = {});

    bool TotalOn = false;
    // The database and issue the chain's kinds read when prepared.
    TFilterData Data;
    // The bounds in force (0 and 0 while the total tolerance is off: every
    // failure removes) and the bounds the user set, kept while it is off.
    std::int32_t TotalMin = 0;
    std::int32_t TotalMax = 0;
    std::int32_t KeptTotalMin = 0;
    std::int32_t KeptTotalMax = 0;
    // Settings of rows the user set up but has not ticked: kept with the
    // chain (section "未选过滤", which readers that do not know it pass over),
    // never prepared or run.
    struct TUnticked {
        std::string Name, Settings;
    };
    std::vector<TUnticked> Unticked;

    int Count() const { return static_cast<int>(filters_.size()); }
    TFilter* Item(int index) const;
    void Add(std::unique_ptr<TFilter> filter);
    // Removes and returns the last filter (null when none).
    std::unique_ptr<TFilter> TakeLast();
    void Clear();

    // The chain's filter of that kind, or a new one appended. Unknown names
    // that are not registered plug-ins give a plain filter that cannot be prepared.
    TFilter* GetFilter(std::string_view name);
    // The library file registered for a plug-in kind in "过滤插件", empty when
    // none; a relative path is taken below the program folder.
    std::string PluginLibraryOf(std::string_view name) const;
    // The plug-in filter `name` of the chain, or a new one loading `library`
    // (a plain filter that cannot be prepared when no host is set).
    TFilter* AddPluginFilter(std::string_view name, const std::string& library);

    void SetTotal(bool on, std::int32_t min, std::int32_t max);

    // Prepares every filter; a failure is put to `ask` (nullptr: stop): the
    // name and " 过滤条件设置错误，忽略并继续吗？" (followed by a blank line and
    // the filter's Problem when it has one), or for a kind whose class is not
    // built " 过滤尚未提供，忽略并继续吗？". False when the user declines to go on.
    [[nodiscard]] bool PrepareAll(const TAskContinue& ask = nullptr);
    // True when the chain removes the bet.
    bool JudgeBet(const TCurBet& bet) const;
    // JudgeBet of every bet index at once, column by column (the whole-set
    // path of a run): `removes` gets kSingleBetCount entries, 1 where the
    // chain removes the bet. Only indices `needed` marks are meaningful.
    void JudgeAll(TIndexMask needed, std::vector<std::uint8_t>& removes) const;

    // Why a file's "过滤"/"容错" sections are damaged (a kind written twice, a
    // total tolerance that is on but no "Y|min-max" range); empty when sound.
    static std::string DamageOf(const TSettingsBase& file);
    // The "过滤" and "容错" sections, and "未选过滤" when a row is unticked.
    TStatus SaveToFile(TSettingsBase& file) const;
    void LoadFromFile(TSettingsBase& file);
    // False when the file does not exist (the chain is left as it was).
    [[nodiscard]] bool LoadFromFile(const std::string& fileName);

    // Settings longer than 2000 characters live in "~" + name + ".mod" in the
    // program folder; a row holds that file's path instead.
    std::string StoreSettings(const std::string& settings, const std::string& name) const;
    // The row text, or the content of the ".mod" file it names. A ".mod" file
    // outside the program folder is refused (empty text, `refused` set).
    std::string ResolveSettings(const std::string& rowText, bool* refused = nullptr) const;

    const TFilterEnv& Env() const { return env_; }
    TFileSystem& Files() const { return env_.Files ? *env_.Files : TFileSystem::Real(); }

private:
    // JudgeAll of one block with 64-bit sums, for results of any size.
    void JudgeBlockWide(TIndexMask needed, std::size_t first, std::vector<std::uint8_t>& removes) const;

    std::vector<std::unique_ptr<TFilter>> filters_;
    TFilterEnv env_;
};

inline constexpr const char* kAskSettingsWrong = " 过滤条件设置错误，忽略并继续吗？";
inline constexpr const char* kAskNotBuilt = " 过滤尚未提供，忽略并继续吗？";

// A new filter of a kind name; a plain filter named so when the kind is
// unknown or its class is not built (it cannot be prepared).
std::unique_ptr<TFilter> CreateFilter(std::string_view name);

} // namespace qdg
