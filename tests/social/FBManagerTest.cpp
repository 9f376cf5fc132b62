// FBManager on a scripted network: start with a kept login, activation, the token's expiry,
// one player at a time, friends in pages, invitations, logout.
#include <cstdlib>
#include <ctime>
#include <fstream>

#include "SocialFixture.h"
#include "core/OfflineData.h"

using namespace socialtest;
using Quillfen::Utilities::OfflineData;

// Drives FBManager against a network double that holds every request until the case answers it.
// Graph queries queue in net->pendingGraph and are answered oldest first, while initialisation and
// the invitation dialog end when the case says so; this lets a case place a logout or a second
// login between a request and its answer. The results are read from fb, from the fixture's
// counters and from the lists of tracked events. Cases that are not about initialisation set
// net->initialized themselves before they start.
TEST_F(SocialTest, AKeptLoginIsAnnouncedAtStartWithoutSynchronising) {
    net->token = Token("u1");
    int opened = 0;
    fb->FBAppActive([&] { ++opened; });
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(net->activations, 1);
    EXPECT_EQ(logins.count, 1);
    ASSERT_EQ(net->graphQueries, std::vector<std::string>{FBManager::ME_QUERY});
    net->AnswerOk(User("u1", "Ada").dump());
    EXPECT_EQ(fb->GetUserName(), "Ada");
    EXPECT_EQ(syncs.count, 0);
    // An interactive login after a profile was read synchronises at once.
    fb->onFacebookLogoutRequest();
    LogIn("u1", "Ada");
    EXPECT_EQ(syncs.count, 1);
}

TEST_F(SocialTest, ActivationIsReportedOnceWhileTheNetworkInitialises) {
    // Keeps initialisation pending until FinishInit, so the three calls below all arrive while it
    // is under way and have to share one init call.
    net->holdInit = true;
    int callbacks = 0;
    fb->FBAppActive([&] { ++callbacks; });
    fb->OnApplicationPause(false);  // a resume before initialisation ended
    fb->FBAppActive([&] { ++callbacks; });
    EXPECT_EQ(net->initCalls, 1);
    EXPECT_EQ(net->activations, 0);
    net->FinishInit();
    EXPECT_EQ(net->activations, 1);
    // Both waiting callbacks run although the activation itself is reported once.
    EXPECT_EQ(callbacks, 2);
    fb->OnApplicationPause(false);
    EXPECT_EQ(net->activations, 2) << "each later resume reports once";
    EXPECT_EQ(net->initCalls, 1);
}

TEST_F(SocialTest, TokenExpiryIsAnInstantWhateverTheTimeZone) {
    const char* old = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer getenv returned. Afterwards old is used
    // only to tell whether TZ was set at all.
    const std::string saved = old ? old : "";
    struct Case {
        const char* tz;
        int lifeSeconds;
        bool valid;
    };
    // The zones lie about a day apart, on opposite sides of UTC. Reading the expiry as local time
    // would shift it by hours, enough to kill a token with 60 seconds left or revive one that
    // ended a second ago.
    for (const Case& c : {Case{"UTC", 60, true}, Case{"Pacific/Kiritimati", 60, true}, Case{"America/Adak", 60, true},
                          Case{"Pacific/Kiritimati", -1, false}, Case{"America/Adak", -1, false}}) {
        setenv("TZ", c.tz, 1);
        // Makes the C library reread TZ; the same is done after restoring it, so later tests run
        // in the original zone.
        tzset();
        net->initialized = true;
        net->token = Token("u1", std::chrono::seconds(c.lifeSeconds));
        EXPECT_EQ(fb->HasAccessToken(), c.valid) << c.tz << " " << c.lifeSeconds;
        EXPECT_EQ(fb->GetUserID(), c.valid ? "u1" : "") << c.tz;
        EXPECT_EQ(fb->AccessTokenExpiry().has_value(), c.valid);
    }
    if (old) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

TEST_F(SocialTest, TheNextPlayerOnTheDeviceSeesNothingOfTheLastOne) {
    net->initialized = true;
    LogIn("a", "Ada");
    fb->RequestFriendList({});
    net->AnswerOk(FriendsPage({User("fa", "Friend of Ada")}));
    ASSERT_NE(fb->GetFriend("fa"), nullptr);

    // Logout forgets; so does a token of another user appearing without one.
    for (bool viaLogout : {true, false}) {
        // The passes build on each other: the first ends with b logged in, and the second swaps
        // b's token for c's without a logout.
        SCOPED_TRACE(viaLogout ? "logout" : "token changed");
        if (viaLogout) {
            fb->onFacebookLogoutRequest();
            // The "?" default separates a key holding an empty string from one that is absent.
            EXPECT_EQ(OfflineData::GetString(FBManager::FBUID_KEY, "?"), "");
            EXPECT_EQ(fb->CurrentUser(), nullptr);
            net->loginGives = Token("b");
            fb->onFacebookLoginRequest();
        } else {
            net->token = Token("c");
            fb->CheckStatus();
        }
        const std::string now = viaLogout ? "b" : "c";
        EXPECT_EQ(fb->GetUserID(), now);
        // The new player's profile query has not been answered yet, so an empty name is right and
        // "Ada" would be a leftover.
        EXPECT_EQ(fb->GetUserName(), "");
        EXPECT_EQ(fb->GetFriend("fa"), nullptr);
        EXPECT_EQ(fb->FriendsCount(), 0);
        int answered = 0;
        // Adds one per call plus the list's size, so even a call with an empty list would show as
        // 1.
        fb->RequestFriendList([&](const FBManager::FriendsMap& m) { answered += 1 + static_cast<int>(m.size()); });
        EXPECT_EQ(answered, 0) << "the new player's friends are read, not the old list given";
        ASSERT_EQ(net->pendingGraph.back().query, FBManager::FRIENDS_QUERY);
        net->pendingGraph.clear();
        fb->RequestFriendList({}, true);
        net->pendingGraph.clear();
    }
}

TEST_F(SocialTest, AnswersToRequestsMadeForAnotherPlayerAreDropped) {
    net->initialized = true;
    net->loginGives = Token("a");
    fb->onFacebookLoginRequest();  // A's profile read is in flight
    fb->RequestFriendList({});     // and A's friends
    ASSERT_EQ(net->pendingGraph.size(), 2u);
    fb->onFacebookLogoutRequest();
    net->loginGives = Token("b");
    fb->onFacebookLoginRequest();
    // Logging out does not withdraw A's two queries; B's profile query queues behind them, so the
    // next two answers are A's, arriving late.
    ASSERT_EQ(net->pendingGraph.size(), 3u);
    net->AnswerOk(User("a", "Ada").dump());
    net->AnswerOk(FriendsPage({User("fa", "Friend of Ada")}));
    EXPECT_EQ(fb->CurrentUser(), nullptr);
    EXPECT_EQ(fb->GetFriend("fa"), nullptr);
    EXPECT_EQ(OfflineData::GetString(FBManager::FBUID_KEY, ""), "");
    // A profile answer naming someone else than the token's user is not taken either.
    net->AnswerOk(User("a", "Ada").dump());
    EXPECT_EQ(fb->CurrentUser(), nullptr);
    EXPECT_EQ(syncs.count, 0);
    // The refused answer used up B's query, so the profile has to be asked for again.
    fb->RequestCurrentUser({}, true);
    net->AnswerOk(User("b", "Bo").dump());
    EXPECT_EQ(fb->GetUserName(), "Bo");
    EXPECT_EQ(OfflineData::GetString(FBManager::FBUID_KEY, ""), "b");
}

TEST_F(SocialTest, FriendsArePagedToACapAndEveryWaitingCallerGetsTheWholeList) {
    net->initialized = true;
    LogIn("me", "Me");
    std::vector<size_t> seen;
    fb->RequestFriendList([&](const FBManager::FriendsMap& m) { seen.push_back(m.size()); });
    fb->RequestFriendList([&](const FBManager::FriendsMap& m) { seen.push_back(m.size()); });
    EXPECT_TRUE(seen.empty());
    // The second caller joins the read already under way instead of starting another.
    ASSERT_EQ(net->pendingGraph.size(), 1u);
    net->AnswerOk(FriendsPage({User("f1", "One"), User("f2", "Two")}, "http://net/page2"));
    // The link to the next page is used as the query as it stands.
    ASSERT_EQ(net->pendingGraph.front().query, "http://net/page2");
    // Five entries arrive over two pages, but the player's own entry and the repeated f1 are
    // dropped, leaving three. The first f1 stays, so its name is still "One".
    net->AnswerOk(FriendsPage({User("f3", "Three"), User("me", "Me"), User("f1", "One again")}));
    EXPECT_EQ(seen, (std::vector<size_t>{3, 3}));
    std::vector<std::string> order;
    for (const auto& f : fb->FriendsInOrder()) order.push_back(f->Id);
    EXPECT_EQ(order, (std::vector<std::string>{"f1", "f2", "f3"}));
    EXPECT_EQ(fb->GetFriend("f1")->Name, "One");

    // Endless paging stops at the cap with what was read.
    fb->RequestFriendList({}, true);
    int pages = 0;
    // The limit of 100 only keeps the test from looping forever should the cap fail. Each page
    // brings one new friend, so pages and friends end equal.
    while (!net->pendingGraph.empty() && pages < 100) {
        ++pages;
        net->AnswerOk(FriendsPage({User("p" + std::to_string(pages), "P")}, "http://net/next" + std::to_string(pages)));
    }
    EXPECT_EQ(pages, FBManager::MAX_FRIEND_PAGES);
    EXPECT_EQ(fb->FriendsCount(), FBManager::MAX_FRIEND_PAGES);
    EXPECT_FALSE(fb->IsRequestingFriendsList());

    // A failed refresh keeps the list and still answers.
    seen.clear();
    fb->RequestFriendList([&](const FBManager::FriendsMap& m) { seen.push_back(m.size()); }, true);
    net->Answer({false, "", "status 500"});
    EXPECT_EQ(seen, std::vector<size_t>{static_cast<size_t>(FBManager::MAX_FRIEND_PAGES)});
}

TEST_F(SocialTest, FriendsWhileLoggedOutAreTheOldListAndAnError) {
    int calls = 0;
    // One call with an empty list gives 1, and no query goes out.
    fb->RequestFriendList([&](const FBManager::FriendsMap& m) { calls += 1 + static_cast<int>(m.size()); });
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(net->graphQueries.empty());
}

TEST_F(SocialTest, InvitationsRaiseTheChosenIdsOnce) {
    net->initialized = true;
    fb->OnInviteFriends();  // logged out: a login instead
    EXPECT_EQ(net->logins, 1);
    EXPECT_TRUE(net->pendingAppRequests.empty());
    LogIn("me", "Me");
    struct Case {
        Quillfen::Social::AppRequestResult result;
        std::vector<std::string> raised;
        std::vector<std::string> tracking;
    };
    // Each row gives the dialog's result, the ids raised and the events tracked. The second row is
    // cancelled yet carries an id, which must not count.
    const Case cases[] = {
        {{false, {"1", "2", "3"}, ""}, {"1,2,3"}, {"invite_friends=3"}},
        {{true, {"1"}, ""}, {}, {}},
        {{false, {}, ""}, {}, {}},
        {{false, {}, "network down"}, {}, {}},
    };
    for (const Case& c : cases) {
        invited.values.clear();
        tracked.clear();
        fb->OnInviteFriends();
        ASSERT_TRUE(net->CloseAppRequest(c.result));
        EXPECT_EQ(invited.values, c.raised);
        EXPECT_EQ(tracked, c.tracking);
    }
    // A dialog that closes after another player logged in counts for nobody.
    fb->OnInviteFriends();
    // The dialog was opened before this logout, so its id 9 comes back when the player who asked
    // is gone.
    fb->onFacebookLogoutRequest();
    invited.values.clear();
    net->CloseAppRequest({false, {"9"}, ""});
    EXPECT_TRUE(invited.values.empty());
}

TEST_F(SocialTest, LogoutUploadsFirstWhileTheTokenIsValid) {
    net->initialized = true;
    LogIn("me", "Me");
    std::string userAtUpload;
    // Reads the user id from inside the event: "me" shows that the token is still in place while
    // listeners run.
    fb->BeforeLogout.AddListener([&] { userAtUpload = fb->GetUserID(); });
    tracked.clear();
    fb->onFacebookLogoutRequest();
    EXPECT_EQ(userAtUpload, "me");
    EXPECT_EQ(net->logouts, 1);
    EXPECT_EQ(logouts.count, 1);
    EXPECT_EQ(tracked, std::vector<std::string>{"fb_logout"});
    fb->onFacebookLogoutRequest();
    EXPECT_EQ(logouts.count, 1) << "a second logout does nothing";
}

TEST_F(SocialTest, AppEventsGoToTheNetwork) {
    fb->LogAppEvent("completed_level_3", {{"level", "3"}});
    ASSERT_EQ(net->appEvents.size(), 1u);
    EXPECT_EQ(net->appEvents[0].first, "completed_level_3");
    EXPECT_EQ(net->appEvents[0].second.at("level"), "3");

    // Every tracked event is logged there too, once the network is up.
    net->appEvents.clear();
    net->initialized = false;
    TrackingManager::SendEvent("press_play_button");
    EXPECT_TRUE(net->appEvents.empty()) << "nothing before the network is initialised";
    net->initialized = true;
    // The third argument is logged as "level" and the second as "value". Two entries in total show
    // that the event sent before initialisation was dropped, not queued.
    TrackingManager::SendEvent("completed_level_", "", "4");
    TrackingManager::SendEvent("loading_end", "3.5");
    ASSERT_EQ(net->appEvents.size(), 2u);
    EXPECT_EQ(net->appEvents[0].first, "completed_level_");
    EXPECT_EQ(net->appEvents[0].second.at("level"), "4");
    EXPECT_EQ(net->appEvents[1].second.at("value"), "3.5");
}
