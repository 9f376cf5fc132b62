/*
 * Serves HTTP/1 requests with Boost.Asio and Beast. Accept makes a Connection for each socket it
 * takes on, which then runs as a chain of callbacks: read, parse, admission, body, Dispatch,
 * write, then the next request or a lingering close. One timer per connection guards whichever
 * phase it is in, and atomic counters in Impl bound the open connections and the body bytes being
 * read. Routes, admission and logger are read without a lock, so set them before Start or Run.
 * Exchange puts a byte string through the same parser and Dispatch without a socket.
 */
#include "HttpServer.h"

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "ServerLog.h"

namespace mwserver {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = net::ip::tcp;

namespace {

constexpr size_t kReadChunk = 16 << 10;
constexpr size_t kIdleReadChunk = 4 << 10;
constexpr size_t kWriteChunk = 64 << 10;
// Draining after a final answer ends at whichever of these two limits is reached first.
constexpr long kLingerMs = 2000;
constexpr size_t kLingerBytes = 256 << 10;

// Folds ASCII letters only, whatever the locale; header names are compared without regard to case.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%xx" decoded; a "%" without two hex digits stays as it is.
std::string Decode(std::string_view s, bool plusIsSpace) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
            if (hi >= 0 && lo >= 0) {
                // "%2F" gives 2 * 16 + 15 = 47, a slash. The two digits are skipped here and the
                // "%" by the loop's own step.
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(plusIsSpace && s[i] == '+' ? ' ' : s[i]);
    }
    return out;
}

// The text is not escaped, so it must hold no quotes, backslashes or control characters; the
// callers here pass fixed words.
std::string JsonMessage(std::string_view text) { return "{\"message\":\"" + std::string(text) + "\"}"; }

// A refusal closes the connection, because it may go out before the body was read, and the rest of
// that body would then be parsed as the next request.
HttpAnswer Refusal(int status, std::string_view reason) {
    HttpAnswer a;
    a.status = status;
    a.body = JsonMessage(reason);
    a.close = true;
    return a;
}

HttpAnswer ParseRefusal(const beast::error_code& ec) {
    if (ec == http::error::header_limit) return Refusal(431, "request headers too large");
    if (ec == http::error::body_limit) return Refusal(413, "request body too large");
    return Refusal(400, "malformed request");
}

// The request as the parser hands it on: fields counted and measured as they come.
class RequestParser final : public http::basic_parser<true> {
public:
    explicit RequestParser(const HttpLimits& limits) : limits_(limits) {
        // Beast's limit covers the whole header, so it gets the sum of both limits; the callbacks
        // below check the request line and the fields separately.
        header_limit(static_cast<std::uint32_t>(limits.maxHeaderBytes + limits.maxLineBytes + 4));
        body_limit(limits.maxBody);
    }
    HttpRequest request;
    int version = 11;

    // Path and query from the target, once the header is in.
    void SplitTarget() {
        const std::string& t = request.target;
        const size_t q = t.find('?');
        // Only the path is decoded here. The query stays raw, since a decoded "&" or "=" inside a
        // value would be taken for a separator when the parameters are split.
        request.path = Decode(std::string_view(t).substr(0, q), false);
        request.query = q == std::string::npos ? std::string() : t.substr(q + 1);
    }

private:
    void on_request_impl(http::verb, beast::string_view method, beast::string_view target, int v,
                         beast::error_code& ec) override {
        // A GET with a target of 100 characters counts as 3 + 100 + 10 = 113 bytes.
        if (method.size() + target.size() + 10 > limits_.maxLineBytes) {
            ec = http::error::header_limit;
            return;
        }
        request.method.assign(method.data(), method.size());
        request.target.assign(target.data(), target.size());
        version = v;
    }
    void on_response_impl(int, beast::string_view, int, beast::error_code&) override {}
    void on_field_impl(http::field, beast::string_view name, beast::string_view value, beast::error_code& ec) override {
        const size_t bytes = name.size() + value.size() + 4;
        fieldBytes_ += bytes;
        // The field is counted before the comparison, so exactly maxHeaderFields fields still
        // pass. A field is also held to the line limit on its own, and the running sum to the
        // header limit.
        if (++fields_ > limits_.maxHeaderFields || fieldBytes_ > limits_.maxHeaderBytes || bytes > limits_.maxLineBytes) {
            ec = http::error::header_limit;
            return;
        }
        request.headers.emplace_back(std::string(name.data(), name.size()), std::string(value.data(), value.size()));
    }
    void on_header_impl(beast::error_code&) override {}
    void on_body_init_impl(const boost::optional<std::uint64_t>& length, beast::error_code&) override {
        if (length) request.body.reserve(static_cast<size_t>(*length));  // at most the body limit
    }
    size_t on_body_impl(beast::string_view body, beast::error_code&) override {
        request.body.append(body.data(), body.size());
        return body.size();
    }
    void on_chunk_header_impl(std::uint64_t, beast::string_view, beast::error_code&) override {}
    // A chunked body arrives here without its chunk framing, so handlers see the same body text as
    // with a Content-Length.
    size_t on_chunk_body_impl(std::uint64_t, beast::string_view body, beast::error_code&) override {
        request.body.append(body.data(), body.size());
        return body.size();
    }
    void on_finish_impl(beast::error_code&) override {}

    const HttpLimits& limits_;
    size_t fields_ = 0;
    size_t fieldBytes_ = 0;
};

// Status line and fields of an answer whose body has `length` bytes.
std::string Head(const HttpAnswer& a, uint64_t length, bool close, int version) {
    const beast::string_view reason = http::obsolete_reason(http::int_to_status(static_cast<unsigned>(a.status)));
    std::string head;
    head.reserve(160);
    head += "HTTP/1.1 ";
    head += std::to_string(a.status);
    head += ' ';
    head.append(reason.data(), reason.size());
    head += "\r\n";
    if (!a.contentType.empty()) head += "Content-Type: " + a.contentType + "\r\n";
    head += "Content-Length: " + std::to_string(length) + "\r\n";
    for (const auto& [name, value] : a.headers) head += name + ": " + value + "\r\n";
    // HTTP/1.1 keeps a connection open unless told otherwise, so only the close is announced. An
    // HTTP/1.0 client expects a close and has to be told of the opposite.
    if (close) head += "Connection: close\r\n";
    else if (version < 11) head += "Connection: keep-alive\r\n";
    head += "\r\n";
    return head;
}

// The steady clock does not jump when the system time is set, so differences between two calls
// hold.
int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// Gives the first field of that name. The pointer leads into headers and is valid only while they
// stay unchanged.
const std::string* HttpRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (SameName(key, name)) return &value;
    return nullptr;
}

// Tells a caller of repeated fields, which Header hides by returning the first.
size_t HttpRequest::HeaderCount(std::string_view name) const {
    size_t n = 0;
    for (const auto& field : headers) n += SameName(field.first, name) ? 1 : 0;
    return n;
}

// Splits before it decodes, so "%26" inside a value stays part of it. For "a=1&b=2&a" the name "a"
// gives "1" and an empty string.
std::vector<std::string> HttpRequest::Params(std::string_view name) const {
    std::vector<std::string> values;
    std::string_view rest = query;
    while (!rest.empty()) {
        const size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        const size_t eq = pair.find('=');
        if (Decode(pair.substr(0, eq), true) != name) continue;
        values.push_back(eq == std::string_view::npos ? std::string() : Decode(pair.substr(eq + 1), true));
    }
    return values;
}

std::vector<std::pair<std::string, std::string>> HttpRequest::AllParams() const {
    std::vector<std::pair<std::string, std::string>> out;
    std::string_view rest = query;
    while (!rest.empty()) {
        const size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        // "a=1&&b" gives ("a", "1") and ("b", ""), with nothing for the gap.
        if (pair.empty()) continue;
        const size_t eq = pair.find('=');
        out.emplace_back(Decode(pair.substr(0, eq), true),
                         eq == std::string_view::npos ? std::string() : Decode(pair.substr(eq + 1), true));
    }
    return out;
}

struct HttpServer::Impl {
    explicit Impl(HttpLimits l) : limits(l) {}

    HttpLimits limits;
    std::map<std::string, Route, std::less<>> posts;
    Route fallback;
    Admission admission;
    Logger logger;
    std::atomic<size_t> open{0};
    // The sum of what the connections have reserved; each gives back exactly its own reserved_.
    std::atomic<uint64_t> bodyBytes{0};
    std::atomic<int64_t> lastRefusalLogMs{0};
    std::atomic<long> unloggedRefusals{0};
    std::mutex threadsMutex;
    std::vector<std::thread> threads;
    // Declared last: it goes first, and with it every connection still waiting.
    net::io_context ioc;
    // The acceptor and the pause timer use ioc, so they follow it and are destroyed before it.
    // Connections that die with ioc still touch open and bodyBytes in their destructors, which is
    // why the counters stand above.
    tcp::acceptor acceptor{ioc};
    net::steady_timer acceptPause{ioc};

    void Accept();
    HttpAnswer Dispatch(const HttpRequest& request) const;
    // A refusal by the server itself, in one line a second at most (a flood is many).
    void LogRefusal(const std::string& what) {
        const int64_t now = NowMs();
        // Several threads may get past the time check together, but the exchange succeeds for only
        // one of them. That one writes the line and takes over the count; the others add
        // themselves to it.
        int64_t last = lastRefusalLogMs.load();
        if (now - last < 1000 || !lastRefusalLogMs.compare_exchange_strong(last, now)) {
            ++unloggedRefusals;
            return;
        }
        const long more = unloggedRefusals.exchange(0);
        LogLine("refused: " + what +
                (more > 0 ? " (and " + std::to_string(more) + " more since the last such line)" : ""));
    }
    void Log(const HttpRequest& request, int status) const {
        if (logger) logger(request, status);
    }
};

namespace {

// Pending handlers hold a shared_ptr to the connection, so it lives as long as an operation is
// outstanding and needs no list of connections. Its socket runs on a strand of its own, so its
// handlers never overlap and its fields need no lock.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(tcp::socket socket, HttpServer::Impl& server)
        : server_(server), socket_(std::move(socket)), timer_(socket_.get_executor()) {}
    // Covers a connection that goes away without Close, as when the io_context is destroyed with
    // handlers still waiting.
    ~Connection() {
        Release();
        --server_.open;
    }

    // Separate from the constructor because shared_from_this works only once a shared_ptr owns the
    // object.
    void Begin() {
        beast::error_code ec;
        socket_.set_option(tcp::no_delay(true), ec);
        NextRequest();
    }

private:
    // The phase decides what an expired timer means, and Closed tells callbacks that arrive late
    // to do nothing.
    enum class Phase { Idle, Reading, Holding, Writing, Draining, Closed };

    const HttpLimits& Limits() const { return server_.limits; }

    // Restarting the timer cannot call back a handler that is already queued with success. Such a
    // handler carries an older generation: if 5 is queued and Arm makes it 6, the handler for 5
    // does nothing.
    void Arm(long ms) {
        const unsigned generation = ++generation_;
        timer_.expires_after(std::chrono::milliseconds(ms));
        timer_.async_wait([self = shared_from_this(), generation](const beast::error_code& ec) {
            if (!ec && generation == self->generation_) self->OnTimer();
        });
    }
    void Disarm() {
        ++generation_;
        timer_.cancel();
    }

    void OnTimer() {
        switch (phase_) {
            case Phase::Reading:
                // The whole request did not come in time: the read ends, a 408 goes out.
                pastDeadline_ = true;
                // Only cancels: the pending read or write then completes, and its handler sends
                // the 408. Answering from here could start a second operation beside one still
                // running.
                socket_.cancel();
                break;
            case Phase::Holding: WriteHead(); break;
            // In these phases there is no request left to answer, so the connection just closes.
            case Phase::Idle:
            case Phase::Writing:
            case Phase::Draining: Close(); break;
            case Phase::Closed: break;
        }
    }

    void NextRequest() {
        parser_.emplace(Limits());
        admitted_ = false;
        pastDeadline_ = false;
        // A client may send its next request without waiting for an answer. Bytes already in the
        // buffer must be parsed first, since a read could wait for data that never comes.
        if (buffer_.size() > 0) {
            phase_ = Phase::Reading;
            Arm(Limits().requestDeadlineMs);
            Parse();
        } else {
            // An idle connection keeps a small buffer: thousands of them wait at once.
            if (buffer_.capacity() > 2 * kIdleReadChunk) buffer_.shrink_to_fit();
            phase_ = Phase::Idle;
            Arm(Limits().idleTimeoutMs);
            Read();
        }
    }

    void Read() {
        socket_.async_read_some(
            buffer_.prepare(buffer_.size() == 0 ? kIdleReadChunk : kReadChunk),
            [self = shared_from_this()](const beast::error_code& ec, size_t n) { self->OnRead(ec, n); });
    }

    void OnRead(const beast::error_code& ec, size_t n) {
        if (phase_ == Phase::Closed) return;
        // Past the deadline even when this read came in just before the cancel.
        if (pastDeadline_) return PastDeadline();
        // The client's end of stream arrives as an error too, so a request cut off halfway gets no
        // answer.
        if (ec) return Close();
        buffer_.commit(n);
        if (phase_ == Phase::Idle) {
            // The deadline runs from the first byte of a request, whatever comes after.
            phase_ = Phase::Reading;
            Arm(Limits().requestDeadlineMs);
        }
        Parse();
    }

    void PastDeadline() {
        Release();
        server_.LogRefusal("408, the request took longer than " + std::to_string(Limits().requestDeadlineMs) + " ms");
        Send(Refusal(408, "request took too long"), true);
    }

    // One put may stop after the header with body bytes still in the buffer, hence the loop. Every
    // way out either starts one asynchronous operation or closes, so the connection never has two
    // reads pending.
    void Parse() {
        for (;;) {
            if (buffer_.size() == 0) return Read();
            beast::error_code ec;
            const size_t used = parser_->put(buffer_.data(), ec);
            buffer_.consume(used);
            if (ec == http::error::need_more) return Read();
            if (ec) {
                Release();
                HttpAnswer refusal = ParseRefusal(ec);
                server_.LogRefusal(std::to_string(refusal.status) + ", " + ec.message());
                return Send(std::move(refusal), true);
            }
            if (parser_->is_header_done() && !admitted_) {
                // Later passes also find the header done; the flag keeps admission and the
                // reservation to once per request.
                admitted_ = true;
                parser_->SplitTarget();
                if (server_.admission) {
                    // Admission sees the header alone, before room for a body is set aside, so it
                    // must not rely on request.body.
                    if (std::optional<HttpAnswer> refusal = server_.admission(parser_->request)) {
                        server_.Log(parser_->request, refusal->status);
                        return Send(std::move(*refusal), true);
                    }
                }
                if (!parser_->is_done() && !Reserve()) {
                    server_.LogRefusal("503, no room for one more body being read");
                    return Send(Refusal(503, "server busy"), true);
                }
                const std::string* expect = parser_->request.Header("Expect");
                // If part of the body is already in the buffer, the client did not wait and needs
                // no go-ahead. The request deadline keeps running during this write.
                if (!parser_->is_done() && buffer_.size() == 0 && expect && SameName(*expect, "100-continue")) {
                    // The client waits for this before it sends the body.
                    static const std::string go = "HTTP/1.1 100 Continue\r\n\r\n";
                    net::async_write(socket_, net::buffer(go),
                                     [self = shared_from_this()](const beast::error_code& ec, size_t) {
                                         if (self->phase_ == Phase::Closed) return;
                                         if (self->pastDeadline_) return self->PastDeadline();
                                         if (ec) return self->Close();
                                         self->Read();
                                     });
                    return;
                }
            }
            if (parser_->is_done()) return Handle();
            // Without progress another pass would spin on the same bytes, so more are read first.
            if (used == 0) return Read();
        }
    }

    // Room for the body about to be read among all bodies being read.
    bool Reserve() {
        const uint64_t limit = Limits().maxBodyBytesInFlight;
        if (limit == 0) return true;
        const boost::optional<std::uint64_t> length = parser_->content_length();
        // A chunked body does not announce its length, so it counts with the largest size allowed.
        const uint64_t want = length ? *length : Limits().maxBody;
        // Adding first and checking afterwards keeps two threads from both taking the last room.
        // With a limit of 100 and 80 in use, a body of 30 makes 110, is taken back and gets the
        // 503.
        if (server_.bodyBytes.fetch_add(want) + want > limit) {
            server_.bodyBytes.fetch_sub(want);
            return false;
        }
        reserved_ = want;
        return true;
    }
    // Setting reserved_ to zero lets Handle, Close and the destructor each call this without
    // giving the same bytes back twice.
    void Release() {
        server_.bodyBytes.fetch_sub(reserved_);
        reserved_ = 0;
    }

    void Handle() {
        // The deadline covers receiving the request, not the work of the handler.
        Disarm();
        Release();
        const bool keepAlive = parser_->keep_alive();
        // The handler runs right here on an io thread, so a slow one holds up that thread and the
        // work queued behind it.
        HttpAnswer answer = server_.Dispatch(parser_->request);
        server_.Log(parser_->request, answer.status);
        Send(std::move(answer), !keepAlive);
    }

    // The caller or the answer itself can ask for the close. A delayed answer waits on the timer,
    // so no thread is blocked meanwhile.
    void Send(HttpAnswer answer, bool close) {
        version_ = parser_ ? parser_->version : 11;
        answer_ = std::move(answer);
        close_ = close || answer_.close;
        if (answer_.delayMs > 0) {
            phase_ = Phase::Holding;
            Arm(answer_.delayMs);
            return;
        }
        WriteHead();
    }

    void WriteHead() {
        // An answer to HEAD announces its body and does not send it.
        const bool headOnly = parser_ && parser_->request.method == "HEAD";
        const bool streamed = static_cast<bool>(answer_.next);
        head_ = Head(answer_, streamed ? answer_.streamLength : answer_.body.size(), close_, version_);
        // Done after the head is built, so that HEAD still announces the stream's length. Without
        // next, OnWritten takes the answer as finished.
        if (headOnly) answer_.next = nullptr;
        offset_ = 0;
        phase_ = Phase::Writing;
        Arm(Limits().writeStallMs);
        // async_write only refers to these bytes, so head_ and answer_ are members that stay
        // untouched until OnWritten runs.
        std::array<net::const_buffer, 2> buffers{
            net::buffer(head_), streamed || headOnly ? net::const_buffer() : net::buffer(answer_.body)};
        net::async_write(socket_, buffers,
                         [self = shared_from_this()](const beast::error_code& ec, size_t) { self->OnWritten(ec); });
    }

    void OnWritten(const beast::error_code& ec) {
        if (phase_ == Phase::Closed) return;
        if (ec) return Close();
        // Runs after the head and again after each chunk. A stream of 150000 bytes goes out as
        // 65536, 65536 and 18928.
        if (answer_.next && offset_ < answer_.streamLength) {
            chunk_.resize(kWriteChunk);
            size_t n = 0;
            // The head is already sent, so an error can no longer become a 500. n stays 0 and the
            // connection ends early, which the client can tell from the announced length.
            try {
                n = answer_.next(offset_, chunk_.data(),
                                 static_cast<size_t>(std::min<uint64_t>(kWriteChunk, answer_.streamLength - offset_)));
            } catch (const std::exception& e) {
                LogLine(std::string("error while sending an answer: ") + e.what());
            }
            if (n == 0) return Linger();  // cut short: the announced length is not reached
            offset_ += n;
            // The stall limit starts anew with each chunk: a long download may take its time as
            // long as every chunk gets through within it.
            Arm(Limits().writeStallMs);
            net::async_write(socket_, net::buffer(chunk_.data(), n),
                             [self = shared_from_this()](const beast::error_code& e, size_t) { self->OnWritten(e); });
            return;
        }
        // Frees the body and whatever next holds before the connection goes idle.
        answer_ = {};
        if (close_) return Linger();
        NextRequest();
    }

    // Closes after the answer: what the client still sends is read and dropped for a
    // while, so that its unread bytes do not reset the connection before it has the answer.
    void Linger() {
        phase_ = Phase::Draining;
        beast::error_code ec;
        // Only the sending side is shut, so the client sees the end of the answer while its own
        // bytes can still be read.
        socket_.shutdown(tcp::socket::shutdown_send, ec);
        if (ec) return Close();
        Arm(kLingerMs);
        Drain();
    }
    void Drain() {
        chunk_.resize(4096);
        socket_.async_read_some(net::buffer(chunk_), [self = shared_from_this()](const beast::error_code& ec, size_t n) {
            if (self->phase_ == Phase::Closed) return;
            self->drained_ += n;
            // The client's own close arrives as an error and ends the draining before the time is
            // up.
            if (ec || self->drained_ > kLingerBytes) return self->Close();
            self->Drain();
        });
    }

    void Close() {
        if (phase_ == Phase::Closed) return;
        // Set before the socket is closed: pending operations then complete with an error, see
        // Closed and let go of their references. A second call returns at once.
        phase_ = Phase::Closed;
        Disarm();
        Release();
        beast::error_code ec;
        socket_.shutdown(tcp::socket::shutdown_both, ec);
        socket_.close(ec);
    }

    HttpServer::Impl& server_;
    tcp::socket socket_;
    net::steady_timer timer_;
    beast::flat_buffer buffer_;
    // Made anew for every request, since a parser handles a single message; empty only before the
    // first.
    std::optional<RequestParser> parser_;
    Phase phase_ = Phase::Idle;
    unsigned generation_ = 0;
    bool admitted_ = false;
    bool pastDeadline_ = false;
    bool close_ = false;
    int version_ = 11;
    HttpAnswer answer_;
    std::string head_;
    std::vector<char> chunk_;
    uint64_t offset_ = 0;
    size_t drained_ = 0;
    uint64_t reserved_ = 0;
};

}  // namespace

void HttpServer::Impl::Accept() {
    acceptor.async_accept(net::make_strand(ioc), [this](const beast::error_code& ec, tcp::socket socket) {
        // The acceptor was closed, so the chain of accepts ends here.
        if (ec == net::error::operation_aborted) return;
        if (ec) {
            // Out of file descriptors, for instance: try again a little later rather than spin.
            LogLine("accept failed: " + ec.message());
            acceptPause.expires_after(std::chrono::milliseconds(50));
            acceptPause.async_wait([this](const beast::error_code& e) {
                if (!e) Accept();
            });
            return;
        }
        if (open.load() >= limits.maxConnections) {
            LogRefusal("503, " + std::to_string(limits.maxConnections) + " connections open");
            beast::error_code ignored;
            // This write runs in the accept handler, so it must not block: a client that does not
            // read would hold up all new connections. The answer is tried once and its result
            // ignored.
            socket.non_blocking(true, ignored);
            static const std::string busy = Head(Refusal(503, "server busy"), JsonMessage("server busy").size(), true,
                                                 11) +
                                            JsonMessage("server busy");
            socket.write_some(net::buffer(busy), ignored);
            socket.close(ignored);
        } else {
            // The Connection's destructor takes this back, so open counts a connection until its
            // last handler is gone.
            ++open;
            std::make_shared<Connection>(std::move(socket), *this)->Begin();
        }
        // The next accept starts only after this socket is dealt with, so at most one is pending.
        Accept();
    });
}

// A POST with an exact path match goes to its route; other methods and unknown paths go to the
// fallback. Exceptions must stop here, because from a connection's callback they would leave
// ioc.run() and end the thread.
HttpAnswer HttpServer::Impl::Dispatch(const HttpRequest& request) const {
    try {
        if (request.method == "POST") {
            const auto route = posts.find(request.path);
            if (route != posts.end()) return route->second(request);
        }
        if (fallback) return fallback(request);
        return Refusal(404, "not found");
    } catch (const std::exception& e) {
        LogLine("error in " + LogSafe(request.path) + ": " + e.what());
    } catch (...) {
        LogLine("error in " + LogSafe(request.path) + ": unknown");
    }
    HttpAnswer failed;
    failed.status = 500;
    failed.body = JsonMessage("internal error");
    return failed;
}

HttpServer::HttpServer(HttpLimits limits) : impl_(std::make_unique<Impl>(limits)) {}

HttpServer::~HttpServer() { Stop(); }

void HttpServer::Post(const std::string& path, Route route) { impl_->posts[path] = std::move(route); }
void HttpServer::Fallback(Route route) { impl_->fallback = std::move(route); }
void HttpServer::SetAdmission(Admission admission) { impl_->admission = std::move(admission); }
void HttpServer::SetLogger(Logger logger) { impl_->logger = std::move(logger); }
const HttpLimits& HttpServer::Limits() const { return impl_->limits; }
size_t HttpServer::OpenConnections() const { return impl_->open.load(); }
HttpAnswer HttpServer::Dispatch(const HttpRequest& request) const { return impl_->Dispatch(request); }

// Returns the port really bound, so port 0 gives the one the system chose, and -1 on failure. The
// host must be a numeric address, as make_address looks up no names.
int HttpServer::Bind(const std::string& host, int port) {
    beast::error_code ec;
    const tcp::endpoint endpoint(net::ip::make_address(host, ec), static_cast<unsigned short>(port));
    if (ec) return -1;
    impl_->acceptor.open(endpoint.protocol(), ec);
    // Lets a restarted server bind while connections of the previous run are still winding down.
    if (!ec) impl_->acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) impl_->acceptor.bind(endpoint, ec);
    if (!ec) impl_->acceptor.listen(4096, ec);
    if (ec) {
        impl_->acceptor.close(ec);
        return -1;
    }
    return impl_->acceptor.local_endpoint().port();
}

void HttpServer::Start(int threads) {
    // The accept comes before the threads: run() returns at once when there is nothing to wait
    // for.
    impl_->Accept();
    std::lock_guard lock(impl_->threadsMutex);
    for (int i = 0; i < std::max(1, threads); ++i) impl_->threads.emplace_back([this] { impl_->ioc.run(); });
}

// Blocks until the io_context stops and uses the calling thread as one of the threads, so 4 starts
// three more.
void HttpServer::Run(int threads) {
    impl_->Accept();
    std::vector<std::thread> more;
    for (int i = 1; i < threads; ++i) more.emplace_back([this] { impl_->ioc.run(); });
    impl_->ioc.run();
    for (std::thread& t : more) t.join();
}

void HttpServer::Stop() {
    impl_->ioc.stop();
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(impl_->threadsMutex);
        // Taken out under the lock and joined outside it, so a second Stop, such as the
        // destructor's, finds an empty list.
        threads.swap(impl_->threads);
    }
    // When a handler calls Stop, its own thread is in the list. A thread cannot join itself, so
    // that one is detached.
    for (std::thread& t : threads)
        if (t.get_id() != std::this_thread::get_id()) t.join();
        else t.detach();
}

// Answers up to maxRequests requests that follow each other in bytes and returns the answers
// joined together. Timers, answer delays, the body reservation and the logger play no part here.
std::string HttpServer::Exchange(std::string_view bytes, int maxRequests) const {
    std::string out;
    size_t pos = 0;
    for (int i = 0; i < maxRequests && pos < bytes.size(); ++i) {
        RequestParser parser(impl_->limits);
        bool admitted = false;
        std::optional<HttpAnswer> answer;
        bool close = false;
        while (!answer) {
            beast::error_code ec;
            const size_t used = parser.put(net::buffer(bytes.data() + pos, bytes.size() - pos), ec);
            // pos carries over, so the next request's parser starts where this one stopped.
            pos += used;
            if (ec == http::error::need_more) return out;  // a server would wait for the rest
            if (ec) {
                answer = ParseRefusal(ec);
                break;
            }
            if (parser.is_header_done() && !admitted) {
                admitted = true;
                parser.SplitTarget();
                // The condition also assigns: an admitted request leaves answer empty and the loop
                // goes on to the body.
                if (impl_->admission && (answer = impl_->admission(parser.request))) break;
            }
            if (parser.is_done()) {
                answer = impl_->Dispatch(parser.request);
                close = !parser.keep_alive();
            } else if (used == 0) {
                return out;
            }
        }
        close = close || answer->close;
        if (!answer->next) {
            out += Head(*answer, answer->body.size(), close, parser.version) + answer->body;
        } else {
            out += Head(*answer, answer->streamLength, close, parser.version);
            std::vector<char> chunk(kWriteChunk);
            for (uint64_t offset = 0; offset < answer->streamLength;) {
                const size_t n = answer->next(
                    offset, chunk.data(),
                    static_cast<size_t>(std::min<uint64_t>(kWriteChunk, answer->streamLength - offset)));
                // As on a connection, a stream that ends early stops everything after it.
                if (n == 0) return out;
                out.append(chunk.data(), n);
                offset += n;
            }
        }
        if (close) break;
    }
    return out;
}

}  // namespace mwserver
