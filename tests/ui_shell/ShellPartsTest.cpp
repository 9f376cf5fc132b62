// The parts around the manager: fades, the Morse entry of the settings popup, days of
// play on the main menu as the wall clock moves, the colour grid's order and picker
// rules, the input script format and the desktop link checks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "ShellFixture.h"
#include "core/OfflineData.h"
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"
#include "core/GameSettings.h"
#include "progress/LocalClock.h"
#include "progress/SaveGameData.h"
#include "progress/ShopData.h"
#include "sdk/services/os/NativeOS.h"
#include "services/TrackingManager.h"
#include "ui/ColorItemsGroup.h"
#include "ui/MainMenu.h"
#include "ui/Popups.h"
#include "ui/ScriptedInput.h"
#include "ui/Transition.h"

namespace shelltest {

using ::testing::ElementsAre;
using Quillfen::Utilities::OfflineData;

// ---- Fades ----

class FadeTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The "Screen" field finds its image by name, so it must match the child's name below. A
        // fadeTime of 0.5 s comes to about 30 steps of 1/60 s.
        engine::GameObject* go = engine::Template::Instantiate(
            {{"name", "Fade"},
             {"components", {{{"type", "Transition"}, {"fields", {{"Screen", "Screen"}, {"fadeTime", 0.5}}}}}},
             {"children", {{{"name", "Screen"}, {"components", {{{"type", "Image"}}}}}}}});
        fade = go->GetComponent<Transition>();
        screen = go->transform()->Find("Screen")->gameObject()->GetComponent<engine::Graphic>();
    }
    Transition* fade = nullptr;
    engine::Graphic* screen = nullptr;
};

// The fade in ends near step 30, so the request made at step 10 has to wait. At step 50 the fade
// out is still under way, and by step 90 both are over.
TEST_F(FadeTest, AFadeAskedForDuringAFadeIsWarnedAboutAndRunsAfterIt) {
    engine::LogCapture log;
    EXPECT_EQ(screen->color.a, 0);
    EXPECT_FALSE(screen->raycastTarget);
    std::vector<std::string> done;
    float alphaAtIn = -1;
    fade->TriggerTransitionIn([&] {
        done.push_back("in");
        // Alpha is read inside the callback because the waiting fade out lowers it again before
        // the checks at step 50.
        alphaAtIn = screen->color.a;
    });
    Step(10);
    fade->TriggerTransitionOut([&] { done.push_back("out"); });
    EXPECT_TRUE(log.Contains("You should not call TriggerTransitionOut when transition progress is running, bro!"));
    EXPECT_TRUE(screen->raycastTarget);  // taps are held while it fades
    Step(40);
    EXPECT_THAT(done, ElementsAre("in"));
    EXPECT_FLOAT_EQ(alphaAtIn, 1);
    Step(40);
    EXPECT_THAT(done, ElementsAre("in", "out"));
    EXPECT_FLOAT_EQ(screen->color.a, 0);
    EXPECT_FALSE(screen->raycastTarget);
    EXPECT_FALSE(fade->IsInTransition());
}

// With the time scale at zero, a fade that counted scaled time would never end. The 0.25 s given
// here replaces the component's 0.5 s, and the callback has to come after step 14 but by step 17,
// which fits 15 steps of 1/60 s.
TEST_F(FadeTest, FadesRunInRealTimeWhateverTheTimeScale) {
    engine::Time::SetTimeScale(0);
    bool done = false;
    fade->TriggerTransitionIn([&] { done = true; }, 0.25f);
    Step(14);
    EXPECT_FALSE(done);
    Step(3);
    EXPECT_TRUE(done);
    // The scale is set through a static call, so it is put back by hand. The EXPECTs above do not
    // leave the test when they fail, so this line is still reached.
    engine::Time::SetTimeScale(1);
}

// ---- Morse entry ----

struct MorseCase {
    const char* name;
    std::string code;
    // Symbols ('0' sound, '1' music) or 'p' for a pause of `pause` seconds.
    std::string input;
    // Applies to each 'p' in the input; cases without one set it to 0.
    float pause;
    bool activated;
    std::string word;  // what stays entered
};

class MorseTest : public ::testing::TestWithParam<MorseCase> {};

// Each symbol is followed by a tick of 0.05 s, too short to end a letter, so "01" is read as one
// letter. The results are gathered with |= because Advance may report the match in a single call,
// and unlike || it goes on calling Advance afterwards.
TEST_P(MorseTest, Entry) {
    const MorseCase& c = GetParam();
    MorseEntry m;
    bool activated = false;
    for (char ch : c.input) {
        if (ch == 'p') {
            for (float t = 0; t < c.pause; t += 0.1f) activated |= m.Advance(0.1f, c.code);
        } else {
            m.AddSymbol(ch);
            activated |= m.Advance(0.05f, c.code);
        }
    }
    // Three more seconds of silence let the last signal end and be decoded, which is why it must
    // be empty below. The word outlives this silence: "01" still leaves "a".
    for (int i = 0; i < 30; ++i) activated |= m.Advance(0.1f, c.code);
    EXPECT_EQ(activated, c.activated);
    EXPECT_EQ(m.currentCheatWord, c.word);
    EXPECT_TRUE(m.currentCheatSignal.empty());
}

// In the second case 01 gives a, the pause ends the letter, 1000 gives b, and the match with "ab"
// empties the word. No letter or digit has six symbols, so a sixth clears the signal and the word.
// 00110 has a valid length but stands for nothing, and a lone 0 is e, which does not continue "a".
// An empty word must not count as matching an empty code.
INSTANTIATE_TEST_SUITE_P(Cases, MorseTest,
                         ::testing::Values(MorseCase{"SoundThenMusicIsA", "ab", "01", 0, false, "a"},
                                           MorseCase{"TwoLettersWithALongPause", "ab", "01p1000", 10, true, ""},
                                           MorseCase{"SixSymbolsClearEverything", "ab", "01p000000", 2, false, ""},
                                           MorseCase{"AWrongLetterClearsTheWord", "ab", "01p0", 2, false, ""},
                                           MorseCase{"AnUnknownSignalClearsTheWord", "ab", "01p00110", 2, false, ""},
                                           MorseCase{"DigitsCount", "7", "11000", 0, true, ""},
                                           MorseCase{"AnEmptyCodeNeverCompletes", "", "01", 0, false, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The size is 26 letters plus 10 digits. The three entries fix the meaning of the symbols: 0 is
// the short one and 1 the long one.
TEST(MorseMap, CoversLettersAndDigitsOnly) {
    const auto& map = MorseEntry::morseCodeMap();
    EXPECT_EQ(map.size(), 36u);
    EXPECT_EQ(map.at("1000"), 'b');
    EXPECT_EQ(map.at("11111"), '0');
    EXPECT_EQ(map.at("00000"), '5');
}

// ---- Days of play ----

class RetentionTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // A fixed start keeps the tests independent of the machine's date. SetLocal then works
        // from local time, so the time zone does not matter either.
        engine::WallClock::Set(engine::WallClock::TimePoint{std::chrono::seconds{1798027200}});
        eng.assets().Register({{"name", "Save"}, {"type", "SaveGameData"}});
        save = eng.assets().Get<SaveGameData>("Save");
        ASSERT_NE(save, nullptr);
        go = engine::GameObject::Create("Main");
        menu = go->AddComponent<MainMenu>();
        menu->saveGameData = save;
    }
    void TearDown() override {
        engine::WallClock::Reset();
        engine::Preferences::CloseInstance();
        ShellTest::TearDown();
    }
    // Moves the clock to the local time `days` after 23 Dec 2026 at hh:mm.
    void SetLocal(int days, int hh, int mm) {
        using namespace std::chrono;
        const DateTime target{local_days{year{2026} / December / 23} + days * 24h + hours{hh} + minutes{mm}};
        // The clock moves by the difference between the current local time and the target, so
        // calls name absolute times and do not add up. Going from 23:30 on day 0 to 11:59 on day 1
        // advances it by 12 h 29 min, or 44,940,000 ms.
        engine::WallClock::Advance(milliseconds{static_cast<long long>(SecondsBetween(LocalNow(), target) * 1000)});
    }
    engine::GameObject* go = nullptr;
    MainMenu* menu = nullptr;
    SaveGameData* save = nullptr;
};

// With no moment stored yet, the first call counts day 1 and stores noon of the next day. Later
// calls return false and change nothing until that moment, which itself counts: 11:59 is too early
// and 12:00 is enough.
TEST_F(RetentionTest, OneDayPerCalendarDayFromNoonOfTheNextDay) {
    SetLocal(0, 20, 0);
    EXPECT_TRUE(menu->UpdateRetentionDay());
    EXPECT_EQ(save->RetentionDay(), 1);
    EXPECT_EQ(OfflineData::GetString(MainMenu::RETENTION_DAY), "12/24/2026 12:00:00");
    SetLocal(0, 23, 30);
    EXPECT_FALSE(menu->UpdateRetentionDay());
    SetLocal(1, 11, 59);
    EXPECT_FALSE(menu->UpdateRetentionDay());
    SetLocal(1, 12, 0);
    EXPECT_TRUE(menu->UpdateRetentionDay());
    EXPECT_EQ(save->RetentionDay(), 2);
    EXPECT_EQ(OfflineData::GetString(MainMenu::RETENTION_DAY), "12/25/2026 12:00:00");
}

// A stored moment is normally noon of the next day. One that lies 75 hours ahead, as here, means
// the clock went back, so the day counts at once instead of leaving the player waiting. Text that
// cannot be parsed adds no day, but is replaced by the next noon so that counting can go on.
TEST_F(RetentionTest, AClockMovedBackCountsAtOnceAndAnUnreadableMomentOnlyResets) {
    SetLocal(0, 9, 0);
    OfflineData::SetString(MainMenu::RETENTION_DAY, "12/26/2026 12:00:00");  // three days ahead
    EXPECT_TRUE(menu->UpdateRetentionDay());
    EXPECT_EQ(save->RetentionDay(), 1);
    EXPECT_EQ(OfflineData::GetString(MainMenu::RETENTION_DAY), "12/24/2026 12:00:00");
    OfflineData::SetString(MainMenu::RETENTION_DAY, "not a date");
    EXPECT_FALSE(menu->UpdateRetentionDay());
    EXPECT_EQ(save->RetentionDay(), 1);
    EXPECT_EQ(OfflineData::GetString(MainMenu::RETENTION_DAY), "12/24/2026 12:00:00");
}

TEST_F(RetentionTest, PlayWithoutHeartsOpensTheHeartsPopupAndSendsNothing) {
    std::vector<std::string> events;
    TrackingManager::SetObserver(
        [&](const std::string& n, const std::string&, const std::string&) { events.push_back(n); });
    save->LocalData().Hearts = 0;
    ui->menus.push_back({MenuType::POPUP_HEARTS, "Rate"});  // any popup template will do
    menu->OnPlayButtonPressed();
    Settle();
    // The observer holds a reference to the local vector, so it is removed before the ASSERT
    // below, which could leave the function early.
    TrackingManager::SetObserver({});
    EXPECT_TRUE(events.empty());
    ASSERT_NE(ui->GetTopPopup(), nullptr);
    EXPECT_EQ(ui->GetTopPopup(), ui->GetMenuItem(MenuType::POPUP_HEARTS));
}

// ---- Colour grid ----

class ColorGridTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        eng.assets().Register({{"name", "Save"}, {"type", "SaveGameData"}});
        save = eng.assets().Get<SaveGameData>("Save");
        shop = std::make_unique<ShopData>();
        auto item = [](int id, const char* group, int amount) {
            return nlohmann::json{{"name", "c" + std::to_string(id)},
                                  {"ID", id},
                                  {"color", "#102030"},
                                  {"targetGroup", group},
                                  {"targetAmount", amount}};
        };
        // Two colours depend on levels: 1 needs five and 3 needs two. They sit between unlocked
        // ones, so a changed order shows up in the results.
        ASSERT_TRUE(shop->LoadCatalogue(
            {{"colorItems",
              {item(0, "ALWAYS_UNLOCKED", 1), item(1, "FINISH_LEVEL", 5), item(2, "ALWAYS_UNLOCKED", 1),
               item(3, "FINISH_LEVEL", 2), item(4, "ALWAYS_UNLOCKED", 1), item(5, "ALWAYS_UNLOCKED", 1),
               item(6, "ALWAYS_UNLOCKED", 1)}}}));
    }
    SaveGameData* save = nullptr;
    std::unique_ptr<ShopData> shop;
};

// The bool is true for a locked colour. With three levels unlocked, colour 3 is open and keeps its
// place between 2 and 4, while colour 1 moves behind all the open ones.
TEST_F(ColorGridTest, UnlockedColoursComeFirstInCatalogueOrder) {
    save->LocalData().LevelsUnlocked = 3;
    std::vector<std::pair<int, bool>> expected = {{0, false}, {2, false}, {3, false}, {4, false},
                                                  {5, false}, {6, false}, {1, true}};
    EXPECT_EQ(ColorItemsGroup::DisplayOrder(*shop, *save), expected);
}

// TogglePicker returns whether the list changed. New colours go to the end, and removing 0 from
// the middle leaves the others in their order.
TEST_F(ColorGridTest, PickerKeepsItsLastColourAndHoldsAtMostFour) {
    shop->pickerItems = {2};
    EXPECT_FALSE(ColorItemsGroup::TogglePicker(*shop, 2));  // the only one stays, and only once
    EXPECT_EQ(shop->pickerItems, std::vector<int>{2});
    for (int id : {0, 4, 5}) EXPECT_TRUE(ColorItemsGroup::TogglePicker(*shop, id));
    EXPECT_FALSE(ColorItemsGroup::TogglePicker(*shop, 6));  // full
    EXPECT_EQ(shop->pickerItems, (std::vector<int>{2, 0, 4, 5}));
    EXPECT_TRUE(ColorItemsGroup::TogglePicker(*shop, 0));
    EXPECT_EQ(shop->pickerItems, (std::vector<int>{2, 4, 5}));
}

TEST_F(ColorGridTest, ClosingKeepsThePenWhileItsColourIsStillInThePicker) {
    shop->pickerItems = {2, 4, 5};
    EXPECT_EQ(ColorItemsGroup::PenColorAfterClose(*shop, 4), 4);
    // Colour 0 is no longer in the picker, so the pen falls back to the first entry, 2. This
    // relies on the picker never being empty.
    EXPECT_EQ(ColorItemsGroup::PenColorAfterClose(*shop, 0), 2);
}

// ---- Input script ----

TEST(ScriptedInputTest, EventsAreScaledToTheScreenWithATopLeftOrigin) {
    // Script positions refer to a 540 x 960 screen with y pointing down, while the engine's y
    // points up. On 1080 x 1920 the tap at 270, 480 lands at x = 270 * 2 = 540 and y = 1920 - 480
    // * 2 = 960. The drag ends at 1.5 s, so the key at 2 s sets the end time.
    engine::InputScript script;
    std::string error;
    ASSERT_TRUE(ScriptedInput::Parse(
        "# menu\n0.5 tap 270 480\n\n1 drag 0.5 0 0 540 960  # corner to corner\n2 key back\n", 1080, 1920, script, error))
        << error;
    EXPECT_EQ(ScriptedInput::ToScreen({270, 480}, 1080, 1920).x, 540);
    EXPECT_EQ(ScriptedInput::ToScreen({0, 0}, 1080, 1920).y, 1920);
    EXPECT_NEAR(script.EndTime(), 2, 1e-3);
    engine::Input::Reset();
    // Pump hands over what is due by 0.6 s, and BeginFrame makes it the input of the frame. The
    // drag starts at 1 s, so one touch is expected.
    script.Pump(0.6);
    engine::Input::BeginFrame();
    ASSERT_EQ(engine::Input::touchCount(), 1);
    EXPECT_EQ(engine::Input::GetTouch(0).position.x, 540);
    EXPECT_EQ(engine::Input::GetTouch(0).position.y, 960);
    engine::Input::Reset();
}

TEST(ScriptedInputTest, ABadLineNamesItselfAndAddsNothing) {
    // The first case has a good line before the bad one, and that line must not be kept either. A
    // time of nan needs its own check, since comparing it with zero is false both ways and a plain
    // test for negative times would let it through.
    const std::pair<const char*, const char*> bad[] = {
        {"0 tap 1 2\nx tap 1 2", "line 2"}, {"0 tap 1", "line 1"},          {"0 drag 0.5 1 2", "line 1"},
        {"0 key home", "line 1"},           {"-1 tap 1 2", "line 1"},       {"0 jump 1 2", "line 1"},
        {"0 tap 1 2 3", "line 1"},          {"0 drag 0 1 2 3 4", "line 1"}, {"nan tap 1 2", "line 1"}};
    for (auto [text, where] : bad) {
        engine::InputScript script;
        std::string error;
        EXPECT_FALSE(ScriptedInput::Parse(text, 540, 960, script, error)) << text;
        EXPECT_NE(error.find(where), std::string::npos) << text << ": " << error;
        EXPECT_TRUE(script.Finished()) << text;
    }
}

// ---- Desktop links ----

TEST(NativeOSTest, OnlyWebAndStoreLinksReachTheDesktopOpener) {
    using Quillfen::SDK::LocalNativeOS;
    EXPECT_EQ(LocalNativeOS::DesktopAddress("market://details?id=games.x"),
              "https://play.google.com/store/apps/details?id=games.x");
    EXPECT_TRUE(LocalNativeOS::IsOpenableAddress("market://details?id=games.x"));
    EXPECT_TRUE(LocalNativeOS::IsOpenableAddress("https://discord.gg/marrowick"));
    // An accepted scheme is not enough: a space or a line break in the address also rules it out.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://a b", "--help", "https://x\n"})
        EXPECT_FALSE(LocalNativeOS::IsOpenableAddress(bad)) << bad;
}

// The side is the shorter edge and the rest is split evenly: (1920 - 1080) / 2 = 420. For 541 x
// 960 the rest is 419, and half of it is cut to 209.
TEST(ShareSquareTest, IsTheCentredSquareOfTheScreen) {
    const engine::Rect r = PopupShare::CenteredSquare(1080, 1920);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 420);
    EXPECT_EQ(r.width, 1080);
    EXPECT_EQ(r.height, 1080);
    EXPECT_EQ(PopupShare::CenteredSquare(541, 960).y, 209);  // integer division
}

}  // namespace shelltest
