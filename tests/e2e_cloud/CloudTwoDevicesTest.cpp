// The same player on two devices: two real game processes with their own data folders, the
// back end (and its social stand-in) as a third. Progress made on device 1 reaches device 2
// only through the conflict popup, and never does an older record replace a newer one unasked.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "e2e_social/SocialRig.h"
#include "progress/SyncGameData.h"

namespace {

using namespace social_e2e;
using Marrowick::SyncGameData;

constexpr const char* kToken = "cloud-e2e-token";
constexpr const char* kApp = "com.quillfen.marrowick";

class CloudTwoDevices : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kGame) && fs::exists(kServer));
        fs::create_directories(server_.Dir());
        std::ofstream(server_.Dir() / "social_accounts.json")
            << R"({"accounts":[{"id":"1001","name":"Ada","plays":true,"friends":[]}]})";
        ASSERT_TRUE(server_.Start());
    }

    // A login kept from an earlier run on this device, for Ada.
    void KeepLogin(const Device& d) {
        auto r = server_.Post("social/login", R"({"id":"1001"})");
        ASSERT_TRUE(r && r->status == 200);
        std::ofstream(d.Data() / "social_login.json") << r->body;
    }
    // A returning player's folder (no intro) with this record.
    static void Returning(const Device& d, const SyncGameData& record) {
        d.SetPrefInt("FIRST_PLAY", 1);
        d.SetPrefInt("FIRST_LOGIN", 1);  // the login reward is not what is looked at here
        d.SetPref("SAVE_GAME_DATA", record.ToJson());
    }
    static SyncGameData Local(const Device& d) {
        SyncGameData r;
        EXPECT_TRUE(SyncGameData::FromJson(d.Pref("SAVE_GAME_DATA"), r)) << d.Pref("SAVE_GAME_DATA");
        return r;
    }
    // The server's copy for Ada ("" when none).
    std::string Cloud() {
        auto r = server_.Post("player/data/fetch", R"({"facebookId":"1001","bundleId":")" + std::string(kApp) + R"("})");
        if (!r || r->status != 200) return "<no answer>";
        return nlohmann::json::parse(r->body).value("data", "<no data key>");
    }
    // A run of the device with a script of taps and keys, and the app losing focus at loseFocusAt.
    int Play(Device& d, const std::string& script, double loseFocusAt, std::vector<std::string> extra = {}) {
        const fs::path file = d.Data() / ("script" + std::to_string(++scripts_) + ".txt");
        std::ofstream(file) << script;
        std::vector<std::string> args = {"--input", file.string(), "--focus-at", std::to_string(loseFocusAt) + ":lost"};
        args.insert(args.end(), extra.begin(), extra.end());
        return d.Run(server_, args, 240);  // a loaded 2-core machine draws the frames slowly
    }

    engine::ScopedTempFolder dir_{"mw-e2e-cloud"};
    Server server_{dir_.Path() / "server", kToken};
    int scripts_ = 0;
};

// Taps on the conflict popup (reference pixels): each card's Choose button, and the back key.
constexpr const char* kTakeCloud = "7.0 tap 382 714\n";
constexpr const char* kKeepMine = "7.0 tap 157 714\n";
constexpr const char* kBack = "7.0 key back\n";

TEST_F(CloudTwoDevices, ProgressFromDeviceOneIsOfferedOnDeviceTwoAndEachChoiceDoesWhatItSays) {
    // Device 1 plays level 1 with Ada logged in, then the app goes to the background: uploaded.
    Device one("one");
    Returning(one, SyncGameData{});
    KeepLogin(one);
    ASSERT_EQ(one.Run(server_, {"--play-levels", "1-1"}, 300), 0) << one.Log();
    ASSERT_EQ(Local(one).LevelsUnlocked, 1);
    ASSERT_EQ(Play(one, "", 2.0), 0) << one.Log();
    const std::string progress = Cloud();
    SyncGameData uploaded;
    ASSERT_TRUE(SyncGameData::FromJson(progress, uploaded)) << one.Log();
    EXPECT_EQ(uploaded.ToJson(), Local(one).ToJson());

    // Device 2 (a fresh device, same player) is asked; back leaves both copies as they are,
    // also across the app losing focus.
    Device two("two");
    Returning(two, SyncGameData{});
    KeepLogin(two);
    const SyncGameData before = Local(two);
    fs::create_directories(fs::path(MW_SOURCE_DIR) / "out");
    const fs::path shot = fs::path(MW_SOURCE_DIR) / "out" / "conflict_popup.png";
    fs::remove(shot);
    ASSERT_EQ(Play(two, kBack, 9.0, {"--screenshot-at", "6.5:" + shot.string()}), 0) << two.Log();
    EXPECT_TRUE(fs::exists(shot));
    EXPECT_NE(two.Log().find("online Save Data: levels 1"), std::string::npos) << two.Log();
    EXPECT_NE(two.Log().find("conflict left open"), std::string::npos) << two.Log();
    EXPECT_EQ(Cloud(), progress) << "an older record went over the newer one";
    EXPECT_EQ(Local(two).LevelsUnlocked, before.LevelsUnlocked);
    EXPECT_EQ(Local(two).Hearts, before.Hearts);

    // Taking the cloud copy: device 2 now holds device 1's progress; the cloud is unchanged.
    ASSERT_EQ(Play(two, kTakeCloud, 9.0), 0) << two.Log();
    EXPECT_NE(two.Log().find("the player takes the server copy"), std::string::npos) << two.Log();
    EXPECT_EQ(Local(two).LevelsUnlocked, uploaded.LevelsUnlocked);
    EXPECT_EQ(Local(two).Hearts, uploaded.Hearts);
    EXPECT_EQ(Cloud(), progress);

    // A third device, same levels but other hearts: a login by hand (connect popup, login
    // dialog) offers it too, where a kept login would not; keeping it uploads it at once.
    Device three("three");
    SyncGameData mine;
    mine.Hearts = 9;
    mine.LevelsUnlocked = uploaded.LevelsUnlocked;
    Returning(three, mine);
    const std::string byHand = "6.0 tap 270 790\n7.5 tap 270 640\n9.5 tap 270 385\n13.5 tap 157 714\n";
    const fs::path afterLogin = fs::path(MW_SOURCE_DIR) / "out" / "conflict_popup_after_login.png";
    ASSERT_EQ(Play(three, byHand, 16.0, {"--screenshot-at", "13.0:" + afterLogin.string()}), 0) << three.Log();
    EXPECT_NE(three.Log().find("the player keeps the local copy"), std::string::npos) << three.Log();
    SyncGameData now;
    ASSERT_TRUE(SyncGameData::FromJson(Cloud(), now));
    EXPECT_EQ(now.Hearts, 9);
    EXPECT_EQ(now.LevelsUnlocked, uploaded.LevelsUnlocked);
}

}  // namespace
