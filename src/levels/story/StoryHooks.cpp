#include "levels/story/StoryHooks.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "core/Logger.h"
#include "drawing/DrawingFiles.h"
#include "engine/gfx/Texture.h"
#include "engine/platform/Paths.h"
#include "core/GameSettings.h"
#include "levels/InGameMenus.h"
#include "levels/LevelSpawner.h"
#include "progress/RoundInfo.h"
#include "levels/Tutorial.h"
#include "services/TrackingManager.h"
#include "ui/Transition.h"
#include "ui/UIManager.h"

namespace Marrowick {
using Quillfen::Utilities::Logger;

StoryHooks& StoryHooks::Get() {
    static StoryHooks hooks;
    return hooks;
}

void StoryHooks::PushMenu(MenuType type, bool popOldMenu, std::function<void()> onShown) {
    auto& h = Get();
    if (h.pushMenu) {
        h.pushMenu(type, popOldMenu, std::move(onShown));
        return;
    }
    UIManager* ui = UIManager::Instance();
    if (!ui) {
        Logger::Error("No menu manager to show menu " + std::to_string(static_cast<int>(type)), "[Story]");
        return;
    }
    if (static_cast<int>(type) >= 100) ui->PushPopUp(type, std::move(onShown));
    else ui->PushMenu(type, std::move(onShown), popOldMenu);
}

void StoryHooks::Track(const std::string& eventName, const std::string& eventValue) {
    if (Get().track) Get().track(eventName, eventValue);
    else TrackingManager::SendEvent(eventName, eventValue);
}

void StoryHooks::StartTutorial(int step) {
    if (Get().startTutorial) Get().startTutorial(step);
    else if (Tutorial* t = Tutorial::Instance()) t->StartAt(step);
}

void StoryHooks::DrawScreenShown() {
    if (Get().drawScreenShown) {
        Get().drawScreenShown();
        return;
    }
    if (UIManager* ui = UIManager::Instance())
        if (auto* draw = dynamic_cast<MenuDraw*>(ui->GetCurrentMenu())) draw->UpdateContent();
}

bool StoryHooks::TransitionBusy() {
    if (Get().transitionBusy) return Get().transitionBusy();
    Transition* fade = Transition::Instance();
    UIManager* ui = UIManager::Instance();
    return (fade && fade->IsInTransition()) || (ui && ui->IsMenuInTransition());
}

bool StoryHooks::AnnouncementCanShow() {
    if (Get().announcementCanShow) return Get().announcementCanShow();
    if (TransitionBusy()) return false;
    UIManager* ui = UIManager::Instance();
    if (!ui) return static_cast<bool>(Get().pushMenu);  // a test's menu hook takes the popup at once
    if (ui->HasPopup(MenuType::POPUP_UNLOCKED)) return false;
    MenuItem* current = ui->GetCurrentMenu();
    if (!current) return false;
    switch (current->GetMenuType()) {
        case MenuType::MENU_INGAME:
        case MenuType::MENU_DRAW:
        case MenuType::MENU_CINEMATIC:
        case MenuType::MENU_LOADING:
            return false;
        default:
            return true;
    }
}

void StoryHooks::StartLevel(int levelIndex) {
    if (Get().startLevel) {
        Get().startLevel(levelIndex);
        return;
    }
    UIManager* ui = UIManager::Instance();
    if (!ui) {
        Logger::Error("No menu manager to start level " + std::to_string(levelIndex + 1), "[Story]");
        return;
    }
    // The episode's content first (the loading menu when it is not in yet), then fade in, load
    // the level, show the in-game menu, preload its scene and fade out.
    ui->StartCheckingEpisode(GameSettings::EpisodeOfLevel(levelIndex), [levelIndex] {
        auto enter = [levelIndex] {
            LevelSpawner* spawner = LevelSpawner::Instance();
            UIManager* u = UIManager::Instance();
            if (!spawner || !u) return;
            spawner->LoadLevel(levelIndex + 1);
            u->PushMenu(MenuType::MENU_INGAME, [] {
                if (LevelSpawner* s = LevelSpawner::Instance()) s->PreloadScene();
                if (Transition* t = Transition::Instance()) t->TriggerTransitionOut();
            }, true);
        };
        if (Transition* t = Transition::Instance()) t->TriggerTransitionIn(enter);
        else enter();
    }, false, false);
}

bool StoryHooks::HasDrawing(const std::string& itemName) {
    if (Get().hasDrawing) return Get().hasDrawing(itemName);
    return DrawingFiles::FindPicture(itemName).has_value();
}

std::shared_ptr<engine::Texture2D> StoryHooks::DrawingPicture(const std::string& itemName) {
    if (Get().drawingPicture) return Get().drawingPicture(itemName);
    // Pictures are kept while their file is unchanged: level buttons ask again on every showing.
    struct Cached {
        std::filesystem::file_time_type written;
        std::shared_ptr<engine::Texture2D> texture;
    };
    static std::map<std::filesystem::path, Cached> cache;
    const auto found = DrawingFiles::FindPicture(itemName);
    if (!found) return nullptr;
    const std::filesystem::path& file = *found;
    std::error_code ec;
    const auto written = std::filesystem::last_write_time(file, ec);
    if (ec) {
        cache.erase(file);
        return nullptr;
    }
    if (auto it = cache.find(file); it != cache.end() && it->second.written == written) return it->second.texture;
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto texture = std::make_shared<engine::Texture2D>(2, 2);
    if (!in.good() && !in.eof()) return nullptr;
    if (!texture->LoadImage(bytes)) {
        Logger::Error("Drawing of " + itemName + " unreadable", "[Story]");
        return nullptr;
    }
    cache[file] = {written, texture};
    return texture;
}

}  // namespace Marrowick
