/*
 * Keeps a file of fixed-size bet records behind a header, and the copy of that header in memory
 * holds the counters (RecCount, ChipTotal, FsCount) while the stream lives. Single appends collect
 * in pending_ and go out in one block when kPendingLimit is reached, or when a flush, read or
 * range change calls FlushPending. The first failed buffered write is kept in appendFailure_ and
 * reported by the next flush. Every read flushes first, so buffered records are visible, and
 * operations that change the counts end by writing the header.
 */
#include "bets/ChipStream.h"

#include "bets/CombineIndex.h"
#include "core/AChipFunc.h"
#include "core/ChipExpand.h"
#include "core/Encoding.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <numeric>

namespace qdg {

namespace {

constexpr std::size_t kPendingLimit = 8192; // records buffered before a write (64 KB)

// Record i starts right after the header: with the 32-byte header and 8-byte records of the format
// comment, record 2 is at 32 + 2*8 = 48.
std::int64_t RecordOffset(std::int64_t index) {
    return static_cast<std::int64_t>(stream::kHeaderSize) + index * static_cast<std::int64_t>(stream::kRecordSize);
}

} // namespace

TChipStream::TChipStream(const std::string& fileName, TFileSystem& fs) : fs_(fs) {
    file_ = TBlockFile::Open(fileName, openStatus_);
    // openStatus_ keeps the open error; Init's status on the memory file is dropped so that the
    // caller still sees why the file failed.
    if (!file_) {
        // Keep a usable (empty) stream so callers never touch a null file.
        file_ = TBlockFile::InMemory();
        TStatus ignored = Init(); // an empty stream in memory cannot fail
        (void)ignored;
        return;
    }
    openStatus_ = Init();
}

TChipStream::TChipStream(std::unique_ptr<TBlockFile> file, TFileSystem& fs) : file_(std::move(file)), fs_(fs) {
    openStatus_ = Init();
}

TStatus TChipStream::Init() {
    pending_.reserve(kPendingLimit);
    // A file at least a header long is taken as an existing stream: its header is used as read,
    // and its records are not checked against it.
    if (file_->Size() >= static_cast<std::int64_t>(stream::kHeaderSize)) {
        std::uint8_t raw[stream::kHeaderSize];
        if (TStatus st = file_->ReadAt(0, raw, sizeof raw); !st) return st;
        header_ = stream::DecodeHeader(raw);
        return {};
    }
    // Anything shorter, a new empty file included, is cut to zero and given a fresh header, so a
    // torn header is discarded.
    InitHeader();
    if (TStatus st = file_->Truncate(0); !st) return st;
    return WriteHeader();
}

TChipStream::~TChipStream() {
    TStatus ignored = Flush(); // see the declaration
    (void)ignored;
}

void TChipStream::InitHeader() {
    header_ = stream::THeader{};
}

TStatus TChipStream::WriteHeader() {
    std::uint8_t raw[stream::kHeaderSize];
    stream::EncodeHeader(header_, raw);
    return file_->WriteAt(0, raw, sizeof raw);
}

TStatus TChipStream::Recount() {
    // Pending records go out first so that the file size includes them; the division drops a
    // partial trailing record, and the header changes only in memory.
    if (TStatus st = FlushPending(); !st) return st;
    std::int64_t size = file_->Size() - static_cast<std::int64_t>(stream::kHeaderSize);
    header_.RecCount = static_cast<std::int32_t>(std::max<std::int64_t>(size, 0) / stream::kRecordSize);
    return {};
}

TStatus TChipStream::Clear() {
    pending_.clear();
    appendFailure_ = {};
    // The reserved bytes are zeroed explicitly; ClearKeepingReserved puts the old ones back after
    // this.
    std::array<std::uint8_t, stream::kReservedSize> reserved{};
    InitHeader();
    header_.Reserved = reserved;
    if (TStatus st = file_->Truncate(0); !st) return st;
    return WriteHeader();
}

TStatus TChipStream::ClearKeepingReserved() {
    const std::array<std::uint8_t, stream::kReservedSize> reserved = header_.Reserved;
    if (TStatus st = Clear(); !st) return st;
    header_.Reserved = reserved;
    return WriteHeader();
}

// --- record I/O -----------------------------------------------------------------------

TStatus TChipStream::WriteRecords(std::int64_t first, const TBinChip* chips, std::size_t count) {
    if (count == 0) return {};
    return file_->WriteAt(RecordOffset(first), chips, count * stream::kRecordSize);
}

void TChipStream::AppendRecord(const TBinChip& chip) {
    pending_.push_back(chip);
    // RecCount counts the record at once, before it reaches the file, so FlushPending finds where
    // the buffer starts as RecCount minus its length.
    ++header_.RecCount;
    // Only the first failure is kept: while appendFailure_ holds an error, later failures are
    // dropped.
    if (pending_.size() >= kPendingLimit)
        if (TStatus st = FlushPending(); !st && appendFailure_) appendFailure_ = std::move(st);
}

TStatus TChipStream::AppendRecords(const TBinChip* chips, std::size_t count) {
    if (TStatus st = FlushPending(); !st) return st;
    // Written straight at the append position after the flushed buffer; RecCount grows even when
    // the write fails, so a failure here means the stream is damaged.
    TStatus st = WriteRecords(header_.RecCount, chips, count);
    header_.RecCount += static_cast<std::int32_t>(count);
    return st;
}

TStatus TChipStream::FlushPending() {
    if (!appendFailure_) {
        // Returned once: the records it lost are counted, so the caller must
        // treat the stream as damaged and rewrite or clear it.
        TStatus st = std::move(appendFailure_);
        appendFailure_ = {};
        pending_.clear();
        return st;
    }
    if (pending_.empty()) return {};
    // Example: RecCount 10000 with 8192 buffered puts the block at record 1808.
    std::int64_t first = header_.RecCount - static_cast<std::int64_t>(pending_.size());
    TStatus st = WriteRecords(first, pending_.data(), pending_.size());
    pending_.clear();
    return st;
}

TStatus TChipStream::Flush() {
    TStatus st = FlushPending();
    TStatus header = WriteHeader();
    // The header is written even when the records failed, and the records' failure is the one
    // returned.
    return st ? header : st;
}

TStatus TChipStream::AddChip(const TBinChip& chip) {
    int count = TAChipFunc::ChipCount(chip);
    // The header counts in 32 bits: a bet that would pass that is refused.
    if (static_cast<std::int64_t>(header_.ChipTotal) + count > INT32_MAX) return TStatus::Error(kTooManyBets);
    AppendRecord(chip);
    header_.ChipTotal += count;
    // FsCount counts records that stand for more than one single bet.
    if (count > 1) ++header_.FsCount;
    // Each AddChip flushes the buffer and writes the header, so one call ends with the record and
    // counters in the file.
    return Flush();
}

TStatus TChipStream::AddText(std::string_view text) {
    return AddChip(TAChipFunc::TextToChip(text));
}

TStatus TChipStream::ReadRange(std::int64_t first, std::int64_t count, TBinChip* out, std::int64_t& got) {
    got = 0;
    if (TStatus st = FlushPending(); !st) return st;
    // A start out of range or a count of zero or less reads nothing and is not an error; only got
    // shows it.
    if (first < 0 || first >= header_.RecCount || count <= 0) return {};
    // The count is clipped: asking for 1000 from record 9500 of 10000 reads 500.
    count = std::min<std::int64_t>(count, header_.RecCount - first);
    if (TStatus st = file_->ReadAt(RecordOffset(first), out, static_cast<std::size_t>(count) * stream::kRecordSize);
        !st)
        return st;
    got = count;
    return {};
}

TStatus TChipStream::ReadAll(TArrBinChipF& out) {
    // Sized from the header, with a negative RecCount giving none; a failed read leaves the array
    // empty, since got stays 0.
    out.assign(static_cast<std::size_t>(std::max(header_.RecCount, 0)), TBinChip{});
    std::int64_t got = 0;
    TStatus st = ReadRange(0, static_cast<std::int64_t>(out.size()), out.data(), got);
    out.resize(static_cast<std::size_t>(got));
    return st;
}

TStatus TChipStream::DeleteRange(std::int64_t first, std::int64_t last, std::int64_t* removed) {
    if (removed) *removed = 0;
    // Bounds are clipped to the existing records; a range wholly outside them leaves the stream as
    // it is.
    first = std::max<std::int64_t>(first, 0);
    last = std::min<std::int64_t>(last, header_.RecCount - 1);
    if (last < first) return {};
    TArrBinChipF all;
    if (TStatus st = ReadAll(all); !st) return st;
    std::int64_t sum = 0;
    std::int32_t compounds = 0;
    for (std::int64_t i = first; i <= last; ++i) {
        int count = TAChipFunc::ChipCount(all[static_cast<std::size_t>(i)]);
        sum += count;
        compounds += count > 1;
    }
    // The records after last move down to first: deleting 2..4 of 10 rewrites records 5..9 at
    // 2..6, and the file is then cut after record 6.
    std::size_t tail = all.size() - static_cast<std::size_t>(last + 1);
    if (TStatus st = WriteRecords(first, all.data() + last + 1, tail); !st) return st;
    header_.ChipTotal -= static_cast<std::int32_t>(sum);
    header_.RecCount -= static_cast<std::int32_t>(last - first + 1);
    // Clamped so that counters already out of step cannot go negative.
    header_.FsCount = std::max(header_.FsCount - compounds, 0);
    if (removed) *removed = sum;
    if (TStatus st = file_->Truncate(RecordOffset(header_.RecCount)); !st) return st;
    return WriteHeader();
}

TStatus TChipStream::ReplaceChip(std::int64_t index, const TBinChip& chip) {
    // Only existing records: writing at the append position without counting
    // the record would leave the file longer than its header says.
    if (!SeekRecOk(index) || index == header_.RecCount) return TStatus::Error(kRangeErrorText);
    if (TStatus st = FlushPending(); !st) return st;
    return WriteRecords(index, &chip, 1);
}

TStatus TChipStream::ReplaceText(std::int64_t index, std::string_view text) {
    return ReplaceChip(index, TAChipFunc::TextToChip(text));
}

TStatus TChipStream::Rewrite(const TArrBinChipF& chips) {
    // Buffered appends and a kept failure are discarded because the whole content is replaced;
    // ChipTotal and FsCount are left as WriteAll set them.
    pending_.clear();
    appendFailure_ = {};
    header_.RecCount = static_cast<std::int32_t>(chips.size());
    // Cut back to the header first so that no old record survives past the new end.
    if (TStatus st = file_->Truncate(static_cast<std::int64_t>(stream::kHeaderSize)); !st) return st;
    if (TStatus st = WriteRecords(0, chips.data(), chips.size()); !st) return st;
    return WriteHeader();
}

TStatus TChipStream::WriteAll(const TArrBinChipF& chips, std::int64_t total) {
    if (total >= 0) {
        header_.ChipTotal = static_cast<std::int32_t>(total);
        // Example: 3 records standing for 10 single bets give ChipTotal 10 and FsCount 7.
        header_.FsCount = static_cast<std::int32_t>(total - static_cast<std::int64_t>(chips.size()));
    }
    return Rewrite(chips);
}

// --- texts ------------------------------------------------------------------------------------

TStatus TChipStream::GetTexts(std::vector<std::string>& list, bool numbered) {
    TArrBinChipF all;
    TStatus st = ReadAll(all);
    // On a failed read the list gains nothing, because ReadAll leaves the array empty; the status
    // is still returned.
    list.reserve(list.size() + all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        std::string text = TAChipFunc::ChipToFsText(all[i]);
        list.push_back(numbered ? std::to_string(i + 1) + "=" + text : text);
    }
    return st;
}

TStatus TChipStream::GetText(std::string& out, std::string_view separator) {
    std::vector<std::string> lines;
    TStatus st = GetTexts(lines, false);
    out.clear();
    for (const std::string& line : lines) {
        // Every line is followed by the separator, the last one too; SetText drops the empty piece
        // this leaves.
        out += line;
        out += separator;
    }
    return st;
}

TStatus TChipStream::SetTexts(const std::vector<std::string>& list, std::int64_t total) {
    TArrBinChipF chips;
    chips.reserve(list.size());
    for (const std::string& line : list)
        chips.push_back(TAChipFunc::TextToChip(line));
    return WriteAll(chips, total);
}

TStatus TChipStream::SetText(std::string_view text, std::int64_t total, std::string_view separator) {
    std::vector<std::string> list = separator == "\r\n" ? SplitLines(text) : SplitText(text, separator);
    if (!list.empty() && list.back().empty()) list.pop_back(); // a closing separator ends the last line
    return SetTexts(list, total);
}

TStatus TChipStream::GetPage(std::vector<std::string>& list, int page) {
    list.clear();
    if (page < 1) return {};
    // Page 3 starts at record 2000; the array on the stack holds exactly one page.
    std::int64_t first = static_cast<std::int64_t>(page - 1) * kPageSize;
    TBinChip chips[kPageSize];
    std::int64_t got = 0;
    if (TStatus st = ReadRange(first, kPageSize, chips, got); !st) return st;
    list.reserve(static_cast<std::size_t>(got));
    for (std::int64_t i = 0; i < got; ++i)
        list.push_back(" " + std::to_string(first + i + 1) + "=" + TAChipFunc::ChipToFsText(chips[i]));
    // Trailing lines of three characters or fewer are dropped.
    while (!list.empty() && list.back().size() <= 3)
        list.pop_back();
    return {};
}

TStatus TChipStream::ForEachChunk(const std::function<TStatus(const TBinChip*, std::size_t)>& fn) {
    constexpr std::int64_t kChunk = 8192;
    std::vector<TBinChip> chunk(kChunk);
    // fn sees the records in file order, and one chunk buffer is reused, so the pointer it gets is
    // only valid during that call.
    for (std::int64_t first = 0; first < header_.RecCount; first += kChunk) {
        const std::int64_t n = std::min(kChunk, header_.RecCount - first);
        std::int64_t got = 0;
        if (TStatus st = ReadRange(first, n, chunk.data(), got); !st) return st;
        // A short read ends the walk with an error rather than hand fn a partial chunk.
        if (got != n) return TStatus::Error("cannot read the bets");
        if (TStatus st = fn(chunk.data(), static_cast<std::size_t>(n)); !st) return st;
    }
    return {};
}

TStatus TChipStream::CopyRecordsTo(TBlockFile& out) {
    std::int64_t at = 0;
    // out gets the bare records from offset 0, with no header; a failed write ends the walk
    // through ForEachChunk.
    if (TStatus st = out.Truncate(0); !st) return st;
    return ForEachChunk([&](const TBinChip* chips, std::size_t n) {
        TStatus st = out.WriteAt(at, chips, n * stream::kRecordSize);
        at += static_cast<std::int64_t>(n * stream::kRecordSize);
        return st;
    });
}

TStatus TChipStream::RestoreFrom(const stream::THeader& header, TBlockFile& records) {
    pending_.clear();
    appendFailure_ = {};
    // A trailing partial record in `records` is ignored.
    const std::int64_t count = records.Size() / static_cast<std::int64_t>(stream::kRecordSize);
    // The header first, so that even a restore cut short leaves counters
    // that match what the caller meant to put back.
    header_ = header;
    header_.RecCount = static_cast<std::int32_t>(count);
    TStatus st = file_->Truncate(static_cast<std::int64_t>(stream::kHeaderSize));
    constexpr std::int64_t kChunk = 8192;
    std::vector<TBinChip> chunk(kChunk);
    // The loop stops at the first failed read or write. The header is still written afterwards,
    // and the first failure is returned instead of the header's status.
    for (std::int64_t first = 0; first < count && st; first += kChunk) {
        const std::int64_t n = std::min(kChunk, count - first);
        st = records.ReadAt(first * static_cast<std::int64_t>(stream::kRecordSize), chunk.data(),
                            static_cast<std::size_t>(n) * stream::kRecordSize);
        if (st) st = WriteRecords(first, chunk.data(), static_cast<std::size_t>(n));
    }
    TStatus written = WriteHeader();
    return st ? written : st;
}

} // namespace qdg
