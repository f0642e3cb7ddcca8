/*
 * Handles the media filter settings: a batch of media settings files chained as filters with an
 * optional total range, templates of hit and tolerance ranges keyed by media name, band files that
 * pick ranges by a recommendation's chip count, and checks on media lines. A media line is
 * '|'-separated text of at least six fields, in which field 1 is the media name, field 2 the
 * recommendation text, field 3 the hit range and field 4 the tolerance range. MediaLineFields
 * returns an empty vector for shorter lines, and the routines here skip or report such lines.
 * Template values hold the two ranges joined by "@_@". Each TMediaTemplates and TTemplateFile call
 * builds its own TExtIniFile from the file name and the file system.
 */
#include "filters/MediaBatch.h"

#include "config/ExtIniFile.h"
#include "core/AChipFunc.h"
#include "core/Encoding.h"
#include "core/Grammar.h"
#include "core/KindNames.h"
#include "core/LotFunc.h"
#include "core/TextUtil.h"
#include "filters/MediaFilters.h"

#include <algorithm>
#include <climits>

namespace qdg {

void TMediaBatch::BuildChain(TFilterFactory& chain) const {
    // Clearing first leaves only this batch's filters in the chain. Each file becomes one media
    // filter marked InTotal, and the total range is set after all the filters are added.
    chain.Clear();
    for (const std::string& file : Files) {
        std::unique_ptr<TFilter> f = CreateFilter(kind::kSupMedia);
        f->Settings = file;
        // The file name reaches File only when the created filter is a TSupMTFilter; otherwise
        // Settings alone carries it.
        if (auto* media = dynamic_cast<TSupMTFilter*>(f.get())) media->File = file;
        f->InTotal = true;
        chain.Add(std::move(f));
    }
    chain.SetTotal(TotalOn, TotalMin, TotalMax);
}

std::string TMediaBatch::Stored() const {
    // E.g. a total of 2..5 with files a and b is stored as "E|2-5;a;b"; without the total it is
    // just "a;b".
    std::string text = TotalOn ? "E|" + std::to_string(TotalMin) + "-" + std::to_string(TotalMax) + ";" : "";
    for (std::size_t i = 0; i < Files.size(); ++i)
        text += (i ? ";" : "") + Files[i];
    return text;
}

TMediaBatch TMediaBatch::FromStored(std::string_view text) {
    TMediaBatch batch;
    for (const std::string& piece : SplitText(text, ";")) {
        const std::string_view p = TrimView(piece);
        if (p.empty()) continue;
        std::int32_t lo = 0, hi = 0;
        // A total piece is taken only as the first non-empty piece and only once; later
        // look-alikes stay file names.
        if (batch.Files.empty() && !batch.TotalOn && TFilter::ParseTolLine(p, 'e', lo, hi)) {
            batch.TotalOn = true;
            batch.TotalMin = lo;
            batch.TotalMax = hi;
            continue;
        }
        batch.Files.emplace_back(p);
    }
    return batch;
}

std::vector<std::string> MediaLineFields(std::string_view line) {
    std::vector<std::string> f = SplitText(line, "|");
    // Lines with fewer than six fields give an empty vector, which the callers here treat as
    // malformed.
    if (f.size() < 6) return {};
    return f;
}

std::string MediaLine(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += (i ? "|" : "") + fields[i];
    return line;
}

std::vector<std::string> TMediaTemplates::Names() const {
    TExtIniFile file(fileName_, fs_);
    std::vector<std::string> names;
    for (const std::string& line : file.Lines()) {
        const std::string_view l = TrimView(line);
        // Only trimmed lines of the form "[name]" count; "[]" is skipped.
        if (l.size() > 2 && l.front() == '[' && l.back() == ']') names.emplace_back(l.substr(1, l.size() - 2));
    }
    return names;
}

bool TMediaTemplates::Exists(const std::string& name) const {
    return TExtIniFile(fileName_, fs_).HasSection(name);
}

namespace {

constexpr std::string_view kRangesSeparator = "@_@";

// "first@_@second"; none without the separator.
std::optional<TMediaTemplates::TRanges> SplitRanges(const std::string& value) {
    const std::size_t at = value.find(kRangesSeparator);
    // A value without the separator, such as the empty default for a missing key, gives no ranges.
    if (at == std::string::npos) return std::nullopt;
    return TMediaTemplates::TRanges{value.substr(0, at), value.substr(at + kRangesSeparator.size())};
}

} // namespace

TStatus TMediaTemplates::SaveRanges(const std::string& name,
                                    const std::vector<std::pair<std::string, TRanges>>& entries) {
    TExtIniFile file(fileName_, fs_);
    // A file that fails to load is left as it is, and its status is returned.
    if (!file.LoadStatus()) return file.LoadStatus();
    TExtIniFile::TEntries stored;
    for (const auto& [key, ranges] : entries)
        stored.emplace_back(key, ranges.First + std::string(kRangesSeparator) + ranges.Second);
    return file.ReplaceSection(name, stored);
}

std::optional<TMediaTemplates::TRanges> TMediaTemplates::FindRanges(const std::string& name,
                                                                    const std::string& key) const {
    return SplitRanges(TExtIniFile(fileName_, fs_).ReadString(name, key, ""));
}

TStatus TMediaTemplates::Save(const std::string& name, const std::vector<std::string>& lines) {
    std::vector<std::pair<std::string, TRanges>> entries;
    for (const std::string& line : lines) {
        const std::vector<std::string> f = MediaLineFields(line);
        // Malformed lines and blank media names are left out. The name is trimmed into the key,
        // while the ranges are kept as written.
        if (f.empty() || TrimView(f[1]).empty()) continue;
        entries.emplace_back(std::string(TrimView(f[1])), TRanges{f[3], f[4]});
    }
    return SaveRanges(name, entries);
}

std::vector<std::string> TMediaTemplates::Lines(const std::string& name) const {
    TExtIniFile file(fileName_, fs_);
    TExtIniFile::TEntries entries;
    file.ReadEntries(name, entries);
    std::vector<std::string> lines;
    // Each rebuilt line has an empty recommendation field and "保留" last; entries without "@_@" are
    // dropped.
    for (const auto& [media, value] : entries)
        if (const std::optional<TRanges> r = SplitRanges(value))
            lines.push_back("Y|" + media + "||" + r->First + "|" + r->Second + "|保留");
    return lines;
}

std::vector<std::size_t> TMediaTemplates::Apply(const std::string& name, std::vector<std::string>& lines) const {
    TExtIniFile file(fileName_, fs_);
    std::vector<std::size_t> missing;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::vector<std::string> f = MediaLineFields(lines[i]);
        if (f.empty()) continue;
        // Lines whose trimmed media name has no stored ranges keep their fields, and their indices
        // are returned; malformed lines are skipped without being reported.
        const std::optional<TRanges> r = SplitRanges(file.ReadString(name, std::string(TrimView(f[1])), ""));
        if (!r) {
            missing.push_back(i);
            continue;
        }
        f[3] = r->First;
        f[4] = r->Second;
        lines[i] = MediaLine(f);
    }
    return missing;
}

namespace {

bool ReadRange(const std::string& text, int& lo, int& hi) {
    // Searching from index 1 keeps a leading minus with the first number, e.g. "-2-3" splits at
    // index 2.
    const std::size_t dash = text.find('-', 1);
    std::int32_t a = 0, b = 0;
    if (dash == std::string::npos || !TryParseInt(TrimView(text.substr(0, dash)), a) ||
        !TryParseInt(TrimView(text.substr(dash + 1)), b))
        return false;
    lo = a;
    hi = b;
    return true;
}

std::string Range(int lo, int hi) {
    return std::to_string(lo) + "-" + std::to_string(hi);
}

// Nearest integer of fixed / 10000, halves to even.
int NearestEven(std::int64_t fixed) {
    // q is fixed / 10000 truncated toward zero, and r keeps fixed's sign. A remainder past half
    // moves n away from zero, and an exact half moves it only when q is odd. E.g. 25000 gives 2,
    // 35000 gives 4, 12500 gives 1 and -35000 gives -4.
    const std::int64_t q = fixed >= 0 ? fixed / 10000 : -((-fixed) / 10000);
    const std::int64_t r = fixed - q * 10000;
    std::int64_t n = q;
    if (r > 5000 || (r == 5000 && (q % 2 != 0))) ++n;
    if (r < -5000 || (r == -5000 && (q % 2 != 0))) --n;
    return static_cast<int>(n);
}

} // namespace

namespace {

// "min-max" of whole numbers within `lowest`..`highest`; empty when it reads, else why not.
std::string ParseDashRange(std::string_view text, std::int64_t lowest, std::int64_t highest, std::int64_t& min,
                           std::int64_t& max) {
    const std::size_t dash = text.find('-', 1);
    std::int32_t a = 0, b = 0;
    if (dash == std::string_view::npos || !TryParseInt(TrimView(text.substr(0, dash)), a) ||
        !TryParseInt(TrimView(text.substr(dash + 1)), b))
        return "“" + std::string(text) + "”应写作“最小值-最大值”";
    // The order is checked before the bounds, so "5-2" reports the order rather than the range.
    if (a > b) return "最小值 " + std::to_string(a) + " 大于最大值 " + std::to_string(b);
    if (a < lowest || b > highest)
        return "“" + std::string(text) + "”超出 " + std::to_string(lowest) + "-" + std::to_string(highest);
    min = a;
    max = b;
    return {};
}

} // namespace

TParsed<TMediaBand> TMediaBandGrammar::Parse(std::string_view text) {
    using P = TParsed<TMediaBand>;
    const std::string_view line = TrimView(text);
    // The colon is searched from the bar on, so a colon before the bar does not count. E.g.
    // "100-500|2-4:0-6" reads chip counts 100..500, hits 2..4 and tolerance 0..6.
    const std::size_t bar = line.find('|'), colon = line.find(':', bar == std::string_view::npos ? 0 : bar);
    if (bar == std::string_view::npos || colon == std::string_view::npos)
        return P::Refuse(grammar::BadLine(line, "应写作“注数下限-注数上限|命中下限-命中上限:容错下限-容错上限”"));
    TMediaBand band;
    std::int64_t v[4] = {};
    // Chip counts may reach INT32_MAX, while hit and tolerance bounds stay within 0..8.
    std::string why = ParseDashRange(line.substr(0, bar), 0, INT32_MAX, band.Low, band.High);
    if (why.empty()) why = ParseDashRange(line.substr(bar + 1, colon - bar - 1), 0, 8, v[0], v[1]);
    if (why.empty()) why = ParseDashRange(line.substr(colon + 1), 0, 8, v[2], v[3]);
    if (!why.empty()) return P::Refuse(grammar::BadLine(line, why));
    band.HitMin = static_cast<int>(v[0]);
    band.HitMax = static_cast<int>(v[1]);
    band.TolMin = static_cast<int>(v[2]);
    band.TolMax = static_cast<int>(v[3]);
    return band;
}

std::string TMediaBandGrammar::Format(const TMediaBand& b) {
    return std::to_string(b.Low) + "-" + std::to_string(b.High) + "|" + std::to_string(b.HitMin) + "-" +
           std::to_string(b.HitMax) + ":" + std::to_string(b.TolMin) + "-" + std::to_string(b.TolMax);
}

TStatus SaveMediaBands(const std::string& fileName, const std::vector<TMediaBand>& bands, TFileSystem& fs) {
    std::string text;
    // Lines end in CRLF, and the text is converted from UTF-8 to GB before the atomic write.
    for (const TMediaBand& b : bands)
        text += TMediaBandGrammar::Format(b) + "\r\n";
    return fs.WriteAtomic(fileName, Utf8ToGb(text));
}

TStatus LoadMediaBands(const std::string& fileName, std::vector<TMediaBand>& bands, std::vector<std::string>& refused,
                       TFileSystem& fs) {
    // Both vectors are cleared first, so a failed read returns with both empty.
    bands.clear();
    refused.clear();
    std::string bytes;
    if (TStatus st = fs.ReadAll(fileName, bytes); !st) return st;
    int number = 0;
    for (const std::string& line : SplitLines(FileBytesToUtf8(bytes))) {
        // Blank lines are counted too, so the number in a message is the line's position in the
        // file.
        ++number;
        if (TrimView(line).empty()) continue;
        const TParsed<TMediaBand> band = TMediaBandGrammar::Parse(line);
        // A refused line is reported but does not stop the load, which still returns success.
        if (band)
            bands.push_back(band.Value());
        else
            refused.push_back("第 " + std::to_string(number) + " 行：" + band.Error());
    }
    return {};
}

int MediaBandRanges(std::vector<std::string>& lines, const std::vector<std::size_t>& which,
                    const std::vector<TMediaBand>& bands) {
    int changed = 0;
    for (std::size_t i : which) {
        // Indices past the end are skipped.
        if (i >= lines.size()) continue;
        std::vector<std::string> f = MediaLineFields(lines[i]);
        if (f.empty()) continue;
        const std::int64_t size = TAChipFunc::TextChipCount(TrimView(f[2]));
        // The first band whose Low..High holds the chip count of the recommendation text sets both
        // ranges. A line that no band holds stays unchanged and is not counted.
        for (const TMediaBand& band : bands) {
            if (size < band.Low || size > band.High) continue;
            f[3] = Range(band.HitMin, band.HitMax);
            f[4] = Range(band.TolMin, band.TolMax);
            lines[i] = MediaLine(f);
            ++changed;
            break;
        }
    }
    return changed;
}

int MediaAccuracyRanges(std::vector<std::string>& lines, const TBinChip& believed, std::int64_t below,
                        std::int64_t above) {
    int changed = 0;
    for (std::string& line : lines) {
        std::vector<std::string> f = MediaLineFields(line);
        if (f.empty()) continue;
        // The code reads e, below and above as ten-thousandths. E.g. e = 35000 with below and
        // above both 10000 gives hits from NearestEven(25000)=2 to NearestEven(45000)=4, stored as
        // "2-4". The tolerance is two wider on each side, "0-6", and all bounds are clamped to
        // 0..8.
        const std::int64_t e = TLotFunc::ExpectedHits(believed, TAChipFunc::TextToChip(TrimView(f[2])));
        const int hitMin = std::max(0, NearestEven(e - below));
        const int hitMax = std::min(8, NearestEven(e + above));
        f[3] = Range(hitMin, hitMax);
        f[4] = Range(std::max(0, hitMin - 2), std::min(8, hitMax + 2));
        line = MediaLine(f);
        // Every well-formed line is rewritten and counted.
        ++changed;
    }
    return changed;
}

bool StepMediaRange(std::string& line, bool tolerance, bool upper, int delta) {
    std::vector<std::string> f = MediaLineFields(line);
    int lo = 0, hi = 0;
    // tolerance picks field 4 instead of the hit field 3, and upper picks the high end. A
    // malformed line or an unreadable range returns false with the line unchanged.
    if (f.empty() || !ReadRange(f[tolerance ? 4 : 3], lo, hi)) return false;
    int& bound = upper ? hi : lo;
    // E.g. a high end of 8 stepped by +1 stays 8.
    bound = std::clamp(bound + delta, 0, 8);
    f[tolerance ? 4 : 3] = Range(lo, hi);
    line = MediaLine(f);
    return true;
}

// Returns the index of the first bad line with its reason in why, or -1 when every line passes.
int CheckMediaLines(const std::vector<std::string>& lines, std::string& why) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> f = MediaLineFields(lines[i]);
        if (f.empty()) {
            why = "出错原因：过滤条件格式不正确！";
            return static_cast<int>(i);
        }
        const std::string message = TAChipFunc::CheckFsText(TrimView(f[2]));
        if (!message.empty()) {
            why = message;
            return static_cast<int>(i);
        }
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            const std::vector<std::string> g = MediaLineFields(lines[j]);
            // Two lines repeat when the media name matches exactly and the trimmed recommendation
            // text matches; the earlier line is the one reported.
            if (!g.empty() && g[1] == f[1] && TrimView(g[2]) == TrimView(f[2])) {
                why = "出错原因：过滤条件中包含重复媒体推荐数据！";
                return static_cast<int>(i);
            }
        }
    }
    return -1;
}

namespace {

// "a-b" (media) or "a~b" (comparison) within the kind's values.
std::string CheckHalf(std::string_view text, TTemplateFile::TKind kind) {
    const std::string_view t = TrimView(text);
    if (kind == TTemplateFile::TKind::Media) {
        const std::size_t dash = t.find('-', 1);
        if (dash == std::string_view::npos) return "范围“" + std::string(t) + "”应写作“最小值-最大值”";
        std::string tilde(t);
        // Media ranges use '-', so the dash is turned into '~' to reuse ParseBounds with 0..8.
        // Comparison ranges are already written "a~b" and may go down to -8.
        tilde[dash] = '~';
        grammar::TBounds b;
        return grammar::ParseBounds(tilde, 0, 8, b);
    }
    grammar::TBounds b;
    return grammar::ParseBounds(t, -8, 8, b);
}

} // namespace

std::vector<std::string> TTemplateFile::Names() const {
    return TMediaTemplates(fileName_, fs_).Names();
}

TStatus TTemplateFile::LoadStatus() const {
    TExtIniFile file(fileName_, fs_);
    // A template file that does not exist yet simply has no template.
    return file.LoadStatus() || file.LoadStatus().Kind() == TErrorKind::NotFound ? TStatus() : file.LoadStatus();
}

TTemplateFile::TEntries TTemplateFile::Entries(const std::string& name) const {
    TEntries entries;
    TExtIniFile(fileName_, fs_).ReadEntries(name, entries);
    return entries;
}

std::string TTemplateFile::CheckEntry(const std::string& key, const std::string& value) const {
    // The checks run on the trimmed key, which is the form Replace stores.
    const std::string k = Trim(key);
    if (k.empty()) return "名称不能为空";
    if (k.find_first_of("=[]\r\n") != std::string::npos) return "名称“" + k + "”中不能有“=”、“[”或“]”";
    if (kind_ == TKind::Comparison) {
        const std::size_t bar = k.find('|');
        // A comparison key needs exactly one '|' with text on each side, e.g. "A|B"; "A|", "|B"
        // and "A|B|C" are refused.
        if (bar == std::string::npos || bar == 0 || bar + 1 == k.size() || k.find('|', bar + 1) != std::string::npos)
            return "媒体对比“" + k + "”应写作“媒体A|媒体B”";
    } else if (k.find('|') != std::string::npos) {
        // Media keys may not hold '|', the field separator of media lines.
        return "媒体名称“" + k + "”中不能有“|”";
    }
    const std::size_t at = value.find("@_@");
    if (at == std::string::npos)
        return kind_ == TKind::Media ? "“" + k + "”的值应写作“命中最小-最大@_@容错最小-最大”"
                                     : "“" + k + "”的值应写作“最小~最大@_@最小~最大”";
    // 3 is the length of "@_@". Each half is checked on its own, and the first failing half is
    // reported with the key.
    for (std::string_view half : {std::string_view(value).substr(0, at), std::string_view(value).substr(at + 3)})
        if (std::string why = CheckHalf(half, kind_); !why.empty()) return "“" + k + "”：" + why;
    return {};
}

std::string TTemplateFile::CheckName(const std::string& name) const {
    const std::string n = Trim(name);
    if (n.empty()) return "对不起，模板名称不能为空！";
    if (n.find_first_of("[]\r\n") != std::string::npos) return "对不起，模板名称中不能有“[”或“]”！";
    // An existing name is refused, so Rename cannot move a template onto a name that is already in
    // use.
    if (TExtIniFile(fileName_, fs_).HasSection(n)) return "对不起，模板“" + n + "”已经存在！";
    return {};
}

TStatus TTemplateFile::Replace(const std::string& name, const TEntries& entries) {
    TEntries clean;
    for (const auto& [key, value] : entries) {
        // Every entry is checked before the file is touched, so one bad entry means nothing is
        // written.
        if (std::string why = CheckEntry(key, value); !why.empty()) return TStatus::Format("对不起，" + why + "！");
        clean.emplace_back(Trim(key), Trim(value));
    }
    TExtIniFile file(fileName_, fs_);
    // LoadStatus lets a missing file through, so only other load errors stop the replace.
    if (TStatus st = LoadStatus(); !st) return st;
    return file.ReplaceSection(name, clean);
}

TStatus TTemplateFile::Rename(const std::string& from, const std::string& to) {
    if (std::string why = CheckName(to); !why.empty()) return TStatus::Format(why);
    TExtIniFile file(fileName_, fs_);
    if (TStatus st = LoadStatus(); !st) return st;
    std::string header = Trim(to);
    header.insert(header.begin(), '[');
    header.push_back(']');
    for (std::string& line : file.Lines()) {
        const std::string_view l = TrimView(line);
        // The old name is compared exactly with the trimmed header text; only the first matching
        // header is rewritten and saved.
        if (l.size() > 2 && l.front() == '[' && l.back() == ']' && l.substr(1, l.size() - 2) == from) {
            line = std::move(header);
            return file.Save();
        }
    }
    return TStatus::NotFound("对不起，模板“" + from + "”不存在！");
}

TStatus TTemplateFile::Remove(const std::string& name) {
    TExtIniFile file(fileName_, fs_);
    // As in Replace, only a load error other than a missing file stops the erase.
    if (TStatus st = LoadStatus(); !st) return st;
    return file.EraseSection(name);
}

} // namespace qdg
