/*
 * Keeps a settings file as a list of UTF-8 lines and edits that list so that unrelated lines,
 * comments and layout survive. Reads find a header by comparing names with ASCII case ignored.
 * They then scan entries up to the section's end, which has two meanings here. IsSectionEnd stops
 * at a blank line or a "[" line and serves ReadString, ReadSection and WriteString. SectionEnd
 * stops only at a "[" line and serves the entry-based methods. Older writers change lines_ and
 * then call SaveIfAuto. ReplaceSection, PutEntry and RemoveEntry build a copy and hand it to
 * Commit, which keeps lines_ unchanged when the save fails.
 */
#include "config/ExtIniFile.h"

#include "core/AChipFunc.h"
#include "core/Encoding.h"
#include "core/TextUtil.h"

namespace qdg {

namespace {

// Only ASCII letters change, so the bytes of multibyte UTF-8 characters in section names pass
// through untouched.
std::string UpperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool StartsWithKey(const std::string& line, std::string_view key) {
    // Exact, case-sensitive match with "=" right after the key: "Name=x" matches "Name", while
    // "Names=x" and "Name =x" do not.
    return line.size() > key.size() && line.compare(0, key.size(), key) == 0 && line[key.size()] == '=';
}

// For the registers: the key of an entry line, blanks around it dropped ("" when the line has no "=").
bool SameEntryKey(const std::string& line, std::string_view key) {
    const std::size_t eq = line.find('=');
    return eq != std::string::npos && TrimView(std::string_view(line).substr(0, eq)) == TrimView(key);
}

} // namespace

TExtIniFile::TExtIniFile(std::string fileName, TFileSystem& fs) : fileName_(std::move(fileName)), fs_(fs) {
    // With no file name nothing is read, the list stays empty and the CRLF, no-BOM defaults stand.
    if (fileName_.empty()) return;
    std::string bytes;
    loadStatus_ = fs_.ReadAll(fileName_, bytes);
    // A missing file is an empty one: its settings are the defaults.
    if (loadStatus_.IsNotFound()) loadStatus_ = {};
    // A read error or an empty file leaves the defaults too; LoadStatus keeps the error.
    if (!loadStatus_ || bytes.empty()) return;

    utf8Bom_ = bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0;
    std::size_t firstLf = bytes.find('\n');
    // Only the first line ending decides: "a\r\nb\n" is written back with CRLF. A file with no LF
    // at all counts as CRLF.
    crlf_ = firstLf == std::string::npos || (firstLf > 0 && bytes[firstLf - 1] == '\r');

    lines_ = SplitLines(FileBytesToUtf8(bytes));
}

long TExtIniFile::FindSection(std::string_view section) const {
    // A header must be exactly "[name]" with no blanks around it. The first matching header wins.
    std::string header = "[" + UpperAscii(section) + "]";
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].size() == header.size() && UpperAscii(lines_[i]) == header) return static_cast<long>(i);
    return -1;
}

std::string TExtIniFile::ReadString(std::string_view section, std::string_view key, std::string_view def) const {
    long h = FindSection(section);
    if (h < 0) return std::string(def);
    // Entries after a blank line inside a section are not seen here. The value is everything after
    // the "=", untrimmed.
    for (std::size_t i = static_cast<std::size_t>(h) + 1; i < lines_.size() && !IsSectionEnd(lines_[i]); ++i)
        if (StartsWithKey(lines_[i], key)) return lines_[i].substr(key.size() + 1);
    return std::string(def);
}

int TExtIniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
    std::int32_t value = def;
    return TryParseInt(ReadString(section, key, ""), value) ? value : def;
}

bool TExtIniFile::ReadBool(std::string_view section, std::string_view key, bool def) {
    // The trimmed text is kept for LastBoolText. Trimming lets the "1 " that WriteBool stores read
    // back as true. Any text other than "1" or "0" gives `def`.
    lastBoolText_ = Trim(ReadString(section, key, ""));
    if (lastBoolText_ == "1") return true;
    if (lastBoolText_ == "0") return false;
    return def;
}

void TExtIniFile::ReadSection(std::string_view section, std::vector<std::string>& keys) const {
    long h = FindSection(section);
    if (h < 0) return;
    for (std::size_t i = static_cast<std::size_t>(h) + 1; i < lines_.size() && !IsSectionEnd(lines_[i]); ++i) {
        std::size_t eq = lines_[i].find('=');
        // A line without "=" still adds an empty string, so `keys` gets one item per scanned line.
        keys.push_back(eq == std::string::npos ? std::string() : lines_[i].substr(0, eq));
    }
}

TStatus TExtIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    std::string entry = std::string(key) + "=" + std::string(value);
    // A missing section is appended at the end of the file, header and entry together.
    long h = lines_.empty() ? -1 : FindSection(section);
    if (h < 0) {
        lines_.push_back("[" + std::string(section) + "]");
        lines_.push_back(std::move(entry));
        return SaveIfAuto();
    }
    std::size_t i = static_cast<std::size_t>(h) + 1;
    for (; i < lines_.size(); ++i) {
        if (StartsWithKey(lines_[i], key)) {
            lines_[i] = std::move(entry);
            return SaveIfAuto();
        }
        if (IsSectionEnd(lines_[i])) break;
    }
    // No matching key: the entry goes where the scan stopped, the blank or header line that ends
    // the section, or the end of the file. It thus follows the section's last contiguous entry.
    lines_.insert(lines_.begin() + static_cast<long>(i), std::move(entry));
    return SaveIfAuto();
}

TStatus TExtIniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    return WriteString(section, key, std::to_string(value));
}

TStatus TExtIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    return WriteString(section, key, value ? "1 " : "0");
}

TStatus TExtIniFile::EraseSection(std::string_view section) {
    long h = FindSection(section);
    if (h < 0) return {};
    auto first = lines_.begin() + h;
    auto last = first + 1;
    // Removes the header and everything up to the next "[" line, blank lines and comments
    // included.
    while (last != lines_.end() && !(!last->empty() && (*last)[0] == '['))
        ++last;
    lines_.erase(first, last);
    return SaveIfAuto();
}

std::size_t TExtIniFile::SectionEnd(long h) const {
    std::size_t i = static_cast<std::size_t>(h) + 1;
    while (i < lines_.size() && !(!lines_[i].empty() && lines_[i][0] == '['))
        ++i;
    return i;
}

void TExtIniFile::ReadEntries(std::string_view section, TEntries& entries) const {
    const long h = FindSection(section);
    if (h < 0) return;
    for (std::size_t i = static_cast<std::size_t>(h) + 1; i < SectionEnd(h); ++i) {
        if (lines_[i].empty()) continue;
        const std::size_t eq = lines_[i].find('=');
        if (eq == std::string::npos) continue;
        // Lines without "=" are skipped. The key is trimmed and the value is kept as written.
        entries.emplace_back(Trim(std::string_view(lines_[i]).substr(0, eq)), lines_[i].substr(eq + 1));
    }
}

TStatus TExtIniFile::ReplaceSection(std::string_view section, const TEntries& entries) {
    std::vector<std::string> block{"[" + std::string(section) + "]"};
    for (const auto& [key, value] : entries)
        block.push_back(key + "=" + value);
    const long h = FindSection(section);
    // The edit works on a copy, so a failed save through Commit leaves lines_ as it was.
    std::vector<std::string> lines = lines_;
    if (h < 0) {
        lines.insert(lines.end(), block.begin(), block.end());
    } else {
        block.front() = lines[static_cast<std::size_t>(h)]; // the header as it was written
        const auto first = lines.begin() + h;
        const auto last = lines.begin() + static_cast<long>(SectionEnd(h));
        // erase returns the position of the removed range, and the new block goes there. Blank
        // lines that preceded the next header are replaced as well.
        lines.insert(lines.erase(first, last), block.begin(), block.end());
    }
    return Commit(std::move(lines));
}

TStatus TExtIniFile::PutEntry(std::string_view section, std::string_view key, std::string_view value) {
    const long h = FindSection(section);
    // A missing section goes through WriteString, which appends and saves directly rather than
    // through Commit.
    if (h < 0) return WriteString(section, key, value);
    std::vector<std::string> lines = lines_;
    const std::string entry = Trim(key) + "=" + std::string(value);
    bool placed = false;
    std::size_t end = SectionEnd(h);
    // The first line with the same trimmed key is replaced and later duplicates are erased. `end`
    // shrinks with each erase so the bound still marks the section's end.
    for (std::size_t i = static_cast<std::size_t>(h) + 1; i < end;) {
        if (!SameEntryKey(lines[i], key)) {
            ++i;
        } else if (!placed) {
            lines[i++] = entry;
            placed = true;
        } else {
            lines.erase(lines.begin() + static_cast<long>(i));
            --end;
        }
    }
    if (!placed) {
        // After the section's last entry, before the blank lines that close it.
        std::size_t at = end;
        while (at > static_cast<std::size_t>(h) + 1 && lines[at - 1].empty())
            --at;
        // No matching key: the entry is inserted at `at`.
        lines.insert(lines.begin() + static_cast<long>(at), entry);
    }
    return Commit(std::move(lines));
}

TStatus TExtIniFile::RemoveEntry(std::string_view section, std::string_view key, bool& found) {
    found = false;
    const long h = FindSection(section);
    if (h < 0) return {};
    std::vector<std::string> lines = lines_;
    std::size_t end = SectionEnd(h);
    // Every line with that key goes, duplicates included.
    for (std::size_t i = static_cast<std::size_t>(h) + 1; i < end;) {
        if (SameEntryKey(lines[i], key)) {
            lines.erase(lines.begin() + static_cast<long>(i));
            --end;
            found = true;
        } else {
            ++i;
        }
    }
    // Nothing removed means nothing written.
    if (!found) return {};
    return Commit(std::move(lines));
}

TStatus TExtIniFile::Commit(std::vector<std::string> lines) {
    // The lines change only when they reached the disk.
    std::swap(lines, lines_);
    // Save serializes lines_, so the new lines must be in place during the save. The second swap
    // restores the old lines on failure.
    if (TStatus st = SaveIfAuto(); !st) {
        std::swap(lines, lines_);
        return st;
    }
    return {};
}

std::string TExtIniFile::Serialize() const {
    std::string text;
    const char* eol = crlf_ ? "\r\n" : "\n";
    for (const std::string& line : lines_) {
        text += line;
        text += eol;
    }
    // A file read with a byte-order mark is written back as UTF-8 with the mark. Any other file is
    // converted to GB18030.
    return utf8Bom_ ? "\xEF\xBB\xBF" + text : Utf8ToGb(text);
}

TStatus TExtIniFile::SaveAs(const std::string& fileName) const {
    return fs_.WriteAtomic(fileName, Serialize());
}

TStatus TExtIniFile::Save() {
    // Without a file name this succeeds without writing anything.
    if (fileName_.empty()) return {};
    return fs_.WriteAtomic(fileName_, Serialize());
}

} // namespace qdg
