// The video button is offered exactly while a video is ready, and greys out otherwise.
#include "AdsFixture.h"
#include "ads/RewardedVideoButton.h"
#include "engine/gfx/Material.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/Widgets.h"

using namespace adstest;
using Marrowick::RewardedVideoButton;

namespace {

// Adds a button wired to the fixture's mediation. Start comes before MakeButton in the test, so
// the button is enabled with the SDK running but no video loaded yet.
class RewardedVideoButtonTest : public MediationTest {
protected:
    void MakeButton() {
        auto* b = engine::GameObject::Create("VideoButton");
        image = b->AddComponent<engine::UIImage>();
        button = b->AddComponent<engine::Button>();
        // Kept inactive while it is put together, so that the component is first enabled with its
        // button, images and callbacks in place.
        b->SetActive(false);
        video = b->AddComponent<RewardedVideoButton>();
        video->button = button;
        video->grayScaleImages = {image};
        video->RegisterCallbacks([this](bool ok) { results.push_back(ok); }, [this] { ++closes; });
        b->SetActive(true);
    }
    // -1 means there is no material, which neither the grey value 1 nor the coloured value 0 can
    // be mistaken for.
    float Grey() const { return video->sharedMaterial ? video->sharedMaterial->GetFloat("_GreyScaleValue") : -1; }

    engine::UIImage* image = nullptr;
    engine::Button* button = nullptr;
    RewardedVideoButton* video = nullptr;
    std::vector<bool> results;
    int closes = 0;
};

}  // namespace

TEST_F(RewardedVideoButtonTest, OfferedOnlyWhileAVideoIsReady) {
    Start(0);
    MakeButton();
    ASSERT_TRUE(video->sharedMaterial);
    EXPECT_EQ(image->material, video->sharedMaterial) << "the listed images share one copy";
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(Grey(), 1.0f);

    Loaded();
    EXPECT_TRUE(button->interactable) << "the button hears the video arrive";
    EXPECT_EQ(Grey(), 0.0f);

    ads->L().rewardedExpired(UNIT);
    // The first frame handles the expiry; the second lets the button see it whatever the order of
    // updates.
    Frames(2);
    EXPECT_FALSE(button->interactable) << "an expired video is no longer offered";
    EXPECT_EQ(Grey(), 1.0f);

    Loaded();
    button->Press();
    EXPECT_EQ(ads->Count("show unit-1"), 1);
    Frames(1);
    EXPECT_FALSE(button->interactable) << "the video is on screen: nothing to offer until the next one";
    ads->L().rewardedReceived(UNIT, "coins", 1);
    ads->L().rewardedClosed(UNIT);
    Seconds(0.5);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(closes, 1);

    // The next video has been requested but not delivered, so the press must not reach the SDK and
    // the number of shows stays at 1.
    button->Press();  // not offered: no show
    EXPECT_EQ(ads->Count("show unit-1"), 1);

    const size_t registered = mediation->LoadedCallbackCount();
    video->gameObject()->SetActive(false);
    EXPECT_EQ(mediation->LoadedCallbackCount(), registered - 1) << "disabled: its ready handler is removed";
    // This video arrives while the button is not registered and so goes unheard. No frame runs
    // after the activation below either, so the button must ask for readiness as it is enabled.
    Loaded();
    video->gameObject()->SetActive(true);
    EXPECT_TRUE(button->interactable) << "enabled with a video ready";
}
