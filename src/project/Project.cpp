#include "project/Project.h"

#include "config/ExtIniFile.h"
#include "core/FileSystem.h"

namespace qdg {

namespace {

TStatus WriteSections(const std::string& fileName, const TChip* chip, const TFilterFactory* factory) {
    TExtIniFile file(""); // built in memory, written once
    if (chip)
        if (TStatus st = chip->SaveSection(file); !st) return st;
    if (factory)
        if (TStatus st = factory->SaveToFile(file); !st) return st;
    return file.SaveAs(fileName);
}

} // namespace

bool TProject::LoadProject(const std::string& fileName, TChip& chip, TFilterFactory& factory) {
    if (!TFileSystem::Real().Exists(fileName)) return false;
    TExtIniFile file(fileName);
    if (!file.LoadStatus()) return false;
    chip.LoadSection(file);
    factory.LoadFromFile(file);
    return true;
}

bool TProject::LoadChipSet(const std::string& fileName, TChip& chip) {
    if (!TFileSystem::Real().Exists(fileName)) return false;
    TExtIniFile file(fileName);
    chip.LoadSection(file);
    return file.LoadStatus().Ok();
}

bool TProject::LoadFilterSet(const std::string& fileName, TFilterFactory& factory) {
    if (!TFileSystem::Real().Exists(fileName)) return false;
    TExtIniFile file(fileName);
    factory.LoadFromFile(file);
    return file.LoadStatus().Ok();
}

TStatus TProject::SaveProject(const std::string& fileName, const TChip& chip, const TFilterFactory& factory) {
    return WriteSections(fileName, &chip, &factory);
}

TStatus TProject::SaveChipSet(const std::string& fileName, const TChip& chip) {
    return WriteSections(fileName, &chip, nullptr);
}

TStatus TProject::SaveFilterSet(const std::string& fileName, const TFilterFactory& factory) {
    return WriteSections(fileName, nullptr, &factory);
}

} // namespace qdg
