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

std::int64_t RecordOffset(std::int64_t index) {
    return static_cast<std::int64_t>(stream::kHeaderSize) + index * static_cast<std::int64_t>(stream::kRecordSize);
}

} // namespace

TChipStream::TChipStream(const std::string& fileName, TFileSystem& fs) : fs_(fs) {
    TStatus st;
    file_ = TBlockFile::Open(fileName, st);
    if (!file_) {
        // Keep a usable (empty) stream so callers never touch a null file.
        file_ = TBlockFile::InMemory();
        error_ = st;
    }
    Init();
}

TChipStream::TChipStream(std::unique_ptr<TBlockFile> file, TFileSystem& fs) : file_(std::move(file)), fs_(fs) {
    Init();
}

void TChipStream::Init() {
    pending_.reserve(kPendingLimit);
    if (file_->Size() >= static_cast<std::int64_t>(stream::kHeaderSize)) {
        std::uint8_t raw[stream::kHeaderSize];
        if (TStatus st = file_->ReadAt(0, raw, sizeof raw); !st) {
            Fail(st);
            return;
        }
        header_ = stream::DecodeHeader(raw);
    } else {
        InitHeader();
        Fail(file_->Truncate(0));
        Fail(WriteHeader());
    }
}

TChipStream::~TChipStream() {
    FlushPending();
    StoreHeader();
}

void TChipStream::Fail(TStatus st) {
    if (!st && error_) error_ = std::move(st);
}

void TChipStream::InitHeader() {
    header_ = stream::THeader{};
}

void TChipStream::StoreHeader() {
    (void)WriteHeader(); // the failure is kept in LastError
}

void TChipStream::StoreRecords(std::int64_t first, const TBinChip* chips, std::size_t count) {
    (void)WriteRecords(first, chips, count); // the failure is kept in LastError
}

TStatus TChipStream::WriteHeader() {
    std::uint8_t raw[stream::kHeaderSize];
    stream::EncodeHeader(header_, raw);
    TStatus st = file_->WriteAt(0, raw, sizeof raw);
    Fail(st);
    return st;
}

std::int32_t TChipStream::Recount() {
    FlushPending();
    std::int64_t size = file_->Size() - static_cast<std::int64_t>(stream::kHeaderSize);
    header_.RecCount = static_cast<std::int32_t>(std::max<std::int64_t>(size, 0) / stream::kRecordSize);
    return header_.RecCount;
}

void TChipStream::Clear() {
    pending_.clear();
    Fail(file_->Truncate(0));
    std::array<std::uint8_t, stream::kReservedSize> reserved{};
    InitHeader();
    header_.Reserved = reserved;
    StoreHeader();
}

// --- record I/O -----------------------------------------------------------------------

TStatus TChipStream::WriteRecords(std::int64_t first, const TBinChip* chips, std::size_t count) {
    if (count == 0) return {};
    TStatus st = file_->WriteAt(RecordOffset(first), chips, count * stream::kRecordSize);
    Fail(st);
    return st;
}

void TChipStream::AppendRecord(const TBinChip& chip) {
    pending_.push_back(chip);
    ++header_.RecCount;
    if (pending_.size() >= kPendingLimit) FlushPending();
}

void TChipStream::AppendRecords(const TBinChip* chips, std::size_t count) {
    FlushPending();
    StoreRecords(header_.RecCount, chips, count);
    header_.RecCount += static_cast<std::int32_t>(count);
}

void TChipStream::FlushPending() {
    if (pending_.empty()) return;
    std::int64_t first = header_.RecCount - static_cast<std::int64_t>(pending_.size());
    StoreRecords(first, pending_.data(), pending_.size());
    pending_.clear();
}

void TChipStream::Flush() {
    FlushPending();
    StoreHeader();
}

int TChipStream::AddChip(const TBinChip& chip) {
    int count = TAChipFunc::ChipCount(chip);
    // The header counts in 32 bits: a bet that would pass that is refused.
    if (static_cast<std::int64_t>(header_.ChipTotal) + count > INT32_MAX) {
        Fail(TStatus::Error(kTooManyBets));
        return 0;
    }
    AppendRecord(chip);
    header_.ChipTotal += count;
    if (count > 1) ++header_.FsCount;
    Flush();
    return count;
}

int TChipStream::AddText(std::string_view text) {
    return AddChip(TAChipFunc::TextToChip(text));
}

int TChipStream::InsertText(std::int64_t /*index*/, std::string_view text) {
    return AddText(text);
}

std::int64_t TChipStream::ReadRange(std::int64_t first, std::int64_t count, TBinChip* out) {
    FlushPending();
    if (first < 0 || first >= header_.RecCount || count <= 0) return 0;
    count = std::min<std::int64_t>(count, header_.RecCount - first);
    TStatus st = file_->ReadAt(RecordOffset(first), out, static_cast<std::size_t>(count) * stream::kRecordSize);
    if (!st) {
        Fail(st);
        return 0;
    }
    return count;
}

TArrBinChipF TChipStream::ReadAll() {
    TArrBinChipF chips(static_cast<std::size_t>(std::max(header_.RecCount, 0)));
    std::int64_t got = ReadRange(0, static_cast<std::int64_t>(chips.size()), chips.data());
    chips.resize(static_cast<std::size_t>(got));
    return chips;
}

std::int64_t TChipStream::DeleteRange(std::int64_t first, std::int64_t last) {
    FlushPending();
    first = std::max<std::int64_t>(first, 0);
    last = std::min<std::int64_t>(last, header_.RecCount - 1);
    if (last < first) return 0;
    TArrBinChipF all = ReadAll();
    std::int64_t sum = 0;
    for (std::int64_t i = first; i <= last; ++i) {
        int count = TAChipFunc::ChipCount(all[static_cast<std::size_t>(i)]);
        sum += count;
        if (count > 1) --header_.FsCount;
    }
    std::size_t tail = all.size() - static_cast<std::size_t>(last + 1);
    StoreRecords(first, all.data() + last + 1, tail);
    header_.ChipTotal -= static_cast<std::int32_t>(sum);
    header_.RecCount -= static_cast<std::int32_t>(last - first + 1);
    if (header_.FsCount < 0) header_.FsCount = 0;
    Fail(file_->Truncate(RecordOffset(header_.RecCount)));
    StoreHeader();
    return sum;
}

TStatus TChipStream::ReplaceChip(std::int64_t index, const TBinChip& chip) {
    // Only existing records: writing at the append position without counting
    // the record would leave the file longer than its header says.
    if (!SeekRecOk(index) || index == header_.RecCount) return TStatus::Error(kRangeErrorText);
    FlushPending();
    return WriteRecords(index, &chip, 1);
}

TStatus TChipStream::ReplaceText(std::int64_t index, std::string_view text) {
    return ReplaceChip(index, TAChipFunc::TextToChip(text));
}

void TChipStream::Rewrite(const TArrBinChipF& chips) {
    pending_.clear();
    Fail(file_->Truncate(static_cast<std::int64_t>(stream::kHeaderSize)));
    StoreRecords(0, chips.data(), chips.size());
    header_.RecCount = static_cast<std::int32_t>(chips.size());
    StoreHeader();
}

std::int32_t TChipStream::WriteAll(const TArrBinChipF& chips, std::int64_t total) {
    if (total >= 0) {
        header_.ChipTotal = static_cast<std::int32_t>(total);
        header_.FsCount = static_cast<std::int32_t>(total - static_cast<std::int64_t>(chips.size()));
    }
    Rewrite(chips);
    return header_.RecCount;
}

// --- texts ------------------------------------------------------------------------------------

int TChipStream::GetTexts(std::vector<std::string>& list, bool numbered) {
    TArrBinChipF all = ReadAll();
    list.reserve(list.size() + all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        std::string text = TAChipFunc::ChipToFsText(all[i]);
        list.push_back(numbered ? std::to_string(i + 1) + "=" + text : text);
    }
    return static_cast<int>(list.size());
}

std::string TChipStream::GetText(std::string_view separator) {
    std::vector<std::string> lines;
    GetTexts(lines, false);
    std::string out;
    for (const std::string& line : lines) {
        out += line;
        out += separator;
    }
    return out;
}

std::int32_t TChipStream::SetTexts(const std::vector<std::string>& list, std::int64_t total) {
    TArrBinChipF chips;
    chips.reserve(list.size());
    for (const std::string& line : list)
        chips.push_back(TAChipFunc::TextToChip(line));
    return WriteAll(chips, total);
}

void TChipStream::SetText(std::string_view text, std::int64_t total, std::string_view separator) {
    std::vector<std::string> list = separator == "\r\n" ? SplitLines(text) : SplitText(text, separator);
    if (!list.empty() && list.back().empty()) list.pop_back(); // a closing separator ends the last line
    SetTexts(list, total);
}

void TChipStream::GetPage(std::vector<std::string>& list, int page) {
    list.clear();
    if (page < 1) return;
    std::int64_t first = static_cast<std::int64_t>(page - 1) * kPageSize;
    TBinChip chips[kPageSize];
    std::int64_t got = ReadRange(first, kPageSize, chips);
    list.reserve(static_cast<std::size_t>(got));
    for (std::int64_t i = 0; i < got; ++i)
        list.push_back(" " + std::to_string(first + i + 1) + "=" + TAChipFunc::ChipToFsText(chips[i]));
    while (!list.empty() && list.back().size() <= 3)
        list.pop_back();
}

TStatus TChipStream::ForEachChunk(const std::function<TStatus(const TBinChip*, std::size_t)>& fn) {
    constexpr std::int64_t kChunk = 8192;
    std::vector<TBinChip> chunk(kChunk);
    for (std::int64_t first = 0; first < header_.RecCount; first += kChunk) {
        const std::int64_t n = std::min(kChunk, header_.RecCount - first);
        if (ReadRange(first, n, chunk.data()) != n) return error_ ? TStatus::Error("cannot read the bets") : error_;
        if (TStatus st = fn(chunk.data(), static_cast<std::size_t>(n)); !st) return st;
    }
    return {};
}

TStatus TChipStream::CopyRecordsTo(TBlockFile& out) {
    std::int64_t at = 0;
    if (TStatus st = out.Truncate(0); !st) return st;
    return ForEachChunk([&](const TBinChip* chips, std::size_t n) {
        TStatus st = out.WriteAt(at, chips, n * stream::kRecordSize);
        at += static_cast<std::int64_t>(n * stream::kRecordSize);
        return st;
    });
}

TStatus TChipStream::RestoreFrom(const stream::THeader& header, TBlockFile& records) {
    pending_.clear();
    error_ = {};
    Fail(file_->Truncate(static_cast<std::int64_t>(stream::kHeaderSize)));
    const std::int64_t count = records.Size() / static_cast<std::int64_t>(stream::kRecordSize);
    constexpr std::int64_t kChunk = 8192;
    std::vector<TBinChip> chunk(kChunk);
    for (std::int64_t first = 0; first < count && Ok(); first += kChunk) {
        const std::int64_t n = std::min(kChunk, count - first);
        if (TStatus st = records.ReadAt(first * static_cast<std::int64_t>(stream::kRecordSize), chunk.data(),
                                        static_cast<std::size_t>(n) * stream::kRecordSize);
            !st)
            Fail(st);
        else
            StoreRecords(first, chunk.data(), static_cast<std::size_t>(n));
    }
    header_ = header;
    header_.RecCount = static_cast<std::int32_t>(count);
    StoreHeader();
    return error_;
}

} // namespace qdg
