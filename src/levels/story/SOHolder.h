#pragma once
// The persistent holder of the shared assets that the story components use.
#include <memory>
#include <string>

#include "core/Singletons.h"
#include "core/events/Channels.h"

namespace engine {
class Material;
}

namespace Marrowick {

class RoundInfo;
class ShopData;
struct ColorItem;

class SOHolder : public Quillfen::Utilities::SingletonPersistent<SOHolder> {
public:
    RoundInfo* roundInfo = nullptr;
    ShopData* shopData = nullptr;
    MenuTypeEvent* MenuFocus = nullptr;
    StringEvent* CinematicEvent = nullptr;
    BasicEvent* SwitchCamera = nullptr;
    BasicEvent* SkipCinematic = nullptr;
    BasicEvent* EndAnimationSequencesEvent = nullptr;
    BasicEvent* EndEntranceAnimationEvent = nullptr;
    std::shared_ptr<engine::Material> SpriteDefault;

    // The colour item of the colour stored for an item key, or none.
    const ColorItem* GetColorFromItemName(const std::string& itemName) const;

    void Awake() override;
    // Opens the unlock popup for a waiting announcement once nothing is in its way.
    void Update() override;
    // An announcement asked for and not yet opened.
    bool AnnouncementWaiting() const { return announcementRequested_; }
    // Whether a reward announcement may open now: not over a level being played, its win or a
    // cinematic, not during a transition, not while one is open.
    static bool AnnouncementCanShow();
    // True while a fade or a menu/popup transition runs (taps on level buttons wait).
    static bool TransitionBusy();

private:
    void TryAnnounce();
    bool announcementRequested_ = false;
};

}  // namespace Marrowick
