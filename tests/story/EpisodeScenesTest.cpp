// The packaged episode scenes: each loads, its cinematic camera starts off, and every cinematic
// the level table names (and every entrance) plays to its own end event.
#include "StoryFixture.h"

#include <fstream>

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
    Counter sequenceEnds, entranceEnds;
};

TEST_F(EpisodeScenesTest, EveryEntranceAndTableCinematicEndsWithItsEvent) {
    std::ifstream in(std::string(MW_CONTENT_DIR) + "/levels/LevelsInfo_21_100.json");
    const auto table = nlohmann::json::parse(in);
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
            if (static_cast<int>((20 + i) / 20 + 1) == episode && !table[i]["Cinematic"].get<std::string>().empty())
                triggers.push_back(table[i]["Cinematic"]);
        if (episode > 1) EXPECT_GE(triggers.size(), 2u) << "an entrance and level cinematics";
        for (const std::string& trigger : triggers) {
            SCOPED_TRACE(trigger);
            cinematicEvent.Raise(trigger);
            EXPECT_TRUE(controller->cinematicCamera->activeSelf());
            const bool entrance = trigger == "entrance";
            const double took = PlayUntil(entrance ? entranceEnds : sequenceEnds, 12);
            EXPECT_GT(took, 2.0) << "the cinematic plays before it ends";
            switchCamera.Raise();
        }
        engine::SceneManager::UnloadSceneAsync(scene);
        eng.Step(0.02f);
        eng.Step(0.02f);
    }
}

}  // namespace
}  // namespace Marrowick::storytest
