#pragma once
// Brings a level in: its template (from the current content source, cached by name) as
// a child of the spawner, and the episode scene next to the game scene when the level
// needs one (a cinematic or an entrance). One level instance and one episode scene at a time.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/Singletons.h"
#include "core/events/Channels.h"
#include "engine/core/Object.h"
#include "levels/ContentSource.h"
#include "core/LevelInfoParams.h"

namespace engine {
class GameObject;
class SceneLoadOperation;
}  // namespace engine

namespace Marrowick {
class RoundInfo;
class SaveGameData;

class LevelSpawner : public Quillfen::Utilities::SingletonComponent<LevelSpawner> {
public:
    static constexpr const char* TAG = "[LevelSpawner]";

    // Scene.
    StringEvent* CinematicEvent = nullptr;
    RoundInfo* roundInfo = nullptr;
    SaveGameData* gameData = nullptr;         // the player's level is loaded at start
    BasicEvent* LevelMissingEvent = nullptr;  // raised when a level's template cannot be had
    // The end-of-entrance channel: raised in place of an entrance whose scene cannot be had, so
    // the episode's first level opens without it.
    BasicEvent* EndEntranceAnimationEvent = nullptr;

    // State.
    engine::Ref<engine::GameObject> currentLevel;
    std::string currentScene;
    std::map<std::string, TemplatePtr> templateCache;
    int activeLevelIndex = -1;  // level number of the instance that exists
    // Level number of the instance that exists or is on its way; -1 when none.
    int AttemptedLevel() const { return pendingLevel_ != -1 ? pendingLevel_ : activeLevelIndex; }

    void LoadLevel(int level) { LoadLevelContent(level); }
    void LoadLevelContent(int level);
    void GetLevelTemplate(const std::string& name, std::function<void(TemplatePtr)> callbackDone);
    void UnloadLevel();
    void ClearTemplateCache() { templateCache.clear(); }
    void PreloadScene();
    void TriggerEntranceAnimation(std::function<void()> callbackDone);
    // In place of an entrance that cannot play: `callbackDone`, then the end-of-entrance channel.
    void SkipEntrance(std::function<void()> callbackDone);

    // Whether the instance of that level number exists (or is on its way).
    bool HasLevel(int level) const { return activeLevelIndex == level && static_cast<bool>(currentLevel); }
    // Whether the level instance held (or on its way) was built from the row the level table has for it now.
    bool HoldsCurrentRow() const;
    bool IsLoading() const { return pendingLevel_ != -1; }

    void Awake() override;
    void Start() override;
    // Set by the boot sequence, which loads the player's level itself once the content is in.
    static inline bool levelLoadedByBoot = false;
    void LateUpdate() override;
    void OnDestroy() override;
    // The level the player is at: the unlocked count, within the level table.
    static int PlayerLevelIndex(int levelsUnlocked, int levelCount);

private:
    void UnloadScene(const std::string& name);
    int pendingLevel_ = -1;  // level number asked for and not answered yet
    // The level table's row the instance (or the one on its way) is built from: a new table
    // (a configuration that came late) may give the same level number another template or item.
    LevelInfoParams builtRow_;
    // The template the instance was built from. When the cache no longer holds it (the episode's
    // content was loaded again, perhaps in a new version) the instance is built anew.
    TemplatePtr builtTemplate_;
    bool BuiltFromCachedTemplate() const;
    uint64_t request_ = 0;     // the template answer wanted; an older one is dropped
    bool releaseArt_ = false;  // the old level's pictures go once its instance is gone
    uint64_t releaseFrame_ = 0;
    std::shared_ptr<engine::SceneLoadOperation> sceneLoad_;
};

}  // namespace Marrowick
