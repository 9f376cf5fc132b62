/*
 * Ties the component classes of the level screens to the string names by which templates and
 * scenes refer to them. One function goes through the types in a row: it gives a type its name and
 * base, then pairs strings with member pointers, for fields that data can fill in and methods that
 * can be called by name. It creates no component and calls none of these methods itself. Which
 * event reaches which handler is decided by the data, so the strings are a contract with it.
 */
#include "levels/LevelTypes.h"

#include "drawing/ColorPicker.h"
#include "drawing/DrawingData.h"
#include "drawing/DrawingModule.h"
#include "drawing/ImageCapturing.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/core/Registry.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/GfxAssets.h"
#include "engine/gfx/Renderers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/Widgets.h"
#include "progress/RoundInfo.h"
#include "progress/SaveGameData.h"
#include "progress/ShopData.h"
#include "levels/AutoColoringItem.h"
#include "levels/story/Dialog.h"
#include "levels/InGameMenus.h"
#include "levels/LevelSpawner.h"
#include "levels/ResultMenu.h"
#include "levels/Tutorial.h"

namespace Marrowick {

// The compiler checks the member pointers but not the strings. Renaming a C++ member breaks the
// build here, while changing a string still compiles and leaves data written with the old name
// unmatched. A type has to be registered before something is built from data that names it.
void RegisterLevelTypes() {
    auto& reg = engine::ComponentRegistry::Instance();

    // The base given is Behaviour, although the C++ class derives from the singleton component
    // template. The wiring and a few commands are exposed; running state such as currentLevel,
    // templateCache and activeLevelIndex stays out, and so do the calls that take a callback.
    // LoadLevel expects a level number counted from 1.
    reg.Register<LevelSpawner>("LevelSpawner")
        .Base<engine::Behaviour>()
        .Field("CinematicEvent", &LevelSpawner::CinematicEvent)
        .Field("roundInfo", &LevelSpawner::roundInfo)
        .Field("gameData", &LevelSpawner::gameData)
        .Field("LevelMissingEvent", &LevelSpawner::LevelMissingEvent)
        .Field("EndEntranceAnimationEvent", &LevelSpawner::EndEntranceAnimationEvent)
        .Method("LoadLevel", &LevelSpawner::LoadLevel)
        .Method("UnloadLevel", &LevelSpawner::UnloadLevel)
        .Method("ClearTemplateCache", &LevelSpawner::ClearTemplateCache)
        .Method("PreloadScene", &LevelSpawner::PreloadScene);
    // OnLevelMissing is reachable by name so that data can hook it to LevelSpawner's
    // LevelMissingEvent; the two are not connected here.
    reg.Register<GameHandler>("GameHandler")
        .Base<engine::Behaviour>()
        .Field("SwitchCamera", &GameHandler::SwitchCamera)
        .Field("WinEvent", &GameHandler::WinEvent)
        .Field("gameData", &GameHandler::gameData)
        .Field("roundInfo", &GameHandler::roundInfo)
        .Method("OnResultRaise", &GameHandler::OnResultRaise)
        .Method("OnEndAnimationSequence", &GameHandler::OnEndAnimationSequence)
        .Method("OnLevelMissing", &GameHandler::OnLevelMissing);
    // CinematicEvent is also a field of LevelSpawner, and SwitchCamera one of GameHandler. Equal
    // names do not join them: components share a channel when the data gives them the same one.
    reg.Register<InGameCanvasHandler>("InGameCanvasHandler")
        .Base<engine::Behaviour>()
        .Field("CanvasIG", &InGameCanvasHandler::CanvasIG)
        .Field("IGAnimator", &InGameCanvasHandler::IGAnimator)
        .Field("CinematicEvent", &InGameCanvasHandler::CinematicEvent)
        .Field("SwitchCamera", &InGameCanvasHandler::SwitchCamera)
        .Field("EndProgressEvent", &InGameCanvasHandler::EndProgressEvent)
        .Field("finalItem", &InGameCanvasHandler::finalItem)
        .Field("roundInfo", &InGameCanvasHandler::roundInfo)
        .Method("OnResultRaise", &InGameCanvasHandler::OnResultRaise)
        .Method("ShowAnimation", &InGameCanvasHandler::ShowAnimation)
        .Method("OnEndAnimation", &InGameCanvasHandler::OnEndAnimation)
        .Method("OnEndEntranceAnimation", &InGameCanvasHandler::OnEndEntranceAnimation);
    // InGameMenu, MenuDraw and ResultMenu give MenuItem as their base, the type in which UIManager
    // hands out the current menu. The other types registered here give Behaviour.
    reg.Register<InGameMenu>("InGameMenu")
        .Base<MenuItem>()
        .Field("EraseEvent", &InGameMenu::EraseEvent)
        .Field("gameData", &InGameMenu::gameData)
        .Field("roundInfo", &InGameMenu::roundInfo)
        .Method("OnDrawButtonPressed", &InGameMenu::OnDrawButtonPressed);
    // The name OnBackButtonPressed is served by a lambda that calls OnBackPressed, so the C++
    // method can be renamed without touching the name that data uses. The std::function around it
    // spells out the MenuDraw& parameter for MethodFn.
    reg.Register<MenuDraw>("MenuDraw")
        .Base<MenuItem>()
        .Field("ActiveDrawModule", &MenuDraw::ActiveDrawModule)
        .Field("DeactiveDrawModule", &MenuDraw::DeactiveDrawModule)
        .Field("EraseButtonEvent", &MenuDraw::EraseButtonEvent)
        .Field("LevelInfo", &MenuDraw::LevelInfo)
        .Field("InfoContent", &MenuDraw::InfoContent)
        .Field("roundInfo", &MenuDraw::roundInfo)
        .Field("HintButton", &MenuDraw::HintButton)
        .Field("BackButton", &MenuDraw::BackButton)
        .Field("EraseButton", &MenuDraw::EraseButton)
        .Field("SaveButton", &MenuDraw::SaveButton)
        .Field("Countdown", &MenuDraw::Countdown)
        .Method("UpdateContent", &MenuDraw::UpdateContent)
        .Method("OnRewardVideoLoaded", &MenuDraw::OnRewardVideoLoaded)
        .Method("OnEraseButtonPressed", &MenuDraw::OnEraseButtonPressed)
        .Method("OnHintButtonPressed", &MenuDraw::OnHintButtonPressed)
        .Method("OnCorrectGuess", &MenuDraw::OnCorrectGuess)
        .Method("OnWin", &MenuDraw::OnWin)
        .MethodFn("OnBackButtonPressed", std::function<void(MenuDraw&)>([](MenuDraw& m) { m.OnBackPressed(); }));
    // OnResultRaise is registered for GameHandler, InGameCanvasHandler and HUD. These are three
    // separate handlers, so changing one leaves the other two as they are.
    reg.Register<HUD>("HUD")
        .Base<engine::Behaviour>()
        .Field("MainHUD", &HUD::MainHUD)
        .Field("InGameHUD", &HUD::InGameHUD)
        .Method("OnPushMenuEvent", &HUD::OnPushMenuEvent)
        .Method("OnResultRaise", &HUD::OnResultRaise)
        .Method("OnSettingButtonPressed", &HUD::OnSettingButtonPressed)
        .Method("OnPlusButtonPressed", &HUD::OnPlusButtonPressed)
        .Method("OnPauseButtonPressed", &HUD::OnPauseButtonPressed);
    // Two fields and no method: data can fill this component in, but gets no handler of its own to
    // call by name.
    reg.Register<LevelHUD>("LevelHUD")
        .Base<engine::Behaviour>()
        .Field("Level", &LevelHUD::Level)
        .Field("roundInfo", &LevelHUD::roundInfo);

    // The spellings imgAvata and OnLoginFBSucess are part of the names data refers to, so they
    // have to change in both places or in neither. OtherTitle_01 and OtherTitle_02 are two fields
    // rather than a list; a third title would need a member and a line of its own.
    reg.Register<ResultMenu>("ResultMenu")
        .Base<MenuItem>()
        .Field("roundInfo", &ResultMenu::roundInfo)
        .Field("gameData", &ResultMenu::gameData)
        .Field("shopData", &ResultMenu::shopData)
        .Field("bigImage", &ResultMenu::bigImage)
        .Field("smallImage", &ResultMenu::smallImage)
        .Field("renderTexture", &ResultMenu::renderTexture)
        .Field("ResultPhrase", &ResultMenu::ResultPhrase)
        .Field("ResultDialog", &ResultMenu::ResultDialog)
        .Field("picture", &ResultMenu::picture)
        .Field("ShareEvent", &ResultMenu::ShareEvent)
        .Field("rateEvent", &ResultMenu::rateEvent)
        .Field("objShare", &ResultMenu::objShare)
        .Field("objSave", &ResultMenu::objSave)
        .Field("fbLoginEvent", &ResultMenu::fbLoginEvent)
        .Field("OtherDrawingEvent", &ResultMenu::OtherDrawingEvent)
        .Field("WatchOtherAnimator", &ResultMenu::WatchOtherAnimator)
        .Field("completedParticle", &ResultMenu::completedParticle)
        .Field("ActiveCameraRenderTexture", &ResultMenu::ActiveCameraRenderTexture)
        .Field("DeactiveDrawingModule", &ResultMenu::DeactiveDrawingModule)
        .Field("OtherTitle_01", &ResultMenu::OtherTitle_01)
        .Field("OtherTitle_02", &ResultMenu::OtherTitle_02)
        .Field("crossPromoButton", &ResultMenu::crossPromoButton)
        .Field("UnlockedCount", &ResultMenu::UnlockedCount)
        .Field("otherImage", &ResultMenu::otherImage)
        .Field("otherTexture", &ResultMenu::otherTexture)
        .Field("palette", &ResultMenu::palette)
        .Field("imgBg", &ResultMenu::imgBg)
        .Field("imgHead", &ResultMenu::imgHead)
        .Field("imgAvata", &ResultMenu::imgAvata)
        .Field("objMoney", &ResultMenu::objMoney)
        .Field("badge", &ResultMenu::badge)
        .Field("cardColor", &ResultMenu::cardColor)
        .Field("headSprite", &ResultMenu::headSprite)
        .Field("avatarSprite", &ResultMenu::avatarSprite)
        .Method("OnHomeButtonPressed", &ResultMenu::OnHomeButtonPressed)
        .Method("OnNextButtonPressed", &ResultMenu::OnNextButtonPressed)
        .Method("OnReplayButtonPressed", &ResultMenu::OnReplayButtonPressed)
        .Method("OnShareButtonPressed", &ResultMenu::OnShareButtonPressed)
        .Method("OnSaveProcess", &ResultMenu::OnSaveProcess)
        .Method("OnLoginFBSucess", &ResultMenu::OnLoginFBSucess)
        .Method("OnWatchNowButtonPressed", &ResultMenu::OnWatchNowButtonPressed)
        .Method("OnHideOtherDrawingPressed", &ResultMenu::OnHideOtherDrawingPressed);
    reg.Register<Replay>("Replay")
        .Base<engine::Behaviour>()
        .Field("objRec", &Replay::objRec)
        .Field("objReplayButton", &Replay::objReplayButton);
    reg.Register<AutoColoringItem>("AutoColoringItem")
        .Base<engine::Behaviour>()
        .Field("itemName", &AutoColoringItem::itemName)
        .Field("imageLayers", &AutoColoringItem::imageLayers)
        .Field("spriteLayers", &AutoColoringItem::spriteLayers)
        .Field("roundInfo", &AutoColoringItem::roundInfo)
        .Field("shopData", &AutoColoringItem::shopData)
        .Field("hideUntilColored", &AutoColoringItem::hideUntilColored);

    reg.Register<Tutorial>("Tutorial")
        .Base<engine::Behaviour>()
        .Field("roundInfo", &Tutorial::roundInfo)
        .Field("TutorialTemplates", &Tutorial::TutorialTemplates)
        .Method("OnStartNextStep", &Tutorial::OnStartNextStep)
        .Method("OnMenuFocus", &Tutorial::OnMenuFocus)
        .Method("MoveBackward", &Tutorial::MoveBackward)
        .Method("StartAt", &Tutorial::StartAt);
    // The way from NextEvent to a step handler such as Tutorial's OnStartNextStep is not made
    // here; it is left to the data that fills in the field.
    reg.Register<TutorialTouch>("TutorialTouch").Base<engine::Behaviour>().Field("NextEvent", &TutorialTouch::NextEvent);
    // Dialog and Character are the story's (levels/story, registered by RegisterStoryTypes).
}

}  // namespace Marrowick
