#pragma once

#include "core/Progress.h"
#include "core/Status.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace qdg {

class TSettingsBase;

// What a failed transfer tells the user, with the cause after a blank line.
inline constexpr const char* kConnectFailed = "网络连接失败，请确认您的计算机已经接入互联网或稍后再试！\r\n\r\n"
                                              "如果您使用代理服务器连接，请在[系统设置]里设置代理服务器信息！\r\n"
                                              "如果您通过局域网连接，请与局域网管理员联系确保数据下载权限！\r\n"
                                              "如果您安装了防火墙软件，请关闭后重试！";

// Where the technical words of a failure (libcurl's own line) start in a
// message: a window shows them only under "详细信息", a terminal prints them.
inline constexpr const char* kDetailsMarker = "\r\n\r\n详细信息：";
// The host (and port) of an address, without user name or path, as a message shows it.
std::string AddressHost(std::string_view url);

// How requests reach the network.
struct TNetOptions {
    // System: the environment's http_proxy, https_proxy and no_proxy (as
    // libcurl reads them); Manual: the settings' host and port; None: direct.
    enum class TProxy { System, Manual, None };
    TProxy Proxy = TProxy::System;
    std::string ProxyHost;
    std::string ProxyPort;
    long ConnectTimeoutMs = 15000;
    // A transfer slower than one byte a second for this long is given up.
    long StallSeconds = 30;
    // Texts (replies, lists, purchase requests) must be whole within this
    // time, however slowly they trickle.
    long TextTimeoutMs = 60000;
    // Files must come at least this fast, averaged over FloorSeconds.
    long FileFloorBytesPerSecond = 10240;
    long FloorSeconds = 30;
    int MaxRedirects = 5;
    // Certificate checks; only tests of a local https service turn them off.
    bool VerifyPeer = true;

    // The proxy choice of the settings window ("rdbUseProxy", "rdbUseSysProxy", "rdbNotUseProxy").
    static TNetOptions FromSettings(TSettingsBase& ini);
    // The libcurl proxy text ("host:port"), empty for System; false when a
    // manual proxy has no host or a port that is not 1-65535.
    bool ProxyText(std::string& out) const;
};

// Size caps of replies.
inline constexpr std::uint64_t kTextLimit = 1u << 20;    // texts and lists
inline constexpr std::uint64_t kScriptLimit = 64u << 20; // statement scripts

// Whether a request follows the service's redirects. Followed, each hop is
// checked again: never from https down to http, and from plain http on this
// machine only to this machine or to https.
enum class TRedirects { Follow, Refuse };

// What came back besides the body, for callers that act on more than success.
struct THttpReply {
    long Status = 0;          // the HTTP status of the last hop (0 when none came)
    bool RequestSent = false; // the request's bytes reached the service: after a failure, it may have acted
    std::string ContentType;  // "" when none came or it named none
};

// HTTP and HTTPS requests through libcurl: replies capped, a body shorter
// than announced refused, texts limited in time and files by a floor rate.
// No proxy is used for this machine's addresses. Progress shows the bytes;
// its cancel flag (or `Cancel()` from another thread) stops the transfer.
// A tag no other download of this or another process uses at the same time
// (the process, a counter and random bits, 16 hex digits).
std::string UniqueTag();
// What a download adds to a file's name for its scratch file; a name longer
// than the file system allows with it is refused before anything is fetched.
inline constexpr std::size_t kScratchExtra = 1 + 16 + 6; // ".", the tag, ".part~"
inline constexpr std::size_t kMaxDownloadName = 255 - kScratchExtra;

class THttpClient {
public:
    explicit THttpClient(TNetOptions options = {});

    // The body of a GET, at most `limit` bytes.
    TStatus GetText(const std::string& url, std::string& body, std::uint64_t limit = kTextLimit,
                    TProgress* progress = nullptr, TRedirects redirects = TRedirects::Follow,
                    THttpReply* reply = nullptr);
    // A GET into `file`: written to a scratch file beside it and renamed over
    // it only when whole; nothing is left behind on failure.
    TStatus GetFile(const std::string& url, const std::string& file, std::uint64_t limit = kScriptLimit,
                    TProgress* progress = nullptr, THttpReply* reply = nullptr);
    // The same into `name` of the open folder `dirFd`. The scratch file has a
    // name of its own (`name`, a unique tag, ".part~"), is created anew
    // (never opened through a link) and renamed over `name`, so that a link
    // planted at either name never has its target written and two downloads
    // at once never touch each other's scratch file.
    TStatus GetFileAt(const std::string& url, int dirFd, const std::string& name, std::uint64_t limit = kScriptLimit,
                      TProgress* progress = nullptr, THttpReply* reply = nullptr);
    // A form POST ("application/x-www-form-urlencoded", values escaped); it
    // follows no redirect: a signed request goes to its address or nowhere.
    TStatus PostForm(const std::string& url, const std::vector<std::pair<std::string, std::string>>& fields,
                     std::string& body, std::uint64_t limit = kTextLimit, THttpReply* reply = nullptr);

    // Safe from any thread: the running transfer stops at its next step, and
    // every later one at once until ResetCancel().
    void Cancel() { cancelled_ = true; }
    void ResetCancel() { cancelled_ = false; }

private:
    struct TSink;
    TStatus Perform(const std::string& url, TSink& sink, TProgress* progress, const std::string* postBody,
                    TRedirects redirects, THttpReply* reply);
    TStatus PerformOnce(const std::string& url, TSink& sink, TProgress* progress, const std::string* postBody,
                        long timeoutMs, std::string& redirect, THttpReply& reply);

    TNetOptions options_;
    std::atomic<bool> cancelled_{false};
};

// Whether a redirect from `first` (the address asked for), through `seenHttps`
// (an earlier hop was https), may go to `next`.
bool RedirectAllowed(const std::string& first, bool seenHttps, const std::string& next);

// The charset a Content-Type names, lower-case ("" when none).
std::string ContentCharset(std::string_view contentType);

// The code page a reply is read in when its Content-Type names none.
enum class TReplyCode { Utf8, Gb18030 };
// Whether the reply's charset says GB18030 (or GB2312, GBK): the bytes
// are read in it whatever they look like.
bool DeclaresGb(std::string_view contentType);
// Whether it must be read in GB18030: declared so, or by its fallback when
// UTF-8 is not declared and the bytes are no valid UTF-8 (`validUtf8`).
bool ReadAsGb(std::string_view contentType, TReplyCode fallback, bool validUtf8);
// A reply's bytes as UTF-8 text: without a leading byte-order mark, decoded
// by the charset its Content-Type names, else by `fallback` — though a GB18030
// reply that is valid UTF-8 is taken as UTF-8. False (and `out` empty) when
// the bytes are not text in that code page.
bool DecodeReply(std::string_view bytes, std::string_view contentType, TReplyCode fallback, std::string& out);

// A text escaped for a URL query (RFC 3986 unreserved characters kept).
std::string UrlEscape(std::string_view text);
// "http://" or "https://" at the start (either case).
bool IsHttpUrl(std::string_view url);
bool IsHttpsUrl(std::string_view url);
// The host of an http(s) address is 127.0.0.1, ::1 or localhost.
bool IsLoopbackUrl(std::string_view url);

} // namespace qdg
