/*
 * Runs WebRequest against real loopback servers and local files. A request is configured, sent,
 * and then moved forward by repeated calls to WebRequestManager::Poll on the test's thread, while
 * server handlers run on other threads. Once it is done, the test reads its result, status code,
 * error text and download handler. Together the tests cover headers, uploads, kinds of failure,
 * file, texture and bundle handlers, progress, certificates, redirects and size limits.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <thread>

#include <SDL.h>
#include <SDL_image.h>
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ZipMaker.h"
#include "engine/platform/Bundle.h"
#include "engine/platform/Paths.h"
#include "engine/platform/WebRequest.h"

using engine::WebRequest;
using engine::WebRequestManager;
using engine::WebRequestResult;
namespace fs = std::filesystem;

namespace {
// A loopback server on a free port, stopped on destruction.
class TestServer {
public:
    // Binding comes before the thread starts, so the port is known when Url is first called. The
    // constructor returns only once the server is running, so a test can send at once.
    TestServer() {
        server.set_keep_alive_max_count(1);  // no idle connections to wait for on stop
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~TestServer() {
        {
            // Held handlers are released before the server stops. Otherwise stopping and joining
            // would have to wait for them to run out their time.
            std::lock_guard lock(mutex);
            released = true;
        }
        cv.notify_all();
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }
    // Blocks a handler until the server shuts down.
    void Hold() {
        std::unique_lock lock(mutex);
        // The predicate also covers a handler that arrives after the release, which then returns
        // at once. The 20 second cap keeps a handler from blocking for good.
        cv.wait_for(lock, std::chrono::seconds(20), [this] { return released; });
    }

    httplib::Server server;
    int port = 0;

private:
    std::thread thread;
    std::mutex mutex;
    std::condition_variable cv;
    // Guarded by mutex, since the destructor sets it while handlers wait on it.
    bool released = false;
};

// Sends the request if needed and polls until it is done or the time is up. A true result means
// finished, not successful, so callers still check Result.
bool RunToEnd(WebRequest& r, int seconds = 10) {
    if (!r.IsSent()) r.SendWebRequest();
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!r.isDone() && std::chrono::steady_clock::now() < end) WebRequestManager::Instance().Poll(10);
    return r.isDone();
}

// Writes a 3 by 2 RGBA image whose bytes count up in tens and returns the file's contents. Byte 5,
// the green of the second pixel, is 50, and the last byte is 230, so no value wraps.
std::vector<uint8_t> MakePng(const fs::path& file) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<uint8_t*>(s->pixels);
    for (int i = 0; i < 3 * 2 * 4; ++i) px[i] = static_cast<uint8_t>(i * 10);
    IMG_SavePNG(s, file.c_str());
    SDL_FreeSurface(s);
    return engine::BinaryArchive::ReadBytes(file);
}
}  // namespace

TEST(WebRequest, GetSendsHeadersAndReadsBodyStatusAndResponseHeaders) {
    TestServer srv;
    srv.server.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
        // Sends the received header back in the answer, which lets the client side prove that it
        // arrived.
        res.set_header("X-Token-Seen", req.get_header_value("Quillfen-Token"));
        res.set_content("hello world", "text/plain");
    });
    auto r = WebRequest::Get(srv.Url("/hello"));
    r->SetRequestHeader("Quillfen-Token", "abc");
    r->SendWebRequest();
    EXPECT_FALSE(r->isDone()) << "never completes inside Send";
    ASSERT_TRUE(RunToEnd(*r));
    EXPECT_EQ(r->Result(), WebRequestResult::Success) << r->Error();
    EXPECT_EQ(r->ResponseCode(), 200);
    EXPECT_EQ(r->Text(), "hello world");
    // Looked up in lower case although the server set it in mixed case, so header names must match
    // without regard to case.
    EXPECT_EQ(r->GetResponseHeader("x-token-seen"), "abc");
    EXPECT_EQ(r->progress(), 1.0f);
    // A finished request must leave the shared manager; one left behind would also disturb later
    // tests that count.
    EXPECT_EQ(WebRequestManager::Instance().ActiveCount(), 0u);
}

TEST(WebRequest, PostAndPutUploadTheirBody) {
    TestServer srv;
    // Joins method, content type and body into one text, so a single comparison checks all three.
    auto echo = [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.method + " " + req.get_header_value("Content-Type") + " " + req.body, "text/plain");
    };
    srv.server.Post("/echo", echo);
    srv.server.Put("/echo", echo);
    const std::string big(5000, 'b');  // over curl's Expect: 100-continue threshold
    struct Case {
        std::shared_ptr<WebRequest> request;
        std::string expected;
    };
    // The Post cases name no content type and expect JSON by default, while the Put case passes
    // its own.
    Case cases[] = {
        {WebRequest::Post(srv.Url("/echo"), R"({"a":1})"), R"(POST application/json {"a":1})"},
        {WebRequest::Put(srv.Url("/echo"), "x=1", "text/plain"), "PUT text/plain x=1"},
        {WebRequest::Post(srv.Url("/echo"), big), "POST application/json " + big},
    };
    for (auto& c : cases) {
        ASSERT_TRUE(RunToEnd(*c.request));
        EXPECT_EQ(c.request->Result(), WebRequestResult::Success) << c.request->Error();
        EXPECT_EQ(c.request->Text(), c.expected);
        EXPECT_EQ(c.request->UploadProgress(), 1.0f);
    }
}

TEST(WebRequest, FailuresAreClassified) {
    TestServer srv;
    srv.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("no such thing", "text/plain");
    });
    srv.server.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        srv.Hold();
        res.set_content("late", "text/plain");
    });
    // A port that nothing listens on: bound, read back, closed.
    int closedPort = 0;
    {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        // Zeroing the address leaves the port at 0, which asks the system to pick a free one.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        socklen_t len = sizeof addr;
        // Reads back the port the system chose, because bind does not write it into addr.
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        closedPort = ntohs(addr.sin_port);
        close(fd);
    }

    auto notFound = WebRequest::Get(srv.Url("/missing"));
    ASSERT_TRUE(RunToEnd(*notFound));
    // The server did answer, so this is a protocol error with a status code and a body, unlike the
    // cases below where no answer arrives.
    EXPECT_EQ(notFound->Result(), WebRequestResult::ProtocolError);
    EXPECT_EQ(notFound->ResponseCode(), 404);
    EXPECT_NE(notFound->Error().find("404"), std::string::npos) << notFound->Error();
    EXPECT_EQ(notFound->Text(), "no such thing") << "error bodies stay readable";

    auto refused = WebRequest::Get("http://127.0.0.1:" + std::to_string(closedPort) + "/x");
    ASSERT_TRUE(RunToEnd(*refused));
    EXPECT_EQ(refused->Result(), WebRequestResult::ConnectionError);
    // No response was received, so the status code stays 0.
    EXPECT_EQ(refused->ResponseCode(), 0);
    EXPECT_EQ(refused->Error(), "Cannot connect to destination host");

    auto slow = WebRequest::Get(srv.Url("/slow"));
    // The handler holds its answer for up to 20 seconds, so the one second limit must end the
    // request.
    slow->SetTimeout(1);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(RunToEnd(*slow));
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(slow->Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(slow->Error(), "Request timeout");
    // The lower bound leaves a little room below one second for timing. The upper one is far below
    // the handler's 20 seconds, which shows that the timeout ended the wait.
    EXPECT_GT(took, 0.9);
    EXPECT_LT(took, 5.0);

    auto aborted = WebRequest::Get(srv.Url("/slow"));
    aborted->SendWebRequest();
    // Gives the transfer a chance to start, so the abort hits a request in progress.
    WebRequestManager::Instance().Poll(20);
    aborted->Abort();
    // No poll follows the abort: result, error text and removal from the manager must be in place
    // when Abort returns.
    EXPECT_EQ(aborted->Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(aborted->Error(), "Request aborted");
    EXPECT_EQ(WebRequestManager::Instance().ActiveCount(), 0u);
}

TEST(WebRequest, DownloadHandlersForFileAndTexture) {
    engine::ScopedTempFolder dir;
    TestServer srv;
    std::string big(300000, '\0');
    // Multiplying by 7 and keeping the low byte runs through all 256 values, zero included. Index
    // 37 gives 259, stored as 3. A handler that treated the data as text would damage it.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    const auto png = MakePng(dir / "src.png");
    srv.server.Get("/big", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(big, "application/octet-stream");
    });
    srv.server.Get("/png", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(png.begin(), png.end()), "image/png");
    });
    srv.server.Get("/notpng",
                   [](const httplib::Request&, httplib::Response& res) { res.set_content("<html>", "text/html"); });

    auto toFile = WebRequest::Get(srv.Url("/big"));
    // Nothing in the test creates the sub folder, so it has to come into being as part of the
    // download.
    toFile->SetDownloadHandler(std::make_unique<engine::DownloadHandlerFile>(dir / "sub" / "big.bin"));
    ASSERT_TRUE(RunToEnd(*toFile));
    EXPECT_EQ(toFile->Result(), WebRequestResult::Success) << toFile->Error();
    const auto written = engine::BinaryArchive::ReadBytes(dir / "sub" / "big.bin");
    EXPECT_EQ(std::string(written.begin(), written.end()), big);
    EXPECT_EQ(toFile->GetDownloadHandler()->Expected(), static_cast<int64_t>(big.size()));

    auto tex = WebRequest::GetTexture(srv.Url("/png"));
    ASSERT_TRUE(RunToEnd(*tex));
    ASSERT_EQ(tex->Result(), WebRequestResult::Success) << tex->Error();
    const auto& image = tex->Handler<engine::DownloadHandlerTexture>()->Image();
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    // 3 * 2 pixels of 4 bytes each make 24, which also guards the index used below.
    ASSERT_EQ(image.rgba.size(), 24u);
    EXPECT_EQ(image.rgba[5], 50);  // pixel 1, green

    auto bad = WebRequest::GetTexture(srv.Url("/notpng"));
    ASSERT_TRUE(RunToEnd(*bad));
    // The transfer itself succeeds here; the failure comes from turning the body into an image.
    EXPECT_EQ(bad->Result(), WebRequestResult::DataProcessingError);
    EXPECT_NE(bad->Error().find("decode"), std::string::npos) << bad->Error();
}

TEST(WebRequest, BundleDownloadsGoThroughTheVersionedCache) {
    engine::ScopedTempFolder dir;
    engine::BundleCache cache(dir / "cache");
    TestServer srv;
    const auto zip = testzip::Bytes(dir / "b.zip", testzip::SampleBundle("episode4.level"));
    // Atomic because the handler raises it on a server thread while the test reads it.
    std::atomic<int> hits{0};
    srv.server.Get("/episode4.level", [&](const httplib::Request&, httplib::Response& res) {
        ++hits;
        res.set_content(std::string(zip.begin(), zip.end()), "application/octet-stream");
    });
    srv.server.Get("/broken.level", [&](const httplib::Request&, httplib::Response& res) {
        // The first 40 bytes arrive as a normal answer but do not form a readable archive.
        res.set_content(std::string(zip.begin(), zip.begin() + 40), "application/octet-stream");
    });
    const std::string url = srv.Url("/episode4.level");
    // Checks the bundle's content wherever it came from, so the hit counter is what tells a
    // download from a cached copy.
    auto load = [&](uint32_t version) {
        auto r = WebRequest::GetAssetBundle(url, version, &cache);
        EXPECT_TRUE(RunToEnd(*r));
        EXPECT_EQ(r->Result(), WebRequestResult::Success) << r->Error();
        auto bundle = r->Handler<engine::DownloadHandlerBundle>()->GetBundle();
        EXPECT_TRUE(bundle && bundle->LoadAsset("hello").Text() == "Hello, bundle");
    };
    load(1);
    EXPECT_EQ(hits, 1);
    load(1);
    EXPECT_EQ(hits, 1) << "same address and version come from the cache";
    load(2);
    EXPECT_EQ(hits, 2);
    // Storing version 2 removed version 1 of the same address.
    EXPECT_FALSE(cache.IsCached(url, 1));

    auto broken = WebRequest::GetAssetBundle(srv.Url("/broken.level"), 1, &cache);
    ASSERT_TRUE(RunToEnd(*broken));
    EXPECT_EQ(broken->Result(), WebRequestResult::DataProcessingError);
    // A body that fails to open as a bundle must not enter the cache, or later requests would be
    // given the broken copy.
    EXPECT_FALSE(cache.IsCached(srv.Url("/broken.level"), 1));

    // A damaged new version keeps the good cached one.
    srv.server.Get("/flaky.level", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(zip.begin(), zip.begin() + 40), "application/octet-stream");
    });
    const std::string flaky = srv.Url("/flaky.level");
    // Puts a good version 1 in place without a download. Since storing a new version drops the old
    // one, the new data has to be checked before it is stored.
    cache.Store(flaky, 1, zip);
    auto bad2 = WebRequest::GetAssetBundle(flaky, 2, &cache);
    ASSERT_TRUE(RunToEnd(*bad2));
    EXPECT_EQ(bad2->Result(), WebRequestResult::DataProcessingError);
    EXPECT_TRUE(cache.IsCached(flaky, 1));
    EXPECT_FALSE(cache.IsCached(flaky, 2));
}

TEST(WebRequest, LocalFilesAreReadAsynchronously) {
    engine::ScopedTempFolder dir;
    std::ofstream(dir / "a b.txt") << "packaged text";
    struct Case {
        std::string url;
        WebRequestResult result;
        std::string text;
    };
    const Case cases[] = {
        {(dir / "a b.txt").string(), WebRequestResult::Success, "packaged text"},
        {"file://" + (dir / "a%20b.txt").string(), WebRequestResult::Success, "packaged text"},
        {(dir / "missing.txt").string(), WebRequestResult::ConnectionError, ""},
        {dir.Path().string(), WebRequestResult::ConnectionError, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto r = WebRequest::Get(c.url);
        r->SendWebRequest();
        // Even a local file is not read inside SendWebRequest, so callers can rely on the same
        // order of events as with a network request.
        EXPECT_FALSE(r->isDone());
        WebRequestManager::Instance().Poll();
        ASSERT_TRUE(r->isDone());
        EXPECT_EQ(r->Result(), c.result) << r->Error();
        EXPECT_EQ(r->Text(), c.text);
        // Local reads borrow HTTP codes: 200 when the file was read and 0 when it could not be.
        EXPECT_EQ(r->ResponseCode(), c.result == WebRequestResult::Success ? 200 : 0);
    }

    // A large file takes one chunk per poll, with progress in between.
    const size_t size = WebRequestManager::kLocalChunk * 5 / 2;
    engine::BinaryArchive::WriteBytes(dir / "big.bin", std::vector<uint8_t>(size, 9), true);
    auto big = WebRequest::Get((dir / "big.bin").string());
    big->SendWebRequest();
    WebRequestManager::Instance().Poll();
    EXPECT_FALSE(big->isDone());
    EXPECT_NEAR(big->progress(), 0.4f, 0.01f);
    WebRequestManager::Instance().Poll();
    WebRequestManager::Instance().Poll();
    ASSERT_TRUE(big->isDone());
    EXPECT_EQ(big->Data().size(), size);

    // A packaged bundle through the bundle handler, without a cache.
    testzip::Write(dir / "episode1.level", testzip::SampleBundle("episode1.level"));
    auto bundle = WebRequest::Get((dir / "episode1.level").string());
    bundle->SetDownloadHandler(std::make_unique<engine::DownloadHandlerBundle>());
    ASSERT_TRUE(RunToEnd(*bundle));
    ASSERT_EQ(bundle->Result(), WebRequestResult::Success) << bundle->Error();
    EXPECT_EQ(bundle->Handler<engine::DownloadHandlerBundle>()->GetBundle()->Name(), "episode1.level");
}

TEST(WebRequest, ProgressFollowsTheBytesReceived) {
    TestServer srv;
    constexpr size_t kSize = 200000;
    srv.server.Get("/half", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(kSize, "application/octet-stream", [&](size_t offset, size_t, httplib::DataSink& sink) {
            // The first call has offset 0 and writes 100000 bytes. The next starts at 100000, half
            // of kSize, and waits.
            if (offset >= kSize / 2) srv.Hold();  // the second half waits until shutdown
            const std::string half(kSize / 2, 'h');
            sink.write(half.data(), half.size());
            return true;
        });
    });
    auto r = WebRequest::Get(srv.Url("/half"));
    r->SendWebRequest();
    // Keeps the loop below from running forever if the first half never arrives.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (r->progress() < 0.5f && std::chrono::steady_clock::now() < end) WebRequestManager::Instance().Poll(10);
    // 100000 of 200000 bytes give exactly one half, and the server sends no more while it holds.
    EXPECT_FLOAT_EQ(r->progress(), 0.5f);
    EXPECT_FALSE(r->isDone());
    EXPECT_EQ(r->GetDownloadHandler()->Expected(), static_cast<int64_t>(kSize));
    // Takes the unfinished request out of the shared manager, so it is not still active in later
    // tests.
    r->Abort();
}

TEST(WebRequest, HttpsWithAnUntrustedCertificateIsAConnectionError) {
    engine::ScopedTempFolder dir;
    // Creates a throwaway self-signed certificate, which no trust store vouches for. The test is
    // skipped if the command fails.
    const std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout " +
                            (dir / "key.pem").string() + " -out " + (dir / "cert.pem").string() + " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "no openssl command";
    httplib::SSLServer server((dir / "cert.pem").c_str(), (dir / "key.pem").c_str());
    server.Get("/", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret", "text/plain"); });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    auto r = WebRequest::Get("https://127.0.0.1:" + std::to_string(port) + "/");
    r->SetTimeout(5);
    ASSERT_TRUE(RunToEnd(*r));
    EXPECT_EQ(r->Result(), WebRequestResult::ConnectionError);
    EXPECT_NE(r->Error().find("certificate"), std::string::npos) << r->Error();
    // The body must stay empty, because the certificate is refused before any content is accepted.
    EXPECT_EQ(r->Text(), "");
    // The listening call returns after the stop, so joining first would wait forever.
    server.stop();
    thread.join();
}

TEST(WebRequest, RedirectsAreFollowedUpToTheLimitAndAnUnfollowedOneIsTheAnswer) {
    TestServer srv;
    std::atomic<int> arrivals{0};
    srv.server.Get("/from", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(srv.Url("/to"));
        // Gives the redirect a body of its own, so the checks below can tell whether it was passed
        // on as content.
        res.set_content("moved", "text/plain");
    });
    srv.server.Get("/to", [&](const httplib::Request&, httplib::Response& res) {
        ++arrivals;
        res.set_content("arrived", "text/plain");
    });
    auto followed = WebRequest::Get(srv.Url("/from"));
    ASSERT_TRUE(RunToEnd(*followed));
    EXPECT_EQ(followed->ResponseCode(), 200);
    EXPECT_EQ(followed->Text(), "arrived");
    EXPECT_EQ(arrivals, 1);

    engine::ScopedTempFolder dir;
    auto held = WebRequest::Get(srv.Url("/from"));
    // With a limit of 0 the 302 itself becomes the answer and counts as a success, leaving the
    // Location header for the caller to read.
    held->SetRedirectLimit(0);
    held->SetDownloadHandler(std::make_unique<engine::DownloadHandlerFile>(dir / "body", true));
    ASSERT_TRUE(RunToEnd(*held));
    EXPECT_EQ(held->Result(), WebRequestResult::Success) << held->Error();
    EXPECT_EQ(held->ResponseCode(), 302);
    EXPECT_EQ(held->GetResponseHeader("Location"), srv.Url("/to"));
    EXPECT_EQ(held->GetDownloadHandler()->Received(), 0) << "the redirect's body is not the content";
    EXPECT_FALSE(fs::exists(dir / "body")) << "the handler was abandoned, not completed";
    EXPECT_EQ(arrivals, 1) << "not followed";
}

TEST(WebRequest, TheByteLimitStopsAnAnswerAsItsBytesArrive) {
    TestServer srv;
    constexpr int64_t kLimit = 100000;
    srv.server.Get("/sized", [](const httplib::Request& req, httplib::Response& res) {
        // The length comes from the query, so one handler serves both sides of the limit.
        res.set_content(std::string(std::stoul(req.get_param_value("n")), 's'), "application/octet-stream");
    });
    // No announced length, and more than the limit in total: only counting the blocks can stop it.
    std::atomic<bool> endless{true};
    srv.server.Get("/chunked", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/octet-stream", [&](size_t, httplib::DataSink& sink) {
            const std::string block(16384, 'c');
            // Returning false ends the stream, either because the test cleared the flag or because
            // the client has gone away. Six blocks make 98304 bytes, within the limit, and the
            // seventh would reach 114688.
            return endless && sink.write(block.data(), block.size());
        });
    });
    engine::ScopedTempFolder dir;
    // One byte over the limit, to show that local files are held to it as well.
    engine::BinaryArchive::WriteBytes(dir / "big.bin", std::vector<uint8_t>(kLimit + 1, 1), true);
    struct Case {
        std::string url;
        bool fits;
    };
    // The limit is inclusive: exactly 100000 bytes pass and 100001 do not.
    const Case cases[] = {
        {srv.Url("/sized?n=" + std::to_string(kLimit)), true},
        {srv.Url("/sized?n=" + std::to_string(kLimit + 1)), false},
        {srv.Url("/chunked"), false},
        {(dir / "big.bin").string(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto r = WebRequest::Get(c.url);
        r->SetMaxResponseBytes(kLimit);
        ASSERT_TRUE(RunToEnd(*r));
        // Holds in the failing cases too, so bytes beyond the limit must not reach the handler
        // before the request is stopped.
        EXPECT_LE(r->GetDownloadHandler()->Received(), kLimit);
        if (c.fits) {
            EXPECT_EQ(r->Result(), WebRequestResult::Success) << r->Error();
            EXPECT_EQ(r->Data().size(), static_cast<size_t>(kLimit));
        } else {
            EXPECT_EQ(r->Result(), WebRequestResult::DataProcessingError);
            EXPECT_EQ(r->Error(), "answer larger than 100000 bytes");
        }
    }
    // Makes the next chunk call return false, so a handler still streaming comes to an end.
    endless = false;
    // This request is never sent; it just shows the limit a new request starts with.
    EXPECT_EQ(WebRequest::Get("x")->MaxResponseBytes(), WebRequest::kDefaultMaxResponseBytes) << "capped unless told";
}
