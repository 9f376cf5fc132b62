#pragma once
// The social network's stand-in, served under "/social/": accounts from a JSON file, login
// with tokens that expire, the profile and friends answers in the Graph API's shapes (friends
// in pages), pictures, the invitation dialog's answer, and the app events it was sent.
//
// The accounts file (DIR/social_accounts.json unless --social-accounts names another):
//   {"pageSize": 25, "tokenSeconds": 5184000,
//    "accounts": [{"id": "1001", "name": "Ada", "picture": "ada.png", "plays": true,
//                  "friends": ["1002", "1003"], "invite": {"cancelled": false, "to": ["1003"]}}]}
// "picture" is a PNG beside the file (absent: a plain picture of the account's own colour);
// "plays" says the account uses the game (friends answers list only those); "invite" is what
// its invitation dialog answers (absent: every friend who does not play is chosen).
//
// Requests (no Quillfen-Token: this is another service; its own token instead):
//   GET  social/accounts                    [{"id","name"}] for the login prompt
//   POST social/login {"id"}                {"access_token","user_id","expires_at"} (seconds, UTC)
//   POST social/logout {"access_token"}
//   GET  social/graph/me?access_token=T&fields=...
//   GET  social/graph/me/friends?access_token=T&fields=...[&after=N][&limit=N]
//   GET  social/picture/ID                  image/png
//   POST social/apprequests {"access_token","message","filters"}   {"cancelled","to"}
//   POST social/events {"access_token"?, "name", "value"?, "params"?}
//   GET  test/social (test hooks, with the Quillfen-Token)   what was recorded
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "JsonRecord.h"

namespace mwserver {

struct SocialReply {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
};

class SocialStandIn {
public:
    explicit SocialStandIn(std::filesystem::path accountsFile);

    // The base address that picture and paging links start with ("http://127.0.0.1:PORT/").
    void SetBaseUrl(std::string base);

    SocialReply Get(std::string_view path, const std::map<std::string, std::string>& query);
    SocialReply Login(const Json& body);
    SocialReply Logout(const Json& body);
    SocialReply AppRequests(const Json& body);
    SocialReply AppEvent(const Json& body);
    // {"logins": [...ids], "appRequests": [...], "events": [...]} for tests.
    std::string Recorded();

    static constexpr size_t kMaxEvents = 10000;
    static constexpr int kMaxPageSize = 100;

private:
    struct Account {
        std::string id, name, picture;
        bool plays = true;
        std::vector<std::string> friends;
        Json invite;  // null: choose every friend who does not play
    };
    struct Token {
        std::string user;
        int64_t expiresAt = 0;  // seconds since 1970, UTC
    };
    void Load();
    const Account* Find(const std::string& id) const;
    // The token's user, "" when the token is unknown or expired.
    std::string UserOf(const std::string& token);
    Json Profile(const Account& a) const;
    SocialReply Picture(const std::string& id) const;

    std::filesystem::path file_;
    std::mutex mutex_;
    std::vector<Account> accounts_;
    int pageSize_ = 25;
    int64_t tokenSeconds_ = 60LL * 24 * 3600;
    std::string base_;
    std::map<std::string, Token> tokens_;
    Json logins_ = Json::array(), appRequests_ = Json::array(), events_ = Json::array();
};

// A width x height PNG of one colour (stored, not compressed).
std::string SolidPng(int width, int height, uint8_t r, uint8_t g, uint8_t b);

}  // namespace mwserver
