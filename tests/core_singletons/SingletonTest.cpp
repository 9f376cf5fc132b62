/*
 * Checks the singleton bases: one that survives scene loads, one tied to its scene, variants of
 * both that create themselves on demand, and a plain one without a game object. The tests add
 * components or load scenes, step the engine so that deferred destruction and loading can happen,
 * and then ask Instance() who is registered. Where several copies of a component exist, the first
 * one is expected to win.
 */
#include <gtest/gtest.h>

#include "core/Logger.h"
#include "core/Singletons.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/platform/Log.h"

using namespace Quillfen::Utilities;

namespace {

// Each class passes itself to its base template, so each type gets a registration of its own and
// the tests do not see one another's instances.
class Persistent : public SingletonPersistent<Persistent> {};
class PerScene : public SingletonComponent<PerScene> {};
class AutoPersistent : public SingletonPersistentAutoCreate<AutoPersistent> {};
class AutoScene : public SingletonComponentAutoCreate<AutoScene> {};
struct Plain : Singleton<Plain> {
    int value = 0;
};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override { engine_ = std::make_unique<engine::Engine>(); }
    void TearDown() override { engine_.reset(); }
    // Advances one frame of a sixtieth of a second. Destroyed objects go away and scene loads
    // progress during such steps, so checks on either must come after one.
    void Frame() { engine_->Step(1.0f / 60); }
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(SingletonTest, PersistentRegistersOnceMovesToRootAndSurvivesSceneLoads) {
    auto* parent = engine::GameObject::Create("Holder");
    // Created under a parent on purpose: the singleton has to leave it, because a child would
    // share the fate of its parent's scene.
    auto* first = engine::GameObject::Create("First", parent->transform())->AddComponent<Persistent>();
    EXPECT_EQ(Persistent::Instance(), first);
    EXPECT_EQ(first->transform()->parent(), nullptr) << "detached to the scene root";

    auto* second = engine::GameObject::Create("Second")->AddComponent<Persistent>();
    // A Ref turns false once its object is destroyed, whereas the raw pointer would dangle after
    // the next frame.
    engine::Ref<engine::GameObject> secondObject(second->gameObject());
    Frame();
    EXPECT_FALSE(secondObject) << "the duplicate's whole object is destroyed";
    EXPECT_EQ(Persistent::Instance(), first);

    // Serves as the control: its disappearance proves that the old scene was really unloaded, so
    // the survival of first means something.
    engine::Ref<engine::GameObject> ordinary(engine::GameObject::Create("Ordinary"));
    engine_->scenes().RegisterScene("Next", nlohmann::json::parse(R"({"name":"Next","objects":[]})"));
    engine::SceneManager::LoadSceneAsync("Next");
    // The load is asynchronous and needs several frames.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FALSE(ordinary) << "the old scene is gone";
    EXPECT_EQ(Persistent::Instance(), first) << "survives a single scene load";
}

TEST_F(SingletonTest, ADuplicateArrivingWithANewSceneGoesAndTheFirstStays) {
    // Every scene of the game carries its own copy of the persistent service objects.
    engine::ComponentRegistry::Instance().Register<Persistent>("TestPersistentSingleton").Base<engine::Behaviour>();
    const auto scene = [](const char* name) {
        return nlohmann::json::parse(std::string(R"({"name":")") + name +
                                     R"(","objects":[{"name":"Service","components":[{"type":"TestPersistentSingleton"}]},
                                                     {"name":"Other","components":[]}]})");
    };
    engine_->scenes().RegisterScene("Boot", scene("Boot"));
    engine_->scenes().RegisterScene("Menu", scene("Menu"));
    engine::SceneManager::LoadSceneAsync("Boot");
    for (int i = 0; i < 5; ++i) Frame();
    Persistent* first = Persistent::Instance();
    ASSERT_NE(first, nullptr);
    engine::Ref<engine::GameObject> firstObject(first->gameObject());
    // The second round loads Menu while Menu is already open, so a copy arriving for the second
    // time must go as well.
    for (int round = 0; round < 2; ++round) {
        engine::SceneManager::LoadSceneAsync("Menu");
        for (int i = 0; i < 5; ++i) Frame();
        EXPECT_TRUE(firstObject) << "the first one survives";
        EXPECT_EQ(Persistent::Instance(), first);
        // Instance() alone would not reveal a leftover copy, so the loaded components are counted
        // too.
        EXPECT_EQ(detail::FindLoaded<Persistent>().size(), 1u) << "the newcomer is gone";
        ASSERT_NE(engine::SceneManager::GetSceneByName("Menu"), nullptr);
    }
}

TEST_F(SingletonTest, SceneSingletonReadsAsNoneAfterItsObjectGoes) {
    auto* a = engine::GameObject::Create("A")->AddComponent<PerScene>();
    EXPECT_EQ(PerScene::Instance(), a);
    engine::Object::Destroy(a->gameObject());
    Frame();
    // The lookup gives null and not a stale pointer, and the next component of the type can take
    // the free place.
    EXPECT_EQ(PerScene::Instance(), nullptr);
    auto* b = engine::GameObject::Create("B")->AddComponent<PerScene>();
    EXPECT_EQ(PerScene::Instance(), b);
}

TEST_F(SingletonTest, AutoCreateFindsOrMakesAndLogsDuplicates) {
    engine::LogCapture capture;
    // Nothing of this type exists yet, so the call creates an object named after the class; the
    // second call returns the same one.
    auto* made = AutoPersistent::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name(), "AutoPersistent");
    EXPECT_EQ(AutoPersistent::Instance(), made);

    auto* x = engine::GameObject::Create("X")->AddComponent<AutoScene>();
    engine::GameObject::Create("Y")->AddComponent<AutoScene>();
    // Both copies exist before the first lookup. It picks X, logs the conflict and leaves Y in
    // place.
    EXPECT_EQ(AutoScene::Instance(), x);
    EXPECT_TRUE(capture.Contains("There is more than one AutoScene in the scene."));
    engine::Object::Destroy(x->gameObject());
    Frame();
    // With X gone the lookup must search again and not return what it remembered.
    auto* again = AutoScene::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, x);

    Plain::Instance().value = 7;
    EXPECT_EQ(Plain::Instance().value, 7);
}

}  // namespace
