#include "filters/FilterFactory.h"

#include "config/ExtIniFile.h"
#include "core/AChipFunc.h"
#include "core/Encoding.h"
#include "core/ShareFunc.h"
#include "filters/CommFilter.h"
#include "filters/FilterKinds.h"
#include "filters/Simd.h"

#include <array>
#include <filesystem>

namespace qdg {

namespace {

inline constexpr const char* kFilterSection = "过滤";
inline constexpr const char* kToleranceSection = "容错";
inline constexpr const char* kUntickedSection = "未选过滤";
inline constexpr std::size_t kMaxRowSettings = 2000;

// One filter's results added to the chain's sums of a block. The results
// are never negative here, so a sum that passes the maximum at some filter
// is still above it after the last one: only the filters outside the total
// need marking on the way. `clamp` applies ClampToOne to counts that are
// results as they stand. False when a result lies outside 0 .. kBlockResultMax.
QDG_WIDE_LOOP bool AddResults(std::int32_t* __restrict sum, std::int32_t* __restrict blocked,
                              const std::int32_t* __restrict counts, std::int32_t clamp, std::int32_t notInTotal) {
    const std::int32_t blockMask = notInTotal ? -1 : 0;
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < kBlockSize; ++i) {
        const std::int32_t a = clamp & (counts[i] > 1) ? 1 : counts[i];
        bits |= static_cast<std::uint32_t>(a);
        sum[i] += a;
        blocked[i] |= a & blockMask;
    }
    return bits <= static_cast<std::uint32_t>(TFilter::kBlockResultMax);
}

QDG_WIDE_LOOP void Removals(std::uint8_t* __restrict out, const std::int32_t* __restrict sum,
                            const std::int32_t* __restrict blocked, std::int32_t totalMin, std::int32_t totalMax) {
    for (std::size_t i = 0; i < kBlockSize; ++i)
        out[i] = static_cast<std::uint8_t>((blocked[i] != 0) | (sum[i] < totalMin) | (sum[i] > totalMax));
}

} // namespace

std::unique_ptr<TFilter> CreateFilter(std::string_view name) {
    const TFilterKind* kind = FindKind(name);
    if (kind && kind->Create) {
        // The table names the kind, whatever the class calls itself.
        std::unique_ptr<TFilter> filter = kind->Create();
        filter->Name = kind->Name;
        filter->Grammar = kind->Grammar;
        return filter;
    }
    // Kinds whose classes are not built, and unknown names: a plain filter
    // under its own name (so that it is saved and found again), which cannot
    // be prepared.
    auto plain = std::make_unique<TFilter>();
    plain->Name = kind ? std::string(kind->Name) : std::string(TrimView(name));
    return plain;
}

TFilterFactory::TFilterFactory(TFilterEnv env) : env_(std::move(env)) {
    if (!env_.AppDir.empty() && env_.AppDir.back() != '/') env_.AppDir += '/';
    if (env_.WorkDir.empty()) env_.WorkDir = env_.AppDir;
    if (!env_.WorkDir.empty() && env_.WorkDir.back() != '/') env_.WorkDir += '/';
}

TFilter* TFilterFactory::Item(int index) const {
    return index >= 0 && index < Count() ? filters_[static_cast<std::size_t>(index)].get() : nullptr;
}

void TFilterFactory::Add(std::unique_ptr<TFilter> filter) {
    filter->Data = &Data;
    filters_.push_back(std::move(filter));
}

std::unique_ptr<TFilter> TFilterFactory::TakeLast() {
    if (filters_.empty()) return nullptr;
    std::unique_ptr<TFilter> last = std::move(filters_.back());
    filters_.pop_back();
    return last;
}

void TFilterFactory::Clear() {
    filters_.clear();
    Unticked.clear();
    SetTotal(false, 0, 0);
}

void TFilterFactory::SetTotal(bool on, std::int32_t min, std::int32_t max) {
    TotalOn = on;
    // Off, no failure is forgiven; the bounds typed are kept for the window all the same.
    TotalMin = on ? min : 0;
    TotalMax = on ? max : 0;
    KeptTotalMin = min;
    KeptTotalMax = max;
}

std::string TFilterFactory::PluginLibraryOf(std::string_view name) const {
    if (!env_.ProgramSettings) return {};
    // The registry's rows as its manager lists them (blank lines passed over).
    TSettingsBase::TEntries rows;
    env_.ProgramSettings->ReadEntries("过滤插件", rows);
    std::string value;
    for (const auto& [key, v] : rows)
        if (key == TrimView(name)) value = v;
    const std::vector<std::string> parts = SplitText(value, "&_&");
    if (parts.size() < 3 || Trim(parts[2]).empty()) return {};
    const std::string file = Trim(parts[2]);
    return file.front() == '/' ? file : env_.AppDir + file;
}

TFilter* TFilterFactory::AddPluginFilter(std::string_view name, const std::string& library) {
    const std::string key = KindKey(name);
    for (const auto& f : filters_)
        if (KindKey(f->Name) == key) return f.get();
    if (env_.CreatePlugin)
        Add(env_.CreatePlugin(std::string(TrimView(name)), library));
    else
        Add(CreateFilter(name));
    return filters_.back().get();
}

TFilter* TFilterFactory::GetFilter(std::string_view name) {
    const std::string key = KindKey(name);
    for (const auto& f : filters_)
        if (KindKey(f->Name) == key) return f.get();
    // A registered plug-in is loaded by the host the environment names.
    const TFilterKind* kind = FindKind(name);
    if ((!kind || kind->Row == kPluginKindRow) && env_.CreatePlugin) {
        const std::string library = PluginLibraryOf(name);
        if (!library.empty()) return AddPluginFilter(name, library);
    }
    Add(CreateFilter(name));
    return filters_.back().get();
}

bool TFilterFactory::PrepareAll(const TAskContinue& ask) {
    for (const auto& f : filters_) {
        // Judging past issues, these are prepared for each issue in turn.
        if (Data.PastIssue && PreparedPerIssue(*f)) continue;
        if (f->Prepare()) continue;
        const TFilterKind* kind = FindKind(f->Name);
        const bool notBuilt = kind && !kind->Create && kind->Row != kPluginKindRow;
        std::string question = f->Name + (notBuilt ? kAskNotBuilt : kAskSettingsWrong);
        if (!f->Problem.empty()) question += "\r\n\r\n" + f->Problem;
        if (!ask || !ask(question)) return false;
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

void TFilterFactory::JudgeAll(TIndexMask needed, std::vector<std::uint8_t>& removes) const {
    // JudgeBet column by column, one block of bet indices at a time. Where
    // JudgeBet stops early, the column goes on adding, but a removed bet
    // stays removed whatever its sum becomes. Results of the built-in kinds
    // are small and never negative, so the sums fit 32 bits (which vectorise
    // on every x86-64); a block where a plug-in answers otherwise is added
    // up again in 64 bits, filter by filter as JudgeBet does.
    removes.assign(kSingleBetCount, 0);
    std::array<std::int32_t, kBlockSize> sum, blocked, result, scratch;
    const bool fitsNarrow = filters_.size() < std::size_t{INT32_MAX / TFilter::kBlockResultMax};
    for (std::size_t first = 0; first < removes.size(); first += kBlockSize) {
        sum.fill(0);
        blocked.fill(0);
        bool narrow = fitsNarrow;
        for (const auto& f : filters_) {
            const bool counted = f->CountBlock(needed, static_cast<int>(first), result, scratch);
            if (!counted) narrow = f->StageBlock(result, scratch) && narrow;
            narrow =
                narrow && AddResults(sum.data(), blocked.data(), result.data(), counted && f->ClampToOne, !f->InTotal);
            if (!narrow) break;
        }
        if (narrow)
            Removals(removes.data() + first, sum.data(), blocked.data(), TotalMin, TotalMax);
        else
            JudgeBlockWide(needed, first, removes);
    }
}

void TFilterFactory::JudgeBlockWide(TIndexMask needed, std::size_t first, std::vector<std::uint8_t>& removes) const {
    std::array<std::int64_t, kBlockSize> sum{};
    std::array<std::int32_t, kBlockSize> result, scratch;
    std::fill_n(removes.begin() + static_cast<std::ptrdiff_t>(first), kBlockSize, 0);
    for (const auto& f : filters_) {
        f->JudgeBlock(needed, static_cast<int>(first), result, scratch);
        for (std::size_t i = 0; i < kBlockSize; ++i) {
            sum[i] += result[i];
            removes[first + i] |= sum[i] > TotalMax || (result[i] > 0 && !f->InTotal);
        }
    }
    for (std::size_t i = 0; i < kBlockSize; ++i)
        removes[first + i] |= sum[i] < TotalMin;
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
    for (const TUnticked& u : Unticked)
        if (TStatus st = file.WriteString(kUntickedSection, u.Name, TFilter::LinesToStored(u.Settings)); !st) return st;
    return file.WriteString(kToleranceSection, "总容错",
                            std::string(TotalOn ? "Y|" : "N|") + std::to_string(KeptTotalMin) + "-" +
                                std::to_string(KeptTotalMax));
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
        f->Settings = TFilter::StoredToLines(file.ReadString(kFilterSection, name, ""));
        if (auto* comm = dynamic_cast<TCommFilter*>(f))
            comm->TotalItems = file.ReadString(kToleranceSection, kCommFilterName, "");
        else
            f->InTotal = InBarList(f->Name, advanced);
    }
    names.clear();
    file.ReadSection(kUntickedSection, names);
    for (const std::string& name : names)
        if (!TrimView(name).empty())
            Unticked.push_back({name, TFilter::StoredToLines(file.ReadString(kUntickedSection, name, ""))});
    const bool on = !total.empty() && (total[0] == 'Y' || total[0] == 'y');
    std::int32_t min = 0, max = 0;
    std::string_view rest = std::string_view(total).substr(std::min<std::size_t>(2, total.size()));
    std::size_t dash = rest.find('-');
    if (dash != std::string_view::npos) {
        // A bound that is no number reads as 0, as the window shows it.
        if (!TryParseInt(rest.substr(0, dash), min)) min = 0;
        if (!TryParseInt(rest.substr(dash + 1, 100), max)) max = 0;
    }
    // Off, the bounds are only what the window shows (an old file's "N|0-0" included).
    SetTotal(on, min, max);
}

std::string TFilterFactory::DamageOf(const TSettingsBase& file) {
    std::vector<std::string> names;
    file.ReadSection(kFilterSection, names);
    std::sort(names.begin(), names.end());
    for (std::size_t i = 1; i < names.size(); ++i)
        if (!TrimView(names[i]).empty() && names[i] == names[i - 1]) return "过滤条件“" + names[i] + "”写了两次";
    const std::string total = file.ReadString(kToleranceSection, "总容错", "");
    if (total.empty() || (total[0] != 'Y' && total[0] != 'y')) return {};
    // "Y|min-max": whole numbers from 0, running upwards.
    std::int32_t min = 0, max = 0;
    if (!TFilter::ParseTolRange(total, 'y', min, max)) return "总容错“" + total + "”应写作“Y|最小值-最大值”";
    return {};
}

bool TFilterFactory::LoadFromFile(const std::string& fileName) {
    if (!Files().Exists(fileName)) return false;
    TExtIniFile file(fileName, Files());
    LoadFromFile(file);
    return true;
}

std::string TFilterFactory::StoreSettings(const std::string& settings, const std::string& name) const {
    if (settings.size() <= kMaxRowSettings) return settings;
    std::string path = env_.WorkDir + "~" + name + ".mod";
    if (!Files().WriteAtomic(path, Utf8ToGb(settings))) return settings;
    return path;
}

std::string TFilterFactory::ResolveSettings(const std::string& rowText, bool* refused) const {
    if (refused) *refused = false;
    if (rowText.size() < 2 || rowText.find(".mod", 1) == std::string::npos) return rowText;
    // Only files of the working folder itself: a reference anywhere else (a
    // project from elsewhere, "..", a link out) is refused.
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::weakly_canonical(env_.WorkDir, ec);
    if (!dir.has_filename()) dir = dir.parent_path();
    const std::filesystem::path file = std::filesystem::weakly_canonical(rowText, ec);
    if (ec || env_.WorkDir.empty() || file.parent_path() != dir) {
        if (refused) *refused = true;
        return {};
    }
    std::string bytes;
    if (!Files().ReadAll(file.string(), bytes)) return {};
    return FileBytesToUtf8(bytes);
}

} // namespace qdg
