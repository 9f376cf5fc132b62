#include "levels/story/StoryHooks.h"

#include "core/Logger.h"

namespace Marrowick {
using Quillfen::Utilities::Logger;

StoryHooks& StoryHooks::Get() {
    static StoryHooks hooks;
    return hooks;
}

void StoryHooks::PushMenu(MenuType type, bool popOldMenu, std::function<void()> onShown) {
    auto& h = Get();
    if (h.pushMenu) h.pushMenu(type, popOldMenu, std::move(onShown));
    else Logger::Error("No menu manager to push menu " + std::to_string(static_cast<int>(type)), "[Story]");
}

void StoryHooks::Track(const std::string& eventName, const std::string& eventValue) {
    if (Get().track) Get().track(eventName, eventValue);
}

void StoryHooks::StartTutorial(int step) {
    if (Get().startTutorial) Get().startTutorial(step);
}

bool StoryHooks::TransitionBusy() { return Get().transitionBusy && Get().transitionBusy(); }

}  // namespace Marrowick
