/*
 * Runs the online update commands against the data service. Text replies come through GetReply;
 * statement files go through Fetch and FetchAndApply into the download folder and are run on the
 * database; kept files such as plug-ins stay where Fetch put them. TFilesProgress folds the byte
 * progress of several files into one bar, and UpdateOdds mirrors its run into a TUpdateMonitor
 * read from another thread. Per-file failures become problems and the loop goes on, while
 * cancellation and database errors end the command.
 */
#include "net/DataService.h"

#include "core/Encoding.h"
#include "core/FileSystem.h"
#include "core/TextUtil.h"
#include "data/Database.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace qdg {

namespace {

// Errors are ignored: a file that cannot be removed is left behind without failing the command.
void Remove(const std::string& file) {
    std::error_code ec;
    std::filesystem::remove(file, ec);
}

// 0 when the size cannot be read; the apply progress raises it to 1 before dividing.
std::uint64_t FileSize(const std::string& file) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    return ec ? 0 : static_cast<std::uint64_t>(size);
}

// The first bytes of a file, to tell a web page from a script.
bool ReadHead(const std::string& file, std::string& head) {
    // Reads at most 512 bytes; false when the file is empty or cannot be opened, and then the web
    // page check is skipped.
    std::ifstream in(file, std::ios::binary);
    head.assign(512, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return !head.empty();
}

// One progress over several files: each file's bytes move the bar within its share.
class TFilesProgress final : public TProgress {
public:
    // files is clamped to at least 1 so the outer maximum is never zero; each file gets 1000 steps
    // of the outer bar.
    TFilesProgress(TProgress* outer, std::int64_t files) : outer_(outer), files_(std::max<std::int64_t>(files, 1)) {
        if (outer_) outer_->SetMax(files_ * kScale);
    }
    // Resets the file's size, so a file whose size never arrives shows at the start of its share;
    // StartFile with the file count puts the bar at its end.
    void StartFile(std::int64_t index) {
        index_ = index;
        fileMax_ = 0;
        Show(0);
    }
    double Files() const { return static_cast<double>(shown_) / kScale; }
    void SetMax(std::int64_t max) override { fileMax_ = max; }
    void SetInfo(const std::string& info) override {
        if (outer_) outer_->SetInfo(info);
    }
    // Clamps pos to the file's size and scales it into that file's 1000 steps: file index 2, size
    // 400, pos 100 gives 2000 + 250 = 2250, and Files() reports 2.25.
    void SetPos(std::int64_t pos, bool = false) override {
        Show(fileMax_ > 0 ? std::min<std::int64_t>(pos, fileMax_) * kScale / fileMax_ : 0);
    }
    std::int64_t GetPos() const override { return shown_; }
    bool Cancelled() const override { return outer_ && outer_->Cancelled(); }
    std::function<void(double)> OnMove;

private:
    static constexpr std::int64_t kScale = 1000;
    // The one place shown_ changes, so the outer bar, GetPos and OnMove always agree.
    void Show(std::int64_t within) {
        shown_ = index_ * kScale + within;
        if (outer_) outer_->SetPos(shown_);
        if (OnMove) OnMove(Files());
    }
    TProgress* outer_;
    std::int64_t files_;
    std::int64_t index_ = 0;
    std::int64_t fileMax_ = 0;
    std::int64_t shown_ = 0;
};

} // namespace

// Each setter changes data_ and bumps Version under the same lock, so a reader comparing the
// Versions of two Snapshots sees any write between them.
void TUpdateMonitor::SetHint(std::string hint) {
    std::lock_guard lock(mutex_);
    data_.Hint = std::move(hint);
    ++data_.Version;
}

// Replaces all rows; each starts Waiting with no detail, and row indexes follow the order of
// names.
void TUpdateMonitor::SetFiles(std::vector<std::string> names) {
    std::lock_guard lock(mutex_);
    data_.Rows.clear();
    for (std::string& name : names)
        data_.Rows.push_back({std::move(name), TState::Waiting, {}});
    ++data_.Version;
}

void TUpdateMonitor::SetState(std::size_t row, TState state, std::string detail) {
    std::lock_guard lock(mutex_);
    // A row outside the list is ignored without bumping Version.
    if (row >= data_.Rows.size()) return;
    data_.Rows[row].State = state;
    data_.Rows[row].Detail = std::move(detail);
    ++data_.Version;
}

void TUpdateMonitor::SetDownloaded(double files) {
    std::lock_guard lock(mutex_);
    data_.Downloaded = files;
    ++data_.Version;
}

void TUpdateMonitor::SetApplied(double files) {
    std::lock_guard lock(mutex_);
    data_.Applied = files;
    ++data_.Version;
}

// Returns a copy made under the lock, so the reader can use it while the worker goes on writing.
TUpdateMonitor::TSnapshot TUpdateMonitor::Snapshot() const {
    std::lock_guard lock(mutex_);
    return data_;
}

const char* TUpdateMonitor::StateText(TState state) {
    switch (state) {
    case TState::Waiting:
        return "等待";
    case TState::Downloading:
        return "正在下载";
    case TState::Applying:
        return "正在更新";
    case TState::Done:
        return "完成";
    case TState::Failed:
        return "失败";
    case TState::Skipped:
        return "跳过";
    }
    return "";
}

std::string TDataService::TIssueReport::Summary() const {
    // With no problems the message only tells whether any file ran a statement.
    if (Problems.empty()) {
        if (Applied == 0) return "彩票数据更新完毕，但本次未更新任何数据！";
        return "彩票期号及开奖数据更新成功，感谢使用！";
    }
    std::string text = "已更新 " + std::to_string(Applied) + " 个文件";
    if (FailedFiles > 0) text += "，" + std::to_string(FailedFiles) + " 个文件失败";
    text += "：";
    // At most 20 problems are listed, one per line, and the total follows when there are more: 25
    // problems show the first 20 and then the count 25.
    for (std::size_t i = 0; i < Problems.size() && i < 20; ++i)
        text += "\r\n" + Problems[i];
    if (Problems.size() > 20) text += "\r\n……（共 " + std::to_string(Problems.size()) + " 处）";
    return text;
}

std::string DayToYmd(int day) {
    std::string text = TDatabase::FormatDate(day);
    // Strips the dashes from TDatabase::FormatDate's text, giving the form YmdToDay compares
    // against.
    text.erase(std::remove(text.begin(), text.end(), '-'), text.end());
    return text;
}

bool YmdToDay(std::string_view ymd, int& day) {
    const std::string t = Trim(ymd);
    // Only exactly eight digits after trimming go on to ParseDate, rebuilt with dashes after the
    // year and the month.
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
        // Without a readable lastUpdate the day before lastMediaEnd is taken as the last day, so
        // that media end day is fetched again: lastMediaEnd 45000 gives last 44999 and start
        // 45000; with neither, start is today - 89.
        if (!YmdToDay(lastUpdate, last)) last = lastMediaEnd > 0 ? lastMediaEnd - 1 : today - 90;
        // A last day of today or later gives the one-day range of today instead of a start after
        // the end.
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
    // Custom leaves start and end as the caller set them.
    case TUpdateRange::Custom:
        break;
    }
}

TDataService::TDataService(THttpClient& http, std::string base, std::string downloadDir)
    : http_(http), base_(std::move(base)), downloadDir_(std::move(downloadDir)) {
    // Both get a trailing slash so Url and the download paths are made by plain concatenation.
    if (!base_.empty() && base_.back() != '/') base_ += '/';
    if (!downloadDir_.empty() && downloadDir_.back() != '/') downloadDir_ += '/';
}

TStatus TDataService::Fetch(const std::string& url, const std::string& relative, std::string& file, TProgress* progress,
                            THttpReply& reply, bool ownName) {
    file.clear();
    // relative splits at its last slash: "a/b/c.sql" gives folder "a/b" and name "c.sql"; without
    // a slash there is no folder.
    const std::size_t slash = relative.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : relative.substr(0, slash);
    std::string name = slash == std::string::npos ? relative : relative.substr(slash + 1);
    // A file that is applied and removed gets a name no other run uses, so
    // that two updates in one data folder never apply or remove each other's.
    if (ownName) name = "~" + UniqueTag() + "." + name;
    const std::string kept = (folder.empty() ? std::string() : folder + "/") + name;
    int dir = -1;
    // The folder is opened below downloadDir_ with no link followed, the file is written relative
    // to that descriptor, and the descriptor is closed whether or not the download succeeded.
    if (TStatus st = OpenFolderBelow(downloadDir_, folder, dir); !st) return st;
    TStatus st = http_.GetFileAt(url, dir, name, kScriptLimit, progress, &reply);
    ::close(dir);
    // file stays empty after any failure.
    if (st) file = downloadDir_ + kept;
    return st;
}

TStatus TDataService::FetchAndApply(const std::string& url, const std::string& relative, TProgress* progress,
                                    const TApply& apply, TdmLottery::TScriptResult& result) {
    // Reset first so an early return leaves no counts of an earlier run.
    result = TdmLottery::TScriptResult{};
    std::string file;
    THttpReply reply;
    if (TStatus st = Fetch(url, relative, file, progress, reply, true); !st) return st;
    std::string head;
    // A web page in place of the script is removed and refused before apply sees it.
    if (ReadHead(file, head) && IsHtmlReply(head)) {
        Remove(file);
        return TStatus::Format(kHtmlReply);
    }
    // The file is removed after apply whatever it returned, and the status stays success: callers
    // must look at result.Committed.
    result = apply(file, reply.ContentType);
    Remove(file);
    return {};
}

void TDataService::TApplyCounts::Count(const TdmLottery::TScriptResult& applied, const std::string& source) {
    for (const auto& [line, why] : applied.Failed)
        Problems.push_back(source + " 第 " + std::to_string(line) + " 行：" + why);
    Statements += applied.Ran;
    Existing += applied.Existing;
    // A file counts as applied only when at least one statement ran; its failed lines become
    // problems either way.
    if (applied.Ran > 0) ++Applied;
}

TStatus TDataService::GetReply(const std::string& url, TReplyCode code, std::string& text) {
    text.clear();
    std::string bytes;
    THttpReply reply;
    // Text replies are limited to kTextLimit bytes, have no progress and follow redirects.
    if (TStatus st = http_.GetText(url, bytes, kTextLimit, nullptr, TRedirects::Follow, &reply); !st) return st;
    if (IsHtmlReply(bytes)) return TStatus::Format(kHtmlReply);
    if (!DecodeReply(bytes, reply.ContentType, code, text))
        return TStatus::Format("对不起，服务器的答复不是有效的文本（编码错误）。");
    return TStatus();
}

bool TDataService::Reachable() {
    std::string body;
    THttpReply reply;
    (void)http_.GetText(base_, body, 256, nullptr, TRedirects::Refuse, &reply);
    return reply.Status != 0;
}

TNetOptions TDataService::CheckOptions(TNetOptions options) {
    // Each limit is only lowered to its cap, never raised: a configured 3000 ms connect timeout
    // stays 3000.
    options.ConnectTimeoutMs = std::min(options.ConnectTimeoutMs, 5000L);
    options.TextTimeoutMs = std::min(options.TextTimeoutMs, 8000L);
    options.StallSeconds = std::min(options.StallSeconds, 8L);
    return options;
}

TStatus TDataService::CheckUpdate(TUpdateInfo& out) {
    out = TUpdateInfo{};
    std::string reply;
    const TStatus st =
        GetReply(Url(std::string("api/isUpdated.jsp?softid=98&ver=") + kSoftVersion), TReplyCode::Gb18030, reply);
    // Format errors, such as a web page or bad encoding, get the upgrade failure heading; other
    // errors, cancellation among them, pass unchanged.
    if (st.Kind() == TErrorKind::Format) return TStatus::Format("对不起，在线升级失败！\r\n" + st.Message());
    if (!st) return st;
    out = ParseUpdateInfo(reply);
    if (out.Result.empty()) return TStatus::Format("对不起，在线升级失败！\r\n请检查网络连接是否正常，或请稍后再试！");
    return TStatus();
}

TStatus TDataService::DownloadIssues(TdmLottery& dm, TIssueReport& report, TProgress* progress) {
    report = TIssueReport{};
    std::string reply;
    if (TStatus st = GetReply(Url("api/DownIssue.jsp?softid=98&LotID=18"), TReplyCode::Gb18030, reply); !st) return st;
    const std::string trimmed = Trim(reply);
    // A reply starting "[i]" is a message for the user; nothing is downloaded and the command
    // succeeds.
    if (trimmed.starts_with("[i]")) {
        report.Info = PrintableText(trimmed);
        return TStatus();
    }
    const std::vector<std::string> addresses = SplitIssueAddresses(trimmed);
    if (addresses.empty()) return TStatus::Format("对不起，数据更新失败！\r\n请检查网络连接是否正常，或请稍后再试！");
    report.Files = static_cast<int>(addresses.size());
    TFilesProgress files(progress, report.Files);
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        const std::string& address = addresses[i];
        files.StartFile(static_cast<std::int64_t>(i));
        // A file that fails to download or is refused whole is counted in FailedFiles and listed,
        // and the loop moves on to the next address.
        const auto fail = [&](const std::string& why) {
            ++report.FailedFiles;
            report.Problems.push_back(PrintableText(address) + "：" + why);
        };
        TdmLottery::TScriptResult applied;
        const TStatus st = FetchAndApply(
            address, "down.sql", &files,
            [&dm](const std::string& file, std::string_view type) { return ApplyDataFile(dm, file, type); }, applied);
        if (!st) {
            // Cancellation ends the command; any other download error fails only this file.
            if (st.Kind() == TErrorKind::Cancelled) return st;
            fail(st.Message());
            continue;
        }
        if (!applied.Committed) {
            // The database itself refused: every later file would too.
            if (applied.Committed.Kind() == TErrorKind::Database) return applied.Committed;
            fail(applied.Committed.Message());
            continue;
        }
        report.Count(applied, PrintableText(address));
    }
    files.StartFile(report.Files);
    return TStatus();
}

TStatus TDataService::RunScript(TdmLottery& dm, const std::string& path, TdmLottery::TScriptResult& result,
                                TProgress* progress) {
    result = TdmLottery::TScriptResult{};
    if (TStatus st = FetchAndApply(
            Url(path), "team.sql", progress,
            [&dm](const std::string& file, std::string_view type) { return ApplyScriptFile(dm, file, type); }, result);
        !st)
        return st;
    // A download failure returns first; otherwise the status is whether the script was committed.
    return result.Committed;
}

TStatus TDataService::UpdateOdds(TdmLottery& dm, int start, int end, const TAcceptPlugin& acceptPlugin,
                                 TOddsReport& report, TProgress* progress, TUpdateMonitor* monitor) {
    report = TOddsReport{};
    if (monitor) monitor->SetHint("正在下载数据更新列表 ...");
    std::string reply;
    // The range is widened by five days each side: start 45000 and end 45003 ask for days 44995 to
    // 45008, written as yyyymmdd.
    const std::string url = Url("api/Update.jsp?softid=98&LotID=18&UpdateStartDate=" + DayToYmd(start - 5) +
                                "&UpdateEndDate=" + DayToYmd(end + 5));
    if (TStatus st = GetReply(url, TReplyCode::Gb18030, reply); !st) return st;
    const std::string trimmed = Trim(reply);
    // A reply beginning "[e" in either case is the service's error, kept in report.Error and
    // returned as the status; anything else not starting "<?xml" counts as a failed connection.
    if (StartsWithNoCase(trimmed, "[e")) {
        report.Error = PrintableText(trimmed);
        return TStatus::Format(report.Error);
    }
    if (!trimmed.starts_with("<?xml")) return TStatus::Format(kConnectFailed);
    std::vector<TUpdateRecord> records;
    if (TStatus st = ParseUpdateList(trimmed, records); !st) return st;
    // Every path is checked before anything is downloaded.
    std::vector<std::string> names;
    for (TUpdateRecord& r : records) {
        std::string local;
        // One path that ConfinePath refuses ends the whole update before any download, with no
        // rows shown.
        if (TStatus st = ConfinePath(downloadDir_, r.LocalPath, local); !st) return st;
        // names keeps the trimmed relative path, used for display and as Fetch's relative path,
        // while LocalPath becomes the full path below the download folder.
        names.push_back(Trim(r.LocalPath));
        r.LocalPath = local;
    }
    report.Records = records;
    if (monitor) monitor->SetFiles(names);
    TFilesProgress files(progress, static_cast<std::int64_t>(records.size()));
    if (monitor) files.OnMove = [monitor](double done) { monitor->SetDownloaded(done); };
    const std::string count = std::to_string(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const TUpdateRecord& r = records[i];
        const std::string what = names[i] + "（" + std::to_string(i + 1) + "/" + count + "）";
        files.StartFile(static_cast<std::int64_t>(i));
        // Cancellation is checked before each file starts.
        if (files.Cancelled()) return TStatus::Cancelled("下载已取消。");
        // Records the problem on the row and moves the applied bar past this file, so the bar
        // still reaches the end when files are skipped or fail.
        const auto problem = [&](TUpdateMonitor::TState state, const std::string& why) {
            report.Problems.push_back(PrintableText(r.Url) + "：" + why);
            if (monitor) {
                monitor->SetState(i, state, why);
                monitor->SetApplied(static_cast<double>(i) + 1); // dealt with, if not applied
            }
        };
        // DataType 2 is a plug-in: refused unless its URL is https, then skipped unless
        // acceptPlugin exists and agrees.
        if (r.DataType == 2 && !IsHttpsUrl(r.Url)) {
            problem(TUpdateMonitor::TState::Skipped, "过滤插件只能通过 https 下载，已拒绝");
            continue;
        }
        if (r.DataType == 2 && !(acceptPlugin && acceptPlugin(r))) {
            problem(TUpdateMonitor::TState::Skipped, "过滤插件未下载（需要用户确认）");
            continue;
        }
        if (monitor) {
            monitor->SetState(i, TUpdateMonitor::TState::Downloading);
            monitor->SetHint("正在下载 " + what + " ...");
        }
        // Kept files are fetched under their listed name, neither run nor removed; a plug-in's
        // path also goes into report.Plugins.
        if (r.DataType != 1) { // kept as it came: a plug-in, or a file of a kind not run here
            std::string file;
            THttpReply fetched;
            if (TStatus st = Fetch(r.Url, names[i], file, &files, fetched); !st) {
                if (st.Kind() == TErrorKind::Cancelled) return st;
                problem(TUpdateMonitor::TState::Failed, st.Message());
                continue;
            }
            if (r.DataType == 2) report.Plugins.push_back(file);
            if (monitor) monitor->SetState(i, TUpdateMonitor::TState::Done);
            if (monitor) monitor->SetApplied(static_cast<double>(i) + 1);
            continue;
        }
        // Runs inside FetchAndApply after the download, so the row turns to Applying only once the
        // file is there.
        const auto apply = [&](const std::string& file, std::string_view type) {
            if (monitor) {
                monitor->SetState(i, TUpdateMonitor::TState::Applying);
                monitor->SetHint("正在更新 " + what + " ...");
            }
            // At least 1 so the fraction never divides by zero, and the fraction is capped at 1:
            // row 3 with 150 of 300 bytes read shows 3.5.
            const std::uint64_t size = std::max<std::uint64_t>(FileSize(file), 1);
            const auto onBytes = [&](std::uint64_t read) {
                if (monitor)
                    monitor->SetApplied(static_cast<double>(i) + std::min(1.0, static_cast<double>(read) / size));
            };
            return ApplyDataFile(dm, file, type, onBytes);
        };
        TdmLottery::TScriptResult applied;
        if (TStatus st = FetchAndApply(r.Url, names[i], &files, apply, applied); !st) {
            if (st.Kind() == TErrorKind::Cancelled) return st;
            problem(TUpdateMonitor::TState::Failed, st.Message());
            continue;
        }
        // A database error ends the update with the row failed and the hint showing why; any other
        // commit failure skips only this file.
        if (applied.Committed.Kind() == TErrorKind::Database) {
            problem(TUpdateMonitor::TState::Failed, applied.Committed.Message());
            if (monitor) monitor->SetHint("数据更新失败：" + applied.Committed.Message());
            return applied.Committed;
        }
        if (!applied.Committed) {
            problem(TUpdateMonitor::TState::Failed, applied.Committed.Message());
            continue;
        }
        report.Count(applied, PrintableText(r.Url));
        // A committed file with failed lines is marked Failed with the count of those lines.
        if (monitor)
            monitor->SetState(i, applied.Failed.empty() ? TUpdateMonitor::TState::Done : TUpdateMonitor::TState::Failed,
                              applied.Failed.empty() ? std::string()
                                                     : std::to_string(applied.Failed.size()) + " 行失败");
        if (monitor) monitor->SetApplied(static_cast<double>(i) + 1);
    }
    // After the loop both bars stand at the full file count and the hint tells whether any file
    // had a problem.
    files.StartFile(static_cast<std::int64_t>(records.size()));
    if (monitor) {
        monitor->SetApplied(static_cast<double>(records.size()));
        monitor->SetHint(report.Problems.empty() ? "数据更新完毕。" : "数据更新完毕，有文件未能更新。");
    }
    return TStatus();
}

TStatus TDataService::News(std::string& text) {
    text.clear();
    std::string reply;
    if (TStatus st = GetReply(Url(kNewsPath), TReplyCode::Gb18030, reply); !st) return st;
    text = PrintableText(Trim(reply));
    return TStatus();
}

} // namespace qdg
