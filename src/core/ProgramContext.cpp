/*
 * Turns the context's bare working-file names into paths under the data folder, names undo files
 * and the instance guard, picks a data-service address, and clears scratch files at exit.
 * ResolveWorkingFiles should run once, after DataDir is set, because each call puts the folder in
 * front again.
 */
#include "core/ProgramContext.h"

#include "core/AChipFunc.h"
#include "core/ShareFunc.h"

namespace qdg {

void TProgramContext::ResolveWorkingFiles() {
    for (std::string* name : {&CurBetFile, &FltBetFile, &TempBetFile, &TempBetFile2, &LastProjFile, &LastBatFile,
                              &FltCheckFile, &MediaSetFile, &CompSetFile})
        *name = DataDir + *name;
}

std::string TProgramContext::UndoFile(int n) const {
    return DataDir + "~undo" + std::to_string(n) + ".tmp";
}

std::string InstanceName(std::string_view appDir) {
    // Starting the sum from the length keeps folders apart whose bytes sum the same; "/a/" gives 3
    // + 47 + 97 + 47 = 194.
    unsigned long sum = appDir.size();
    for (char c : appDir)
        sum += static_cast<unsigned char>(c);
    return "Quadrigo." + std::to_string(sum);
}

std::vector<std::string> SplitDataUrls(std::string_view value, std::string_view defaultUrl) {
    std::vector<std::string> urls;
    // A value under 8 characters, empty included, counts as unset.
    if (value.size() < 8) {
        urls.emplace_back(defaultUrl);
        return urls;
    }
    // Empty entries keep their place so that "uslast" indices stay right.
    for (const std::string& entry : SplitText(value, ";"))
        urls.push_back(Trim(entry));
    return urls;
}

std::string SelectDataUrl(const std::vector<std::string>& urls, int index) {
    if (urls.empty()) return {};
    // An out-of-range index or an empty entry falls back to the first address; with {"", "b"} and
    // index 0 the result is "/".
    bool inRange = index >= 0 && static_cast<std::size_t>(index) < urls.size();
    std::string url = inRange && !urls[static_cast<std::size_t>(index)].empty() ? urls[static_cast<std::size_t>(index)]
                                                                                : urls.front();
    if (url.empty() || url.back() != '/') url += '/';
    return url;
}

int TProgramContext::RemoveScratchFiles() const {
    int removed = 0;
    if (!DataDir.empty()) removed += TShareFunc::DeleteFilesIn(DataDir, "~*.tmp");
    // The windows' own report pages ("~FltCheck.htm", "~temp1.htm", "~Cover.htm").
    if (!DataDir.empty()) removed += TShareFunc::DeleteFilesIn(DataDir, "~*.htm");
    if (!Work().empty()) removed += TShareFunc::DeleteFilesIn(Work(), "~*.*");
    return removed;
}

} // namespace qdg
