// Buttons of the kit: long press, two looks, tabs, rating stars, the pressed picture.
#include <cmath>
#include <limits>

#include "WidgetFixture.h"
#include "engine/core/Registry.h"
#include "engine/gfx/GfxAssets.h"
#include "ui/widgets/AnimationButton.h"
#include "ui/widgets/Buttons.h"
#include "ui/widgets/ProgressBar.h"

namespace Marrowick::widgettest {
namespace {

using nlohmann::json;

// Counts the calls a callback list makes to it.
class CallProbe : public engine::Behaviour {
public:
    // Each entry is the engine time in seconds at which Hit ran, so a test can check both how
    // often a callback came and how long after the touch.
    std::vector<double> hits;
    void Hit() { hits.push_back(engine::Time::timeAsDouble()); }
};

// Fixture for widgets built from JSON templates: it makes CallProbe and the packed pictures
// available by name, then lets the tests drive the widgets with scripted touches and stepped
// frames.
class ButtonsTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // Templates name the component type and its method as strings, so both have to be
        // registered before MakeButton instantiates a template that refers to them.
        engine::ComponentRegistry::Instance()
            .Register<CallProbe>("CallProbe")
            .Base<engine::Behaviour>()
            .Method("Hit", &CallProbe::Hit);
        // Sprite names in the templates, such as UI/btn_orange, are looked up under this folder.
        engine::GfxAssets::AddTextureFolder(std::string(MW_ASSETS_DIR) + "/Resources");
    }
    void TearDown() override {
        // The texture folder was added to static state shared by the tests in this process, so it
        // is dropped here, before the base fixture goes down.
        engine::GfxAssets::Clear();
        WidgetTest::TearDown();
    }

    // A 400 x 170 button in the middle of the screen (200 x 85 screen pixels around 270, 480).
    AnimationButton* MakeButton(bool withLongPress) {
        // Without a long press the field object stays empty, yet the Probe child is still created,
        // so a test can assert zero hits without a null check.
        json fields = json::object();
        if (withLongPress)
            fields["OnLongPressedEvent"] = json::array(
                {{{"target", "Probe"}, {"component", "CallProbe"}, {"method", "Hit"}}});
        engine::GameObject* go = Instantiate(
            {{"name", "Play"},
             {"transform", {{"type", "RectTransform"}, {"sizeDelta", {400, 170}}}},
             {"components",
              {{{"type", "Image"}, {"fields", {{"sprite", "UI/btn_orange"}}}},
               {{"type", "Button"}},
               {{"type", "Animator"}, {"fields", {{"controller", "UIButton"}}}},
               {{"type", "AnimationButton"}, {"fields", fields}}}},
             {"children", {{{"name", "Probe"}, {"components", {{{"type", "CallProbe"}}}}}}}});
        // Every call points probe at the newest button's child, so hits start from an empty list
        // for each button.
        probe = go->transform()->Find("Probe")->gameObject()->GetComponent<CallProbe>();
        return go->GetComponent<AnimationButton>();
    }

    // Not owned here: it belongs to the child of the last button made, and must not be read after
    // that button is destroyed.
    CallProbe* probe = nullptr;
};

TEST_F(ButtonsTest, LongPressFiresOnceASecondIntoEachHoldAndOnlyWithAList) {
    // Times are seconds after t0, not clock times, so the same table works wherever the virtual
    // clock stands.
    struct Hold {
        double down, up;
        bool offTheButton = false;  // slides off half-way
    };
    struct Case {
        const char* what;
        bool withList;
        std::vector<Hold> holds;
        // Total over all the holds of the case; when it is not zero, hit i is matched with hold i.
        size_t calls;
    };
    // The 2.5 s hold expects one call, not two, so the long press must not repeat while held. In
    // the two-hold case each lasts 1.3 s, so each earns its own call and the first must not use up
    // the second.
    const std::vector<Case> cases = {
        {"held 2.5 s", true, {{0.1, 2.6}}, 1},
        {"short tap", true, {{0.1, 0.5}}, 0},
        {"no long-press list", false, {{0.1, 2.6}}, 0},
        {"two holds", true, {{0.1, 1.4}, {2.0, 3.3}}, 2},
        {"slid off before the second", true, {{0.1, 2.6, true}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnimationButton* b = MakeButton(c.withList);
        // Taken after the button is made, because the clock keeps running from case to case and
        // touches are scripted at absolute times.
        const double t0 = Now();
        for (const Hold& h : c.holds) {
            Down(t0 + h.down, {270, 480});
            // The button covers about y 437 to 523 on the screen, so a move to 800 leaves it 0.4 s
            // into the hold, before the one-second mark. The finger then lifts at that same point.
            if (h.offTheButton) script.Add(t0 + h.down + 0.4, {engine::InputEvent::Kind::TouchMove, 0, {270, 800}});
            Up(t0 + h.up, h.offTheButton ? engine::Vector2{270, 800} : engine::Vector2{270, 480});
        }
        // Half a second past the last release leaves room for a late or extra call to show up in
        // the count.
        RunFor(c.holds.back().up + 0.5);
        // An assertion rather than an expectation, since the loop below indexes hits up to
        // c.calls.
        ASSERT_EQ(probe->hits.size(), c.calls);
        // A touch at t0 + 0.1 should be answered near t0 + 1.1. The tolerance of two and a half
        // frames is there because input and timers only advance on frame steps.
        for (size_t i = 0; i < c.calls; ++i)
            EXPECT_NEAR(probe->hits[i] - (t0 + c.holds[i].down), 1.0, 2.5 * kDt) << "hold " << i;
        // The next case puts its button in the same place, so this one is destroyed and a frame
        // run before that.
        engine::Object::Destroy(b->gameObject());
        Frame();
    }
}

// The checks follow one timeline: finger down at 0.05 s, a look at 0.2 s while held, up at 0.3 s,
// a look at 0.32 s, and a last one at 0.82 s when the bounce is over.
TEST_F(ButtonsTest, PressSquashesAndReleaseBouncesThroughTheControllersStates) {
    AnimationButton* b = MakeButton(false);
    auto* anim = b->gameObject()->GetComponent<engine::Animator>();
    int clicks = 0;
    b->clickEvent.AddListener([&] { ++clicks; });
    const double t0 = Now();
    Down(t0 + 0.05, {270, 480});
    Up(t0 + 0.3, {270, 480});
    RunFor(0.2);
    EXPECT_EQ(anim->GetCurrentStateName(), "Hover");
    EXPECT_LT(b->transform()->localScale().x, 0.95f) << "squashed while held";
    // This stops only 0.02 s after the release, while the short Release state is still playing; a
    // longer run could miss it.
    RunFor(0.12);
    EXPECT_EQ(anim->GetCurrentStateName(), "Release");
    EXPECT_EQ(clicks, 1);
    RunFor(0.5);
    EXPECT_EQ(anim->GetCurrentStateName(), "Idle");
    EXPECT_NEAR(b->transform()->localScale().x, 1.0f, 1e-4);

    // A disabled button animates but neither clicks nor long-presses.
    b->button->SetInteractable(false);
    // The count stays at the 1 left by the first tap, so the comparison shows that this second tap
    // added nothing.
    Down(Now() + 0.05, {270, 480});
    Up(Now() + 0.2, {270, 480});
    RunFor(0.4);
    EXPECT_EQ(clicks, 1);
}

// The label rests at y 12 and pressedOffset is 12, so the held position is 12 - 12 = 0 and the
// release has to bring back exactly 12.
TEST_F(ButtonsTest, PressedSpriteShowsWhileHeldAndTheLabelSinksWithIt) {
    engine::GameObject* go = Instantiate(
        {{"name", "Ok"},
         {"transform", {{"type", "RectTransform"}, {"sizeDelta", {400, 170}}}},
         {"components",
          {{{"type", "Image"}, {"fields", {{"sprite", "UI/btn_green"}}}},
           {{"type", "Button"}},
           {{"type", "ButtonPressedSprite"},
            {"fields", {{"pressedSprite", "UI/btn_green_pressed"}, {"content", "Label"}, {"pressedOffset", 12}}}}}},
         {"children",
          {{{"name", "Label"},
            {"transform", {{"type", "RectTransform"}, {"anchoredPosition", {0, 12}}}},
            {"components", {{{"type", "Text"}}}}}}}});
    auto* image = go->GetComponent<engine::UIImage>();
    auto* label = go->transform()->Find("Label")->gameObject()->GetComponent<engine::RectTransform>();
    // Stops the test here if the picture was not found, because the sprite's texture is
    // dereferenced below.
    ASSERT_NE(image->sprite, nullptr);
    // Later checks compare against this sprite object, so the release must restore the very same
    // one and not merely a similar picture.
    const auto normal = image->sprite;
    Down(Now() + 0.05, {270, 480});
    Up(Now() + 0.3, {270, 480});
    // Lands between the touch at 0.05 s and the release at 0.3 s, so the checks below see the held
    // look.
    RunFor(0.2);
    EXPECT_NE(image->sprite, normal);
    EXPECT_EQ(image->sprite->texture()->Width(), normal->texture()->Width()) << "same size, so nothing jumps";
    EXPECT_FLOAT_EQ(label->anchoredPosition().y, 0);
    RunFor(0.3);
    EXPECT_EQ(image->sprite, normal);
    EXPECT_FLOAT_EQ(label->anchoredPosition().y, 12);
}

// Both widgets keep their looks in two-element lists, where the first entry is the enabled or open
// look and the second the disabled or closed one.
TEST_F(ButtonsTest, CustomizeButtonAndTabButtonSwitchBetweenTheirTwoLooks) {
    engine::GameObject* hint = Instantiate(
        {{"name", "Hint"},
         {"transform", {{"type", "RectTransform"}, {"sizeDelta", {180, 180}}}},
         {"components",
          {{{"type", "Image"}, {"fields", {{"sprite", "UI/btn_round_orange"}}}},
           {{"type", "Button"},
            {"fields", {{"onClick", {{{"target", "."}, {"component", "CustomizeButton"}, {"method", "OnPressed"}}}}}}},
           {{"type", "CustomizeButton"},
            {"fields",
             {{"CustomButton", "."},
              {"ButtonIcon", "Icon"},
              {"forceNativeSize", true},
              {"statusIcon", {"UI/icon_hint", "UI/emoji_lock"}},
              {"statusColor", {"#FFFFFF", "#808080"}}}}}}},
         {"children",
          {{{"name", "Icon"},
            {"transform", {{"type", "RectTransform"}, {"sizeDelta", {50, 50}}}},
            {"components", {{{"type", "Image"}}}}}}}});
    auto* cb = hint->GetComponent<CustomizeButton>();
    auto* icon = cb->ButtonIcon.Get();
    // Picks the second entries, the lock icon and #808080. That grey is 128 of 255 in each
    // channel, about 0.502.
    cb->SetEnable(false);
    Frame();  // the button's own tint is applied in this frame: the colour must survive it
    EXPECT_FALSE(cb->Enabled());
    EXPECT_FLOAT_EQ(cb->CustomButton->color.r, 128 / 255.0f);
    // The icon starts at 50 x 50 in the template; forceNativeSize replaces that with the size of
    // whichever sprite is shown, 160 for the lock and 128 for the hint.
    EXPECT_EQ(icon->rectTransform()->sizeDelta(), (engine::Vector2{160, 160})) << "the lock at its natural size";
    cb->SetEnable(true);
    Frame();
    EXPECT_FLOAT_EQ(cb->CustomButton->color.r, 1);
    EXPECT_EQ(icon->rectTransform()->sizeDelta(), (engine::Vector2{128, 128}));
    CustomizeButton* pressed = nullptr;
    cb->pressedAction = [&](CustomizeButton& b) { pressed = &b; };
    // Goes the whole way round: the template's onClick entry calls OnPressed on the same object,
    // which hands the button itself to pressedAction.
    hint->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(pressed, cb);

    // The tab starts at 10 x 10, so the 300 x 120 checked below can only come from SetActive.
    engine::GameObject* tabGo = Instantiate(
        {{"name", "Tab"},
         {"transform", {{"type", "RectTransform"}, {"sizeDelta", {10, 10}}}},
         {"components",
          {{{"type", "Image"}},
           {{"type", "Button"}},
           {{"type", "TabButton"},
            {"fields",
             {{"ButtonBG", "."},
              {"Content", "Label"},
              {"StatusSprites", {"UI/tab_on", "UI/tab_off"}},
              {"StatusTextColors", {"#3A2745", "#FFFFFF"}}}}}}},
         {"children",
          {{{"name", "Label"}, {"transform", {{"type", "RectTransform"}}}, {"components", {{{"type", "Text"}}}}}}}});
    auto* tab = tabGo->GetComponent<TabButton>();
    tab->SetActive(true);
    EXPECT_FALSE(tab->button->IsInteractable()) << "the open tab ignores taps";
    EXPECT_EQ(tab->ButtonBG->rectTransform()->sizeDelta(), (engine::Vector2{300, 120}));
    // The open text colour is #3A2745, whose red is 0x3A = 58, or about 0.227 of full; the closed
    // one is white, hence 1 further down.
    EXPECT_NEAR(tab->Content->color.r, 0x3A / 255.0f, 1e-3);
    tab->SetActive(false);
    EXPECT_TRUE(tab->button->IsInteractable());
    EXPECT_FLOAT_EQ(tab->Content->color.r, 1);
    EXPECT_NE(tab->ButtonBG->sprite, nullptr);
}

TEST_F(ButtonsTest, TappingAStarLightsItAndThoseBeforeIt) {
    // The asset store takes ownership and the stars find the channel by its name, so it has to be
    // added before they are instantiated.
    auto* channel = static_cast<IntEvent*>(engine_->assets().Add("RateChannel", std::make_unique<IntEvent>()));
    std::vector<RateStar*> stars;
    for (int i = 0; i < 5; ++i) {
        // Each star is both sender and receiver: its click calls OnClickMe, which raises pos on
        // the shared channel, and its own listener passes every raise to OnAnotherRate. That is
        // how one tap recolours all five.
        engine::GameObject* go = Instantiate(
            {{"name", "Star" + std::to_string(i)},
             {"transform",
              {{"type", "RectTransform"}, {"anchoredPosition", {-400 + 200 * i, 0}}, {"sizeDelta", {180, 180}}}},
             // The star is its button's own graphic: the button's tint must not undo the star's colour.
             {"components",
              {{{"type", "Image"}, {"fields", {{"sprite", "UI/star_rate"}}}},
               {{"type", "Button"},
                {"fields", {{"onClick", {{{"target", "."}, {"component", "RateStar"}, {"method", "OnClickMe"}}}}}}},
               {{"type", "RateStar"},
                {"fields",
                 {{"pos", i},
                  {"rateStarEvent", "RateChannel"},
                  {"activeColor", "#FFC83D"},
                  {"inActiveColor", "#8D7F99"}}}},
               {{"type", "IntEventListener"},
                {"fields",
                 {{"Event", "RateChannel"},
                  {"Response", {{{"target", "."}, {"component", "RateStar"}, {"method", "OnAnotherRate"}}}}}}}}}});
        stars.push_back(go->GetComponent<RateStar>());
    }
    int heard = -1;
    auto* popup = engine::GameObject::Create("RatePopup")->AddComponent<IntEventListener>();
    popup->Event = channel;
    // The component was added before its Event was set, so OnEnable is called by hand once the
    // channel is in place.
    popup->OnEnable();
    popup->Response.AddListener([&](int p) { heard = p; });
    Frame();
    // Draws the row as text. The active #FFC83D has red 1.0 and green about 0.78 and gives a star
    // sign; the inactive #8D7F99 has red about 0.55 and gives a dot. Plain white would count as
    // lit.
    auto lit = [&] {
        std::string s;
        for (auto* st : stars) s += st->img->color.r > 0.9f && st->img->color.g > 0.7f ? '*' : '.';
        return s;
    };
    EXPECT_EQ(lit(), ".....") << "none lit when shown: nothing is chosen yet";
    // Taps on the screen: star i is at x = 270 + (-200 + 100 i) screen pixels.
    struct Case {
        int star;
        const char* expected;
    };
    // The order matters: going from 2 to 4 must light more stars, and from 4 to 0 must put four
    // out again.
    for (Case c : {Case{2, "***.."}, Case{4, "*****"}, Case{0, "*...."}}) {
        script.Tap(Now() + 0.05, {static_cast<float>(270 - 200 + 100 * c.star), 480});
        RunFor(0.2);
        EXPECT_EQ(lit(), c.expected) << "tapped star " << c.star + 1;
        EXPECT_EQ(heard, c.star) << "the rate popup hears the position";
    }
    // A star that is switched off neither raises nor changes.
    stars[3]->SetEnabled(false);
    // Still holds 0 from the last tap, so it is reset to a value no star can send.
    heard = -1;
    stars[3]->OnClickMe();
    EXPECT_EQ(heard, -1);
}

// The mask's width carries the progress while the fill keeps the full frame width, so at 0.25 the
// left 160 of a 640 wide fill shows.
TEST_F(ButtonsTest, ProgressBarClampsAndSizesTheClipToTheFrame) {
    engine::GameObject* go = Instantiate(
        {{"name", "Bar"},
         {"transform", {{"type", "RectTransform"}, {"sizeDelta", {640, 64}}}},
         {"components",
          {{{"type", "Image"}, {"fields", {{"sprite", "UI/bar_track"}}}},
           {{"type", "ProgressBar"},
            {"fields", {{"ContaintTransform", "."}, {"Mask", "Mask"}, {"progressTransform", "Mask/Fill"}}}}}},
         {"children",
          {{{"name", "Mask"},
            {"transform",
             {{"type", "RectTransform"},
              {"anchorMin", {0, 0}},
              {"anchorMax", {0, 1}},
              {"pivot", {0, 0.5}},
              {"sizeDelta", {10, 0}}}},
            {"components", {{{"type", "Mask"}}}},
            {"children",
             {{{"name", "Fill"},
               {"transform",
                {{"type", "RectTransform"},
                 {"anchorMin", {0, 0.5}},
                 {"anchorMax", {0, 0.5}},
                 {"pivot", {0, 0.5}},
                 {"sizeDelta", {20, 64}}}},
               {"components", {{{"type", "Image"}, {"fields", {{"sprite", "UI/bar_fill"}}}}}}}}}}}}});
    auto* bar = go->GetComponent<ProgressBar>();
    struct Case {
        float in, share;
    };
    // Values outside 0 to 1 are clamped and NaN counts as 0. The plain 1 after NaN shows that the
    // bar recovers from it.
    for (Case c : {Case{0.25f, 0.25f}, Case{1.5f, 1}, Case{-1, 0}, Case{std::numeric_limits<float>::quiet_NaN(), 0},
                   Case{1, 1}}) {
        SCOPED_TRACE(c.in);
        // No frame is run before the checks, so the sizes must be right as soon as the call
        // returns.
        bar->SetProgress(c.in);
        EXPECT_FLOAT_EQ(bar->currentPercent, c.share);
        EXPECT_FLOAT_EQ(bar->MaxWidth, 640);
        EXPECT_NEAR(bar->Mask->rect().width, 640 * c.share, 1e-3);
        EXPECT_NEAR(bar->progressTransform->rect().width, 640, 1e-3) << "the fill spans the frame";
        EXPECT_NEAR(bar->progressTransform->rect().height, 64, 1e-3) << "its height kept";
    }
}

}  // namespace
}  // namespace Marrowick::widgettest
