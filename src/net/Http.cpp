/*
 * Sends HTTP and HTTPS requests through libcurl and turns their replies into bodies, files and
 * messages for the user. Each public request fills a TSink (a string or an open file, plus a byte
 * cap) and hands it to Perform. Perform runs PerformOnce once per hop with libcurl's own redirect
 * following off, checks each Location before taking it, and spends one deadline over all hops for
 * texts. PerformOnce builds a fresh handle for each hop, lets TSink::Write take the body and
 * OnProgress report or cancel, then maps libcurl's code and the HTTP status to a TStatus. The
 * cancelled_ flag is set by Cancel from any thread and read by OnProgress at every progress step.
 */
#include "net/Http.h"

#include "core/SettingsBase.h"
#include "core/TextUtil.h"

#include "core/Encoding.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <curl/curl.h>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <unistd.h>

namespace qdg {

namespace {

// The cause of a failed transfer in the user's words, with the address tried.
std::string FailureCause(CURLcode rc, const std::string& url) {
    // Messages name only the host, without scheme, user part or path; only a malformed address
    // shows the whole URL, made printable.
    const std::string host = AddressHost(url);
    switch (rc) {
    case CURLE_COULDNT_CONNECT:
        return "无法连接到服务器 " + host + "：连接被拒绝（服务器没有运行，或地址、端口有误）。";
    case CURLE_COULDNT_RESOLVE_HOST:
        return "找不到服务器 " + host + "：名称无法解析（请检查网络连接和[系统设置]中的服务器地址）。";
    case CURLE_COULDNT_RESOLVE_PROXY:
        return "找不到代理服务器：名称无法解析（请检查[系统设置]中的代理服务器）。";
    case CURLE_OPERATION_TIMEDOUT:
        return "服务器 " + host + " 答复过慢，已放弃。";
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
        return "与服务器 " + host + " 的连接中途断开。";
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_HTTP2:
        return "服务器 " + host + " 的答复无法识别。";
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        return "服务器地址有误：" + PrintableText(url);
    default:
        return "连接服务器 " + host + " 失败。";
    }
}

// curl_global_init must run once per process before any handle exists; call_once makes concurrent
// first clients wait for that single run instead of repeating it.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Whole mebibytes print as a count of MB, anything else as a plain byte count: 64 << 20 gives "64
// MB", and 1000 gives 1000 with the byte unit.
std::string Limit(std::uint64_t bytes) {
    return bytes % (1u << 20) == 0 ? std::to_string(bytes >> 20) + " MB" : std::to_string(bytes) + " 字节";
}

} // namespace

// Letters, digits and -_.~ are kept, and every other byte becomes % plus two upper-case hex
// digits, so UTF-8 text is escaped byte by byte: "a b&c" becomes "a%20b%26c".
std::string UrlEscape(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

bool IsHttpUrl(std::string_view url) {
    return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

bool IsHttpsUrl(std::string_view url) {
    return StartsWithNoCase(url, "https://");
}

bool IsLoopbackUrl(std::string_view url) {
    if (!IsHttpUrl(url)) return false;
    std::string_view rest = url.substr(url.find("//") + 2);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos) return false; // no user part
    std::string host(rest);
    if (!host.empty() && host[0] == '[') {
        host = host.substr(1, host.find(']') - 1);
    } else if (const std::size_t colon = host.rfind(':'); colon != std::string::npos) {
        host.resize(colon);
    }
    host = AsciiLower(host);
    return host == "127.0.0.1" || host == "localhost" || host == "::1";
}

// A manual proxy wins when its option is set. Otherwise the system proxy applies, which is also
// the default when the key is missing, and None applies only when both are off. Host and port are
// trimmed here and checked only later, by ProxyText.
TNetOptions TNetOptions::FromSettings(TSettingsBase& ini) {
    TNetOptions o;
    if (ini.ReadBool("SYSTEM", "rdbUseProxy", false)) {
        o.Proxy = TProxy::Manual;
        o.ProxyHost = Trim(ini.ReadString("SYSTEM", "edtProxyIP", ""));
        o.ProxyPort = Trim(ini.ReadString("SYSTEM", "edtProxyPort", ""));
    } else if (ini.ReadBool("SYSTEM", "rdbUseSysProxy", true)) {
        o.Proxy = TProxy::System;
    } else {
        o.Proxy = TProxy::None;
    }
    return o;
}

// Only Manual produces text. The host must be non-empty with no space, slash or @, and the port
// must parse as 1-65535: host "proxy" with port "8080" gives "proxy:8080", and port "0" gives
// false.
bool TNetOptions::ProxyText(std::string& out) const {
    out.clear();
    if (Proxy != TProxy::Manual) return true;
    std::int32_t port = 0;
    if (ProxyHost.empty() || ProxyHost.find_first_of(" /@") != std::string::npos || !TryParseInt(ProxyPort, port) ||
        port < 1 || port > 65535)
        return false;
    out = ProxyHost + ":" + std::to_string(port);
    return true;
}

// Holds one request's body sink: Text for a string, else File. Limit caps Received over all hops.
// Over and WriteFailed tell PerformOnce why Write stopped the transfer, since libcurl itself
// reports only a write error.
struct THttpClient::TSink {
    std::string* Text = nullptr;
    std::FILE* File = nullptr;
    std::uint64_t Limit = 0;
    std::uint64_t Received = 0;
    bool Over = false;
    bool WriteFailed = false;
    CURL* Handle = nullptr;

    static std::size_t Write(char* data, std::size_t size, std::size_t count, void* self) {
        auto* sink = static_cast<TSink*>(self);
        const std::size_t n = size * count;
        // The body of a redirect is nobody's data.
        long status = 0;
        curl_easy_getinfo(sink->Handle, CURLINFO_RESPONSE_CODE, &status);
        if (status >= 300 && status < 400) return n;
        // The check comes before counting, so a chunk that would cross the cap is dropped whole.
        // Returning fewer bytes than were given makes libcurl abort the transfer.
        if (sink->Received + n > sink->Limit) {
            sink->Over = true;
            return 0; // stops the transfer
        }
        sink->Received += n;
        if (sink->Text) {
            sink->Text->append(data, n);
        } else if (std::fwrite(data, 1, n, sink->File) != n) {
            sink->WriteFailed = true;
            return 0;
        }
        return n;
    }
};

namespace {

// Lives for one hop. ShownMax remembers the last total passed to SetMax, so an unchanged total is
// not set again at every callback.
struct TProgressState {
    TProgress* Progress;
    const std::atomic<bool>* Cancelled;
    std::int64_t ShownMax = -1;
};

// A nonzero return aborts the transfer with CURLE_ABORTED_BY_CALLBACK, which PerformOnce reports
// as cancelled. The client's flag is checked even when no progress object was given.
int OnProgress(void* self, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* state = static_cast<TProgressState*>(self);
    if (*state->Cancelled) return 1;
    if (!state->Progress) return 0;
    if (state->Progress->Cancelled()) return 1;
    if (total > 0 && total != state->ShownMax) {
        state->ShownMax = total;
        state->Progress->SetMax(total);
    }
    if (now > 0) state->Progress->SetPos(now);
    return 0;
}

using TClock = std::chrono::steady_clock;

} // namespace

bool RedirectAllowed(const std::string& first, bool seenHttps, const std::string& next) {
    if (IsHttpsUrl(next)) return true;
    if (!IsHttpUrl(next)) return false;
    if (seenHttps || IsHttpsUrl(first)) return false; // never down to plain http
    // Plain http that began on this machine stays on it.
    return !IsLoopbackUrl(first) || IsLoopbackUrl(next);
}

// Searches the lower-cased text for "charset=", cuts at the next ';', trims, and drops a leading
// quote together with the last character: text/html; Charset="GBK" gives "gbk".
std::string ContentCharset(std::string_view contentType) {
    const std::string lower = AsciiLower(contentType);
    const std::size_t at = lower.find("charset=");
    if (at == std::string::npos) return {};
    std::string value = lower.substr(at + 8);
    value = value.substr(0, value.find(';'));
    value = Trim(value);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')) value = value.substr(1, value.size() - 2);
    return value;
}

bool DeclaresGb(std::string_view contentType) {
    const std::string charset = ContentCharset(contentType);
    return charset == "gb2312" || charset == "gbk" || charset == "gb18030" || charset == "x-gbk";
}

// A declared GB charset always wins and a declared UTF-8 always rules GB out. With no charset or
// some other one, GB applies only under a Gb18030 fallback and only to bytes that are not valid
// UTF-8.
bool ReadAsGb(std::string_view contentType, TReplyCode fallback, bool validUtf8) {
    if (DeclaresGb(contentType)) return true;
    // Any other charset (a server's ISO-8859-1 default) says nothing about these bytes.
    const std::string charset = ContentCharset(contentType);
    const bool utf8Declared = charset == "utf-8" || charset == "utf8";
    return !utf8Declared && fallback == TReplyCode::Gb18030 && !validUtf8;
}

// The BOM is stripped before validation, so the check and the returned text see the same bytes.
// Bytes that do not validate give false rather than replacement characters.
bool DecodeReply(std::string_view bytes, std::string_view contentType, TReplyCode fallback, std::string& out) {
    out.clear();
    const std::string_view text = StripBom(bytes);
    if (ReadAsGb(contentType, fallback, IsValidUtf8(text))) {
        if (!IsValidGb18030(text)) return false;
        out = GbToUtf8(text);
        return true;
    }
    if (!IsValidUtf8(text)) return false;
    out = std::string(text);
    return true;
}

THttpClient::THttpClient(TNetOptions options) : options_(std::move(options)) {
    GlobalInit();
}

TStatus THttpClient::Perform(const std::string& url, TSink& sink, TProgress* progress, const std::string* postBody,
                             TRedirects redirects, THttpReply* reply) {
    // facts is reset here, so a reused THttpReply never keeps a status from an earlier request;
    // RequestSent then accumulates over the hops.
    THttpReply own;
    THttpReply& facts = reply ? *reply : own;
    facts = THttpReply{};
    if (!IsHttpUrl(url)) return TStatus::Format("对不起，“" + url + "”不是 http 或 https 地址！");
    // Texts have a deadline over every hop; files only their floor rate.
    const bool text = sink.Text != nullptr;
    // The deadline is fixed once, before the first hop. Each hop gets only the time left, so a
    // chain of slow redirects cannot take a full TextTimeoutMs each.
    const TClock::time_point deadline = TClock::now() + std::chrono::milliseconds(options_.TextTimeoutMs);
    std::string current = url;
    bool seenHttps = IsHttpsUrl(url);
    for (int hop = 0;; ++hop) {
        long timeoutMs = 0;
        if (text) {
            timeoutMs = static_cast<long>(
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - TClock::now()).count());
            if (timeoutMs <= 0)
                return TStatus::Error(std::string(kConnectFailed) + "\r\n\r\n服务器在限定时间内没有答复完毕。");
        }
        std::string redirect;
        if (TStatus st = PerformOnce(current, sink, progress, postBody, timeoutMs, redirect, facts); !st) return st;
        if (redirect.empty()) return TStatus();
        if (redirects == TRedirects::Refuse)
            return TStatus::Error("对不起，服务器要求把请求转到“" + redirect + "”，程序没有跟随（这类请求不转向）。");
        // Each redirect is checked against the address first asked for, not the current hop, so
        // plain http that started on loopback stays on loopback over the whole chain.
        if (!RedirectAllowed(url, seenHttps, redirect))
            return TStatus::Error("对不起，服务器把下载转到了不允许的地址“" + redirect + "”，已放弃下载！");
        // With MaxRedirects at 5, redirects from hops 0 to 4 are followed, and a sixth redirect
        // (at hop 5) fails here.
        if (hop + 1 > options_.MaxRedirects) return TStatus::Error("对不起，服务器的转向次数过多，下载失败！");
        seenHttps = seenHttps || IsHttpsUrl(redirect);
        current = redirect;
    }
}

TStatus THttpClient::PerformOnce(const std::string& url, TSink& sink, TProgress* progress, const std::string* postBody,
                                 long timeoutMs, std::string& redirect, THttpReply& reply) {
    redirect.clear();
    std::string proxy;
    // The proxy setting is checked before any handle exists, so a bad manual proxy fails as a
    // format error without touching the network.
    if (!options_.ProxyText(proxy))
        return TStatus::Format(std::string(kConnectFailed) + "\r\n\r\n代理服务器的地址或端口设置有误。");
    // Each hop gets a fresh handle, freed by the unique_ptr on every return. sink.Handle points at
    // it so that Write can read this hop's status.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) return TStatus::Error("cannot start a transfer");
    CURL* h = curl.get();
    sink.Handle = h;
    // libcurl writes its detailed failure text here. The buffer starts zero-filled, so an empty
    // first byte means nothing was written and curl_easy_strerror is used instead.
    char error[CURL_ERROR_SIZE] = {};
    TProgressState state{progress, &cancelled_};
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_USERAGENT, "qdg/1.05");
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed by Perform, one checked hop at a time.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, options_.ConnectTimeoutMs);
    // Texts get the time left before the deadline plus a stall rule of one byte a second. Files
    // get no total timeout, only the floor rate, which is raised to at least 1 byte a second.
    if (sink.Text) {
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, options_.StallSeconds);
    } else {
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, std::max(options_.FileFloorBytesPerSecond, 1L));
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, options_.FloorSeconds);
    }
    // libcurl can refuse a reply whose announced size already exceeds the cap before its body
    // arrives; Write catches bodies that announce no size.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(sink.Limit));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, options_.VerifyPeer ? 1L : 0L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, options_.VerifyPeer ? 2L : 0L);
    // An empty CURLOPT_PROXY turns proxies off. For System nothing is set, which leaves libcurl to
    // read the environment.
    if (IsLoopbackUrl(url) || options_.Proxy == TNetOptions::TProxy::None)
        curl_easy_setopt(h, CURLOPT_PROXY, ""); // not even the environment's
    else if (options_.Proxy == TNetOptions::TProxy::Manual)
        curl_easy_setopt(h, CURLOPT_PROXY, proxy.c_str());
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &TSink::Write);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &state);
    if (postBody) {
        // Setting POSTFIELDS makes the request a form POST. libcurl keeps this pointer rather than
        // a copy, so the string must live until curl_easy_perform returns; the explicit size is
        // used instead of searching for a NUL.
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, postBody->c_str());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(postBody->size()));
    }
    const CURLcode rc = curl_easy_perform(h);
    long status = 0;
    // The status, request size and content type are read even after a failure, so the caller can
    // tell whether the request went out.
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    reply.Status = status;
    long requestBytes = 0;
    curl_easy_getinfo(h, CURLINFO_REQUEST_SIZE, &requestBytes);
    reply.RequestSent = reply.RequestSent || requestBytes > 0;
    const char* type = nullptr;
    curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &type);
    reply.ContentType = type ? type : "";
    const std::string detail = error[0] ? std::string(error) : std::string(curl_easy_strerror(rc));
    // Size and disk failures are checked before the libcurl code, because Write's stop reaches
    // libcurl only as a plain write error.
    if (sink.Over || rc == CURLE_FILESIZE_EXCEEDED)
        return TStatus::Format("对不起，服务器返回的数据过大（超过 " + Limit(sink.Limit) + "），已放弃下载！");
    if (sink.WriteFailed) return TStatus::Error("对不起，下载的文件无法写入磁盘！");
    switch (rc) {
    case CURLE_OK:
        break;
    case CURLE_ABORTED_BY_CALLBACK:
        return TStatus::Cancelled("下载已取消。");
    case CURLE_OUT_OF_MEMORY:
        // What libcurl answers to a header line past its limit (100 KB), with
        // no other word; a real shortage of memory there is far rarer.
        return TStatus::Format("对不起，服务器答复的头部过长，已放弃连接！");
    case CURLE_PARTIAL_FILE:
        return TStatus::Error("对不起，下载的数据不完整（连接中途断开），请稍后再试！");
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
        return TStatus::Error("对不起，无法验证服务器 " + AddressHost(url) + " 的安全证书，已放弃连接！" +
                              kDetailsMarker + PrintableText(detail));
    default:
        return TStatus::Error(std::string(kConnectFailed) + "\r\n\r\n" + FailureCause(rc, url) + kDetailsMarker +
                              PrintableText(detail));
    }
    // CURLINFO_REDIRECT_URL is the Location resolved against this hop's URL. Perform, not libcurl,
    // decides whether to follow it.
    if (status >= 300 && status < 400) {
        const char* location = nullptr;
        curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &location);
        if (location && *location) {
            redirect = PrintableText(location);
            return TStatus();
        }
    }
    // A 4xx or 5xx status is an error even though the transfer itself completed; the body the sink
    // already took is cleared by the text callers.
    if (status >= 400)
        return TStatus::Error("对不起，服务器返回错误（HTTP " + std::to_string(status) + "），请稍后再试！");
    return TStatus();
}

TStatus THttpClient::GetText(const std::string& url, std::string& body, std::uint64_t limit, TProgress* progress,
                             TRedirects redirects, THttpReply* reply) {
    body.clear();
    TSink sink;
    sink.Text = &body;
    sink.Limit = limit;
    TStatus st = Perform(url, sink, progress, nullptr, redirects, reply);
    // Any partial body is cleared on failure, so the caller never acts on half a reply.
    if (!st) body.clear();
    return st;
}

TStatus THttpClient::GetFile(const std::string& url, const std::string& file, std::uint64_t limit, TProgress* progress,
                             THttpReply* reply) {
    const std::filesystem::path path(file);
    // A bare file name has no parent path, so the current folder is used.
    std::string folder = path.parent_path().string();
    if (folder.empty()) folder = ".";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return TStatus::Error("对不起，无法创建下载文件：" + file);
    TStatus st = GetFileAt(url, dir, path.filename().string(), limit, progress, reply);
    ::close(dir);
    return st;
}

std::string AddressHost(std::string_view url) {
    std::size_t start = url.find("://");
    start = start == std::string_view::npos ? 0 : start + 3;
    std::string_view rest = url.substr(start);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);
    return PrintableText(rest);
}

// Mixes the process id in the high bits, a per-process counter and random bits into 64 bits,
// printed as exactly 16 hex digits to match the tag width in kScratchExtra.
std::string UniqueTag() {
    static std::atomic<std::uint32_t> counter{0};
    static const std::uint64_t seed = std::random_device{}();
    const std::uint64_t mixed = (static_cast<std::uint64_t>(::getpid()) << 40) ^
                                (static_cast<std::uint64_t>(counter.fetch_add(1)) << 20) ^ (seed & 0xFFFFF) ^
                                (static_cast<std::uint64_t>(std::random_device{}()) << 8);
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(mixed));
    return buf;
}

TStatus THttpClient::GetFileAt(const std::string& url, int dirFd, const std::string& name, std::uint64_t limit,
                               TProgress* progress, THttpReply* reply) {
    // The name is refused before any network use, so that the name plus ".", the 16-digit tag and
    // ".part~" fits in 255 bytes.
    if (name.empty() || name.size() > kMaxDownloadName)
        return TStatus::Error("对不起，下载文件名过长（最多 " + std::to_string(kMaxDownloadName) + " 字节）：" +
                              PrintableText(name));
    // A name of its own: a file found under it belongs to someone else and is left alone.
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    std::string scratch;
    int fd = -1;
    // Up to eight fresh tags are tried. Only a name collision (EEXIST) tries again; any other
    // failure stops at once, and its errno goes into the message.
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        scratch = name + "." + UniqueTag() + ".part~";
        fd = ::openat(dirFd, scratch.c_str(), flags, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return TStatus::Error("对不起，无法创建下载文件：" + scratch + "\r\n" + std::strerror(errno));
    // fdopen takes over fd, so from here on fclose closes it; fd is closed directly only when
    // fdopen fails.
    std::FILE* out = ::fdopen(fd, "wb");
    if (!out) {
        ::close(fd);
        ::unlinkat(dirFd, scratch.c_str(), 0);
        return TStatus::Error("对不起，无法创建下载文件：" + scratch);
    }
    TSink sink;
    sink.File = out;
    sink.Limit = limit;
    TStatus st = Perform(url, sink, progress, nullptr, TRedirects::Follow, reply);
    // fclose flushes buffered data, so its failure counts as a write failure, but it never
    // replaces an earlier error.
    if (std::fclose(out) != 0 && st) st = TStatus::Error("对不起，下载的文件无法写入磁盘！");
    // renameat replaces the name within the same folder in one step, so readers see either the old
    // file or the whole new one.
    if (st && ::renameat(dirFd, scratch.c_str(), dirFd, name.c_str()) != 0)
        st = TStatus::Error("对不起，无法保存下载文件：" + name + "\r\n" + std::strerror(errno));
    // Every failure, whether network or disk, removes the scratch file.
    if (!st) ::unlinkat(dirFd, scratch.c_str(), 0);
    return st;
}

TStatus THttpClient::PostForm(const std::string& url, const std::vector<std::pair<std::string, std::string>>& fields,
                              std::string& body, std::uint64_t limit, THttpReply* reply) {
    // Joins the escaped key=value pairs with & in the order given; an empty field list sends an
    // empty body. No progress object is passed, but Cancel still stops the request.
    std::string form;
    for (const auto& [key, value] : fields) {
        if (!form.empty()) form += '&';
        form += UrlEscape(key) + "=" + UrlEscape(value);
    }
    body.clear();
    TSink sink;
    sink.Text = &body;
    sink.Limit = limit;
    TStatus st = Perform(url, sink, nullptr, &form, TRedirects::Refuse, reply);
    if (!st) body.clear();
    return st;
}

} // namespace qdg
