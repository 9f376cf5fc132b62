#pragma once
// Texts by key in the current language. The language is the stored choice
// ("LANGUAGE"), else the device's; its table comes from
// Localizations/<code>.txt in the packaged data folder, and JP/ZH/KO/RU also
// load a font bundle.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/LocalizedTexts.h"
#include "core/Singletons.h"
#include "engine/core/Routine.h"
#include "engine/platform/Bundle.h"
#include "ui/LanguageData.h"
#include "ui/LanguageInfo.h"

namespace Marrowick {

// The text table, its lookup and the text helpers are class-wide, in `LocalizedTexts`.
class Localization : public Quillfen::Utilities::SingletonComponent<Localization>, public LocalizedTexts {
public:
    static constexpr const char* TAG = "[Localization]";
    static constexpr const char* LANGUAGE_KEY = "LANGUAGE";

    LanguageData* languageData = nullptr;
    std::string curLanguage;
    LanguageInfo* curLanguageInfo = nullptr;
    std::shared_ptr<engine::Bundle> fontBundle;

    const std::string& CurrentLanguage() const { return curLanguage; }
    // The game's language code goes back to "EN" with its owner.
    void OnDestroy() override;
    LanguageInfo* CurrentLanguageInfo() const { return curLanguageInfo; }

    // Stored "LANGUAGE", else the device's language; loads it (forced).
    void Initialize();
    static std::string GetSystemLanguage();
    void LoadLanguage(const std::string& language, bool forceLoad, std::function<void()> callbackDone = {});
    void CleanCurrentLanguage();

    // Fills `contents` from the text of a language file; a missing or empty text
    // keeps the old table and logs a warning.
    static void FillContents(const std::string& code, const std::string& text);

    // Device language as the platform names it ("French", "Chinese (Traditional)"...).
    using DeviceLanguageFn = std::function<std::string()>;
    static void SetDeviceLanguageProvider(DeviceLanguageFn fn);  // empty: the environment's
    static std::string DeviceLanguage();
    // Code for a device language name (table; anything else is "EN").
    static std::string CodeForDeviceLanguage(const std::string& deviceLanguage);

private:
    engine::Routine LoadLanguageRoutine(std::string code, LanguageInfo* info, std::function<void()> callbackDone);
    engine::Routine LoadFontBundle(LanguageInfo& info);
    engine::RoutineHandle loading_;
    static inline DeviceLanguageFn deviceLanguage_;
};

// LanguageData, Localization and the label components.
void RegisterLocalizationTypes();
// The label components alone: AutoLoadLocalization, AutoLoadSceneLocalization, AutoLoadFont.
void RegisterLocalizationLabels();

}  // namespace Marrowick
