// The level table rows of episodes 2 to 5: items of the vocabulary, none twice (episode 1's
// included), a template name each, every line and item name in all ten languages, and a
// prepared drawing for every item name that has no file of its own label's first name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace {
namespace fs = std::filesystem;

std::string Key(std::string s, char space, bool upper) {
    for (char& c : s)
        c = c == ' ' ? space
                     : static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(c))
                                               : std::tolower(static_cast<unsigned char>(c)));
    return s;
}

TEST(LevelTable, RowsOfEpisodesTwoToFiveAreDrawableAndSpokenInEveryLanguage) {
    const fs::path content(MW_CONTENT_DIR);
    std::ifstream in(content / "levels" / "LevelsInfo_21_100.json");
    const auto rows = nlohmann::json::parse(in);
    ASSERT_EQ(rows.size(), 80u);

    std::set<std::string> names;  // every accepted name of the vocabulary
    std::ifstream vocab(content / "vocabulary.txt");
    for (std::string line; std::getline(vocab, line);) {
        std::stringstream ss(line);
        for (std::string n; std::getline(ss, n, ',');) names.insert(n);
    }
    std::set<std::string> seen;
    if (std::ifstream config(content / "config" / "GameConfig.json"); config) {
        const auto j = nlohmann::json::parse(config);
        for (const auto& r : j.value("LevelsInfo", nlohmann::json::array()))
            if (seen.size() < 20) seen.insert(r["ItemName"].get<std::string>());
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string item = rows[i]["ItemName"];
        SCOPED_TRACE("level " + std::to_string(21 + i) + " " + item);
        EXPECT_TRUE(names.count(item)) << "not a vocabulary name";
        EXPECT_TRUE(seen.insert(item).second) << "item used twice";
        EXPECT_FALSE(rows[i]["Prefab"].get<std::string>().empty());
    }
    for (const char* lang : {"EN", "VN", "FR", "SP", "PT", "DE", "JP", "ZH", "KO", "RU"}) {
        std::map<std::string, std::string> texts;
        std::ifstream f(content / "Localizations" / (std::string(lang) + ".txt"));
        for (std::string line; std::getline(f, line);)
            if (auto bar = line.find('|'); bar != std::string::npos) texts[line.substr(0, bar)] = line.substr(bar + 1);
        for (const auto& r : rows) {
            const std::string item = r["ItemName"];
            const std::string dialog = texts["DIALOG_" + Key(item, '_', true)];
            EXPECT_NE(dialog.find("{0}"), std::string::npos) << lang << " DIALOG_ of " << item;
            EXPECT_FALSE(texts["ITEM_" + Key(item, '_', true)].empty()) << lang << " ITEM_ of " << item;
        }
    }
    // Items named by an alternative of their label (birthday cake, wine bottle) bring their own drawing.
    for (const char* key : {"birthday_cake", "wine_bottle"})
        EXPECT_TRUE(fs::exists(content / "drawings" / "prepared" / (std::string(key) + ".points"))) << key;
}

TEST(LevelTable, EveryNamedCinematicHasItsClipInTheEpisodeScene) {
    const fs::path content(MW_CONTENT_DIR);
    std::ifstream in(content / "config" / "GameConfig.json");
    const auto rows = nlohmann::json::parse(in)["LevelsInfo"];
    ASSERT_EQ(rows.size(), 100u);
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::string trigger = rows[i]["Cinematic"];
        if (trigger.empty()) continue;
        const int episode = static_cast<int>(i / 20 + 1);
        std::ifstream scene(content / "scenes" / ("episode" + std::to_string(episode) + ".json"));
        ASSERT_TRUE(scene) << episode;
        const auto j = nlohmann::json::parse(scene);
        const auto& clips = j["objects"][0]["components"][0]["fields"]["controller"]["clips"];
        EXPECT_TRUE(clips.contains(trigger)) << trigger << " in episode " << episode;
    }
}

}  // namespace
