// The drawing screen's countdown on the virtual clock.
#include <cmath>
#include <vector>

#include "WidgetFixture.h"
#include "core/GameSettings.h"
#include "ui/widgets/Ticker.h"

namespace Marrowick::widgettest {
namespace {

// Fixture that records when the countdown's result is raised. Tickers find the event by name in
// the asset store, and one listener on it notes the virtual time of each raise.
class TickerTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // ExtraSeconds is static and the tests overwrite it, so it is saved here and put back in
        // TearDown.
        savedSeconds_ = GameSettings::ExtraSeconds;
        // Must be in the store before MakeTicker, whose template refers to it by name.
        result = static_cast<BoolEvent*>(engine_->assets().Add("ResultEvent", std::make_unique<BoolEvent>()));
        listener = engine::GameObject::Create("Listener")->AddComponent<BoolEventListener>();
        listener->Event = result;
        listener->OnEnable();  // registered now rather than at the next activation
        listener->Response.AddListener([this](bool v) {
            EXPECT_TRUE(v);
            raises.push_back(Now());
        });
    }
    void TearDown() override {
        GameSettings::ExtraSeconds = savedSeconds_;
        WidgetTest::TearDown();
    }

    // A countdown as the drawing screen's template has it: badge with a number and the tick animation.
    Ticker* MakeTicker(bool active = true) {
        engine::GameObject* go = Instantiate({{"name", "Countdown"},
                                              {"active", active},
                                              {"transform", {{"type", "RectTransform"}, {"sizeDelta", {220, 220}}}},
                                              {"components",
                                               {{{"type", "Animator"}, {"fields", {{"controller", "UITicker"}}}},
                                                {{"type", "Ticker"}, {"fields", {{"ResultEvent", "ResultEvent"}}}}}},
                                              {"children",
                                               {{{"name", "Number"},
                                                 {"transform", {{"type", "RectTransform"}, {"sizeDelta", {200, 200}}}},
                                                 {"components", {{{"type", "Text"}, {"fields", {{"fontSize", 90}}}}}}}}}});
        return go->GetComponent<Ticker>();
    }

    // Runs until `end`, noting each new text of the number with the time it appeared.
    std::vector<std::pair<std::string, double>> Watch(Ticker* t, double end) {
        // Only changes of text are kept, and empty text is skipped. The first entry carries the
        // time Watch was called, which may be later than when that text appeared.
        std::vector<std::pair<std::string, double>> seen;
        auto note = [&] {
            const std::string& s = t->Timer->GetText();
            if (!s.empty() && (seen.empty() || seen.back().first != s)) seen.emplace_back(s, Now());
        };
        note();
        // The half-frame margin keeps rounding in the summed clock from adding one frame beyond
        // the end.
        while (Now() < end - kDt / 2) {
            Frame();
            note();
        }
        return seen;
    }

    BoolEvent* result = nullptr;
    BoolEventListener* listener = nullptr;
    // Times of the raises so far; a test that goes through several countdowns clears it in
    // between.
    std::vector<double> raises;

private:
    int savedSeconds_ = 3;
};

TEST_F(TickerTest, CountsDownOnceASecondAndRaisesTheResultOneSecondAfterZero) {
    struct Case {
        int extraSeconds;
        std::vector<std::string> texts;
    };
    // A start value of 3 shows 3, 2, 1, 0 at 0, 1, 2 and 3 s and raises at 4 s. A start value of 0
    // still shows its 0 for one second before raising.
    for (const Case& c : {Case{3, {"3", "2", "1", "0"}}, Case{0, {"0"}}, Case{5, {"5", "4", "3", "2", "1", "0"}}}) {
        SCOPED_TRACE(c.extraSeconds);
        raises.clear();
        GameSettings::ExtraSeconds = c.extraSeconds;
        const double start = Now();
        Ticker* t = MakeTicker();
        // Runs a full second past the expected raise, so a second one would be caught.
        auto seen = Watch(t, start + c.extraSeconds + 2);
        ASSERT_EQ(seen.size(), c.texts.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].first, c.texts[i]);
            EXPECT_NEAR(seen[i].second - start, static_cast<double>(i), 1.5 * kDt) << "text " << c.texts[i];
        }
        ASSERT_EQ(raises.size(), 1u) << "one result, and only one";
        EXPECT_NEAR(raises[0] - start, c.extraSeconds + 1.0, 1.5 * kDt);
        engine::Object::Destroy(t->gameObject());
        Frame();
    }
}

TEST_F(TickerTest, EachSecondFiresTheTickAnimation) {
    GameSettings::ExtraSeconds = 3;
    Ticker* t = MakeTicker();
    auto* anim = t->gameObject()->GetComponent<engine::Animator>();
    // Four rounds for the numbers 3, 2, 1 and 0. One frame, 0.5 s and 0.5 s less a frame add up to
    // one second, so each round begins on a tick.
    for (int second = 0; second < 4; ++second) {
        Frame();
        EXPECT_EQ(anim->GetCurrentStateName(), "Tick") << "second " << second;
        RunFor(0.5);
        EXPECT_EQ(anim->GetCurrentStateName(), "Idle") << "the pop settles within the second";
        RunFor(0.5 - kDt);
    }
}

TEST_F(TickerTest, ATouchHoldsTheStartValueAndTheCountRestartsWhenItLifts) {
    GameSettings::ExtraSeconds = 3;
    const double start = Now();
    Ticker* t = MakeTicker();
    // Finger down at 1.5 s (showing 2), lifted at 6 s: 3 is shown all that time and never less.
    Down(start + 1.5, {100, 100});
    Up(start + 6.0, {100, 100});
    // Ends 0.1 s after the touch, when an undisturbed count would be showing 2.
    RunFor(1.6);
    EXPECT_EQ(t->Timer->GetText(), "3") << "the touch shows the start value at once";
    auto held = Watch(t, start + 6.0);
    EXPECT_EQ(held.size(), 1u);
    EXPECT_TRUE(raises.empty());
    // After the lift at 6 s the 3 gets its full second, so 0 comes at 9 s and the raise at 10 s.
    auto after = Watch(t, start + 12);
    ASSERT_EQ(raises.size(), 1u);
    EXPECT_NEAR(raises[0] - (start + 6.0), 4.0, 2.5 * kDt) << "four seconds after the finger lifts";
    std::vector<std::string> texts;
    for (auto& [s, when] : after) texts.push_back(s);
    EXPECT_EQ(texts, (std::vector<std::string>{"3", "2", "1", "0"}));
}

TEST_F(TickerTest, DisabledItStopsWithoutARaiseAndEnabledAgainItCountsAfresh) {
    GameSettings::ExtraSeconds = 3;
    Ticker* t = MakeTicker();
    RunFor(2.5);
    t->SetEnabled(false);
    // Disabling ends the count outright; it is not a pause, as the fresh start from 3 below shows.
    EXPECT_FALSE(t->IsCounting());
    RunFor(5);
    EXPECT_TRUE(raises.empty()) << "a hidden countdown never ends the level";

    // Shown again (twice in a row, as a menu might): one fresh count, one result.
    const double again = Now();
    // Enabling starts one count and the switch off and on starts another, so the first must be
    // dropped or two results would arrive.
    t->SetEnabled(true);
    t->gameObject()->SetActive(false);
    t->gameObject()->SetActive(true);
    EXPECT_EQ(t->Timer->GetText(), "3");
    // Twice the four seconds one count needs, so a leftover second count would have time to raise
    // too.
    RunFor(8);
    ASSERT_EQ(raises.size(), 1u);
    EXPECT_NEAR(raises[0] - again, 4.0, 1.5 * kDt);

    // An object created hidden does not count until shown.
    raises.clear();
    // Left inactive to the end, so six seconds, more than a whole count, must pass without a
    // raise.
    Ticker* hidden = MakeTicker(false);
    RunFor(6);
    EXPECT_TRUE(raises.empty());
    EXPECT_FALSE(hidden->IsCounting());
}

TEST_F(TickerTest, SuspendedItHoldsItsNumberAndResumesWithAFullSecond) {
    GameSettings::ExtraSeconds = 3;
    const double start = Now();
    Ticker* t = MakeTicker();
    RunFor(1.5);
    t->SetSuspended(true);
    Down(Now() + 0.5, {100, 100});  // a tap on the pause popup is no touch of the drawing
    Up(Now() + 0.7, {100, 100});
    // Covers the scripted tap and several seconds more. Unlike a touch during a running count,
    // this tap must not bring the number back to 3.
    auto held = Watch(t, start + 6.5);
    EXPECT_EQ(held.size(), 1u);
    EXPECT_EQ(t->Timer->GetText(), "2");
    EXPECT_TRUE(raises.empty());
    // The half second already spent on 2 is forgotten: resumed at 6.5 s, it shows 1 at 7.5 s and 0
    // at 8.5 s, and raises at 9.5 s.
    t->SetSuspended(false);
    auto after = Watch(t, start + 11);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[1].first, "1");
    EXPECT_NEAR(after[1].second - (start + 6.5), 1.0, 1.5 * kDt);
    ASSERT_EQ(raises.size(), 1u);
    EXPECT_NEAR(raises[0] - (start + 6.5), 3.0, 1.5 * kDt);
}

TEST_F(TickerTest, PausedTimeHoldsTheCount) {
    GameSettings::ExtraSeconds = 1;
    Ticker* t = MakeTicker();
    RunFor(0.5);
    engine::Time::SetTimeScale(0);
    RunFor(5);
    EXPECT_EQ(t->Timer->GetText(), "1");
    EXPECT_TRUE(raises.empty());
    engine::Time::SetTimeScale(1);
    // Half a second of the 1 is left, then a second of 0, so the raise is due 1.5 s after time
    // runs again.
    RunFor(2);
    EXPECT_EQ(raises.size(), 1u);
}

}  // namespace
}  // namespace Marrowick::widgettest
