#include "levels/story/StoryHooks.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/Logger.h"
#include "engine/gfx/Texture.h"
#include "engine/platform/Paths.h"
#include "levels/RoundInfo.h"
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
}

bool StoryHooks::TransitionBusy() {
    if (Get().transitionBusy) return Get().transitionBusy();
    Transition* fade = Transition::Instance();
    UIManager* ui = UIManager::Instance();
    return (fade && fade->IsInTransition()) || (ui && ui->IsMenuInTransition());
}

void StoryHooks::StartLevel(int levelIndex) {
    if (Get().startLevel) Get().startLevel(levelIndex);
    else Logger::Error("No level flow to start level " + std::to_string(levelIndex + 1), "[Story]");
}

namespace {
std::filesystem::path DrawingFile(const std::string& itemName) {
    return engine::Paths::PersistentDataPath() / (RoundInfo::ItemKey(itemName) + ".img");
}
}  // namespace

bool StoryHooks::HasDrawing(const std::string& itemName) {
    if (Get().hasDrawing) return Get().hasDrawing(itemName);
    std::error_code ec;
    return std::filesystem::is_regular_file(DrawingFile(itemName), ec);
}

std::shared_ptr<engine::Texture2D> StoryHooks::DrawingPicture(const std::string& itemName) {
    if (Get().drawingPicture) return Get().drawingPicture(itemName);
    std::ifstream in(DrawingFile(itemName), std::ios::binary);
    if (!in) return nullptr;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto texture = std::make_shared<engine::Texture2D>(2, 2);
    if (!texture->LoadImage(bytes)) return nullptr;
    return texture;
}

}  // namespace Marrowick
