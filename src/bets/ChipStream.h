#pragma once

#include "bets/BlockFile.h"
#include "bets/StreamFormat.h"
#include "core/ChipTypes.h"
#include "core/FileSystem.h"
#include "core/Progress.h"
#include "core/Status.h"

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace qdg {

// What a reader says of a file that is not what it claims to be.
inline constexpr const char* kOpenFailed = "对不起，打开文件失败！\r\n文件格式错误或文件已损坏！";
// kOpenFailed with `why` below it, once: a reader's refusal that starts with it stays as it is.
inline std::string OpenFailedText(std::string_view why) {
    if (why.starts_with(kOpenFailed)) return std::string(why);
    return why.empty() ? std::string(kOpenFailed) : std::string(kOpenFailed) + "\r\n" + std::string(why);
}
// A file whose bets are more than a stream's header can count.
inline constexpr const char* kTooManyBets = "对不起，文件中的投注超过 2147483647 注，无法打开！";

// A bet of a media file: who published it and the bet text.
struct TMediaChip {
    std::string Media;
    std::string Chip;
};
using TArrMediaChip = std::vector<TMediaChip>;

// Sort key of one single bet for the odds sorts; supplied by the caller, which
// knows the odds of the current issue.
using TSortKeyFn = std::function<std::int64_t(const TBinChip& single)>;

inline constexpr int kPageSize = 1000;
inline constexpr const char* kRangeErrorText = "投注结果序号超过上限或下限！";
inline constexpr const char* kEmptyResultText = "对不起，投注结果为空，请先进行投注操作！";

// The file-backed array of bets the program works on: a 32-byte header and
// 8-byte records (StreamFormat.h). The header in memory is the truth while the
// stream is open; it is written after every changing operation and when the
// stream goes away. Appends are buffered, reads go in large blocks, so no hot
// operation costs a system call per record.
//
// Every operation that can fail returns its status (a cancel is a status of
// kind Cancelled); nothing of one call is kept for the next, except the
// failure of a buffered append, which the next Flush() returns.
class TChipStream {
public:
    // Opens `fileName` for reading and writing (header read from it), or
    // creates it with an empty header. When neither works the stream is an
    // empty one in memory and OpenStatus() says why.
    explicit TChipStream(const std::string& fileName, TFileSystem& fs = TFileSystem::Real());
    // A stream over any block file (in memory for scratch work and tests).
    explicit TChipStream(std::unique_ptr<TBlockFile> file, TFileSystem& fs = TFileSystem::Real());
    // Writes what is buffered and the header; a failure here has no one to
    // tell, so callers that care Flush() first.
    ~TChipStream();
    TChipStream(const TChipStream&) = delete;
    TChipStream& operator=(const TChipStream&) = delete;

    // Whether the file could be opened and its header read.
    const TStatus& OpenStatus() const { return openStatus_; }
    // Set by a load that had to repair the file (empty when nothing was wrong).
    const std::string& LastWarning() const { return warning_; }

    // --- header ------------------------------------------------------------
    std::int32_t ChipTotal() const { return header_.ChipTotal; }
    std::int32_t RecCount() const { return header_.RecCount; }
    std::int32_t RecSize() const { return header_.RecSize; }
    std::int32_t FsCount() const { return header_.FsCount; }
    void SetChipTotal(std::int32_t v) { header_.ChipTotal = v; }
    void SetFsCount(std::int32_t v) { header_.FsCount = v; }
    const stream::THeader& Header() const { return header_; }

    void InitHeader();
    TStatus WriteHeader();
    // RecCount from the file size.
    TStatus Recount();
    // Empties the file and zeroes the counters.
    TStatus Clear();
    // The same, the header's reserved bytes kept: the stream is refilled
    // with its own bets (a filter run in place), not replaced by others.
    TStatus ClearKeepingReserved();
    // Pages of 1000 records.
    int PageCount() const { return (RecCount() + kPageSize - 1) / kPageSize; }
    // True when ChipTotal is above 0 (the caller shows kEmptyResultText otherwise).
    bool CheckNotEmpty() const { return ChipTotal() > 0; }
    // Record index 0..RecCount (RecCount is the append position).
    bool SeekRecOk(std::int64_t index) const { return index >= 0 && index <= RecCount(); }

    // --- records -------------------------------------------------------------
    // Appends the parsed bet and writes the header.
    TStatus AddText(std::string_view text);
    TStatus AddChip(const TBinChip& chip);
    // Deletes records first..last (from 0); `removed` gets the single bets they stood for.
    TStatus DeleteRange(std::int64_t first, std::int64_t last, std::int64_t* removed = nullptr);
    // Overwrites a record; counters unchanged. Fails with kRangeErrorText outside 0..RecCount-1.
    TStatus ReplaceText(std::int64_t index, std::string_view text);
    TStatus ReplaceChip(std::int64_t index, const TBinChip& chip);

    TStatus ReadAll(TArrBinChipF& out);
    // Reads up to `count` records from `first` into `out`; `got` says how many.
    TStatus ReadRange(std::int64_t first, std::int64_t count, TBinChip* out, std::int64_t& got);
    // Rewrites the stream from `chips`; with total >= 0 ChipTotal = total and
    // FsCount = total - length, with -1 both stay.
    TStatus WriteAll(const TArrBinChipF& chips, std::int64_t total);

    // Appends the records' texts to `list` ("n=bet" when numbered).
    TStatus GetTexts(std::vector<std::string>& list, bool numbered);
    // One compact bet per line; line breaks replaced by `separator` unless it is "\r\n".
    TStatus GetText(std::string& out, std::string_view separator = "\r\n");
    TStatus SetTexts(const std::vector<std::string>& list, std::int64_t total);
    TStatus SetText(std::string_view text, std::int64_t total, std::string_view separator = "\r\n");
    // Lines " n=bet" for the records of page `page` (from 1).
    TStatus GetPage(std::vector<std::string>& list, int page);
    TStatus RandomOrder();
    TStatus RandomOrder(std::mt19937_64& rng);
    // Sort code 1: byte order. Otherwise k = code mod 20: 3..10 are the odds
    // sorts and 11..12 the sorts by chance, which expand first and need
    // `oddsKey` (refused without it); any other k sorts by the record's number
    // of single bets. Odd k ascending, even k descending.
    TStatus SortChips(int code, TProgress* progress = nullptr, const TSortKeyFn* oddsKey = nullptr);

    // --- compound records ------------------------------------------------------
    // Expands compound records into single bets. Cancelled (the records
    // untouched) or failed: too many bets, a full disk.
    TStatus ExpandChips(TProgress* progress = nullptr);
    // Merges records that differ in one position into compound records, position
    // by position. A cancel leaves the stream untouched.
    TStatus CombineChips(TProgress* progress = nullptr);
    // OR of every record in comma form; empty for an empty stream.
    TStatus ResultUnion(std::string& out);
    // A hash of the counters and the records in their order: equal for equal
    // results, so a caller can tell whether the results changed since.
    TStatus Fingerprint(std::uint64_t& out);

    // --- files -------------------------------------------------------------------
    // By lower-case extension: ".txt"/".zc" text, ".jsm" media, else raw.
    // NotFound for a missing file; the stream changes only when the load succeeds.
    TStatus LoadFromFile(const std::string& fileName);
    // ".txt" writes compact lines, anything else the raw stream. The target
    // is replaced atomically.
    TStatus SaveToFile(const std::string& fileName);
    // Byte copy of a stream file; a damaged header is repaired (LastWarning).
    TStatus LoadRaw(const std::string& fileName);
    TStatus SaveRaw(const std::string& fileName);
    TStatus SaveTextList(const std::string& fileName);
    // The records, chunk by chunk, into `out` (from offset 0), and back: a
    // run keeps its input there and puts it back on a cancel or a failure.
    TStatus CopyRecordsTo(TBlockFile& out);
    TStatus RestoreFrom(const stream::THeader& header, TBlockFile& records);
    // Calls `fn` with the records, a chunk at a time.
    TStatus ForEachChunk(const std::function<TStatus(const TBinChip*, std::size_t)>& fn);
    // What SaveToFile writes to `fileName`, chunk by chunk.
    TChunkSource SourceFor(const std::string& fileName);
    // Saves streams together: each file written in full before any is
    // replaced, then replaced in the order given (put the one that says the
    // whole group is new last).
    static TStatus SaveTogether(const std::vector<std::pair<TChipStream*, std::string>>& saves, TFileSystem& fs);
    // Report text: pieces after ":" from the line holding " 1:" on. Returns the
    // number of pieces.
    static int ReadReportFile(const std::vector<std::string>& lines, std::vector<std::string>& singles,
                              std::vector<std::string>& compounds);
    static TArrMediaChip LoadMediaChips(const std::string& fileName, TFileSystem& fs = TFileSystem::Real());

    // --- bulk appends for generators and the filter run ------------------------
    // Buffered: a write failure is kept until Flush(), which returns it.
    void AppendRecord(const TBinChip& chip);
    // The same for `count` records at once, written straight through.
    TStatus AppendRecords(const TBinChip* chips, std::size_t count);
    // Writes what is buffered and the header.
    TStatus Flush();

private:
    TChunkSource RawSource();
    TChunkSource TextSource();
    // Replaces the file with what `source` gives.
    TStatus SaveFrom(const std::string& fileName, const TChunkSource& source);
    TStatus Init();
    TStatus FlushPending();
    TStatus WriteRecords(std::int64_t first, const TBinChip* chips, std::size_t count);
    // Replaces the content by `chips` and the header fields given.
    TStatus Rewrite(const TArrBinChipF& chips);
    TStatus LoadLists(const std::vector<std::string>& singles, const std::vector<std::string>& compounds);
    TStatus LoadTextFile(const std::string& fileName);
    TStatus LoadJsmFile(const std::string& fileName);
    TStatus ReadTextLines(const std::string& fileName, std::vector<std::string>& lines);

    std::unique_ptr<TBlockFile> file_;
    TFileSystem& fs_;
    stream::THeader header_;
    std::vector<TBinChip> pending_;
    TStatus openStatus_;
    // A failed write of buffered appends, for the next Flush().
    TStatus appendFailure_;
    std::string warning_;
};

// Lower-case extension with the dot (".zsf"), empty when there is none.
std::string FileExtLower(const std::string& fileName);

// Splits bytes of a text file (GB18030, or UTF-8 with a byte-order mark) into UTF-8 lines.
std::vector<std::string> SplitTextLines(const std::string& bytes);

} // namespace qdg
