/*
 * Keeps the list of loaded scenes, finds scene and template descriptions by name, and loads or
 * unloads scenes at fixed points of a frame. A scene holds no list of its objects: each object
 * points to its scene, and the roots are found by scanning the engine's objects. Queued requests
 * wait for ProcessOperations, and the real work ends in LoadSceneNow and UnloadNow, which also
 * keep active_ up to date. The SceneManager functions at the end only pass calls on to the
 * SceneSystem of the current engine.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/CoreLog.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Template.h"

namespace engine {

namespace fs = std::filesystem;

// Returns an empty list when no engine is current. Objects waiting for destruction are left out,
// which is why UnloadNow needs a second pass. The result is a separate list, so a caller can
// destroy the objects while walking it.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    if (Engine* e = Engine::Current())
        for (GameObject* g : e->objects())
            if (g->scene() == this && !g->parentObject() && !g->IsDestroyPending()) out.push_back(g);
    return out;
}

SceneSystem::SceneSystem(Engine& engine) : engine_(engine) {
    // The persistent scene stays out of scenes_, so name lookups, scene counts and Single loads do
    // not touch it. Its handle of -1 cannot clash with the others, which count up from 1.
    persistent_ = std::make_unique<Scene>();
    persistent_->name_ = "DontDestroyOnLoad";
    persistent_->handle_ = -1;
    persistent_->loaded_ = true;
    persistent_->persistent_ = true;
    active_ = NewScene("Untitled");
}

SceneSystem::~SceneSystem() = default;

// The scene counts as loaded before it has any objects, so code that runs while it is being built
// can already find it by name.
Scene* SceneSystem::NewScene(const std::string& name) {
    auto s = std::make_unique<Scene>();
    s->name_ = name;
    s->handle_ = nextHandle_++;
    s->loaded_ = true;
    Scene* raw = s.get();
    scenes_.push_back(std::move(s));
    return raw;
}

void SceneSystem::RegisterScene(const std::string& name, nlohmann::json desc) { registered_[name] = std::move(desc); }
void SceneSystem::AddFolder(const std::string& folder) { folders_.push_back(folder); }
void SceneSystem::AddProvider(SceneProvider provider) { providers_.push_back(std::move(provider)); }
void SceneSystem::RegisterTemplate(const std::string& name, nlohmann::json desc) { templates_[name] = std::move(desc); }
void SceneSystem::AddTemplateFolder(const std::string& folder) { templateFolders_.push_back(folder); }
void SceneSystem::AddTemplateProvider(SceneProvider provider) { templateProviders_.push_back(std::move(provider)); }

// Shared by scenes and templates. Registered JSON wins over everything, and within each list the
// entry added first wins. The first source that has the name decides: if its text is broken, the
// result is empty and later sources are not tried.
std::optional<nlohmann::json> SceneSystem::Lookup(const std::string& name,
                                                  const std::map<std::string, nlohmann::json>& registered,
                                                  const std::vector<std::string>& folders,
                                                  const std::vector<SceneProvider>& providers, const char* kind) const {
    if (auto it = registered.find(name); it != registered.end()) return it->second;
    auto parse = [&](const std::string& text, const std::string& from) -> std::optional<nlohmann::json> {
        // The false argument turns off exceptions, so bad text gives a discarded value that is
        // tested next.
        nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded()) {
            CoreError(std::string(kind) + " '" + name + "' from " + from + " is not valid JSON");
            return std::nullopt;
        }
        if (JsonDeeperThan(j)) {
            CoreError(std::string(kind) + " '" + name + "' from " + from + " is nested too deep");
            return std::nullopt;
        }
        return j;
    };
    // Providers first (downloaded content replaces packaged files), then folders.
    for (auto& p : providers)
        if (auto text = p(name)) return parse(*text, "a provider");
    for (auto& f : folders) {
        fs::path path = fs::path(f) / (name + ".json");
        // With an error code the check does not throw, so a missing or unreadable folder just
        // moves the search to the next one.
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) continue;
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return parse(ss.str(), path.string());
    }
    return std::nullopt;
}

std::optional<nlohmann::json> SceneSystem::FindSceneDescription(const std::string& name) const {
    return Lookup(name, registered_, folders_, providers_, "scene");
}

std::optional<nlohmann::json> SceneSystem::FindTemplate(const std::string& name) const {
    return Lookup(name, templates_, templateFolders_, templateProviders_, "template");
}

std::vector<Scene*> SceneSystem::loadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_)
        if (s->loaded_) out.push_back(s.get());
    return out;
}

// Names need not be unique, since a scene can be loaded additively twice. The one created first is
// returned.
Scene* SceneSystem::GetSceneByName(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->loaded_ && s->name_ == name) return s.get();
    return nullptr;
}

void SceneSystem::SetActiveScene(Scene* s) {
    if (s && s->loaded_ && !s->persistent_) active_ = s;
}

void SceneSystem::UnloadNow(Scene* s) {
    if (!s || !s->loaded_ || s->persistent_) return;
    // Listeners run while the scene is still marked loaded and its objects still exist.
    sceneUnloaded.Invoke(s);
    for (GameObject* g : s->GetRootGameObjects()) engine_.DestroyNow(g);
    // Objects already waiting for destruction go too.
    for (GameObject* g : engine_.objects())
        if (g->scene() == s && !g->parentObject()) engine_.DestroyNow(g);
    // The Scene itself stays in scenes_, so pointers to it remain usable and report isLoaded() as
    // false.
    s->loaded_ = false;
    // The oldest scene still loaded takes over. With none left active_ is null, and the next
    // LoadSceneNow fills it in any mode.
    if (active_ == s) {
        active_ = nullptr;
        for (auto& o : scenes_)
            if (o->loaded_) {
                active_ = o.get();
                break;
            }
    }
}

Scene* SceneSystem::LoadSceneNow(const std::string& name, const nlohmann::json& desc, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single)
        for (auto& s : scenes_)
            if (s->loaded_) UnloadNow(s.get());
    Scene* scene = NewScene(name);
    // Set before the build, so code run by the new objects already sees this scene as active. An
    // Additive load leaves the current active scene alone.
    if (mode == LoadSceneMode::Single || !active_) active_ = scene;
    // Errors in the description do not undo the load: the scene stays, with whatever could be
    // built, and sceneLoaded is still raised.
    if (!Template::BuildScene(desc, scene, "scene '" + name + "'"))
        CoreError("scene '" + name + "' was loaded with errors");
    sceneLoaded.Invoke(scene, mode);
    return scene;
}

void SceneSystem::LoadScene(const std::string& name, LoadSceneMode mode) {
    // A Single load destroys objects at once, so a call made inside a frame is queued with its
    // frame number instead. There, an unknown name is reported only when the queue is processed.
    if (!engine_.inFrame()) {
        auto desc = FindSceneDescription(name);
        if (!desc) {
            CoreError("Scene '" + name + "' couldn't be loaded: no scene of that name");
            return;
        }
        LoadSceneNow(name, *desc, mode);
        return;
    }
    pendingSync_.push_back({name, mode, engine_.time().frameCount});
}

std::shared_ptr<SceneLoadOperation> SceneSystem::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->name_ = name;
    op->mode_ = mode;
    loads_.push_back(op);
    return op;
}

std::shared_ptr<SceneUnloadOperation> SceneSystem::UnloadSceneAsync(Scene* scene) {
    if (!scene || !scene->loaded_ || scene->persistent_) {
        CoreError("UnloadSceneAsync: the scene is not loaded");
        return nullptr;
    }
    // Checked when asked, so that an unload does not leave the engine without a loaded scene.
    if (loadedScenes().size() == 1) {
        CoreError("UnloadSceneAsync: the last loaded scene '" + scene->name_ + "' cannot be unloaded");
        return nullptr;
    }
    auto op = std::make_shared<SceneUnloadOperation>();
    op->target_ = scene;
    op->requestFrame_ = engine_.time().frameCount;
    unloads_.push_back(op);
    return op;
}

void SceneSystem::Integrate(SceneLoadOperation& op) {
    op.scene_ = LoadSceneNow(op.name_, op.desc_, op.mode_);
    // Drops the parsed tree, since callers may hold on to the operation long after the load.
    op.desc_ = nullptr;
}

void SceneSystem::ProcessOperations() {
    // Synchronous loads asked for during the previous frame.
    std::vector<PendingLoad> due;
    // A load asked for in frame 10 runs in frame 11. Due entries are copied out and erased first,
    // because loading runs callbacks that may queue more loads into pendingSync_.
    for (auto& p : pendingSync_)
        if (p.frame < engine_.time().frameCount) due.push_back(p);
    std::erase_if(pendingSync_, [this](auto& p) { return p.frame < engine_.time().frameCount; });
    for (auto& p : due) {
        auto desc = FindSceneDescription(p.name);
        if (!desc) CoreError("Scene '" + p.name + "' couldn't be loaded: no scene of that name");
        else LoadSceneNow(p.name, *desc, p.mode);
    }
    // Loads advance one stage per frame: read, then integrate when allowed.
    for (size_t i = 0; i < loads_.size(); ++i) {
        // An index and a shared_ptr copy are used because Integrate runs callbacks that may call
        // LoadSceneAsync and make loads_ reallocate.
        auto op = loads_[i];
        if (op->stage_ == 0) {
            op->stage_ = 1;
            auto desc = FindSceneDescription(op->name_);
            if (!desc) {
                CoreError("Scene '" + op->name_ + "' couldn't be loaded: no scene of that name");
                // Set before Complete, so whoever is waiting on the operation sees the failure as
                // soon as it ends.
                op->failed_ = true;
                op->Complete();
                continue;
            }
            op->desc_ = std::move(*desc);
            op->SetProgress(op->allowSceneActivation ? 0.5f : 0.9f);
            continue;
        }
        if (!op->allowSceneActivation) {
            op->SetProgress(0.9f);
            continue;
        }
        // Earlier loads integrate first, like the order they were asked in.
        bool earlierWaiting = false;
        // A load held back by allowSceneActivation also holds back the later ones. With A held and
        // B ready, B waits until A is done.
        for (size_t k = 0; k < i; ++k)
            if (!loads_[k]->isDone()) earlierWaiting = true;
        if (earlierWaiting) continue;
        Integrate(*op);
        op->Complete();
    }
    std::erase_if(loads_, [](auto& op) { return op->isDone(); });
    // Unloads happen in the frame after they were asked for.
    for (auto& op : unloads_) {
        // An unload asked for in frame 10 is skipped in frame 10 and runs in frame 11.
        if (engine_.time().frameCount <= op->requestFrame_) continue;
        op->SetProgress(0.5f);
        // If a Single load has unloaded the target in the meantime, this does nothing and the
        // operation still completes.
        UnloadNow(op->target_);
        op->Complete();
    }
    std::erase_if(unloads_, [](auto& op) { return op->isDone(); });
}

// Scenes go first, then the persistent objects, then any root still left, such as one already
// waiting for destruction.
void SceneSystem::TearDown() {
    for (auto& s : scenes_)
        if (s->loaded_) UnloadNow(s.get());
    for (GameObject* g : persistent_->GetRootGameObjects()) engine_.DestroyNow(g);
    for (GameObject* g : engine_.objects())
        if (!g->parentObject()) engine_.DestroyNow(g);
    loads_.clear();
    unloads_.clear();
}

// ---- SceneManager ----

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    Engine::Get().scenes().LoadScene(name, mode);
}
std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    return Engine::Get().scenes().LoadSceneAsync(name, mode);
}
std::shared_ptr<SceneUnloadOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    // An unknown name becomes a null scene, which is logged as not loaded and returns null.
    return Engine::Get().scenes().UnloadSceneAsync(GetSceneByName(name));
}
std::shared_ptr<SceneUnloadOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    return Engine::Get().scenes().UnloadSceneAsync(scene);
}
Scene* SceneManager::GetActiveScene() { return Engine::Get().scenes().activeScene(); }
void SceneManager::SetActiveScene(Scene* scene) { Engine::Get().scenes().SetActiveScene(scene); }
Scene* SceneManager::GetSceneByName(std::string_view name) { return Engine::Get().scenes().GetSceneByName(name); }
int SceneManager::sceneCount() { return static_cast<int>(Engine::Get().scenes().loadedScenes().size()); }
Scene* SceneManager::GetSceneAt(int index) {
    // Indexes follow creation order among loaded scenes and shift when one is unloaded: with A, B,
    // C loaded, index 1 is B, and after A goes it is C.
    auto v = Engine::Get().scenes().loadedScenes();
    return index >= 0 && index < static_cast<int>(v.size()) ? v[static_cast<size_t>(index)] : nullptr;
}

}  // namespace engine
