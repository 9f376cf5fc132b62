// The packaged episode scenes: each loads, its cinematic camera starts off, every cinematic
// the level table names (and every entrance) plays to its own end event, and a cinematic played
// again after the others looks as it did the first time (nothing left over from another).
#include "StoryFixture.h"

#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/core/Scene.h"
#include "engine/gfx/GfxAssets.h"
#include "levels/story/CinematicController.h"

namespace Marrowick::storytest {
namespace {

struct Counter : BasicEventListener {
    int count = 0;
    void OnEventRaised() override { ++count; }
};

class EpisodeScenesTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        engine::RegisterEngineComponents();
        RegisterStoryTypes();
        eng.scenes().AddFolder(std::string(MW_CONTENT_DIR) + "/scenes");
        engine::GfxAssets::AddTextureFolder(std::string(MW_CONTENT_DIR) + "/art/scenes");
        endSequence.RegisterListener(&sequenceEnds);
        endEntrance.RegisterListener(&entranceEnds);
    }
    void TearDown() override {
        endSequence.UnregisterListener(&sequenceEnds);
        endEntrance.UnregisterListener(&entranceEnds);
        engine::GfxAssets::Clear();
        StoryTest::TearDown();
    }
    // Seconds until the channel's count rises, at most `limit`.
    double PlayUntil(Counter& counter, double limit) {
        const int before = counter.count;
        double t = 0;
        while (counter.count == before && t < limit) {
            eng.Step(0.05f);
            t += 0.05;
        }
        return counter.count == before ? -1 : t;
    }
    // Where everything of the scene stands, and whether it shows (figures that move by their own
    // controller, on their own clock, left out).
    using Poses = std::vector<std::pair<std::string, std::vector<float>>>;
    static Poses Pose(engine::Transform* root) {
        Poses out;
        std::function<void(engine::Transform*)> walk = [&](engine::Transform* t) {
            if (t != root && t->gameObject()->GetComponent<engine::Animator>()) return;
            const engine::Vector3 p = t->localPosition(), s = t->localScale();
            out.push_back({t->gameObject()->name(),
                           {p.x, p.y, s.x, s.y, t->localRotation(), t->gameObject()->activeSelf() ? 1.f : 0.f}});
            for (int i = 0; i < t->childCount(); ++i) walk(t->GetChild(i));
        };
        walk(root);
        return out;
    }
    Counter sequenceEnds, entranceEnds;
};

TEST_F(EpisodeScenesTest, EveryEntranceAndTableCinematicEndsWithItsEvent) {
    std::ifstream in(std::string(MW_CONTENT_DIR) + "/config/GameConfig.json");
    const auto table = nlohmann::json::parse(in)["LevelsInfo"];
    ASSERT_EQ(table.size(), 100u);
    for (int episode = 1; episode <= 5; ++episode) {
        SCOPED_TRACE("episode " + std::to_string(episode));
        const std::string name = "episode" + std::to_string(episode);
        engine::SceneManager::LoadScene(name, engine::LoadSceneMode::Additive);
        engine::Scene* scene = engine::SceneManager::GetSceneByName(name);
        ASSERT_NE(scene, nullptr);
        eng.Step(0.02f);
        CinematicController* controller = CinematicController::Instance();
        ASSERT_NE(controller, nullptr);
        ASSERT_TRUE(controller->cinematicCamera);
        EXPECT_FALSE(controller->cinematicCamera->activeSelf());

        std::vector<std::string> triggers;
        if (episode > 1) triggers.push_back("entrance");
        for (size_t i = 0; i < table.size(); ++i)
            if (static_cast<int>(i / 20 + 1) == episode && !table[i]["Cinematic"].get<std::string>().empty())
                triggers.push_back(table[i]["Cinematic"]);
        EXPECT_GE(triggers.size(), 2u) << "an entrance (after episode 1) and level cinematics";
        engine::Transform* rig = controller->transform();
        Poses firstPose;  // the first cinematic, 2 s in
        auto play = [&](const std::string& trigger, Poses* pose) {
            SCOPED_TRACE(trigger);
            cinematicEvent.Raise(trigger);
            EXPECT_TRUE(controller->cinematicCamera->activeSelf());
            Counter& ends = trigger == "entrance" ? entranceEnds : sequenceEnds;
            const int before = ends.count;
            for (int i = 0; i < 40; ++i) eng.Step(0.05f);
            if (pose) *pose = Pose(rig);
            EXPECT_EQ(ends.count, before) << "the cinematic plays before it ends";
            EXPECT_GT(PlayUntil(ends, 12), 0) << "no end event";
            switchCamera.Raise();
        };
        for (const std::string& trigger : triggers) play(trigger, firstPose.empty() ? &firstPose : nullptr);
        Poses again;
        play(triggers.front(), &again);
        ASSERT_EQ(again.size(), firstPose.size());
        for (size_t i = 0; i < again.size(); ++i)
            for (size_t v = 0; v < 6; ++v)  // position x y, scale x y, rotation, shown
                EXPECT_NEAR(again[i].second[v], firstPose[i].second[v], 1e-3)
                    << triggers.front() << " replayed: " << again[i].first << " value " << v;
        engine::SceneManager::UnloadSceneAsync(scene);
        eng.Step(0.02f);
        eng.Step(0.02f);
    }
}

}  // namespace
}  // namespace Marrowick::storytest
