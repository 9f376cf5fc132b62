/*
 * Pins down how GameConfig is read from JSON, judged usable, and carried through its JSON and
 * binary forms. Reading throws on text of the wrong shape, while Problem() returns a text that is
 * empty for a usable configuration, so a record can parse and still be unfit. The last test ties
 * the committed binary to the content JSON and the label list, so a change to either source needs
 * the content packed again.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/GameConfig.h"
#include "engine/platform/BinaryArchive.h"

using Marrowick::GameConfig;

namespace {
// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives "" and no
// error, so callers have to notice that themselves.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

TEST(GameConfig, MissingKeysKeepTheDefaultsAndUnknownKeysAreIgnored) {
    GameConfig c = GameConfig::FromJsonText(R"({"MaxHearts": 7, "somethingNew": [1, 2]})");
    EXPECT_EQ(c.MaxHearts, 7);
    EXPECT_EQ(c.cfgId, "localConfig");
    EXPECT_EQ(c.BonusHeartTime, 300);
    EXPECT_EQ(c.ExtraDrawSeconds, 3);
    EXPECT_EQ(c.TutorialReward, 5);
    EXPECT_EQ(c.ExtraHeartsReward, 6);
    EXPECT_EQ(c.FirstBoosterLevel, 4);
    EXPECT_EQ(c.SecondBoosterLevel, 10);
    EXPECT_EQ(c.adsFrequencyDef.NumOfRetry, 3);
    EXPECT_FALSE(c.showCrossPromote);
    EXPECT_EQ(c.discordLink, "");
}

TEST(GameConfig, TextThatIsNotThisRecordIsRefused) {
    // Valid JSON is not enough: a list at the top, a text where a number belongs or an object
    // where a list belongs is refused. 99999999999 lies beyond the 32-bit range and must throw,
    // not be cut down to fit.
    for (const char* text : {"<html>Sign in to the hotel wifi</html>", "[1, 2]", R"({"MaxHearts": "5"})",
                             R"({"LevelsInfo": {"ItemName": "apple"}})", R"({"catalogs": [1]})",
                             R"({"MaxHearts": 99999999999})", R"({"bundleConfig": {"bundleInfos": [3]}})"})
        EXPECT_THROW(GameConfig::FromJsonText(text), std::runtime_error) << text;
}

TEST(GameConfig, ProblemNamesWhatMakesAConfigurationUnusable) {
    // One catalogue entry and one level naming it are enough to pass, so each case below breaks a
    // single rule on a fresh copy.
    GameConfig good;
    good.catalogs = {"apple"};
    good.LevelsInfo = {{"apple", "L1", "", "an"}};
    EXPECT_EQ(good.Problem(), "");
    struct Case {
        const char* what;
        std::function<void(GameConfig&)> spoil;
    };
    const Case cases[] = {
        {"empty level table", [](GameConfig& c) { c.LevelsInfo.clear(); }},
        {"level without item", [](GameConfig& c) { c.LevelsInfo[0].ItemName = ""; }},
        {"empty catalogue", [](GameConfig& c) { c.catalogs.clear(); }},
        {"no hearts", [](GameConfig& c) { c.MaxHearts = 0; }},
        {"heart interval 0", [](GameConfig& c) { c.BonusHeartTime = 0; }},
        {"negative seconds", [](GameConfig& c) { c.ExtraDrawSeconds = -1; }},
        {"bundle lists disagree", [](GameConfig& c) { c.bundleConfig.assetsNames = {"episode4"}; }},
    };
    for (const auto& k : cases) {
        GameConfig c = good;
        k.spoil(c);
        EXPECT_NE(c.Problem(), "") << k.what;
    }
}

TEST(GameConfig, JsonAndBinaryFormsKeepEveryField) {
    GameConfig c;
    c.cfgId = "cfg-9";
    c.adsFrequencyDef.RetryTime = 4;
    c.bundleConfig.assetsNames = {"episode4"};
    c.bundleConfig.bundleInfos = {{"http://h/e4.level", "http://h/e4.scene", "", 3}};
    c.bundleConfig.fakeDrawings = {{"http://h/f", 2}};
    // The second entry contains a comma and must come back as one entry, not two.
    c.catalogs = {"apple", "light bulb,lamp"};
    c.MaxHearts = 6;
    c.LevelsInfo = {{"apple", "Episode1/Level1", "eat", "an"}};
    c.showCrossPromote = true;
    c.discordLink = "https://example.org/c";
    // Going through dump and parse checks the written text itself, not just the JSON object in
    // memory.
    EXPECT_EQ(GameConfig::FromJson(nlohmann::json::parse(c.ToJson().dump())), c);
    auto bytes = engine::BinaryArchive::ToBytes(c);
    EXPECT_EQ(engine::BinaryArchive::FromBytes<GameConfig>(bytes), c);
    // Cut anywhere, the binary form throws instead of reading a partial record.
    for (size_t cut : {size_t(3), bytes.size() / 2, bytes.size() - 1})
        EXPECT_THROW(engine::BinaryArchive::FromBytes<GameConfig>(std::span(bytes.data(), cut)), std::exception) << cut;
}

// The committed packaged copy is the source JSON with the classifier's labels, and usable.
TEST(GameConfig, PackagedCopyMatchesItsSource) {
    const std::string source = std::string(MW_CONTENT_DIR) + "/config/GameConfig.json";
    const std::string packaged = std::string(MW_ASSETS_DIR) + "/StreamingAssets/Config/data.bin";
    GameConfig fromJson = GameConfig::FromJsonText(Read(source));
    // The catalogue is the shipped classifier's label list, in its output order.
    std::vector<std::string> labels;
    std::istringstream in(Read(std::string(MW_ASSETS_DIR) + "/Resources/models/labels.txt"));
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) labels.push_back(l);
    EXPECT_EQ(fromJson.catalogs, labels);
    const std::string bytes = Read(packaged);
    // A missing file would read as "", so stop here with a clear failure before decoding.
    ASSERT_FALSE(bytes.empty());
    GameConfig fromBin = engine::BinaryArchive::FromBytes<GameConfig>(
        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_EQ(fromBin, fromJson) << "run tools/bundles/pack_content.sh";
    // Equality alone would also hold for two equally unusable copies.
    EXPECT_EQ(fromBin.Problem(), "");
}
