#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qdg::test {

// One scripted reply of the test service, with the faults a client must survive.
struct THttpReply {
    THttpReply() = default;
    THttpReply(int status, std::string body, std::string type = "text/plain; charset=utf-8",
               std::vector<std::pair<std::string, std::string>> headers = {})
        : Status(status), Body(std::move(body)), ContentType(std::move(type)), Headers(std::move(headers)) {}

    int Status = 200;
    std::string Body;
    std::string ContentType = "text/plain; charset=utf-8";
    std::vector<std::pair<std::string, std::string>> Headers; // extra headers ("Location", ...)
    // Slow: the body in pieces of ChunkSize bytes with a pause before each.
    std::size_t ChunkSize = 0;
    int ChunkDelayMs = 0;
    // Cut short: the connection closes after this many body bytes while
    // Content-Length announces the whole body.
    std::size_t CutAfter = static_cast<std::size_t>(-1);
};

struct THttpRequest {
    std::string Method;
    std::string Path;                           // without the query
    std::string Query;                          // after "?", as sent
    std::map<std::string, std::string> Headers; // names lower-cased
    std::string Body;
};

// A loopback HTTP/1.1 service on a free port, answering one connection at a
// time from its own thread: by path (Set) or by a handler; 404 otherwise.
// It records every request it read.
class TTestHttpServer {
public:
    // Listens on `address`, a loopback address ("127.0.0.2" stands for another host).
    explicit TTestHttpServer(const char* address = "127.0.0.1");
    ~TTestHttpServer();
    TTestHttpServer(const TTestHttpServer&) = delete;
    TTestHttpServer& operator=(const TTestHttpServer&) = delete;

    int Port() const { return port_; }
    // "http://ADDRESS:PORT/"
    std::string Base() const;
    void Set(const std::string& path, THttpReply reply);
    void SetHandler(std::function<THttpReply(const THttpRequest&)> handler);
    std::vector<THttpRequest> Requests() const;

private:
    void Serve();
    void Answer(int client);

    std::string address_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::map<std::string, THttpReply> replies_;
    std::function<THttpReply(const THttpRequest&)> handler_;
    std::vector<THttpRequest> requests_;
    std::thread thread_;
};

} // namespace qdg::test
