#pragma once

#include "core/FileSystem.h"
#include "core/Grammar.h"
#include "core/Status.h"
#include "filters/FilterFactory.h"

#include <optional>
#include <string>
#include <vector>

namespace qdg {

// Batch media filtering: one media-tip filter per ".jsm" file, each counted
// in the total tolerance, which is on when `total` is.
struct TMediaBatch {
    std::vector<std::string> Files;
    bool TotalOn = false;
    std::int32_t TotalMin = 0, TotalMax = 0;

    // Replaces the chain by the files' filters.
    void BuildChain(TFilterFactory& chain) const;
    // The stored form of the batch page's list: "E|min-max;" when the total is
    // on, then the files joined by ";"; and back.
    std::string Stored() const;
    static TMediaBatch FromStored(std::string_view text);
};

// The templates of the media dialog and of the media comparison dialog (a
// key-value file, a section per template, a key per media name or "name
// A|name B", two ranges "first@_@second": hits and tolerance, or the
// comparison's base and super ranges). The generic part serves both; the
// media lines have their own operations below.
class TMediaTemplates {
public:
    explicit TMediaTemplates(std::string fileName, TFileSystem& fs = TFileSystem::Real())
        : fileName_(std::move(fileName)), fs_(fs) {}

    std::vector<std::string> Names() const;
    bool Exists(const std::string& name) const;
    struct TRanges {
        std::string First, Second;
    };
    // The template replaced by `entries` (key and ranges) in one write.
    TStatus SaveRanges(const std::string& name, const std::vector<std::pair<std::string, TRanges>>& entries);
    // The ranges of `key`; none when the template does not hold it.
    std::optional<TRanges> FindRanges(const std::string& name, const std::string& key) const;
    // Writes the ranges of every condition line with a media name (replacing the template).
    TStatus Save(const std::string& name, const std::vector<std::string>& lines);
    // A condition line per media of the template: "Y|name||hit|tol|保留".
    std::vector<std::string> Lines(const std::string& name) const;
    // Gives every line whose media is in the template the template's ranges;
    // returns the lines whose media it does not hold (their indices).
    std::vector<std::size_t> Apply(const std::string& name, std::vector<std::string>& lines) const;

private:
    std::string fileName_;
    TFileSystem& fs_;
};

// A template file as its editor sees it: the media filter's (key: a media
// name, value "hit-hit@_@tol-tol", each 0..8) or the media comparison's (key
// "name A|name B", value "low~high@_@low~high", each -8..8). Every change is
// saved at once, the rest of the file kept as it was.
class TTemplateFile {
public:
    enum class TKind { Media, Comparison };
    using TEntries = std::vector<std::pair<std::string, std::string>>;
    TTemplateFile(std::string fileName, TKind kind, TFileSystem& fs = TFileSystem::Real())
        : fileName_(std::move(fileName)), kind_(kind), fs_(fs) {}

    // The templates in file order; the load problem of a file that exists but does not read.
    std::vector<std::string> Names() const;
    TStatus LoadStatus() const;
    TEntries Entries(const std::string& name) const;
    // Why an entry cannot stand in a template of this kind (empty when it can).
    std::string CheckEntry(const std::string& key, const std::string& value) const;
    // Why a name cannot name a new or renamed template (empty when it can).
    std::string CheckName(const std::string& name) const;
    // The template's entries replaced (after CheckEntry of each).
    TStatus Replace(const std::string& name, const TEntries& entries);
    // Renamed in place; refused for a name that CheckName refuses.
    TStatus Rename(const std::string& from, const std::string& to);
    TStatus Remove(const std::string& name);

private:
    std::string fileName_;
    TKind kind_;
    TFileSystem& fs_;
};

// The batch settings of media condition lines (their hit and tolerance ranges).
struct TMediaBand {
    std::int64_t Low = 0, High = 0; // single bets of the tip
    int HitMin = 0, HitMax = 0, TolMin = 0, TolMax = 0;
};
// A line of the band file of the media dialog's "命中设置" ("媒体命中范围.txt"):
// "low-high|hitMin-hitMax:tolMin-tolMax", the tip sizes of the band and its
// ranges of hits and of tolerance (0..8 each, min <= max).
struct TMediaBandGrammar {
    using Value = TMediaBand;
    static TParsed<TMediaBand> Parse(std::string_view line);
    static std::string Format(const TMediaBand& band);
};
// The band file (GB18030, CR LF), replaced whole.
TStatus SaveMediaBands(const std::string& fileName, const std::vector<TMediaBand>& bands,
                       TFileSystem& fs = TFileSystem::Real());
// Its bands; each line that is no band goes to `refused` with why ("第 n 行：…").
TStatus LoadMediaBands(const std::string& fileName, std::vector<TMediaBand>& bands, std::vector<std::string>& refused,
                       TFileSystem& fs = TFileSystem::Real());
// The first band holding each line's tip size gives its ranges; returns the lines changed.
int MediaBandRanges(std::vector<std::string>& lines, const std::vector<std::size_t>& which,
                    const std::vector<TMediaBand>& bands);
// Ranges from the expected hits of each tip on a believed result, less
// `below` and plus `above` (times 10000), halves to even; the tolerance
// range two wider. Returns the lines changed.
int MediaAccuracyRanges(std::vector<std::string>& lines, const TBinChip& believed, std::int64_t below,
                        std::int64_t above);
// Steps the lower or upper bound of the hit (or tolerance) range of a line by
// `delta`, within 0..8. False when the line is not a media condition.
bool StepMediaRange(std::string& line, bool tolerance, bool upper, int delta);
// "过滤条件验证": the first line whose tip is not a bet or repeats an earlier
// medium and tip, and why; -1 when every line is sound.
int CheckMediaLines(const std::vector<std::string>& lines, std::string& why);

// The fields of a media condition line "Y|name|tip|hit|tol|op" (six; empty when fewer).
std::vector<std::string> MediaLineFields(std::string_view line);
std::string MediaLine(const std::vector<std::string>& fields);

} // namespace qdg
