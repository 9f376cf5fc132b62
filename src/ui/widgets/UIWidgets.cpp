/*
 * Fills the shared ComponentRegistry with one entry per widget type: a chain that names the type,
 * gives engine::Behaviour as its base and binds strings to member pointers for fields and methods.
 * The strings are separate from the C++ names, so renaming a member leaves its registered name as
 * it was. A member left out of its chain, such as the ticker's running count, is not reachable by
 * name through this registration.
 */
#include "ui/widgets/UIWidgets.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/gfx/GfxAssets.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/Widgets.h"
#include "ui/widgets/AnimationButton.h"
#include "ui/widgets/AnimationHelpers.h"
#include "ui/widgets/Buttons.h"
#include "ui/widgets/DisplayFont.h"
#include "ui/widgets/FitTextWidth.h"
#include "ui/widgets/Notifications.h"
#include "ui/widgets/ProgressBar.h"
#include "ui/widgets/Ticker.h"

namespace Marrowick {

void RegisterUIWidgets() {
    auto& reg = engine::ComponentRegistry::Instance();
    // Timer and animator may stay empty: Awake then looks for a Text among the children and an
    // Animator on the object itself. ResultEvent has no such fallback; without it the count ends
    // with no raise. countdown and currentTicker are not registered, and OnEnable sets both anew.
    reg.Register<Ticker>("Ticker")
        .Base<engine::Behaviour>()
        .Field("ResultEvent", &Ticker::ResultEvent)
        .Field("Timer", &Ticker::Timer)
        .Field("animator", &Ticker::animator)
        .Method("SetSuspended", &Ticker::SetSuspended);
    reg.Register<AnimationButton>("AnimationButton")
        .Base<engine::Behaviour>()
        .Field("OnLongPressedEvent", &AnimationButton::OnLongPressedEvent)
        .Field("longPressedTimer", &AnimationButton::longPressedTimer)
        .Field("button", &AnimationButton::button)
        .Field("animator", &AnimationButton::animator)
        .Field("clickEvent", &AnimationButton::clickEvent);
    reg.Register<AnimationEventDelegate>("AnimationEventDelegate")
        .Base<engine::Behaviour>()
        .Method("OnEndAnimationCall", &AnimationEventDelegate::OnEndAnimationCall);
    reg.Register<PlayStateWhenShown>("PlayStateWhenShown")
        .Base<engine::Behaviour>()
        .Field("triggerValue", &PlayStateWhenShown::triggerValue)
        .Field("animator", &PlayStateWhenShown::animator);
    reg.Register<AutoTriggerAnimation>("AutoTriggerAnimation")
        .Base<engine::Behaviour>()
        .Field("DelayTime", &AutoTriggerAnimation::DelayTime)
        .Field("nextTriggerTime", &AutoTriggerAnimation::nextTriggerTime)
        .Field("triggerValue", &AutoTriggerAnimation::triggerValue)
        .Field("animator", &AutoTriggerAnimation::animator);
    reg.Register<CustomizeButton>("CustomizeButton")
        .Base<engine::Behaviour>()
        .Field("CustomButton", &CustomizeButton::CustomButton)
        .Field("ButtonIcon", &CustomizeButton::ButtonIcon)
        .Field("forceNativeSize", &CustomizeButton::forceNativeSize)
        .Field("statusIcon", &CustomizeButton::statusIcon)
        .Field("statusColor", &CustomizeButton::statusColor)
        .Field("enable", &CustomizeButton::enable)
        .Method("SetEnable", &CustomizeButton::SetEnable)
        .Method("OnPressed", &CustomizeButton::OnPressed);
    // Writing currentPercent or MaxWidth by name changes only the value; UpdateProgress is what
    // resizes the rectangles, and SetProgress clamps and then calls it. While ContaintTransform is
    // set, UpdateProgress overwrites MaxWidth with that rectangle's width, so a registered
    // MaxWidth counts only without it.
    reg.Register<ProgressBar>("ProgressBar")
        .Base<engine::Behaviour>()
        .Field("MaxWidth", &ProgressBar::MaxWidth)
        .Field("Mask", &ProgressBar::Mask)
        .Field("currentPercent", &ProgressBar::currentPercent)
        .Field("ContaintTransform", &ProgressBar::ContaintTransform)
        .Field("progressTransform", &ProgressBar::progressTransform)
        .Method("SetProgress", &ProgressBar::SetProgress)
        .Method("UpdateProgress", &ProgressBar::UpdateProgress);
    reg.Register<RateStar>("RateStar")
        .Base<engine::Behaviour>()
        .Field("pos", &RateStar::pos)
        .Field("rateStarEvent", &RateStar::rateStarEvent)
        .Field("activeColor", &RateStar::activeColor)
        .Field("inActiveColor", &RateStar::inActiveColor)
        .Field("img", &RateStar::img)
        .Method("OnClickMe", &RateStar::OnClickMe)
        .Method("OnAnotherRate", &RateStar::OnAnotherRate);
    reg.Register<TabButton>("TabButton")
        .Base<engine::Behaviour>()
        .Field("ButtonBG", &TabButton::ButtonBG)
        .Field("Content", &TabButton::Content)
        .Field("StatusSprites", &TabButton::StatusSprites)
        .Field("StatusTextColors", &TabButton::StatusTextColors)
        .Field("button", &TabButton::button)
        .Method("SetActive", &TabButton::SetActive);
    // ShowNotification sets the trigger "show", while UIMessageNotify below sets "Show", so each
    // needs an animator whose trigger is spelled its way.
    reg.Register<Notification>("Notification")
        .Base<engine::Behaviour>()
        .Field("notificationText", &Notification::notificationText)
        .Field("animator", &Notification::animator)
        .Method("ShowNotification", &Notification::ShowNotification);
    // The label field is called content here and notificationText in the entry above, so field
    // data for one banner does not fit the other.
    reg.Register<UIMessageNotify>("UIMessageNotify")
        .Base<engine::Behaviour>()
        .Field("content", &UIMessageNotify::content)
        .Field("animator", &UIMessageNotify::animator)
        .Method("OnMessageNotify", &UIMessageNotify::OnMessageNotify);
    reg.Register<ParticlesWhenShown>("ParticlesWhenShown")
        .Base<engine::Behaviour>()
        .Field("particles", &ParticlesWhenShown::particles);
    // Unlike PlayStateWhenShown and AutoTriggerAnimation, this entry has no animator field, only
    // the trigger value.
    reg.Register<PlayDefaultAnim>("PlayDefaultAnim")
        .Base<engine::Behaviour>()
        .Field("triggerValue", &PlayDefaultAnim::triggerValue);
    reg.Register<SaveButtonOffer>("SaveButtonOffer")
        .Base<engine::Behaviour>()
        .Field("objSave", &SaveButtonOffer::objSave)
        .Field("objSavePlus", &SaveButtonOffer::objSavePlus);
    reg.Register<DestroyScript>("DestroyScript").Base<engine::Behaviour>().Method("DestroySelf", &DestroyScript::DestroySelf);
    reg.Register<ButtonPressedSprite>("ButtonPressedSprite")
        .Base<engine::Behaviour>()
        .Field("button", &ButtonPressedSprite::button)
        .Field("image", &ButtonPressedSprite::image)
        .Field("pressedSprite", &ButtonPressedSprite::pressedSprite)
        .Field("content", &ButtonPressedSprite::content)
        .Field("pressedOffset", &ButtonPressedSprite::pressedOffset);
    // fontName is read again only when the label's font is no longer the one applied, so a later
    // write has no effect until then. After a failed lookup missing_ stops further tries for this
    // component.
    reg.Register<DisplayFont>("DisplayFont")
        .Base<engine::Behaviour>()
        .Field("fontName", &DisplayFont::fontName)
        .Field("text", &DisplayFont::text);
    // A maxFontSize of 0 or less is replaced in Awake by the label's own size. Fit compares only
    // text, font and width, so a later change to either size shows once one of those changes or
    // Refit is called.
    reg.Register<FitTextWidth>("FitTextWidth")
        .Base<engine::Behaviour>()
        .Field("text", &FitTextWidth::text)
        .Field("maxFontSize", &FitTextWidth::maxFontSize)
        .Field("minFontSize", &FitTextWidth::minFontSize)
        .Method("Refit", &FitTextWidth::Refit);
}

}  // namespace Marrowick
