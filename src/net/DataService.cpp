#include "net/DataService.h"

#include "core/Encoding.h"
#include "core/FileSystem.h"
#include "core/TextUtil.h"
#include "data/Database.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <pugixml.hpp>

namespace qdg {

namespace {

// A reply that is a web page, not the data asked for (a portal or an error page).
bool IsHtml(std::string_view text) {
    const std::string_view t = TrimView(text);
    return StartsWithNoCase(t, "<!doctype html") || StartsWithNoCase(t, "<html");
}

void Remove(const std::string& file) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
}

// A downloaded statement file is refused whole when its bytes are not UTF-8
// or its last line has no end (a cut transfer would run half a statement).
TStatus CheckStatementFile(TLineReader& file, const std::string& name) {
    if (!file.IsOpen()) return TStatus::NotFound("对不起，无法打开数据文件：" + name);
    if (!file.EndsWithLineEnd())
        return TStatus::Format("对不起，数据文件的最后一行不完整（可能下载中断），未执行：" + name);
    std::string line;
    while (file.Next(line))
        if (!IsValidUtf8(line)) return TStatus::Format("对不起，数据文件不是有效的 UTF-8 文本，未执行：" + name);
    file.Rewind();
    return TStatus();
}

TdmLottery::TScriptResult ApplyStatements(TdmLottery& dm, const std::string& fileName, bool dataCase) {
    TLineReader file(fileName);
    if (TStatus st = CheckStatementFile(file, fileName); !st) {
        TdmLottery::TScriptResult refused;
        refused.Committed = st;
        return refused;
    }
    return dm.RunScriptLines([&](std::string& line) {
        if (!file.Next(line)) return false;
        if (dataCase && !TrimView(line).empty()) line = DataStatement(line);
        return true;
    });
}

} // namespace

std::map<std::string, std::string> ReplyEntries(std::string_view reply) {
    std::string text(reply);
    std::replace(text.begin(), text.end(), ';', '\n');
    std::map<std::string, std::string> entries;
    for (const std::string& line : SplitLines(text))
        if (const std::size_t eq = line.find('='); eq != std::string::npos)
            entries[Trim(line.substr(0, eq))] = Trim(line.substr(eq + 1));
    return entries;
}

TUpdateInfo ParseUpdateInfo(std::string_view reply) {
    std::map<std::string, std::string> entries = ReplyEntries(reply);
    return {entries["result"], entries["ver"], entries["url"], entries["msg"]};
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
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) return TStatus::Format(std::string("对不起，更新列表格式错误：") + parsed.description());
    const pugi::xml_node rows = doc.child("DATAPACKET").child("ROWDATA");
    if (!rows) return TStatus::Format("对不起，更新列表格式错误：没有数据记录（ROWDATA）。");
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

TStatus ConfinePath(const std::string& folder, std::string_view localPath, std::string& out) {
    out.clear();
    const std::string path = Trim(localPath);
    const auto refuse = [&](const char* why) {
        return TStatus::Format("对不起，更新列表中的文件路径“" + path + "”" + why + "，已拒绝。");
    };
    if (path.empty()) return refuse("为空");
    if (path.find('\\') != std::string::npos || path.find(':') != std::string::npos) return refuse("含有盘符或反斜杠");
    if (path[0] == '/') return refuse("是绝对路径");
    if (path.find('\0') != std::string::npos) return refuse("含有非法字符");
    std::filesystem::path p(path);
    for (const auto& part : p)
        if (part == ".." || part == ".") return refuse("含有“..”");
    if (!p.has_filename()) return refuse("不是文件");
    out = folder + path;
    return TStatus();
}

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

TdmLottery::TScriptResult ApplyDataFile(TdmLottery& dm, const std::string& fileName) {
    return ApplyStatements(dm, fileName, true);
}

TdmLottery::TScriptResult ApplyScriptFile(TdmLottery& dm, const std::string& fileName) {
    return ApplyStatements(dm, fileName, false);
}

std::string DayToYmd(int day) {
    std::string text = TDatabase::FormatDate(day);
    text.erase(std::remove(text.begin(), text.end(), '-'), text.end());
    return text;
}

bool YmdToDay(std::string_view ymd, int& day) {
    const std::string t = Trim(ymd);
    if (t.size() != 8 || t.find_first_not_of("0123456789") != std::string::npos) return false;
    double d = 0;
    if (!TDatabase::ParseDate(t.substr(0, 4) + "-" + t.substr(4, 2) + "-" + t.substr(6, 2), d)) return false;
    day = static_cast<int>(d);
    return DayToYmd(day) == t; // "20250230" is no date
}

void UpdateRangeDates(TUpdateRange range, int today, const std::string& lastUpdate, int lastMediaEnd, int& start,
                      int& end) {
    switch (range) {
    case TUpdateRange::Smart: {
        int last = 0;
        if (!YmdToDay(lastUpdate, last)) last = lastMediaEnd > 0 ? lastMediaEnd - 1 : today - 90;
        start = last >= today ? today : last + 1;
        end = today;
        break;
    }
    case TUpdateRange::Today:
        start = end = today;
        break;
    case TUpdateRange::Week:
        start = today - 7;
        end = today;
        break;
    case TUpdateRange::Month:
        start = today - 30;
        end = today;
        break;
    case TUpdateRange::Custom:
        break;
    }
}

TDataService::TDataService(THttpClient& http, std::string base, std::string downloadDir)
    : http_(http), base_(std::move(base)), downloadDir_(std::move(downloadDir)) {
    if (!base_.empty() && base_.back() != '/') base_ += '/';
    if (!downloadDir_.empty() && downloadDir_.back() != '/') downloadDir_ += '/';
}

TStatus TDataService::Fetch(const std::string& url, const std::string& name, std::string& file, TProgress* progress) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(downloadDir_ + name).parent_path(), ec);
    file = downloadDir_ + name;
    return http_.GetFile(url, file, kScriptLimit, progress);
}

TStatus TDataService::CheckUpdate(TUpdateInfo& out) {
    out = TUpdateInfo{};
    std::string reply;
    if (TStatus st = http_.GetText(Url(std::string("api/isUpdated.jsp?softid=98&ver=") + kSoftVersion), reply); !st)
        return st;
    if (IsHtml(reply)) return TStatus::Format("对不起，在线升级失败！\r\n服务器返回了网页而不是升级信息。");
    out = ParseUpdateInfo(reply);
    if (out.Result.empty()) return TStatus::Format("对不起，在线升级失败！\r\n请检查网络连接是否正常，或请稍后再试！");
    return TStatus();
}

TStatus TDataService::DownloadIssues(TdmLottery& dm, TIssueReport& report, TProgress* progress) {
    report = TIssueReport{};
    std::string reply;
    if (TStatus st = http_.GetText(Url("api/DownIssue.jsp?softid=98&LotID=18"), reply); !st) return st;
    const std::string trimmed = Trim(reply);
    if (trimmed.starts_with("[i]")) {
        report.Info = trimmed;
        return TStatus();
    }
    const std::vector<std::string> addresses = SplitIssueAddresses(trimmed);
    if (addresses.empty()) return TStatus::Format("对不起，数据更新失败！\r\n请检查网络连接是否正常，或请稍后再试！");
    report.Files = static_cast<int>(addresses.size());
    for (const std::string& address : addresses) {
        std::string file;
        TStatus st = Fetch(address, "~down.sql", file, progress);
        if (!st) {
            if (st.Kind() == TErrorKind::Cancelled) return st;
            report.Problems.push_back(address + "：" + st.Message());
            continue;
        }
        const TdmLottery::TScriptResult applied = ApplyDataFile(dm, file);
        Remove(file);
        if (!applied.Committed) {
            report.Problems.push_back(address + "：" + applied.Committed.Message());
            continue;
        }
        for (const auto& [line, why] : applied.Failed)
            report.Problems.push_back(address + " 第 " + std::to_string(line) + " 行：" + why);
        report.Statements += applied.Ran;
        if (applied.Ran > 0) ++report.Applied;
    }
    return TStatus();
}

TStatus TDataService::RunScript(TdmLottery& dm, const std::string& path, TdmLottery::TScriptResult& result,
                                TProgress* progress) {
    result = TdmLottery::TScriptResult{};
    std::string file;
    if (TStatus st = Fetch(Url(path), "~team.sql", file, progress); !st) return st;
    std::string head;
    if (TFileSystem::Real().ReadAll(file, head) && IsHtml(head.substr(0, 512))) {
        Remove(file);
        return TStatus::Format("对不起，服务器返回了网页而不是数据脚本，未执行。");
    }
    result = ApplyScriptFile(dm, file);
    Remove(file);
    return result.Committed;
}

TStatus TDataService::UpdateOdds(TdmLottery& dm, int start, int end, const TAcceptPlugin& acceptPlugin,
                                 TOddsReport& report, TProgress* download, TProgress* apply) {
    report = TOddsReport{};
    std::string reply;
    const std::string url = Url("api/Update.jsp?softid=98&LotID=18&UpdateStartDate=" + DayToYmd(start - 5) +
                                "&UpdateEndDate=" + DayToYmd(end + 5));
    if (TStatus st = http_.GetText(url, reply); !st) return st;
    const std::string trimmed = Trim(reply);
    if (StartsWithNoCase(trimmed, "[e")) {
        report.Error = trimmed;
        return TStatus::Format(trimmed);
    }
    if (!trimmed.starts_with("<?xml")) return TStatus::Format(kConnectFailed);
    std::vector<TUpdateRecord> records;
    if (TStatus st = ParseUpdateList(trimmed, records); !st) return st;
    // Every path is checked before anything is downloaded.
    for (TUpdateRecord& r : records) {
        std::string local;
        if (TStatus st = ConfinePath(downloadDir_, r.LocalPath, local); !st) return st;
        r.LocalPath = local;
    }
    report.Records = records;
    if (download) download->SetMax(static_cast<std::int64_t>(records.size()));
    if (apply) apply->SetMax(static_cast<std::int64_t>(records.size()));
    for (std::size_t i = 0; i < records.size(); ++i) {
        const TUpdateRecord& r = records[i];
        if (download) {
            if (download->Cancelled()) return TStatus::Cancelled("下载已取消。");
            download->SetPos(static_cast<std::int64_t>(i) + 1);
        }
        if (r.DataType == 2 && !IsHttpsUrl(r.Url)) {
            report.Problems.push_back(r.Url + "：过滤插件只能通过 https 下载，已拒绝");
            continue;
        }
        if (r.DataType == 2 && !(acceptPlugin && acceptPlugin(r))) {
            report.Problems.push_back(r.Url + "：过滤插件未下载（需要用户确认）");
            continue;
        }
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(r.LocalPath).parent_path(), ec);
        TStatus st = http_.GetFile(r.Url, r.LocalPath, kScriptLimit, nullptr);
        if (!st) {
            if (st.Kind() == TErrorKind::Cancelled) return st;
            report.Problems.push_back(r.Url + "：" + st.Message());
            continue;
        }
        if (apply) apply->SetPos(static_cast<std::int64_t>(i) + 1);
        if (r.DataType == 1) {
            const TdmLottery::TScriptResult applied = ApplyDataFile(dm, r.LocalPath);
            Remove(r.LocalPath);
            if (!applied.Committed) {
                report.Problems.push_back(r.Url + "：" + applied.Committed.Message());
                continue;
            }
            for (const auto& [line, why] : applied.Failed)
                report.Problems.push_back(r.Url + " 第 " + std::to_string(line) + " 行：" + why);
            report.Statements += applied.Ran;
            if (applied.Ran > 0) ++report.Applied;
        } else if (r.DataType == 2) {
            report.Plugins.push_back(r.LocalPath);
        }
    }
    return TStatus();
}

TStatus TDataService::News(std::string& text) {
    text.clear();
    std::string reply;
    if (TStatus st = http_.GetText(Url(kNewsPath), reply); !st) return st;
    if (!IsValidUtf8(reply) || IsHtml(reply)) return TStatus::Format("news is not a UTF-8 text");
    text = Trim(reply);
    return TStatus();
}

} // namespace qdg
