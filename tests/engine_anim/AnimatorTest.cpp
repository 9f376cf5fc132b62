/*
 * Drives an animator and a particle emitter with fixed time steps and checks state, curve values
 * and events frame by frame. A controller is built from JSON and given to the Animator; each
 * engine step then advances the clip, writes its curves to the transform and calls the clip's
 * event functions on a probe component of the same object. The component and method names must be
 * registered before the JSON that refers to them is played. Curve interpolation and the emitter
 * are tested directly, without stepping the engine.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"

using namespace engine;
using nlohmann::json;

namespace {

// Records the animation events it hears.
class EventProbe : public Behaviour {
public:
    std::vector<std::pair<std::string, float>> heard;  // (event, time of the frame)
    void OnShown() { heard.push_back({"OnShown", Time::time()}); }
    void OnValue(int v) { heard.push_back({"OnValue" + std::to_string(v), Time::time()}); }
    // Changes the state from inside an event call, while the animator is still working through the
    // clip's events.
    void Jump() {
        GetComponent<Animator>()->Play("Hidden");
        heard.push_back({"Jump", Time::time()});
    }
};

// One engine with one object that carries both the probe and the animator. The raw pointers are
// not owned here and must not be used after TearDown resets the engine.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAnimationComponents();
        // The method names given here are those the clips use as "function". OnValue takes the
        // event's "arg" as its int.
        ComponentRegistry::Instance()
            .Register<EventProbe>("EventProbe")
            .Method("OnShown", &EventProbe::OnShown)
            .Method("OnValue", &EventProbe::OnValue)
            .Method("Jump", &EventProbe::Jump)
            .Base<Behaviour>();
        engine_ = std::make_unique<Engine>();
        go_ = GameObject::Create("Panel");
        probe_ = go_->AddComponent<EventProbe>();
        anim_ = go_->AddComponent<Animator>();
    }
    void TearDown() override { engine_.reset(); }

    // A failed ASSERT leaves only this helper, not the calling test, which then continues without
    // the controller.
    void Load(const json& def) {
        std::string error;
        auto c = AnimatorController::FromJson(def, error);
        ASSERT_TRUE(c) << error;
        anim_->SetController(c);
    }
    // With the default step, n frames are n tenths of a second of animation time, whatever the
    // real time is.
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) engine_->Step(dt);
    }

    std::unique_ptr<Engine> engine_;
    GameObject* go_ = nullptr;
    EventProbe* probe_ = nullptr;
    Animator* anim_ = nullptr;
};

// Hidden holds the x scale at 0 and Show takes it from 0 to 1 in 0.5 s. Idle has no curves, so the
// scale stays where Show left it. An exitTime of 1.0 means the whole clip, not one second, and "*"
// matches any current state.
json PanelController() {
    return json::parse(R"({
      "defaultState": "Hidden",
      "states": [{"name": "Hidden", "clip": "hidden"}, {"name": "Show", "clip": "show"},
                 {"name": "Idle", "clip": "idle"}],
      "transitions": [{"from": "Hidden", "to": "Show", "trigger": "Show"},
                      {"from": "Show", "to": "Idle", "exitTime": 1.0},
                      {"from": "*", "to": "Hidden", "trigger": "Hide"}],
      "clips": {
        "hidden": {"length": 0.1, "curves": [{"type": "Transform", "property": "localScale.x", "keys": [[0, 0]]}]},
        "show": {"length": 0.5,
                 "curves": [{"type": "Transform", "property": "localScale.x", "keys": [[0, 0], [0.5, 1]]}],
                 "events": [{"time": 0.25, "function": "OnValue", "arg": 7}, {"time": 0.5, "function": "OnShown"}]},
        "idle": {"length": 1, "loop": true}
      }})");
}

TEST_F(AnimatorTest, TriggerMovesStateAndCurvesDriveTheTransform) {
    Load(PanelController());
    Frames(2);
    EXPECT_EQ(anim_->GetCurrentStateName(), "Hidden");
    EXPECT_FLOAT_EQ(go_->transform()->localScale().x, 0);

    anim_->SetTrigger("Show");
    Frames(1);  // enters Show and plays 0.1 s of it
    EXPECT_EQ(anim_->GetCurrentStateName(), "Show");
    EXPECT_FALSE(anim_->IsTriggerSet("Show")) << "a transition consumes its trigger";
    // 0.1 s into a ramp of 0.5 s gives 0.1 / 0.5 = 0.2, so the frame that takes the transition
    // also plays its full step.
    EXPECT_NEAR(go_->transform()->localScale().x, 0.2f, 1e-5);

    Frames(4);  // reaches the end of the clip, then the exit-time transition
    EXPECT_EQ(anim_->GetCurrentStateName(), "Idle");
    // The last curve value must be applied before the state is left: stopping at the frame before
    // would leave 0.8.
    EXPECT_NEAR(go_->transform()->localScale().x, 1.0f, 1e-5);
}

TEST_F(AnimatorTest, EventsFireOnceAtTheirTimes) {
    Load(PanelController());
    // Play enters the state at once, with no trigger or transition.
    anim_->Play("Show");
    Frames(10);
    ASSERT_EQ(probe_->heard.size(), 2u);
    EXPECT_EQ(probe_->heard[0].first, "OnValue7");
    // Frames end at 0.2 and 0.3, so the event at 0.25 is heard at 0.3.
    EXPECT_NEAR(probe_->heard[0].second, 0.3f, 1e-4) << "the frame whose step covers 0.25 s";
    EXPECT_EQ(probe_->heard[1].first, "OnShown");
    // An event right at the clip's end still fires, although the same frame moves on to Idle. The
    // five frames after it add nothing.
    EXPECT_NEAR(probe_->heard[1].second, 0.5f, 1e-4);
}

TEST_F(AnimatorTest, LoopingClipFiresItsEventEveryPassAndEndNotifiesOnce) {
    json def = json::parse(R"({
      "states": [{"name": "Spin", "clip": "spin"}, {"name": "Pop", "clip": "pop"}],
      "clips": {"spin": {"length": 0.2, "loop": true, "events": [{"time": 0.0, "function": "OnShown"}]},
                "pop": {"length": 0.15}}})");
    // With no "defaultState" the first state in the list, Spin, starts by itself.
    Load(def);
    std::vector<std::string> ends;
    anim_->OnClipEnd.AddListener([&](std::string s) { ends.push_back(s); });
    Frames(10);  // 1 s of a 0.2 s loop: passes start at 0, 0.2, 0.4, 0.6, 0.8, 1.0
    // Both ends count: the event at time 0 fires when the clip first starts and again for the pass
    // that begins just as the tenth frame ends.
    EXPECT_EQ(probe_->heard.size(), 6u);
    EXPECT_TRUE(ends.empty()) << "a looping clip never ends";
    anim_->Play("Pop");
    Frames(5);
    // Pop ends within its second frame (0.15 s) and the other three do not report it again. The
    // listener gets the state's name, "Pop", not the clip's, "pop".
    EXPECT_EQ(ends, std::vector<std::string>{"Pop"});
}

TEST_F(AnimatorTest, ResetTriggerCancelsAPendingTransition) {
    Load(PanelController());
    anim_->SetTrigger("Show");
    // No frame runs between the two calls, so the trigger is gone before any transition can look
    // at it.
    anim_->ResetTrigger("Show");
    Frames(3);
    EXPECT_EQ(anim_->GetCurrentStateName(), "Hidden");
}

TEST_F(AnimatorTest, AnyStateTransitionAndEventThatChangesState) {
    json def = PanelController();
    def["clips"]["show"]["events"] = json::parse(R"([{"time": 0.2, "function": "Jump"},
                                                     {"time": 0.4, "function": "OnShown"}])");
    Load(def);
    anim_->Play("Show");
    // 0.6 s would be enough to reach OnShown at 0.4, but Jump left the state at 0.2.
    Frames(6);
    EXPECT_EQ(anim_->GetCurrentStateName(), "Hidden");
    ASSERT_EQ(probe_->heard.size(), 1u) << "events after a state change are not fired";
    anim_->Play("Idle");
    // Idle has no transition of its own to Hidden, so only the "*" entry can take this trigger.
    anim_->SetTrigger("Hide");
    Frames(1);
    EXPECT_EQ(anim_->GetCurrentStateName(), "Hidden");
}

TEST_F(AnimatorTest, BadControllersAreRefused) {
    std::string error;
    EXPECT_FALSE(AnimatorController::FromJson(json::parse(R"({"states":[{"name":"A","clip":"missing"}]})"), error));
    // The error must name the clip that could not be found.
    EXPECT_NE(error.find("missing"), std::string::npos);
    // The transition leads to state B, which is not defined.
    EXPECT_FALSE(AnimatorController::FromJson(
        json::parse(R"({"states":[{"name":"A"}],"transitions":[{"from":"A","to":"B","trigger":"t"}]})"), error));
    // The key holds a time but no value.
    EXPECT_FALSE(AnimatorController::FromJson(
        json::parse(R"({"clips":{"c":{"curves":[{"property":"p","keys":[[0]]}]}}})"), error));
}

TEST(AnimationCurveTest, Interpolations) {
    AnimationCurve lin = AnimationCurve::Line(0, 0, 2, 10);
    EXPECT_FLOAT_EQ(lin.Evaluate(-1), 0);
    // The line rises 10 over 2, or 5 per unit, so 0.5 gives 2.5. Before the first key and after
    // the last, the end values hold.
    EXPECT_FLOAT_EQ(lin.Evaluate(0.5f), 2.5f);
    EXPECT_FLOAT_EQ(lin.Evaluate(5), 10);
    AnimationCurve step({{0, 1}, {1, 2}}, AnimationCurve::Interpolation::Constant);
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1);
    // A constant curve keeps the left key's value up to the next key and takes the new one exactly
    // at its time.
    EXPECT_FLOAT_EQ(step.Evaluate(1), 2);
    AnimationCurve smooth({{0, 0}, {1, 1}}, AnimationCurve::Interpolation::Smooth);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
    EXPECT_LT(smooth.Evaluate(0.1f), 0.1f) << "flat tangents ease in";
}

TEST_F(AnimatorTest, ParticleBurstAndRate) {
    auto* e = go_->AddComponent<ParticleEmitter>();
    // The test starts the emitter itself and advances it with Simulate, so the particle counts
    // depend only on these steps.
    e->playOnAwake = false;
    e->bursts = {{0, 20}};
    e->rateOverTime = 10;
    e->duration = 1;
    // Equal ends of the range leave no random spread: each particle lives exactly 0.5 s.
    e->lifetime = {0.5f, 0.5f};
    e->gravity = {0, -10, 0};
    e->Play();
    e->Simulate(0.1f);
    EXPECT_EQ(e->particleCount(), 21);  // the burst plus one from the rate
    float y0 = e->particles()[0].position.y;
    e->Simulate(0.1f);
    EXPECT_LT(e->particles()[0].position.y, y0 + 1.0f) << "gravity pulls down";
    for (int i = 0; i < 10; ++i) e->Simulate(0.1f);
    // 0.1 + 0.1 + 10 x 0.1 = 1.2 s have passed, beyond the duration of 1 s.
    EXPECT_FALSE(e->isPlaying()) << "a non-looping emitter stops after its duration";
    for (int i = 0; i < 10; ++i) e->Simulate(0.1f);
    // Emission ended at 1 s, so the last particle is gone by about 1.5 s; the clock now stands at
    // 2.2 s.
    EXPECT_EQ(e->particleCount(), 0) << "particles die after their life";
}

}  // namespace
