// The shipped animation controllers (content/anim) and the helpers that drive them.
#include <filesystem>
#include <fstream>

#include "WidgetFixture.h"
#include "engine/anim/AnimationProperties.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/core/Registry.h"
#include "ui/widgets/AnimationHelpers.h"

namespace Marrowick::widgettest {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Records the show and hide notifications a menu item gets from its animation.
class MenuHooks : public engine::Behaviour {
public:
    // The times are engine time and not wall time, so they can be compared with the moment a test
    // fired a trigger, however fast the frames are run.
    std::vector<std::pair<std::string, double>> calls;
    void Note(const char* what) { calls.emplace_back(what, engine::Time::timeAsDouble()); }
    void StartShow() { Note("OnStartPlayingAnimShow"); }
    void EndShow() { Note("OnEndPlayingAnimShow"); }
    void StartHide() { Note("OnStartPlayingAnimHide"); }
    void EndHide() { Note("OnEndPlayingAnimHide"); }
};

// Adds to the widget fixture what the shipped controllers need: the particle components and the
// recording MenuHooks. Registration comes before any object is made, as Instantiate finds
// component types by name.
class AnimationDataTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        engine::RegisterParticleComponents();
        engine::ComponentRegistry::Instance()
            .Register<MenuHooks>("MenuHooks")
            .Base<engine::Behaviour>()
            .Method("OnStartPlayingAnimShow", &MenuHooks::StartShow)
            .Method("OnEndPlayingAnimShow", &MenuHooks::EndShow)
            .Method("OnStartPlayingAnimHide", &MenuHooks::StartHide)
            .Method("OnEndPlayingAnimHide", &MenuHooks::EndHide);
    }

    // An object with a CanvasGroup, Panel and Content children and an animator on `controller`.
    engine::GameObject* Animated(const std::string& controller, json extra = json::array()) {
        // The extra components come after the CanvasGroup and the Animator on the same object. The
        // two children are there by name for controllers whose curves address a Panel or Content
        // below the animated object.
        json components = {{{"type", "CanvasGroup"}}, {{"type", "Animator"}, {"fields", {{"controller", controller}}}}};
        for (auto& c : extra) components.push_back(c);
        return Instantiate({{"name", controller},
                            {"transform", {{"type", "RectTransform"}, {"sizeDelta", {400, 400}}}},
                            {"components", components},
                            {"children",
                             {{{"name", "Panel"}, {"transform", {{"type", "RectTransform"}}}},
                              {{"name", "Content"}, {"transform", {{"type", "RectTransform"}}}}}}});
    }
};

TEST_F(AnimationDataTest, EveryControllerBuildsAndDrivesOnlyRegisteredProperties) {
    int files = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(MW_CONTENT_DIR) / "anim")) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        SCOPED_TRACE(entry.path().filename().string());
        json asset = json::parse(std::ifstream(entry.path()));
        EXPECT_EQ(asset["name"], entry.path().stem().string()) << "asset name = file name";
        EXPECT_EQ(asset["type"], "AnimatorController");
        const json& def = asset["fields"]["definition"];
        std::string error;
        // On failure the result is null and the reason is in the error text, which the assertion
        // prints with the file name from the trace.
        auto c = engine::AnimatorController::FromJson(def, error);
        ASSERT_NE(c, nullptr) << error;
        EXPECT_NE(c->FindState(c->defaultState()), nullptr);
        // Looks up each curve's component type and property among the registered ones, so a
        // misspelt name in the data shows up here rather than as an animation that moves nothing.
        for (const auto& [name, clip] : def["clips"].items())
            for (const auto& curve : clip["curves"])
                EXPECT_NE(engine::AnimationProperties::FindFloat(curve["type"].get<std::string>(),
                                                                 curve["property"].get<std::string>()),
                          nullptr)
                    << name << ": " << curve["type"] << " " << curve["property"];
        for (const auto& t : c->transitions()) {
            // A transition without a trigger has no name to look up. The others must name a
            // declared parameter.
            if (t.trigger.empty()) continue;
            bool declared = false;
            for (const auto& p : c->parameters()) declared = declared || p.name == t.trigger;
            EXPECT_TRUE(declared) << "trigger " << t.trigger;
        }
    }
    // Without a minimum, a wrong or empty folder would run the loop zero times and pass.
    EXPECT_GE(files, 9);
}

TEST_F(AnimationDataTest, TheTriggersTheWidgetsFireReachTheirStates) {
    // A row covers both the first reaction and the resting place. The button's release passes
    // through Release and comes to rest in Idle, while the UILoop states are still running after 3
    // seconds. UINotification is tried with both spellings of its trigger.
    struct Case {
        const char* controller;
        const char* trigger;
        const char* state;      // right after the trigger
        double settle;          // then, this much later...
        const char* settledIn;  // ...the state it rests in
    };
    const std::vector<Case> cases = {
        {"UIButton", "hover", "Hover", 0.5, "Hover"},      {"UIButton", "release", "Release", 0.5, "Idle"},
        {"UIButton", "idle", "Idle", 0.5, "Idle"},         {"UITicker", "Tick", "Tick", 0.5, "Idle"},
        {"UIPopup", "Show", "Show", 0.6, "Shown"},         {"UIMenu", "Show", "Show", 0.6, "Shown"},
        {"UIShowHide", "Show", "Show", 0.6, "Shown"},      {"UINotification", "show", "Show", 3.0, "Hidden"},
        {"UINotification", "Show", "Show", 3.0, "Hidden"}, {"UIAttention", "Wiggle", "Wiggle", 1.0, "Idle"},
        {"UILoop", "Pulse", "Pulse", 3.0, "Pulse"},        {"UILoop", "Float", "Float", 3.0, "Float"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.controller) + " " + c.trigger);
        auto* go = Animated(c.controller, {{{"type", "MenuHooks"}}});
        auto* anim = go->GetComponent<engine::Animator>();
        // One step lets the new animator settle in its first state. The trigger set after it is
        // acted on in the following step, which is why the state is read only then.
        Frame();
        anim->SetTrigger(c.trigger);
        Frame();
        EXPECT_EQ(anim->GetCurrentStateName(), c.state);
        RunFor(c.settle);
        EXPECT_EQ(anim->GetCurrentStateName(), c.settledIn);
        engine::Object::Destroy(go);
        Frame();
    }
}

TEST_F(AnimationDataTest, PopupAndMenuAnimationsFadeAndReportTheirStartAndEnd) {
    for (const char* controller : {"UIPopup", "UIMenu"}) {
        SCOPED_TRACE(controller);
        auto* go = Animated(controller, {{{"type", "MenuHooks"}}});
        auto* hooks = go->GetComponent<MenuHooks>();
        auto* group = go->GetComponent<engine::CanvasGroup>();
        auto* anim = go->GetComponent<engine::Animator>();
        Frame();
        EXPECT_FLOAT_EQ(group->alpha, 0) << "hidden until shown";
        const double shown = Now();
        anim->SetTrigger("Show");
        RunFor(1);
        EXPECT_FLOAT_EQ(group->alpha, 1);
        anim->SetTrigger("Hide");
        RunFor(1);
        EXPECT_FLOAT_EQ(group->alpha, 0);
        // Exactly four calls: a missing event and one that fires twice both fail here, before the
        // entries are read by index.
        ASSERT_EQ(hooks->calls.size(), 4u);
        const char* order[] = {"OnStartPlayingAnimShow", "OnEndPlayingAnimShow", "OnStartPlayingAnimHide",
                               "OnEndPlayingAnimHide"};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(hooks->calls[i].first, order[i]);
        // The start may come up to two and a half steps after the trigger, which leaves room for
        // the step in which the animator picks it up.
        EXPECT_NEAR(hooks->calls[0].second - shown, 0, 2.5 * kDt);
        EXPECT_GT(hooks->calls[1].second - hooks->calls[0].second, 0.2) << "the end comes when the clip has played";
        EXPECT_LT(hooks->calls[1].second - hooks->calls[0].second, 0.5);
        engine::Object::Destroy(go);
        Frame();
    }
}

TEST_F(AnimationDataTest, AutoTriggerWaitsThenRepeatsAndRestsWhenHidden) {
    auto* go = Animated("UIAttention",
                        {{{"type", "AutoTriggerAnimation"},
                          {"fields", {{"DelayTime", 2}, {"nextTriggerTime", 1}, {"triggerValue", "Wiggle"}}}}});
    auto* anim = go->GetComponent<engine::Animator>();
    std::vector<double> wiggles;
    const double t0 = Now();
    // Records the end of a wiggle, half a second after its start, so the times expected below are
    // 2.5, 3.5 and 4.5.
    anim->OnClipEnd.AddListener([&](const std::string& state) {
        if (state == "Wiggle") wiggles.push_back(Now() - t0);
    });
    // 4.9 seconds lies between the third end at 4.5 and the fourth start at 5, so exactly three
    // are counted with some room on both sides.
    RunFor(4.9);
    // Wiggles start at 2, 3 and 4 s and each lasts half a second.
    ASSERT_EQ(wiggles.size(), 3u);
    for (size_t i = 0; i < wiggles.size(); ++i) EXPECT_NEAR(wiggles[i], 2.5 + i, 2.5 * kDt);
    go->GetComponent<AutoTriggerAnimation>()->SetEnabled(false);
    Frame();
    EXPECT_EQ(anim->GetCurrentStateName(), "Idle");
    // At one wiggle a second, 3 seconds would have brought more had the component kept running.
    RunFor(3);
    EXPECT_EQ(wiggles.size(), 3u) << "no wiggle while disabled";
}

TEST_F(AnimationDataTest, ShowHelpersStartTheirAnimationOrEffectWhenShown) {
    auto* looping = Animated("UILoop", {{{"type", "PlayStateWhenShown"}, {"fields", {{"triggerValue", "Float"}}}}});
    // Read without a step in between: this helper enters its state directly when shown, whereas
    // the trigger used by the next one needs a frame to take effect.
    EXPECT_EQ(looping->GetComponent<engine::Animator>()->GetCurrentStateName(), "Float") << "played at once";

    auto* byTrigger = Animated("UIAttention", {{{"type", "PlayDefaultAnim"}, {"fields", {{"triggerValue", "Wiggle"}}}}});
    Frame();
    EXPECT_EQ(byTrigger->GetComponent<engine::Animator>()->GetCurrentStateName(), "Wiggle");

    auto* sparks = Instantiate(
        {{"name", "Sparks"}, {"components", {{{"type", "ParticleEmitter"}}, {{"type", "ParticlesWhenShown"}}}}});
    auto* emitter = sparks->GetComponent<engine::ParticleEmitter>();
    EXPECT_TRUE(emitter->isPlaying());
    sparks->SetActive(false);
    EXPECT_FALSE(emitter->isPlaying());
    sparks->SetActive(true);
    EXPECT_TRUE(emitter->isPlaying());

    // Fade out, then the clip's event removes the object.
    auto* toast = Animated("UIFadeOutDestroy", {{{"type", "DestroyScript"}}});
    // Watches the toast without keeping it alive, so the test can tell when the event has removed
    // it. The raw pointer is used only while the reference still holds.
    engine::Ref<engine::GameObject> ref(toast);
    RunFor(0.3);
    EXPECT_TRUE(ref);
    EXPECT_LT(toast->GetComponent<engine::CanvasGroup>()->alpha, 0.5f);
    RunFor(0.3);
    EXPECT_FALSE(ref) << "destroyed by its animation event";

    // The relay calls what the overlay set, and nothing when unset.
    auto* relay = engine::GameObject::Create("Relay")->AddComponent<AnimationEventDelegate>();
    // Called first with no callback set, which must do nothing. The count of 1 at the end comes
    // from the second call alone.
    relay->OnEndAnimationCall();
    int ends = 0;
    relay->callback = [&] { ++ends; };
    relay->OnEndAnimationCall();
    EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace Marrowick::widgettest
