/*
 * Drives the scene manager through single, additive and asynchronous loads, unloads, failed loads
 * and references inside scene data. The fixture gives each test a new Engine with four scenes
 * registered from JSON, whose objects write their lifecycle callbacks to one shared event list.
 * Tests load scenes, step the engine by hand, then compare what is alive and what was recorded.
 * The event list and Keeper::instance outlive a test, so SetUp has to reset both before a scene is
 * loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CoreTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

using namespace engine;
using coretest::Events;
using coretest::Recorder;
using nlohmann::json;
using Strings = std::vector<std::string>;

namespace {

// Keeps the first instance across scene loads; later ones destroy their object.
class Keeper : public Behaviour {
public:
    // Static, so it is shared by all scenes and tests. SetUp clears it, or a Keeper from an
    // earlier test could make the next one destroy itself.
    static inline Ref<Keeper> instance;
    void Awake() override {
        if (instance) {
            Destroy(gameObject());
            // Leaving here keeps the duplicate from taking over instance and from moving its
            // object to the persistent scene.
            return;
        }
        instance = this;
        // Detached first, so the object is a root by the time it is made persistent.
        transform()->SetParent(nullptr);
        DontDestroyOnLoad(gameObject());
    }
};

// Builds a scene with one object that holds a Recorder and, on request, a Keeper. json::array is
// spelled out so that a list with a single element stays a JSON array.
json SceneWith(const std::string& objectName, bool keeper = false) {
    json comps = json::array({{{"type", "Recorder"}}});
    if (keeper) comps.push_back({{"type", "Keeper"}});
    return {{"objects", json::array({{{"name", objectName}, {"components", comps}}})}};
}

class Scenes : public ::testing::Test {
protected:
    // Scene JSON names components by string, so both types must be registered before a test loads
    // a scene. The registry is one shared instance, hence once per suite.
    static void SetUpTestSuite() {
        ComponentRegistry::Instance().Register<Recorder>("Recorder").Base<Behaviour>();
        ComponentRegistry::Instance().Register<Keeper>("Keeper").Base<Behaviour>();
    }
    void SetUp() override {
        Events().clear();
        Keeper::instance = nullptr;
        // Boot and Menu both carry a Keeper, so loading one after the other produces a duplicate.
        // Level and Hud have none and leave nothing persistent behind.
        engine.scenes().RegisterScene("Boot", SceneWith("Boot", true));
        engine.scenes().RegisterScene("Menu", SceneWith("Menu", true));
        engine.scenes().RegisterScene("Level", SceneWith("Level"));
        engine.scenes().RegisterScene("Hud", SceneWith("Hud"));
    }
    // Empties the shared list as it returns it, so the next call yields only the events recorded
    // in between.
    Strings Take() {
        Strings out = Events();
        Events().clear();
        return out;
    }
    Engine engine;
};

TEST_F(Scenes, SingleLoadReplacesScenesButKeepsPersistentObjects) {
    SceneManager::LoadScene("Boot");
    Ref<Keeper> first = Keeper::instance;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->gameObject()->scene(), engine.scenes().persistentScene());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Boot");
    engine.Step(0.1f);
    // Drops Boot's own events, so that the checks below see only those from loading Menu.
    Take();

    SceneManager::LoadScene("Menu");  // carries a second Keeper: it destroys itself
    engine.Step(0.1f);
    EXPECT_EQ(Keeper::instance.Get(), first.Get());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
    // The persistent scene is not counted, although it still holds the Boot object.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(GameObject::Find("Boot"), first->gameObject()) << "the persistent object lives on";
    EXPECT_EQ(FindObjectsOfType<Keeper>().size(), 1u);
    Strings ev = Take();
    EXPECT_NE(std::find(ev.begin(), ev.end(), "Menu.OnDestroy"), ev.end()) << "the duplicate went with its object";
    EXPECT_EQ(std::find(ev.begin(), ev.end(), "Menu.Start"), ev.end()) << "an object destroyed in Awake never starts";
}

// A load asked for outside a frame takes effect at once: the old objects are gone without a Step.
// Objects made by code belong to the active scene and go with it.
TEST_F(Scenes, SingleLoadDestroysObjectsOfTheOldScene) {
    SceneManager::LoadScene("Level");
    GameObject* made = GameObject::Create("MadeInLevel");
    Ref<GameObject> level = GameObject::Find("Level");
    EXPECT_EQ(made->scene(), SceneManager::GetActiveScene());
    Take();
    SceneManager::LoadScene("Menu");
    EXPECT_FALSE(level);
    EXPECT_EQ(GameObject::Find("MadeInLevel"), nullptr);
    Strings ev = Take();
    // The old scene is torn down before the new one wakes, so Level's two events come first in the
    // emptied list.
    EXPECT_EQ(ev.front(), "Level.OnDisable");
    EXPECT_EQ(ev[1], "Level.OnDestroy");
}

TEST_F(Scenes, AdditiveLoadKeepsTheOthersAndUnloadWaitsAFrame) {
    SceneManager::LoadScene("Level");
    SceneManager::LoadScene("Hud", LoadSceneMode::Additive);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Level");
    EXPECT_NE(GameObject::Find("Level"), nullptr);
    EXPECT_NE(GameObject::Find("Hud"), nullptr);

    // Unloading is only requested here. Hud stays findable and the operation unfinished until the
    // next Step.
    auto op = SceneManager::UnloadSceneAsync("Hud");
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(GameObject::Find("Hud"), nullptr);
    engine.Step(0.1f);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(GameObject::Find("Hud"), nullptr);
    EXPECT_NE(GameObject::Find("Level"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    coretest::LogCapture log;
    // Refused with a null operation and a log line, because Level is the only scene left.
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Level"), nullptr);
    EXPECT_TRUE(log.Contains("last loaded scene"));
}

// Polls the operation once per frame, then awaits it. The coroutine shares ownership of op, but
// progress and doneFrame are plain pointers and must outlive the routine.
Routine LoadAndRecord(std::shared_ptr<SceneLoadOperation> op, std::vector<float>* progress, int* doneFrame) {
    while (!op->isDone()) {
        progress->push_back(op->progress());
        co_await NextFrame{};
    }
    co_await op;
    *doneFrame = static_cast<int>(Time::frameCount());
}

// Has no behaviour of its own; it only gives the test something to start a routine on.
class Loader : public Behaviour {};

class Pointer : public Behaviour {
public:
    Ref<GameObject> target;
};

TEST_F(Scenes, AsyncLoadReportsProgressAndCanBeAwaited) {
    SceneManager::LoadScene("Boot");
    auto* loader = Keeper::instance->gameObject()->AddComponent<Loader>();
    auto op = SceneManager::LoadSceneAsync("Level", LoadSceneMode::Additive);
    std::vector<float> progress;
    int doneFrame = -1;
    loader->StartRoutine(LoadAndRecord(op, &progress, &doneFrame));
    for (int i = 0; i < 4; ++i) engine.Step(0.1f);
    // The routine records 0.0 in frame 0, before any Step, and 0.5 in frame 1. In frame 2 it finds
    // the load done, and awaiting a finished operation costs no further frame.
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.5f}));
    EXPECT_EQ(doneFrame, 2);
    ASSERT_NE(op->scene(), nullptr);
    EXPECT_EQ(op->scene()->name(), "Level");
    EXPECT_EQ(op->scene()->rootCount(), 1);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    Strings ev = Take();
    // The new objects wake in the frame of the load and start in that frame too.
    EXPECT_NE(std::find(ev.begin(), ev.end(), "Level.Start"), ev.end());
}

TEST_F(Scenes, ActivationCanBeHeldBack) {
    auto op = SceneManager::LoadSceneAsync("Level");
    op->allowSceneActivation = false;
    // An unhindered load is done after two steps, so three show that the flag is what holds it at
    // 0.9 with no objects made.
    for (int i = 0; i < 3; ++i) engine.Step(0.1f);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(GameObject::Find("Level"), nullptr);
    op->allowSceneActivation = true;
    engine.Step(0.1f);
    EXPECT_TRUE(op->isDone());
    EXPECT_NE(GameObject::Find("Level"), nullptr);
}

TEST_F(Scenes, MissingScenesFailWithALogLine) {
    coretest::LogCapture log;
    auto op = SceneManager::LoadSceneAsync("Nowhere");
    engine.Step(0.1f);
    EXPECT_TRUE(op->isDone());
    // A failed load also counts as done, so code that waits on isDone must check failed before it
    // uses the scene.
    EXPECT_TRUE(op->failed());
    EXPECT_EQ(op->scene(), nullptr);
    EXPECT_TRUE(log.Contains("Scene 'Nowhere' couldn't be loaded"));
    SceneManager::LoadScene("Nowhere");
    EXPECT_EQ(SceneManager::sceneCount(), 1) << "the current scene stays";
}

TEST_F(Scenes, LoadAskedInsideAFrameHappensAtTheNextSceneStep) {
    SceneManager::LoadScene("Level");
    engine.hooks.input.Add([] {
        // The frame check makes the request happen once, in frame 1. Level is therefore still
        // active after that step, and Menu takes over in frame 2.
        if (Time::frameCount() == 1) SceneManager::LoadScene("Menu");
    });
    engine.Step(0.1f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Level");
    engine.Step(0.1f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
}

TEST_F(Scenes, ScenesAndTemplatesAreReadFromFolders) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("mw_scenes_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read.
    std::ofstream(dir / "Game.json") << SceneWith("FromFile").dump();
    std::ofstream(dir / "Bad.json") << "[1, 2";
    engine.scenes().AddFolder(dir.string());
    engine.scenes().AddTemplateFolder(dir.string());
    SceneManager::LoadScene("Game");
    EXPECT_NE(GameObject::Find("FromFile"), nullptr);
    coretest::LogCapture log;
    SceneManager::LoadScene("Bad");
    EXPECT_TRUE(log.Contains("not valid JSON"));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Game");
    // A provider (content bundles) answers before the folders.
    engine.scenes().AddProvider([](const std::string& name) -> std::optional<std::string> {
        // Game.json is still in the folder, so finding FromProvider below shows which source won.
        if (name == "Game") return SceneWith("FromProvider").dump();
        return std::nullopt;
    });
    SceneManager::LoadScene("Game");
    EXPECT_NE(GameObject::Find("FromProvider"), nullptr);
    fs::remove_all(dir);
}

TEST_F(Scenes, SceneReferencesUseRootNamesAndIds) {
    // Registered here because the fixture does not do it; the JSON below needs both the type name
    // and the field name.
    ComponentRegistry::Instance().Register<Pointer>("Pointer").Base<Behaviour>().Field("target", &Pointer::target);
    json scene = json::parse(R"({"objects":[
        {"name":"A","children":[{"name":"Inner","id":"in"}]},
        {"name":"B","components":[{"type":"Pointer","fields":{"target":"A/Inner"}}]},
        {"name":"C","components":[{"type":"Pointer","fields":{"target":"#in"}}]}]})");
    // Takes the JSON directly, without registering a scene. B names its target by a path that
    // begins with the root A, C by the id "in", and both must reach the same Inner.
    Scene* s = engine.scenes().LoadSceneNow("Refs", scene, LoadSceneMode::Single);
    ASSERT_EQ(s->rootCount(), 3);
    GameObject* inner = GameObject::Find("A/Inner");
    EXPECT_EQ(GameObject::Find("B")->GetComponent<Pointer>()->target.Get(), inner);
    EXPECT_EQ(GameObject::Find("C")->GetComponent<Pointer>()->target.Get(), inner);
}

}  // namespace
