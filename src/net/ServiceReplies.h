#pragma once

#include "core/Status.h"
#include "data/DataModule.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qdg {

// The data service's replies as the program reads them, and the statement
// files it serves as they are run.

// The "key=value" entries of a reply, separated by ";" or line breaks, keys
// and values trimmed. `duplicate` (when given) tells whether a key came twice
// (compared without case), which a reply must never do.
std::map<std::string, std::string> ReplyEntries(std::string_view reply, bool* duplicate = nullptr);

// The update check's reply: "key=value" entries separated by ";" or line breaks.
struct TUpdateInfo {
    std::string Result, Ver, Url, Msg;
};
TUpdateInfo ParseUpdateInfo(std::string_view reply);

// The addresses of an issue download reply ("<br>" or ";" between them),
// each trimmed; empty when the reply does not start with "http".
std::vector<std::string> SplitIssueAddresses(std::string_view reply);

// One record of the update list.
struct TUpdateRecord {
    int DataType = 0; // 1 statement file, 2 filter plug-in
    std::string Url;
    std::string LocalPath;
};
// The records of the update list (the XML data packet: ROWDATA/ROW
// attributes); refused when it is not one. Records without an address are left out.
TStatus ParseUpdateList(std::string_view xml, std::vector<TUpdateRecord>& out);

// A line of a data statement file as it is run: trimmed, every "flid" (any
// case) read as LotIssue and every ASCII letter upper-cased.
std::string DataStatement(std::string_view line);

// Applies a data statement file (UTF-8, one statement per line) in one
// transaction; failing lines are skipped and listed, rows already present
// counted apart. Refused whole, with nothing changed, when it is not text in
// its code page or its last line is cut (no line end). `contentType` is the
// reply's, whose charset wins; `onBytes` hears the bytes read so far.
TdmLottery::TScriptResult ApplyDataFile(TdmLottery& dm, const std::string& fileName, std::string_view contentType = {},
                                        const std::function<void(std::uint64_t)>& onBytes = {});
// A game-rule or match script, the same way but without the case change; it
// comes in GB18030 unless it is valid UTF-8 or its charset says otherwise.
TdmLottery::TScriptResult ApplyScriptFile(TdmLottery& dm, const std::string& fileName,
                                          std::string_view contentType = {});

// A reply that is a web page, not the data asked for (a portal, a maintenance or error page).
bool IsHtmlReply(std::string_view text);
inline constexpr const char* kHtmlReply =
    "对不起，服务器返回了一个网页，而不是所要的数据：数据服务可能正忙（正在维护），或服务器地址有误。\r\n"
    "请稍后再试，或在[系统设置]中检查数据服务的地址。";

} // namespace qdg
