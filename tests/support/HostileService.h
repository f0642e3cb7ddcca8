#pragma once

// What a hostile or broken service sends, and how a test sees that a refusal
// changed nothing: the database's rows and the folder's files before and after.
#include "core/Encoding.h"
#include "data/DataModule.h"
#include "support/TestHttpServer.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace qdg::test {

// A redirect to `to`.
inline THttpReply Redirect(int status, const std::string& to) {
    return THttpReply{status, "", "text/html", {{"Location", to}}};
}

// The body at `bytesPerSecond`, one byte at a time.
inline THttpReply Trickle(std::string body, int bytesPerSecond) {
    THttpReply reply{200, std::move(body)};
    reply.ChunkSize = 1;
    reply.ChunkDelayMs = 1000 / bytesPerSecond;
    return reply;
}

// A text in the system code page, its Content-Type naming no charset.
inline THttpReply GbText(const std::string& utf8) {
    return THttpReply{200, Utf8ToGb(utf8), "text/plain"};
}

inline std::string WithBom(const std::string& text) {
    return "\xEF\xBB\xBF" + text;
}

// A maintenance page instead of the reply.
inline THttpReply MaintenancePage() {
    return THttpReply{200, "<!DOCTYPE html><html><body>系统维护中</body></html>", "text/html; charset=utf-8"};
}

// Statements that spin forever, eat memory or fill the disk.
inline constexpr const char* kSpinForever = "SELECT COUNT(*) FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT "
                                            "x+1 FROM c) SELECT x FROM c)";
inline constexpr const char* kInsertSpinning =
    "INSERT INTO FL_Issue (LotIssue) WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT x FROM c";
inline constexpr const char* kPrintfBomb =
    "INSERT INTO FL_Issue (LotIssue, Memo) VALUES ('2099001', printf('%.*c', 900000000, 'x'))";
inline constexpr const char* kZeroblobBomb =
    "INSERT INTO FL_Issue (LotIssue, Memo) VALUES ('2099002', zeroblob(300000000))";

// Every row of every table, as text, for a before/after comparison.
inline std::string DatabaseState(TdmLottery& dm) {
    std::ostringstream out;
    for (const auto& table : dm.QueryList("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
        const std::string name = TdmLottery::ValueText(table[0]);
        out << "[" << name << "]\n";
        for (const auto& row : dm.QueryList("SELECT * FROM \"" + name + "\" ORDER BY rowid")) {
            for (const TDbValue& v : row)
                out << TdmLottery::ValueText(v) << "\t";
            out << "\n";
        }
    }
    return out.str();
}

// Every entry below `root` with its bytes (a link as "-> target").
inline std::map<std::string, std::string> FolderState(const std::string& root) {
    std::map<std::string, std::string> state;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().lexically_relative(root).string();
        if (it->is_symlink()) {
            state[name] = "-> " + std::filesystem::read_symlink(it->path()).string();
        } else if (it->is_regular_file()) {
            std::ifstream in(it->path(), std::ios::binary);
            state[name] = std::string(std::istreambuf_iterator<char>(in), {});
        } else {
            state[name] = "<dir>";
        }
    }
    return state;
}

} // namespace qdg::test
