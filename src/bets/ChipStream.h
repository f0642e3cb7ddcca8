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
#include <vector>

namespace qdg {

// What a reader says of a file that is not what it claims to be.
inline constexpr const char* kOpenFailed = "对不起，打开文件失败！\r\n文件格式错误或文件已损坏！";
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
// Operations report the way callers expect (a count, 0, -1 or false); the
// reason of a file failure is kept in LastError().
class TChipStream {
public:
    // Opens `fileName` for reading and writing (header read from it), or
    // creates it with an empty header. Check LastError() afterwards.
    explicit TChipStream(const std::string& fileName, TFileSystem& fs = TFileSystem::Real());
    // A stream over any block file (in memory for scratch work and tests).
    explicit TChipStream(std::unique_ptr<TBlockFile> file, TFileSystem& fs = TFileSystem::Real());
    ~TChipStream();
    TChipStream(const TChipStream&) = delete;
    TChipStream& operator=(const TChipStream&) = delete;

    const TStatus& LastError() const { return error_; }
    bool Ok() const { return error_.Ok(); }
    // Forgets an earlier failure, before an operation whose own failures are to be seen.
    void ResetError() { error_ = {}; }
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
    // The same for callers that look at LastError afterwards.
    void StoreHeader();
    // RecCount from the file size; returns it.
    std::int32_t Recount();
    // Empties the file and zeroes the counters.
    void Clear();
    // Pages of 1000 records.
    int PageCount() const { return (RecCount() + kPageSize - 1) / kPageSize; }
    // True when ChipTotal is above 0 (the caller shows kEmptyResultText otherwise).
    bool CheckNotEmpty() const { return ChipTotal() > 0; }
    // Record index 0..RecCount (RecCount is the append position).
    bool SeekRecOk(std::int64_t index) const { return index >= 0 && index <= RecCount(); }

    // --- records -------------------------------------------------------------
    // Appends the parsed bet; returns its count of single bets.
    int AddText(std::string_view text);
    int AddChip(const TBinChip& chip);
    // Same as AddText: the index is not used.
    int InsertText(std::int64_t index, std::string_view text);
    // Deletes records first..last (from 0); returns the single bets they stood for.
    std::int64_t DeleteRange(std::int64_t first, std::int64_t last);
    // Overwrites a record; counters unchanged. Fails with kRangeErrorText outside 0..RecCount-1.
    TStatus ReplaceText(std::int64_t index, std::string_view text);
    TStatus ReplaceChip(std::int64_t index, const TBinChip& chip);

    TArrBinChipF ReadAll();
    // Reads up to `count` records from `first` into `out`; returns how many.
    std::int64_t ReadRange(std::int64_t first, std::int64_t count, TBinChip* out);
    // Rewrites the stream from `chips`; with total >= 0 ChipTotal = total and
    // FsCount = total - length, with -1 both stay. Returns RecCount.
    std::int32_t WriteAll(const TArrBinChipF& chips, std::int64_t total);

    int GetTexts(std::vector<std::string>& list, bool numbered);
    // One compact bet per line; line breaks replaced by `separator` unless it is "\r\n".
    std::string GetText(std::string_view separator = "\r\n");
    std::int32_t SetTexts(const std::vector<std::string>& list, std::int64_t total);
    void SetText(std::string_view text, std::int64_t total, std::string_view separator = "\r\n");
    // Lines " n=bet" for the records of page `page` (from 1).
    void GetPage(std::vector<std::string>& list, int page);
    [[nodiscard]] bool RandomOrder();
    [[nodiscard]] bool RandomOrder(std::mt19937_64& rng);
    // Sort code 1: byte order. Otherwise k = code mod 20: 3..10 are the odds
    // sorts, which expand first and need `oddsKey` (false without it); any
    // other k sorts by the record's number of single bets. Odd k ascending,
    // even k descending.
    [[nodiscard]] bool SortChips(int code, TProgress* progress = nullptr, const TSortKeyFn* oddsKey = nullptr);

    // --- compound records ------------------------------------------------------
    // Expands compound records into single bets. False when cancelled (the
    // records untouched) or failed (LastError: too many bets, a full disk).
    [[nodiscard]] bool ExpandChips(TProgress* progress = nullptr);
    // Merges records that differ in one position into compound records, position
    // by position. False when cancelled, with the stream untouched.
    [[nodiscard]] bool CombineChips(TProgress* progress = nullptr);
    // OR of every record in comma form; empty for an empty stream.
    std::string ResultUnion();

    // --- files -------------------------------------------------------------------
    // By lower-case extension: ".txt"/".zc" text, ".jsm" media, else raw. Returns
    // ChipTotal, 0 for a missing or unreadable file (LastError tells why).
    [[nodiscard]] std::int64_t LoadFromFile(const std::string& fileName);
    // ".txt" writes compact lines, anything else the raw stream. Returns the
    // count written, -1 on failure. The target is replaced atomically.
    [[nodiscard]] std::int64_t SaveToFile(const std::string& fileName);
    // Byte copy of a stream file; a damaged header is repaired (LastWarning).
    TStatus LoadRaw(const std::string& fileName);
    [[nodiscard]] std::int64_t SaveRaw(const std::string& fileName);
    [[nodiscard]] std::int64_t SaveTextList(const std::string& fileName);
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
    [[nodiscard]] std::int64_t LoadTextFile(const std::string& fileName);
    [[nodiscard]] std::int64_t LoadJsmFile(const std::string& fileName);
    // Report text: pieces after ":" from the line holding " 1:" on. Returns the
    // number of pieces.
    static int ReadReportFile(const std::vector<std::string>& lines, std::vector<std::string>& singles,
                              std::vector<std::string>& compounds);
    static TArrMediaChip LoadMediaChips(const std::string& fileName, TFileSystem& fs = TFileSystem::Real());

    // --- bulk appends for generators and the filter run ------------------------
    // Buffered: call Flush() (or any reading operation) to reach the file.
    void AppendRecord(const TBinChip& chip);
    // The same for `count` records at once, written straight through.
    void AppendRecords(const TBinChip* chips, std::size_t count);
    void Flush();

private:
    TChunkSource RawSource();
    TChunkSource TextSource();
    // Replaces the file with what `source` gives; the count of records, -1 on failure.
    std::int64_t SaveFrom(const std::string& fileName, const TChunkSource& source);
    void Init();
    void Fail(TStatus st);
    void FlushPending();
    TStatus WriteRecords(std::int64_t first, const TBinChip* chips, std::size_t count);
    // The same where the caller goes on: a failure is kept in LastError.
    void StoreRecords(std::int64_t first, const TBinChip* chips, std::size_t count);
    // Replaces the content by `chips` and the header fields given.
    void Rewrite(const TArrBinChipF& chips);
    std::int64_t LoadLists(const std::vector<std::string>& singles, const std::vector<std::string>& compounds);
    TStatus ReadTextLines(const std::string& fileName, std::vector<std::string>& lines);

    std::unique_ptr<TBlockFile> file_;
    TFileSystem& fs_;
    stream::THeader header_;
    std::vector<TBinChip> pending_;
    TStatus error_;
    std::string warning_;
};

// Lower-case extension with the dot (".zsf"), empty when there is none.
std::string FileExtLower(const std::string& fileName);

// Splits bytes of a text file (GB18030, or UTF-8 with a byte-order mark) into UTF-8 lines.
std::vector<std::string> SplitTextLines(const std::string& bytes);

} // namespace qdg
