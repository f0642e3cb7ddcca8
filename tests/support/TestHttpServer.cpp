/*
 * Runs a small HTTP/1.1 server for tests, one connection at a time. The constructor binds a
 * system-chosen port and starts a thread running Serve, which accepts clients, reads each with
 * ReadRequest and answers it in Answer. The reply map, the handler and the request log are shared
 * with the test thread under mutex_. Replies can be sent in delayed chunks or cut short to act
 * like slow or broken peers.
 */
#include "support/TestHttpServer.h"

#include <arpa/inet.h>
#include <cctype>
#include <chrono>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qdg::test {

namespace {

const char* Reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 307:
        return "Temporary Redirect";
    case 308:
        return "Permanent Redirect";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

bool SendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // MSG_NOSIGNAL turns a send to a closed peer into an error return instead of a SIGPIPE
        // that would end the test process; a partial send only advances the loop.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Reads until the header end and the announced body; false on a closed or silent peer.
bool ReadRequest(int fd, THttpRequest& request) {
    std::string data;
    char buffer[4096];
    std::size_t headerEnd = std::string::npos;
    std::size_t length = 0;
    while (true) {
        // The head is parsed once, as soon as the blank line arrives; later passes only wait for
        // the body.
        if (headerEnd == std::string::npos) {
            headerEnd = data.find("\r\n\r\n");
            if (headerEnd != std::string::npos) {
                const std::string head = data.substr(0, headerEnd);
                std::size_t lineEnd = head.find("\r\n");
                const std::string first = head.substr(0, lineEnd);
                // The method is the text before the first space and the target lies between the
                // first and last spaces; for "GET /a?b=1 HTTP/1.1" Path is /a and Query is b=1.
                const std::size_t sp1 = first.find(' '), sp2 = first.rfind(' ');
                request.Method = first.substr(0, sp1);
                const std::string target = first.substr(sp1 + 1, sp2 - sp1 - 1);
                const std::size_t q = target.find('?');
                request.Path = target.substr(0, q);
                request.Query = q == std::string::npos ? std::string() : target.substr(q + 1);
                while (lineEnd != std::string::npos && lineEnd < head.size()) {
                    const std::size_t next = head.find("\r\n", lineEnd + 2);
                    const std::string line = head.substr(lineEnd + 2, next - lineEnd - 2);
                    const std::size_t colon = line.find(':');
                    if (colon != std::string::npos) {
                        std::string name = line.substr(0, colon);
                        // Names are lowercased so the content-length lookup ignores the sender's
                        // case; a repeated name keeps its last value.
                        for (char& c : name)
                            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                        std::size_t v = colon + 1;
                        while (v < line.size() && line[v] == ' ')
                            ++v;
                        request.Headers[name] = line.substr(v);
                    }
                    lineEnd = next;
                }
                if (auto it = request.Headers.find("content-length"); it != request.Headers.end())
                    length = std::stoul(it->second);
            }
        }
        // Without Content-Length, length stays 0 and the request is complete at the header end.
        if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + length) {
            request.Body = data.substr(headerEnd + 4, length);
            return true;
        }
        pollfd p{fd, POLLIN, 0};
        // A peer silent for 5 seconds, or a poll error, abandons the request.
        if (::poll(&p, 1, 5000) <= 0) return false;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        data.append(buffer, static_cast<std::size_t>(n));
    }
}

} // namespace

TTestHttpServer::TTestHttpServer(const char* address) : address_(address) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in bound{};
    bound.sin_family = AF_INET;
    ::inet_pton(AF_INET, address_.c_str(), &bound.sin_addr);
    // Port 0 lets the system pick a free port, which getsockname reads back.
    bound.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&bound), sizeof bound);
    ::listen(listener_, 16);
    socklen_t size = sizeof bound;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&bound), &size);
    port_ = ntohs(bound.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

TTestHttpServer::~TTestHttpServer() {
    // Serve sees stop_ within one 50 ms poll and Answer checks it between body chunks, so the join
    // returns.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    ::close(listener_);
}

std::string TTestHttpServer::Base() const {
    return "http://" + address_ + ":" + std::to_string(port_) + "/";
}

void TTestHttpServer::Set(const std::string& path, THttpReply reply) {
    std::lock_guard lock(mutex_);
    // Keys always start with a slash, so Set("a", ...) and Set("/a", ...) name the same reply.
    replies_[path.empty() || path[0] != '/' ? "/" + path : path] = std::move(reply);
}

void TTestHttpServer::SetHandler(std::function<THttpReply(const THttpRequest&)> handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

std::vector<THttpRequest> TTestHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void TTestHttpServer::Serve() {
    while (!stop_) {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        Answer(client);
        ::close(client);
    }
}

void TTestHttpServer::Answer(int client) {
    THttpRequest request;
    if (!ReadRequest(client, request)) return;
    THttpReply reply;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
        // An exact path match wins over the handler; the handler runs while the lock is held, and
        // the reply is sent after the lock is released.
        if (auto it = replies_.find(request.Path); it != replies_.end())
            reply = it->second;
        else if (handler_)
            reply = handler_(request);
        else
            reply = THttpReply{404, "not found"};
    }
    std::string head = "HTTP/1.1 " + std::to_string(reply.Status) + " " + Reason(reply.Status) + "\r\n";
    head += "Content-Type: " + reply.ContentType + "\r\n";
    head += "Content-Length: " + std::to_string(reply.Body.size()) + "\r\n";
    head += "Connection: close\r\n";
    for (const auto& [name, value] : reply.Headers)
        head += name + ": " + value + "\r\n";
    head += "\r\n";
    if (!SendAll(client, head.data(), head.size())) return;
    // CutAfter caps the bytes sent while Content-Length still announces the full body, so the
    // client sees a truncated reply.
    const std::size_t end = std::min(reply.Body.size(), reply.CutAfter);
    // A ChunkSize of 0 sends the body in one piece.
    const std::size_t chunk = reply.ChunkSize ? reply.ChunkSize : std::max<std::size_t>(end, 1);
    for (std::size_t at = 0; at < end && !stop_; at += chunk) {
        // The delay comes before each chunk, the first included; Trickle at 10 bytes per second
        // waits 100 ms before every byte.
        if (reply.ChunkDelayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(reply.ChunkDelayMs));
        if (!SendAll(client, reply.Body.data() + at, std::min(chunk, end - at))) return;
    }
}

} // namespace qdg::test
