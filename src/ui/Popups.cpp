/*
 * Holds the behaviour of the smaller popups, from settings and language choice to pause and
 * sharing. Language change and the way from pause to level select are chains of callbacks: fade to
 * dark, wait until the manager is idle, change screens, fade back. Each branch of such a chain has
 * to end in the step that lifts the fade. The settings popup also feeds two of its buttons into
 * MorseEntry, and the share popup writes a screenshot that ShareMgr hands to the platform.
 */
#include "ui/Popups.h"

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
#include "levels/GameSettings.h"
#include "levels/RoundInfo.h"
#include "recognition/HapticFeedback.h"
#include "sdk/services/os/NativeOS.h"
#include "services/CrossPromo.h"
#include "services/TrackingManager.h"
#include "ui/LanguageData.h"
#include "ui/Localization.h"
#include "ui/SoundSystem.h"
#include "ui/Transition.h"
#include "ui/UIManager.h"
#include "ui/widgets/Buttons.h"

namespace Marrowick {

using Quillfen::Utilities::Logger;
using Quillfen::Utilities::OfflineData;

namespace {
// The language switch: a short fade each way, the screens rebuilt while it is dark.
constexpr float kLanguageFade = 0.25f;

void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->SetText(s);
}
// Compares the object's own flag, not that of its parents, and calls SetActive only on a change.
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}
UIManager* UI() { return UIManager::Instance(); }
// Fills a popup's promotion button (when it has one) with the next promoted game.
void ShowCrossPromo(const engine::Ref<engine::GameObject>& holder) {
    if (holder)
        if (auto* button = holder->GetComponent<CrossPromoButton>()) CrossPromo::Instance()->UpdateButton(button);
}
}  // namespace

// ---- Morse entry ----

const std::map<std::string, char>& MorseEntry::morseCodeMap() {
    // International Morse code, "0" a dot and "1" a dash; built once for the run.
    static const std::map<std::string, char> map = [] {
        const char* letters[] = {"01",   "1000", "1010", "100",  "0",    "0010", "110",  "0000", "00",
                                 "0111", "101",  "0100", "11",   "10",   "111",  "0110", "1101", "010",
                                 "000",  "1",    "001",  "0001", "011",  "1001", "1011", "1100"};
        const char* digits[] = {"11111", "01111", "00111", "00011", "00001",
                                "00000", "10000", "11000", "11100", "11110"};
        std::map<std::string, char> m;
        // Position in the array gives the character, so the order must stay alphabetical:
        // letters[2] is "1010" and maps to 'c'. The digits likewise run from '0' to '9'.
        for (int i = 0; i < 26; ++i) m[letters[i]] = static_cast<char>('a' + i);
        for (int i = 0; i < 10; ++i) m[digits[i]] = static_cast<char>('0' + i);
        return m;
    }();
    return map;
}

void MorseEntry::Clear() {
    cheatSignalTimer = 0;
    currentCheatSignal.clear();
    currentCheatWord.clear();
}

// The timer restarts only on the first symbol, so the time for a letter runs from its first press,
// not its latest. The longest codes, those of the digits, have five symbols; a sixth fits nothing
// and clears the word as well.
void MorseEntry::AddSymbol(char symbol) {
    currentCheatSignal += symbol;
    if (currentCheatSignal.size() == 1) cheatSignalTimer = 0;
    if (currentCheatSignal.size() >= 6) Clear();
}

// Called with each frame's time; returns true once, when the last letter completes the code. If
// the code were "ab", the signal "01" would give the word "a", and "1000" after it would give "ab"
// and true. A letter is read only after CHEAT_LETTER_TIME has passed, and without a pending symbol
// the timer stands still.
bool MorseEntry::Advance(float deltaTime, const std::string& debugCode) {
    if (currentCheatSignal.empty()) return false;
    cheatSignalTimer += deltaTime;
    if (cheatSignalTimer < CHEAT_LETTER_TIME) return false;
    cheatSignalTimer = 0;
    bool activated = false;
    auto it = morseCodeMap().find(currentCheatSignal);
    if (it == morseCodeMap().end()) {
        currentCheatWord.clear();
    } else {
        currentCheatWord += it->second;
        const size_t last = currentCheatWord.size() - 1;
        // The length is tested first, which keeps debugCode[last] in range and makes an empty code
        // impossible to complete. Comparing the last letter is enough, since the earlier ones
        // passed the same test. A wrong letter clears the word and is not kept as the start of a
        // new try.
        if (currentCheatWord.size() > debugCode.size() || currentCheatWord[last] != debugCode[last]) {
            currentCheatWord.clear();
        } else if (currentCheatWord == debugCode) {
            currentCheatWord.clear();
            activated = true;
        }
    }
    // The signal is used up whether or not it matched, so the next press starts a new letter.
    currentCheatSignal.clear();
    return activated;
}

// ---- Settings ----

void PopupSettings::Start() {
    PopupItem::Start();
    morse.Clear();
}

void PopupSettings::OnEnable() {
    if (CurrentLanguage)
        if (Localization* loc = Localization::Instance())
            if (LanguageInfo* info = loc->CurrentLanguageInfo()) {
                CurrentLanguage->SetSprite(info->sprite);
                CurrentLanguage->SetNativeSize();
            }
    auto& token = UIManagerHooks::Get().hasFacebookToken;
    // An unset hook counts as having no token, so the disconnect button stays hidden.
    Show(DisconnectButton, token && token());
    RefreshLockedLines();
}

void PopupSettings::RefreshLockedLines() {
    SoundSystem* s = SoundSystem::Instance();
    // With no sound system both lines show, as if music and effects were switched off.
    Show(musicLockedLine, !s || !s->IsMusicEnable());
    Show(sfxLockedLine, !s || !s->IsSFXsEnable());
}

void PopupSettings::OnEndPlayingAnimShow() {
    PopupItem::OnEndPlayingAnimShow();
    ShowCrossPromo(crossPromoButton);
    SetText(debugInfo, "v" + buildVersion + "-" + buildNumber);
}

void PopupSettings::Update() {
    if (morse.Advance(engine::Engine::Get().time().deltaTime, GameSettings::debugCode)) {
        GameSettings::EnableCheat(true);
        SetText(debugInfo, "Cheat Activated");
        HapticFeedback::Generate(HapticFeedback::HapticTypes::Success);
        PlayUISound(SoundIDs::SFX_COMPLETE_LEVEL);
    }
}

void PopupSettings::OnMusicButtonPressed() {
    // The press counts as a dash here and as a dot on the effects button, besides doing its normal
    // work. Entering a code therefore also flips these settings.
    morse.AddSymbol('1');
    if (SoundSystem* s = SoundSystem::Instance()) s->OnEnableMusic(!s->IsMusicEnable());
    RefreshLockedLines();
    PlayUISound(SoundIDs::SFX_ACCEPT);
}

void PopupSettings::OnSFXsButtonPressed() {
    morse.AddSymbol('0');
    if (SoundSystem* s = SoundSystem::Instance()) {
        // One button governs effects and ambience, each flipped from its own current state.
        s->OnEnableSFX(!s->IsSFXsEnable());
        s->OnEnableAmb(!s->IsAmbienceEnable());
    }
    RefreshLockedLines();
    PlayUISound(SoundIDs::SFX_ACCEPT);
}

void PopupSettings::OnLanguageButtonPressed() {
    PlayUISound(SoundIDs::SFX_ACCEPT);
    if (UIManager* ui = UI()) ui->PushPopUp(MenuType::POPUP_LANGUAGE);
}

void PopupSettings::OnDiscordButtonPressed() {
    PlayUISound(SoundIDs::SFX_ACCEPT);
    TrackingManager::SendEvent("press_connect_discord");
    Quillfen::SDK::NativeOS::Get().OpenURL(GameSettings::discordLink);
}

void PopupSettings::OnFacebookLogout() {
    PlayUISound(SoundIDs::SFX_ACCEPT);
    if (FBLogoutEvent) FBLogoutEvent->Raise();
    // Hidden at once, without waiting for the logout to finish; OnEnable asks for the token again
    // the next time the popup opens.
    Show(DisconnectButton, false);
}

// ---- Languages ----

void PopupLanguages::Awake() {
    PopupItem::Awake();
    // The list is built once and kept, so buttons that are already there are not created a second
    // time.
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
            // The listener keeps Refs to the button and the popup and tests both at the click, as
            // either may be gone by then.
            engine::Ref<engine::GameObject> self(b);
            engine::Ref<PopupLanguages> popup(this);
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
    // Before Start there is nothing to do here, because Start makes the first refresh itself.
    if (isStarted) RefreshButtons();
}

// Position i in buttons is read as position i in the language list, here and in OnButtonClick, so
// the two have to keep the same order. The entry whose code equals the current language also sets
// activeIndex, which makes a click on it do nothing.
void PopupLanguages::RefreshButtons() {
    Localization* loc = Localization::Instance();
    const std::string current = loc ? loc->CurrentLanguage() : "";
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i] || !languageData || i >= languageData->infos.size()) continue;
        const bool on = languageData->infos[i].Name == current;
        // The chosen language shows its highlight; the others their plain look.
        if (auto* sel = buttons[i]->transform()->Find("Selected")) sel->gameObject()->SetActive(on);
        if (auto* two = buttons[i]->GetComponent<CustomizeButton>()) two->SetEnable(on);
        if (on) activeIndex = static_cast<int>(i);
    }
}

// Switches the language in steps: fade to dark, load the texts, wait until idle, pop this popup if
// it is still on top, wait again, rebuild all screens, lift the fade. Each step starts from the
// callback of the one before.
void PopupLanguages::OnButtonClick(engine::GameObject* button) {
    PlayUISound(SoundIDs::SFX_ACCEPT);
    int index = -1;
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].Get() == button) index = static_cast<int>(i);
    // Ignores a button that is not in the list, the language already chosen, and any click while a
    // switch is under way.
    if (index < 0 || index == activeIndex || switching_ || !languageData) return;
    if (static_cast<size_t>(index) >= languageData->infos.size()) return;
    activeIndex = index;
    switching_ = true;
    // Copied, because the callbacks below use the code after this method has returned.
    const std::string code = languageData->infos[static_cast<size_t>(index)].Name;
    engine::Ref<PopupLanguages> self(this);
    // The common exit of the whole chain. It unlocks the buttons if the popup still exists and
    // lifts the fade in any case; an early return that bypassed it would leave the screen dark.
    auto finish = [self] {
        if (self) self->switching_ = false;
        if (Transition* t = Transition::Instance()) t->TriggerTransitionOut({}, kLanguageFade);
    };
    // Each step waits for the screens to be still instead of asking while they move: a
    // dropped request would leave the fade up and the buttons dead.
    auto afterFade = [self, code, finish] {
        Localization* loc = Localization::Instance();
        if (!loc || !UI()) return finish();
        // Not forced, so if this language is already the current one the callback runs at once and
        // the chain simply goes on.
        loc->LoadLanguage(code, false, [self, finish] {
            UIManager* ui = UI();
            if (!ui) return finish();
            ui->WhenIdle([self, finish] {
                UIManager* ui = UI();
                if (!ui) return finish();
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
    // Without a Transition the same steps run straight away, only without the dark screen.
    if (Transition* t = Transition::Instance()) t->TriggerTransitionIn(afterFade, kLanguageFade);
    else afterFade();
}

// ---- Notification, confirmation, exit ----

void PopupNotification::SetInfo(const std::string& title, const std::string& description) {
    SetText(Title, title);
    SetText(Description, description);
}

void PopupConfirmation::SetInfo(const std::string& title, const std::string& description,
                                std::function<void()> okCallback, std::function<void()> cancelCallback) {
    SetText(Title, title);
    SetText(Description, description);
    okAction = std::move(okCallback);
    cancelAction = std::move(cancelCallback);
}

void PopupConfirmation::OnConfirmButtonPressed() {
    PlayUISound(SoundIDs::SFX_ACCEPT);
    // Both actions are cleared before the chosen one is called, so a second press runs nothing. A
    // SetInfo made from inside the action also keeps its new callbacks, since nothing is cleared
    // after the call.
    auto action = std::exchange(okAction, {});
    cancelAction = {};
    if (action) action();
    if (UIManager* ui = UI()) ui->PopPopup(false, {});
}

void PopupConfirmation::OnCancelButtonPressed() {
    PlayUISound(SoundIDs::SFX_BACK);
    auto action = std::exchange(cancelAction, {});
    okAction = {};
    if (action) action();
    if (UIManager* ui = UI()) ui->PopPopup(false, {});
}

void PopupExit::OnConfirmExit() { Quillfen::SDK::NativeOS::Get().Quit(); }

void PopupExit::OnEndPlayingAnimShow() {
    PopupItem::OnEndPlayingAnimShow();
    ShowCrossPromo(crossPromoButton);
}

// ---- Rate ----

void PopupRate::OnEnable() {
    Show(objRate, true);
    Show(objThankyou, false);
    totalTime = 0;
}

void PopupRate::OnRateStart(int pos) {
    if (pos == 4) Quillfen::SDK::NativeOS::Get().OpenURL(AppLinks::StorePage());
    // The first press on 1 to 3 leaves the rating open and the second brings the thanks: pressing
    // 2 raises totalTime from 0 to 1 and returns, and pressing 3 then finds 1 and goes on.
    // Position 4 opens the store page and shows the thanks at once. OnEnable sets the count back
    // to 0.
    if (pos >= 1 && pos <= 3 && totalTime++ == 0) return;
    Show(objRate, false);
    Show(objThankyou, true);
}

// ---- Name, pause, update, connect ----

void PopupName::OnOKButtonPressed() {
    // An empty name is only logged; nothing is stored and the popup stays open.
    if (playerName.empty()) {
        engine::Log::Warning("Show Error Notify: Input your Name, Bro");
        return;
    }
    OfflineData::SetString(PLAYER_NAME, playerName);
    if (UIManager* ui = UI()) ui->PopPopup(true, {});
}

// Leaves the round for level select behind a fade. The main menu is pushed first, and level select
// follows from its callback after another idle wait, so the two pushes do not overlap. The fade
// lifts from the callback of the second push, or directly when no manager is left.
void PopupPause::OnMenuSelectButtonPressed() {
    UIManager* ui = UI();
    if (!ui) return;
    ui->PopPopup(false, {});
    // Every step waits for the screens to be still, so none is dropped and the fade
    // always lifts.
    auto fadeOut = [] {
        if (Transition* t = Transition::Instance()) t->TriggerTransitionOut();
    };
    auto toLevels = [fadeOut] {
        UIManager* ui = UI();
        if (!ui) return fadeOut();
        ui->WhenIdle([fadeOut] {
            UI()->PushMenu(
                MenuType::MENU_MAIN,
                [fadeOut] {
                    UI()->WhenIdle([fadeOut] { UI()->PushMenu(MenuType::MENU_LEVEL_SELECT, fadeOut); });
                },
                true, false);
        });
    };
    if (Transition* t = Transition::Instance()) t->TriggerTransitionIn(toLevels);
    else toLevels();
}

void PopupUpdate::OnClickUpdate() {
    TrackingManager::SendEvent("press_update_button");
    Quillfen::SDK::NativeOS::Get().OpenURL(AppLinks::StorePage());
}

void PopupConnect::OnEnable() { SetText(plusNumber, "+" + std::to_string(GameSettings::LoginReward)); }

void PopupConnect::OnFacebookLoginPressed() {
    PlayUISound(SoundIDs::SFX_ACCEPT);
    if (FBLoginEvent) FBLoginEvent->Raise();
}

// ---- Share ----

engine::Rect PopupShare::CenteredSquare(int screenWidth, int screenHeight) {
    // Takes the full width and centres it in height: 1080 by 1920 gives y = (1920 - 1080) / 2 =
    // 420 and a side of 1080. It lies within the screen when that is at least as tall as it is
    // wide. The halving is done in whole pixels.
    return engine::Rect{0, static_cast<float>((screenHeight - screenWidth) / 2), static_cast<float>(screenWidth),
                        static_cast<float>(screenWidth)};
}

void PopupShare::OnEnable() {
    static std::mt19937 rng{std::random_device{}()};
    // Both ends of the distribution are included, so n runs from 1 to MAX_ENDING_PHRASE - 1. The
    // key is padded to two digits: 7 gives "ENDING_PHRASE_07".
    const int n = std::uniform_int_distribution<int>(1, GameSettings::MAX_ENDING_PHRASE - 1)(rng);
    char key[32];
    std::snprintf(key, sizeof key, "ENDING_PHRASE_%02d", n);
    SetText(EndGamePhrase, Localization::GetTextWithID(key));
    if (roundInfo) {
        if (picture)
            if (auto* raw = picture->GetComponent<engine::RawImage>())
                // The round record and the card share the picture.
                raw->texture = roundInfo->ShareImage;
        SetText(ItemName, roundInfo->ShareItemName);
    }
    Show(badge, true);
    if (cardBackground) cardBackground->color = cardColor;
}

void PopupShare::Start() {
    PopupItem::Start();
    // CaptureAndShare takes both the position and the size of the picture from this rectangle.
    offsetRect = CenteredSquare(engine::Screen::width(), engine::Screen::height());
}

void PopupShare::OnEndPlayingAnimShow() {
    PopupItem::OnEndPlayingAnimShow();
    // Started only after the show animation, so the card is in its final place when the screen is
    // read.
    StartRoutine(CaptureAndShare());
}

// Reads the square from the screen, writes it as a PNG and closes the popup, which then raises one
// of two events. Any failure on the way only sets a flag, so the popup closes in the same manner
// either way.
engine::Routine PopupShare::CaptureAndShare() {
    // The pixels are read at the end of the frame, once the card has been drawn into it.
    co_await engine::EndOfFrame{};
    const int side = static_cast<int>(offsetRect.width);
    bool failed = false;
    if (side > 0) {
        engine::Texture2D shot(side, side, engine::TextureFormat::RGB24);
        shot.ReadPixels(offsetRect, 0, 0);
        const auto png = shot.EncodeToPNG();
        const std::filesystem::path file = engine::Paths::PersistentDataPath() / ShareMgr::SHARE_FILE;
        // The old picture goes only once the new one is complete.
        if (png.empty()) {
            Logger::Error("the screenshot could not be encoded", "[NativeShare]");
            failed = true;
        } else if (!Quillfen::Utilities::Utils::WriteFileAtomic(file, std::span<const uint8_t>(png.data(), png.size()))) {
            Logger::Error("cannot write " + file.string(), "[NativeShare]");
            failed = true;
        }
    } else {
        failed = true;
        Logger::Error("no screen to capture", "[NativeShare]");
    }
    co_await engine::WaitForSecondsRealtime{0.25f};
    // The event is picked before the pop and captured by itself, so the callback does not touch
    // this popup. It is raised from the pop's callback: ShareEvent when the file was written,
    // StorageExceptionEvent otherwise.
    BasicEvent* after = failed ? StorageExceptionEvent : ShareEvent;
    if (UIManager* ui = UI())
        ui->PopPopup(false, [after] {
            if (after) after->Raise();
        });
}

// Builds the same path as CaptureAndShare, so both must keep using SHARE_FILE. The tracking event
// is sent before the file is looked for and thus counts requests, not completed shares; with no
// file the method stops there.
void ShareMgr::OnShareEvent() {
    TrackingManager::SendEvent("native_share");
    const std::filesystem::path file = engine::Paths::PersistentDataPath() / SHARE_FILE;
    if (!std::filesystem::exists(file)) return;
    Quillfen::SDK::NativeOS::Get().Share({file.string(), "image/png", SHARE_URL, "Marrowick!"});
}

}  // namespace Marrowick
