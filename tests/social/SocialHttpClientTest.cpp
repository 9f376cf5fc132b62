// The HTTP client of the social stand-in: Graph addresses and where the token goes, the login
// answer, the login kept across runs.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/platform/Paths.h"
#include "sdk/services/social/SocialHttpClient.h"

using Quillfen::Social::SocialHttpClient;

namespace {

struct Kept {
    engine::ScopedTempFolder dir{"mw-social-client"};
    std::filesystem::path file = dir / "login.json";
};

}  // namespace

TEST(SocialHttpClient, TheLoginAnswerAndTheKeptLogin) {
    struct Case {
        const char* body;
        bool usable;
    } cases[] = {
        {R"({"access_token":"t","user_id":"7","expires_at":1900000000})", true},
        {R"({"access_token":"t","user_id":"7"})", false},
        {R"({"access_token":"t","user_id":"7","expires_at":"soon"})", false},
        {R"({"access_token":"","user_id":"7","expires_at":1})", false},
        {R"({"access_token":"t","user_id":7,"expires_at":1})", false},
        {"[]", false},
        {"not json", false},
    };
    for (const Case& c : cases) {
        auto t = SocialHttpClient::ParseToken(c.body);
        EXPECT_EQ(t.has_value(), c.usable) << c.body;
        Kept kept;
        std::ofstream(kept.file) << c.body;
        SocialHttpClient client("http://127.0.0.1:1/", kept.file);
        bool done = false;
        client.Init([&] { done = true; });
        EXPECT_TRUE(done);
        EXPECT_EQ(client.IsLoggedIn(), c.usable) << c.body;
    }
    const auto t = SocialHttpClient::ParseToken(R"({"access_token":"t","user_id":"7","expires_at":1900000000})");
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(t->expirationTime.time_since_epoch()).count(), 1900000000);
}

TEST(SocialHttpClient, GraphAddressesCarryTheTokenOnlyToTheNetwork) {
    Kept kept;
    std::ofstream(kept.file) << R"({"access_token":"a b&c","user_id":"7","expires_at":1900000000})";
    SocialHttpClient client("http://127.0.0.1:9/", kept.file);
    client.Init({});
    EXPECT_EQ(client.GraphURL("me?fields=id,name,picture{url}"),
              "http://127.0.0.1:9/social/graph/me?fields=id,name,picture%7Burl%7D&access_token=a%20b%26c");
    EXPECT_EQ(client.GraphURL("/me/friends?fields=picture{url},name"),
              "http://127.0.0.1:9/social/graph/me/friends?fields=picture%7Burl%7D,name&access_token=a%20b%26c");
    const std::string next = "http://127.0.0.1:9/social/graph/me/friends?access_token=x&after=2";
    EXPECT_EQ(client.GraphURL(next), next) << "a paging address is followed as given";
    // A paging address of another host is refused before any request.
    bool answered = false, ok = true;
    client.GraphGet("http://elsewhere.example/next?after=2", [&](Quillfen::Social::GraphResult r) {
        answered = true;
        ok = r.ok;
    });
    EXPECT_TRUE(answered);
    EXPECT_FALSE(ok);
}
