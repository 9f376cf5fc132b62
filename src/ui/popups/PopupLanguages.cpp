/*
 * Builds the language buttons and carries out the switch when one is pressed. Awake makes the
 * buttons, Start and later OnEnable calls mark the current language, and a press starts a chain:
 * fade in, load the language, wait for the UI to be idle, close this popup, rebuild the screens,
 * fade out. The steps are linked by callbacks that may outlive the popup, so they hold it through
 * a Ref and test it before use. switching_ blocks further presses until the chain clears it.
 */
#include "ui/popups/PopupLanguages.h"

#include <filesystem>
#include <random>

#include "core/Logger.h"
#include "core/OfflineData.h"
#include "core/Utils.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/gfx/Texture.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/Widgets.h"
#include "core/GameSettings.h"
#include "progress/RoundInfo.h"
#include "core/HapticFeedback.h"
#include "sdk/services/os/NativeOS.h"
#include "services/CrossPromo.h"
#include "services/TrackingManager.h"
#include "ui/LanguageData.h"
#include "ui/Localization.h"
#include "ui/SoundSystem.h"
#include "ui/Transition.h"
#include "ui/UIManager.h"
#include "ui/widgets/Buttons.h"
#include "ui/popups/PopupHelpers.h"

namespace Marrowick {
using Quillfen::Utilities::Logger;
using Quillfen::Utilities::OfflineData;
using namespace PopupHelpers;

namespace {
// The language switch: a short fade each way, the screens rebuilt while it is dark.
constexpr float kLanguageFade = 0.25f;
}  // namespace

void PopupLanguages::Awake() {
    PopupItem::Awake();
    // Builds the list once; a repeated call, or missing language data, leaves it as it is.
    if (!buttons.empty() || !languageData) return;
    for (const LanguageInfo& info : languageData->infos) {
        engine::GameObject* b = engine::Template::InstantiateNamed(LanguagePref, Content.Get());
        if (!b) {
            Logger::Error("cannot create the language button " + LanguagePref, UIManager::TAG);
            continue;
        }
        b->SetName("Lang_" + info.Name);
        // The flag and the name sit on the button or on its face ("Content").
        auto part = [b](const char* name) {
            engine::Transform* t = b->transform()->Find(name);
            return t ? t : b->transform()->Find(std::string("Content/") + name);
        };
        if (auto* flag = part("Flag"))
            if (auto* img = flag->gameObject()->GetComponent<engine::UIImage>()) img->SetSprite(info.sprite);
        // Both looks of a two-state button show the language's flag.
        if (auto* two = b->GetComponent<CustomizeButton>()) two->statusIcon = {info.sprite, info.sprite};
        if (auto* label = part("Label"))
            if (auto* text = label->gameObject()->GetComponent<engine::Text>()) text->SetText(info.displayName);
        if (auto* button = b->GetComponent<engine::Button>()) {
            engine::Ref<engine::GameObject> self(b);
            engine::Ref<PopupLanguages> popup(this);
            // Both objects are held as Refs and tested at the press, since the listener must not
            // touch either one after it is gone.
            button->onClick.AddListener([self, popup] {
                if (self && popup) popup->OnButtonClick(self.Get());
            });
        }
        buttons.emplace_back(b);
    }
}

void PopupLanguages::Start() {
    PopupItem::Start();
    isStarted = true;
    RefreshButtons();
}

void PopupLanguages::OnEnable() {
    // An enable that comes before Start does nothing here, because Start makes the first refresh
    // itself. Later ones pick up a language changed in the meantime.
    if (isStarted) RefreshButtons();
}

void PopupLanguages::RefreshButtons() {
    Localization* loc = Localization::Instance();
    const std::string current = loc ? loc->CurrentLanguage() : "";
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i] || !languageData || i >= languageData->infos.size()) continue;
        const bool on = languageData->infos[i].Name == current;
        // The chosen language shows its highlight; the others their plain look.
        if (auto* sel = buttons[i]->transform()->Find("Selected")) sel->gameObject()->SetActive(on);
        if (auto* two = buttons[i]->GetComponent<CustomizeButton>()) two->SetEnable(on);
        // OnButtonClick compares with this to ignore a press on the language already in use.
        if (on) activeIndex = static_cast<int>(i);
    }
}

void PopupLanguages::OnButtonClick(engine::GameObject* button) {
    PlayUISound(SoundIDs::SFX_ACCEPT);
    // Stays -1 when the pressed object is not in the list, which ends the call below.
    int index = -1;
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].Get() == button) index = static_cast<int>(i);
    // The sound has played by now, so an ignored press is still heard.
    if (index < 0 || index == activeIndex || switching_ || !languageData) return;
    if (static_cast<size_t>(index) >= languageData->infos.size()) return;
    activeIndex = index;
    switching_ = true;
    // Copied as a string because the steps that use it can run after this method has returned,
    // when the popup may be gone.
    const std::string code = languageData->infos[static_cast<size_t>(index)].Name;
    engine::Ref<PopupLanguages> self(this);
    // Ends the switch, both on the normal path and on the early exits. The fade out does not
    // depend on the popup still existing.
    auto finish = [self] {
        if (self) self->switching_ = false;
        if (Transition* t = Transition::Instance()) t->TriggerTransitionOut({}, kLanguageFade);
    };
    // Each step waits for the screens to be still instead of asking while they move: a
    // dropped request would leave the fade up and the buttons dead.
    auto afterFade = [self, code, finish] {
        Localization* loc = Localization::Instance();
        if (!loc || !UI()) return finish();
        loc->LoadLanguage(code, false, [self, finish] {
            UIManager* ui = UI();
            if (!ui) return finish();
            ui->WhenIdle([self, finish] {
                UIManager* ui = UI();
                if (!ui) return finish();
                // The second half of the switch, kept as a callback because it runs either after
                // the popup has been popped or at once. ResetAllUI is given finish, so the fade
                // lifts only when it calls back.
                auto reset = [finish] {
                    if (UIManager* ui = UI()) ui->WhenIdle([finish] { UI()->ResetAllUI(finish, true); });
                    else finish();
                };
                // The popup may have been closed already.
                if (self && ui->GetTopPopup() == self.Get()) ui->PopPopup(false, reset);
                else reset();
            });
        });
    };
    // Without a Transition the same steps start at once, just without the fade.
    if (Transition* t = Transition::Instance()) t->TriggerTransitionIn(afterFade, kLanguageFade);
    else afterFade();
}

}  // namespace Marrowick
