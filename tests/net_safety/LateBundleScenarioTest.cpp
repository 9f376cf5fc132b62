// A configuration that comes after boot and names a new version of the player's downloaded
// episode: Play loads that version and opens the level from its template, with or without a
// change of the level's row.
#include "boot/AssetBundleMgr.h"
#include "boot/RemoteConfig.h"
#include "boot_scenario/OnlineGameFixture.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Bundle.h"
#include "levels/AutoColoringItem.h"

using namespace onlinegame;
using namespace Marrowick;

namespace {
bool HasChild(engine::GameObject* level, const std::string& name) {
    if (!level) return false;
    for (int i = 0; i < level->transform()->childCount(); ++i)
        if (level->transform()->GetChild(i)->gameObject()->name() == name) return true;
    return false;
}
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}
// Episode 4's level bundle as built, with Level_61 given a child "v4" and, when asked, the candle in place of the gift.
std::string NewLevelBundle(bool candle) {
    auto built = engine::Bundle::LoadFromFile(fs::path(MW_BINARY_DIR) / "bundles" / "episode4.level");
    std::vector<std::tuple<std::string, std::string, std::string>> assets;
    for (const std::string& name : built->GetAllAssetNames()) {
        std::string text = built->LoadAsset(name).Text();
        if (name == "Level_61") {
            auto j = nlohmann::json::parse(text);
            j["children"].push_back({{"name", "v4"},
                                     {"transform", {{"position", {0, 0, 0}}}},
                                     {"components", nlohmann::json::array()},
                                     {"children", nlohmann::json::array()}});
            text = j.dump();
            if (candle) text = Replaced(text, "gift", "candle");
        }
        assets.emplace_back(name, "template", text);
    }
    built->Unload(true);
    return boottest::BundleBytes("episode4.level", assets);
}
}  // namespace

TEST_F(OnlineGame, ALateConfigurationWithANewEpisodeVersionOpensTheLevelFromTheNewBundle) {
    struct Case {
        const char* name;
        bool rowChanged;
        const char* item;
    };
    const Case cases[] = {{"row changed", true, "candle"}, {"row kept", false, "gift"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::atomic<int> newBundleRequests{0};
        const std::string newBundle = NewLevelBundle(c.rowChanged);
        server.server.Get("/bundles2/episode4.level", [&](const httplib::Request&, httplib::Response& res) {
            ++newBundleRequests;
            res.set_content(newBundle, "application/zip");
        });
        // A player at level 61, with episode 4 (version 3) in the cached configuration; the back end is down at boot.
        engine::Preferences::Instance().SetString("SAVE_GAME_DATA", R"({"Hearts":5,"LevelsUnlocked":60})");
        served.bundleConfig.assetsNames = {"episode4"};
        served.bundleConfig.bundleInfos = {
            {server.Url("bundles/episode4.level"), server.Url("bundles/episode4.scene"), "", 3}};
        ASSERT_TRUE(RemoteConfig::SaveCache(served, "http://cached/cfg.json"));
        answerConfig = false;
        Start();
        ASSERT_TRUE(WaitMenu(MenuType::MENU_MAIN, 30));
        ASSERT_TRUE(driver->WaitFor(10, [this] { return HeldLevel() && !LevelSpawner::Instance()->IsLoading(); }));
        ASSERT_EQ(round->CurrentLevel(), 60);
        ASSERT_EQ(PlacedItem(HeldLevel()), "gift");
        ASSERT_FALSE(HasChild(HeldLevel(), "v4"));

        GameConfig late = served;
        late.cfgId = "late";
        late.MaxHearts = 6;
        late.bundleConfig.bundleInfos = {
            {server.Url("bundles2/episode4.level"), server.Url("bundles/episode4.scene"), "", 4}};
        if (c.rowChanged) late.LevelsInfo[60].ItemName = "candle";
        SetServed(late);
        answerConfig = true;
        LeaveAndComeBack();
        ASSERT_TRUE(
            driver->WaitFor(10, [] { return Boot::Instance()->HasPendingConfig() || GameSettings::MaxHearts == 6; }));
        // The main menu gains focus again (back from a popup): the configuration is applied then.
        UIManager::Instance()->PushPopUp(MenuType::POPUP_SETTINGS);
        ASSERT_TRUE(driver->WaitFor(10, [this] {
            return TopPopup() == MenuType::POPUP_SETTINGS && !UIManager::Instance()->IsMenuInTransition();
        }));
        UIManager::Instance()->PopPopup(false, {});
        ASSERT_TRUE(driver->WaitFor(10, [] { return !Boot::Instance()->HasPendingConfig(); }));
        ASSERT_EQ(GameSettings::MaxHearts, 6);
        ASSERT_TRUE(WaitMenu(MenuType::MENU_MAIN));

        ASSERT_TRUE(driver->TapButton("Play"));
        ASSERT_TRUE(driver->WaitFor(30, [this] { return Current() == MenuType::MENU_INGAME && Settled(); }))
            << "top " << MenuTypeName(Current());
        engine::GameObject* opened = HeldLevel();
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(newBundleRequests, 1) << "the new version was not downloaded";
        EXPECT_EQ(round->GetExactCurrentItemName(), c.item);
        EXPECT_EQ(opened->name(), "Level_61");
        EXPECT_TRUE(HasChild(opened, "v4")) << "the level came from the old bundle";
        EXPECT_EQ(PlacedItem(opened), c.item);
    }
}
