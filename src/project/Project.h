#pragma once

#include "bets/Chip.h"
#include "core/FileSystem.h"
#include "core/Status.h"
#include "filters/FilterFactory.h"

#include <cstdint>
#include <string>

namespace qdg {

// Project files (".zcp"): the "投注" section of the bet-generation object and
// the "过滤"/"容错" sections of the filter chain, in the settings-file format.
// A bet-settings file holds only the first, a filter-set file only the others.
// The window and qdg-cli read and write projects through these operations.
// The largest project file read: a project is a few kilobytes, and a huge
// file would be read whole into memory.
inline constexpr std::uintmax_t kMaxProjectBytes = 16u << 20;

class TProject {
public:
    // A refusal says why: the file is missing, a folder, unreadable, empty,
    // holds none of the sections it should (a foreign file) or damaged ones
    // (naming what); nothing is changed then. Missing keys leave what their
    // readers make of them.
    static TStatus LoadProject(const std::string& fileName, TChip& chip, TFilterFactory& factory,
                               TFileSystem& fs = TFileSystem::Real());
    static TStatus LoadChipSet(const std::string& fileName, TChip& chip, TFileSystem& fs = TFileSystem::Real());
    // A bet-settings file (the "投注" section alone), which shares the
    // projects' extension: a project dialog asks before it loads one.
    static bool IsChipSetFile(const std::string& fileName, TFileSystem& fs = TFileSystem::Real());
    static TStatus LoadFilterSet(const std::string& fileName, TFilterFactory& factory,
                                 TFileSystem& fs = TFileSystem::Real());

    // A project as the text of its file (UTF-8), and a filter set from such
    // text: the filter models kept in the database.
    static TStatus ProjectText(const TChip& chip, const TFilterFactory& factory, std::string& text);
    static TStatus LoadFilterSetText(const std::string& text, TFilterFactory& factory);

    // Each save writes the whole file anew: sections of an older file never
    // survive, and a failed save leaves the old file whole.
    static TStatus SaveProject(const std::string& fileName, const TChip& chip, const TFilterFactory& factory,
                               TFileSystem& fs = TFileSystem::Real());
    static TStatus SaveChipSet(const std::string& fileName, const TChip& chip, TFileSystem& fs = TFileSystem::Real());
    static TStatus SaveFilterSet(const std::string& fileName, const TFilterFactory& factory,
                                 TFileSystem& fs = TFileSystem::Real());
};

} // namespace qdg
