#pragma once

#include "core/Progress.h"
#include "core/Status.h"
#include "data/DataModule.h"
#include "net/DownloadFolder.h"
#include "net/Http.h"
#include "net/ServiceReplies.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace qdg {

// The data service: its request paths, its replies as the program reads
// them, and the commands of the menu "在线更新(&U)" without their windows.

inline constexpr const char* kSoftVersion = "1.05";
inline constexpr const char* kRuleScriptPath = "data/qdg/LotRule8.sql";
inline constexpr const char* kMatchScriptPath = "data/zc/match.sql";
inline constexpr const char* kNewsPath = "api/news.txt";
// What the commands say when the connection check finds no network.
inline constexpr const char* kOffline = "网络忙或计算机未联网，请稍后再试！";
inline constexpr const char* kAskGoOnOffline =
    "连接失败，请确认接入互联网或稍后再试！\r\n如果您使用代理服务器连接，请在[系统设置]里设置代理服务器信息！\r\n\r\n"
    "需要继续执行吗？";

// How an odds and media update goes, written by the worker and read by a
// window: the files as soon as the list is known, each file's state, both
// bars in files (fractions while a file is on its way), and what runs now.
class TUpdateMonitor {
public:
    enum class TState { Waiting, Downloading, Applying, Done, Failed, Skipped };
    struct TRow {
        std::string Name; // below the download folder
        TState State = TState::Waiting;
        std::string Detail;
    };
    struct TSnapshot {
        std::vector<TRow> Rows;
        double Downloaded = 0; // files
        double Applied = 0;    // files
        std::string Hint;
        int Version = 0; // changes with every write
    };
    void SetHint(std::string hint);
    void SetFiles(std::vector<std::string> names);
    void SetState(std::size_t row, TState state, std::string detail = {});
    void SetDownloaded(double files);
    void SetApplied(double files);
    TSnapshot Snapshot() const;
    static const char* StateText(TState state);

private:
    mutable std::mutex mutex_;
    TSnapshot data_;
};

// The date range choices of the odds and media update.
enum class TUpdateRange { Smart, Today, Week, Month, Custom };
// Day numbers (whole days since 1899-12-30). Smart: the day after
// `lastUpdate` ("yyyymmdd"), or after the day before `lastMediaEnd` (a day
// number, 0 when none), or today - 90; never after today.
void UpdateRangeDates(TUpdateRange range, int today, const std::string& lastUpdate, int lastMediaEnd, int& start,
                      int& end);
std::string DayToYmd(int day);
// False for anything but eight digits of a real date.
bool YmdToDay(std::string_view ymd, int& day);

// The service at `base` (ending in "/"); downloads go to `downloadDir`.
class TDataService {
public:
    TDataService(THttpClient& http, std::string base, std::string downloadDir);

    const std::string& Base() const { return base_; }
    std::string Url(std::string_view path) const { return base_ + std::string(path); }

    // The connection check before an online command: one short GET of the
    // service's address (a few bytes read at most, no redirect followed).
    // Any HTTP answer, whatever its status, means the network works; false
    // when none came (no route, no name, refused, too slow, cancelled).
    bool Reachable();
    // The client options for that check: the same proxy, seconds instead of a minute.
    static TNetOptions CheckOptions(TNetOptions options);

    // "软件在线升级": the reply read; an empty or unreadable reply is refused.
    TStatus CheckUpdate(TUpdateInfo& out);

    // What the downloads of statement files counted, the same for each of them.
    struct TApplyCounts {
        int Applied = 0;                   // files of which a statement ran
        int Statements = 0;                // statements that ran
        int Existing = 0;                  // rows that were already stored
        std::vector<std::string> Problems; // files and lines that failed, with why
        // Counts a file from `source` that was run: its statements, and each failed line as a problem.
        void Count(const TdmLottery::TScriptResult& applied, const std::string& source);
    };

    // "期号开奖数据下载".
    struct TIssueReport : TApplyCounts {
        std::string Info;    // a "[i]" reply, shown as it is
        int Files = 0;       // statement files listed
        int FailedFiles = 0; // files not downloaded or refused whole
        // What the user is told at the end: success only when nothing failed.
        std::string Summary() const;
    };
    TStatus DownloadIssues(TdmLottery& dm, TIssueReport& report, TProgress* progress = nullptr);

    // "彩票玩法更新" and "联赛对阵比分下载": the script downloaded and applied.
    TStatus RunScript(TdmLottery& dm, const std::string& path, TdmLottery::TScriptResult& result,
                      TProgress* progress = nullptr);

    // "赔率及媒体数据更新" from `start` to `end` (day numbers; five days more
    // each side are asked for).
    struct TOddsReport : TApplyCounts {
        std::string Error;                  // a "[e" reply
        std::vector<TUpdateRecord> Records; // with their confined local paths
        std::vector<std::string> Plugins;   // downloaded plug-in files (not registered here)
    };
    // A plug-in record is downloaded (https only) when `acceptPlugin` agrees
    // to it (asked with the record: the file and its source); otherwise, and
    // without `acceptPlugin`, it is listed and skipped.
    using TAcceptPlugin = std::function<bool(const TUpdateRecord& record)>;
    // `progress` shows the bytes of all files and can cancel; `monitor` follows each file.
    TStatus UpdateOdds(TdmLottery& dm, int start, int end, const TAcceptPlugin& acceptPlugin, TOddsReport& report,
                       TProgress* progress = nullptr, TUpdateMonitor* monitor = nullptr);

    // The news line's text; empty when the service has none.
    TStatus News(std::string& text);

private:
    // A download into `relative` below the download folder (no link followed
    // on the way); with `ownName` under a name of this run's own in that folder.
    TStatus Fetch(const std::string& url, const std::string& relative, std::string& file, TProgress* progress,
                  THttpReply& reply, bool ownName = false);
    // A statement file of the service, the one way the three downloads take
    // it: fetched (as Fetch, under a name of this run's own), refused when the
    // reply is a web page, run by `apply` and removed. The status is the
    // download's; what ran is in `result`.
    using TApply = std::function<TdmLottery::TScriptResult(const std::string& file, std::string_view contentType)>;
    TStatus FetchAndApply(const std::string& url, const std::string& relative, TProgress* progress, const TApply& apply,
                          TdmLottery::TScriptResult& result);
    // A text reply, decoded (see DecodeReply).
    TStatus GetReply(const std::string& url, TReplyCode code, std::string& text);

    THttpClient& http_;
    std::string base_;
    std::string downloadDir_;
};

} // namespace qdg
