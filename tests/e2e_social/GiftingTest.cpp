// Two players on two game processes, the back end and its social stand-in: a heart sent,
// collected once whatever the player taps or the network does, kept through a kill; a failed
// send not counted; the next player on a device seeing nothing of the last; an invitation
// counted once. Taps are on the 540 x 960 reference screen.
#include <gtest/gtest.h>

#include "SocialRig.h"

using namespace social_e2e;
using nlohmann::json;

namespace {

// Where things are (see out/ screenshots of these screens).
constexpr const char* kConnect = "270 790";         // main menu: Connect (the gift button)
constexpr const char* kLoginButton = "270 640";     // connect popup: log in
constexpr const char* kFirstRowButton = "415 308";  // gift popup: the first row's button
constexpr const char* kSendTab = "175 248";
constexpr const char* kInboxTab = "365 248";
constexpr const char* kInvite = "370 718";
constexpr const char* kSettings = "489 47";
constexpr const char* kLogout = "270 672";
constexpr const char* kClose = "470 187";                                         // gift popup: close
constexpr const char* kSettingsClose = "470 245";                                 // settings popup: close
constexpr const char* kAccount[] = {"270 385", "270 458", "270 531", "270 604"};  // login dialog rows

const char* kAccounts = R"({"pageSize": 1, "accounts": [
 {"id": "1001", "name": "Ada", "friends": ["1002", "1003", "1004"]},
 {"id": "1002", "name": "Bo", "friends": ["1001"]},
 {"id": "1003", "name": "Cy", "friends": ["1001"]},
 {"id": "1004", "name": "Dee", "plays": false, "friends": ["1001"]}]})";

// A script built in time order: each step waits `after` seconds past the last one.
struct Script {
    std::string text;
    double t = 0;
    Script& Tap(double after, const char* at) {
        t += after;
        text += std::to_string(t) + " tap " + at + "\n";
        return *this;
    }
    Script& Wait(double seconds) {
        t += seconds;
        return *this;
    }
    // The run lasts until `t` (a headless run ends at its last event or screenshot).
    std::vector<std::string> Until(const fs::path& dir) const {
        return {"--screenshot-at", std::to_string(t) + ":" + (dir / "end.png").string()};
    }
};

class Gifting : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kGame) && fs::exists(kServer)) << "build the game and the server first";
        std::ofstream(serverDir_.Path() / "social_accounts.json") << kAccounts;
        ASSERT_TRUE(server_.Start());
        fs::create_directories(fs::path(MW_SOURCE_DIR) / "out");
        for (Device* d : {&a_, &b_}) {
            d->SetPrefInt("FIRST_PLAY", 1);
            d->SetPrefInt("FIRST_LOGIN", 1);  // the login reward is not what is counted here
            d->SetPref("SAVE_GAME_DATA", R"({"Hearts":10,"LevelsUnlocked":3})");
        }
    }
    // Main menu, Connect, log in as the dialog's row `account`, Connect again: the gift popup.
    static Script OpenGifts(int account) {
        Script s;
        s.Tap(6.0, kConnect).Tap(1.5, kLoginButton).Tap(2.0, kAccount[account]).Tap(2.0, kConnect).Wait(2.0);
        return s;
    }
    int Play(Device& d, const Script& s, std::vector<std::string> extra = {}) {
        const auto until = s.Until(d.Data());
        extra.insert(extra.end(), until.begin(), until.end());
        return d.Play(server_, s.text, extra);
    }
    static std::vector<std::string> Shot(double t, const std::string& name) {
        return {"--screenshot-at", std::to_string(t) + ":" + (fs::path(MW_SOURCE_DIR) / "out" / name).string()};
    }
    std::vector<json> Unread(const std::string& who) {
        auto r = server_.Post(
            "player/messages",
            json{{"bundleId", "com.quillfen.marrowick"}, {"facebookId", who}, {"messageType", "gift"}}.dump());
        EXPECT_TRUE(r && r->status == 200);
        const json j = r ? json::parse(r->body, nullptr, false) : json();
        return j.is_array() ? std::vector<json>(j.begin(), j.end()) : std::vector<json>{};
    }
    json Stats() {
        auto r = server_.Get("test/stats");
        return r && r->status == 200 ? json::parse(r->body, nullptr, false) : json();
    }
    void Fault(const std::string& path, int status, int count) {
        auto r = server_.Post("test/hooks",
                              json{{"fault", {{"path", path}, {"status", status}, {"count", count}}}}.dump());
        ASSERT_TRUE(r && r->status == 200) << (r ? r->body : "no answer");
    }
    // Ada sends Bo (her first friend) a heart; with `shots`, the connect popup, the login
    // dialog and the sending tab are written to out/.
    void AdaSendsBo(bool shots = false) {
        Script s = OpenGifts(0);
        const double opened = s.t;
        s.Tap(0, kFirstRowButton).Tap(0.3, kFirstRowButton).Wait(1.5);
        std::vector<std::string> extra;
        if (shots)
            for (auto [at, name] : {std::pair{7.3, "social_connect.png"}, std::pair{9.3, "social_login.png"},
                                    std::pair{opened - 0.1, "gift_send.png"}})
                for (auto& a : Shot(at, name)) extra.push_back(a);
        ASSERT_EQ(Play(a_, s, extra), 0) << a_.Log();
        ASSERT_EQ(Unread("1002").size(), 1u) << a_.Log();
    }

    engine::ScopedTempFolder serverDir_{"mw-e2e-social-server"};
    Server server_{serverDir_.Path(), "e2e-social-token-81c2"};
    Device a_{"ada"}, b_{"bo"};
};

}  // namespace

TEST_F(Gifting, AHeartSentIsCollectedOnceWhateverIsTapped) {
    AdaSendsBo(true);
    EXPECT_EQ(Unread("1003").size(), 0u) << "only the friend whose button was pressed";
    EXPECT_EQ(a_.Pref("GIFT_SENT_IDS"), "1002");
    EXPECT_EQ(a_.Save().value("GiftsSent", -1), 1) << "the second tap found the button hidden";
    EXPECT_EQ(a_.Log().find("[engine] error"), std::string::npos) << "every template wired: " << a_.Log();
    EXPECT_NE(a_.Pref("FIRST_INIT_FIREBASE"), "<absent>");

    Script s = OpenGifts(1);
    s.Tap(0, kInboxTab).Wait(2.0);
    const double listed = s.t;
    s.Tap(0, kFirstRowButton)
        .Tap(0.2, kFirstRowButton)  // collect, and again
        .Tap(0.2, kSendTab)
        .Tap(0.2, kInboxTab)  // tabs switched while the mark is out
        .Tap(1.5, kFirstRowButton)
        .Wait(1.0);
    auto shots = Shot(listed - 0.3, "gift_inbox.png");
    for (auto& a : Shot(11.4, "gift_badge.png")) shots.push_back(a);  // the main menu after the login
    for (auto& a : Shot(s.t - 0.5, "gift_inbox_empty.png")) shots.push_back(a);
    ASSERT_EQ(Play(b_, s, shots), 0) << b_.Log();
    EXPECT_EQ(b_.Hearts(), 11) << b_.Log();
    EXPECT_EQ(b_.Log().find("[engine] error"), std::string::npos) << b_.Log();
    EXPECT_TRUE(Unread("1002").empty());
    const json stats = Stats();
    EXPECT_EQ(stats["messageMarks"], 1);
    EXPECT_EQ(stats["repeatedMarks"], 0) << "no second mark was sent";
}

TEST_F(Gifting, ACollectSurvivesAKillAndAFailingMarkAndIsNeverRepeated) {
    AdaSendsBo();
    Fault("/player/messages/mark", 500, 1000);
    Script collect = OpenGifts(1);
    collect.Tap(0, kInboxTab).Tap(2.0, kFirstRowButton);
    // The run lasts; it is killed as soon as the heart is on disk.
    std::ofstream(b_.Data() / "collect.txt") << collect.text;
    const pid_t run = b_.Start(server_, {"--input", (b_.Data() / "collect.txt").string(), "--frames", "100000"});
    int hearts = -1;
    for (int i = 0; i < 9000 && hearts != 11; ++i) {  // up to 3 minutes on a loaded machine
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        hearts = b_.Hearts();
    }
    kill(run, SIGKILL);
    waitpid(run, nullptr, 0);
    ASSERT_EQ(hearts, 11) << b_.Log();
    EXPECT_EQ(b_.Hearts(), 11);
    EXPECT_EQ(Unread("1002").size(), 1u) << "the mark failed: the server still lists the gift";

    // Restarted, the mark still failing: the gift is not offered again.
    Script again = OpenGifts(1);
    again.Tap(0, kInboxTab).Tap(2.0, kFirstRowButton).Wait(2.0);
    ASSERT_EQ(Play(b_, again), 0) << b_.Log();
    EXPECT_EQ(b_.Hearts(), 11) << b_.Log();
    // The network back: the mark is retried by the next listing, the gift leaves the server.
    Fault("/player/messages/mark", 500, 0);
    ASSERT_EQ(Play(b_, again), 0) << b_.Log();
    EXPECT_EQ(b_.Hearts(), 11) << b_.Log();
    EXPECT_TRUE(Unread("1002").empty());
    EXPECT_EQ(Stats()["messageMarks"], 1);
}

TEST_F(Gifting, AFailedSendIsNotCountedAndTheButtonComesBack) {
    Fault("/player/messages/send", 500, 1);
    Script first = OpenGifts(0);
    first.Tap(0, kFirstRowButton).Wait(1.5);
    ASSERT_EQ(Play(a_, first, Shot(first.t - 0.5, "gift_send_failed.png")), 0) << a_.Log();
    EXPECT_TRUE(Unread("1002").empty());
    EXPECT_EQ(a_.Pref("GIFT_SENT_IDS", ""), "");
    EXPECT_EQ(a_.Save().value("GiftsSent", 0), 0);
    EXPECT_EQ(a_.Pref("FIRST_INIT_FIREBASE"), "<absent>");
    EXPECT_NE(a_.Log().find("was not sent"), std::string::npos) << a_.Log();
    // The button is back: the next press sends.
    Script s = OpenGifts(0);
    s.Tap(0, kFirstRowButton).Wait(2.0);
    ASSERT_EQ(Play(a_, s), 0) << a_.Log();
    EXPECT_EQ(Unread("1002").size(), 1u) << a_.Log();
    EXPECT_EQ(a_.Pref("GIFT_SENT_IDS"), "1002");
    EXPECT_EQ(a_.Save().value("GiftsSent", 0), 1);
}

TEST_F(Gifting, TheNextPlayerOnADeviceSeesNothingOfTheLastOne) {
    AdaSendsBo();
    // Bo logs in and out on device B, then Cy logs in there and opens both tabs.
    Script s = OpenGifts(1);
    s.Tap(0, kInboxTab).Tap(1.5, kClose);
    s.Tap(1.5, kSettings).Tap(1.5, kLogout).Tap(1.0, kSettingsClose);
    s.Tap(1.5, kConnect).Tap(1.5, kLoginButton).Tap(2.0, kAccount[2]).Tap(2.0, kConnect).Wait(2.0);
    s.Tap(0, kInboxTab).Wait(1.5);
    const double shown = s.t;
    s.Tap(0, kFirstRowButton).Wait(1.5);
    ASSERT_EQ(Play(b_, s, Shot(shown - 0.2, "gift_next_player.png")), 0) << b_.Log();
    EXPECT_EQ(b_.Pref("FBUID"), "1003") << b_.Log();
    EXPECT_EQ(b_.Hearts(), 10) << "Cy collected nothing of Bo's";
    EXPECT_EQ(Unread("1002").size(), 1u);
    auto rec = server_.Get("test/social");
    ASSERT_TRUE(rec && rec->status == 200);
    EXPECT_EQ(json::parse(rec->body)["logins"], json({"1001", "1002", "1003"}));
}

TEST_F(Gifting, AnInvitationIsCountedOnce) {
    Script s = OpenGifts(0);
    // The invited friend unlocks a colour: its popup is collected, then the same friend is invited again.
    s.Tap(0, kInvite).Tap(2.0, "270 630").Tap(1.5, kInvite).Wait(2.0);
    ASSERT_EQ(Play(a_, s), 0) << a_.Log();
    const json save = a_.Save();
    EXPECT_EQ(save.value("FriendsInvitedCount", -1), 1) << a_.Log();
    EXPECT_EQ(save.value("Hearts", -1), 11) << "one invited friend's reward";
    auto rec = server_.Get("test/social");
    ASSERT_TRUE(rec && rec->status == 200);
    const json r = json::parse(rec->body);
    ASSERT_EQ(r["appRequests"].size(), 2u);
    EXPECT_EQ(r["appRequests"][0]["answer"]["to"], json({"1004"}));
    // One start, one activation reported to the network.
    int activations = 0;
    for (const auto& e : r["events"]) activations += e["name"] == "fb_mobile_activate_app";
    EXPECT_EQ(activations, 1);
}
