/*
 * Prepares the engine for the game and offers two helpers for driving it from code.
 * RegisterGameTypes has to come first, because templates name their components as text; the
 * content folders and then the services follow. CreateGameServices builds one object that outlives
 * scene changes and starts the texts and the music on it, then creates the story, social and cloud
 * services. WaitForTexts and ScriptDrawing work on that running application, one by advancing
 * frames, the other by queueing touches.
 */
#include "boot/GameRuntime.h"

#include "boot/Boot.h"

#include "ads/AdsTypes.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "core/Logger.h"
#include "core/events/Channels.h"
#include "drawing/DrawingTypes.h"
#include "drawing/Points.h"
#include "engine/gfx/Camera.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioComponents.h"
#include "engine/core/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/gfx/GfxAssets.h"
#include "levels/story/StoryTypes.h"
#include "progress/ProgressTypes.h"
#include "recognition/GuessComponents.h"
#include "services/FireBaseMgr.h"
#include "social/SocialTypes.h"
#include "social/SyncDataManager.h"
#include "ui/LanguageInfo.h"
#include "ui/Localization.h"
#include "ui/SoundSystem.h"
#include "ui/UIShellTypes.h"
#include "levels/LevelContent.h"
#include "levels/LevelTypes.h"
#include "ui/widgets/UIWidgets.h"

namespace Marrowick {

using Quillfen::Utilities::Logger;
namespace fs = std::filesystem;

// A component type has to be registered before a template that names it is instantiated;
// CreateGameServices already needs Localization and SoundSystem.
void RegisterGameTypes() {
    RegisterEventChannels();
    RegisterProgressTypes();
    RegisterLocalizationTypes();
    RegisterSoundTypes();
    RegisterDrawingTypes();
    RegisterGuessComponents();
    RegisterUIShellTypes();
    RegisterLevelTypes();
    RegisterUIWidgets();
    RegisterBootTypes();
    RegisterAdsTypes();
    RegisterStoryTypes();
    RegisterSocialTypes();
    RegisterFireBaseTypes();
    RegisterCloudTypes();
}

void AddContentFolders(engine::Application& app, const fs::path& root) {
    const fs::path content = root / "content", resources = root / "assets" / "Resources";
    app.engine().scenes().AddFolder((content / "scenes").string());
    AddStoryContent(app, root);  // its screens replace the shell's placeholders
    AddUIShellContent(app, root);
    AddBootContent(app, root);
    AddSocialContent(app, root);
    // "assets/drawing" is in this list and the next one, since the folder is added both for data
    // assets and for textures.
    for (const char* dir : {"assets/drawing", "shop", "anim"})
        app.engine().assets().AddFolder((content / dir).string());
    // shop/patterns: the pen patterns, by the name the colour catalogue gives them ("stripes").
    for (const char* dir : {"art/demo", "assets/drawing", "shop/patterns"})
        engine::GfxAssets::AddTextureFolder((content / dir).string());
    // Textures, sound clips and fonts share this one folder. Clip names such as "Sounds/BGM_01" in
    // CreateGameServices are given without it.
    engine::GfxAssets::AddTextureFolder(resources.string());
    engine::SetClipFolder(resources.string());
    FontResources::AddFolder(resources.string());
    AddLevelContent(app, root);
}

void CreateGameServices(engine::Application& app, const fs::path& root) {
    // Without a settings file the build plays offline.
    if (!app.engine().assets().Has("GameInfo")) CreateGameInfo(app, {});
    const fs::path list = root / "assets" / "Resources" / "LanguageData.json";
    std::ifstream in(list);
    // A missing file and broken JSON both end as a discarded value here, not as an exception.
    nlohmann::json fields = nlohmann::json::parse(in, nullptr, false);
    if (fields.is_discarded()) {
        Logger::Error("cannot read the language list " + list.string(), "[Boot]");
        fields = nlohmann::json::object();
    }
    // Registered even when the list could not be read, then with no fields, because the
    // Localization component below refers to this asset by name.
    app.engine().assets().Register({{"name", "LanguageData"}, {"type", "LanguageData"}, {"fields", fields}});

    const nlohmann::json services = {
        {"name", "GameServices"},
        {"components",
         {{{"type", "Localization"}, {"fields", {{"languageData", "LanguageData"}}}},
          {{"type", "SoundSystem"},
           {"fields",
            {{"clips",
              {"Sounds/BGM_01", "Sounds/SFX_COMPLETE_LEVEL", "Sounds/SFX_ACCEPT", "Sounds/SFX_BACK", "Sounds/SFX_WIN",
               "Sounds/AMB_DRAWING", "Sounds/SFX_GUESS", "Sounds/SFX_WRONG", "Sounds/SFX_RIGHT", "Sounds/SFX_COUNTDOWN",
               "Sounds/SFX_UNLOCK", "Sounds/SFX_CINEMATIC", "Sounds/SFX_POPUP_OPEN", "Sounds/BGM_02", "Sounds/BGM_03",
               "Sounds/BGM_04", "Sounds/BGM_05"}}}}}}}};
    engine::GameObject* go = engine::Template::Instantiate(services);
    // Without the services object, the story, social and cloud services are not created either.
    if (!go) return;
    engine::Object::DontDestroyOnLoad(go);
    if (auto* loc = go->GetComponent<Localization>()) loc->Initialize();
    if (auto* sound = go->GetComponent<SoundSystem>()) sound->PlayBGM(SoundIDs::BGM_01);
    CreateStoryHolder();
    CreateSocialServices(app);
    CreateCloudServices(app);
}

// The texts are tested before each frame, so nothing runs when they are already in. Reaching
// maxFrames is not reported: the caller goes on with empty contents. The default of 240 frames is
// about four seconds at 60 frames a second.
void WaitForTexts(engine::Application& app, int maxFrames) {
    for (int i = 0; i < maxFrames && Localization::contents.empty(); ++i) app.Frame();
}

// The whole drawing is converted and queued during this call, so the main camera must already
// exist and stand where it will be at playback; moving it later does not move the queued points.
bool ScriptDrawing(engine::Application& app, const fs::path& file, double delay) {
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PointsInfo drawing;
    engine::Camera* cam = engine::Camera::main();
    // An unopened file reads as an empty text, so it is refused here together with an unreadable
    // drawing.
    if (text.empty() || !PointsInfo::FromJson(text, drawing) || !cam) {
        Logger::Error("cannot replay the drawing " + file.string(), "[Boot]");
        return false;
    }
    const double step = 1.0 / 60;
    // Times are absolute engine time: at time 2.0 with a delay of 3, the first stroke starts at
    // 5.0.
    double t = app.engine().time().time + delay;
    for (const Points& stroke : drawing.data) {
        std::vector<engine::Vector2> screen;
        for (const auto& p : stroke.points) {
            engine::Vector3 s = cam->WorldToScreenPoint({p.x, p.y, 0});
            screen.push_back({s.x, s.y});
        }
        // An empty stroke is skipped without using up time. A single point is doubled, so that a
        // dot still has a start and an end sample.
        if (screen.empty()) continue;
        if (screen.size() == 1) screen.push_back(screen.front());
        // Strokes end more than a second apart, so each one is guessed.
        t = app.script().Stroke(t, screen, step) + 1.1;
    }
    return true;
}

}  // namespace Marrowick
