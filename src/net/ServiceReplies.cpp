/*
 * Reads the service's plain-text and XML replies and runs downloaded statement files into the
 * database. Key=value replies go through ReplyEntries, the update list through pugixml, and issue
 * address lists are split on ';' and "<br>". ApplyDataFile and ApplyScriptFile share
 * ApplyStatements. It has CheckStatementFile validate the whole file and settle its code page,
 * then feeds the lines one at a time to RunScriptLines under a size budget.
 */
#include "net/ServiceReplies.h"

#include "core/Encoding.h"
#include "core/TextFiles.h"
#include "core/TextUtil.h"
#include "net/Http.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <pugixml.hpp>

namespace qdg {

namespace {

// An unreadable size counts as 0, which leaves only the fixed 8 MB in the budget.
std::uint64_t FileSize(const std::string& file) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    return ec ? 0 : static_cast<std::uint64_t>(size);
}

// How the lines of a downloaded statement file are read.
enum class TLineCode { Utf8, Gb18030 };

// A downloaded statement file is refused whole when its bytes are not text
// in its code page or its last line has no end (a cut transfer would run half
// a statement). The code page: the reply's charset, else `fallback`, where a
// GB18030 file that is valid UTF-8 throughout is read as UTF-8.
TStatus CheckStatementFile(TLineReader& file, const std::string& name, std::string_view contentType,
                           TReplyCode fallback, TLineCode& code) {
    if (!file.IsOpen()) return TStatus::NotFound("对不起，无法打开数据文件：" + name);
    if (!file.EndsWithLineEnd())
        return TStatus::Format("对不起，数据文件的最后一行不完整（可能下载中断），未执行：" + name);
    bool utf8 = true, gb = true;
    std::string line;
    // Stops reading early once both code pages have failed; Rewind then lets ApplyStatements read
    // from the first line.
    while (file.Next(line) && (utf8 || gb)) {
        utf8 = utf8 && IsValidUtf8(line);
        gb = gb && IsValidGb18030(line);
    }
    file.Rewind();
    // The UTF-8 verdict for the whole file decides the fallback case, so a single non-UTF-8 line
    // makes a Gb18030 fallback read every line as GB18030.
    if (ReadAsGb(contentType, fallback, utf8)) {
        if (!gb) return TStatus::Format("对不起，数据文件不是有效的 GB18030 文本，未执行：" + name);
        code = TLineCode::Gb18030;
        return TStatus();
    }
    if (!utf8) return TStatus::Format("对不起，数据文件不是有效的 UTF-8 文本，未执行：" + name);
    code = TLineCode::Utf8;
    return TStatus();
}

TdmLottery::TScriptResult ApplyStatements(TdmLottery& dm, const std::string& fileName, bool dataCase,
                                          std::string_view contentType, TReplyCode fallback,
                                          const std::function<void(std::uint64_t)>& onBytes) {
    TLineReader file(fileName);
    TLineCode code = TLineCode::Utf8;
    if (TStatus st = CheckStatementFile(file, fileName, contentType, fallback, code); !st) {
        TdmLottery::TScriptResult refused;
        refused.Committed = st;
        return refused;
    }
    std::uint64_t read = 0;
    // The database may grow with the file, not beyond: four times its size and some room.
    const std::uint64_t budget = FileSize(fileName) * 4 + (8u << 20);
    return dm.RunScriptLines(
        [&](std::string& line) {
            if (!file.Next(line)) return false;
            read += line.size() + 1;
            // onBytes is called about once per 4096 bytes: when read moves from 4090 to 4100 on a
            // 9-byte line, 4100 & 0xFFF is 4, which is below 10, so the call happens.
            if (onBytes && (read & 0xFFF) < line.size() + 1) onBytes(read);
            if (code == TLineCode::Gb18030) line = GbToUtf8(line);
            // Blank lines reach the database unchanged; only data files are rewritten by
            // DataStatement.
            if (dataCase && !TrimView(line).empty()) line = DataStatement(line);
            return true;
        },
        budget);
}

} // namespace

bool IsHtmlReply(std::string_view text) {
    const std::string_view t = TrimView(StripBom(text));
    return StartsWithNoCase(t, "<!doctype html") || StartsWithNoCase(t, "<html") || StartsWithNoCase(t, "<head") ||
           StartsWithNoCase(t, "<body");
}

// ';' counts as a line break, and lines without '=' are skipped. A repeated key keeps its last
// value; duplicates are detected case-insensitively, but map keys keep their case.
std::map<std::string, std::string> ReplyEntries(std::string_view reply, bool* duplicate) {
    std::string text(StripBom(reply));
    std::replace(text.begin(), text.end(), ';', '\n');
    std::map<std::string, std::string> entries;
    std::map<std::string, int> seen;
    if (duplicate) *duplicate = false;
    for (const std::string& line : SplitLines(text))
        if (const std::size_t eq = line.find('='); eq != std::string::npos) {
            const std::string key = Trim(line.substr(0, eq));
            if (duplicate && ++seen[AsciiLower(key)] > 1) *duplicate = true;
            entries[key] = Trim(line.substr(eq + 1));
        }
    return entries;
}

// Missing keys come back as empty strings.
TUpdateInfo ParseUpdateInfo(std::string_view reply) {
    std::map<std::string, std::string> entries = ReplyEntries(reply);
    return {PrintableText(entries["result"]), PrintableText(entries["ver"]), PrintableText(entries["url"]),
            PrintableText(entries["msg"])};
}

std::vector<std::string> SplitIssueAddresses(std::string_view reply) {
    std::vector<std::string> out;
    std::string text = Trim(reply);
    if (!StartsWithNoCase(text, "http")) return out;
    for (std::size_t at = 0; (at = text.find("<br>", at)) != std::string::npos;)
        text.replace(at, 4, ";");
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find(';', start);
        std::string address = Trim(std::string_view(text).substr(start, end - start));
        if (!address.empty()) out.push_back(std::move(address));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

TStatus ParseUpdateList(std::string_view xml, std::vector<TUpdateRecord>& out) {
    out.clear();
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) return TStatus::Format(std::string("对不起，更新列表格式错误：") + parsed.description());
    const pugi::xml_node rows = doc.child("DATAPACKET").child("ROWDATA");
    if (!rows) return TStatus::Format("对不起，更新列表格式错误：没有数据记录（ROWDATA）。");
    // A row whose DataType does not parse gets 0, and a row with no UpdateURL is dropped.
    for (const pugi::xml_node row : rows.children("ROW")) {
        TUpdateRecord r;
        std::int32_t type = 0;
        if (!TryParseInt(Trim(row.attribute("DataType").value()), type)) type = 0;
        r.DataType = type;
        r.Url = Trim(row.attribute("UpdateURL").value());
        r.LocalPath = Trim(row.attribute("LocalPath").value());
        if (!r.Url.empty()) out.push_back(std::move(r));
    }
    return TStatus();
}

// For example, "select flid from t" becomes "SELECT LOTISSUE FROM T". The at += 8 step resumes
// after each replacement, so it is never scanned again.
std::string DataStatement(std::string_view line) {
    std::string s = AsciiLower(Trim(line));
    for (std::size_t at = 0; (at = s.find("flid", at)) != std::string::npos;) {
        s.replace(at, 4, "lotissue");
        at += 8;
    }
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

TdmLottery::TScriptResult ApplyDataFile(TdmLottery& dm, const std::string& fileName, std::string_view contentType,
                                        const std::function<void(std::uint64_t)>& onBytes) {
    // Data files fall back to UTF-8 and are rewritten by DataStatement; script files (below) fall
    // back to GB18030 and run unchanged without progress.
    return ApplyStatements(dm, fileName, true, contentType, TReplyCode::Utf8, onBytes);
}

TdmLottery::TScriptResult ApplyScriptFile(TdmLottery& dm, const std::string& fileName, std::string_view contentType) {
    return ApplyStatements(dm, fileName, false, contentType, TReplyCode::Gb18030, {});
}

} // namespace qdg
