// A gift's notice: Ada sends Bo a heart from her game process while Bo's game runs on its own
// device; the back end relays a notice to Bo's registered push token, which came late and was
// replaced once before the gift.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "e2e_social/SocialRig.h"

namespace {

using namespace social_e2e;
using nlohmann::json;

constexpr const char* kAccounts = R"({"accounts": [
 {"id": "1001", "name": "Ada", "friends": ["1002"]},
 {"id": "1002", "name": "Bo", "friends": ["1001"]}]})";

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class PushTwoDevices : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kGame) && fs::exists(kServer));
        fs::create_directories(server_.Dir());
        std::ofstream(server_.Dir() / "social_accounts.json") << kAccounts;
        ASSERT_TRUE(server_.Start());
        for (Device* d : {&ada_, &bo_}) {
            d->SetPrefInt("FIRST_PLAY", 1);
            d->SetPrefInt("FIRST_LOGIN", 1);
            d->SetPref("SAVE_GAME_DATA", R"({"Hearts":10,"LevelsUnlocked":3})");
        }
    }
    void TearDown() override {
        if (boRun_ > 0) {
            kill(boRun_, SIGKILL);
            waitpid(boRun_, nullptr, 0);
        }
    }
    void Hooks(const json& hooks) {
        auto r = server_.Post("test/hooks", hooks.dump());
        ASSERT_TRUE(r && r->status == 200) << (r ? r->body : "no answer");
    }
    // Waits (real time) until Bo's log holds `part` `n` times.
    bool BoLogs(const std::string& part, size_t n, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (Count(bo_.Log(), part) < n) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

    engine::ScopedTempFolder dir_{"mw-e2e-push"};
    Server server_{dir_.Path() / "server", "push-e2e-token"};
    Device ada_{"ada"}, bo_{"bo"};
    pid_t boRun_ = 0;
};

TEST_F(PushTwoDevices, BoGetsTheNoticeWhenAdaSendsAHeart) {
    // Bo played with gifts before (messaging starts at boot) and his login is kept on his device.
    bo_.SetPrefInt("FIRST_INIT_FIREBASE", 1);
    auto login = server_.Post("social/login", R"({"id":"1002"})");
    ASSERT_TRUE(login && login->status == 200);
    std::ofstream(bo_.Data() / "social_login.json") << login->body;
    // The push service is slow to issue Bo's token.
    Hooks({{"fault", {{"path", "push/token"}, {"status", 503}, {"count", 3}}}});
    boRun_ = bo_.Start(server_, {"--frames", "1000000"});
    ASSERT_TRUE(BoLogs("push registered", 1, 120)) << bo_.Log();
    EXPECT_NE(bo_.Log().find("device identity ready"), std::string::npos);

    // The service replaces every token: Bo's game registers its new one.
    Hooks({{"dropPushTokens", true}});
    ASSERT_TRUE(BoLogs("push registered", 2, 90)) << bo_.Log();
    EXPECT_EQ(Count(bo_.Log(), "push message received"), 0u);

    // Ada: main menu, Connect, log in as Ada in the login dialog, Connect again (the gift
    // popup), then the first friend's send button.
    const std::string script =
        "6.0 tap 270 790\n7.5 tap 270 640\n9.5 tap 270 385\n11.5 tap 270 790\n"
        "13.5 tap 415 308\n";
    ASSERT_EQ(ada_.Play(server_, script, {"--screenshot-at", "15.5:" + (ada_.Data() / "end.png").string()}), 0)
        << ada_.Log();
    ASSERT_NE(ada_.Pref("GIFT_SENT_IDS"), "<absent>") << ada_.Log();

    ASSERT_TRUE(BoLogs("push message received", 1, 90)) << bo_.Log();
    const json stats = json::parse(server_.Get("test/stats")->body, nullptr, false);
    EXPECT_EQ(stats.value("pushRelayed", -1), 1);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_EQ(Count(bo_.Log(), "push message received"), 1u) << "the notice came twice";
}

}  // namespace
