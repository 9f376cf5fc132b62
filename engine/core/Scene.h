#pragma once
// Scenes as data and the scene manager.
//
// Scene file: {"name": "Game", "objects": [ <object>, ... ]} with objects in the
// template form (see Template.h). Scenes are found by name through the providers:
// registered JSON, folders (<folder>/<name>.json), and provider functions (content
// bundles plug in here).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/AsyncOperation.h"
#include "engine/core/CallbackList.h"

namespace engine {

class GameObject;
class Engine;

class Scene {
public:
    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    bool isPersistent() const { return persistent_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const { return static_cast<int>(GetRootGameObjects().size()); }

private:
    friend class SceneSystem;
    std::string name_;
    int handle_ = 0;
    bool loaded_ = false;
    bool persistent_ = false;
};

enum class LoadSceneMode { Single, Additive };

// A scene load in progress. progress: 0 queued, 0.5 read and parsed, 0.9 ready and
// waiting for allowSceneActivation, 1 done (scene() then names the new scene).
class SceneLoadOperation : public AsyncOperation {
public:
    Scene* scene() const { return scene_; }
    const std::string& sceneName() const { return name_; }
    bool failed() const { return failed_; }

private:
    friend class SceneSystem;
    std::string name_;
    LoadSceneMode mode_ = LoadSceneMode::Single;
    int stage_ = 0;
    nlohmann::json desc_;
    Scene* scene_ = nullptr;
    bool failed_ = false;
};

class SceneUnloadOperation : public AsyncOperation {
private:
    friend class SceneSystem;
    Scene* target_ = nullptr;
    uint64_t requestFrame_ = 0;
};

using SceneProvider = std::function<std::optional<std::string>(const std::string& name)>;

// The scene state of one Engine (reached through SceneManager's statics).
class SceneSystem {
public:
    explicit SceneSystem(Engine& engine);
    ~SceneSystem();

    void RegisterScene(const std::string& name, nlohmann::json desc);
    void AddFolder(const std::string& folder);
    void AddProvider(SceneProvider provider);
    std::optional<nlohmann::json> FindSceneDescription(const std::string& name) const;

    // Loads now (outside a frame) or at the scene step of the next frame.
    void LoadScene(const std::string& name, LoadSceneMode mode);
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode);
    std::shared_ptr<SceneUnloadOperation> UnloadSceneAsync(Scene* scene);
    // Builds a scene from a description now (the synchronous path, also for tests).
    Scene* LoadSceneNow(const std::string& name, const nlohmann::json& desc, LoadSceneMode mode);

    Scene* activeScene() const { return active_; }
    void SetActiveScene(Scene* s);
    Scene* persistentScene() const { return persistent_.get(); }
    // Loaded scenes, without the persistent one.
    std::vector<Scene*> loadedScenes() const;
    Scene* GetSceneByName(std::string_view name) const;

    // Frame step 4.
    void ProcessOperations();

    // Raised after a scene is loaded / before one is unloaded.
    CallbackList<Scene*, LoadSceneMode> sceneLoaded;
    CallbackList<Scene*> sceneUnloaded;

    // Templates by name (menus, level items): registered JSON, folders, providers.
    void RegisterTemplate(const std::string& name, nlohmann::json desc);
    void AddTemplateFolder(const std::string& folder);
    void AddTemplateProvider(SceneProvider provider);
    std::optional<nlohmann::json> FindTemplate(const std::string& name) const;

    void UnloadNow(Scene* s);
    void TearDown();

private:
    std::optional<nlohmann::json> Lookup(const std::string& name, const std::map<std::string, nlohmann::json>& registered,
                                         const std::vector<std::string>& folders,
                                         const std::vector<SceneProvider>& providers, const char* kind) const;
    Scene* NewScene(const std::string& name);
    void Integrate(SceneLoadOperation& op);

    Engine& engine_;
    std::vector<std::unique_ptr<Scene>> scenes_;  // kept for the run, so Scene* stays valid
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    int nextHandle_ = 1;
    std::map<std::string, nlohmann::json> registered_;
    std::vector<std::string> folders_;
    std::vector<SceneProvider> providers_;
    std::map<std::string, nlohmann::json> templates_;
    std::vector<std::string> templateFolders_;
    std::vector<SceneProvider> templateProviders_;
    std::vector<std::shared_ptr<SceneLoadOperation>> loads_;
    std::vector<std::shared_ptr<SceneUnloadOperation>> unloads_;
    struct PendingLoad {
        std::string name;
        LoadSceneMode mode;
        uint64_t frame;
    };
    std::vector<PendingLoad> pendingSync_;
};

// Static facade over the current engine's SceneSystem.
class SceneManager {
public:
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name,
                                                              LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<SceneUnloadOperation> UnloadSceneAsync(const std::string& name);
    static std::shared_ptr<SceneUnloadOperation> UnloadSceneAsync(Scene* scene);
    static Scene* GetActiveScene();
    static void SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(std::string_view name);
    static int sceneCount();
    static Scene* GetSceneAt(int index);
};

}  // namespace engine
