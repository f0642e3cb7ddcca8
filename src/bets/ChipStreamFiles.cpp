#include "bets/ChipStream.h"

#include "bets/CombineIndex.h"
#include "core/AChipFunc.h"
#include "core/ChipExpand.h"
#include "core/Encoding.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <numeric>

// Reading and writing the result files: raw streams, text lists, reports and
// media files.
namespace qdg {

namespace {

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

TStatus TChipStream::LoadFromFile(const std::string& fileName) {
    warning_.clear();
    if (!fs_.Exists(fileName)) return TStatus::NotFound("文件不存在：" + fileName);
    std::string ext = FileExtLower(fileName);
    if (ext == ".txt" || ext == ".zc") return LoadTextFile(fileName);
    if (ext == ".jsm") return LoadJsmFile(fileName);
    return LoadRaw(fileName);
}

TStatus TChipStream::SaveToFile(const std::string& fileName) {
    return SaveFrom(fileName, SourceFor(fileName));
}

TStatus TChipStream::SaveRaw(const std::string& fileName) {
    return SaveFrom(fileName, RawSource());
}

TStatus TChipStream::SaveTextList(const std::string& fileName) {
    return SaveFrom(fileName, TextSource());
}

TStatus TChipStream::SaveFrom(const std::string& fileName, const TChunkSource& source) {
    if (TStatus st = Flush(); !st) return st;
    return fs_.WriteAtomicFrom(fileName, source);
}

TChunkSource TChipStream::SourceFor(const std::string& fileName) {
    return FileExtLower(fileName) == ".txt" ? TextSource() : RawSource();
}

// Saves read the records a chunk at a time: memory stays at one chunk
// (64 KB of records) whatever the size of the stream.
TChunkSource TChipStream::RawSource() {
    return [this](const TChunkPut& put) -> TStatus {
        if (TStatus st = Flush(); !st) return st;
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

TStatus TChipStream::SaveTogether(const std::vector<std::pair<TChipStream*, std::string>>& saves, TFileSystem& fs) {
    std::vector<std::pair<std::string, TChunkSource>> files;
    for (const auto& [stream, fileName] : saves)
        files.emplace_back(fileName, stream->SourceFor(fileName));
    return fs.WriteAtomicAll(files);
}

TStatus TChipStream::LoadRaw(const std::string& fileName) {
    std::string bytes;
    if (TStatus st = fs_.ReadAll(fileName, bytes); !st) return st;
    if (bytes.empty()) return TStatus::Format("文件是空的：" + fileName);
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
    header_ = h;
    if (TStatus st = Rewrite(chips); !st) return st;
    if (!repairs.empty()) {
        warning_ = "文件头已修复：";
        for (std::size_t i = 0; i < repairs.size(); ++i)
            warning_ += (i ? "；" : "") + repairs[i];
    }
    return {};
}

TStatus TChipStream::ReadTextLines(const std::string& fileName, std::vector<std::string>& lines) {
    std::string bytes;
    if (TStatus st = fs_.ReadAll(fileName, bytes); !st) return st;
    lines = SplitTextLines(bytes);
    return {};
}

TStatus TChipStream::LoadLists(const std::vector<std::string>& singles, const std::vector<std::string>& compounds) {
    TArrBinChipF chips;
    chips.reserve(singles.size() + compounds.size());
    for (const std::string& s : singles)
        chips.push_back(TAChipFunc::TextToChip(s));
    for (const std::string& s : compounds)
        chips.push_back(TAChipFunc::TextToChip(s));
    // Counts come from the parsed records, so a line that is not a clean
    // single bet cannot make the total lie.
    const TRecordCounts counts = CountRecords(chips);
    if (counts.Total > INT32_MAX || chips.size() > static_cast<std::size_t>(INT32_MAX))
        return TStatus::Error(kTooManyBets);
    header_.ChipTotal = static_cast<std::int32_t>(counts.Total);
    header_.FsCount = counts.NonSingle;
    return Rewrite(chips);
}

TStatus TChipStream::LoadTextFile(const std::string& fileName) {
    std::vector<std::string> lines;
    if (TStatus st = ReadTextLines(fileName, lines); !st) return st;
    std::vector<std::string> singles, compounds;
    bool blank = true;
    if (!lines.empty() && lines[0].find("彩") != std::string::npos) {
        ReadReportFile(lines, singles, compounds);
        blank = false;
    } else {
        for (std::size_t n = 0; n < lines.size(); ++n) {
            std::string_view line = TrimView(lines[n]);
            if (line.empty()) continue;
            blank = false;
            // A line that is no bet refuses the file, named with its number; it never
            // ends it (the bets after it used to be dropped without a word).
            if (!TAChipFunc::IsReadableBetText(line)) {
                std::size_t cut = 0;
                for (int chars = 0; cut < line.size() && chars < 30; ++chars)
                    cut += Utf8CharLength(line, cut);
                std::string shown = PrintableText(line.substr(0, cut));
                if (cut < line.size()) shown += "…";
                return TStatus::Format(std::string(kOpenFailed) + "\r\n第 " + std::to_string(n + 1) + " 行“" + shown +
                                       "”不是投注。");
            }
            (line.size() > 8 ? compounds : singles).emplace_back(line);
        }
    }
    // Every line taken must be a bet; a file with text but no bet is not a
    // result file either. An empty file is an empty result.
    bool readable = blank || !singles.empty() || !compounds.empty();
    for (const auto* list : {&singles, &compounds})
        for (const std::string& text : *list)
            readable = readable && TAChipFunc::IsReadableBetText(text);
    if (!readable) return TStatus::Format(kOpenFailed);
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

TStatus TChipStream::LoadJsmFile(const std::string& fileName) {
    std::vector<std::string> lines;
    if (TStatus st = ReadTextLines(fileName, lines); !st) return st;
    // Every record must parse to a bet of 8 positions; the stream changes only
    // when the whole file does.
    TArrBinChipF chips;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (it->find('|') == std::string::npos) continue;
        std::vector<std::string> fields = SplitText(*it, "|");
        if (fields.size() < 3 || fields[2].size() <= 6) continue;
        const TBinChip chip = TAChipFunc::TextToChip(TrimView(fields[2]));
        if (!TAChipFunc::CheckFsText(TrimView(fields[2])).empty() || TAChipFunc::ChipCount(chip) == 0)
            return TStatus::Format(kOpenFailed);
        chips.push_back(chip);
    }
    // Text without a single record is not a media file either.
    bool blank = true;
    for (const std::string& line : lines)
        blank = blank && TrimView(line).empty();
    if (chips.empty() && !blank) return TStatus::Format(kOpenFailed);
    const TRecordCounts counts = CountRecords(chips);
    if (counts.Total > INT32_MAX) return TStatus::Error(kTooManyBets);
    InitHeader();
    header_.ChipTotal = static_cast<std::int32_t>(counts.Total);
    header_.FsCount = counts.NonSingle;
    return Rewrite(chips);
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
