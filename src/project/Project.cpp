/*
 * Reads and writes project, bet-settings and filter-set files through the settings-file class.
 * Every load first goes through OpenSections, then through whichever damage and compound checks
 * apply, and only then fills the chip or factory. Because of that order, a refused file leaves
 * both as they were. Each save builds the wanted sections in an in-memory file and writes it in
 * one step. ProjectText and LoadFilterSetText do the same round trip through UTF-8 text instead of
 * a file.
 */
#include "project/Project.h"

#include "bets/ChipStream.h"
#include "config/ExtIniFile.h"
#include "core/AChipFunc.h"
#include "core/Encoding.h"
#include "core/FileSystem.h"

#include <filesystem>
#include <memory>

namespace qdg {

namespace {

// A file is a project or filter set only when it holds one of its sections;
// anything else (a damaged file, another file) is refused, and nothing changes.
bool HasAny(const TExtIniFile& file, std::initializer_list<const char*> sections) {
    for (const char* s : sections)
        if (file.HasSection(s)) return true;
    return false;
}

// The file as settings holding one of `sections`, or why it cannot be read
// as such; `none` says what a file without them lacks.
TStatus OpenSections(const std::string& fileName, TFileSystem& fs, std::initializer_list<const char*> sections,
                     const char* none, std::unique_ptr<TExtIniFile>& out) {
    // The output is cleared first, so the caller holds no file after any refusal.
    out.reset();
    if (!fs.Exists(fileName)) return TStatus::NotFound("方案文件不存在：" + fileName);
    // The error code absorbs filesystem failures. A failed folder test reads as "not a folder",
    // and a failed size lookup skips the size check. The message reports whole megabytes rounded
    // down, so a 20.5 MB file shows 20 against the limit of 16.
    std::error_code ec;
    if (std::filesystem::is_directory(fileName, ec)) return TStatus::Format("“" + fileName + "”是文件夹，不是方案文件");
    // A project is a few kilobytes; a huge file would be read whole into memory.
    if (const auto size = std::filesystem::file_size(fileName, ec); !ec && size > kMaxProjectBytes)
        return TStatus::Format(std::string(kOpenFailed) + "\r\n" + fileName + "\r\n文件过大（" +
                               std::to_string(size >> 20) + " MB），方案文件最多 " +
                               std::to_string(kMaxProjectBytes >> 20) + " MB。");
    auto file = std::make_unique<TExtIniFile>(fileName, fs);
    if (TStatus st = file->LoadStatus(); !st) return st;
    // A file with none of the sections is told apart. An empty file gets its own message; anything
    // else, or a file that cannot be reread, gets the caller's `none` text.
    if (!HasAny(*file, sections)) {
        std::string bytes;
        if (fs.ReadAll(fileName, bytes) && bytes.empty())
            return TStatus::Format("对不起，打开文件失败！\r\n文件是空的：" + fileName);
        return TStatus::Format(std::string(kOpenFailed) + "\r\n" + fileName + "\r\n" + none);
    }
    out = std::move(file);
    return {};
}

// A compound of more positions than a bet has would be cut to the first eight.
TStatus CompoundFits(const std::string& fileName, TExtIniFile& file) {
    // Reads the "投注复式" key of the "投注" section, empty when the key is missing, and refuses only
    // when it holds more than kPositionCount positions.
    const std::string text = file.ReadString("投注", "投注复式", "");
    const std::size_t positions = TAChipFunc::PositionCount(text);
    if (positions <= static_cast<std::size_t>(kPositionCount)) return {};
    return TStatus::Format(std::string(kOpenFailed) + "\r\n" + fileName + "\r\n投注复式 " + PrintableText(text) +
                           " 包含 " + std::to_string(positions) + " 场比赛结果！");
}

TStatus Damaged(const std::string& fileName, const TExtIniFile& file) {
    // DamageOf returns an empty string for a usable file and the reason otherwise.
    if (std::string why = TFilterFactory::DamageOf(file); !why.empty())
        return TStatus::Format(std::string(kOpenFailed) + "\r\n" + fileName + "\r\n" + why);
    return {};
}

TStatus WriteSections(const std::string& fileName, const TChip* chip, const TFilterFactory* factory, TFileSystem& fs) {
    TExtIniFile file("", fs); // built in memory, written once
    // A null chip or factory leaves its sections out, which is how the three saves differ. The
    // first failing section stops the save before anything is written.
    if (chip)
        if (TStatus st = chip->SaveSection(file); !st) return st;
    if (factory)
        if (TStatus st = factory->SaveToFile(file); !st) return st;
    return file.SaveAs(fileName);
}

} // namespace

// Any one of the three sections is enough to open the file. Every check runs before LoadSection
// and LoadFromFile, so a refused file changes neither chip nor factory.
TStatus TProject::LoadProject(const std::string& fileName, TChip& chip, TFilterFactory& factory, TFileSystem& fs) {
    std::unique_ptr<TExtIniFile> file;
    if (TStatus st =
            OpenSections(fileName, fs, {"投注", "过滤", "容错"}, "文件中没有投注或过滤设置（不是方案文件）", file);
        !st)
        return st;
    if (TStatus st = Damaged(fileName, *file); !st) return st;
    if (TStatus st = CompoundFits(fileName, *file); !st) return st;
    chip.LoadSection(*file);
    factory.LoadFromFile(*file);
    return {};
}

// There is no damage check here, since only the "投注" section is read. A full project file is
// therefore accepted as well.
TStatus TProject::LoadChipSet(const std::string& fileName, TChip& chip, TFileSystem& fs) {
    std::unique_ptr<TExtIniFile> file;
    if (TStatus st = OpenSections(fileName, fs, {"投注"}, "文件中没有投注设置（不是投注设置文件）", file); !st)
        return st;
    if (TStatus st = CompoundFits(fileName, *file); !st) return st;
    chip.LoadSection(*file);
    return {};
}

// Only success matters here, so the empty `none` text is never shown. The result is true only for
// a readable file with "投注" and neither "过滤" nor "容错".
bool TProject::IsChipSetFile(const std::string& fileName, TFileSystem& fs) {
    std::unique_ptr<TExtIniFile> file;
    if (!OpenSections(fileName, fs, {"投注"}, "", file)) return false;
    return !HasAny(*file, {"过滤", "容错"});
}

TStatus TProject::LoadFilterSet(const std::string& fileName, TFilterFactory& factory, TFileSystem& fs) {
    std::unique_ptr<TExtIniFile> file;
    if (TStatus st = OpenSections(fileName, fs, {"过滤", "容错"}, "文件中没有过滤条件（不是方案文件）", file); !st)
        return st;
    if (TStatus st = Damaged(fileName, *file); !st) return st;
    factory.LoadFromFile(*file);
    return {};
}

TStatus TProject::ProjectText(const TChip& chip, const TFilterFactory& factory, std::string& text) {
    // The text is cleared first, so a failed section save leaves it empty.
    text.clear();
    TExtIniFile file(""); // built in memory, never saved
    if (TStatus st = chip.SaveSection(file); !st) return st;
    if (TStatus st = factory.SaveToFile(file); !st) return st;
    text = GbToUtf8(file.Serialize());
    return {};
}

TStatus TProject::LoadFilterSetText(const std::string& text, TFilterFactory& factory) {
    TExtIniFile file("");
    // Lines are set directly with no file read. A text without a filter section, or with damaged
    // sections, is refused before the factory is touched.
    file.Lines() = SplitLines(text);
    if (!HasAny(file, {"过滤", "容错"}))
        return TStatus::Format(std::string(kOpenFailed) + "\r\n文件中没有过滤条件（不是方案文件）");
    if (std::string why = TFilterFactory::DamageOf(file); !why.empty())
        return TStatus::Format(std::string(kOpenFailed) + "\r\n" + why);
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
