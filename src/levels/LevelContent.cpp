/*
 * Registers the level content with the engine at start-up and later brings in the stage scene it
 * is played on. AddLevelContent fills the level table and the recognition labels only where
 * nothing has set them yet. LoadGameStage can be called repeatedly, as it adds only what is not
 * there.
 */
#include "levels/LevelContent.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "core/Logger.h"
#include "engine/app/Application.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Scene.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Camera.h"
#include "drawing/CameraRaycaster.h"
#include "engine/platform/Paths.h"
#include "levels/ContentSource.h"
#include "core/GameSettings.h"
#include "levels/LevelSpawner.h"
#include "progress/RoundInfo.h"
#include "recognition/GuessRig.h"

namespace Marrowick {
namespace fs = std::filesystem;
using Quillfen::Utilities::Logger;

namespace {
constexpr const char* TAG = "[LevelContent]";
constexpr const char* STAGE_SCENE = "Game";
}  // namespace

std::optional<std::vector<LevelInfoParams>> ReadLevelsInfo(const fs::path& file) {
    std::ifstream in(file);
    // Parsing is told not to throw: broken JSON comes back as a discarded value and is reported
    // below with the other unusable cases.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!in || j.is_discarded() || !j.is_object() || !j.contains("LevelsInfo") || !j["LevelsInfo"].is_array()) {
        Logger::Error("No level table in " + file.filename().string(), TAG);
        return std::nullopt;
    }
    std::vector<LevelInfoParams> rows;
    for (const auto& r : j["LevelsInfo"]) {
        if (!r.is_object()) continue;
        // A missing field or one that is not a string reads as empty, which only the item and the
        // template may not be.
        auto text = [&](const char* key) {
            return r.contains(key) && r[key].is_string() ? r[key].get<std::string>() : "";
        };
        LevelInfoParams p{text("ItemName"), text("Prefab"), text("Cinematic"), text("Prefix")};
        if (p.ItemName.empty() || p.Prefab.empty()) {
            Logger::Error("A level row without item or template is skipped", TAG);
            // Skipping moves later rows up, and a level's number is its place in this list: with
            // the second of three rows dropped, the third becomes level 2.
            continue;
        }
        rows.push_back(std::move(p));
    }
    if (rows.empty()) return std::nullopt;
    return rows;
}

void AddLevelContent(engine::Application& app, const fs::path& root) {
    const fs::path content = root / "content";
    app.engine().scenes().AddFolder((content / "levels" / "scenes").string());
    // The flow's menus replace the shell's placeholders of the same names: a provider answers first.
    const fs::path templates = content / "levels" / "templates";
    // The folder path is captured by value because the provider is called after this function has
    // returned. No value means that the name is not served from here.
    app.engine().scenes().AddTemplateProvider([templates](const std::string& name) -> std::optional<std::string> {
        if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
            return std::nullopt;
        std::ifstream in(templates / (name + ".json"), std::ios::binary);
        if (!in) return std::nullopt;
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    });
    app.engine().assets().AddFolder((content / "levels" / "assets").string());
    UsePackagedContent(content, engine::Paths::PackagedDataPath() / "fakedrawing.2");
    auto* round = app.engine().assets().Get<RoundInfo>("RoundInfo");
    RouteContentRequests(round);
    // A table that is already set wins over the packaged one.
    if (!GameSettings::Levels)
        if (auto rows = ReadLevelsInfo(content / "config" / "GameConfig.json")) GameSettings::Levels = std::move(*rows);
    if (round && round->catalogs.empty()) round->catalogs = GuessRig::ReadLabels(GuessRig::BuiltInLabelsPath());
}

// The raycaster is added only if the camera has none, and the scene loaded only if it is not
// there, so a second call duplicates neither.
bool LoadGameStage() {
    // The drawing area is a world collider: the main camera must let the event system hit it.
    if (engine::Camera* cam = engine::Camera::main(); cam && !cam->gameObject()->GetComponent<CameraRaycaster>())
        cam->gameObject()->AddComponent<CameraRaycaster>();
    if (!engine::SceneManager::GetSceneByName(STAGE_SCENE))
        engine::SceneManager::LoadScene(STAGE_SCENE, engine::LoadSceneMode::Additive);
    // Looked up again, so the answer tells whether the stage is really there and not just that a
    // load was asked for.
    return engine::SceneManager::GetSceneByName(STAGE_SCENE) != nullptr;
}

}  // namespace Marrowick
