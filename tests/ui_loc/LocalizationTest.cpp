/*
 * Checks Localization from single functions up to complete loads of the shipped languages. The
 * first tests feed text straight to the parser, the formatter and the device language choice. The
 * middle ones write small files and step frames to see which language wins, what is stored, when
 * the callback runs and which texts remain. The last ones use the shipped assets to check texts,
 * fonts and bundles, including a bundle that can't be read. The text table is static, so within a
 * test the result of one load is the starting point of the next, and the order of the steps
 * matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LocFixture.h"
#include "engine/text/Utf8.h"
#include "engine/ui/UIGraphics.h"
#include "ui/Localization.h"

using namespace Marrowick;
using namespace Marrowick::loctest;

namespace {

// Sets an environment variable for the scope of the object (restores the old value).
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        // A null value means the variable must be absent during the scope, which is different from
        // setting it to an empty string.
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals. The old value is copied instead, because setenv may invalidate what getenv
    // returned.
    const char* name_;
    // Empty means the variable didn't exist before, so the destructor removes it again and doesn't
    // leave it behind as an empty string.
    std::optional<std::string> old_;
};

TEST_F(LocalizationTest, LanguageFileLinesBecomeTexts) {
    struct Case {
        const char* file;
        const char* key;
        const char* text;
    };
    // The rows fix the file format. A backslash followed by n becomes a real line break while
    // other backslashes stay; the first of two equal keys wins; text stops at a second bar, so
    // "B|x|y" gives "x"; blank lines and carriage returns are dropped; an empty text is valid; and
    // an unknown key comes back as itself.
    const Case cases[] = {
        {"HELLO|Hi\\nthere", "HELLO", "Hi\nthere"},
        {"MULTI|a\\nb\\nc", "MULTI", "a\nb\nc"},
        {"A|one\nA|two", "A", "one"},
        {"B|x|y", "B", "x"},
        {"\n\n   \nC|c\n\n", "C", "c"},
        {"D|d\r\nE|e\r\n", "D", "d"},
        {"SLASH|back\\slash", "SLASH", "back\\slash"},
        {"END|trailing\\", "END", "trailing\\"},
        {"EMPTY|", "EMPTY", ""},
        {"K|v", "MISSING_KEY", "MISSING_KEY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Localization::FillContents("EN", c.file);
        EXPECT_EQ(Localization::GetTextWithID(c.key), c.text);
    }
    // This count has to come before the malformed input below, which logs errors with the same
    // prefix.
    EXPECT_EQ(Errors("[Localization]"), 0u) << "well-formed files log no error";

    Localization::FillContents("EN", "NOBAR\nF|f\nALSO NO BAR\nG|g");
    EXPECT_EQ(Localization::GetTextWithID("F"), "f");
    EXPECT_EQ(Localization::GetTextWithID("G"), "g") << "a bad line is skipped, the rest loads";
    // A line without a bar is reported with its own text in the message, so each of the two bad
    // lines can be counted separately.
    EXPECT_EQ(Errors("[Localization]NOBAR-"), 1u);
    EXPECT_EQ(Errors("[Localization]ALSO NO BAR-"), 1u);
    EXPECT_EQ(Localization::GetTextWithID("NOBAR"), "NOBAR");

    // Empty input is treated as nothing to load, so G from the previous table survives even though
    // the language code differs. The next call has one valid line, and that is enough to discard
    // the whole old table, after which G is unknown and returns its key.
    Localization::FillContents("FR", "");
    EXPECT_EQ(Localization::GetTextWithID("G"), "g") << "an empty file keeps the old table";
    Localization::FillContents("FR", "H|h");
    EXPECT_EQ(Localization::GetTextWithID("G"), "G") << "a new file replaces the whole table";
}

TEST_F(LocalizationTest, PlaceholdersAreFilledOneWayEverywhere) {
    struct Case {
        const char* format;
        std::vector<std::string> args;
        const char* out;
    };
    // Doubled braces stand for literal ones, so "{{0}} {0}" with x gives "{0} x". The form {0:00}
    // pads to two digits, making 7 into 07 but leaving 123 alone. Placeholders without an argument
    // and malformed ones stay as written. In the last row the argument is itself "{1}" and comes
    // out unchanged, so inserted text isn't scanned again.
    const Case cases[] = {
        {"Is it {0}? {0}!", {"a cat"}, "Is it a cat? a cat!"},
        {"{{0}} {0}", {"x"}, "{0} x"},
        {"AI_ADVICE_01", {"x"}, "AI_ADVICE_01"},
        {"{0} {1}", {"Level", "4"}, "Level 4"},
        {"{1} before {0}", {"a", "b"}, "b before a"},
        {"AI_TEXT_{0:00}", {"7"}, "AI_TEXT_07"},
        {"{0:00}", {"123"}, "123"},
        {"{1} stays without its argument", {"a"}, "{1} stays without its argument"},
        {"{x} {} { {0", {"a"}, "{x} {} { {0"},
        {"{0}", {"{1}"}, "{1}"},
    };
    for (const Case& c : cases) EXPECT_EQ(Localization::Format(c.format, c.args), c.out) << c.format;
    EXPECT_EQ(Localization::NumberedKey("ENDING_PHRASE_", 3), "ENDING_PHRASE_03");
    EXPECT_EQ(Localization::LineBreaks("a\\nb\\n"), "a\nb\n");
}

TEST_F(LocalizationTest, DeviceLanguageChoosesTheCode) {
    // All three Chinese names share one code. A language that isn't offered, an unknown one and an
    // empty name all end in English.
    const std::pair<const char*, const char*> names[] = {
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
        {"English", "EN"},
        {"Italian", "EN"},
        {"Unknown", "EN"},
        {"", "EN"},
    };
    for (const auto& [name, code] : names) {
        deviceLanguage = name;
        EXPECT_EQ(Localization::GetSystemLanguage(), code) << name;
    }

    // Without a provider the desktop's locale variables decide.
    Localization::SetDeviceLanguageProvider({});
    // Each row holds LC_ALL, LANG and the expected code. Only the part before the underscore
    // matters in these rows, so zh_TW and zh_CN both give ZH. The row with ru_RU and de_DE shows
    // LC_ALL winning over LANG, and with both unset the answer is English.
    const std::tuple<const char*, const char*, const char*> locales[] = {
        {nullptr, "zh_TW.UTF-8", "ZH"}, {nullptr, "zh_CN.UTF-8", "ZH"}, {nullptr, "it_IT.UTF-8", "EN"},
        {nullptr, "pt_BR.UTF-8", "PT"}, {nullptr, "es_ES", "SP"},       {nullptr, "vi_VN.UTF-8", "VN"},
        {nullptr, "ja_JP.UTF-8", "JP"}, {nullptr, "C", "EN"},           {"ru_RU.UTF-8", "de_DE.UTF-8", "RU"},
        {nullptr, nullptr, "EN"},
    };
    // LC_MESSAGES is cleared for all rows, so that a value set on the machine running the test
    // can't influence the outcome.
    ScopedEnv messages("LC_MESSAGES", nullptr);
    for (const auto& [all, lang, code] : locales) {
        // Both guards end with each pass, so a row starts from the machine's own values and not
        // from those of the row before.
        ScopedEnv a("LC_ALL", all);
        ScopedEnv l("LANG", lang);
        EXPECT_EQ(Localization::GetSystemLanguage(), code) << (all ? all : "-") << " " << (lang ? lang : "-");
    }
}

TEST_F(LocalizationTest, InitializePrefersTheStoredChoiceOverTheDevice) {
    WriteLanguage("FR", "UI_LEVEL|Niveau");
    WriteLanguage("DE", "UI_LEVEL|Stufe");
    LanguageData* list = PlainList({"EN", "FR", "DE"});
    // The data store starts empty, so this first Initialize has only the device language to go by
    // and must choose DE.
    deviceLanguage = "German";

    Localization* l = MakeLocalization(list);
    l->Initialize();
    EXPECT_EQ(l->CurrentLanguage(), "DE");
    // The automatic choice is stored too, so a later start finds DE there and no longer depends on
    // the device.
    EXPECT_EQ(OfflineData::GetString(Localization::LANGUAGE_KEY), "DE");
    // The code and the stored value are set as soon as Initialize returns, but the texts arrive
    // during later frames.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(Localization::GetTextWithID("UI_LEVEL"), "Stufe");
    EXPECT_EQ(LocalizedTexts::CurrentLanguageCode(), "DE") << "the language the rest of the game reads";

    // The device still reports German, so ending up with FR below can only come from the stored
    // value.
    OfflineData::SetString(Localization::LANGUAGE_KEY, "FR");
    engine::Object::Destroy(l->gameObject());
    // One frame lets the engine finish removing the first component before a second one is
    // created.
    Frame();
    Localization* again = MakeLocalization(list);
    again->Initialize();
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(again->CurrentLanguage(), "FR");
    EXPECT_EQ(Localization::GetTextWithID("UI_LEVEL"), "Niveau");
}

TEST_F(LocalizationTest, LoadingChoosesFallsBackAndKeepsTextsOfMissingFiles) {
    WriteLanguage("EN", "UI_LEVEL|Level");
    WriteLanguage("FR", "UI_LEVEL|Niveau");
    Localization* l = MakeLocalization(PlainList({"EN", "FR", "DE"}));
    ASSERT_TRUE(Load(l, "FR"));
    EXPECT_EQ(Localization::GetTextWithID("UI_LEVEL"), "Niveau");

    // The current language without forcing: the callback runs at once, nothing is read.
    Localization::contents["UI_LEVEL"] = "kept";
    // The table entry was just altered by hand to "kept". Had the file been read again, the entry
    // would have gone back to "Niveau", so the marker shows that the shortcut skipped the load.
    int calls = 0;
    l->LoadLanguage("FR", false, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    // These extra frames would expose a second, late callback or a delayed reload.
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Localization::GetTextWithID("UI_LEVEL"), "kept");

    // Forcing reloads, and the callback waits for the table.
    calls = 0;
    l->LoadLanguage("FR", true, [&] { ++calls; });
    // A forced load must not call back from inside LoadLanguage, since the table still holds the
    // old texts at that point.
    EXPECT_EQ(calls, 0);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Localization::GetTextWithID("UI_LEVEL"), "Niveau");

    // A listed language without a file: chosen and stored, old texts stay.
    ASSERT_TRUE(Load(l, "DE", false));
    // DE is in the list but has no file here. The choice still goes through and the callback runs,
    // while the table keeps the French text, so labels show old words rather than keys.
    EXPECT_EQ(l->CurrentLanguage(), "DE");
    EXPECT_EQ(OfflineData::GetString(Localization::LANGUAGE_KEY), "DE");
    EXPECT_EQ(Localization::GetTextWithID("UI_LEVEL"), "Niveau");

    // An unknown code falls back to English.
    ASSERT_TRUE(Load(l, "XX", false));
    // XX isn't in the list, so the error is logged once and EN is loaded and stored in its place.
    // English has a file, so this time the table does change, from "Niveau" to "Level".
    EXPECT_EQ(Errors("[Localization]Language XX has not supported yet"), 1u);
    EXPECT_EQ(l->CurrentLanguage(), "EN");
    ASSERT_NE(l->CurrentLanguageInfo(), nullptr);
    EXPECT_EQ(l->CurrentLanguageInfo()->Name, "EN");
    EXPECT_EQ(OfflineData::GetString(Localization::LANGUAGE_KEY), "EN");
    EXPECT_EQ(Localization::GetTextWithID("UI_LEVEL"), "Level");
}

TEST_F(LocalizationTest, ANewerChoiceWinsOverALoadStillRunning) {
    WriteLanguage("EN", "UI_LEVEL|Level");
    WriteLanguage("FR", "UI_LEVEL|Niveau");
    Localization* l = MakeLocalization(PlainList({"EN", "FR"}));
    bool firstDone = false;
    // No frame is stepped after this request, so the French load is still pending when the English
    // one starts.
    l->LoadLanguage("FR", true, [&] { firstDone = true; });
    ASSERT_TRUE(Load(l, "EN"));
    // The English load is already done. These frames give the French one the time to finish and
    // overwrite the table, if it were still alive.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(l->CurrentLanguage(), "EN");
    EXPECT_EQ(Localization::GetTextWithID("UI_LEVEL"), "Level");
    // The callback of the replaced request is dropped, not postponed, so a caller can't count on
    // it running once a newer choice is made.
    EXPECT_FALSE(firstDone);
}

TEST_F(LocalizationTest, GetSizeReturnsTheFieldOfEachSize) {
    LanguageInfo info;
    EXPECT_EQ(info.LargeMediumFontSize, 55);
    // The seven values all differ, so a size mapped to the wrong field can't pass by chance.
    info.VeryLargeFontSize = 90, info.LargeFontSize = 70, info.LargeMediumFontSize = 56, info.MediumFontSize = 45;
    info.MediumSmallFontSize = 38, info.SmallFontSize = 32, info.VerySmallFontSize = 26;
    const std::pair<FONT_SIZE, int> sizes[] = {
        {FONT_SIZE::VERY_LARGE, 90},   {FONT_SIZE::LARGE, 70},           {FONT_SIZE::MEDIUM, 45},
        {FONT_SIZE::SMALL, 32},        {FONT_SIZE::VERY_SMALL, 26},      {FONT_SIZE::MEDIUM_SMALL, 38},
        {FONT_SIZE::LARGE_MEDIUM, 56}, {static_cast<FONT_SIZE>(42), 45},
    };
    // The last row casts 42, which matches none of the named sizes, and expects the medium value
    // 45 as the fallback.
    for (const auto& [size, expected] : sizes) EXPECT_EQ(info.GetSize(size), expected) << static_cast<int>(size);
}

// Every shipped language through Localization: texts come back translated, and the languages
// with their own script get the bundle's font, which has every glyph of those texts.
TEST_F(LocalizationTest, ShippedLanguagesLoadWithTheirFonts) {
    engine::Paths::SetPackagedDataPath(kAssets / "StreamingAssets");
    LanguageData* list = ShippedList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->infos.size(), 10u);
    Localization* l = MakeLocalization(list);
    // Fetched before the loop as the yardstick for the others: languages without a bundle must
    // share this very font, and bundle fonts must list its faces after their own.
    const LanguageInfo& en = list->GetLanguageInfo("EN");
    ASSERT_NE(en.RegularFont, nullptr) << "English font resource";
    ASSERT_NE(en.OutlineMaterial, nullptr);
    EXPECT_GT(en.OutlineMaterial->outline, 0);
    ASSERT_NE(en.RegularMaterial, nullptr);
    EXPECT_EQ(en.RegularMaterial->outline, 0);
    EXPECT_NE(en.sprite, nullptr) << "flag picture";

    const std::vector<std::string> keys = {"UI_LEVEL", "UI_EPISODE", "UI_LOADING_EPISODE", "NEXT_HEART", "ITEM_APPLE"};
    ASSERT_TRUE(Load(l, "EN"));
    std::map<std::string, std::string> english;
    // The English texts are copied now because the loop below replaces the static table at each
    // change of language.
    for (const auto& k : keys) english[k] = Localization::GetTextWithID(k);

    // EN stands at both ends. The first is already current, so it takes the shortcut; the last
    // makes the game leave RU, which the checks after the loop depend on.
    for (const char* code : {"EN", "VN", "FR", "SP", "PT", "DE", "JP", "ZH", "KO", "RU", "EN"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(Load(l, code, false));
        ASSERT_EQ(l->CurrentLanguage(), code);
        int differFromEnglish = 0;
        for (const auto& k : keys) {
            const std::string t = Localization::GetTextWithID(k);
            EXPECT_NE(t, k) << k << " translated";
            // The comparison adds 1 for each text that differs. Three of the five are enough,
            // which leaves room for words that are spelled the same as in English.
            differFromEnglish += t != english[k];
        }
        if (std::string(code) != "EN") {
            EXPECT_GE(differFromEnglish, 3) << "texts of the language, not English";
        }

        const LanguageInfo* info = l->CurrentLanguageInfo();
        ASSERT_NE(info, nullptr);
        const std::string c = code;
        if (c == "JP" || c == "ZH" || c == "KO" || c == "RU") {
            ASSERT_NE(l->fontBundle, nullptr);
            ASSERT_NE(info->RegularFont, nullptr);
            const auto& faces = info->RegularFont->Faces();
            ASSERT_EQ(faces.size(), 1 + en.RegularFont->Faces().size()) << "bundle face, then the English font";
            EXPECT_EQ(faces[1].regular, en.RegularFont->Faces()[0].regular);
            for (const auto& k : keys) {
                // Stricter than the check over the whole table below: for these five texts the
                // bundle's face must have each glyph itself, without help from the English face.
                const auto missing = faces[0].regular->MissingGlyphs(Localization::GetTextWithID(k));
                EXPECT_TRUE(missing.empty()) << k << ": " << missing.size() << " code points without a glyph, first U+"
                                             << std::hex << (missing.empty() ? 0u : static_cast<unsigned>(missing[0]));
            }
            // Every text of the language draws with the bundle face, the English face after it.
            size_t uncovered = 0;
            for (const auto& [key, value] : Localization::contents) {
                for (char32_t cp : faces[0].regular->MissingGlyphs(value))
                    if (!faces[1].regular->HasGlyph(cp)) {
                        ++uncovered;
                        ADD_FAILURE() << key << ": U+" << std::hex << static_cast<unsigned>(cp) << " has no glyph";
                    }
            }
            EXPECT_EQ(uncovered, 0u);
            // Russian is left out, so the test claims nothing about whether the English face has
            // Cyrillic letters.
            if (c != "RU") {
                // The check has teeth: the Latin face lacks these scripts.
                EXPECT_FALSE(
                    en.RegularFont->Faces()[0].regular->MissingGlyphs(Localization::GetTextWithID("UI_LEVEL")).empty());
            }
            ASSERT_NE(info->OutlineMaterial, nullptr);
            EXPECT_GT(info->OutlineMaterial->outline, 0);
            ASSERT_NE(info->RegularMaterial, nullptr);
            EXPECT_EQ(info->RegularMaterial->outline, 0);
        } else {
            EXPECT_EQ(l->fontBundle, nullptr);
            // The pointers are compared, so these languages must use the same font object as
            // English and not an equal copy.
            EXPECT_EQ(info->RegularFont, en.RegularFont);
        }
    }
    EXPECT_EQ(Errors("[Localization]"), 0u);
    // Leaving a language with its own script drops its bundle font.
    EXPECT_EQ(list->GetLanguageInfo("RU").RegularFont, nullptr);
    // RU was the last bundle language before the closing EN, so its font and materials must have
    // been cleared by that change.
    EXPECT_EQ(list->GetLanguageInfo("RU").OutlineMaterial, nullptr);
}

TEST_F(LocalizationTest, DamagedFontBundleIsLoggedAndTheTextsStillLoad) {
    // The shipped texts are copied into the temporary root, so the broken bundle written next sits
    // beside good texts and the real assets stay untouched.
    fs::copy(kAssets / "StreamingAssets" / "Localizations", roots.Packaged() / "Localizations");
    fs::create_directories(roots.Packaged() / "Fonts");
    std::ofstream(roots.Packaged() / "Fonts" / "font_ru.bundle", std::ios::binary) << "not a zip";
    Localization* l = MakeLocalization(ShippedList());
    // The load still has to call back when the bundle can't be opened; otherwise whoever waits for
    // it would wait for good.
    ASSERT_TRUE(Load(l, "RU"));
    EXPECT_EQ(Errors("[Localization]Cannot load font bundle Fonts/font_ru.bundle"), 1u);
    EXPECT_EQ(l->CurrentLanguageInfo()->RegularFont, nullptr) << "labels keep the default font";
    EXPECT_NE(Localization::GetTextWithID("UI_LEVEL"), "UI_LEVEL");
    // No file was written for JP, so a missing bundle takes the same path as a damaged one and
    // logs the same message.
    ASSERT_TRUE(Load(l, "JP"));
    EXPECT_EQ(Errors("[Localization]Cannot load font bundle Fonts/font_jp.bundle"), 1u) << "a missing bundle";
}

// Each language draws a character of its script with a face of the right family (the family
// the font file names itself, not the name it is stored under in a bundle); Japanese, Korean
// and Chinese faces are their own, cut to their texts.
TEST_F(LocalizationTest, EachLanguageDrawsItsScriptWithTheRightFontFamily) {
    engine::Paths::SetPackagedDataPath(kAssets / "StreamingAssets");
    Localization* l = MakeLocalization(ShippedList());
    struct Case {
        const char* code;
        const char* family;
        const char* own;      // a character of its script
        const char* foreign;  // for a face cut to its texts: one of another script it does not carry
    };
    const Case cases[] = {
        {"EN", "Noto Sans", "A", nullptr},
        {"VN", "Noto Sans", "\xE1\xBB\x87", nullptr},                   // ệ
        {"FR", "Noto Sans", "\xC3\xA9", nullptr},                       // é
        {"SP", "Noto Sans", "\xC3\xB1", nullptr},                       // ñ
        {"PT", "Noto Sans", "\xC3\xA3", nullptr},                       // ã
        {"DE", "Noto Sans", "\xC3\x9F", nullptr},                       // ß
        {"RU", "Noto Sans", "\xD0\x94", nullptr},                       // Д
        {"JP", "Noto Sans CJK JP", "\xE3\x81\x82", "\xEB\xB7\x81"},     // あ, 뷁
        {"KO", "Noto Sans CJK KR", "\xED\x95\x9C", "\xE3\x82\x94"},     // 한, ゔ
        {"ZH", "WenQuanYi Micro Hei", "\xE4\xB8\xAD", "\xEB\xB7\x81"},  // 中, 뷁
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_TRUE(Load(l, c.code, false));
        const LanguageInfo* info = l->CurrentLanguageInfo();
        ASSERT_NE(info, nullptr);
        ASSERT_NE(info->RegularFont, nullptr);
        const engine::Font& font = *info->RegularFont;
        // The sample is stored as UTF-8 bytes and decoded to one code point; E3 81 82, for
        // example, becomes U+3042.
        const char32_t cp = engine::DecodeUtf8(c.own).at(0);
        // PickFace chooses from the font's whole list, so this looks at the face picked for the
        // character, which need not be the first one.
        const engine::FontFace& drawing = font.Face(font.PickFace(cp, 0), false);
        EXPECT_TRUE(drawing.HasGlyph(cp));
        EXPECT_EQ(drawing.FamilyName(), c.family);
        // A null foreign character marks a face that isn't cut to its texts, so the order,
        // coverage and size checks below don't apply to it.
        if (!c.foreign) continue;
        const auto& face = font.Faces()[0].regular;
        EXPECT_EQ(face->FamilyName(), c.family) << "the bundle's face comes first";
        EXPECT_FALSE(face->MissingGlyphs(c.foreign).empty()) << "cut to its own texts";
        const auto bundle = kAssets / "StreamingAssets" / info->bundlePath;
        // The limit is 1,048,576 bytes, and a bundle carrying a complete CJK font would normally
        // go well past it.
        EXPECT_LT(std::filesystem::file_size(bundle), 1u << 20) << "a small bundle: " << bundle;
    }
    EXPECT_EQ(Errors("[Localization]"), 0u);
}

}  // namespace
