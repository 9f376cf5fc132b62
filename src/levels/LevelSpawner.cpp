#include "levels/LevelSpawner.h"

#include <algorithm>
#include <cctype>

#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/gfx/GfxAssets.h"
#include "core/GameSettings.h"
#include "progress/RoundInfo.h"
#include "progress/SaveGameData.h"
#include "services/TrackingManager.h"
#include "ui/Transition.h"
#include "ui/UIManager.h"

namespace Marrowick {
using Quillfen::Utilities::Logger;

namespace {
bool IsBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}
bool SameRow(const LevelInfoParams& a, const LevelInfoParams& b) {
    return a.ItemName == b.ItemName && a.Prefab == b.Prefab && a.Cinematic == b.Cinematic && a.Prefix == b.Prefix;
}
}  // namespace

// The base call settles which instance is the duplicate, so it comes first; a duplicate must not
// take over the hook. The hook looks the instance up when called, so it holds no pointer to this
// object.
void LevelSpawner::Awake() {
    SingletonComponent<LevelSpawner>::Awake();
    if (IsDuplicate()) return;
    UIManagerHooks::Get().clearTemplateCache = [] {
        if (auto* s = LevelSpawner::Instance()) s->ClearTemplateCache();
    };
}

// Gives a zero-based index: 12 unlocked of 10 levels gives 9, which Start loads as level 10. The
// early return keeps clamp from getting an upper bound of -1, which is undefined.
int LevelSpawner::PlayerLevelIndex(int unlocked, int count) {
    if (count <= 0) return 0;
    return std::clamp(unlocked, 0, count - 1);
}

void LevelSpawner::Start() {
    // The save record is loaded by the start-up in the first frame: the level follows a frame later.
    StartRoutine([](engine::Ref<LevelSpawner> self) -> engine::Routine {
        co_await engine::NextFrame{};
        if (!self || !self->roundInfo || self->activeLevelIndex != -1 || self->IsLoading() || levelLoadedByBoot)
            co_return;
        const int count = GameSettings::Levels ? static_cast<int>(GameSettings::Levels->size()) : 0;
        if (self->gameData) self->roundInfo->SetLevel(PlayerLevelIndex(self->gameData->LevelsUnlock(), count));
        self->LoadLevel(self->roundInfo->CurrentLevel() + 1);
    }(engine::Ref<LevelSpawner>(this)));
}

void LevelSpawner::LateUpdate() {
    // The destroyed instance is freed at the end of the frame it was destroyed in: the frame after,
    // pictures only it used are let go, so playing level after level does not grow memory.
    if (!releaseArt_) return;
    // Zero means that no frame is noted yet. If the first pass notes frame 500, the release runs
    // in frame 501 at the earliest.
    if (releaseFrame_ == 0) {
        releaseFrame_ = engine::Time::frameCount();
        return;
    }
    if (engine::Time::frameCount() <= releaseFrame_) return;
    releaseArt_ = false;
    releaseFrame_ = 0;
    engine::GfxAssets::ReleaseUnusedTextures();
}

// A duplicate leaves the hook alone, since it belongs to the surviving instance.
void LevelSpawner::OnDestroy() {
    if (!IsDuplicate()) UIManagerHooks::Get().clearTemplateCache = nullptr;
}

bool LevelSpawner::HoldsCurrentRow() const {
    const int level = AttemptedLevel();
    if (level < 1 || !GameSettings::Levels || level > static_cast<int>(GameSettings::Levels->size())) return false;
    return SameRow((*GameSettings::Levels)[static_cast<size_t>(level - 1)], builtRow_);
}

bool LevelSpawner::BuiltFromCachedTemplate() const {
    auto it = templateCache.find(builtRow_.Prefab);
    return it != templateCache.end() && it->second == builtTemplate_;
}

void LevelSpawner::LoadLevelContent(int level) {
    // The same level stays as it is (a replay does not rebuild it); one already asked for waits.
    // Unless the level table now gives that level another row, or its template was loaded again:
    // then it is built anew, never mixed.
    const bool held = HasLevel(level) || pendingLevel_ == level;
    const bool sameRow = held && HoldsCurrentRow();
    if (sameRow && (pendingLevel_ == level || BuiltFromCachedTemplate())) return;
    if (held)
        Logger::Important(
            "Level " + std::to_string(level) +
                (sameRow ? "'s template was loaded again: built again" : " changed in the level table: built again"),
            TAG);
    UnloadLevel();
    if (!GameSettings::Levels || level < 1 || level > static_cast<int>(GameSettings::Levels->size())) {
        Logger::Error("Level " + std::to_string(level) + " is outside the level table", TAG);
        if (LevelMissingEvent) LevelMissingEvent->Raise();
        return;
    }
    pendingLevel_ = level;
    builtRow_ = (*GameSettings::Levels)[static_cast<size_t>(level - 1)];
    const std::string name = builtRow_.Prefab;
    engine::Ref<LevelSpawner> self(this);
    const uint64_t request = ++request_;
    GetLevelTemplate(name, [self, level, request](TemplatePtr t) {
        // An answer for a level no longer wanted (another level, or this one from an older row).
        if (!self || self->pendingLevel_ != level || self->request_ != request) return;
        self->pendingLevel_ = -1;
        engine::GameObject* instance = t ? engine::Template::Instantiate(*t, self->transform()) : nullptr;
        if (!instance) {
            if (t) Logger::Error("Level " + std::to_string(level) + " could not be built", TAG);
            if (self->LevelMissingEvent) self->LevelMissingEvent->Raise();
            return;
        }
        self->currentLevel = engine::Ref<engine::GameObject>(instance);
        self->activeLevelIndex = level;
        self->builtTemplate_ = t;
    });
}

void LevelSpawner::GetLevelTemplate(const std::string& name, std::function<void(TemplatePtr)> callbackDone) {
    if (auto it = templateCache.find(name); it != templateCache.end()) {
        if (callbackDone) callbackDone(it->second);
        return;
    }
    engine::Ref<LevelSpawner> self(this);
    ContentSource::Current().GetBundleTemplate(name, [self, name, callbackDone](TemplatePtr t) {
        if (!t) Logger::Error("Level " + name + " doesn't exist. Please check again", TAG);
        else if (self) self->templateCache[name] = t;
        if (callbackDone) callbackDone(t);
    });
}

void LevelSpawner::UnloadLevel() {
    pendingLevel_ = -1;
    if (auto* go = currentLevel.Get()) {
        // Out of the hierarchy at once, so nothing finds it before the end of the frame.
        go->SetActive(false);
        engine::Object::Destroy(go);
        releaseArt_ = true;
    }
    currentLevel = nullptr;
    activeLevelIndex = -1;
    builtTemplate_.reset();
}

void LevelSpawner::UnloadScene(const std::string& name) {
    engine::Scene* scene = engine::SceneManager::GetSceneByName(name);
    if (!scene) {
        Logger::Error("not loaded", "[UnloadScene: " + name + "]");
        return;
    }
    try {
        engine::SceneManager::UnloadSceneAsync(scene);
    } catch (const std::exception& e) {
        Logger::Error(e.what(), "[UnloadScene: " + name + "]");
    }
}

void LevelSpawner::PreloadScene() {
    // The level asked for counts, even while its template is still on its way.
    const int attempted = AttemptedLevel();
    if (attempted >= 1) {
        Logger::Important("Attempt Level " + std::to_string(attempted), "[Quillfen]");
        TrackingManager::SendEvent("level_attempts_" + std::to_string(attempted));
    } else {
        Logger::Error("Attempt without a level", TAG);
    }
    if (!roundInfo) return;
    bool needsScene = false;
    std::string wanted;
    try {
        needsScene = !IsBlank(roundInfo->GetCurrentCinematicValue()) || roundInfo->HasEntranceAnimation();
        wanted = roundInfo->GetCurrentCinematicScene();
    } catch (const std::exception& e) {
        Logger::Error(e.what(), TAG);
        return;
    }
    // A scene whose load failed is not there: forget it, so this attempt loads it again.
    if (sceneLoad_ && sceneLoad_->isDone() && sceneLoad_->failed()) {
        Logger::Error("Scene " + currentScene + " did not load; trying again", TAG);
        currentScene.clear();
        sceneLoad_.reset();
    }
    if (needsScene) {
        if (wanted == currentScene) return;
        if (!IsBlank(currentScene)) UnloadScene(currentScene);
        currentScene.clear();
        sceneLoad_.reset();
        if (!ContentSource::Current().HasScene(wanted)) {
            Logger::Error("No scene " + wanted, TAG);
            return;
        }
        currentScene = wanted;
        sceneLoad_ = engine::SceneManager::LoadSceneAsync(wanted, engine::LoadSceneMode::Additive);
    } else if (!IsBlank(currentScene)) {
        UnloadScene(currentScene);
        currentScene.clear();
        sceneLoad_.reset();
    }
}

namespace {
engine::Routine WaitForScene(std::shared_ptr<engine::SceneLoadOperation> load, engine::Ref<LevelSpawner> self,
                             std::function<void()> done) {
    while (load && !load->isDone()) co_await engine::NextFrame{};
    if (!self) co_return;
    if (load && load->failed()) {
        self->SkipEntrance(std::move(done));
        co_return;
    }
    if (self->CinematicEvent) self->CinematicEvent->Raise("entrance");
    if (done) done();
}
}  // namespace

void LevelSpawner::SkipEntrance(std::function<void()> callbackDone) {
    // Nothing would end an entrance that cannot play: the level opens as after one.
    Logger::Error(
        "No scene for the entrance of level " + std::to_string(AttemptedLevel()) + "; the level opens without it", TAG);
    if (callbackDone) callbackDone();
    // As a played entrance ends: after the fade that started it.
    StartRoutine([](engine::Ref<LevelSpawner> self) -> engine::Routine {
        co_await engine::WaitWhile([] {
            Transition* fade = Transition::Instance();
            return fade && (fade->IsInTransition() || fade->QueuedFades() > 0);
        });
        if (self && self->EndEntranceAnimationEvent) self->EndEntranceAnimationEvent->Raise();
    }(engine::Ref<LevelSpawner>(this)));
}

void LevelSpawner::TriggerEntranceAnimation(std::function<void()> callbackDone) {
    if (IsBlank(currentScene)) {
        // An entrance was wanted (the first level of an episode) but its scene is not there.
        if (roundInfo && roundInfo->HasEntranceAnimation()) SkipEntrance(std::move(callbackDone));
        return;
    }
    StartRoutine(WaitForScene(sceneLoad_, engine::Ref<LevelSpawner>(this), std::move(callbackDone)));
}

}  // namespace Marrowick
