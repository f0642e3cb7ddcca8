#include "filters/MediaBatch.h"

#include "config/ExtIniFile.h"
#include "core/TextUtil.h"

namespace qdg {

void TMediaBatch::BuildChain(TFilterFactory& chain) const {
    chain.Clear();
    for (const std::string& file : Files) {
        std::unique_ptr<TFilter> f = CreateFilter("超级媒体过滤");
        f->Settings = file;
        f->InTotal = true;
        chain.Add(std::move(f));
    }
    chain.SetTotal(TotalOn, TotalMin, TotalMax);
}

std::string TMediaBatch::Stored() const {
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
        if (l.size() > 2 && l.front() == '[' && l.back() == ']') names.emplace_back(l.substr(1, l.size() - 2));
    }
    return names;
}

bool TMediaTemplates::Exists(const std::string& name) const {
    return TExtIniFile(fileName_, fs_).HasSection(name);
}

TStatus TMediaTemplates::Save(const std::string& name, const std::vector<std::string>& lines) {
    TExtIniFile file(fileName_, fs_);
    if (!file.LoadStatus()) return file.LoadStatus();
    if (TStatus st = file.EraseSection(name); !st) return st;
    for (const std::string& line : lines) {
        const std::vector<std::string> f = MediaLineFields(line);
        if (f.empty() || TrimView(f[1]).empty()) continue;
        if (TStatus st = file.WriteString(name, std::string(TrimView(f[1])), f[3] + "@_@" + f[4]); !st) return st;
    }
    return {};
}

namespace {

// "hit@_@tol" of a template's media; false when the media is not in it.
bool Ranges(TExtIniFile& file, const std::string& name, const std::string& media, std::string& hit, std::string& tol) {
    const std::string value = file.ReadString(name, media, "");
    const std::size_t at = value.find("@_@");
    if (at == std::string::npos) return false;
    hit = value.substr(0, at);
    tol = value.substr(at + 3);
    return true;
}

} // namespace

std::vector<std::string> TMediaTemplates::Lines(const std::string& name) const {
    TExtIniFile file(fileName_, fs_);
    std::vector<std::string> keys, lines;
    file.ReadSection(name, keys);
    for (const std::string& media : keys) {
        std::string hit, tol;
        if (Ranges(file, name, media, hit, tol)) lines.push_back("Y|" + media + "||" + hit + "|" + tol + "|保留");
    }
    return lines;
}

std::vector<std::size_t> TMediaTemplates::Apply(const std::string& name, std::vector<std::string>& lines) const {
    TExtIniFile file(fileName_, fs_);
    std::vector<std::size_t> missing;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::vector<std::string> f = MediaLineFields(lines[i]);
        if (f.empty()) continue;
        std::string hit, tol;
        if (!Ranges(file, name, std::string(TrimView(f[1])), hit, tol)) {
            missing.push_back(i);
            continue;
        }
        f[3] = hit;
        f[4] = tol;
        lines[i] = MediaLine(f);
    }
    return missing;
}

} // namespace qdg
