// The back end over HTTP on loopback: access token, malformed requests and
// limits, the device identity, the configuration and build number, the link
// proxy, bundle downloads with their test hooks, and the stored endpoints.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <regex>

#include "TestServer.h"

using namespace servertest;
using nlohmann::json;

namespace {

// One raw request on a new connection: the first answer (status line, headers
// and a Content-Length body), or what came before the server closed.
std::string RawExchange(int port, const std::string& request) {
    // A plain socket is used because an HTTP client library would not send the malformed requests
    // these tests need.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return "connect failed";
    }
    // A server that stays silent makes recv fail after five seconds, which ends the read loop
    // below and returns what has arrived instead of hanging the test.
    timeval tv{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    size_t sent = 0;
    // send may take part of the data, so the loop goes on from the first unsent byte. A server
    // that refuses early may close before the request is through; that ends the sending but not
    // the reading, since an answer may be waiting. MSG_NOSIGNAL turns the SIGPIPE of a closed
    // connection into an ordinary error.
    while (sent < request.size()) {
        const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    std::string answer;
    char buf[4096];
    for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) {
        answer.append(buf, static_cast<size_t>(n));
        // The header and length are worked out again after each read, because the blank line may
        // arrive split over two reads. Until it is there, nothing can be said about the body.
        const size_t end = answer.find("\r\n\r\n");
        if (end == std::string::npos) continue;
        std::smatch m;
        const std::string head = answer.substr(0, end);
        // Without a Content-Length the body counts as empty and the exchange ends with the
        // headers. With the blank line found at 120 and a length of 2, reading stops once 126
        // bytes are there: 120, the 4 of the separator and the 2 of the body.
        const size_t length = std::regex_search(head, m, std::regex("Content-Length: (\\d+)")) ? std::stoul(m[1]) : 0;
        if (answer.size() >= end + 4 + length) break;
    }
    ::close(fd);
    return answer;
}

// Repeatable content that shows up shifted or swapped blocks. With seed 4, byte 0 is 28 and byte 1
// is 159; byte 256 is 29, not 28, because `i >> 8` adds one for each block of 256, so neighbouring
// blocks differ.
std::string Bytes(size_t n, unsigned seed) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + seed * 7 + (i >> 8)) & 0xff);
    return s;
}

// Gives each test a data directory of its own, filled with a configuration and two episodes, and a
// running server on it. Tests change files in `dir` while the server runs and check that the next
// answers follow.
class ServerHttp : public ::testing::Test {
protected:
    void SetUp() override {
        dir = FreshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The source already has a bundleConfig with an outdated asset name and a modelInfo. The
        // configuration test can thus tell the parts the server replaces from the parts it keeps.
        WriteFile(
            dir / "GameConfig.json",
            R"({"cfgId":"served-1","bundleConfig":{"assetsNames":["old"],"bundleInfos":[],)"
            R"("modelInfo":{"URL":"m","bundleVersion":1},"fakeDrawings":[]},"MaxHearts":5,"LevelsInfo":[{"ItemName":"apple"}]})");
        // Kept in a member so that downloads can be compared byte for byte. Its 300000 bytes leave
        // room for the cut after 100000 that the download test asks for.
        level4 = Bytes(300000, 4);
        // The older version has other content than version 2, so serving the wrong one would be
        // noticed.
        WriteFile(dir / "bundles/episode4/1/episode4.level", "old version");
        WriteFile(dir / "bundles/episode4/1/episode4.scene", "old version");
        WriteFile(dir / "bundles/episode4/2/episode4.level", level4);
        WriteFile(dir / "bundles/episode4/2/episode4.scene", Bytes(1000, 5));
        WriteFile(dir / "bundles/episode5/1/episode5.level", Bytes(2000, 6));
        WriteFile(dir / "bundles/episode5/1/episode5.scene", Bytes(2000, 7));
        WriteFile(dir / "bundles/episode5/3/episode5.level", "incomplete: no scene beside it");
        server = std::make_unique<TestServer>(dir);
    }
    void TearDown() override {
        // The server has to be gone before its directory is deleted, or it could still be using
        // files there.
        server.reset();
        fs::remove_all(dir);
    }
    // Asks for the configuration the way the game does and returns the address from "message".
    // Both a null answer and a missing message come back as an empty string, so callers check for
    // that first when they need a real address.
    std::string ConfigUrl() const {
        const json answer = server->PostJson(
            "/rc/config",
            {{"bundleId", "com.quillfen.marrowick"}, {"qfUid", "q"}, {"platform", "Android"}, {"buildNumber", 105}});
        return answer.is_null() ? "" : answer.value("message", "");
    }
    // Reads the server's own counters, from which the tests learn how many relays and whole
    // downloads took place. They start from zero for each test, as each has a new server.
    json Stats() const { return json::parse(server->Client().Get("/test/stats")->body); }

    fs::path dir;
    std::string level4;
    std::unique_ptr<TestServer> server;
};

TEST_F(ServerHttp, EveryRequestNeedsTheRightToken) {
    // The address is a real one, fetched with the token. The 401 expected for it below therefore
    // cannot be mixed up with the 404 of an unknown address.
    const std::string configPath = PathOf(ConfigUrl());
    ASSERT_FALSE(configPath.empty());
    struct Case {
        const char* name;
        httplib::Headers headers;
    };
    // As long as the real token but different in content, so a check that compared lengths alone
    // would let it through. The prefix and "plus more" rows cover comparisons that stop at the
    // shorter text.
    const std::string wrongSameLength(std::string(kToken).size(), 'x');
    const Case cases[] = {
        {"no token", {}},
        {"wrong token", {{"Quillfen-Token", "nope"}}},
        {"same length", {{"Quillfen-Token", wrongSameLength}}},
        {"prefix", {{"Quillfen-Token", std::string(kToken).substr(0, 5)}}},
        {"token plus more", {{"Quillfen-Token", std::string(kToken) + "x"}}},
        {"empty", {{"Quillfen-Token", ""}}},
        {"twice", {{"Quillfen-Token", kToken}, {"Quillfen-Token", "nope"}}},
    };
    for (const Case& c : cases) {
        // This client adds no token itself, so whatever the row lists is the whole of what the
        // server sees. In the "twice" row one of the two values is right, and the request is still
        // refused.
        httplib::Client client = server->Client(false);
        const auto auth = client.Post("/player/auth", c.headers, R"({"developerDeviceId":"d"})", "application/json");
        const auto file = client.Get(configPath.c_str(), c.headers);
        const auto bundle = client.Get("/bundles/episode4/2/episode4.level", c.headers);
        const auto proxy = client.Get(
            ("/game/proxy?link=" + httplib::detail::encode_query_param(server->Base() + "config")).c_str(), c.headers);
        // The four answers stand for a JSON endpoint, the configuration file, a bundle and the
        // proxy, so the token check is seen to cover each kind of route. The refusal must not
        // repeat the expected token in its text.
        for (const auto* r : {&auth, &file, &bundle, &proxy}) {
            ASSERT_TRUE(*r) << c.name;
            EXPECT_EQ((*r)->status, 401) << c.name;
            EXPECT_EQ((*r)->body.find(kToken), std::string::npos);
        }
    }
    // A refusal with an unread body leaves the connection usable (it is closed and reopened).
    httplib::Client client = server->Client(false);
    // With keep-alive the second request would go out on the same connection. Were the 5000 unread
    // bytes left in it, the server would take them for the start of that next request.
    client.set_keep_alive(true);
    EXPECT_EQ(client.Post("/player/auth", std::string(5000, ' '), "application/json")->status, 401);
    const auto ok = client.Post("/player/auth", {{"Quillfen-Token", kToken}}, R"({"developerDeviceId":"d"})",
                                "application/json");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
}

TEST_F(ServerHttp, MalformedRequestsGet400AndTheServerGoesOn) {
    // Brackets nested 100000 deep and properly closed. A parser that calls itself for each level
    // could run out of stack here and take the server down instead of answering 400.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The bodies go from no JSON at all, through JSON that is not an object, to objects whose
    // known fields have the wrong type. The long number does not fit a 64-bit integer, the
    // \xff\xfe bytes are not UTF-8, and the last body holds two documents where one is allowed.
    const std::string cases[] = {"",
                                 "{bad",
                                 "[]",
                                 "\"text\"",
                                 "null",
                                 "{\"bundleId\":5}",
                                 "{\"buildNumber\":\"105\"}",
                                 "{\"buildNumber\":1.5}",
                                 "{\"buildNumber\":99999999999999999999}",
                                 deep,
                                 "{\"bundleId\":\"\xff\xfe\"}",
                                 "{\"a\":1}{\"b\":2}"};
    for (const std::string& body : cases) {
        const httplib::Result r = server->Post("/rc/config", body);
        ASSERT_TRUE(r) << body.substr(0, 40);
        EXPECT_EQ(r->status, 400) << body.substr(0, 40);
        // The error answer has to be valid JSON itself, also when the refused body held bytes that
        // could not be put into JSON text.
        EXPECT_TRUE(json::accept(r->body)) << r->body;
    }
    // Broken HTTP on raw connections.
    for (const std::string& raw :
         {std::string("GARBAGE\r\n\r\n"), std::string("POST /rc/config HTTP/1.1\r\nContent-Length: abc\r\n\r\n"),
          std::string("GET /%zz%00 HTTP/1.1\r\nQuillfen-Token: ") + kToken + "\r\n\r\n",
          std::string("POST /rc/config HTTP/1.1\r\nQuillfen-Token: ") + kToken +
              "\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n"}) {
        // Any 4xx status will do here. What counts is that a refusal comes back on the connection
        // rather than silence or a 5xx.
        const std::string answer = RawExchange(server->Port(), raw);
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 4")) << raw << " -> " << answer.substr(0, 40);
    }
    // A normal request at the end shows that the server is still working after the broken ones.
    EXPECT_NE(ConfigUrl(), "");
}

TEST_F(ServerHttp, SizeLimits) {
    // Body over the limit (1 MiB by default).
    const httplib::Result big = server->Post("/player/data/save",
                                             "{\"data\":\"" + std::string((1 << 20) + 10, 'a') + "\"}");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 413);
    // Too many header fields, and too many header bytes in all.
    // 64 header fields pass, 65 do not.
    const auto withFields = [&](int count) {
        std::string request = "POST /player/auth HTTP/1.1\r\nQuillfen-Token: " + std::string(kToken) +
                              "\r\nContent-Length: 2\r\n";
        // Counting starts at 2 because the token and Content-Length are already two fields. For a
        // count of 64 the loop adds X-Extra-2 to X-Extra-63, which is 62 more and makes 64 in all.
        // A raw request is needed since a client library adds fields of its own and would blur the
        // exact edge.
        for (int i = 2; i < count; ++i) request += "X-Extra-" + std::to_string(i) + ": 1\r\n";
        return RawExchange(server->Port(), request + "\r\n{}");
    };
    EXPECT_TRUE(withFields(64).starts_with("HTTP/1.1 200"));
    EXPECT_TRUE(withFields(65).starts_with("HTTP/1.1 431"));
    httplib::Headers many;
    for (int i = 0; i < 65; ++i) many.emplace("X-Extra-" + std::to_string(i), "1");
    httplib::Headers heavy;
    // Five fields stay far below the limit on their number, but together they bring 20000 bytes of
    // values, so this request can fail just on the total size.
    for (int i = 0; i < 5; ++i) heavy.emplace("X-Heavy-" + std::to_string(i), std::string(4000, 'h'));
    for (const httplib::Headers* headers : {&many, &heavy}) {
        const auto r = server->Client().Post("/player/auth", *headers, "{}", "application/json");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 431);
    }
    // One header line longer than the library's line buffer.
    const std::string longLine = "POST /player/auth HTTP/1.1\r\nQuillfen-Token: " + std::string(kToken) +
                                 "\r\nX-Long: " + std::string(20000, 'l') + "\r\nContent-Length: 2\r\n\r\n{}";
    EXPECT_TRUE(RawExchange(server->Port(), longLine).starts_with("HTTP/1.1 4"));
    EXPECT_NE(ConfigUrl(), "");
}

TEST_F(ServerHttp, DeviceIdentityRecord) {
    const json device = {{"advertisingId", ""},
                         {"developerDeviceId", "device-1"},
                         {"bundleId", "com.quillfen.marrowick"},
                         {"platform", "Android"},
                         {"country", "FR"},
                         {"device", "Pixel"},
                         {"osVersion", "14"},
                         {"qfUid", ""},
                         {"facebookId", ""}};
    const httplib::Result first = server->Post("/player/auth", device.dump());
    ASSERT_TRUE(first);
    // The status is asserted, not merely expected, because the lines after it parse the body.
    ASSERT_EQ(first->status, 200);
    // Exactly the compact one-key record the game's parse expects; the id has no ":".
    EXPECT_TRUE(std::regex_match(first->body, std::regex(R"(\{"qfUid":"[0-9a-f]{32}"\})"))) << first->body;
    const std::string id = json::parse(first->body)["qfUid"];

    json again = device;
    EXPECT_EQ(server->PostJson("/player/auth", again)["qfUid"], id) << "same device, same id";
    // The device is new but the id sent along is known, and the id wins over the device.
    again["developerDeviceId"] = "device-2";
    again["qfUid"] = id;
    EXPECT_EQ(server->PostJson("/player/auth", again)["qfUid"], id) << "a known id is kept";
    // Copied from `device`, so the id is empty again. Although device-2 has just been seen with
    // the first id, on its own it gets another one: sending a known id does not tie the device to
    // it.
    json other = device;
    other["developerDeviceId"] = "device-2";
    const std::string otherId = server->PostJson("/player/auth", other)["qfUid"];
    EXPECT_NE(otherId, id);
    other["bundleId"] = "com.quillfen.other";
    // Same device name as at the start, with the id still empty, so the bundle id is the one
    // difference that can lead to a new id.
    other["developerDeviceId"] = "device-1";
    EXPECT_NE(server->PostJson("/player/auth", other)["qfUid"], id) << "ids are per app";

    // Kept across a restart.
    server.reset();
    server = std::make_unique<TestServer>(dir);
    EXPECT_EQ(server->PostJson("/player/auth", device)["qfUid"], id);
}

TEST_F(ServerHttp, ConfigurationListsTheHostedBundlesAndChangesItsAddressWithThem) {
    const std::string url = ConfigUrl();
    // The file name is 16 hex digits and changes with the content, so an address stands for one
    // state of the configuration.
    ASSERT_TRUE(std::regex_match(url, std::regex(R"(http://127\.0\.0\.1:\d+/config/[0-9a-f]{16}\.json)"))) << url;
    EXPECT_TRUE(url.starts_with(server->Base()));
    const httplib::Result file = server->Client().Get(PathOf(url).c_str());
    ASSERT_TRUE(file);
    ASSERT_EQ(file->status, 200);
    const json config = json::parse(file->body);
    EXPECT_EQ(config["cfgId"], "served-1");
    EXPECT_EQ(config["MaxHearts"], 5);
    const json& bundles = config["bundleConfig"];
    // The name "old" from the source file has been replaced by the episodes found in the bundle
    // directory, in order.
    EXPECT_EQ(bundles["assetsNames"], json({"episode4", "episode5"}));
    // One entry per episode, though episode 4 has two versions on disk. The highest version with
    // both level and scene is listed: 2 for episode 4, and 1 for episode 5, where version 3 has no
    // scene yet.
    ASSERT_EQ(bundles["bundleInfos"].size(), 2u);
    EXPECT_EQ(bundles["bundleInfos"][0]["levelURL"], server->Base() + "bundles/episode4/2/episode4.level");
    EXPECT_EQ(bundles["bundleInfos"][0]["sceneURL"], server->Base() + "bundles/episode4/2/episode4.scene");
    EXPECT_EQ(bundles["bundleInfos"][0]["bundleVersion"], 2);
    EXPECT_EQ(bundles["bundleInfos"][1]["bundleVersion"], 1) << "version 3 of episode 5 has no scene";
    EXPECT_EQ(bundles["modelInfo"]["URL"], "m") << "kept from the source";
    EXPECT_EQ(ConfigUrl(), url) << "unchanged configuration, unchanged address";

    // A new bundle version and then a changed source each give a new address; the old one is gone.
    WriteFile(dir / "bundles/episode5/3/episode5.scene", "now complete");
    const std::string second = ConfigUrl();
    EXPECT_NE(second, url);
    EXPECT_EQ(server->Client().Get(PathOf(url).c_str())->status, 404);
    EXPECT_EQ(
        json::parse(
            server->Client().Get(PathOf(second).c_str())->body)["bundleConfig"]["bundleInfos"][1]["bundleVersion"],
        3);
    WriteFile(dir / "GameConfig.json", R"({"cfgId":"served-2","MaxHearts":6,"LevelsInfo":[]})");
    const std::string third = ConfigUrl();
    EXPECT_NE(third, second);
    EXPECT_EQ(json::parse(server->Client().Get(PathOf(third).c_str())->body)["cfgId"], "served-2");

    // Rewritten at once with the same size (the file's time may not move within one clock tick).
    WriteFile(dir / "GameConfig.json", R"({"cfgId":"same-size-A","LevelsInfo":[]})");
    const std::string sizeA = ConfigUrl();
    WriteFile(dir / "GameConfig.json", R"({"cfgId":"same-size-B","LevelsInfo":[]})");
    EXPECT_NE(ConfigUrl(), sizeA);

    // A source that is not a JSON object, or none at all: an empty message (the game uses its own copy).
    WriteFile(dir / "GameConfig.json", "{\"cfgId\":");
    EXPECT_EQ(ConfigUrl(), "");
    fs::remove(dir / "GameConfig.json");
    EXPECT_EQ(ConfigUrl(), "");
}

TEST_F(ServerHttp, BuildNumberFromFileOrHook) {
    const auto build = [&] { return server->PostJson("/rc/build", {{"bundleId", "b"}, {"platform", "android"}}); };
    EXPECT_EQ(build(), json({{"message", ""}})) << "none set";
    // The line break at the end of the file is not part of the number: "106\n" is answered as
    // "106".
    WriteFile(dir / "build_number", "106\n");
    EXPECT_EQ(build()["message"], "106");
    // A number set through the hook takes precedence over the file, which still says 106.
    EXPECT_EQ(server->PostJson("/test/hooks", {{"buildNumber", "200"}})["buildNumber"], "200");
    EXPECT_EQ(build()["message"], "200");
    EXPECT_EQ(server->Post("/rc/build", R"({"platform":7})")->status, 400);
}

TEST_F(ServerHttp, ProxyRelaysItsOwnAddresses) {
    const std::string url = ConfigUrl();
    // The link is escaped as a whole, so that its own "?" and "&" are read as part of the link and
    // not as parameters of the proxy request.
    const auto viaProxy = [&](const std::string& link) {
        return server->Client().Get(("/game/proxy?link=" + httplib::detail::encode_query_param(link)).c_str());
    };
    const httplib::Result config = viaProxy(url);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->status, 200);
    // The relayed body is compared with a direct download of the same address, so the proxy may
    // not alter the content.
    EXPECT_EQ(config->body, server->Client().Get(PathOf(url).c_str())->body);
    const httplib::Result bundle = viaProxy(server->Base() + "bundles/episode4/2/episode4.level");
    ASSERT_TRUE(bundle);
    EXPECT_EQ(bundle->status, 200);
    EXPECT_EQ(bundle->body, level4);
    // "localhost", a query with "&" and a fragment survive when the link is escaped.
    const std::string local = "http://localhost:" + std::to_string(server->Port()) + PathOf(url) + "?a=1&b=2#part";
    EXPECT_EQ(viaProxy(local)->status, 200);
    // The configuration file refused directly once, relayed all the same.
    server->PostJson("/test/hooks", {{"failDirectConfigCount", 1}});
    EXPECT_EQ(server->Client().Get(PathOf(url).c_str())->status, 503);
    EXPECT_EQ(viaProxy(url)->status, 200);
    EXPECT_EQ(server->Client().Get(PathOf(url).c_str())->status, 200);
    // An address of the server with nothing behind it.
    EXPECT_EQ(viaProxy(server->Base() + "nothing/here")->status, 404);
    // The five are the configuration, the bundle, the "localhost" link, the configuration after
    // the refusal, and the address with nothing behind it. A relay that ends in 404 is counted
    // too.
    EXPECT_EQ(Stats()["proxyRelays"], 5);
}

TEST_F(ServerHttp, ProxyRefusesEveryOtherAddressWithoutConnecting) {
    // A listener on another loopback port that counts what reaches it.
    httplib::Server other;
    // Atomic because the handler runs on the listener's threads while the test reads the value
    // from its own.
    std::atomic<int> hits{0};
    other.Get(R"(/.*)", [&](const httplib::Request&, httplib::Response& res) {
        ++hits;
        res.set_content("leaked", "text/plain");
    });
    // The port is bound before the thread starts, so its number is known at once for building the
    // links. The wait that follows makes sure the listener really accepts connections, or a count
    // of zero would prove nothing.
    const int otherPort = other.bind_to_any_port("127.0.0.1");
    std::thread t([&] { other.listen_after_bind(); });
    while (!other.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    const std::string own = std::to_string(server->Port());
    // Some links only look like the server's own. In the one with "@" the own address is user
    // information and the host comes after it; a "0" behind the port makes 8080 into 80800; no
    // port at all means 80. "%67ame" decodes to "game", so that link would have the proxy call
    // itself, and "%2e%2e" is ".." in escaped form.
    const std::string links[] = {
        "http://127.0.0.1:" + std::to_string(otherPort) + "/config",
        "http://example.com/config",
        "https://127.0.0.1:" + own + "/config",
        "ftp://127.0.0.1:" + own + "/config",
        "http://127.0.0.1:" + own + "@127.0.0.1:" + std::to_string(otherPort) + "/x",
        "http://127.0.0.1.example.com:" + own + "/x",
        "http://127.0.0.1/x",
        "http://127.0.0.1:" + own + "0/x",
        "http://127.0.0.1:" + own + "/bundles/../GameConfig.json",
        "http://127.0.0.1:" + own + "/bundles/%2e%2e/GameConfig.json",
        "http://127.0.0.1:" + own + "/bundles/episode4/2/episode4.level%00",
        "http://127.0.0.1:" + own + "/game/proxy?link=http://example.com/",
        "http://127.0.0.1:" + own + "/%67ame/proxy",
        "http://127.0.0.1:" + own + "/x y",
        "127.0.0.1:" + own + "/x",
        "",
    };
    for (const std::string& link : links) {
        const auto r = server->Client().Get(("/game/proxy?link=" + httplib::detail::encode_query_param(link)).c_str());
        ASSERT_TRUE(r) << link;
        EXPECT_EQ(r->status, 400) << link;
        EXPECT_EQ(r->body.find("leaked"), std::string::npos);
    }
    EXPECT_EQ(server->Client().Get("/game/proxy")->status, 400) << "no link";
    // With two links it would be unclear which one was checked and which one fetched, so the
    // request is refused although both point to this server.
    EXPECT_EQ(
        server->Client().Get(("/game/proxy?link=" + server->Base() + "a&link=" + server->Base() + "b").c_str())->status,
        400)
        << "two links";
    // No hit on the listener shows that the refusal came before a connection was made, and the
    // unchanged counter that refused links do not count as relays.
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(Stats()["proxyRelays"], 0);
    // Stopping the listener lets listen_after_bind return; without that, join would wait for ever.
    other.stop();
    t.join();
}

TEST_F(ServerHttp, BundleDownloadsAndTheirHooks) {
    httplib::Client client = server->Client();
    const auto whole = client.Get("/bundles/episode4/2/episode4.level");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->status, 200);
    EXPECT_EQ(whole->body, level4);
    EXPECT_EQ(whole->get_header_value("Content-Type"), "application/zip");
    // The wrong paths are a file of another episode, a version that does not exist, an unknown
    // extension, a version that is not a number, two paths with "..", and a directory. The second
    // path with ".." would lead back to an existing file and is refused all the same.
    for (const char* wrong :
         {"/bundles/episode4/2/episode5.level", "/bundles/episode4/9/episode4.level",
          "/bundles/episode4/2/episode4.zip", "/bundles/episode4/x/episode4.level", "/bundles/../GameConfig.json",
          "/bundles/episode4/2/../2/episode4.level", "/bundles/episode4/2"})
        EXPECT_EQ(client.Get(wrong)->status, 404) << wrong;

    // Cut once in the middle: the length is announced, the connection closes after 100000 bytes.
    ASSERT_FALSE(server->PostJson("/test/hooks", {{"cutBundleAfterBytes", 100000}}).is_null());
    // The receiver collects the bytes as they arrive, because the failed result of a cut download
    // gives no body to compare.
    std::string received;
    const auto cut = server->Client().Get("/bundles/episode4/2/episode4.level", [&](const char* data, size_t n) {
        received.append(data, n);
        return true;
    });
    EXPECT_FALSE(cut) << "a cut download is not a whole answer";
    EXPECT_EQ(received, level4.substr(0, 100000));
    const auto next = server->Client().Get("/bundles/episode4/2/episode4.level");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->body, level4) << "only the next download is cut";

    // Direct downloads refused twice; the proxy is not.
    server->PostJson("/test/hooks", {{"failDirectBundleCount", 2}});
    EXPECT_EQ(client.Get("/bundles/episode4/2/episode4.level")->status, 503);
    const std::string proxied = "/game/proxy?link=" + httplib::detail::encode_query_param(
                                                          server->Base() + "bundles/episode4/2/episode4.level");
    EXPECT_EQ(client.Get(proxied.c_str())->body, level4);
    EXPECT_EQ(client.Get("/bundles/episode4/2/episode4.level")->status, 503);
    EXPECT_EQ(client.Get("/bundles/episode4/2/episode4.level")->status, 200);

    // Whole downloads only are counted: the first, the one after the cut, the proxied one, the last.
    EXPECT_EQ(Stats()["bundleDownloads"]["episode4.level"], 4);
}

TEST_F(ServerHttp, TrackingBatchesAreStored) {
    const json batch = {{"bundleId", "b"},
                        {"country", "FR"},
                        {"device", "Pixel"},
                        {"platform", "Android"},
                        {"qfUid", "q1"},
                        {"osVersion", "14"},
                        {"qfSdkVersion", "0.1.5"},
                        {"subMessages",
                         {{{"eventName", "open"},
                           {"value", ""},
                           {"timeInMs", 1766500000000},
                           {"id", "s"},
                           {"cfgId", "c"},
                           {"appVersion", "1.0-105"},
                           {"level", ""}}}}};
    EXPECT_EQ(server->PostJson("/tracking/events", batch), json({{"message", "ok"}}));
    EXPECT_EQ(server->PostJson("/tracking/xpromo", batch), json({{"message", "ok"}}));
    const json impression = {{"adUnitId", "u"},
                             {"revenue", 0.01},
                             {"adgroupPriority", -1},
                             {"impressions", 1},
                             {"timestamp", 1766500000000.0},
                             {"userId", "q1"}};
    EXPECT_EQ(server->PostJson("/tracking/impression", impression), json({{"message", "ok"}}));
    // The stored body is parsed before comparing, so key order and spacing do not matter, but each
    // field of the batch has to be there unchanged.
    const std::vector<std::string> events = server->Storage().TrackingBodies("events");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(json::parse(events[0]), batch);
    EXPECT_EQ(server->Storage().TrackingBodies("xpromo").size(), 1u);
    EXPECT_EQ(server->Storage().TrackingBodies("impression").size(), 1u);

    // Each bad body is a valid one with a single field spoiled, so the 400 can be traced to that
    // field: an empty id, a list that is text, a time that is text, a revenue that is text.
    json noId = batch;
    noId["qfUid"] = "";
    json notList = batch;
    notList["subMessages"] = "open";
    json badEvent = batch;
    badEvent["subMessages"][0]["timeInMs"] = "yesterday";
    json badRevenue = impression;
    badRevenue["revenue"] = "much";
    for (const auto& [path, body] : std::vector<std::pair<std::string, json>>{{"/tracking/events", noId},
                                                                              {"/tracking/events", notList},
                                                                              {"/tracking/xpromo", badEvent},
                                                                              {"/tracking/impression", badRevenue}})
        EXPECT_EQ(server->Post(path, body.dump())->status, 400) << body.dump();
    // Still one stored batch: a refused request must leave nothing behind.
    EXPECT_EQ(server->Storage().TrackingBodies("events").size(), 1u);
}

TEST_F(ServerHttp, CloudSaveRoundTrip) {
    // Nothing saved yet is answered with an empty "data", not with an error, so a new player needs
    // no special case.
    const json empty = server->PostJson("/player/data/fetch",
                                        {{"qfUid", "q1"}, {"facebookId", "fb1"}, {"bundleId", "b"}});
    EXPECT_EQ(empty, json({{"data", ""}}));
    // The record travels as text inside the JSON and has to come back character for character.
    const std::string record = R"({"hearts":3,"levelsUnlock":12})";
    EXPECT_FALSE(server
                     ->PostJson("/player/data/save",
                                {{"qfUid", "q1"}, {"facebookId", "fb1"}, {"bundleId", "b"}, {"data", record}})
                     .is_null());
    // Kept by Facebook id (another device finds it), separately by QFUID when not logged in.
    EXPECT_EQ(
        server->PostJson("/player/data/fetch", {{"qfUid", "q2"}, {"facebookId", "fb1"}, {"bundleId", "b"}})["data"],
        record);
    // The save carried both ids and was filed under the Facebook id, so asking with the QFUID
    // alone finds nothing.
    EXPECT_EQ(server->PostJson("/player/data/fetch", {{"qfUid", "q1"}, {"facebookId", ""}, {"bundleId", "b"}})["data"],
              "");
    // Records are kept per app: the same two ids under another bundle id find nothing.
    EXPECT_EQ(
        server->PostJson("/player/data/fetch", {{"qfUid", "q1"}, {"facebookId", "fb1"}, {"bundleId", "other"}})["data"],
        "");
    // The text in "data" has to be valid JSON itself, so a record the game could not read back is
    // turned away when saving.
    EXPECT_EQ(server->Post("/player/data/save", R"({"qfUid":"q1","bundleId":"b","data":"{not json"})")->status, 400);
    EXPECT_EQ(server->Post("/player/data/save", R"({"qfUid":"q1","bundleId":"b","data":{"hearts":3}})")->status, 400)
        << "data is JSON text, not an object";
    EXPECT_EQ(server->Post("/player/data/fetch", R"({"bundleId":"b"})")->status, 400) << "nobody to fetch for";
    EXPECT_EQ(server->PostJson("/player/data/fetch", {{"facebookId", "fb1"}, {"bundleId", "b"}})["data"], record);
}

TEST_F(ServerHttp, InboxSendFetchMarkRead) {
    // One send addresses two people. The list is split at the comma and the space after it is
    // dropped, giving "bob" and the whole of "carol' OR '1'='1" as the second id.
    const json send = {{"bundleId", "b"}, {"fromFacebookId", "alice"}, {"toFacebookId", "bob, carol' OR '1'='1"},
                       {"message", "1"},  {"messageType", "gift"},     {"text", "a heart"}};
    EXPECT_EQ(server->PostJson("/player/messages/send", send), json({{"message", "ok"}}));
    const httplib::Result forBob = server->Post("/player/messages",
                                                R"({"bundleId":"b","facebookId":"bob","messageType":"gift"})");
    ASSERT_TRUE(forBob);
    const json bob = json::parse(forBob->body);
    ASSERT_EQ(bob.size(), 1u);
    // The message object's keys in the game's order.
    EXPECT_TRUE(std::regex_match(forBob->body,
                                 std::regex(R"(\[\{"messageId":"[0-9a-f]{32}","fromFacebookId":"alice","message":"1",)"
                                            R"("messageType":"gift","messageState":"unread","expiredAt":\d+\}\])")))
        << forBob->body;
    // The quote is part of the id, not of the query.
    EXPECT_EQ(server
                  ->PostJson("/player/messages",
                             {{"bundleId", "b"}, {"facebookId", "carol' OR '1'='1"}, {"messageType", "gift"}})
                  .size(),
              1u);
    // The plain id "carol" has no message, which shows that the id with the quote was neither
    // shortened nor read as a condition.
    EXPECT_EQ(
        server->PostJson("/player/messages", {{"bundleId", "b"}, {"facebookId", "carol"}, {"messageType", "gift"}}).size(),
        0u);
    // Bob's message is a gift, so asking for another type leaves it out.
    EXPECT_EQ(
        server->PostJson("/player/messages", {{"bundleId", "b"}, {"facebookId", "bob"}, {"messageType", "invite"}}).size(),
        0u);

    // The id comes from the fetched message. Once it is marked, a fetch no longer returns the
    // message, so fetching gives the unread ones.
    const json mark = {{"bundleId", "b"}, {"messageId", bob[0]["messageId"]}};
    EXPECT_EQ(server->PostJson("/player/messages/mark", mark), json({{"message", "ok"}}));
    EXPECT_EQ(
        server->PostJson("/player/messages", {{"bundleId", "b"}, {"facebookId", "bob"}, {"messageType", "gift"}}).size(),
        0u);
    EXPECT_EQ(server->Post("/player/messages/mark", R"({"bundleId":"b","messageId":"nope"})")->status, 404);
    // The list holds a comma and blanks, so no recipient is left after trimming, and the send is
    // refused instead of reporting success for nobody.
    EXPECT_EQ(
        server->Post("/player/messages/send", R"({"bundleId":"b","fromFacebookId":"alice","toFacebookId":" , "})")->status,
        400);
}

TEST_F(ServerHttp, CrossPromotionAndPushRegistration) {
    const json request = {{"qfUid", "q"}, {"platform", "Android"}, {"bundleId", "com.quillfen.marrowick"}};
    EXPECT_EQ(server->PostJson("/player/promo/fetch/v2", request), json::array()) << "no promotions file";
    // Three entries, one of which should remain: the first advertises the asking app itself and
    // the last, the number 3, is not an object.
    WriteFile(dir / "crosspromo.json",
              R"([{"name":"Self","bundleId":"com.quillfen.marrowick"},)"
              R"({"resolution":"256x256","name":"Other","bundleId":"com.quillfen.other","campaignId":7}, 3])");
    const httplib::Result promo = server->Post("/player/promo/fetch/v2", request.dump());
    ASSERT_TRUE(promo);
    // The keys come in a fixed order whatever the file's order is. Fields the file lacks become
    // empty strings, and the numeric campaign id 7 is turned into the text "7".
    EXPECT_EQ(promo->body, R"([{"imageLink":"","clickedLink":"","name":"Other","impressionLink":"","campaignId":"7",)"
                           R"("bundleId":"com.quillfen.other","appId":"","resolution":"256x256"}])");
    // A file that cannot be parsed counts as having no promotions, so the game still gets a list
    // it can read.
    WriteFile(dir / "crosspromo.json", "{broken");
    EXPECT_EQ(server->PostJson("/player/promo/fetch/v2", request), json::array());

    const json push = {{"token", "fcm-1"}, {"platform", "FCM"}, {"qfUid", "q"}, {"bundleId", "b"}, {"country", "FR"}};
    EXPECT_EQ(server->PostJson("/player/push/registration", push), json({{"message", "ok"}}));
    // Same app and same player with a new token: the registration is replaced, and the lookup
    // gives the newer one.
    json renewed = push;
    renewed["token"] = "fcm-2";
    server->PostJson("/player/push/registration", renewed);
    ASSERT_TRUE(server->Storage().PushOf("b", "q"));
    EXPECT_EQ(server->Storage().PushOf("b", "q")->token, "fcm-2");
    EXPECT_EQ(server->Post("/player/push/registration", R"({"token":"","qfUid":"q"})")->status, 400);
}

}  // namespace

TEST_F(ServerHttp, PathFaultSwitchesAnswerTheNextRequestsThenStop) {
    // Two faulty answers on one path, the other paths untouched, then the real handler again.
    const auto armed = server->PostJson(
        "/test/hooks",
        {{"fault", {{"path", "/player/data/save"}, {"status", 503}, {"body", "{\"x\":1}"}, {"count", 2}}}});
    // The answer of the hook shows how many faulty answers are still to come for each path.
    EXPECT_EQ(armed["faults"]["/player/data/save"], 2);
    for (int i = 0; i < 2; ++i) {
        const httplib::Result r = server->Post("/player/data/save", R"({"data":"{}","qfUid":"a"})");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 503);
        EXPECT_EQ(r->body, "{\"x\":1}");
    }
    EXPECT_EQ(server->Post("/player/auth", R"({"developerDeviceId":"d"})")->status, 200);
    EXPECT_EQ(server->Post("/player/data/save", R"({"data":"{}","qfUid":"a"})")->status, 200);

    // A delay past the client's time-out, then disarmed with count 0.
    server->PostJson("/test/hooks", {{"fault", {{"path", "rc/build"}, {"status", 200}, {"delayMs", 1500}}}});
    httplib::Client client("127.0.0.1", server->Port());
    // Zero seconds and 300000 microseconds, so the client gives up after 0.3 seconds, well before
    // the 1.5 seconds of the delay.
    client.set_read_timeout(0, 300000);
    EXPECT_FALSE(client.Post("/rc/build", {{"Quillfen-Token", servertest::kToken}}, "{}", "application/json"));
    server->PostJson("/test/hooks", {{"fault", {{"path", "/player/auth"}, {"count", 3}}}});
    // The empty list shows two things: a count of 0 removed the fault armed on the line before,
    // and the delayed fault, given without a count, was used up by its one request.
    EXPECT_EQ(server->PostJson("/test/hooks", {{"fault", {{"path", "/player/auth"}, {"count", 0}}}})["faults"].size(),
              0u);
    EXPECT_EQ(server->Post("/player/auth", R"({"developerDeviceId":"d"})")->status, 200);
    // Refused are a fault that is not an object, a status below 100 and a negative delay. A
    // setting that cannot be carried out gets 400, so a mistyped hook does not pass unnoticed.
    for (const json& bad : {json{{"fault", 3}}, json{{"fault", {{"path", "/x"}, {"status", 99}}}},
                            json{{"fault", {{"path", "/x"}, {"delayMs", -1}}}}})
        EXPECT_EQ(server->Post("/test/hooks", bad.dump())->status, 400) << bad.dump();
}
