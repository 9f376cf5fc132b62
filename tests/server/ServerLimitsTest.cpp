// The back end under hostile connections: a header flood, slow clients holding
// many connections, a request that never ends, idle kept-alive connections and
// the cap on open connections.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

#include "TestServer.h"

using namespace servertest;
using Clock = std::chrono::steady_clock;

namespace {

int Connect(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool SendAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// What the server sent within ms, until it closed; "" when nothing.
std::string ReadFor(int fd, int ms) {
    std::string got;
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        const int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
        if (::poll(&p, 1, std::max(left, 1)) <= 0) break;
        char buf[4096];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        got.append(buf, static_cast<size_t>(n));
    }
    return got;
}

// One whole answer (status, fields, a Content-Length body) within ms, or what came.
std::string ReadAnswer(int fd, int ms) {
    std::string got;
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
        const size_t head = got.find("\r\n\r\n");
        if (head != std::string::npos) {
            const size_t at = got.find("Content-Length: ");
            const size_t length = at < head ? std::stoul(got.substr(at + 16)) : 0;
            if (got.size() >= head + 4 + length) break;
        }
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        char buf[4096];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        got.append(buf, static_cast<size_t>(n));
    }
    return got;
}

// true when the server has closed the connection (reads end) within ms.
bool ClosedWithin(int fd, int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        char buf[4096];
        const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN)) return true;
    }
    return false;
}

std::string ConfigRequest() {
    const std::string body = R"({"bundleId":"b","qfUid":"q","platform":"Android","buildNumber":1})";
    return "POST /rc/config HTTP/1.1\r\nHost: x\r\nQuillfen-Token: " + std::string(kToken) +
           "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Enough descriptors for n connections of this process and n of a server child.
bool RaiseDescriptors(rlim_t n) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
    if (limit.rlim_cur >= n) return true;
    if (limit.rlim_max < n) return false;
    limit.rlim_cur = n;
    return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

TEST(ServerLimits, HeaderFloodIsRefusedEarlyAndTheServerStaysSmall) {
    const fs::path dir = FreshDir("flood");
    ServerChild server(dir);
    ASSERT_GT(server.Port(), 0);
    const long before = server.ResidentKiB();
    ASSERT_GT(before, 0);
    // Four connections, each up to 2000 header lines of 8 KB with no token and no end of header.
    const std::string line = "X-Flood: " + std::string(8000, 'f') + "\r\n";
    long peak = before;
    for (int c = 0; c < 4; ++c) {
        const int fd = Connect(server.Port());
        ASSERT_GE(fd, 0);
        SendAll(fd, "POST /player/auth HTTP/1.1\r\nHost: x\r\n");
        size_t sent = 0, sentAtAnswer = 0;
        std::string answer;
        for (int i = 0; i < 2000; ++i) {
            if (!SendAll(fd, line)) break;
            sent += line.size();
            char buf[512];
            const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
            if (n > 0 && answer.empty()) sentAtAnswer = sent;
            if (n > 0) answer.append(buf, static_cast<size_t>(n));
            if (i % 100 == 0) peak = std::max(peak, server.ResidentKiB());
        }
        if (answer.empty()) {
            answer = ReadFor(fd, 2000);
            sentAtAnswer = sent;
        }
        ::close(fd);
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 431")) << "connection " << c << ": " << answer.substr(0, 60);
        EXPECT_LT(sentAtAnswer, 4u << 20) << "the answer came after " << sentAtAnswer << " bytes";
    }
    peak = std::max(peak, server.ResidentKiB());
    std::printf("header flood: resident %ld KiB before, %ld KiB at most\n", before, peak);
    EXPECT_LT(peak - before, 32 * 1024) << "resident memory grew from " << before << " KiB to " << peak << " KiB";
    // And it still serves.
    const int fd = Connect(server.Port());
    SendAll(fd, ConfigRequest());
    EXPECT_TRUE(ReadAnswer(fd, 2000).starts_with("HTTP/1.1 200"));
    ::close(fd);
    // The refusals are logged, a line a second at most.
    const std::string log = server.Log();
    size_t lines = 0;
    for (size_t at = log.find("refused: 431"); at != std::string::npos; at = log.find("refused: 431", at + 1)) ++lines;
    EXPECT_GE(lines, 1u) << log;
    EXPECT_LE(lines, 2u) << log;
    fs::remove_all(dir);
}

TEST(ServerLimits, SlowClientsOnAThousandConnectionsDoNotHoldUpOthers) {
    constexpr int kSlow = 1000;
    if (!RaiseDescriptors(2 * kSlow + 256))
        GTEST_SKIP() << "not enough file descriptors for " << kSlow << " connections";
    const fs::path dir = FreshDir("slowloris");
    ServerChild server(dir);
    ASSERT_GT(server.Port(), 0);
    std::vector<int> slow;
    for (int i = 0; i < kSlow; ++i) {
        const int fd = Connect(server.Port());
        ASSERT_GE(fd, 0) << "connection " << i;
        SendAll(fd, "POST /rc/config HTTP/1.1\r\nHost: x\r\n");
        slow.push_back(fd);
    }
    // One header line on every slow connection each 2 s, while real requests go on for 5 s.
    std::atomic<bool> stop{false};
    std::thread trickle([&] {
        for (int round = 0; !stop; ++round) {
            for (const int fd : slow) SendAll(fd, "X-Slow-" + std::to_string(round) + ": 1\r\n");
            for (int i = 0; i < 20 && !stop; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
    std::vector<double> ms;
    int failures = 0;
    const auto end = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < end) {
        const auto start = Clock::now();
        const int fd = Connect(server.Port());
        const bool ok = fd >= 0 && SendAll(fd, ConfigRequest()) && ReadAnswer(fd, 2000).starts_with("HTTP/1.1 200");
        if (fd >= 0) ::close(fd);
        failures += ok ? 0 : 1;
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    stop = true;
    trickle.join();
    std::sort(ms.begin(), ms.end());
    ASSERT_GT(ms.size(), 100u);
    const double p99 = ms[ms.size() * 99 / 100];
    std::printf("%d slow connections: %zu requests, p50 %.2f ms, p99 %.2f ms\n", kSlow, ms.size(), ms[ms.size() / 2],
                p99);
    EXPECT_EQ(failures, 0);
    EXPECT_LT(p99, 50.0) << ms.size() << " requests, p50 " << ms[ms.size() / 2] << " ms";
    // The slow connections were held open all along (the deadline is longer than the test).
    int open = 0;
    for (const int fd : slow) {
        char c;
        const ssize_t n = ::recv(fd, &c, 1, MSG_DONTWAIT);
        open += n < 0 && errno == EAGAIN ? 1 : 0;
        ::close(fd);
    }
    EXPECT_EQ(open, kSlow);
    fs::remove_all(dir);
}

class ServerDeadlines : public ::testing::Test {
protected:
    void SetUp() override { dir = FreshDir(::testing::UnitTest::GetInstance()->current_test_info()->name()); }
    void Start(long deadlineMs, long idleMs, size_t maxConnections, uint64_t bodyBudget = 256 << 20,
               long stallMs = 30000) {
        mwserver::BackEndOptions options;
        options.http.writeStallMs = stallMs;
        options.http.maxBodyBytesInFlight = bodyBudget;
        options.http.requestDeadlineMs = deadlineMs;
        options.http.idleTimeoutMs = idleMs;
        options.http.maxConnections = maxConnections;
        server = std::make_unique<TestServer>(dir, options);
    }
    void TearDown() override {
        server.reset();
        fs::remove_all(dir);
    }
    fs::path dir;
    std::unique_ptr<TestServer> server;
};

TEST_F(ServerDeadlines, ARequestThatKeepsTricklingGets408AtItsDeadline) {
    Start(800, 10000, 100);
    const std::string head = "POST /rc/config HTTP/1.1\r\nQuillfen-Token: " + std::string(kToken) + "\r\n";
    struct Case {
        const char* name;
        std::string start;
        std::string drip;
    };
    const Case cases[] = {
        {"header lines", head, "X-Drip: 1\r\n"},
        {"body bytes", head + "Content-Length: 100000\r\n\r\n{\"a\":\"", "x"},
    };
    for (const Case& c : cases) {
        const int fd = Connect(server->Port());
        ASSERT_GE(fd, 0);
        const auto start = Clock::now();
        SendAll(fd, c.start);
        std::string answer;
        // A byte every 100 ms: each is progress, none resets the deadline.
        while (answer.empty() && Clock::now() - start < std::chrono::seconds(3)) {
            SendAll(fd, c.drip);
            answer = ReadFor(fd, 100);
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 408")) << c.name << ": " << answer.substr(0, 40);
        EXPECT_GT(seconds, 0.7) << c.name;
        EXPECT_LT(seconds, 2.5) << c.name;
        EXPECT_TRUE(ClosedWithin(fd, 3000)) << c.name;
        ::close(fd);
    }
}

TEST_F(ServerDeadlines, KeptAliveConnectionsServeThenCloseWhenIdle) {
    Start(400, 800, 100);
    const int fd = Connect(server->Port());
    ASSERT_GE(fd, 0);
    // Three requests in turn on one connection, each after a pause shorter than the idle time:
    // the deadline of one request does not carry over to the next.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(SendAll(fd, ConfigRequest()));
        EXPECT_TRUE(ReadAnswer(fd, 300).starts_with("HTTP/1.1 200")) << i;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    const auto idleFrom = Clock::now();
    EXPECT_TRUE(ClosedWithin(fd, 3000));
    EXPECT_GT(Clock::now() - idleFrom, std::chrono::milliseconds(300));
    ::close(fd);
}

TEST_F(ServerDeadlines, ConnectionsOverTheCapAreTurnedAway) {
    Start(10000, 10000, 20);
    std::vector<int> held;
    for (int i = 0; i < 20; ++i) held.push_back(Connect(server->Port()));
    // The server counts a connection once it has taken it from the queue.
    for (int i = 0; i < 100 && server->Http().OpenConnections() < 20; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(server->Http().OpenConnections(), 20u);
    const int over = Connect(server->Port());
    SendAll(over, ConfigRequest());
    const std::string refused = ReadFor(over, 1000);
    EXPECT_TRUE(refused.starts_with("HTTP/1.1 503")) << refused.substr(0, 40);
    EXPECT_NE(refused.find("server busy"), std::string::npos);
    ::close(over);
    // Held connections are served; once some close, new ones are taken again.
    SendAll(held[0], ConfigRequest());
    EXPECT_TRUE(ReadAnswer(held[0], 1000).starts_with("HTTP/1.1 200"));
    for (int i = 0; i < 5; ++i) ::close(held[i]);
    for (int i = 0; i < 100 && server->Http().OpenConnections() > 15; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const int again = Connect(server->Port());
    SendAll(again, ConfigRequest());
    EXPECT_TRUE(ReadAnswer(again, 1000).starts_with("HTTP/1.1 200"));
    ::close(again);
    for (int i = 5; i < 20; ++i) ::close(held[i]);
}

TEST_F(ServerDeadlines, BodiesBeingReadShareOneBudget) {
    Start(10000, 10000, 100, 5000);
    const std::string body = R"({"qfUid":"q","pad":")" + std::string(1978, 'p') + "\"}";
    ASSERT_EQ(body.size(), 2000u);
    const auto head = [](size_t length) {
        return "POST /rc/config HTTP/1.1\r\nQuillfen-Token: " + std::string(kToken) +
               "\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n";
    };
    // Two bodies of 2000 bytes being read fit in 5000; a third does not, and is refused unread.
    std::vector<int> slow;
    for (int i = 0; i < 2; ++i) {
        slow.push_back(Connect(server->Port()));
        SendAll(slow.back(), head(body.size()) + body.substr(0, 10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const int third = Connect(server->Port());
    SendAll(third, head(body.size()) + body.substr(0, 10));
    EXPECT_TRUE(ReadAnswer(third, 1000).starts_with("HTTP/1.1 503"));
    ::close(third);
    // A request without a body needs no room.
    const int bodiless = Connect(server->Port());
    SendAll(bodiless, "GET /nothing HTTP/1.1\r\nQuillfen-Token: " + std::string(kToken) + "\r\n\r\n");
    EXPECT_TRUE(ReadAnswer(bodiless, 1000).starts_with("HTTP/1.1 404"));
    ::close(bodiless);
    // Once one body is complete, or its connection gone, its room is free again.
    SendAll(slow[0], body.substr(10));
    EXPECT_TRUE(ReadAnswer(slow[0], 1000).starts_with("HTTP/1.1 200"));
    ::close(slow[1]);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (int i = 0; i < 2; ++i) {
        const int fd = Connect(server->Port());
        SendAll(fd, head(body.size()) + body.substr(0, 10));
        slow.push_back(fd);
    }
    for (size_t i = 2; i < slow.size(); ++i) {
        SendAll(slow[i], body.substr(10));
        EXPECT_TRUE(ReadAnswer(slow[i], 1000).starts_with("HTTP/1.1 200")) << i;
    }
    for (const int fd : slow) ::close(fd);
}

TEST_F(ServerDeadlines, ExpectContinueGetsTheGoAheadBeforeTheBody) {
    Start(10000, 10000, 100);
    const std::string body = R"({"qfUid":"q"})";
    const int fd = Connect(server->Port());
    SendAll(fd, "POST /rc/config HTTP/1.1\r\nQuillfen-Token: " + std::string(kToken) +
                    "\r\nExpect: 100-continue\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n");
    EXPECT_EQ(ReadFor(fd, 300), "HTTP/1.1 100 Continue\r\n\r\n");
    SendAll(fd, body);
    EXPECT_TRUE(ReadAnswer(fd, 1000).starts_with("HTTP/1.1 200"));
    ::close(fd);
}

TEST(ServerFraming, ABodyIsFramedOneWayOrRefused) {
    const fs::path dir = FreshDir("framing");
    TestServer server(dir);
    const std::string head = "POST /rc/build HTTP/1.1\r\nQuillfen-Token: " + std::string(kToken) + "\r\n";
    struct Case {
        const char* name;
        std::string request;
        const char* status;
    };
    const Case cases[] = {
        // Two framings at once would let a proxy in front and this server cut requests apart differently.
        {"length and chunked", head + "Content-Length: 4\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n",
         "HTTP/1.1 400"},
        {"two lengths", head + "Content-Length: 2\r\nContent-Length: 3\r\n\r\n{}", "HTTP/1.1 400"},
        {"chunked", head + "Transfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n", "HTTP/1.1 200"},
    };
    for (const Case& c : cases) {
        const int fd = Connect(server.Port());
        SendAll(fd, c.request);
        EXPECT_TRUE(ReadAnswer(fd, 1000).starts_with(c.status)) << c.name;
        ::close(fd);
    }
    // HEAD: the fields of the answer, no body.
    const int fd = Connect(server.Port());
    SendAll(fd, "HEAD /x HTTP/1.1\r\nQuillfen-Token: " + std::string(kToken) + "\r\n\r\n");
    const std::string answer = ReadFor(fd, 500);
    ::close(fd);
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 404")) << answer;
    EXPECT_TRUE(answer.ends_with("\r\n\r\n")) << answer;
    fs::remove_all(dir);
}

TEST_F(ServerDeadlines, AClientThatStopsReadingADownloadIsDropped) {
    // More than the socket buffers of both ends hold, so the server's writes stall.
    WriteFile(dir / "bundles/episode4/1/episode4.level", std::string(48 << 20, 'z'));
    WriteFile(dir / "bundles/episode4/1/episode4.scene", "s");
    Start(10000, 10000, 100, 256 << 20, 400);
    const int fd = Connect(server->Port());
    SendAll(fd,
            "GET /bundles/episode4/1/episode4.level HTTP/1.1\r\nQuillfen-Token: " + std::string(kToken) + "\r\n\r\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(server->Http().OpenConnections(), 1u);
    const auto start = Clock::now();
    while (server->Http().OpenConnections() > 0 && Clock::now() - start < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(server->Http().OpenConnections(), 0u) << "the download still holds its connection";
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
    ::close(fd);
}

}  // namespace
