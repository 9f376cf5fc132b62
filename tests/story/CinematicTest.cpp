// The cinematic controller, its end events and episode 4's party triggers.
#include "StoryFixture.h"

#include "engine/anim/Animator.h"
#include "levels/story/CinematicAnimations.h"
#include "levels/story/CinematicController.h"

namespace Marrowick::storytest {
namespace {

// Counts the raises of one event, so a test can tell a clip that ended once from one that never
// ended or ended twice.
struct Counter : BasicEventListener {
    int count = 0;
    void OnEventRaised() override { ++count; }
};

class CinematicTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        mainCamera = engine::GameObject::Create("Main Camera");
        auto* rig = engine::GameObject::Create("Rig");
        // The rig stays inactive while its components are added and their fields filled in, and is
        // switched on only when all of them are set.
        rig->SetActive(false);
        cinematicCamera = engine::GameObject::Create("Cinematic Camera", rig->transform());
        animator = rig->AddComponent<engine::Animator>();
        // Both triggers work from any state ("*"), so one clip can follow the other without a
        // return to Idle. Each clip calls a different function at its last moment, entrance at 1 s
        // and kite at 2 s, which shows which of the two has ended.
        animator->controller = nlohmann::json::parse(R"({
          "parameters": [{"name": "entrance", "type": "trigger"}, {"name": "kite_fly", "type": "trigger"}],
          "defaultState": "Idle",
          "states": [{"name": "Idle", "clip": "idle"}, {"name": "Entrance", "clip": "entrance"}, {"name": "Kite", "clip": "kite"}],
          "transitions": [{"from": "*", "to": "Entrance", "trigger": "entrance"}, {"from": "*", "to": "Kite", "trigger": "kite_fly"}],
          "clips": {"idle": {"length": 1, "loop": true},
                    "entrance": {"length": 1, "events": [{"time": 1, "function": "OnEndEntranceAnimation"}]},
                    "kite": {"length": 2, "events": [{"time": 2, "function": "OnEndAnimationSequence"}]}}})");
        rig->AddComponent<CinematicAnimations>();
        controller = rig->AddComponent<CinematicController>();
        controller->animator = engine::Ref<engine::Animator>(animator);
        controller->cinematicCamera = engine::Ref<engine::GameObject>(cinematicCamera);
        controller->saveMainCamera = engine::Ref<engine::GameObject>(mainCamera);
        // Switched on deliberately before the rig wakes up: the first test expects it to be off,
        // which then has to be the controller's work.
        cinematicCamera->SetActive(true);
        rig->SetActive(true);
        endSequence.RegisterListener(&sequenceEnds);
        endEntrance.RegisterListener(&entranceEnds);
        Frames(1);
    }
    void TearDown() override {
        // The listeners are members of this fixture, so they are taken off the events before the
        // fixture goes away.
        endSequence.UnregisterListener(&sequenceEnds);
        endEntrance.UnregisterListener(&entranceEnds);
        StoryTest::TearDown();
    }

    engine::GameObject* mainCamera = nullptr;
    engine::GameObject* cinematicCamera = nullptr;
    engine::Animator* animator = nullptr;
    CinematicController* controller = nullptr;
    Counter sequenceEnds, entranceEnds;
};

TEST_F(CinematicTest, TriggerSwitchesCamerasAndTheClipEndsWithItsEvent) {
    EXPECT_FALSE(cinematicCamera->activeSelf()) << "the cinematic camera is off at creation";
    // The string of the event is both the value the controller remembers and the name of the
    // animator trigger.
    cinematicEvent.Raise("kite_fly");
    EXPECT_EQ(controller->triggerValue, "kite_fly");
    EXPECT_FALSE(mainCamera->activeSelf());
    EXPECT_TRUE(cinematicCamera->activeSelf());
    // Fifty frames are enough for the 2 s kite clip. The entrance count must stay 0, since only
    // the clip that played may report its end.
    Frames(50);
    EXPECT_EQ(sequenceEnds.count, 1);
    EXPECT_EQ(entranceEnds.count, 0);
    // This event swaps the cameras back: the main one on, the cinematic one off.
    switchCamera.Raise();
    EXPECT_TRUE(mainCamera->activeSelf());
    EXPECT_FALSE(cinematicCamera->activeSelf());

    // Raised with the kite state still current, so the "*" transition is what starts the entrance
    // clip.
    cinematicEvent.Raise("entrance");
    Frames(30);
    EXPECT_EQ(entranceEnds.count, 1);
}

TEST_F(CinematicTest, SkipFreezesTheCinematicAndTheNextTriggerPlaysAgain) {
    cinematicEvent.Raise("kite_fly");
    // Ten frames leave the kite clip unfinished, so the skip lands in the middle of it.
    Frames(10);
    skipCinematic.Raise();
    EXPECT_FALSE(animator->enabled());
    // The tracked text joins a fixed prefix to the trigger that was playing, here "kite_fly".
    EXPECT_EQ(tracked, std::vector<std::string>{"press_skip_cinematic:kite_fly"});
    // More frames than the 50 that finish the same clip in the test above, so a count of 0 comes
    // from the freeze and not from too short a wait.
    Frames(60);
    EXPECT_EQ(sequenceEnds.count, 0) << "a frozen cinematic never reaches its end";
    // A new trigger has to enable the animator again, or the entrance clip would stay frozen and
    // its end event would never come.
    cinematicEvent.Raise("entrance");
    EXPECT_TRUE(animator->enabled());
    Frames(30);
    EXPECT_EQ(entranceEnds.count, 1);
}

TEST_F(CinematicTest, EpisodeFourFiresTheGuestsTriggers) {
    auto make = [&](const char* name) {
        auto* go = engine::GameObject::Create(name);
        auto* a = go->AddComponent<engine::Animator>();
        a->controller = nlohmann::json::parse(
            R"({"states": [{"name": "S", "clip": "c"}], "clips": {"c": {"length": 1}}})");
        return a;
    };
    auto* party = engine::GameObject::Create("Party")->AddComponent<Episode4>();
    engine::Animator *g1 = make("Guest1"), *g2 = make("Guest2"), *girl = make("Girl"), *bully = make("Bully");
    party->Guest1 = engine::Ref<engine::Animator>(g1);
    party->Guest2 = engine::Ref<engine::Animator>(g2);
    party->Girl = engine::Ref<engine::Animator>(girl);
    party->Bully = engine::Ref<engine::Animator>(bully);
    party->TriggerGuestsIdle();
    EXPECT_TRUE(g1->IsTriggerSet("Idle"));
    EXPECT_TRUE(g2->IsTriggerSet("Stand"));
    EXPECT_TRUE(bully->IsTriggerSet("Idle"));
    party->TriggerGirlSurprise();
    EXPECT_TRUE(girl->IsTriggerSet("Surprise"));
    EXPECT_TRUE(g2->IsTriggerSet("Surprise"));
    party->GirlBirdayCake();
    EXPECT_TRUE(girl->IsTriggerSet("birthday-cake"));
    party->StartWineBottle();
    EXPECT_TRUE(g1->IsTriggerSet("Dance"));
    EXPECT_TRUE(g2->IsTriggerSet("Dance"));
}

}  // namespace
}  // namespace Marrowick::storytest
