#include "filters/FilterFactory.h"

#include "config/ExtIniFile.h"
#include "core/AChipFunc.h"
#include "core/Encoding.h"
#include "core/ShareFunc.h"
#include "filters/CommFilter.h"
#include "filters/GroupFilter.h"

#include <filesystem>

namespace qdg {

const TFilterKind kFilterKinds[34] = {
    {"常用过滤", 0},          {"分组场次过滤", 1},      {"号码和值过滤", 3},      {"连续场次过滤", 2},
    {"号码个数过滤", 4},      {"号码间隔过滤", 7},      {"号码场数差过滤", 31},   {"冷门过滤", 5},
    {"定位过滤", 6},          {"交集滤除", 12},         {"交集保留", 8},          {"开奖历史过滤", 17},
    {"命中场次过滤", 11},     {"平均命中过滤", 15},     {"号码遗传过滤", 16},     {"断点过滤", 14},
    {"胜负赔率过滤", 18},     {"数字特征过滤", 9},      {"超级媒体过滤", 13},     {"特征串过滤", 10},
    {"超级媒体对比过滤", 19}, {"媒体同对同错过滤", 32}, {"历史指标排除过滤", 20}, {"进球差过滤", 21},
    {"310个数过滤", 22},      {"单注组合特征过滤", 23}, {"比分过滤", 25},         {"比分个数过滤", 26},
    {"冷门比分过滤", 27},     {"310命中过滤", 24},      {"波胆赔率过滤", 28},     {"进球数赔率过滤", 29},
    {"命中组合过滤", 30},     {"批量分组分布过滤", 33},
};

namespace {

inline constexpr const char* kFilterSection = "过滤";
inline constexpr const char* kToleranceSection = "容错";
inline constexpr std::size_t kMaxRowSettings = 2000;

std::string LowerAscii(std::string_view s) {
    std::string out(TrimView(s));
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

} // namespace

std::unique_ptr<TFilter> CreateFilter(std::string_view name) {
    const std::string key = LowerAscii(name);
    if (key == kCommFilterName) return std::make_unique<TCommFilter>();
    if (key == "分组场次过滤") return std::make_unique<TCommGroupFilter>();
    if (key == "号码和值过滤") return std::make_unique<TCodeSumFilter>();
    if (key == "连续场次过滤") return std::make_unique<TSeqCodeCountFilter>();
    if (key == "断点过滤") return std::make_unique<TDDSFilter>();
    if (key == "号码间隔过滤") return std::make_unique<TCodeDisFilter>();
    if (key == "号码场数差过滤") return std::make_unique<TCodeDiffFilter>();
    // Kinds whose classes are not built yet, and unknown names: a plain filter
    // under its own name (so that it is saved and found again), which cannot
    // be prepared.
    auto plain = std::make_unique<TFilter>();
    for (const TFilterKind& k : kFilterKinds)
        if (key == LowerAscii(k.Name)) plain->Name = k.Name;
    if (plain->Name == "过滤") plain->Name = std::string(TrimView(name));
    return plain;
}

TFilterFactory::TFilterFactory(TFilterEnv env) : env_(std::move(env)) {
    if (!env_.AppDir.empty() && env_.AppDir.back() != '/') env_.AppDir += '/';
}

TFilter* TFilterFactory::Item(int index) const {
    return index >= 0 && index < Count() ? filters_[static_cast<std::size_t>(index)].get() : nullptr;
}

void TFilterFactory::Add(std::unique_ptr<TFilter> filter) {
    filters_.push_back(std::move(filter));
}

void TFilterFactory::Clear() {
    filters_.clear();
    SetTotal(false, 0, 0);
}

void TFilterFactory::SetTotal(bool on, std::int32_t min, std::int32_t max) {
    TotalOn = on;
    TotalMin = min;
    TotalMax = max;
}

std::string TFilterFactory::PluginLibraryOf(std::string_view name) const {
    if (!env_.ProgramSettings) return {};
    std::string value = env_.ProgramSettings->ReadString("过滤插件", std::string(TrimView(name)), "");
    const std::vector<std::string> parts = SplitText(value, "&_&");
    return parts.size() >= 3 ? Trim(parts[2]) : std::string();
}

TFilter* TFilterFactory::GetFilter(std::string_view name) {
    const std::string key = LowerAscii(name);
    for (const auto& f : filters_)
        if (LowerAscii(f->Name) == key) return f.get();
    // A registered plug-in kind is still a plain filter here: plug-in filters
    // are loaded by the plug-in host.
    filters_.push_back(CreateFilter(name));
    return filters_.back().get();
}

bool TFilterFactory::PrepareAll(const TAskContinue& ask) {
    for (const auto& f : filters_) {
        if (f->Prepare()) continue;
        if (!ask || !ask(f->Name + " 过滤条件设置错误，忽略并继续吗？")) return false;
    }
    return true;
}

bool TFilterFactory::JudgeBet(const TCurBet& bet) const {
    long sum = 0;
    for (const auto& f : filters_) {
        const int a = f->Judge(bet);
        sum += a;
        if (sum > TotalMax || (a > 0 && !f->InTotal)) return true;
    }
    return sum < TotalMin;
}

TStatus TFilterFactory::SaveToFile(TSettingsBase& file) const {
    std::string advanced;
    for (const auto& f : filters_) {
        if (TStatus st = file.WriteString(kFilterSection, f->Name, TFilter::LinesToStored(f->Settings)); !st) return st;
        if (const auto* comm = dynamic_cast<const TCommFilter*>(f.get())) {
            if (TStatus st = file.WriteString(kToleranceSection, kCommFilterName, comm->TotalItems); !st) return st;
        } else if (f->InTotal) {
            advanced += f->Name + "|";
        }
    }
    if (TStatus st = file.WriteString(kToleranceSection, "高级过滤", advanced); !st) return st;
    return file.WriteString(kToleranceSection, "总容错",
                            std::string(TotalOn ? "Y|" : "N|") + std::to_string(TotalMin) + "-" +
                                std::to_string(TotalMax));
}

void TFilterFactory::LoadFromFile(TSettingsBase& file) {
    Clear();
    const std::string advanced = file.ReadString(kToleranceSection, "高级过滤", "");
    const std::string total = file.ReadString(kToleranceSection, "总容错", "");
    std::vector<std::string> names;
    file.ReadSection(kFilterSection, names);
    for (const std::string& name : names) {
        if (TrimView(name).empty()) continue;
        TFilter* f = GetFilter(name);
        const std::string stored = file.ReadString(kFilterSection, name, "");
        if (auto* comm = dynamic_cast<TCommFilter*>(f)) {
            // The common filter's rows are joined by ";" and hold no line
            // breaks: they stay as written, as its frame reads them.
            comm->Settings = stored;
            comm->TotalItems = file.ReadString(kToleranceSection, kCommFilterName, "");
        } else {
            f->Settings = TFilter::StoredToLines(stored);
            f->InTotal = InBarList(f->Name, advanced);
        }
    }
    TotalOn = !total.empty() && (total[0] == 'Y' || total[0] == 'y');
    TotalMin = TotalMax = 0;
    if (TotalOn) {
        std::string_view rest = std::string_view(total).substr(std::min<std::size_t>(2, total.size()));
        std::size_t dash = rest.find('-');
        if (dash != std::string_view::npos) {
            TryParseInt(rest.substr(0, dash), TotalMin);
            TryParseInt(rest.substr(dash + 1, 100), TotalMax);
        }
    }
}

bool TFilterFactory::LoadFromFile(const std::string& fileName) {
    if (!TFileSystem::Real().Exists(fileName)) return false;
    TExtIniFile file(fileName);
    LoadFromFile(file);
    return true;
}

std::string TFilterFactory::StoreSettings(const std::string& settings, const std::string& name) const {
    if (settings.size() <= kMaxRowSettings) return settings;
    std::string path = env_.AppDir + "~" + name + ".mod";
    if (!TShareFunc::SaveFileText(path, Utf8ToGb(settings))) return settings;
    return path;
}

std::string TFilterFactory::ResolveSettings(const std::string& rowText, bool* refused) const {
    if (refused) *refused = false;
    if (rowText.size() < 2 || rowText.find(".mod", 1) == std::string::npos) return rowText;
    // Only files of the program folder itself: a reference anywhere else (a
    // project from elsewhere, "..", a link out) is refused.
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::weakly_canonical(env_.AppDir, ec);
    if (!dir.has_filename()) dir = dir.parent_path();
    const std::filesystem::path file = std::filesystem::weakly_canonical(rowText, ec);
    if (ec || env_.AppDir.empty() || file.parent_path() != dir) {
        if (refused) *refused = true;
        return {};
    }
    return FileBytesToUtf8(TShareFunc::LoadFileText(file.string()));
}

} // namespace qdg
