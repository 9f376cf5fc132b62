/*
 * Connects the story code to the engine by name. RegisterStoryTypes pairs strings with component
 * types and their members, AddStoryContent adds the folders for templates, assets and textures,
 * and CreateStoryHolder instantiates the SOHolder template. That last step finds its template by
 * name, so the registrations and folders it relies on must come first. The registered strings are
 * separate from the C++ identifiers: renaming a member does not change its string, and changing a
 * string breaks whatever refers to the old one.
 */
#include "levels/story/StoryTypes.h"

#include "engine/anim/AnimationProperties.h"
#include "engine/anim/Animator.h"
#include "engine/gfx/Camera.h"
#include "engine/app/Application.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/gfx/GfxAssets.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/Widgets.h"
#include "ui/MenuItem.h"
#include "progress/RoundInfo.h"
#include "levels/story/CinematicAnimations.h"
#include "levels/story/CinematicController.h"
#include "levels/story/Character.h"
#include "levels/story/Dialog.h"
#include "levels/story/EpisodesScroller.h"
#include "levels/story/SOHolder.h"
#include "levels/story/MenuCinematic.h"
#include "levels/story/MenuLevel.h"
#include "levels/story/PopupReplay.h"
#include "progress/SaveGameData.h"
#include "progress/ShopData.h"

namespace Marrowick {

void RegisterStoryTypes() {
    // The cinematics zoom their camera.
    engine::AnimationProperties::RegisterFloat("Camera", "orthographicSize", [](engine::Component& c, float v) {
        // The cast is unchecked, so this setter is valid only for the component type that goes by
        // the name "Camera".
        static_cast<engine::Camera&>(c).orthographicSize = v;
    });
    auto& reg = engine::ComponentRegistry::Instance();
    // The waiting announcement flag is run-time state and is not registered. The base named is
    // engine::Behaviour, not the SingletonPersistent template that the class derives from
    // directly.
    reg.Register<SOHolder>("SOHolder")
        .Field("roundInfo", &SOHolder::roundInfo)
        .Field("shopData", &SOHolder::shopData)
        .Field("MenuFocus", &SOHolder::MenuFocus)
        .Field("CinematicEvent", &SOHolder::CinematicEvent)
        .Field("SwitchCamera", &SOHolder::SwitchCamera)
        .Field("SkipCinematic", &SOHolder::SkipCinematic)
        .Field("EndAnimationSequencesEvent", &SOHolder::EndAnimationSequencesEvent)
        .Field("EndEntranceAnimationEvent", &SOHolder::EndEntranceAnimationEvent)
        .Field("SpriteDefault", &SOHolder::SpriteDefault)
        .Base<engine::Behaviour>();
    // Registering the three handlers makes them reachable by string, so a binding to one of them
    // will not show up in a search for C++ callers.
    reg.Register<CinematicController>("CinematicController")
        .Field("animator", &CinematicController::animator)
        .Field("cinematicCamera", &CinematicController::cinematicCamera)
        .Method("OnCinematicTriggered", &CinematicController::OnCinematicTriggered)
        .Method("OnSwitchCamera", &CinematicController::OnSwitchCamera)
        .Method("OnSkipButtonPressed", &CinematicController::OnSkipButtonPressed)
        .Base<engine::Behaviour>();
    // The two end channels have the same names as those on SOHolder but are registered separately,
    // so each component has its own references to fill.
    reg.Register<CinematicAnimations>("CinematicAnimations")
        .Field("EndAnimationSequencesEvent", &CinematicAnimations::EndAnimationSequencesEvent)
        .Field("EndEntranceAnimationEvent", &CinematicAnimations::EndEntranceAnimationEvent)
        .Method("OnEndAnimationSequence", &CinematicAnimations::OnEndAnimationSequence)
        .Method("OnEndEntranceAnimation", &CinematicAnimations::OnEndEntranceAnimation)
        .Base<engine::Behaviour>();
    // Strings such as GirlBirdayCake must match letter for letter wherever they are used, so keep
    // the spelling when editing either side.
    reg.Register<Episode4>("Episode4")
        .Field("Guest1", &Episode4::Guest1)
        .Field("Guest2", &Episode4::Guest2)
        .Field("Girl", &Episode4::Girl)
        .Field("Bully", &Episode4::Bully)
        .Method("TriggerGuestsIdle", &Episode4::TriggerGuestsIdle)
        .Method("TriggerGirlSurprise", &Episode4::TriggerGirlSurprise)
        .Method("GirlBirdayCake", &Episode4::GirlBirdayCake)
        .Method("StartBirdayCake", &Episode4::StartBirdayCake)
        .Method("StartWineBottle", &Episode4::StartWineBottle)
        .Base<engine::Behaviour>();
    reg.Register<Character>("Character")
        .Field("roundInfo", &Character::roundInfo)
        .Field("defaultTrigger", &Character::defaultTrigger)
        .Field("autoTriggerDialog", &Character::autoTriggerDialog)
        .Field("MenuFocus", &Character::MenuFocus)
        .Field("MenuDefocus", &Character::MenuDefocus)
        .Method("TriggerDialog", &Character::TriggerDialog)
        .Method("OnDialogDone", &Character::OnDialogDone)
        .Base<engine::Behaviour>();
    // OnTextWaiting is registered as a field despite its method-like name; Hide is the only method
    // here.
    reg.Register<Dialog>("Dialog")
        .Field("OnTextWaiting", &Dialog::OnTextWaiting)
        .Field("ContentDialog", &Dialog::ContentDialog)
        .Field("CanvasRectTransform", &Dialog::CanvasRectTransform)
        .Field("DialogRectTransfrom", &Dialog::DialogRectTransfrom)
        .Field("TailRectTransfrom", &Dialog::TailRectTransfrom)
        .Field("Content", &Dialog::Content)
        .Field("waitingIcon", &Dialog::waitingIcon)
        .Field("timeSpeed", &Dialog::timeSpeed)
        .Method("Hide", &Dialog::Hide)
        .Base<engine::Behaviour>();
    reg.Register<EpisodesScroller>("EpisodesScroller")
        .Field("roundInfo", &EpisodesScroller::roundInfo)
        .Field("gameData", &EpisodesScroller::gameData)
        .Field("dotGroup", &EpisodesScroller::dotGroup)
        .Field("dotItemTemplate", &EpisodesScroller::dotItemTemplate)
        .Field("activeDotColor", &EpisodesScroller::activeDotColor)
        .Field("inactiveDotColor", &EpisodesScroller::inactiveDotColor)
        .Field("scrollRect", &EpisodesScroller::scrollRect)
        .Field("speed", &EpisodesScroller::speed)
        .Method("UpdatePosition", &EpisodesScroller::UpdatePosition)
        .Base<engine::Behaviour>();

    // As a screen, this names MenuItem as its base instead of engine::Behaviour. MenuLevel does
    // the same, and PopupReplay names PopupItem.
    reg.Register<MenuCinematic>("MenuCinematic")
        .Field("gameData", &MenuCinematic::gameData)
        .Field("SkipButton", &MenuCinematic::SkipButton)
        .Field("SkipCinematicEvent", &MenuCinematic::SkipCinematicEvent)
        .Field("DelayTimeForShowingSkip", &MenuCinematic::DelayTimeForShowingSkip)
        .Method("OnSkipButtonPressed", &MenuCinematic::OnSkipButtonPressed)
        .Method("OnCinematicEnded", &MenuCinematic::OnCinematicEnded)
        .Base<MenuItem>();
    reg.Register<LevelItem>("LevelItem")
        .Field("roundInfo", &LevelItem::roundInfo)
        .Field("LockMask", &LevelItem::LockMask)
        .Field("Level", &LevelItem::Level)
        .Field("button", &LevelItem::button)
        .Field("gameData", &LevelItem::gameData)
        .Field("imgDraw", &LevelItem::imgDraw)
        .Field("activeColor", &LevelItem::activeColor)
        .Field("inactiveColor", &LevelItem::inactiveColor)
        .Field("topImg", &LevelItem::topImg)
        .Field("NextMark", &LevelItem::NextMark)
        .Method("OnButtonPressed", &LevelItem::OnButtonPressed)
        .Base<engine::Behaviour>();
    reg.Register<Episode>("Episode")
        .Field("Title", &Episode::Title)
        .Field("Banner", &Episode::Banner)
        .Field("Content", &Episode::Content)
        .Field("Item", &Episode::Item)
        .Field("roundInfo", &Episode::roundInfo)
        .Field("gameData", &Episode::gameData)
        .Base<engine::Behaviour>();
    // The save data goes by saveGameData here but by gameData on LevelItem and Episode, so a field
    // entry copied between them needs its name changed.
    reg.Register<MenuLevel>("MenuLevel")
        .Field("roundInfo", &MenuLevel::roundInfo)
        .Field("epsSroller", &MenuLevel::epsSroller)
        .Field("saveGameData", &MenuLevel::saveGameData)
        .Field("EpisodeTemplate", &MenuLevel::EpisodeTemplate)
        .Field("EpisodeParent", &MenuLevel::EpisodeParent)
        .Field("episodeBanner", &MenuLevel::episodeBanner)
        .Base<MenuItem>();
    // References and channels are registered, while per-showing state such as itemName, pointsInfo
    // and returnLevel is left to code. returnLevel therefore starts at its class default of -1,
    // which leaves the current level alone.
    reg.Register<PopupReplay>("PopupReplay")
        .Field("levelText", &PopupReplay::levelText)
        .Field("renderImage", &PopupReplay::renderImage)
        .Field("renderTexture", &PopupReplay::renderTexture)
        .Field("ActiveCameraRenderTexture", &PopupReplay::ActiveCameraRenderTexture)
        .Field("AutoDrawingEvent", &PopupReplay::AutoDrawingEvent)
        .Field("StopAutoDrawingEvent", &PopupReplay::StopAutoDrawingEvent)
        .Field("EraseEvent", &PopupReplay::EraseEvent)
        .Field("roundInfo", &PopupReplay::roundInfo)
        .Field("gameData", &PopupReplay::gameData)
        .Field("ShareEvent", &PopupReplay::ShareEvent)
        .Method("OnReplay", &PopupReplay::OnReplay)
        .Method("OnShareButtonPressed", &PopupReplay::OnShareButtonPressed)
        .Base<PopupItem>();
}

// Paths are built from root: with root "src", the menu templates come from
// src/content/story/menus.
void AddStoryContent(engine::Application& app, const std::filesystem::path& root) {
    const auto story = root / "content" / "story";
    app.engine().scenes().AddTemplateFolder((story / "menus").string());
    app.engine().assets().AddFolder((story / "assets").string());
    // The scene pictures lie outside the story folder, under content/art, and are added through a
    // static call instead of this application's engine.
    engine::GfxAssets::AddTextureFolder((root / "content" / "art" / "scenes").string());
}

void CreateStoryHolder() {
    // The check makes repeated calls harmless: a second call finds the instance and creates
    // nothing. The holder's Awake also installs the popup hook for the progress code if none is
    // set, so unlock announcements rely on this having run.
    if (!SOHolder::Instance()) engine::Template::InstantiateNamed("SOHolder");
}

}  // namespace Marrowick
