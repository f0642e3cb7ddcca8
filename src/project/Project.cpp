#include "project/Project.h"

#include "bets/ChipStream.h"
#include "config/ExtIniFile.h"
#include "core/FileSystem.h"

#include <filesystem>

namespace qdg {

namespace {

// A file is a project or filter set only when it holds one of its sections;
// anything else (a damaged file, another file) is refused, and nothing changes.
bool HasAny(const TExtIniFile& file, std::initializer_list<const char*> sections) {
    for (const char* s : sections)
        if (file.HasSection(s)) return true;
    return false;
}

TStatus WriteSections(const std::string& fileName, const TChip* chip, const TFilterFactory* factory, TFileSystem& fs) {
    TExtIniFile file("", fs); // built in memory, written once
    if (chip)
        if (TStatus st = chip->SaveSection(file); !st) return st;
    if (factory)
        if (TStatus st = factory->SaveToFile(file); !st) return st;
    return file.SaveAs(fileName);
}

} // namespace

bool TProject::LoadProject(const std::string& fileName, TChip& chip, TFilterFactory& factory, TFileSystem& fs) {
    if (!fs.Exists(fileName)) return false;
    TExtIniFile file(fileName, fs);
    if (!file.LoadStatus() || !HasAny(file, {"投注", "过滤", "容错"})) return false;
    if (!TFilterFactory::DamageOf(file).empty()) return false;
    chip.LoadSection(file);
    factory.LoadFromFile(file);
    return true;
}

bool TProject::LoadChipSet(const std::string& fileName, TChip& chip, TFileSystem& fs) {
    if (!fs.Exists(fileName)) return false;
    TExtIniFile file(fileName, fs);
    if (!file.LoadStatus() || !HasAny(file, {"投注"})) return false;
    chip.LoadSection(file);
    return true;
}

bool TProject::LoadFilterSet(const std::string& fileName, TFilterFactory& factory, TFileSystem& fs) {
    return ReadFilterSet(fileName, factory, fs).Ok();
}

TStatus TProject::ReadFilterSet(const std::string& fileName, TFilterFactory& factory, TFileSystem& fs) {
    if (!fs.Exists(fileName)) return TStatus::NotFound("方案文件不存在：" + fileName);
    std::error_code ec;
    if (std::filesystem::is_directory(fileName, ec)) return TStatus::Format("“" + fileName + "”是文件夹，不是方案文件");
    TExtIniFile file(fileName, fs);
    if (TStatus st = file.LoadStatus(); !st) return st;
    if (!HasAny(file, {"过滤", "容错"}))
        return TStatus::Format(std::string(kOpenFailed) + "\r\n" + fileName + "\r\n文件中没有过滤条件（不是方案文件）");
    if (std::string why = TFilterFactory::DamageOf(file); !why.empty())
        return TStatus::Format(std::string(kOpenFailed) + "\r\n" + fileName + "\r\n" + why);
    factory.LoadFromFile(file);
    return {};
}

TStatus TProject::SaveProject(const std::string& fileName, const TChip& chip, const TFilterFactory& factory,
                              TFileSystem& fs) {
    return WriteSections(fileName, &chip, &factory, fs);
}

TStatus TProject::SaveChipSet(const std::string& fileName, const TChip& chip, TFileSystem& fs) {
    return WriteSections(fileName, &chip, nullptr, fs);
}

TStatus TProject::SaveFilterSet(const std::string& fileName, const TFilterFactory& factory, TFileSystem& fs) {
    return WriteSections(fileName, nullptr, &factory, fs);
}

} // namespace qdg
