// The shell as a player meets it, headless, one returning player per test: the main
// menu comes up, every popup opens with a tap (or from the code that opens it) and
// closes with a tap or the back key, and every language rebuilds every screen with its
// own texts and glyphs. A screenshot of each screen goes to build/screenshots/shell/.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>

#include "boot/GameRuntime.h"
#include "core/OfflineData.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/UIGraphics.h"
#include "harness/Game.h"
#include "sdk/services/os/NativeOS.h"
#include "ui/AutoLoadLocalization.h"
#include "progress/ShopData.h"
#include "ui/ColorItemsGroup.h"
#include "ui/Localization.h"
#include "ui/MenuItem.h"
#include "ui/Transition.h"
#include "ui/UIManager.h"

namespace fs = std::filesystem;
using namespace Marrowick;

namespace {

class ShellScenario : public ::testing::Test {
protected:
    void SetUp() override {
        root = harness::SourceRoot();
        // A returning player (the first launch shows the intro instead of the main menu), offline.
        engine::Paths::SetPersistentDataPath(persistent.Path());
        auto os = std::make_unique<Quillfen::SDK::FakeNativeOS>();
        fakeOS = os.get();
        Quillfen::SDK::NativeOS::Set(std::move(os));
        ASSERT_NO_FATAL_FAILURE(harness::StartGame(app));
        shots = harness::ShotsDir("shell");
    }
    void TearDown() override {
        app.reset();
        Quillfen::SDK::NativeOS::Set(nullptr);
        engine::Preferences::CloseInstance();
    }
    engine::ScopedTempFolder persistent{"mw-shell"};

    UIManager* UI() { return UIManager::Instance(); }
    void Frames(int n) { harness::Frames(*app, n); }
    // Frames until no transition runs and `done` holds (at most 10 s).
    void Until(const std::function<bool()>& done) {
        if (!harness::UntilSettled(*app, done)) FAIL() << "the shell did not settle";
    }
    MenuType Top() { return harness::Top(); }
    void WaitFor(MenuType t) {
        Until([&] { return Top() == t; });
        ASSERT_EQ(Top(), t);
    }
    // Taps the centre of an object of the top popup (or menu) by its path below the item.
    void Tap(const std::string& path) { ASSERT_TRUE(harness::TapOnTop(*app, path)) << path; }
    void Back() { harness::PressKey(*app, engine::KeyCode::Back, 3); }
    void Shot(const std::string& name) { EXPECT_TRUE(harness::Shot(*app, shots, name)) << name; }
    // The localised labels on screen: key -> text.
    std::vector<std::pair<std::string, engine::Text*>> Labels() {
        std::vector<std::pair<std::string, engine::Text*>> out;
        for (auto* l : engine::FindObjectsOfType<AutoLoadLocalization>(false))
            if (l->UpdateText) out.emplace_back(l->String_ID, l->UpdateText.Get());
        return out;
    }

    fs::path root, shots;
    engine::ScopedDataRoots roots;
    std::unique_ptr<engine::Application> app;
    Quillfen::SDK::FakeNativeOS* fakeOS = nullptr;
};

// The main menu comes up; Notify shows its text on the banner over the screens.
TEST_F(ShellScenario, MainMenuComesUpAndTheBannerShowsANotice) {
    ASSERT_NE(UI(), nullptr);
    WaitFor(MenuType::MENU_MAIN);
    Shot("main_menu");

    ASSERT_NE(UI()->notification.Get(), nullptr);
    UI()->Notify("Your drawing was saved");
    Frames(30);
    auto* banner = UI()->notification->transform()->Find("Text");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->gameObject()->GetComponent<engine::Text>()->GetText(), "Your drawing was saved");
    Shot("notify_banner");
    Frames(180);  // gone again
}

// Popups opened by the main menu's buttons, closed by the back key or their buttons.
TEST_F(ShellScenario, MainMenuButtonsOpenPopupsThatCloseByButtonOrBack) {
    WaitFor(MenuType::MENU_MAIN);
    struct Case {
        const char* open;  // path of the button on the main menu
        MenuType type;
        const char* close;  // button of the popup, or nullptr for the back key
        const char* shot;
    };
    const Case cases[] = {
        {"Header/Settings", MenuType::POPUP_SETTINGS, nullptr, "popup_settings"},
        {"Colors", MenuType::POPUP_ITEMS, "Panel/Close", "popup_items"},
        {"Header/Hearts/Plus", MenuType::POPUP_SHOP, nullptr, "popup_shop"},
        {"Header/Hearts", MenuType::POPUP_HEARTS, "Panel/OK", "popup_hearts"},
        {"Connect", MenuType::POPUP_CONNECT, nullptr, "popup_connect"},
        {"Rate", MenuType::POPUP_RATE, "Panel/Close", "popup_rate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        Tap(c.open);
        WaitFor(c.type);
        Shot(c.shot);
        if (c.close) Tap(c.close);
        else Back();
        WaitFor(MenuType::MENU_MAIN);
    }
}

// A locked colour names its goal in the number it asks for ("Invite 1 friend"), and a story
// goal says which stories count.
TEST_F(ShellScenario, LockedColoursNameTheirGoalInTheRightNumber) {
    WaitFor(MenuType::MENU_MAIN);
    Tap("Colors");
    WaitFor(MenuType::POPUP_ITEMS);
    const auto groups = engine::FindObjectsOfType<ColorItemsGroup>(false);
    ASSERT_EQ(groups.size(), 1u);
    ColorItemsGroup* group = groups[0];
    ASSERT_TRUE(group->shopData && group->progressDescription);
    struct Case {
        int id;
        const char* text;
    };
    const Case cases[] = {
        {6, "Watch a level's story to the end"},
        {7, "Watch 3 level stories to the end"},
        {8, "Invite 1 friend"},
        {9, "Invite 3 friends"},
        {10, "Send 1 gift"},
        {12, "Have 1 friend who plays"},
        {3, "Finish 5 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        engine::RectTransform* cell = nullptr;
        for (size_t i = 0; i < group->items.size() && i < group->colorItems.size(); ++i)
            if (group->colorItems[i] >= 0 &&
                group->shopData->colorItems[static_cast<size_t>(group->colorItems[i])].ID == c.id)
                cell = dynamic_cast<engine::RectTransform*>(group->items[i]->transform());
        ASSERT_NE(cell, nullptr);
        const engine::Rect r = cell->WorldRect();
        app->script().Tap(app->engine().time().time + 0.02, {r.x + r.width / 2, r.y + r.height / 2});
        Frames(4);
        EXPECT_EQ(group->progressDescription->GetText(), c.text);
    }
}

// The rate popup: two middle stars thank on the second tap, five stars open the store.
TEST_F(ShellScenario, RatePopupThanksOnTheSecondMiddleStarAndFiveStarsOpenTheStore) {
    WaitFor(MenuType::MENU_MAIN);
    Tap("Rate");
    WaitFor(MenuType::POPUP_RATE);
    Tap("Panel/Rate/Star2");
    Tap("Panel/Rate/Star3");
    EXPECT_TRUE(UI()->GetTopPopup()->transform()->Find("Panel/Thanks")->gameObject()->activeSelf());
    Shot("popup_rate_thanks");
    Tap("Panel/Thanks/OK");
    WaitFor(MenuType::MENU_MAIN);
    Tap("Rate");
    WaitFor(MenuType::POPUP_RATE);
    Tap("Panel/Rate/Star5");
    EXPECT_THAT(fakeOS->urls, ::testing::Contains(::testing::HasSubstr("market://details?id=")));
    Back();
    WaitFor(MenuType::MENU_MAIN);
}

// Back on the main menu asks before leaving; No keeps the game.
TEST_F(ShellScenario, BackOnTheMainMenuAsksBeforeLeaving) {
    WaitFor(MenuType::MENU_MAIN);
    Back();
    WaitFor(MenuType::POPUP_EXIT);
    Shot("popup_exit");
    Tap("Panel/No");
    WaitFor(MenuType::MENU_MAIN);
    EXPECT_EQ(fakeOS->quits, 0);
}

// The settings popup's language button opens the languages popup over it.
TEST_F(ShellScenario, SettingsOpensTheLanguagesPopupAndBothClose) {
    WaitFor(MenuType::MENU_MAIN);
    Tap("Header/Settings");
    WaitFor(MenuType::POPUP_SETTINGS);
    Tap("Panel/Language");
    WaitFor(MenuType::POPUP_LANGUAGE);
    Shot("popup_languages");
    Tap("Panel/Close");
    WaitFor(MenuType::POPUP_SETTINGS);
    Back();
    WaitFor(MenuType::MENU_MAIN);
}

// Popups other code opens with texts: the notification and the confirmation.
TEST_F(ShellScenario, NotificationAndConfirmationShowTheirTextsAndRunTheChosenAction) {
    WaitFor(MenuType::MENU_MAIN);
    UI()->ShowPopupNotification("Storage full", "Your drawing could not be saved.");
    WaitFor(MenuType::POPUP_NOTIFICATION);
    Shot("popup_notification");
    Tap("Panel/OK");
    WaitFor(MenuType::MENU_MAIN);
    int cancelled = 0, confirmed = 0;
    UI()->ShowPopupConfirmation(
        "Choose", "Keep this?", [&] { ++confirmed; }, [&] { ++cancelled; });
    WaitFor(MenuType::POPUP_CONFIRMATION);
    Shot("popup_confirmation");
    Tap("Panel/Cancel");
    WaitFor(MenuType::MENU_MAIN);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(confirmed, 0);
}

// Popups other code opens, each closed by the back key.
TEST_F(ShellScenario, PopupsOtherCodeOpensCloseWithBack) {
    WaitFor(MenuType::MENU_MAIN);
    const std::pair<MenuType, const char*> pushed[] = {
        {MenuType::POPUP_NAME, "popup_name"},         {MenuType::POPUP_PAUSE, "popup_pause"},
        {MenuType::POPUP_UPDATE, "popup_update"},     {MenuType::POPUP_GIFT, "popup_gift"},
        {MenuType::POPUP_CONFLICT, "popup_conflict"}, {MenuType::POPUP_UNLOCKED, "popup_unlocked"},
        {MenuType::POPUP_REPLAY, "popup_replay"}};
    for (auto [type, shot] : pushed) {
        SCOPED_TRACE(shot);
        UI()->PushPopUp(type);
        WaitFor(type);
        Shot(shot);
        Back();
        WaitFor(MenuType::MENU_MAIN);
    }
}

// The share popup ignores back, captures the centred square and hands it on by itself.
TEST_F(ShellScenario, SharePopupIgnoresBackAndHandsTheCentredSquareToTheShareSheet) {
    WaitFor(MenuType::MENU_MAIN);
    UI()->PushPopUp(MenuType::POPUP_SHARE);
    Until([&] { return Top() == MenuType::POPUP_SHARE; });
    Back();
    EXPECT_EQ(Top(), MenuType::POPUP_SHARE);
    WaitFor(MenuType::MENU_MAIN);
    EXPECT_TRUE(fs::exists(engine::Paths::PersistentDataPath() / "shareImage.png"));
    // The picture handed to the share sheet, beside the screenshots.
    fs::copy_file(engine::Paths::PersistentDataPath() / "shareImage.png", shots / "share_image.png",
                  fs::copy_options::overwrite_existing);
    ASSERT_EQ(fakeOS->shares.size(), 1u);
    EXPECT_EQ(fakeOS->shares[0].mimeType, "image/png");
    EXPECT_EQ(fakeOS->shares[0].chooserTitle, "Marrowick!");
}

// A screenshot that cannot be written brings the storage message instead of the share sheet.
TEST_F(ShellScenario, UnwritableScreenshotBringsTheStorageMessageInstead) {
    WaitFor(MenuType::MENU_MAIN);
    const fs::path shareFile = engine::Paths::PersistentDataPath() / "shareImage.png";
    fs::remove(shareFile);
    fs::create_directories(shareFile / "in-the-way");
    UI()->PushPopUp(MenuType::POPUP_SHARE);
    WaitFor(MenuType::POPUP_NOTIFICATION);
    EXPECT_TRUE(fakeOS->shares.empty());
    Shot("popup_storage_message");
    Tap("Panel/OK");
    WaitFor(MenuType::MENU_MAIN);
    fs::remove_all(shareFile);
}

// The name popup: OK without a name keeps it open; a tap on the field, typing and OK keep the name.
TEST_F(ShellScenario, NamePopupRefusesAnEmptyNameAndKeepsATypedOne) {
    WaitFor(MenuType::MENU_MAIN);
    UI()->PushPopUp(MenuType::POPUP_NAME);
    WaitFor(MenuType::POPUP_NAME);
    Tap("Panel/OK");
    Frames(30);
    EXPECT_EQ(Top(), MenuType::POPUP_NAME);
    Tap("Panel/Field");
    app->script().Text(app->engine().time().time + 0.02, "Ada L\xC3\xB6we");
    Frames(3);
    Shot("popup_name_typed");
    Tap("Panel/OK");
    WaitFor(MenuType::MENU_MAIN);
    EXPECT_EQ(Quillfen::Utilities::OfflineData::GetString("PLAYER_NAME"), "Ada L\xC3\xB6we");
}

// A language switch covers the screen briefly: the fade, the rebuilt screens under it and the
// fade lifting take well under two seconds, and the screen is fully dark only while it rebuilds.
TEST_F(ShellScenario, ALanguageSwitchIsABriefFadeOverTheRebuild) {
    WaitFor(MenuType::MENU_MAIN);
    Localization* loc = Localization::Instance();
    Transition* fade = Transition::Instance();
    ASSERT_TRUE(loc && fade && fade->Screen);
    Tap("Header/Settings");
    WaitFor(MenuType::POPUP_SETTINGS);
    Tap("Panel/Language");
    WaitFor(MenuType::POPUP_LANGUAGE);
    Tap("Panel/Grid/Lang_DE");
    const double start = app->engine().time().unscaledTime;
    double covered = 0, dark = 0;
    bool began = false;
    for (int i = 0; i < 600; ++i) {
        app->Frame();
        const float a = fade->Screen->color.a;
        const double dt = app->engine().time().unscaledDeltaTime;
        if (a > 0) {
            began = true;
            covered += dt;
        }
        if (a >= 0.99f) dark += dt;
        if (began && fade->IsScreenClear() && loc->CurrentLanguage() == "DE" && !UI()->IsMenuInTransition()) break;
    }
    ASSERT_EQ(loc->CurrentLanguage(), "DE");
    EXPECT_TRUE(fade->IsScreenClear());
    EXPECT_EQ(Top(), MenuType::POPUP_SETTINGS) << "the screens came back under the fade";
    EXPECT_LT(covered, 1.2) << "the screen was covered for " << covered << " s (dark " << dark << " s)";
    EXPECT_LT(dark, 0.6) << "fully dark for " << dark << " s";
    std::cout << "covered " << covered << " s, dark " << dark << " s, from the tap "
              << app->engine().time().unscaledTime - start << " s\n";
}

// Every language, chosen in the languages popup over the settings popup, rebuilds the
// screens in their former order with its own texts and glyphs.
TEST_F(ShellScenario, EveryLanguageRebuildsTheScreensWithItsTextsAndGlyphs) {
    WaitFor(MenuType::MENU_MAIN);
    Localization* loc = Localization::Instance();
    ASSERT_NE(loc, nullptr);
    const std::vector<std::string> codes = {"VN", "FR", "SP", "PT", "DE", "JP", "ZH", "KO", "RU", "EN"};
    Tap("Header/Settings");
    WaitFor(MenuType::POPUP_SETTINGS);
    // The English texts of the screens on show: every other language replaces them.
    std::map<std::string, std::string> english;
    for (auto& [key, text] : Labels()) english[key] = text->GetText();
    for (const std::string& code : codes) {
        SCOPED_TRACE(code);
        const std::string previous = loc->CurrentLanguage();
        Tap("Panel/Language");
        WaitFor(MenuType::POPUP_LANGUAGE);
        Tap("Panel/Grid/Lang_" + code);
        Until([&] { return loc->CurrentLanguage() == code && Top() == MenuType::POPUP_SETTINGS; });
        ASSERT_EQ(loc->CurrentLanguage(), code);
        // The screens came back in their former order: main menu, then settings.
        ASSERT_EQ(UI()->menusStack.size(), 1u);
        EXPECT_EQ(UI()->GetCurrentMenu()->GetMenuType(), MenuType::MENU_MAIN);
        Frames(40);  // the fade lifts
        int changed = 0, shown = 0;
        std::string unchanged;
        for (auto& [key, text] : Labels()) {
            ++shown;
            EXPECT_EQ(text->GetText(), LocalizedLabelText(key, false)) << key;
            if (!english.count(key) || english[key] != text->GetText()) ++changed;
            else unchanged += key + "=" + text->GetText() + "; ";
            auto font = text->EffectiveFont();
            ASSERT_NE(font, nullptr);
            for (char32_t cp : font->Faces()[0].regular->MissingGlyphs(text->GetText())) {
                bool found = false;
                for (const auto& f : font->Faces()) found = found || f.regular->HasGlyph(cp);
                EXPECT_TRUE(found) << key << ": U+" << std::hex << static_cast<unsigned>(cp);
            }
        }
        EXPECT_GT(shown, 10);
        // Only a word such as "OK" may read as in English.
        if (code != "EN") {
            EXPECT_LE(shown - changed, 1) << previous << " -> " << code << ": " << unchanged;
        }
        Shot("settings_" + code);
    }
    Back();
    WaitFor(MenuType::MENU_MAIN);
    Shot("main_menu_EN_again");
}

}  // namespace
