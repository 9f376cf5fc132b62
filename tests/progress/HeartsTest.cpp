/*
 * Checks the heart refill in SaveGameData against a pinned wall clock, then the colours HeartHUD
 * gives the count. The table tests write a heart count and a countdown text straight into
 * gameData, call RefreshHeart or AddHearts, and read back the count, the countdown as an offset
 * from now, and what the probes heard. Cases in a table share one save and its probes, so each has
 * to set its own state first. Other tests go through SaveLocal and LoadLocal to act out a restart,
 * and the last one draws the count in a headless engine and compares pixels.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "ProgressFixture.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/gfx/Bitmap.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIGraphics.h"
#include "engine/platform/Culture.h"
#include "progress/HeartHUD.h"
#include "progress/SaveGameData.h"
#include "harness/Game.h"

namespace Marrowick {
namespace {
using testsupport::OfflineData;
using testsupport::BasicProbe;
using testsupport::IntProbe;

class HeartsTest : public testsupport::ProgressTest {
protected:
    void SetUp() override {
        // The base set-up comes first: it restores the default settings and pins the clock behind
        // `now`, which At and CountDownOffset measure from.
        ProgressTest::SetUp();
        save.HeartChangedEvent = &changed;
        save.HeartAddedAnimEvent = &added;
        changed.RegisterListener(&changedProbe);
        added.RegisterListener(&addedProbe);
    }
    // Seconds from now to the stored countdown moment; nothing when it is empty.
    std::optional<double> CountDownOffset() const {
        if (save.CountDownTime().empty()) return std::nullopt;
        DateTime m;
        // EXPECT rather than ASSERT, because a failing ASSERT can only return from a void
        // function.
        EXPECT_TRUE(TryParseLongDate(save.CountDownTime(), m)) << save.CountDownTime();
        return SecondsBetween(now, m);
    }

    SaveGameData save;
    BasicEvent changed;
    IntEvent added;
    BasicProbe changedProbe;
    IntProbe addedProbe;
};

// A countdown offset in seconds from now, or a stored text taken as is.
struct Stored {
    // `text` wins when it is set. Without it the offset is dereferenced, so a case has to give at
    // least one of the two.
    std::optional<double> offset;
    const char* text = nullptr;
};

TEST_F(HeartsTest, RefreshCreditsTheIntervalsThatElapsed) {
    struct Case {
        const char* name;
        int hearts;
        Stored countDown;
        int expectedHearts;
        std::optional<double> expectedOffset;
        bool raises;
    };
    // Fills the offset in rows that give a text. The text 23.12.2026 is unreadable because the
    // stored form puts the month first, not because of its dots.
    const std::optional<double> none;
    // By default a heart takes 300 s, the cap is 10 and the tolerance 1500 s. A moment d seconds
    // past gives floor(d / 300) + 1 hearts, and the next countdown runs on from the old moment:
    // 650 s past gives 2 + 1 = 3 hearts and leaves 3 x 300 - 650 = 250 s. A moment beyond the
    // tolerance counts as that long past, so 1501 s ahead gives 5 + 1 = 6 hearts and leaves 6 x
    // 300 - 1501 = 299 s.
    const std::vector<Case> cases = {
        {"new save has no countdown", 5, {none, ""}, 5, none, false},
        {"countdown just reached", 9, {0.0}, 10, none, true},
        {"650 s past: two intervals plus the due heart", 3, {-650.0}, 6, 250.0, true},
        {"three days past", 2, {-3 * 86400.0}, 10, none, true},
        {"clock set back two hours", 4, {7200.0}, 10, none, true},
        {"20 minutes ahead is still running", 4, {1200.0}, 4, 1200.0, false},
        {"exactly at the tolerance is still running", 4, {1500.0}, 4, 1500.0, false},
        {"just past the tolerance counts as that long past", 0, {1501.0}, 6, 299.0, true},
        {"one heart short of the cap", 9, {-10.0}, 10, none, true},
        {"at the cap the countdown is dropped", 10, {100.0}, 10, none, false},
        {"unreadable moment counts as now", 3, {none, "23.12.2026 12:00:00"}, 4, 300.0, true},
        {"negative hearts are not clamped", -2, {-10.0}, -1, 290.0, true},
        {"last representable moment", 4, {none, "12/31/9999 23:59:59"}, 10, none, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        save.gameData = SyncGameData();
        save.gameData.Hearts = c.hearts;
        save.gameData.CountDownTime = c.countDown.text ? c.countDown.text : At(*c.countDown.offset);
        // The probe is shared by the cases, so its count has to start again before the call under
        // test.
        changedProbe.count = 0;
        save.RefreshHeart();
        EXPECT_EQ(save.Hearts(), c.expectedHearts);
        EXPECT_EQ(CountDownOffset(), c.expectedOffset);
        // Dropping the countdown at the cap changes no heart, so that row expects no raise.
        EXPECT_EQ(changedProbe.count, c.raises ? 1 : 0);
    }
}

TEST_F(HeartsTest, AddHeartsKeepsOrRestartsTheRefillClock) {
    struct Case {
        const char* name;
        int hearts;
        Stored countDown;
        int additional;
        int expectedHearts;
        std::optional<double> expectedOffset;
    };
    const std::optional<double> none;
    // A stale countdown is settled before the change is applied. With 5 hearts and a moment 2000 s
    // ahead, 6 + 1 = 7 hearts are due, the cap holds the count at 10 and clears the countdown, and
    // the spend leaves 9 with a new 300 s. With 100 s past, one heart is credited and one spent,
    // so 5 stay and 200 s remain. Unlike in a refresh, an unreadable text earns nothing here: 5 -
    // 1 = 4, and the clock restarts.
    const std::vector<Case> cases = {
        {"spending at the cap starts a countdown", 10, {none, ""}, -1, 9, 300.0},
        {"reward above the cap clears it", 8, {120.0}, 5, 13, none},
        {"running countdown goes on", 5, {100.0}, -1, 4, 100.0},
        {"countdown at the tolerance goes on", 5, {1500.0}, 1, 6, 1500.0},
        // A stale countdown is credited first, as a refresh would.
        {"past moment: the due heart, then the spend", 5, {-100.0}, -1, 5, 200.0},
        {"moment far ahead: credited as elapsed", 5, {2000.0}, -1, 9, 300.0},
        {"unreadable moment restarts", 5, {none, "garbage"}, -1, 4, 300.0},
        {"midnight of the first day is long past", 5, {none, "01/01/0001 00:00:00"}, -1, 9, 300.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        save.gameData = SyncGameData();
        save.gameData.Hearts = c.hearts;
        save.gameData.CountDownTime = c.countDown.text ? c.countDown.text : At(*c.countDown.offset);
        changedProbe.count = 0;
        addedProbe.values.clear();
        save.AddHearts(c.additional);
        EXPECT_EQ(save.Hearts(), c.expectedHearts);
        EXPECT_EQ(CountDownOffset(), c.expectedOffset);
        // One raise per call, even when a stale countdown was credited on the way.
        EXPECT_EQ(changedProbe.count, 1);
        // This channel hears gains only, and with the amount passed in, not with the hearts the
        // clock credited.
        EXPECT_EQ(addedProbe.values, c.additional > 0 ? std::vector<int>{c.additional} : std::vector<int>{});
    }
    EXPECT_FALSE(OfflineData::ContainsKey(SaveGameData::SAVE_GAME_DATA_KEY)) << "heart operations do not save";
}

TEST_F(HeartsTest, AddingThenRefreshingGivesWhatRefreshingFirstGives) {
    struct Case {
        const char* name;
        int hearts;
        std::optional<double> offset;  // none: no countdown
        int additional;
    };
    const std::optional<double> none;
    // An unreadable text has no place in this table: a refresh credits a heart for it and
    // AddHearts does not, so the two orders would differ.
    const Case cases[] = {
        {"650 s past, spend one", 3, -650.0, -1},
        {"650 s past, reward past the cap", 3, -650.0, 5},
        {"just due", 6, 0.0, -1},
        {"three days past, spend one", 2, -3 * 86400.0, -1},
        {"running", 4, 100.0, -1},
        {"clock set back", 4, 7200.0, -1},
        {"just past the tolerance", 0, 1501.0, 2},
        {"one short of the cap", 9, -650.0, -1},
        {"no countdown", 10, none, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = [&](bool refreshFirst) {
            save.gameData = SyncGameData();
            save.gameData.Hearts = c.hearts;
            save.gameData.CountDownTime = c.offset ? At(*c.offset) : "";
            if (refreshFirst) save.RefreshHeart();
            save.AddHearts(c.additional);
            // One run refreshes three times and the other twice, all at the same pinned moment.
            // Below the cap, a refresh that paid out the same time again would make the results
            // differ.
            save.RefreshHeart();
            save.RefreshHeart();
            return std::make_pair(save.Hearts(), CountDownOffset());
        };
        const auto addFirst = run(false);
        const auto refreshFirst = run(true);
        EXPECT_EQ(addFirst, refreshFirst);
    }
    // The numbers of the first case: 3 hearts + 2 intervals + the due heart, then one spent.
    save.gameData = SyncGameData();
    save.gameData.Hearts = 3;
    save.gameData.CountDownTime = At(-650);
    save.AddHearts(-1);
    EXPECT_EQ(save.Hearts(), 5);
    EXPECT_EQ(CountDownOffset(), 250.0);
}

TEST_F(HeartsTest, CountsSaturateAtTheIntRange) {
    struct Case {
        int hearts, additional, expected;
        bool countdown;
    };
    // The sum stops at the limits of int instead of wrapping: INT_MAX - 2 + 5 gives INT_MAX, and
    // INT_MIN - 1 gives INT_MIN. A count at the top is at or above the cap, so no countdown runs;
    // one at the bottom is below it and starts one.
    const Case cases[] = {
        {INT_MAX, 1, INT_MAX, false}, {INT_MAX - 2, 5, INT_MAX, false}, {5, INT_MAX, INT_MAX, false},
        {INT_MIN, -1, INT_MIN, true}, {-5, INT_MIN, INT_MIN, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hearts) + " + " + std::to_string(c.additional));
        save.gameData = SyncGameData();
        save.gameData.Hearts = c.hearts;
        save.gameData.CountDownTime = "";
        save.AddHearts(c.additional);
        EXPECT_EQ(save.Hearts(), c.expected);
        EXPECT_EQ(!save.CountDownTime().empty(), c.countdown);
    }
    // A configuration with absurd values keeps a sane cap and tolerance.
    GameSettings::MaxHearts = INT_MAX;
    // The tolerance is a product of these two settings and would overflow int here, so it is
    // expected to stop at INT_MAX, as the cap does.
    GameSettings::BonusHeartTime = INT_MAX;
    EXPECT_EQ(GameSettings::HeartCap(), INT_MAX);
    EXPECT_EQ(GameSettings::HeartClockTolerance(), INT_MAX);
    // Only the count is set again; the countdown left by the last case above is still stored.
    save.gameData.Hearts = 3;
    save.AddHearts(1);
    EXPECT_EQ(save.Hearts(), 4);
    EXPECT_FALSE(save.CountDownTime().empty()) << "below the cap: a countdown runs";
}

TEST_F(HeartsTest, CheatModeIgnoresLossesButStillNotifies) {
    GameSettings::EnableCheat(true);
    save.gameData.Hearts = 3;
    // The loss is dropped, yet the changed channel is raised once. Gains still count in this mode:
    // 3 + 2 = 5 below.
    save.AddHearts(-1);
    EXPECT_EQ(save.Hearts(), 3);
    EXPECT_EQ(changedProbe.count, 1);
    EXPECT_TRUE(addedProbe.values.empty());
    save.AddHearts(2);
    EXPECT_EQ(save.Hearts(), 5);
    EXPECT_EQ(addedProbe.values, std::vector<int>{2});
}

TEST_F(HeartsTest, SpentHeartComesBackAfterTheIntervalAcrossARestart) {
    save.gameData.Hearts = 10;
    save.AddHearts(-1);
    save.SaveLocal();
    // Closes the live store, so the second save has to get its hearts from what SaveLocal wrote.
    engine::Preferences::CloseInstance();

    // The spend started a countdown of 300 s, so after 299 s the heart is not yet due and one more
    // second makes it so.
    Advance(299);
    SaveGameData later;
    later.LoadLocal();  // refreshes: one second is still to go
    EXPECT_EQ(later.Hearts(), 9);
    Advance(1);
    later.RefreshHeart();
    EXPECT_EQ(later.Hearts(), 10);
    EXPECT_EQ(later.CountDownTime(), "");
}

TEST_F(HeartsTest, HeartsTheRefillGaveSurviveARestartAfterTheClockWasSetBack) {
    engine::Engine eng;
    struct Case {
        const char* who;
        std::function<void()> refill;
    };
    HeartHUD* hud = nullptr;
    // The lambdas hold `hud` by reference because it is created inside the loop, after this table.
    const Case cases[] = {
        {"the start", [&] { save.LoadLocal(); }},
        {"a heart display", [&] { hud->Refresh(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.who);
        save.gameData = SyncGameData();
        save.gameData.Hearts = 0;
        // Ten seconds past earns one heart and puts the next countdown 290 s ahead.
        save.gameData.CountDownTime = At(-10);
        save.SaveLocal();
        hud = engine::GameObject::Create("Hearts")->AddComponent<HeartHUD>();
        hud->gameData = &save;
        c.refill();
        ASSERT_EQ(save.Hearts(), 1);
        // The clock goes back a minute: the stored countdown now lies ahead and earns nothing.
        Advance(-60);
        // Had the credit not been stored, this save would load 0 hearts and the old moment, now 60
        // - 10 = 50 s ahead, and show 0. With it stored, the countdown is 290 + 60 = 350 s ahead,
        // within the 1500 s tolerance, so loading adds no heart of its own.
        SaveGameData restarted;
        restarted.LoadLocal();
        EXPECT_EQ(restarted.Hearts(), 1) << "the credited heart was only in memory";
        // Undoes the step back, so the next case starts at the same moment.
        Advance(60);
    }
}

TEST_F(HeartsTest, CountdownFollowsTheRegionalSeparators) {
    engine::CultureInfo dotted{"de-DE", ".", ":"};
    {
        engine::ScopedCulture culture(dotted);
        save.gameData.Hearts = 10;
        save.AddHearts(-1);
        EXPECT_NE(save.CountDownTime().find('.'), std::string::npos) << save.CountDownTime();
        Advance(300);
        save.RefreshHeart();
        EXPECT_EQ(save.Hearts(), 10);
    }
    // A countdown written under another culture still reads after the region changed.
    {
        // At has to run inside this scope to write the text with dots; the refresh below reads it
        // after the former culture is back.
        engine::ScopedCulture culture(dotted);
        save.gameData.Hearts = 3;
        save.gameData.CountDownTime = At(1000);
    }
    save.RefreshHeart();
    EXPECT_EQ(save.Hearts(), 3) << "the countdown still runs";
    EXPECT_EQ(CountDownOffset(), 1000.0);
    save.AddHearts(-1);
    EXPECT_EQ(CountDownOffset(), 1000.0) << "and is kept by a spend";
}

TEST_F(HeartsTest, ConfiguredValuesSetCapIntervalAndTolerance) {
    GameSettings::MaxHearts = 3;  // cap 8, tolerance 3 x 100 s
    GameSettings::BonusHeartTime = 100;
    save.gameData.Hearts = 1;
    save.gameData.CountDownTime = At(301);
    save.RefreshHeart();  // 301 s ahead is beyond the tolerance: 3 intervals + 1
    EXPECT_EQ(save.Hearts(), 5);
    // 3 + 1 = 4 hearts on top of 1 make 5, and the next is due in 4 x 100 - 301 = 99 s.
    EXPECT_EQ(CountDownOffset(), 99.0);
    save.gameData.CountDownTime = At(-1000);
    // 1000 s past would give 10 + 1 = 11 hearts on top of 5; the cap holds the count at 8, and a
    // full count has no countdown.
    save.RefreshHeart();
    EXPECT_EQ(save.Hearts(), 8);
    EXPECT_EQ(save.CountDownTime(), "");
}

// The count's colour as markup and on screen: drawn in the header's count label (its colour
// and size from the template), the tag's colour is what the player sees, not a darkened one.
TEST(HeartHUDTest, CountColourDependsOnZeroAndTheCap) {
    // There is no fixture here, so the test itself resets the shared settings that the cap of 10
    // comes from.
    GameSettings::ResetToDefaults();
    struct Case {
        int hearts;
        const char* markup;
        engine::Color32 seen;
    };
    // Only exactly zero is red: -1 is black like 5. Green starts above the cap, at 11 and not at
    // 10. `seen` is the tag's hex value in decimal, so 1FB315 becomes 31, 179, 21.
    const Case cases[] = {
        {0, "<color=#FF7A7A>0</color>", {255, 122, 122, 255}}, {-1, "<color=#000000>-1</color>", {0, 0, 0, 255}},
        {5, "<color=#000000>5</color>", {0, 0, 0, 255}},       {10, "<color=#000000>10</color>", {0, 0, 0, 255}},
        {11, "<color=#1FB315>11</color>", {31, 179, 21, 255}}, {13, "<color=#1FB315>13</color>", {31, 179, 21, 255}},
    };
    for (const auto& c : cases) EXPECT_EQ(HeartHUD::GetHeartColorString(c.hearts), c.markup) << c.hearts;
    EXPECT_EQ(HeartHUD::GetHeartInfoText(13), "<color=#1FB315>13</color>/10");

    // The header's count label.
    nlohmann::json label;
    // A std::function, so that the lambda can call itself for nested children. If several labels
    // match, the last one visited is kept.
    std::function<void(const nlohmann::json&)> find = [&](const nlohmann::json& o) {
        if (o.value("name", "") == "Count")
            for (const auto& comp : o.value("components", nlohmann::json::array()))
                if (comp.value("type", "") == "Text") label = comp.at("fields");
        for (const auto& ch : o.value("children", nlohmann::json::array())) find(ch);
    };
    std::ifstream in(std::filesystem::path(MW_CONTENT_DIR) / "ui" / "menus" / "Header.json");
    find(nlohmann::json::parse(in));
    ASSERT_TRUE(label.is_object()) << "no Count label in the header";
    engine::Color labelColour;
    engine::LoadContext ctx;
    ASSERT_TRUE(engine::ReadField(labelColour, label.at("color"), ctx));
    // Guards the point of the test: if text were multiplied by a bright label colour, the tag
    // colours would hardly change and the pixel check would prove little.
    ASSERT_LT(labelColour.r + labelColour.g + labelColour.b, 1.0f) << "a dark label: the case that hid the colours";

    harness::UseHeadlessDrivers();
    engine::ApplicationOptions o;
    o.headless = true;
    engine::Application app(o);
    ASSERT_TRUE(app.ok()) << app.error();
    auto* canvasGo = engine::GameObject::Create("Canvas");
    canvasGo->AddComponent<engine::RectTransform>();
    canvasGo->AddComponent<engine::Canvas>()->referenceResolution = {540, 960};
    // A white background lets black digits be told apart from what lies behind them.
    canvasGo->AddComponent<engine::UIImage>()->color = engine::Color::White();
    std::vector<engine::Text*> texts;
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto* go = engine::GameObject::Create("Count", canvasGo->transform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        // Rows are 140 units apart and 130 high, so the rectangles do not overlap and one count's
        // pixels are not taken for another's.
        rt->SetAnchoredPosition({0, 400 - 140.0f * static_cast<float>(i)});
        rt->SetSizeDelta({500, 130});
        auto* t = go->AddComponent<engine::Text>();
        t->color = labelColour;
        t->bold = label.value("bold", false);
        t->fontSize = 2 * label.value("fontSize", 54);  // large enough for whole pixels inside the strokes
        t->text = HeartHUD::GetHeartInfoText(cases[i].hearts);
        texts.push_back(t);
    }
    for (int i = 0; i < 3; ++i) app.Frame();
    const engine::Bitmap shot = app.device()->CaptureScreen();
    for (size_t i = 0; i < texts.size(); ++i) {
        const engine::Rect r = texts[i]->rectTransform()->WorldRect();
        int count = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x) {
                const engine::Color32 p = shot.GetPixel(x, y), w = cases[i].seen;
                // Each comparison adds 0 or 1. Six steps per channel allow for rounding.
                count += std::abs(p.r - w.r) <= 6 && std::abs(p.g - w.g) <= 6 && std::abs(p.b - w.b) <= 6;
            }
        // Asks for more than 100 matching pixels, so a few stray ones at blended edges do not pass
        // for a drawn count.
        EXPECT_GT(count, 100) << cases[i].hearts << " hearts: the count is not drawn in " << cases[i].markup;
    }
}

}  // namespace
}  // namespace Marrowick
