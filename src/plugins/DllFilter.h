#pragma once

#include "filters/Filter.h"
#include "plugins/FltPlugin.h"

#include <memory>
#include <string>
#include <vector>

namespace qdg {

// A filter plug-in loaded as a filter of the chain. Each instance loads its
// own copy of the library (a plug-in keeps one filter object per loaded
// library), made in `copyDir` and removed when the instance goes. The host
// applies no tolerance of its own: the plug-in's execute result is the judgement.
class TDllFilterBase : public TFilter {
public:
    // `library` must lie in one of `pluginDirs` (after resolving links);
    // anything else is refused and the filter passes nothing (LoadError says why).
    TDllFilterBase(std::string name, std::string library, const std::vector<std::string>& pluginDirs,
                   std::string copyDir);
    ~TDllFilterBase() override;
    TDllFilterBase(const TDllFilterBase&) = delete;
    TDllFilterBase& operator=(const TDllFilterBase&) = delete;

    // Looks the entry points up (after construction: a derived host binds more).
    void BindEntryPoints() { Bind(); }
    bool Loaded() const { return handle_ != nullptr; }
    const std::string& LoadError() const { return loadError_; }
    bool HasExecute() const { return fltExecute_ || zcExecute_; }
    bool HasDialog() const { return fltOpen_ || zcOpen_; }

    // Each bet goes through the plug-in: the interface is per bet by design,
    // so the generic per-index evaluation is the right one for this kind.
    void Evaluate(const TCurBet& bet, int& base, int& super) const override;
    void Explain(const TCurBet& bet, bool listAll, TDebugResult& out) const override;
    bool ParseTolerance() override { return true; }
    bool ParseConditions() override;
    // The plug-in's settings dialog over `owner` (a QWidget*); true with
    // Settings replaced when the user accepted.
    virtual bool EditSettings(void* owner);

    // The largest settings text the host hands over or takes back.
    static constexpr std::size_t kMaxSettings = 1 << 20;
    // Removes the copies a killed run left in `copyDir` (copies of this run lose their name once loaded).
    static int RemoveLeftoverCopies(const std::string& copyDir);
    static constexpr const char* kLacksExecute = "对不起，该过滤插件缺少必需的入口函数：FltExecute 或 ZcExecute";

    // Whether `library` lies inside `pluginDir` once both are resolved.
    static bool IsAllowed(const std::string& library, const std::string& pluginDir);
    // Why the plug-in loaded at `handle` is refused for its interface version;
    // empty when it names none or one this program speaks.
    static std::string InterfaceProblem(void* handle);

protected:
    virtual void Bind();
    void* Symbol(const char* name) const;
    void SetBet(const TCurBet& bet) const;

    std::string library_;
    std::string copy_;
    mutable std::vector<::TOneDebugResult> debugLines_;
    void* handle_ = nullptr;
    std::string loadError_;
    TFltExecute fltExecute_ = nullptr;
    TFltDebug fltDebug_ = nullptr;
    TFltOpen fltOpen_ = nullptr;
    TFltPrepare fltPrepare_ = nullptr;
    TGetFilterStr getFilterStr_ = nullptr;
    TSetFilterStr setFilterStr_ = nullptr;
    TFltSetBChipF setBChipF_ = nullptr;
    TFltSetBChipD setBChipD_ = nullptr;
    TSetFltStatFunc setStatFunc_ = nullptr;
    TZcExecute zcExecute_ = nullptr;
    TZcDebug zcDebug_ = nullptr;
    TZcOpen zcOpen_ = nullptr;
    TZcPrepare zcPrepare_ = nullptr;
};

class TDllFilter : public TDllFilterBase {
public:
    using TDllFilterBase::TDllFilterBase;
    bool EditSettings(void* owner) override;

protected:
    void Bind() override;

private:
    TFltSetTeamVs setTeamVs_ = nullptr;
};

// A loaded, bound plug-in filter of a registered name (what the factory asks for).
std::unique_ptr<TDllFilter> MakeDllFilter(const std::string& name, const std::string& library,
                                          const std::vector<std::string>& pluginDirs, const std::string& copyDir);

// The host's filter assistant as the plug-ins call it (set by the window).
void SetHostStatFunc(FltStatFunc func);

// The caption and parameter texts of a statistics call, read no further than
// their limits and from GB18030 into `caption` and `params`; the refusal
// when one is missing, too long or not GB18030 (empty when both read).
inline constexpr std::size_t kStatCaptionLimit = 256;
inline constexpr std::size_t kStatParamsLimit = 1024;
std::string ReadStatTexts(const char* caption, const char* params, std::string& captionOut, std::string& paramsOut);

} // namespace qdg
