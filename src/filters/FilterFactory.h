#pragma once

#include "core/SettingsBase.h"
#include "filters/Filter.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qdg {

// One kind of filter: its name (the key in saved settings) and the main
// window's row (0 for the common filter's frame, 1..33 for the rows).
struct TFilterKind {
    const char* Name;
    int Row;
};
extern const TFilterKind kFilterKinds[34];

// Where the factory finds what lies outside the chain.
struct TFilterEnv {
    std::string AppDir;                       // program folder, trailing "/"
    std::string DataDir;                      // data folder, trailing "/"
    TSettingsBase* ProgramSettings = nullptr; // "过滤插件" lookup; may be null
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
    std::int32_t TotalMin = 0;
    std::int32_t TotalMax = 0;

    int Count() const { return static_cast<int>(filters_.size()); }
    TFilter* Item(int index) const;
    void Add(std::unique_ptr<TFilter> filter);
    void Clear();

    // The chain's filter of that kind, or a new one appended. Unknown names
    // that are not registered plug-ins give a plain filter that cannot be prepared.
    TFilter* GetFilter(std::string_view name);
    // The library file registered for a plug-in kind in "过滤插件", empty when none.
    std::string PluginLibraryOf(std::string_view name) const;

    void SetTotal(bool on, std::int32_t min, std::int32_t max);

    // Prepares every filter; a failure is put to `ask` (nullptr: stop). False
    // when the user declines to go on.
    bool PrepareAll(const TAskContinue& ask = nullptr);
    // True when the chain removes the bet.
    bool JudgeBet(const TCurBet& bet) const;

    // The "过滤" and "容错" sections.
    TStatus SaveToFile(TSettingsBase& file) const;
    void LoadFromFile(TSettingsBase& file);
    // False when the file does not exist (the chain is left as it was).
    bool LoadFromFile(const std::string& fileName);

    // Settings longer than 2000 characters live in "~" + name + ".mod" in the
    // program folder; a row holds that file's path instead.
    std::string StoreSettings(const std::string& settings, const std::string& name) const;
    // The row text, or the content of the ".mod" file it names. A ".mod" file
    // outside the program folder is refused (empty text, `refused` set).
    std::string ResolveSettings(const std::string& rowText, bool* refused = nullptr) const;

    const TFilterEnv& Env() const { return env_; }

private:
    std::vector<std::unique_ptr<TFilter>> filters_;
    TFilterEnv env_;
};

// A new filter of a kind name; a plain filter named so when the kind is unknown.
std::unique_ptr<TFilter> CreateFilter(std::string_view name);

} // namespace qdg
