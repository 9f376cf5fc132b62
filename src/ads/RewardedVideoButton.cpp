/*
 * Offers a rewarded video through a button and shows in grey when there is none. The loaded
 * callback from MopubMediation turns the offer on, LateUpdate turns it off, and both go through
 * SetOffered, so the button state and the grey effect change together. The button's interactable
 * flag is the one record of the offer.
 */
#include "ads/RewardedVideoButton.h"

#include "ads/MopubMediation.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Shader.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/Widgets.h"
#include "ui/MenuItem.h"

namespace Marrowick {

void RewardedVideoButton::Awake() {
    if (!button) button = gameObject()->GetComponent<engine::Button>();
    if (button) button->onClick.AddListener([this] { OnButtonClick(); }, this);
    if (!grayScaleImages.empty()) {
        if (!grayscaleMaterial) grayscaleMaterial = engine::Material::Create(engine::ShaderNames::GreyScale);
        // One clone serves all the images: a single SetFloat recolours the group, and the original
        // material keeps its value.
        sharedMaterial = grayscaleMaterial->Clone();
        for (engine::UIImage* img : grayScaleImages)
            if (img) img->material = sharedMaterial;
    }
}

void RewardedVideoButton::OnEnable() {
    if (MopubMediation* ads = MopubMediation::Instance()) {
        engine::Ref<RewardedVideoButton> self(this);
        ads->RegisterRewardedLoadedCallback(this, [self] {
            if (self) self->OnRewardedReady();
        });
    }
    // A video loaded earlier triggers no new callback, so the present state is read here.
    SetOffered(MopubMediation::Instance() && MopubMediation::Instance()->IsRewardedVideoReady());
}

void RewardedVideoButton::OnDisable() {
    if (MopubMediation* ads = MopubMediation::Instance()) ads->UnRegisterRewardedLoadedCallback(this);
}

void RewardedVideoButton::LateUpdate() {
    // The kept video went elsewhere or expired: no longer offered.
    if (IsOffered() && !(MopubMediation::Instance() && MopubMediation::Instance()->IsRewardedVideoReady()))
        SetOffered(false);
}

bool RewardedVideoButton::IsOffered() const { return button && button->interactable; }

void RewardedVideoButton::SetOffered(bool offered) {
    if (button) button->SetInteractable(offered);
    UpdateGrayScaleGroup();
}

void RewardedVideoButton::UpdateGrayScaleGroup() {
    // Without a button IsOffered is false, and the images stay grey.
    if (sharedMaterial) sharedMaterial->SetFloat("_GreyScaleValue", IsOffered() ? 0.0f : 1.0f);
}

void RewardedVideoButton::OnButtonClick() {
    if (!IsOffered()) return;
    PlayUISound(SoundIDs::SFX_ACCEPT);
    // The callbacks are passed as copies, so they remain for the next click.
    if (MopubMediation* ads = MopubMediation::Instance()) ads->ShowRewardedVideo(rewardedCallback, closeCallback);
}

void RewardedVideoButton::OnRewardedReady() { SetOffered(true); }

void RewardedVideoButton::RegisterCallbacks(std::function<void(bool)> rewarded, std::function<void()> closed) {
    rewardedCallback = std::move(rewarded);
    closeCallback = std::move(closed);
}

}  // namespace Marrowick
