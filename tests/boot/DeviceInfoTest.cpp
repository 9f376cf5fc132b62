/*
 * Exercises the request helpers and the DeviceInfo singleton, mostly against a loopback HTTP
 * server that each test scripts with its own handlers. The handlers write to locals of the test,
 * and RunUntil keeps things moving until a request or routine has ended, so results are asserted
 * only after that. The identity is put into OfflineData, goes out in the body of the auth request,
 * and a good answer replaces it both in OfflineData and in the value handed to the callback. What
 * is stored has to be there before Init for the first request to carry it.
 */
#include "BootFixture.h"

#include "core/Logger.h"
#include "core/OfflineData.h"
#include "engine/platform/Log.h"
#include "services/Requests.h"

using namespace boottest;
using Quillfen::SDK::DeviceInfo;
using Quillfen::SDK::ResponseKind;
using Quillfen::Utilities::OfflineData;

// GoogleTest builds a new fixture object for each test, so handlers and noted requests in server_
// do not carry over from one test to the next.
class ServiceTest : public BootTest {
protected:
    LoopbackServer server_;
};

TEST_F(ServiceTest, RequestsCarryTheTokenAndAJsonTypeOnlyWithABody) {
    // Starting from "unset" keeps a handler that never ran apart from one that saw no
    // Content-Type, which leaves "".
    std::string typeWithBody = "unset", typeWithout = "unset", token;
    server_.server.Post("/with", [&](const httplib::Request& r, httplib::Response& res) {
        typeWithBody = r.get_header_value("Content-Type");
        token = r.get_header_value("Quillfen-Token");
        res.set_content("{}", "application/json");
    });
    server_.server.Post("/without", [&](const httplib::Request& r, httplib::Response& res) {
        typeWithout = r.has_header("Content-Type") ? r.get_header_value("Content-Type") : "";
        res.set_content("{}", "application/json");
    });
    engine::LogCapture log;
    auto a = Quillfen::SDK::Utils::GetRequest(server_.Url("with"), "POST", std::string("sekret-token"),
                                              std::vector<uint8_t>{'{', '}'}, 5);
    // The body is present but has zero bytes, and this must count as having no body.
    auto b = Quillfen::SDK::Utils::GetRequest(server_.Url("without"), "POST", std::nullopt, std::vector<uint8_t>{}, 5);
    a->SendWebRequest();
    b->SendWebRequest();
    ASSERT_TRUE(RunUntil([&] { return a->isDone() && b->isDone(); }));
    EXPECT_EQ(typeWithBody, "application/json");
    EXPECT_EQ(token, "sekret-token");
    EXPECT_EQ(typeWithout, "");
    EXPECT_EQ(a->Timeout(), 5);
    // The token has to reach the server, yet no captured log line may contain it.
    for (const auto& line : log.Texts()) EXPECT_EQ(line.find("sekret-token"), std::string::npos) << line;
}

TEST_F(ServiceTest, OnlyExactly200IsASuccessAndErrorsOrNoAnswerAreFailures) {
    for (int code : {200, 201, 204, 302, 400, 401, 500})
        server_.server.Get("/s" + std::to_string(code), [code](const httplib::Request&, httplib::Response& res) {
            // The handler holds its own copy of the code, because the loop variable is gone by the
            // time a request arrives.
            res.status = code;
            if (code == 302) res.set_header("Location", "/nowhere-followed");
            res.set_content("x", "text/plain");
        });
    server_.server.Get("/nowhere-followed", [](const httplib::Request&, httplib::Response& res) { res.status = 304; });
    // Success means 200 alone: 201 and 204 are Other although HTTP calls them successful, and so
    // is the 302. The 4xx and 5xx codes listed here are Failure.
    const std::pair<int, ResponseKind> table[] = {{200, ResponseKind::Success}, {201, ResponseKind::Other},
                                                  {204, ResponseKind::Other},   {302, ResponseKind::Other},
                                                  {400, ResponseKind::Failure}, {401, ResponseKind::Failure},
                                                  {500, ResponseKind::Failure}};
    for (auto [code, want] : table) {
        auto r = Quillfen::SDK::Utils::GetRequest(server_.Url("s" + std::to_string(code)), "GET", std::nullopt,
                                                  std::nullopt, 5);
        r->SendWebRequest();
        ASSERT_TRUE(RunUntil([&] { return r->isDone(); }));
        EXPECT_EQ(Quillfen::SDK::Utils::Judge(*r), want) << code;
    }
    // Nothing is expected to listen on port 1, so this request ends without an HTTP status, which
    // must be judged like an error answer.
    auto refused = Quillfen::SDK::Utils::GetRequest("http://127.0.0.1:1/x", "GET", std::nullopt, std::nullopt, 5);
    refused->SendWebRequest();
    ASSERT_TRUE(RunUntil([&] { return refused->isDone(); }));
    EXPECT_EQ(Quillfen::SDK::Utils::Judge(*refused), ResponseKind::Failure);
}

TEST(DeviceInfoParse, OnlyAJsonObjectWithANonEmptyQfuidTextCounts) {
    // The key matches in either case and the value may itself contain colons, so "a:b:c" comes
    // back whole. A missing key, an empty text, a number or a body that is not JSON gives "".
    const std::pair<const char*, const char*> table[] = {
        {R"({"qfUid":"abc"})", "abc"},
        {R"({"QFUID":"abc"})", "abc"},
        {"{\n  \"qfUid\" : \"abc\",\n  \"ttl\": 5\n}", "abc"},
        {R"({"qfUid":"a:b:c"})", "a:b:c"},
        {R"({"id":"abc"})", ""},
        {R"({"qfUid":""})", ""},
        {R"({"qfUid":7})", ""},
        {"<html><body>Log in to the network</body></html>", ""},
        {"qfUid:abc", ""},
    };
    for (auto [body, want] : table) EXPECT_EQ(DeviceInfo::ParseQFUID(body), want) << body;
}

TEST_F(ServiceTest, InitCollectsFactsOnceAndLimitedTrackingBlanksTheAdvertisingId) {
    platform_->adTracking = false;
    int calls = 0;
    auto& d = DeviceInfo::Instance();
    d.Init([&] { ++calls; });
    d.Init([&] { ++calls; });
    // No frame runs between Init and this check, so the first callback has to come within the
    // calls themselves, and the second Init must not report again.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(d.Country(), "DE");
    EXPECT_EQ(d.Platform(), "Android");
    EXPECT_EQ(d.LimitedAdTrackingInteger(), 1);
    EXPECT_EQ(d.AdvertisingID(), "");
    EXPECT_TRUE(d.IsReady());

    // Without Reset the next Init would be ignored, as the count above shows. This time the
    // advertising id is not answered: the text becomes "UNKNOWN" and the device still counts as
    // ready.
    d.Reset();
    platform_->answerAdId = false;
    d.Init(nullptr);
    EXPECT_EQ(d.AdvertisingID(), "UNKNOWN");
    EXPECT_TRUE(d.IsReady());
}

TEST_F(ServiceTest, QfuidRequestStoresOnlyAGoodAnswerAndAlwaysCallsBack) {
    std::string answer;
    int status = 200;
    // The handler reads status and answer by reference, so each case sets both before it starts
    // its routine.
    server_.server.Post("/player/auth", [&](const httplib::Request& r, httplib::Response& res) {
        server_.Note(r);
        res.status = status;
        res.set_content(answer, "application/json");
    });
    OfflineData::SetString("QFUID", "01d0000000000000000000000000000a");
    auto& d = DeviceInfo::Instance();
    d.Init(nullptr);
    Marrowick::GameInfo info;
    Fill(info, server_);

    struct Case {
        int status;
        std::string body, stored, current;
    };
    const std::string kNew = "1111aaaa2222bbbb3333cccc4444dddd", kPretty = "5555eeee6666ffff7777aaaa8888bbbb";
    // The order matters, as the cases share one DeviceInfo. The first answer stores kNew, the next
    // four must leave it in place, even the 201 with a well-formed id, and the last one replaces
    // it with kPretty.
    const Case cases[] = {
        {200, R"({"qfUid":"1111aaaa2222bbbb3333cccc4444dddd"})", kNew, kNew},
        {200, "<html>captive portal</html>", kNew, kNew},
        {200, R"({"id":"x"})", kNew, kNew},
        {201, R"({"qfUid":"99999999999999999999999999999999"})", kNew, kNew},
        {500, R"({"qfUid":"99999999999999999999999999999999"})", kNew, kNew},
        {200, "{\n \"QfUid\": \"5555eeee6666ffff7777aaaa8888bbbb\"\n}", kPretty, kPretty},
    };
    for (const auto& c : cases) {
        status = c.status;
        answer = c.body;
        // The wait ends as soon as the callback has replaced this text, so a case that never calls
        // back fails at the wait.
        std::string got = "uncalled";
        engine_->StartRoutine(d.RequestingQFUID(info, [&](std::string q) { got = q; }));
        ASSERT_TRUE(RunUntil([&] { return got != "uncalled"; })) << c.body;
        EXPECT_EQ(got, c.current) << c.body;
        EXPECT_EQ(OfflineData::GetString("QFUID"), c.stored) << c.body;
    }
    // The front body belongs to the first case, sent before a good answer had come, so it still
    // holds the identity stored ahead of Init.
    auto body = nlohmann::json::parse(server_.bodies.front());
    EXPECT_EQ(body["qfUid"], "01d0000000000000000000000000000a");
    EXPECT_EQ(body["advertisingId"], "ad-123");
    EXPECT_EQ(server_.tokens.front(), "test-token");
}

TEST_F(ServiceTest, ASecondQfuidRequestWhileOneRunsEndsWithoutCallback) {
    server_.server.Post("/player/auth", [&](const httplib::Request&, httplib::Response& res) {
        // The delay keeps the first request in flight while the second routine is started.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        res.set_content(R"({"qfUid":"id"})", "application/json");
    });
    auto& d = DeviceInfo::Instance();
    d.Init(nullptr);
    Marrowick::GameInfo info;
    Fill(info, server_);
    int first = 0, second = 0;
    engine_->StartRoutine(d.RequestingQFUID(info, [&](std::string) { ++first; }));
    engine_->StartRoutine(d.RequestingQFUID(info, [&](std::string) { ++second; }));
    ASSERT_TRUE(RunUntil([&] { return first == 1; }));
    // A few more frames give a late second callback the chance to show itself before the count is
    // checked.
    Frames(5);
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(d.IsRequestingQFUID());
}

TEST_F(ServiceTest, TheLoggerPrintsTheIdentityOnceKnown) {
    OfflineData::SetString("QFUID", "4242aaaa4242bbbb4242cccc4242dddd");
    DeviceInfo::Instance().Init(nullptr);
    // The line is built as prefix, identity in brackets, then the text with no space between them.
    EXPECT_EQ(Quillfen::Utilities::Logger::BuildLine("hello", "[T]"), "[T][4242aaaa4242bbbb4242cccc4242dddd]hello");
}
