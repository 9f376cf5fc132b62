// The back end's social stand-in and inbox over HTTP: login and token expiry, the profile and
// friends in pages, pictures, the invitation dialog, app events; a second mark of a message.
#include <gtest/gtest.h>

#include "SocialRig.h"
#include "engine/platform/WebRequest.h"

using namespace social_e2e;
using nlohmann::json;

namespace {

// Each test gets its own server over its own data folder. Get and Post are plain HTTP clients for
// the /social/ routes, while server_.Get and server_.Post reach the game's player/ routes and the
// test/ routes that report what the server recorded.
class StandIn : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kServer));
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before Start. Of Ada's five friends, "4" does not play and "9" has no
        // account; the three left need two pages at a page size of 2.
        std::ofstream(serverDir_.Path() / "social_accounts.json") << R"({"pageSize": 2, "tokenSeconds": 3, "accounts": [
            {"id": "1", "name": "Ada", "friends": ["2", "3", "4", "5", "9"]},
            {"id": "2", "name": "Bo"}, {"id": "3", "name": "Cy"}, {"id": "4", "name": "Dee", "plays": false},
            {"id": "5", "name": "Eve"}]})";
        ASSERT_TRUE(server_.Start());
    }
    httplib::Result Get(const std::string& pathAndQuery) {
        httplib::Client c("127.0.0.1", server_.Port());
        return c.Get(pathAndQuery.c_str());  // no Quillfen-Token: another service
    }
    httplib::Result Post(const std::string& path, const json& body) {
        httplib::Client c("127.0.0.1", server_.Port());
        return c.Post(path.c_str(), body.dump(), "application/json");
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. With no reply,
    // or a reply without an access_token, the result is an empty string and the test goes on.
    std::string Login(const std::string& id) {
        auto r = Post("/social/login", {{"id", id}});
        EXPECT_TRUE(r && r->status == 200);
        return r ? json::parse(r->body).value("access_token", "") : "";
    }
    json Stats() { return json::parse(server_.Get("test/stats")->body); }

    // Declared before server_, so it is destroyed after it: the server goes down before its folder
    // does.
    engine::ScopedTempFolder serverDir_{"mw-e2e-standin"};
    Server server_{serverDir_.Path(), "standin-token-77"};
};

}  // namespace

TEST_F(StandIn, LoginProfileFriendsInPagesAndTokenExpiry) {
    EXPECT_EQ(Post("/social/login", {{"id", "nobody"}})->status, 404);
    // Read before the request, so that the bound on expires_at holds however the seconds fall.
    // With the clock at 10.9 it counts as 10; a login at 11.0 gives 11 + 3 = 14, which is just 10
    // + 4.
    const auto before = std::chrono::system_clock::now();
    auto login = Post("/social/login", {{"id", "1"}});
    ASSERT_TRUE(login && login->status == 200);
    const json t = json::parse(login->body);
    EXPECT_EQ(t["user_id"], "1");
    EXPECT_LE(t["expires_at"].get<int64_t>(),
              std::chrono::duration_cast<std::chrono::seconds>(before.time_since_epoch()).count() + 4);
    const std::string token = t["access_token"];
    // %7B and %7D are the braces of picture{url}, escaped because the client is handed a finished
    // query string.
    const json me = json::parse(Get("/social/graph/me?fields=id,name,picture%7Burl%7D&access_token=" + token)->body);
    EXPECT_EQ(me["id"], "1");
    EXPECT_EQ(me["name"], "Ada");
    const std::string pic = me["picture"]["data"]["url"];
    // Friends who play, two a page, through the "next" links; unknown ids are left out.
    std::vector<std::string> ids;
    std::string next = "/social/graph/me/friends?fields=picture%7Burl%7D,name&access_token=" + token;
    // The limit of 10 pages ends the loop should the "next" links ever run in a circle.
    for (int pages = 0; !next.empty() && pages < 10; ++pages) {
        auto r = Get(next);
        ASSERT_TRUE(r && r->status == 200) << next;
        const json page = json::parse(r->body);
        EXPECT_LE(page["data"].size(), 2u);
        for (const auto& f : page["data"]) ids.push_back(f["id"]);
        // The last page has no "paging". The check must come first, because operator[] on a const
        // json may not be given a missing key.
        next = page.contains("paging") ? page["paging"]["next"].get<std::string>() : "";
        // The link is cut down to start at its path, since the client in Get already holds the
        // host and port.
        if (!next.empty()) next = next.substr(next.find("/social/"));
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"2", "3", "5"}));
    // The picture is a PNG the game can decode.
    auto png = Get(pic.substr(pic.find("/social/")));
    ASSERT_TRUE(png && png->status == 200);
    engine::DecodedImage img;
    std::string error;
    ASSERT_TRUE(engine::DecodeImage({reinterpret_cast<const uint8_t*>(png->body.data()), png->body.size()}, img, error))
        << error;
    EXPECT_GT(img.width, 0);
    // Without a token, with a wrong one, and once it expired: refused.
    EXPECT_EQ(Get("/social/graph/me")->status, 401);
    EXPECT_EQ(Get("/social/graph/me?access_token=x")->status, 401);
    // (Tokens live 3 whole seconds here: long enough for the test's requests at any moment of a second.)
    std::this_thread::sleep_for(std::chrono::milliseconds(4100));
    // This same token was accepted above. The 4.1 s pause outlasts its 3 s life plus a second lost
    // to whole-second rounding.
    EXPECT_EQ(Get("/social/graph/me?access_token=" + token)->status, 401);
}

TEST_F(StandIn, InvitationsAndAppEventsAreRecorded) {
    const std::string token = Login("1");
    auto r = Post("/social/apprequests", {{"access_token", token}, {"message", "Come"}, {"filters", {"app_non_users"}}});
    ASSERT_TRUE(r && r->status == 200);
    // Only "4", the friend whose account has "plays": false, matches the app_non_users filter; the
    // playing friends are not invited.
    EXPECT_EQ(json::parse(r->body), json({{"cancelled", false}, {"to", {"4"}}}));
    EXPECT_EQ(Post("/social/apprequests", {{"access_token", "bad"}})->status, 401);
    EXPECT_EQ(Post("/social/events", {{"access_token", token}, {"name", "open"}, {"params", {{"level", 3}}}})->status,
              200);
    EXPECT_EQ(Post("/social/events", {{"value", 1}})->status, 400) << "an event needs a name";
    const json rec = json::parse(server_.Get("test/social")->body);
    // Exactly one event: the nameless one answered with 400 left no record.
    ASSERT_EQ(rec["events"].size(), 1u);
    EXPECT_EQ(rec["events"][0]["user"], "1");
    // The number 3 that was sent is recorded as the string "3".
    EXPECT_EQ(rec["events"][0]["params"]["level"], "3");
    // The request with the bad token was refused before it could be recorded, so only the first
    // counts.
    EXPECT_EQ(rec["appRequests"].size(), 1u);
}

TEST_F(StandIn, InboxLimitsAndASecondMarkChangesNothing) {
    const auto send = [&](const std::string& to) {
        return server_.Post("player/messages/send", json{{"bundleId", "b"},
                                                         {"fromFacebookId", "1"},
                                                         {"toFacebookId", to},
                                                         {"message", "heart"},
                                                         {"messageType", "gift"}}
                                                        .dump());
    };
    std::string fifty, fiftyOne;
    // The first fifty ids are 100 to 149, joined by commas with none in front of the first.
    for (int i = 0; i < 51; ++i) (i < 50 ? fifty : fiftyOne) += (i ? "," : "") + std::to_string(100 + i);
    EXPECT_EQ(send(fifty)->status, 200);
    EXPECT_EQ(send(fifty + "," + fiftyOne)->status, 400) << "at most 50 recipients a send";
    auto list = server_.Post("player/messages", R"({"bundleId":"b","facebookId":"100","messageType":"gift"})");
    const json gifts = json::parse(list->body);
    // Recipient 100 was in both sends, so a single gift shows that the refused one delivered
    // nothing, not even to its first 50 ids.
    ASSERT_EQ(gifts.size(), 1u);
    const int64_t now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Gifts expire after seven days, 604,800,000 ms. The one-minute tolerance covers the time
    // between the send and this clock reading.
    EXPECT_NEAR(static_cast<double>(gifts[0]["expiredAt"].get<int64_t>() - now), 7.0 * 24 * 3600 * 1000, 60000.0);
    const std::string mark = json{{"bundleId", "b"}, {"messageId", gifts[0]["messageId"]}}.dump();
    EXPECT_EQ(json::parse(server_.Post("player/messages/mark", mark)->body)["message"], "ok");
    // Marking twice must stay a success, so that a client repeating a request is not shown an
    // error; only the message tells the two apart.
    auto again = server_.Post("player/messages/mark", mark);
    EXPECT_EQ(again->status, 200);
    EXPECT_EQ(json::parse(again->body)["message"], "already read");
    EXPECT_EQ(server_.Post("player/messages/mark", R"({"bundleId":"b","messageId":"nope"})")->status, 404);
    // Three marks were sent, but the one for the unknown id counts neither here nor as a repeat.
    EXPECT_EQ(Stats()["messageMarks"], 1);
    EXPECT_EQ(Stats()["repeatedMarks"], 1);
}
