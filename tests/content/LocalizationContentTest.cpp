// Checks the shipped content: language files, language list, vocabulary keys,
// sounds and the packed copies under assets/.
#include <gtest/gtest.h>

#include "drawing/Seams.h"
#include "core/GameSettings.h"
#include "recognition/PredictionDialog.h"
#include "ui/Localization.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <locale>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The build passes these paths in. Content holds the sources, assets the packed copies that are
// compared with them.
const fs::path kContent = MW_CONTENT_DIR;
const fs::path kSource = MW_SOURCE_DIR;
const fs::path kAssets = MW_ASSETS_DIR;

// The order counts: the language list in LanguageData.json is compared with this one entry by
// entry.
const std::vector<std::string> kLanguages = {"EN", "VN", "FR", "SP", "PT", "DE", "JP", "ZH", "KO", "RU"};
// These languages need a font and an outline material of their own. The others go by the
// RegularFont entry.
const std::set<std::string> kScriptLanguages = {"JP", "ZH", "KO", "RU"};

// Binary mode keeps carriage returns and makes copies comparable byte by byte. A file that cannot
// be opened gives an empty string, so callers that care check that it exists first.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A language table read the way the game reads it: one entry per line, "<key>|<text>",
// the text ends at the next bar, backslash-n is a line break, blank lines are skipped and
// the first entry of a key wins. Anything the game would silently drop or cut is recorded
// in `problems`, since in a shipped file it is a mistake.
struct LanguageTable {
    std::map<std::string, std::string> texts;
    std::vector<std::string> problems;
};

// Parsing goes on after a problem, so one run lists all of them. For "B|x|y" the table gets B with
// "x" and one problem is noted.
LanguageTable ParseLanguage(const std::string& data) {
    LanguageTable table;
    std::istringstream in(data);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::string where = "line " + std::to_string(number) + ": ";
        // Carriage returns count as blank here, so a line holding nothing else is skipped before
        // the check that would report it.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        if (!line.empty() && line.back() == '\r') table.problems.push_back(where + "carriage return");
        const auto bar = line.find('|');
        if (bar == std::string::npos) {
            table.problems.push_back(where + "no '|' in \"" + line + "\"");
            continue;
        }
        const std::string key = line.substr(0, bar);
        std::string rest = line.substr(bar + 1);
        const auto second = rest.find('|');
        if (second != std::string::npos) {
            table.problems.push_back(where + key + " has a second '|' (text cut)");
            rest = rest.substr(0, second);
        }
        std::string text;
        for (size_t i = 0; i < rest.size(); ++i) {
            // Two characters in the file become one line break. A backslash before another letter,
            // or at the end of the text, is copied as it stands.
            if (rest[i] == '\\' && i + 1 < rest.size() && rest[i + 1] == 'n') {
                text += '\n';
                ++i;
            } else {
                text += rest[i];
            }
        }
        // emplace leaves an existing entry alone and returns false, which gives both the rule that
        // the first one wins and the report of the duplicate.
        if (!table.texts.emplace(key, text).second) table.problems.push_back(where + "duplicate key " + key);
    }
    return table;
}

bool IsValidUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The top bits of the lead byte tell how many bytes follow: 0xC3 >> 5 is 0x6, so one; 0xE3
        // >> 4 is 0xE, so two. A continuation byte in this place fits no pattern and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // The test for -1 comes first, so the sum is made with a real count. The second part
        // catches a character cut off at the end of the text.
        if (extra < 0 || i + extra >= s.size()) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
        i += extra + 1;
    }
    return true;
}

// Placeholders as they appear ("{0}", "{1}"), sorted, so texts can be compared.
std::vector<std::string> Placeholders(const std::string& text) {
    // Repeats are kept, so "{0} {0}" does not equal "{0}", while "{1} of {0}" and "{0} of {1}"
    // give the same list.
    static const std::regex re(R"(\{\d+\})");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    std::sort(found.begin(), found.end());
    return found;
}

// Literal text keys in source or template text: whole quoted keys, not the prefixes that
// code appends a name or number to ("ITEM_", "AI_TEXT_{0:00}").
std::set<std::string> ScanKeys(const std::string& text) {
    // The last character before the closing quote must be a letter or digit, which rules out
    // "ITEM_". The pattern itself contains a bracket followed by a quote, so the raw string needs
    // its own delimiter.
    static const std::regex re(
        R"re("((?:UI|AI|DIALOG|TARGET|ENDING|FAKE|ITEM|PN)_[A-Z0-9_]*[A-Z0-9]|NEXT_HEART|TUTORIAL_REWARDED|NEW_COLOR_UNLOCKED)")re");
    std::set<std::string> keys;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        keys.insert((*it)[1].str());
    return keys;
}

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    // For "  ab " the first character is at 2 and the last at 3, so two characters are taken. Text
    // made of spaces alone gives an empty string. Tabs are not trimmed.
    return b == std::string::npos ? "" : s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Makes the part of a key that follows "ITEM_" or "DIALOG_": "ice cream" becomes "ICE_CREAM".
// Trimming comes first, or outer spaces would turn into underscores.
std::string TextKeyPart(std::string name) {
    name = Trim(name);
    for (auto& c : name) c = c == ' ' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// Every name of every vocabulary label, in order (display name first on each line).
std::vector<std::vector<std::string>> ReadVocabulary() {
    // A blank line stays in the result as a label without names, and names keep their spaces, so
    // the vocabulary test can report both.
    std::vector<std::vector<std::string>> labels;
    std::istringstream in(ReadFile(kContent / "vocabulary.txt"));
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> names;
        std::istringstream parts(line);
        std::string name;
        while (std::getline(parts, name, ',')) names.push_back(name);
        labels.push_back(names);
    }
    return labels;
}

std::vector<std::string> ReadLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(path));
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// The language tables are read once for the whole suite and shared by its tests, which only read
// them.
class ContentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        tables_ = new std::map<std::string, LanguageTable>();
        for (const auto& code : kLanguages) {
            const fs::path file = kContent / "Localizations" / (code + ".txt");
            // A missing file leaves its code out of the map. Table() uses at(), which throws for
            // such a code, so tests that check the files ask count() first.
            if (fs::exists(file)) (*tables_)[code] = ParseLanguage(ReadFile(file));
        }
    }
    static void TearDownTestSuite() {
        delete tables_;
        // The pointer is cleared so that a repeated run of the suite starts from a known state.
        tables_ = nullptr;
    }
    static const LanguageTable& Table(const std::string& code) { return tables_->at(code); }
    static std::map<std::string, LanguageTable>* tables_;
};

std::map<std::string, LanguageTable>* ContentTest::tables_ = nullptr;

TEST(LanguageParserTest, FollowsTheFileFormat) {
    struct Case {
        const char* data;
        std::map<std::string, std::string> texts;
        size_t problems;
    };
    // The doubled backslash in the first row is the two-character sequence as it stands in a file.
    // In the row with the carriage return the character is reported and also stays in the text.
    const std::vector<Case> cases = {
        {"HELLO|Hi\\nthere\n", {{"HELLO", "Hi\nthere"}}, 0},
        {"A|one\nA|two\n", {{"A", "one"}}, 1},
        {"B|x|y\n", {{"B", "x"}}, 1},
        {"\n   \nC|c\n\n", {{"C", "c"}}, 0},
        {"no bar here\nD|d", {{"D", "d"}}, 1},
        {"E|e\r\n", {{"E", "e\r"}}, 1},
        {"F|\n", {{"F", ""}}, 0},
    };
    for (const auto& c : cases) {
        const auto table = ParseLanguage(c.data);
        EXPECT_EQ(table.texts, c.texts) << c.data;
        EXPECT_EQ(table.problems.size(), c.problems) << c.data;
    }
}

TEST(KeyScannerTest, FindsWholeKeysButNotPrefixes) {
    // Four keys count. The others are left out for different reasons: "ITEM_" is a prefix,
    // "AI_TEXT_{0:00}" holds a format, "ui_play" is in small letters, and UI_DRAW has no quotes
    // around it.
    const std::string snippet = R"(
        Localization::GetTextWithID("UI_LEVEL_COMING_SOON");
        auto k = "ITEM_" + name;  auto f = Format("AI_TEXT_{0:00}", n);
        {"String_ID": "UI_PLAY", "other": "ui_play", "x": "NEXT_HEART"}
        Log("[AIGUESSING] UI_DRAW without quotes");  key = "TARGET_SEND_GIFT";
    )";
    EXPECT_EQ(ScanKeys(snippet),
              (std::set<std::string>{"UI_LEVEL_COMING_SOON", "UI_PLAY", "NEXT_HEART", "TARGET_SEND_GIFT"}));
}

TEST_F(ContentTest, LanguageListNamesEveryLanguageWithFlagAndFonts) {
    const auto list = nlohmann::json::parse(ReadFile(kContent / "languages" / "LanguageData.json"));
    const auto& infos = list.at("infos");
    // The sizes must match before the loop, which uses the same index for both lists.
    ASSERT_EQ(infos.size(), kLanguages.size());
    for (size_t i = 0; i < infos.size(); ++i) {
        const auto& info = infos[i];
        const std::string code = info.at("Name");
        SCOPED_TRACE(code);
        EXPECT_EQ(code, kLanguages[i]);
        EXPECT_TRUE(tables_->count(code)) << "no Localizations/" << code << ".txt";
        EXPECT_FALSE(info.at("displayName").get<std::string>().empty());

        const std::string sprite = info.at("sprite");
        // The sources keep the flags in one flat folder, so only the last part of the sprite path
        // is used there. The packed copy is looked up by the whole path.
        const fs::path flag = kContent / "languages" / "flags" / (fs::path(sprite).filename().string() + ".png");
        EXPECT_TRUE(fs::exists(flag)) << sprite;
        EXPECT_TRUE(fs::exists(kAssets / "Resources" / (sprite + ".png"))) << sprite;

        // The comparisons work in both directions: a language with its own script must fill the
        // three paths and leave RegularFont empty, and the others must do the reverse.
        const bool ownScript = kScriptLanguages.count(code) > 0;
        EXPECT_EQ(!info.at("bundlePath").get<std::string>().empty(), ownScript);
        EXPECT_EQ(!info.at("fontPath").get<std::string>().empty(), ownScript);
        EXPECT_EQ(!info.at("outlineMaterialPath").get<std::string>().empty(), ownScript);
        EXPECT_EQ(info.at("RegularFont").get<std::string>().empty(), ownScript);
        for (const char* size : {"VeryLargeFontSize", "LargeFontSize", "LargeMediumFontSize", "MediumFontSize",
                                 "MediumSmallFontSize", "SmallFontSize", "VerySmallFontSize"})
            EXPECT_GT(info.at(size).get<int>(), 0) << size;
    }
}

TEST_F(ContentTest, EveryLanguageFileIsClean) {
    for (const auto& code : kLanguages) {
        SCOPED_TRACE(code);
        // Stops here if the file is missing, before Table() below would throw.
        ASSERT_TRUE(tables_->count(code));
        const auto& table = Table(code);
        EXPECT_TRUE(IsValidUtf8(ReadFile(kContent / "Localizations" / (code + ".txt"))));
        for (const auto& p : table.problems) ADD_FAILURE() << p;
        for (const auto& [key, text] : table.texts) {
            // A text of nothing but spaces and line breaks counts as empty, since it would show
            // nothing.
            EXPECT_NE(text.find_first_not_of(" \n"), std::string::npos) << key << " is empty";
            EXPECT_EQ(text.find_first_of("<>"), std::string::npos) << key << ": markup in \"" << text << "\"";
            // Format texts may hold braces only as placeholders.
            const std::string rest = std::regex_replace(text, std::regex(R"(\{\d+\})"), "");
            // "{0} / {1}" is reduced to " / " and passes. A mistyped "{name}" or a half "{0" keeps
            // its brace and is reported.
            EXPECT_EQ(rest.find_first_of("{}"), std::string::npos) << key << ": stray brace in \"" << text << "\"";
        }
    }
}

TEST_F(ContentTest, EveryLanguageHasTheKeysTheGameUses) {
    // Gathered in a set from the list file, the code and the templates. The list is needed beside
    // the scan because the scan cannot see keys that code puts together from a prefix and a name.
    std::set<std::string> needed;
    for (const auto& key : ReadLines(kContent / "Localizations" / "required_keys.txt")) needed.insert(key);
    ASSERT_FALSE(needed.empty());

    // Keys written literally in the game's code and in the templates.
    for (const auto& [root, exts] : std::vector<std::pair<fs::path, std::set<std::string>>>{
             {kSource / "src", {".h", ".hpp", ".cpp"}}, {kContent, {".json"}}}) {
        if (!fs::exists(root)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file() || !exts.count(entry.path().extension().string())) continue;
            for (const auto& key : ScanKeys(ReadFile(entry.path()))) needed.insert(key);
        }
    }

    // English is the reference. Checking both directions means that a language has exactly the
    // same keys, neither a leftover nor a gap.
    const auto& english = Table("EN").texts;
    for (const auto& code : kLanguages) {
        SCOPED_TRACE(code);
        const auto& texts = Table(code).texts;
        for (const auto& key : needed) EXPECT_TRUE(texts.count(key)) << "missing " << key;
        for (const auto& [key, text] : texts) EXPECT_TRUE(english.count(key)) << "only here: " << key;
        for (const auto& [key, text] : english) EXPECT_TRUE(texts.count(key)) << "not translated: " << key;
    }
}

// Code points of a UTF-8 text.
std::u32string CodePoints(const std::string& s) {
    // Letters outside ASCII take several bytes, so judging a sentence start by single bytes would
    // fail for "é" or "э".
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        // The mask removes the length bits of the lead byte, and each following byte adds six
        // bits. For "é", bytes C3 A9: 0x03 shifted by six, plus 0x29, is 0xE9.
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        // The bound on the size keeps a text that breaks off in the middle of a character from
        // being read past its end.
        for (int k = 1; k <= extra && i + k < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

// What is wrong with a guess line as a sentence: a sentence (the start, or after a single
// ". ", "! ", "? ", not after "...") that starts with a small letter, or two articles in a row.
std::vector<std::string> SentenceFaults(const std::string& line, const std::set<std::string>& articles) {
    // The classic locale knows small letters in ASCII alone and would let "это" pass. The named
    // locale has to exist on the machine, as the constructor throws otherwise.
    static const std::locale utf8("C.utf8");
    std::vector<std::string> faults;
    const std::u32string cps = CodePoints(line);
    bool start = true;
    for (size_t i = 0; i < cps.size(); ++i) {
        const char32_t c = cps[i];
        // Spaces, quotes and the Spanish opening marks do not use up the start, so in "¡es una
        // manzana!" the "e" is the letter that is judged.
        if (start && (c == U' ' || c == U'\u00A1' || c == U'\u00BF' || c == U'"')) continue;
        if (start) {
            // Scripts without capitals have no small letters in this sense, so Japanese or Chinese
            // starts pass.
            if (std::islower(static_cast<wchar_t>(c), utf8)) faults.push_back("small letter at a sentence start");
            start = false;
        }
        // In "Hmm... an apple?" the first two dots have no space after them and the last one
        // follows a dot, so "an" is not a start. The full-width marks of Japanese and Chinese are
        // not looked for.
        if ((c == U'.' || c == U'!' || c == U'?') && i + 1 < cps.size() && cps[i + 1] == U' ' &&
            !(i > 0 && cps[i - 1] == U'.'))
            start = true;
    }
    // Words keep their punctuation, so "A!" is not the article "a". In "It's a an apple!" the pair
    // "a" and "an" is found.
    std::istringstream words(line);
    std::string previous, word;
    while (words >> word) {
        std::string lower = word;
        for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (articles.count(lower) && articles.count(previous))
            faults.push_back("doubled article \"" + previous + " " + lower + "\"");
        previous = lower;
    }
    return faults;
}

TEST(SentenceFaultsTest, FindsSmallStartsAndDoubledArticles) {
    const std::set<std::string> en = {"a", "an", "the"};
    struct Case {
        const char* line;
        size_t faults;
    };
    const Case cases[] = {
        {"Yes! It's an apple!", 0},   {"Hmm... an apple?", 0},      {"Bingo! apple!", 1},
        {"an apple! Am I right?", 1}, {"Yes! It's a an apple!", 1}, {"¡Sí! ¡es una manzana!", 1},
        {"Да! это яблоко!", 1},       {"A! Là quả táo à?", 0},      {"Definitely an egg. maybe.", 1},
        {"やった！りんごだ！", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(SentenceFaults(c.line, en).size(), c.faults) << c.line;
}

// Every guess and cheer line of every item reads as a sentence in every language, built as the
// bubble builds it (the phrasing with the item's guess form).
TEST_F(ContentTest, GuessLinesOfEveryItemReadAsSentences) {
    // Languages without an entry have no articles to double, and are checked for sentence starts
    // alone.
    const std::map<std::string, std::set<std::string>> articles = {
        {"EN", {"a", "an", "the"}},
        {"FR", {"un", "une", "le", "la", "les", "des", "du", "l'"}},
        {"SP", {"un", "una", "unos", "unas", "el", "la"}},
        {"PT", {"um", "uma", "o", "a", "os", "as"}},
        {"DE", {"ein", "eine", "einen", "einem", "einer"}},
    };
    std::vector<std::string> formats;
    // Numbers start at 1 and stop before the constant, so the constant is one more than the last
    // number in use. The same holds for the two loops below.
    for (int i = 1; i < Marrowick::GameSettings::MAX_AI_TEXTS; ++i)
        formats.push_back(Marrowick::Localization::NumberedKey("AI_TEXT_", i));
    for (int i = 1; i < Marrowick::GameSettings::MAX_CORRECT_TEXTS; ++i)
        formats.push_back(Marrowick::Localization::NumberedKey("AI_TEXT_BINGO_", i));
    for (int i = 1; i < Marrowick::GameSettings::MAX_AI_ADVICE; ++i)
        formats.push_back(Marrowick::Localization::NumberedKey("AI_ADVICE_", i));
    for (const auto& code : kLanguages) {
        SCOPED_TRACE(code);
        const auto& texts = Table(code).texts;
        // A key without a text comes back as itself, so a missing item shows up in the finished
        // line as "ITEM_", which is looked for below. The function refers to the table of the
        // current language and is replaced on each turn.
        Marrowick::Localization::SetTextSource([&](const std::string& key) {
            const auto it = texts.find(key);
            return it == texts.end() ? key : it->second;
        });
        const auto found = articles.find(code);
        const std::set<std::string> none;
        int faults = 0;
        for (const auto& label : ReadVocabulary())
            for (const auto& name : label) {
                const std::string guessKey = Marrowick::PredictionDialog::GuessTextKey(name);
                EXPECT_TRUE(texts.count(guessKey)) << "missing " << guessKey;
                for (const auto& format : formats) {
                    ASSERT_TRUE(texts.count(format)) << format;
                    const std::string line = Marrowick::Localization::Format(
                        texts.at(format), Marrowick::PredictionDialog::GuessText(name));
                    EXPECT_EQ(line.find("ITEM_"), std::string::npos) << line;
                    // One bad phrasing repeats for the whole vocabulary, so at most 20 faults per
                    // language are printed. Counting goes on, and the check after the loops
                    // reports the full number.
                    for (const auto& f : SentenceFaults(line, found == articles.end() ? none : found->second))
                        if (++faults <= 20) ADD_FAILURE() << format << " " << name << ": \"" << line << "\": " << f;
                }
            }
        EXPECT_EQ(faults, 0);
    }
    // The source refers to a variable of the loop that has ended, so it must not stay installed
    // for later tests.
    Marrowick::Localization::SetTextSource(nullptr);
}

TEST_F(ContentTest, GuessLinesSayTheItemAsAPersonWould) {
    struct Case {
        const char* code;
        const char* format;
        const char* name;
        const char* line;
    };
    // The rows pick words where a simple rule goes wrong: "an" before the silent h of hourglass,
    // "a pair of" for scissors, "the" for the sun, and Spanish "un ancla", a feminine noun with
    // the masculine article.
    const Case cases[] = {
        {"EN", "AI_TEXT_BINGO_01", "apple", "Yes! It's an apple!"},
        {"EN", "AI_TEXT_BINGO_02", "hourglass", "Bingo! That's an hourglass!"},
        {"EN", "AI_TEXT_08", "scissors", "It's a pair of scissors! Am I right?"},
        {"EN", "AI_TEXT_11", "sun", "Is that... the sun?"},
        {"DE", "AI_TEXT_BINGO_01", "apple", "Ja! Das ist ein Apfel!"},
        {"DE", "AI_TEXT_BINGO_02", "cat", "Bingo! Das ist eine Katze!"},
        {"FR", "AI_TEXT_BINGO_01", "apple", "Oui ! C'est une pomme !"},
        {"FR", "AI_TEXT_17", "owl", "Quelque chose comme un hibou ?"},
        {"SP", "AI_TEXT_BINGO_01", "apple", "¡Sí! ¡Es una manzana!"},
        {"SP", "AI_TEXT_BINGO_01", "anchor", "¡Sí! ¡Es un ancla!"},
        {"PT", "AI_TEXT_BINGO_01", "apple", "Sim! É uma maçã!"},
        {"RU", "AI_TEXT_BINGO_02", "apple", "В точку! Это яблоко!"},
        {"VN", "AI_TEXT_BINGO_01", "apple", "Đúng rồi! Là quả táo!"},
        {"JP", "AI_TEXT_BINGO_01", "apple", "やった！りんごだ！"},
        {"ZH", "AI_TEXT_BINGO_01", "apple", "对了！是苹果！"},
        {"KO", "AI_TEXT_BINGO_02", "apple", "빙고! 사과!"},
    };
    for (const Case& c : cases) {
        const auto& texts = Table(c.code).texts;
        const std::string key = Marrowick::PredictionDialog::GuessTextKey(c.name);
        ASSERT_TRUE(texts.count(c.format) && texts.count(key)) << c.code << " " << key;
        // The two texts come straight from the table and are joined here, so this test needs no
        // text source to be set.
        EXPECT_EQ(Marrowick::Localization::Format(texts.at(c.format), texts.at(key)), c.line) << c.code;
    }
}

TEST_F(ContentTest, PlaceholdersFitHowEachTextIsFormatted) {
    // Texts formatted with exactly one argument that must appear once; texts that may use
    // their one argument; everything else is shown as it stands.
    const std::vector<std::string> one = {"{0}"};
    // The first pattern that matches the whole key decides, so the order counts: the last one
    // matches anything and would hide a rule placed after it. It allows a single form, a text
    // without placeholders, and AI_ADVICE_ keys fall under it.
    const std::vector<std::pair<std::regex, std::vector<std::vector<std::string>>>> rules = {
        {std::regex("AI_TEXT_\\d\\d|AI_TEXT_BINGO_\\d\\d|DIALOG_.*|UI_DRAW|UI_OTHER_DRAWING|NEXT_HEART|"
                    "PN_SEND_GIFT|UI_LOADING_EPISODE|UI_EPISODE_ERROR"),
         {one}},
        {std::regex("TARGET_.*"), {one, {}}},
        {std::regex(".*"), {{}}},
    };
    const auto& english = Table("EN").texts;
    for (const auto& code : kLanguages) {
        SCOPED_TRACE(code);
        for (const auto& [key, text] : Table(code).texts) {
            const auto found = Placeholders(text);
            for (const auto& [pattern, allowed] : rules) {
                if (!std::regex_match(key, pattern)) continue;
                // The whole list is compared, so where "{0}" is asked for, "{0} {0}" and "{1}" are
                // refused as well.
                EXPECT_NE(std::find(allowed.begin(), allowed.end(), found), allowed.end())
                    << key << ": \"" << text << "\"";
                // Without this the key would also be held to the catch-all rule, which refuses
                // placeholders.
                break;
            }
            const auto en = english.find(key);
            if (en != english.end()) {
                // Stricter than the rule for TARGET_ keys, which allows the argument or none: a
                // translation must do what the English text does.
                EXPECT_EQ(found, Placeholders(en->second)) << key << ": \"" << text << "\"";
            }
        }
    }
}

TEST_F(ContentTest, EveryVocabularyNameHasItsTexts) {
    const auto labels = ReadVocabulary();
    ASSERT_FALSE(labels.empty());
    std::set<std::string> seen;
    std::vector<std::string> names;
    for (const auto& label : labels) {
        ASSERT_FALSE(label.empty()) << "blank vocabulary line";
        for (const auto& name : label) {
            EXPECT_FALSE(name.empty());
            // TextKeyPart trims, so the key lookups below would succeed for a padded name too. The
            // padding has to be caught here.
            EXPECT_EQ(name, Trim(name)) << "padded name \"" << name << "\"";
            // The set spans all labels, so a name may not return under another label either.
            EXPECT_TRUE(seen.insert(name).second) << "name used twice: " << name;
            names.push_back(name);
        }
    }
    for (const auto& code : kLanguages) {
        SCOPED_TRACE(code);
        const auto& texts = Table(code).texts;
        for (const auto& name : names) {
            EXPECT_TRUE(texts.count("ITEM_" + TextKeyPart(name))) << name;
            EXPECT_TRUE(texts.count("DIALOG_" + TextKeyPart(name))) << name;
        }
        // Chinese shows these in place of facebook and twitter.
        EXPECT_TRUE(texts.count("ITEM_WEIBO"));
        EXPECT_TRUE(texts.count("ITEM_WECHAT"));
    }
}

// Stays invalid, with zeros, when the headers are not found. The other fields mean something only
// when valid is true.
struct OggInfo {
    bool valid = false;
    int channels = 0;
    uint32_t rate = 0;
    double seconds = 0;
};

// Reads the format and length without decoding any sound: the first from the Vorbis identification
// header, the second from the position stored in the last Ogg page.
OggInfo ReadOgg(const fs::path& path) {
    const std::string d = ReadFile(path);
    OggInfo info;
    const auto id = d.find("\x01vorbis");
    const auto last = d.rfind("OggS");
    // The file must begin with a page mark, which also ensures that the search for the last one
    // found something. The npos test stands before id + 16, which would wrap around otherwise. The
    // two sums cover the furthest bytes read below.
    if (d.rfind("OggS", 0) != 0 || id == std::string::npos || id + 16 > d.size() || last + 14 > d.size()) return info;
    // Numbers are stored with the lowest byte first, so the loop runs from the last byte down.
    // Bytes 22 56 00 00 give 0x5622, which is 22050.
    auto le = [&](size_t at, int bytes) {
        uint64_t v = 0;
        for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(d[at + i]);
        return v;
    };
    // The mark takes 7 bytes and the version 4, so the channel count is at 11 and the rate follows
    // at 12.
    info.channels = static_cast<unsigned char>(d[id + 11]);
    info.rate = static_cast<uint32_t>(le(id + 12, 4));
    const auto granule = le(last + 6, 8);  // samples decoded at the end of the last page
    info.valid = info.rate > 0;
    // 220500 samples at a rate of 22050 make 10 seconds. A rate of zero is kept out of the
    // division by valid.
    info.seconds = info.valid ? static_cast<double>(granule) / info.rate : 0;
    return info;
}

TEST(SoundContentTest, EverySoundIdHasAMonoClipOfFittingLength) {
    struct Clip {
        const char* id;
        double minSeconds, maxSeconds;
    };
    // The ranges are wide on purpose of the check: they catch a clip that is cut short or mixed up
    // with another, such as music in place of a click, and leave room for small edits.
    const std::vector<Clip> clips = {
        {"BGM_01", 8, 16},   {"SFX_COMPLETE_LEVEL", 0.3, 3}, {"SFX_ACCEPT", 0.05, 0.6}, {"SFX_BACK", 0.05, 0.6},
        {"SFX_WIN", 0.5, 4}, {"AMB_DRAWING", 1, 4},
    };
    for (const auto& clip : clips) {
        SCOPED_TRACE(clip.id);
        const auto info = ReadOgg(kContent / "sounds" / (std::string(clip.id) + ".ogg"));
        ASSERT_TRUE(info.valid);
        EXPECT_EQ(info.channels, 1);
        EXPECT_EQ(info.rate, 22050u);
        EXPECT_GE(info.seconds, clip.minSeconds);
        EXPECT_LE(info.seconds, clip.maxSeconds);
        // Compares the bytes, so a clip that was edited but not packed again fails even when its
        // length still fits.
        EXPECT_EQ(ReadFile(kContent / "sounds" / (std::string(clip.id) + ".ogg")),
                  ReadFile(kAssets / "Resources" / "Sounds" / (std::string(clip.id) + ".ogg")))
            << "packed copy differs: run tools/pack_assets/pack.sh";
    }
}

TEST(PackedContentTest, PackedCopiesMatchTheirSources) {
    const std::vector<std::pair<fs::path, fs::path>> pairs = {
        {kContent / "languages" / "LanguageData.json", kAssets / "Resources" / "LanguageData.json"},
    };
    auto all = pairs;
    for (const auto& code : kLanguages)
        all.emplace_back(kContent / "Localizations" / (code + ".txt"),
                         kAssets / "StreamingAssets" / "Localizations" / (code + ".txt"));
    // The flags are taken from the folder and not from the language list, so a picture added there
    // must be packed too.
    for (const auto& entry : fs::directory_iterator(kContent / "languages" / "flags"))
        all.emplace_back(entry.path(), kAssets / "Resources" / "Flags" / entry.path().filename());
    for (const auto& [source, packed] : all) {
        // A missing copy would read as an empty string and look like a stale one, so it is
        // reported on its own first.
        ASSERT_TRUE(fs::exists(packed)) << packed << ": run tools/pack_assets/pack.sh";
        EXPECT_EQ(ReadFile(source), ReadFile(packed)) << packed << " is stale: run tools/pack_assets/pack.sh";
    }
}

}  // namespace
