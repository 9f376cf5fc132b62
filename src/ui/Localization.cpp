/*
 * Picks the game's language, then loads its text table and, for four codes, a font bundle.
 * Initialize takes the stored code or maps the device language to one; LoadLanguage drops the old
 * fonts, settles the language entry, stores the code and starts a routine. That routine loads
 * fonts first, passes the language file's text to FillContents, and runs the caller's callback
 * last. The handle in loading_ lets a newer load stop one still running. The text table and the
 * language code are class-wide, while the font bundle is held by the instance.
 */
#include "ui/Localization.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <exception>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/Logger.h"
#include "core/OfflineData.h"
#include "core/StreamingAssets.h"
#include "engine/core/Registry.h"
#include "engine/text/Font.h"
#include "engine/ui/UIGraphics.h"

namespace Marrowick {

using Quillfen::Utilities::Logger;
using Quillfen::Utilities::OfflineData;
using Quillfen::Utilities::StreamingAssets;

namespace {

// LoadLanguageRoutine asks this before loading a font bundle and CleanCurrentLanguage before
// releasing one, so a code added here gets both halves. The codes are the game's own, such as
// "JP", not the locale's "ja".
bool HasOwnScript(const std::string& code) { return code == "JP" || code == "ZH" || code == "KO" || code == "RU"; }

// An empty line counts as blank too, because all_of is true for an empty range. The unsigned char
// parameter matters: isspace is undefined for negative values, which UTF-8 bytes can be in a plain
// char.
bool IsBlank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Waits for a request or asset load, polling it once per frame (also where no
// platform pump runs).
template <class Op>
engine::Routine Await(std::shared_ptr<Op> op) {
    // Polling once before the loop lets an operation that is already done finish without costing a
    // frame.
    op->Poll();
    while (!op->isDone()) {
        co_await engine::NextFrame{};
        op->Poll();
    }
}

// The device language as the platform names it, from a POSIX locale ("zh_TW.UTF-8").
std::string NameForLocale(std::string locale) {
    // Cuts the encoding and the modifier: "zh_TW.UTF-8" becomes "zh_TW". With neither present,
    // find_first_of gives npos and substr keeps the whole string.
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::string lang = Lower(locale.substr(0, locale.find_first_of("_-")));
    // For "zh_TW", lang is 2 long, so the rest starts at 3 and is "TW". The size test keeps a bare
    // "zh" from reaching substr(3), which would throw.
    const std::string rest = locale.size() > lang.size() ? locale.substr(lang.size() + 1) : std::string();
    if (lang == "zh") {
        if (rest.empty()) return "Chinese";
        const std::string r = Lower(rest);
        // The prefix test catches a script followed by a region: "zh_Hant_TW" leaves "hant_tw",
        // which equals none of the short forms.
        if (r == "tw" || r == "hk" || r == "mo" || r == "hant" || r.rfind("hant", 0) == 0) return "ChineseTraditional";
        return "ChineseSimplified";
    }
    static const std::pair<const char*, const char*> names[] = {
        {"af", "Afrikaans"},     {"ar", "Arabic"},    {"eu", "Basque"},    {"be", "Belarusian"},
        {"bg", "Bulgarian"},     {"ca", "Catalan"},   {"cs", "Czech"},     {"da", "Danish"},
        {"nl", "Dutch"},         {"en", "English"},   {"et", "Estonian"},  {"fo", "Faroese"},
        {"fi", "Finnish"},       {"fr", "French"},    {"de", "German"},    {"el", "Greek"},
        {"he", "Hebrew"},        {"hu", "Hungarian"}, {"is", "Icelandic"}, {"id", "Indonesian"},
        {"it", "Italian"},       {"ja", "Japanese"},  {"ko", "Korean"},    {"lv", "Latvian"},
        {"lt", "Lithuanian"},    {"nb", "Norwegian"}, {"no", "Norwegian"}, {"pl", "Polish"},
        {"pt", "Portuguese"},    {"ro", "Romanian"},  {"ru", "Russian"},   {"sr", "SerboCroatian"},
        {"hr", "SerboCroatian"}, {"sk", "Slovak"},    {"sl", "Slovenian"}, {"es", "Spanish"},
        {"sv", "Swedish"},       {"th", "Thai"},      {"tr", "Turkish"},   {"uk", "Ukrainian"},
        {"vi", "Vietnamese"},    {"hi", "Hindi"},
    };
    for (const auto& [code, name] : names)
        if (lang == code) return name;
    // The "C" and "POSIX" locales end here, and CodeForDeviceLanguage then turns the name into
    // "EN".
    return "Unknown";
}

}  // namespace

// The language code is class-wide, so a duplicate that goes away must leave it alone; resetting it
// would change the language of the instance still in use.
void Localization::OnDestroy() {
    if (!IsDuplicate()) LocalizedTexts::language = "EN";
}

// DeviceLanguage reads the provider at each call, so it has to be set before Initialize to take
// part in the first choice.
void Localization::SetDeviceLanguageProvider(DeviceLanguageFn fn) { deviceLanguage_ = std::move(fn); }

std::string Localization::DeviceLanguage() {
    if (deviceLanguage_) return deviceLanguage_();
    // The order is the POSIX precedence for message locales, and a variable set to an empty string
    // is passed over like an unset one. With only LANG set to "fr_FR.UTF-8" the result is
    // "French".
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return NameForLocale(v);
    return "Unknown";
}

// Names are compared exactly, including case. The three Chinese names share "ZH", so the
// distinction NameForLocale draws between the scripts ends here.
std::string Localization::CodeForDeviceLanguage(const std::string& deviceLanguage) {
    static const std::pair<const char*, const char*> table[] = {
        {"Chinese", "ZH"},
        {"ChineseSimplified", "ZH"},
        {"ChineseTraditional", "ZH"},
        {"French", "FR"},
        {"German", "DE"},
        {"Japanese", "JP"},
        {"Korean", "KO"},
        {"Portuguese", "PT"},
        {"Russian", "RU"},
        {"Spanish", "SP"},
        {"Vietnamese", "VN"},
    };
    for (const auto& [name, code] : table)
        if (deviceLanguage == name) return code;
    return "EN";
}

std::string Localization::GetSystemLanguage() { return CodeForDeviceLanguage(DeviceLanguage()); }

void Localization::Initialize() {
    const std::string language = OfflineData::ContainsKey(LANGUAGE_KEY) ? OfflineData::GetString(LANGUAGE_KEY)
                                                                        : GetSystemLanguage();
    // Since curLanguage already equals the requested code, LoadLanguage would return early without
    // the forced load.
    curLanguage = language;
    LoadLanguage(language, true);
}

void Localization::LoadLanguage(const std::string& language, bool forceLoad, std::function<void()> callbackDone) {
    // On this path the callback runs before LoadLanguage returns; on the other it runs from the
    // routine, at least a frame later. Callers have to cope with both.
    if (language == curLanguage && !forceLoad) {
        if (callbackDone) callbackDone();
        return;
    }
    // Has to come before curLanguage and curLanguageInfo change below, because it reads both to
    // know whose fonts to release.
    CleanCurrentLanguage();

    std::string code = language;
    LanguageInfo* info = nullptr;
    // A missing list or a lookup that throws turns the load into one of "EN". If that lookup fails
    // as well, info stays null and the routine loads the texts alone.
    try {
        if (!languageData) throw std::runtime_error("No language list");
        info = &languageData->GetLanguageInfo(code);
    } catch (const std::exception& e) {
        Logger::Error(e.what(), TAG);
        code = "EN";
        try {
            if (languageData) info = &languageData->GetLanguageInfo(code);
        } catch (const std::exception& e2) {
            Logger::Error(e2.what(), TAG);
        }
    }
    // The new code is visible and stored before any file is read, so the table still holds the old
    // texts for a while. What is stored is the code really used: a failed lookup saves "EN", not
    // the code asked for.
    curLanguage = code;
    curLanguageInfo = info;
    OfflineData::SetString(LANGUAGE_KEY, code);

    LocalizedTexts::language = code;

    // A newer choice wins over a load still under way.
    if (loading_) StopRoutine(loading_);
    loading_ = StartRoutine(LoadLanguageRoutine(code, info, std::move(callbackDone)));
}

// The code and the callback are taken by value because the routine runs on after LoadLanguage has
// returned. The info pointer must stay valid for as long as the load runs.
engine::Routine Localization::LoadLanguageRoutine(std::string code, LanguageInfo* info,
                                                  std::function<void()> callbackDone) {
    // Nested routines are held in locals: temporaries of a co_await expression are not
    // safe to destroy when a newer load stops this one mid-wait (GCC 12).
    if (HasOwnScript(code) && info) {
        engine::Routine fonts = LoadFontBundle(*info);
        co_await std::move(fonts);
    }

    // A missing file hands over empty text, which keeps the old table.
    std::function<void(const std::string&)> fill = [code](const std::string& text) { FillContents(code, text); };
    engine::Routine read = StreamingAssets::GetStreamingAssetText("Localizations/" + code + ".txt", fill);
    co_await std::move(read);

    co_await engine::NextFrame{};
    // The handle is cleared before the callback, so a callback that starts another load does not
    // stop this routine while it is still running, and the new handle is not wiped afterwards.
    loading_ = {};
    if (callbackDone) callbackDone();
}

// Reads the bundle, then the font, then the optional outline material, each waited for in turn.
// Without a bundle it gives up at once; a missing font or material is logged and the rest goes on.
// The results are written straight into info, which must outlive the routine.
engine::Routine Localization::LoadFontBundle(LanguageInfo& info) {
    std::shared_ptr<engine::Bundle> bundle;
    // Capturing the local by reference works because this routine's frame stays alive while it
    // waits for the load.
    std::function<void(std::shared_ptr<engine::Bundle>)> take = [&bundle](std::shared_ptr<engine::Bundle> b) {
        bundle = std::move(b);
    };
    engine::Routine load = StreamingAssets::GetStreamingAssetBundle(info.bundlePath, take);
    co_await std::move(load);
    if (!bundle) {
        Logger::Error("Cannot load font bundle " + info.bundlePath, TAG);
        co_return;
    }

    auto fontRequest = bundle->LoadAssetAsync(Lower(info.fontPath));
    engine::Routine fontWait = Await(fontRequest);
    co_await std::move(fontWait);
    std::shared_ptr<engine::FontFace> face;
    if (const engine::BundleAsset* asset = fontRequest->Asset())
        face = engine::FontFace::FromMemory(asset->bytes, info.fontPath);
    else Logger::Error("Font " + info.fontPath + " not in " + info.bundlePath + ": " + fontRequest->Error(), TAG);

    if (face) {
        // The bundle's face first, the English font after it for what it lacks.
        std::vector<engine::Font::Entry> faces{{face, nullptr}};
        try {
            // The list becomes the bundle's face followed by the English faces in their order.
            // With no English font, or an exception from the lookup, the bundle's face stands
            // alone.
            if (auto en = languageData ? languageData->GetLanguageInfo("EN").RegularFont : nullptr)
                faces.insert(faces.end(), en->Faces().begin(), en->Faces().end());
        } catch (const std::exception& e) {
            Logger::Error(e.what(), TAG);
        }
        info.RegularFont = std::make_shared<engine::Font>(std::move(faces));
        info.RegularMaterial = std::make_shared<engine::TextMaterial>();
    }

    if (!info.outlineMaterialPath.empty()) {
        auto materialRequest = bundle->LoadAssetAsync(Lower(info.outlineMaterialPath));
        engine::Routine materialWait = Await(materialRequest);
        co_await std::move(materialWait);
        try {
            // A missing asset is thrown into the catch below, so it and a parse error share one
            // log line and both leave OutlineMaterial untouched.
            if (!materialRequest->Asset()) throw std::runtime_error(materialRequest->Error());
            info.OutlineMaterial = std::make_shared<engine::TextMaterial>(
                FontResources::ParseMaterial(materialRequest->Asset()->Text()));
        } catch (const std::exception& e) {
            Logger::Error("Outline material " + info.outlineMaterialPath + " of " + info.bundlePath + ": " + e.what(),
                          TAG);
        }
    }
    // The bundle is stored only at the end, so a load stopped earlier leaves fontBundle as it was.
    fontBundle = std::move(bundle);
}

// Replaces the whole table from lines of the form key|text, where anything after a second bar is
// ignored. The line "PLAY|Play|note" stores "Play" under "PLAY". The empty check comes before the
// clear, which is how the old table survives a missing file.
void Localization::FillContents(const std::string& code, const std::string& text) {
    if (text.empty()) {
        Logger::Warning("Cannot find language " + code, TAG);
        return;
    }
    contents.clear();
    size_t start = 0;
    // Each pass moves start one past the line end. For "A|1" the end is 3 and start becomes 4,
    // which stops the loop; a trailing newline merely adds one empty line, skipped as blank.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // Windows line ends
        if (IsBlank(line)) continue;
        const size_t bar = line.find('|');
        if (bar == std::string_view::npos) {
            Logger::Error(std::string(line) + "-" + "no '|' between the key and its text", TAG);
            continue;
        }
        std::string key(line.substr(0, bar));
        // The first line with a given key wins; later ones are dropped without a log.
        if (contents.count(key)) continue;
        std::string_view rest = line.substr(bar + 1);
        rest = rest.substr(0, rest.find('|'));
        std::string value;
        value.reserve(rest.size());
        for (size_t i = 0; i < rest.size(); ++i) {
            // Only a backslash followed by n becomes a line break. Other backslashes are copied as
            // they are, and the bounds test covers one at the very end.
            if (rest[i] == '\\' && i + 1 < rest.size() && rest[i + 1] == 'n') {
                value += '\n';
                ++i;
            } else {
                value += rest[i];
            }
        }
        contents.emplace(std::move(key), std::move(value));
    }
    Logger::Info("Init language done", TAG);
}

// Does nothing for codes without a font bundle. That also keeps the English font alive, which
// LoadFontBundle needs as the fallback for the others.
void Localization::CleanCurrentLanguage() {
    if (!HasOwnScript(curLanguage)) return;
    if (fontBundle) fontBundle->Unload(false);
    fontBundle.reset();
    if (curLanguageInfo) {
        curLanguageInfo->RegularFont.reset();
        curLanguageInfo->OutlineMaterial.reset();
        curLanguageInfo->RegularMaterial.reset();
    }
}

void RegisterLocalizationTypes() {
    auto& reg = engine::ComponentRegistry::Instance();
    reg.Register<LanguageData>("LanguageData").Field("infos", &LanguageData::infos);
    // LoadLanguage is wrapped because the registered call carries only a code; the wrapper passes
    // no force and no callback.
    reg.Register<Localization>("Localization")
        .Field("languageData", &Localization::languageData)
        .Method("Initialize", &Localization::Initialize)
        .Method("CleanCurrentLanguage", &Localization::CleanCurrentLanguage)
        .MethodFn("LoadLanguage", std::function<void(Localization&, std::string)>(
                                      [](Localization& l, std::string code) { l.LoadLanguage(code, false); }));
    RegisterLocalizationLabels();
}

}  // namespace Marrowick
