/*
 * Makes four advertising components known to the engine's component registry, so that they can be
 * looked up by name. RegisterAdsTypes is one chain of calls per component: it ties each quoted
 * name to a member pointer and ends by naming engine::Behaviour as the base.
 */
#include "ads/AdsTypes.h"

#include "ads/FiveSDKManager.h"
#include "ads/MopubMediation.h"
#include "ads/QuillfenTenjin.h"
#include "ads/RewardedVideoButton.h"
#include "engine/core/Registry.h"
#include "engine/gfx/GfxAssets.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/Widgets.h"

namespace Marrowick {

void RegisterAdsTypes() {
    auto& reg = engine::ComponentRegistry::Instance();
    // The quoted names are independent of the C++ identifiers: a renamed member still compiles
    // with its old string, and data that uses the string goes on working.
    reg.Register<MopubMediation>("MopubMediation")
        .Field("androidRVAdUnit", &MopubMediation::androidRVAdUnit)
        .Field("LoadingEvent", &MopubMediation::LoadingEvent)
        .Base<engine::Behaviour>();
    reg.Register<RewardedVideoButton>("RewardedVideoButton")
        .Field("button", &RewardedVideoButton::button)
        .Field("grayscaleMaterial", &RewardedVideoButton::grayscaleMaterial)
        .Field("grayScaleImages", &RewardedVideoButton::grayScaleImages)
        .Method("OnButtonClick", &RewardedVideoButton::OnButtonClick)
        .Base<engine::Behaviour>();
    reg.Register<FiveSDKManager>("FiveSDKManager")
        .Field("testMode", &FiveSDKManager::testMode)
        .Field("adConfig", &FiveSDKManager::adConfig)
        .Base<engine::Behaviour>();
    // Registers no fields, as the key comes from the build.
    reg.Register<QuillfenTenjin>("QuillfenTenjin").Base<engine::Behaviour>();
}

}  // namespace Marrowick
