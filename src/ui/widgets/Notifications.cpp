/*
 * Both banners put the text in first and then set a trigger on their animator. Awake looks for an
 * Animator on the same object only when none was assigned, and a missing label or animator is
 * skipped without stopping the other half.
 */
#include "ui/widgets/Notifications.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIGraphics.h"

namespace Marrowick {

void Notification::Awake() {
    if (notificationText) notificationText->SetText("");
    if (!animator) animator = gameObject()->GetComponent<engine::Animator>();
}

void Notification::ShowNotification(std::string text) {
    if (notificationText) notificationText->SetText(std::move(text));
    if (animator) animator->SetTrigger("show");
}

void UIMessageNotify::Awake() {
    if (!animator) animator = gameObject()->GetComponent<engine::Animator>();
}

void UIMessageNotify::OnMessageNotify(std::string message) {
    if (content) content->SetText(std::move(message));
    if (animator) animator->SetTrigger("Show");
}

}  // namespace Marrowick
