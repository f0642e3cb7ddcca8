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
constexpr std::int64_t kReadBlock = 8192;   // records per read

std::int64_t RecordOffset(std::int64_t index) {
    return static_cast<std::int64_t>(stream::kHeaderSize) + index * static_cast<std::int64_t>(stream::kRecordSize);
}

// Single bets the records stand for, and how many records are not single bets.
struct TRecordCounts {
    std::int64_t Total = 0;
    std::int32_t NonSingle = 0;
};

// A stream record holds a set of codes 0..3 per position (an empty one too:
// a 7-position text reads so); any higher bit means the file is not a stream.
bool ValidRecord(const TBinChip& chip) {
    for (std::uint8_t mask : chip)
        if (mask > 15) return false;
    return true;
}

TRecordCounts CountRecords(const TArrBinChipF& chips) {
    TRecordCounts counts;
    for (const TBinChip& c : chips) {
        int count = TAChipFunc::ChipCount(c);
        counts.Total += count;
        counts.NonSingle += count != 1;
    }
    return counts;
}

} // namespace

std::string FileExtLower(const std::string& fileName) {
    std::size_t slash = fileName.find_last_of('/');
    std::size_t dot = fileName.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext = fileName.substr(dot);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

std::vector<std::string> SplitTextLines(const std::string& bytes) {
    return SplitLines(FileBytesToUtf8(bytes));
}

// --- creation and header --------------------------------------------------------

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

bool TChipStream::RandomOrder() {
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    return RandomOrder(rng);
}

bool TChipStream::RandomOrder(std::mt19937_64& rng) {
    TArrBinChipF all = ReadAll();
    if (!all.empty()) {
        std::uniform_int_distribution<std::size_t> pick(0, all.size() - 1);
        for (std::size_t i = 0; i < all.size(); ++i)
            std::swap(all[i], all[pick(rng)]);
    }
    WriteAll(all, -1);
    return true;
}

bool TChipStream::SortChips(int code, TProgress* progress, const TSortKeyFn* oddsKey) {
    if (code == 1) {
        TArrBinChipF all = ReadAll();
        std::sort(all.begin(), all.end());
        WriteAll(all, -1);
        return true;
    }
    int k = code % 20;
    bool oddsSort = k >= 3 && k <= 10;
    if (oddsSort) {
        if (!ExpandChips(progress)) return false;
        if (!oddsKey || !*oddsKey) return false;
    }
    if (progress) {
        progress->SetInfo("正在进行投注结果排序，请稍等 ...");
        progress->SetMax(header_.RecCount);
        progress->SetPos(0);
    }
    TArrBinChipF all = ReadAll();
    std::vector<std::pair<std::int64_t, TBinChip>> keyed(all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        keyed[i] = {oddsSort ? (*oddsKey)(all[i]) : std::int64_t{TAChipFunc::ChipCount(all[i])} * 10000, all[i]};
    bool ascending = k % 2 == 1;
    // Stable, so that equal keys keep their order and a sort is repeatable.
    std::stable_sort(keyed.begin(), keyed.end(), [ascending](const auto& a, const auto& b) {
        return ascending ? a.first < b.first : b.first < a.first;
    });
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = keyed[i].second;
    WriteAll(all, -1);
    if (progress) progress->SetPos(header_.RecCount, true);
    return true;
}

// --- compound records -----------------------------------------------------------------------

bool TChipStream::ExpandChips(TProgress* progress) {
    if (header_.FsCount == 0) return true;
    FlushPending();
    // Refused up front when the single bets would not fit the header's count.
    std::int64_t total = 0;
    if (TStatus st = ForEachChunk([&total](const TBinChip* chips, std::size_t n) {
            for (std::size_t i = 0; i < n; ++i)
                total += TAChipFunc::ChipCount(chips[i]);
            return TStatus{};
        });
        !st || total > INT32_MAX) {
        Fail(st ? TStatus::Error(kTooManyBets) : st);
        return false;
    }
    // The singles go to a scratch file first and replace the records only
    // when complete: memory stays at two buffers (about 0.6 MB) whatever the
    // size, and a cancel leaves the stream as it was.
    TStatus st;
    std::unique_ptr<TBlockFile> scratch = TBlockFile::Scratch(st);
    if (!scratch) scratch = TBlockFile::InMemory();
    if (progress) {
        progress->SetInfo("正在进行复式分解，请稍等 ...");
        progress->SetMax(header_.RecCount);
        progress->SetPos(0);
    }
    constexpr std::size_t kSpill = 8192;
    std::vector<TBinChip> out;
    out.reserve(kSpill + kSingleBetCount);
    std::int64_t read = 0, written = 0;
    auto spill = [&]() -> TStatus {
        TStatus w = scratch->WriteAt(written * static_cast<std::int64_t>(stream::kRecordSize), out.data(),
                                     out.size() * stream::kRecordSize);
        written += static_cast<std::int64_t>(out.size());
        out.clear();
        return w;
    };
    const TStatus expanded = ForEachChunk([&](const TBinChip* chips, std::size_t n) -> TStatus {
        for (std::size_t i = 0; i < n; ++i) {
            if (progress) {
                progress->SetPos(++read);
                if (progress->Cancelled()) return TStatus::Cancelled("cancelled");
            }
            ForEachExpanded(chips[i], 0, [&out](const TBinChip& single) { out.push_back(single); });
            if (out.size() >= kSpill)
                if (TStatus w = spill(); !w) return w;
        }
        return {};
    });
    if (expanded.Kind() == TErrorKind::Cancelled) return false;
    if (TStatus w = expanded ? spill() : expanded; !w) {
        Fail(w);
        return false;
    }
    // Copy back over the records: every one a single bet now.
    stream::THeader singles = header_;
    singles.FsCount = 0;
    singles.ChipTotal = static_cast<std::int32_t>(written);
    if (TStatus r = RestoreFrom(singles, *scratch); !r) return false;
    if (progress) progress->SetPos(header_.RecCount, true);
    return true;
}

bool TChipStream::CombineChips(TProgress* progress) {
    if (header_.RecCount <= 1) return true;
    if (progress) {
        progress->SetInfo("正在准备合成复式，请稍等 ...");
        progress->SetMax(10);
        progress->SetPos(0);
    }
    TArrBinChipF chips = ReadAll();
    const std::int64_t n = static_cast<std::int64_t>(chips.size());
    if (progress) {
        progress->SetInfo("正在将投注结果合成复式，请稍等 ...");
        progress->SetMax(n * kPositionCount);
    }
    std::vector<std::uint8_t> saved(chips.size());
    TCombineIndex index;
    for (int p = 0; p < kPositionCount; ++p) {
        const std::size_t pos = static_cast<std::size_t>(p);
        for (std::size_t i = 0; i < chips.size(); ++i) {
            saved[i] = chips[i][pos];
            chips[i][pos] = kAllCodesMask;
        }
        // Records only move into the index being examined, and every record
        // below it is still where it started; so "an equal record below" is
        // "the first occurrence of this record lies below", which the index answers.
        index.Build(chips);
        std::int64_t a = static_cast<std::int64_t>(chips.size());
        for (std::int64_t cur = a - 1; cur >= 1; --cur) {
            if (progress && cur % 500 == 0) {
                progress->SetPos((p + 1) * n - cur);
                if (progress->Cancelled()) return false;
            }
            const std::size_t c = static_cast<std::size_t>(cur);
            std::int64_t firstEqual = index.FirstOf(chips[c]);
            if (firstEqual >= cur) continue;
            // Merge into the first occurrence: intermediate merges end there too.
            saved[static_cast<std::size_t>(firstEqual)] |= saved[c];
            chips[c] = chips[static_cast<std::size_t>(a - 1)];
            saved[c] = saved[static_cast<std::size_t>(a - 1)];
            --a;
        }
        chips.resize(static_cast<std::size_t>(a));
        saved.resize(static_cast<std::size_t>(a));
        for (std::size_t i = 0; i < chips.size(); ++i)
            chips[i][pos] = saved[i];
    }
    std::int32_t total = header_.ChipTotal;
    header_.FsCount = total - static_cast<std::int32_t>(chips.size());
    Rewrite(chips);
    if (progress) progress->SetPos(n * kPositionCount, true);
    return true;
}

std::string TChipStream::ResultUnion() {
    TBinChip acc{};
    TBinChip block[1024];
    for (std::int64_t first = 0; first < header_.RecCount; first += 1024) {
        std::int64_t got = ReadRange(first, 1024, block);
        if (got == 0) break;
        for (std::int64_t i = 0; i < got; ++i)
            acc = TAChipFunc::ChipOr(acc, block[i]);
    }
    return header_.RecCount > 0 ? TAChipFunc::ChipToCommaText(acc) : std::string();
}

// --- files ------------------------------------------------------------------------------------------

std::int64_t TChipStream::LoadFromFile(const std::string& fileName) {
    error_ = {};
    warning_.clear();
    if (!fs_.Exists(fileName)) return 0;
    std::string ext = FileExtLower(fileName);
    if (ext == ".txt" || ext == ".zc") return LoadTextFile(fileName);
    if (ext == ".jsm") return LoadJsmFile(fileName);
    if (TStatus st = LoadRaw(fileName); !st) {
        error_ = st;
        return 0;
    }
    return header_.ChipTotal;
}

std::int64_t TChipStream::SaveToFile(const std::string& fileName) {
    return SaveFrom(fileName, SourceFor(fileName));
}

std::int64_t TChipStream::SaveRaw(const std::string& fileName) {
    return SaveFrom(fileName, RawSource());
}

std::int64_t TChipStream::SaveTextList(const std::string& fileName) {
    return SaveFrom(fileName, TextSource());
}

std::int64_t TChipStream::SaveFrom(const std::string& fileName, const TChunkSource& source) {
    error_ = {};
    Flush();
    if (TStatus st = fs_.WriteAtomicFrom(fileName, source); !st) {
        error_ = st;
        return -1;
    }
    return header_.RecCount;
}

TChunkSource TChipStream::SourceFor(const std::string& fileName) {
    Flush();
    return FileExtLower(fileName) == ".txt" ? TextSource() : RawSource();
}

// Saves read the records a chunk at a time: memory stays at one chunk
// (64 KB of records) whatever the size of the stream.
TChunkSource TChipStream::RawSource() {
    return [this](const TChunkPut& put) -> TStatus {
        std::string header(stream::kHeaderSize, '\0');
        stream::EncodeHeader(header_, reinterpret_cast<std::uint8_t*>(header.data()));
        if (TStatus st = put(header); !st) return st;
        return ForEachChunk([&put](const TBinChip* chips, std::size_t n) {
            return put(std::string_view(reinterpret_cast<const char*>(chips), n * stream::kRecordSize));
        });
    };
}

TChunkSource TChipStream::TextSource() {
    return [this](const TChunkPut& put) -> TStatus {
        std::string text;
        return ForEachChunk([&](const TBinChip* chips, std::size_t n) {
            text.clear();
            for (std::size_t i = 0; i < n; ++i) {
                text += TAChipFunc::ChipToFsText(chips[i]);
                text += "\r\n";
            }
            return put(Utf8ToGb(text));
        });
    };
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

TStatus TChipStream::SaveTogether(const std::vector<std::pair<TChipStream*, std::string>>& saves, TFileSystem& fs) {
    std::vector<std::pair<std::string, TChunkSource>> files;
    for (const auto& [stream, fileName] : saves)
        files.emplace_back(fileName, stream->SourceFor(fileName));
    return fs.WriteAtomicAll(files);
}

TStatus TChipStream::LoadRaw(const std::string& fileName) {
    std::string bytes;
    if (TStatus st = fs_.ReadAll(fileName, bytes); !st) return st;
    if (bytes.size() < stream::kHeaderSize)
        return TStatus::Error("文件不是投注结果文件（不足 32 字节的文件头）：" + fileName);

    const auto* raw = reinterpret_cast<const std::uint8_t*>(bytes.data());
    stream::THeader h = stream::DecodeHeader(raw);
    // What a header may repair are its counts; a record size other than 8 or
    // a record that is not a set of codes means the file is something else.
    if (h.RecSize != static_cast<std::int32_t>(stream::kRecordSize)) return TStatus::Error(kOpenFailed);
    std::size_t body = bytes.size() - stream::kHeaderSize;
    std::size_t n = body / stream::kRecordSize;
    std::size_t partial = body % stream::kRecordSize;

    TArrBinChipF chips(n);
    if (n > 0) std::memcpy(chips.data(), raw + stream::kHeaderSize, n * stream::kRecordSize);
    for (const TBinChip& c : chips)
        if (!ValidRecord(c)) return TStatus::Error(kOpenFailed);

    // Check the header against the records; repair what disagrees, never drop
    // an intact record.
    const auto [total, nonSingle] = CountRecords(chips);
    if (total > INT32_MAX || n > static_cast<std::size_t>(INT32_MAX)) return TStatus::Error(kTooManyBets);
    std::vector<std::string> repairs;
    if (partial) repairs.push_back("舍弃了文件末尾不完整的记录（" + std::to_string(partial) + " 字节）");
    if (h.RecCount != static_cast<std::int32_t>(n)) {
        repairs.push_back("记录数 " + std::to_string(h.RecCount) + " 改为 " + std::to_string(n));
        h.RecCount = static_cast<std::int32_t>(n);
    }
    if (h.ChipTotal != total) {
        repairs.push_back("总注数 " + std::to_string(h.ChipTotal) + " 改为 " + std::to_string(total));
        h.ChipTotal = static_cast<std::int32_t>(total);
    }
    if ((h.FsCount == 0) != (nonSingle == 0) || h.FsCount < 0) {
        repairs.push_back("复式记录数 " + std::to_string(h.FsCount) + " 改为 " + std::to_string(nonSingle));
        h.FsCount = nonSingle;
    }
    pending_.clear();
    header_ = h;
    Rewrite(chips);
    if (!repairs.empty()) {
        warning_ = "文件头已修复：";
        for (std::size_t i = 0; i < repairs.size(); ++i)
            warning_ += (i ? "；" : "") + repairs[i];
    }
    return error_;
}

TStatus TChipStream::ReadTextLines(const std::string& fileName, std::vector<std::string>& lines) {
    std::string bytes;
    if (TStatus st = fs_.ReadAll(fileName, bytes); !st) return st;
    lines = SplitTextLines(bytes);
    return {};
}

std::int64_t TChipStream::LoadLists(const std::vector<std::string>& singles,
                                    const std::vector<std::string>& compounds) {
    TArrBinChipF chips;
    chips.reserve(singles.size() + compounds.size());
    for (const std::string& s : singles)
        chips.push_back(TAChipFunc::TextToChip(s));
    for (const std::string& s : compounds)
        chips.push_back(TAChipFunc::TextToChip(s));
    // Counts come from the parsed records, so a line that is not a clean
    // single bet cannot make the total lie.
    const TRecordCounts counts = CountRecords(chips);
    if (counts.Total > INT32_MAX || chips.size() > static_cast<std::size_t>(INT32_MAX)) {
        error_ = TStatus::Error(kTooManyBets);
        return 0;
    }
    header_.ChipTotal = static_cast<std::int32_t>(counts.Total);
    header_.FsCount = counts.NonSingle;
    Rewrite(chips);
    return header_.ChipTotal;
}

std::int64_t TChipStream::LoadTextFile(const std::string& fileName) {
    std::vector<std::string> lines;
    if (TStatus st = ReadTextLines(fileName, lines); !st) {
        error_ = st;
        return 0;
    }
    std::vector<std::string> singles, compounds;
    bool blank = true;
    if (!lines.empty() && lines[0].find("彩") != std::string::npos) {
        ReadReportFile(lines, singles, compounds);
        blank = false;
    } else {
        for (const std::string& raw : lines) {
            std::string_view line = TrimView(raw);
            if (line.empty()) continue;
            blank = false;
            if (line.size() < 7) break;
            (line.size() > 8 ? compounds : singles).emplace_back(line);
        }
    }
    // Every line taken must be a bet; a file with text but no bet is not a
    // result file either. An empty file is an empty result.
    bool readable = blank || !singles.empty() || !compounds.empty();
    for (const auto* list : {&singles, &compounds})
        for (const std::string& text : *list)
            readable = readable && TAChipFunc::IsReadableBetText(text);
    if (!readable) {
        error_ = TStatus::Error(kOpenFailed);
        return 0;
    }
    return LoadLists(singles, compounds);
}

int TChipStream::ReadReportFile(const std::vector<std::string>& lines, std::vector<std::string>& singles,
                                std::vector<std::string>& compounds) {
    std::size_t i = 0;
    while (i < lines.size() && lines[i].find(" 1:") == std::string::npos)
        ++i;
    int taken = 0;
    // The last line of a report is its end marker and is not examined.
    for (; i + 1 < lines.size(); ++i) {
        const std::string& line = lines[i];
        for (std::size_t colon = line.find(':'); colon != std::string::npos; colon = line.find(':', colon + 1)) {
            // A piece ends at a double blank within its 500 characters: the
            // search stays inside them, so a long line reads in linear time.
            std::string_view after = std::string_view(line).substr(colon + 1);
            after.remove_prefix(std::min(after.size(), after.find_first_not_of(" \t")));
            after = after.substr(0, 502);
            std::size_t gap = after.find("  ");
            std::string_view piece =
                (gap != std::string_view::npos && gap >= 4) ? after.substr(0, gap) : after.substr(0, 500);
            piece = TrimView(piece);
            if (piece.size() <= 7) continue;
            std::string bet;
            for (char c : piece)
                if (c != '-') bet += c;
            (bet.find('(') != std::string::npos ? compounds : singles).push_back(std::move(bet));
            ++taken;
        }
    }
    return taken;
}

namespace {} // namespace

std::int64_t TChipStream::LoadJsmFile(const std::string& fileName) {
    std::vector<std::string> lines;
    if (TStatus st = ReadTextLines(fileName, lines); !st) {
        error_ = st;
        return 0;
    }
    // Every record must parse to a bet of 8 positions; the stream changes only
    // when the whole file does.
    TArrBinChipF chips;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (it->find('|') == std::string::npos) continue;
        std::vector<std::string> fields = SplitText(*it, "|");
        if (fields.size() < 3 || fields[2].size() <= 6) continue;
        const TBinChip chip = TAChipFunc::TextToChip(TrimView(fields[2]));
        if (!TAChipFunc::CheckFsText(TrimView(fields[2])).empty() || TAChipFunc::ChipCount(chip) == 0) {
            error_ = TStatus::Error(kOpenFailed);
            return 0;
        }
        chips.push_back(chip);
    }
    // Text without a single record is not a media file either.
    bool blank = true;
    for (const std::string& line : lines)
        blank = blank && TrimView(line).empty();
    if (chips.empty() && !blank) {
        error_ = TStatus::Error(kOpenFailed);
        return 0;
    }
    const TRecordCounts counts = CountRecords(chips);
    if (counts.Total > INT32_MAX) {
        error_ = TStatus::Error(kTooManyBets);
        return 0;
    }
    Clear();
    header_.ChipTotal = static_cast<std::int32_t>(counts.Total);
    header_.FsCount = counts.NonSingle;
    Rewrite(chips);
    return header_.ChipTotal;
}

TArrMediaChip TChipStream::LoadMediaChips(const std::string& fileName, TFileSystem& fs) {
    TArrMediaChip out;
    std::string bytes;
    if (!fs.ReadAll(fileName, bytes)) return out;
    std::string ext = FileExtLower(fileName);
    if (ext != ".mdc" && ext != ".jsm") return out;
    std::vector<std::string> lines = SplitTextLines(bytes);
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        std::size_t bar = it->find('|');
        if (bar == std::string::npos) continue;
        TMediaChip m;
        if (ext == ".mdc") {
            m.Media = it->substr(0, bar);
            m.Chip = it->substr(bar + 1, 500);
        } else {
            std::vector<std::string> fields = SplitText(*it, "|");
            if (fields.size() < 3) continue;
            m.Media = fields[1];
            m.Chip = fields[2];
        }
        if (m.Chip.size() > 7) out.push_back(std::move(m));
    }
    return out;
}

} // namespace qdg
