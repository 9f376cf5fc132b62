#pragma once
// HTTP/1.1 for the back end: Boost.Beast's request parser over Asio, a few
// threads for every connection. The limits hold while a request is read
// (header bytes and fields, body, a deadline for the whole request); kept-alive
// connections close after an idle time; the number of open connections is capped.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mwserver {

struct HttpLimits {
    size_t maxBody = 1 << 20;
    size_t maxHeaderFields = 64;
    size_t maxHeaderBytes = 16 << 10;  // over all fields, name + value + 4 each
    size_t maxLineBytes = 8 << 10;     // the request line, or one field
    long requestDeadlineMs = 10000;    // first byte to last byte of one request
    long idleTimeoutMs = 30000;        // a kept-alive connection waiting for its next request
    long writeStallMs = 30000;         // an answer whose bytes do not move for this long is dropped
    size_t maxConnections = 10000;
    uint64_t maxBodyBytesInFlight = 256 << 20;  // announced bodies being read, over all connections; 0: no limit
};

using HttpFields = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method;
    std::string target;  // as sent
    std::string path;    // percent-decoded, without the query
    std::string query;   // as sent, without "?"
    HttpFields headers;  // in the order sent
    std::string body;

    // The first value of a field (names compare without case), and how many there are.
    const std::string* Header(std::string_view name) const;
    size_t HeaderCount(std::string_view name) const;
    // The decoded values of a query parameter, in order.
    std::vector<std::string> Params(std::string_view name) const;
    // Every parameter (name, value), decoded, in order.
    std::vector<std::pair<std::string, std::string>> AllParams() const;
};

struct HttpAnswer {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    HttpFields headers;
    bool close = false;  // close the connection after this answer
    long delayMs = 0;    // sent this much later (no thread waits for it)
    // A streamed body instead of `body`: streamLength is announced; next(offset, out,
    // capacity) gives the bytes from offset on; 0 ends the answer there and closes the connection.
    std::function<size_t(uint64_t offset, char* out, size_t capacity)> next;
    uint64_t streamLength = 0;
};

class HttpServer {
public:
    using Route = std::function<HttpAnswer(const HttpRequest&)>;
    // Sees a request whose header is read and whose body is not: an answer refuses it unread.
    using Admission = std::function<std::optional<HttpAnswer>(const HttpRequest&)>;
    using Logger = std::function<void(const HttpRequest&, int status)>;

    explicit HttpServer(HttpLimits limits = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Set up before the server runs.
    void Post(const std::string& path, Route route);
    void Fallback(Route route);  // every request no POST route takes
    void SetAdmission(Admission admission);
    void SetLogger(Logger logger);
    const HttpLimits& Limits() const;

    // Binds host:port (0: a free one); the port, or -1.
    int Bind(const std::string& host, int port);
    // Serves on `threads` threads of its own until Stop.
    void Start(int threads);
    // Serves on the calling thread and threads - 1 more until Stop.
    void Run(int threads);
    void Stop();  // safe from any thread, also from a signal-waiting one
    size_t OpenConnections() const;

    // The answer a route gives, with a handler's exception as a 500.
    HttpAnswer Dispatch(const HttpRequest& request) const;
    // The bytes of one connection through the same parser, limits and routes, without
    // a socket: at most maxRequests requests, the answers' bytes (delays are not waited for).
    std::string Exchange(std::string_view bytes, int maxRequests) const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace mwserver
