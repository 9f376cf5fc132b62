#pragma once
// A tiny HTTP listener of the test's own on loopback, for answers no ordinary server sends:
// a redirect elsewhere, a compressed bomb, a body that trickles. Each connection's request
// head is read, recorded, and handed with the socket to `respond`, which writes what it likes;
// the connection is closed after it returns.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace netsafety {

class RawListener {
public:
    // respond(fd, head, stopping): stopping() turns true when the listener goes away.
    using Respond = std::function<void(int fd, const std::string& head, const std::function<bool()>& stopping)>;

    explicit RawListener(Respond respond) : respond_(std::move(respond)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = 0;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        ::listen(fd_, 16);
        accept_ = std::thread([this] { AcceptLoop(); });
    }
    ~RawListener() {
        stop_ = true;
        accept_.join();
        for (auto& t : workers_) t.join();
        ::close(fd_);
    }
    RawListener(const RawListener&) = delete;
    RawListener& operator=(const RawListener&) = delete;

    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
    std::string Url(const std::string& path) const { return Base() + path; }
    int Connections() const { return connections_; }
    std::vector<std::string> Heads() {
        std::lock_guard lock(mutex_);
        return heads_;
    }

    // Writes all of `bytes`; false once the peer is gone.
    static bool Send(int fd, std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<size_t>(n));
        }
        return true;
    }

    int port = 0;

private:
    void AcceptLoop() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            ++connections_;
            workers_.emplace_back([this, c] { Serve(c); });
        }
    }
    void Serve(int c) {
        std::string head;
        char buf[4096];
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (head.find("\r\n\r\n") == std::string::npos && !stop_ && std::chrono::steady_clock::now() < end) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            head.append(buf, static_cast<size_t>(n));
        }
        {
            std::lock_guard lock(mutex_);
            heads_.push_back(head);
        }
        const std::function<bool()> stopping = [this] { return stop_.load(); };
        if (respond_ && !head.empty()) respond_(c, head, stopping);
        ::shutdown(c, SHUT_RDWR);
        ::close(c);
    }

    Respond respond_;
    int fd_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::thread accept_;
    std::vector<std::thread> workers_;  // touched by the accept thread only, joined after it
    std::mutex mutex_;
    std::vector<std::string> heads_;
};

// A whole answer with a body.
inline std::string Answer(const std::string& status, const std::string& headers, const std::string& body) {
    return "HTTP/1.1 " + status + "\r\n" + headers + "Content-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace netsafety
