// Taps and back keys that land while a screen shows, hides or fades, through the real
// game headless: after each one the screen must settle within 10 s of virtual time
// (fade clear, nothing animating, the expected menu and popup on top, the stacks
// matching what is on the layers) and its buttons must answer again.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "levels/story/Dialog.h"
#include "ui/LifeInfo.h"
#include "scenario_levels/GameFixture.h"
#include "ui/Localization.h"
#include "ui/Transition.h"

using namespace Marrowick;

namespace {

constexpr MenuType kNone = MenuType::MENU_DEFAULT;
constexpr const char* kHudPause = "HUDCanvas/InGameHUD/Pause";

class TransitionInput : public scenario::GameTest {
protected:
    UIManager* UI() { return UIManager::Instance(); }

    MenuItem* Item(MenuType t) {
        auto it = UI()->menuList.find(t);
        return it == UI()->menuList.end() ? nullptr : it->second.Get();
    }
    // A button's centre under a menu or popup of that type (or a root path for kNone),
    // also while its item is animating.
    std::optional<engine::Vector2> Centre(MenuType owner, const std::string& path) {
        engine::Transform* t = nullptr;
        if (owner == kNone) {
            const auto slash = path.find('/');
            engine::GameObject* root = engine::GameObject::Find(path.substr(0, slash));
            t = root ? root->transform()->Find(path.substr(slash + 1)) : nullptr;
        } else if (MenuItem* item = Item(owner)) {
            t = item->transform()->Find(path);
        }
        auto* rt = dynamic_cast<engine::RectTransform*>(t);
        if (!rt || !rt->gameObject()->activeInHierarchy()) return std::nullopt;
        engine::Vector3 c[4];
        rt->GetWorldCorners(c);
        return engine::Vector2{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }
    // The tap (key) lands on the next frame.
    void TapNow(MenuType owner, const std::string& path) {
        auto p = Centre(owner, path);
        ASSERT_TRUE(p) << path;
        app->script().Tap(driver->Now() + 0.001, *p);
    }
    void BackNow() { app->script().Key(driver->Now() + 0.001, engine::KeyCode::Back); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) driver->Frame();
    }

    MenuType TopPopup() { return harness::TopPopup(); }
    MenuType Top() { return harness::Top(); }
    bool FadeClear() { return harness::FadeClear(); }
    // What is on the layers matches the stacks: every stacked popup is shown on the
    // overlay, every item shown there is stacked, every menu shown is stacked.
    std::string StackProblem() {
        UIManager* ui = UI();
        engine::Transform* overlay = ui->GetOverlayTransform();
        for (const auto& p : ui->popupStack)
            if (!p || !p->gameObject()->activeInHierarchy() || p->transform()->parent() != overlay)
                return "a stacked popup is not shown";
        for (engine::Transform* c : overlay->children()) {
            auto* item = c->gameObject()->GetComponent<MenuItem>();
            if (!item || !c->gameObject()->activeSelf()) continue;
            bool stacked = false;
            for (const auto& p : ui->popupStack) stacked = stacked || p.Get() == item;
            if (!stacked) return "popup " + MenuTypeName(item->GetMenuType()) + " shown but not stacked";
        }
        if (ui->menusStack.empty()) return "no menu";
        engine::Transform* fg = ui->menusStack.back()->transform()->parent();
        for (engine::Transform* c : fg->children()) {
            auto* item = c->gameObject()->GetComponent<MenuItem>();
            if (!item || !c->gameObject()->activeSelf()) continue;
            bool stacked = false;
            for (const auto& m : ui->menusStack) stacked = stacked || m.Get() == item;
            if (!stacked) return "menu " + MenuTypeName(item->GetMenuType()) + " shown but not stacked";
        }
        return {};
    }
    bool Calm() {
        MenuItem* top = UI()->GetTopPopup();
        MenuItem* menu = UI()->GetCurrentMenu();
        return !UI()->IsMenuInTransition() && FadeClear() && menu && !menu->IsInAnimation() &&
               !(top && top->IsInAnimation()) && StackProblem().empty();
    }
    // Gives a tap or key just queued its frames first.
    ::testing::AssertionResult Settles() {
        Frames(6);
        if (driver->WaitFor(10, [&] { return Calm(); })) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "not settled after 10 s: top " << MenuTypeName(Top()) << ", fade clear " << FadeClear()
               << ", in transition " << UI()->IsMenuInTransition() << ", " << StackProblem();
    }
    void WaitCalm(MenuType top) {
        ASSERT_TRUE(Settles());
        ASSERT_EQ(Top(), top) << MenuTypeName(Top());
    }

public:
    // From the main menu to the scene with the character's line waiting for a tap.
    void ToLine() {
        TapNow(MenuType::MENU_MAIN, "Play");
        ASSERT_TRUE(driver->WaitFor(20, [&] {
            Dialog* d = Dialog::Instance();
            return Calm() && Current() == MenuType::MENU_INGAME && d && d->waitForInput;
        })) << "no character's line";
    }
    void ToPause() {
        ToLine();
        TapNow(kNone, kHudPause);
        WaitCalm(MenuType::POPUP_PAUSE);
    }
    void ToHearts() {
        TapNow(MenuType::MENU_MAIN, "Header/Hearts");
        WaitCalm(MenuType::POPUP_HEARTS);
    }
    void ToLanguages() {
        TapNow(MenuType::MENU_MAIN, "Header/Settings");
        WaitCalm(MenuType::POPUP_SETTINGS);
        TapNow(MenuType::POPUP_SETTINGS, "Panel/Language");
        WaitCalm(MenuType::POPUP_LANGUAGE);
    }
};

struct Input {
    MenuType owner;    // whose button; ignored for the back key
    const char* path;  // nullptr: the back key
};

struct Case {
    const char* name;
    void (TransitionInput::*reach)();  // to the screen, settled (none: the main menu)
    Input open;                        // the screen change under test
    int frames;                        // frames after it when the input lands
    Input input;
    MenuType wantTop;  // what the screen settles on
    MenuType wantMenu;
};

// Show and hide animations run for about a third of a second, fades for one second.
const Case kCases[] = {
    {"MainHiding_Colors",
     nullptr,
     {MenuType::MENU_MAIN, "Play"},
     6,
     {MenuType::MENU_MAIN, "Colors"},
     MenuType::MENU_INGAME,
     MenuType::MENU_INGAME},
    {"MainHiding_Settings",
     nullptr,
     {MenuType::MENU_MAIN, "Play"},
     6,
     {MenuType::MENU_MAIN, "Header/Settings"},
     MenuType::MENU_INGAME,
     MenuType::MENU_INGAME},
    {"MainHiding_Back", nullptr, {MenuType::MENU_MAIN, "Play"}, 6, {kNone, nullptr}, MenuType::MENU_INGAME, MenuType::MENU_INGAME},
    {"MainRightAfterLevels_Back",
     nullptr,
     {MenuType::MENU_MAIN, "Levels"},
     40,
     {kNone, nullptr},
     MenuType::MENU_MAIN,
     MenuType::MENU_MAIN},
    {"LevelSelectShowing_Home",
     nullptr,
     {MenuType::MENU_MAIN, "Levels"},
     12,
     {MenuType::MENU_LEVEL_SELECT, "Home"},
     MenuType::MENU_LEVEL_SELECT,
     MenuType::MENU_LEVEL_SELECT},
    {"SettingsShowing_Language",
     nullptr,
     {MenuType::MENU_MAIN, "Header/Settings"},
     3,
     {MenuType::POPUP_SETTINGS, "Panel/Language"},
     MenuType::POPUP_SETTINGS,
     MenuType::MENU_MAIN},
    {"SettingsShowing_Back",
     nullptr,
     {MenuType::MENU_MAIN, "Header/Settings"},
     3,
     {kNone, nullptr},
     MenuType::POPUP_SETTINGS,
     MenuType::MENU_MAIN},
    {"HeartsShowing_Back",
     nullptr,
     {MenuType::MENU_MAIN, "Header/Hearts"},
     3,
     {kNone, nullptr},
     MenuType::POPUP_HEARTS,
     MenuType::MENU_MAIN},
    {"HeartsHiding_Settings",
     &TransitionInput::ToHearts,
     {MenuType::POPUP_HEARTS, "Panel/OK"},
     2,
     {MenuType::MENU_MAIN, "Header/Settings"},
     MenuType::MENU_MAIN,
     MenuType::MENU_MAIN},
    {"LanguageFade_Back",
     &TransitionInput::ToLanguages,
     {MenuType::POPUP_LANGUAGE, "Panel/Grid/Lang_FR"},
     27,
     {kNone, nullptr},
     MenuType::POPUP_SETTINGS,
     MenuType::MENU_MAIN},
    {"LanguageFade_Close",
     &TransitionInput::ToLanguages,
     {MenuType::POPUP_LANGUAGE, "Panel/Grid/Lang_FR"},
     27,
     {MenuType::POPUP_LANGUAGE, "Panel/Close"},
     MenuType::POPUP_SETTINGS,
     MenuType::MENU_MAIN},
    {"PauseShowing_Levels",
     &TransitionInput::ToLine,
     {kNone, kHudPause},
     3,
     {MenuType::POPUP_PAUSE, "Panel/Levels"},
     MenuType::POPUP_PAUSE,
     MenuType::MENU_INGAME},
    {"PauseShowing_Back",
     &TransitionInput::ToLine,
     {kNone, kHudPause},
     3,
     {kNone, nullptr},
     MenuType::POPUP_PAUSE,
     MenuType::MENU_INGAME},
    {"PauseHiding_Pause",
     &TransitionInput::ToPause,
     {MenuType::POPUP_PAUSE, "Panel/Resume"},
     3,
     {kNone, kHudPause},
     MenuType::MENU_INGAME,
     MenuType::MENU_INGAME},
    {"PauseLevelsFade_Back",
     &TransitionInput::ToPause,
     {MenuType::POPUP_PAUSE, "Panel/Levels"},
     18,
     {kNone, nullptr},
     MenuType::MENU_LEVEL_SELECT,
     MenuType::MENU_LEVEL_SELECT},
    {"PauseLevelsFadeOut_Back",
     &TransitionInput::ToPause,
     {MenuType::POPUP_PAUSE, "Panel/Levels"},
     100,
     {kNone, nullptr},
     MenuType::MENU_LEVEL_SELECT,
     MenuType::MENU_LEVEL_SELECT},
    {"PauseLevelsFade_Home",
     &TransitionInput::ToPause,
     {MenuType::POPUP_PAUSE, "Panel/Levels"},
     50,
     {MenuType::MENU_LEVEL_SELECT, "Home"},
     MenuType::MENU_LEVEL_SELECT,
     MenuType::MENU_LEVEL_SELECT},
};

class TransitionTable : public TransitionInput, public ::testing::WithParamInterface<Case> {};

TEST_P(TransitionTable, SettlesOnTheExpectedScreenAndAnswersAgain) {
    const Case& c = GetParam();
    if (c.reach) (this->*c.reach)();
    ASSERT_FALSE(HasFatalFailure());
    TapNow(c.open.owner, c.open.path);
    Frames(c.frames);
    if (c.input.path) {
        // The button may have gone with its screen already; then there is nothing to tap.
        if (Centre(c.input.owner, c.input.path)) TapNow(c.input.owner, c.input.path);
    } else {
        BackNow();
    }
    ASSERT_TRUE(Settles());
    EXPECT_EQ(Top(), c.wantTop) << MenuTypeName(Top());
    EXPECT_EQ(Current(), c.wantMenu) << MenuTypeName(Current());

    // The buttons answer: the settings popup opens from the header of a home screen, the
    // pause popup from the in-game header, a popup closes.
    if (TopPopup() != kNone) {
        BackNow();
        WaitCalm(c.wantMenu);
    } else if (Current() == MenuType::MENU_INGAME) {
        TapNow(kNone, kHudPause);
        WaitCalm(MenuType::POPUP_PAUSE);
    } else if (Current() == MenuType::MENU_MAIN) {
        TapNow(MenuType::MENU_MAIN, "Header/Settings");
        WaitCalm(MenuType::POPUP_SETTINGS);
    } else if (Current() == MenuType::MENU_LEVEL_SELECT) {
        BackNow();
        WaitCalm(MenuType::MENU_MAIN);
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, TransitionTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The back key during the language fade changed the language and left the buttons dead.
TEST_F(TransitionInput, LanguageButtonsAnswerAfterBackDuringTheirFade) {
    ToLanguages();
    TapNow(MenuType::POPUP_LANGUAGE, "Panel/Grid/Lang_FR");
    Frames(27);
    BackNow();
    ASSERT_TRUE(Settles());
    EXPECT_EQ(Localization::Instance()->CurrentLanguage(), "FR");
    if (TopPopup() != MenuType::POPUP_LANGUAGE) {
        TapNow(MenuType::POPUP_SETTINGS, "Panel/Language");
        WaitCalm(MenuType::POPUP_LANGUAGE);
    }
    TapNow(MenuType::POPUP_LANGUAGE, "Panel/Grid/Lang_EN");
    ASSERT_TRUE(driver->WaitFor(10, [&] { return Localization::Instance()->CurrentLanguage() == "EN" && Calm(); }));
}

// Opening and closing the pause popup holds the character's line; a tap on the scene
// then moves it on.
TEST_F(TransitionInput, PauseHoldsTheCharactersLine) {
    ToLine();
    Dialog* d = Dialog::Instance();
    struct Way {
        const char* name;
        bool backToClose;
    };
    for (Way w : {Way{"resume button", false}, Way{"back key", true}}) {
        SCOPED_TRACE(w.name);
        TapNow(kNone, kHudPause);
        WaitCalm(MenuType::POPUP_PAUSE);
        EXPECT_TRUE(d->waitForInput);
        if (w.backToClose) BackNow();
        else TapNow(MenuType::POPUP_PAUSE, "Panel/Resume");
        WaitCalm(MenuType::MENU_INGAME);
        EXPECT_TRUE(d->waitForInput);
    }
    app->script().Tap(driver->Now() + 0.001, {270, 430});
    ASSERT_TRUE(driver->WaitFor(10, [&] { return !d->waitForInput; }));
}

// A configuration that arrives late rebuilds every screen (ResetAllUI) in the middle
// of the pause popup's fade to the level select: the fade still lifts on the level select.
TEST_F(TransitionInput, LateConfigurationDuringThePauseFadeStillEndsOnTheLevelSelect) {
    ToPause();
    TapNow(MenuType::POPUP_PAUSE, "Panel/Levels");
    Frames(18);
    UI()->ResetAllUI();
    ASSERT_TRUE(Settles());
    EXPECT_EQ(Top(), MenuType::MENU_LEVEL_SELECT) << MenuTypeName(Top());
}

// "Draw again" tapped while the replay popup shows (and again) is refused: no level
// starts under the popup, no heart goes.
TEST_F(TransitionInput, DrawAgainDuringTheReplayPopupsShowIsRefused) {
    const int hearts = save->Hearts();
    UI()->PushPopUp(MenuType::POPUP_REPLAY);
    Frames(3);
    for (int i = 0; i < 3; ++i) {
        TapNow(MenuType::POPUP_REPLAY, "Panel/Redraw");
        Frames(2);
    }
    ASSERT_TRUE(Settles());
    EXPECT_EQ(Top(), MenuType::POPUP_REPLAY) << MenuTypeName(Top());
    EXPECT_EQ(Current(), MenuType::MENU_MAIN) << MenuTypeName(Current());
    EXPECT_EQ(save->Hearts(), hearts);
    // Once shown it answers: the popup goes and the level starts.
    TapNow(MenuType::POPUP_REPLAY, "Panel/Redraw");
    ASSERT_TRUE(driver->WaitFor(10, [&] { return Calm() && Current() == MenuType::MENU_INGAME; }));
    EXPECT_EQ(TopPopup(), kNone);
}

// Popups and their backdrop cover the in-game header: a tap where the pause button is
// lands on the popup.
TEST_F(TransitionInput, PopupsCoverTheInGameHeader) {
    ToPause();
    auto p = Centre(kNone, kHudPause);
    ASSERT_TRUE(p);
    auto hits = engine::EventSystem::current()->RaycastAll(*p);
    ASSERT_FALSE(hits.empty());
    EXPECT_TRUE(hits.front().gameObject->transform()->IsChildOf(Item(MenuType::POPUP_PAUSE)->transform()))
        << hits.front().gameObject->name();
}

// A second confirmation while one is shown leaves the shown one's actions alone.
TEST_F(TransitionInput, SecondConfirmationKeepsTheShownActions) {
    std::vector<std::string> ran;
    UI()->ShowPopupConfirmation(
        "A", "first", [&] { ran.push_back("ok A"); }, [&] { ran.push_back("cancel A"); });
    WaitCalm(MenuType::POPUP_CONFIRMATION);
    UI()->ShowPopupConfirmation(
        "B", "second", [&] { ran.push_back("ok B"); }, [&] { ran.push_back("cancel B"); });
    Frames(30);
    TapNow(MenuType::POPUP_CONFIRMATION, "Panel/Cancel");
    ASSERT_TRUE(Settles());
    ASSERT_FALSE(ran.empty());
    EXPECT_EQ(ran.front(), "cancel A");
}

// The plus button of the header and the colours button each have their own popup,
// which reports its own type and comes back as itself after the screens are rebuilt.
TEST_F(TransitionInput, ShopAndColourItemsAreTwoPopups) {
    TapNow(MenuType::MENU_MAIN, "Header/Hearts/Plus");
    WaitCalm(MenuType::POPUP_SHOP);
    MenuItem* shop = UI()->GetTopPopup();
    EXPECT_NE(dynamic_cast<PopupHeart*>(shop), nullptr) << "the plus beside the hearts opens the hearts";
    BackNow();
    WaitCalm(MenuType::MENU_MAIN);
    TapNow(MenuType::MENU_MAIN, "Colors");
    WaitCalm(MenuType::POPUP_ITEMS);
    EXPECT_NE(UI()->GetTopPopup(), shop);
    BackNow();
    WaitCalm(MenuType::MENU_MAIN);

    TapNow(MenuType::MENU_MAIN, "Header/Hearts/Plus");
    WaitCalm(MenuType::POPUP_SHOP);
    UI()->ResetAllUI();
    WaitCalm(MenuType::POPUP_SHOP);
    EXPECT_EQ(UI()->GetTopPopup(), shop);
}

}  // namespace
