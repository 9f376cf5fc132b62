/*
 * Checks a small key-value store kept on top of the platform preferences, and the logger that
 * prefixes messages with a tag and an optional identity. The store tests write through
 * OfflineData, read back through it or through Preferences, and capture the log to see which calls
 * complain. The logger tests compare whole lines and levels. Both the preferences instance and the
 * identity provider are shared by the process, so the tests close or clear them when done.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/Logger.h"
#include "core/OfflineData.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"

using Quillfen::Utilities::Logger;
using Quillfen::Utilities::OfflineData;

namespace {
struct OfflineDataTest : ::testing::Test {
    engine::ScopedDataRoots roots;
    // This body runs before roots is destroyed, so the preferences are closed while the scoped
    // folders are still in force.
    ~OfflineDataTest() override { engine::Preferences::CloseInstance(); }
};
}  // namespace

TEST_F(OfflineDataTest, EmptyKeySettersStoreNothingAndLogTheirError) {
    struct Case {
        std::function<void()> set;
        const char* line;
    };
    const Case cases[] = {
        {[] { OfflineData::SetInt("", 1); }, "[Quillfen]QuillfenOfflineData - SetInt: Key can't null"},
        {[] { OfflineData::SetFloat("", 1); }, "[Quillfen]QuillfenOfflineData - SetFloat: Key can't null"},
        {[] { OfflineData::SetString("", "v"); }, "[Quillfen]QuillfenOfflineData - SetString: Key can't null"},
        {[] { OfflineData::SetBool("", true); }, "[Quillfen]QuillfenOfflineData - SetBool: Key can't null"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so exactly one line is expected and it sits at index 0.
        engine::LogCapture log;
        c.set();
        const auto lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u) << c.line;
        EXPECT_EQ(lines[0].text, c.line);
        EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
    }
    EXPECT_TRUE(engine::Preferences::Instance().Keys().empty());
}

TEST_F(OfflineDataTest, EmptyKeyGettersGiveTheDefaultSilently) {
    // Writing to Preferences directly goes round the key check in OfflineData. A value is
    // therefore really stored, and the getters below must still answer with their defaults: 7, not
    // 5.
    engine::Preferences::Instance().SetInt("", 5);  // even if the platform held one
    engine::Preferences::Instance().SetString("", "stored");
    engine::LogCapture log;
    EXPECT_EQ(OfflineData::GetInt("", 7), 7);
    EXPECT_EQ(OfflineData::GetFloat("", 1.5f), 1.5f);
    EXPECT_EQ(OfflineData::GetString("", "dflt"), "dflt");
    EXPECT_TRUE(OfflineData::GetBool("", true));
    EXPECT_TRUE(log.Empty());
}

TEST_F(OfflineDataTest, BooleansAreOneOrZeroAndMarkersArePresence) {
    EXPECT_TRUE(OfflineData::GetBool("ABSENT", true));
    EXPECT_FALSE(OfflineData::GetBool("ABSENT", false));
    OfflineData::SetInt("TWO", 2);
    // The key exists, so the default of true plays no part; false comes from comparing 2 with 1.
    EXPECT_FALSE(OfflineData::GetBool("TWO", true)) << "only 1 reads as true";
    OfflineData::SetInt("ONE", 1);
    EXPECT_TRUE(OfflineData::GetBool("ONE", false));
    // Storing false still creates the key, with the integer 0. That lets a key serve as a marker
    // by its presence alone, whatever its value.
    OfflineData::SetBool("FIRST_PLAY", false);
    EXPECT_TRUE(OfflineData::ContainsKey("FIRST_PLAY"));
    EXPECT_FALSE(OfflineData::GetBool("FIRST_PLAY", true));
    EXPECT_EQ(OfflineData::GetInt("FIRST_PLAY", 9), 0);
    OfflineData::SetString("TEXT", "1");
    // The text "1" is not converted to a number, so the answer follows the default in both calls.
    EXPECT_TRUE(OfflineData::GetBool("TEXT", true)) << "another kind reads as the default";
    EXPECT_FALSE(OfflineData::GetBool("TEXT", false));
}

TEST_F(OfflineDataTest, ValuesPersistAndClearKeyRemovesThem) {
    OfflineData::SetString("SAVE_GAME_DATA", R"({"hearts":5})");
    OfflineData::SetFloat("VOLUME", 0.75f);
    OfflineData::SetInt("LEVEL", 12);
    // The reads below go through a newly opened instance, so they pass only if the values reached
    // storage and were not just held in memory.
    engine::Preferences::CloseInstance();  // as after a restart
    EXPECT_EQ(OfflineData::GetString("SAVE_GAME_DATA"), R"({"hearts":5})");
    EXPECT_EQ(OfflineData::GetFloat("VOLUME"), 0.75f);
    EXPECT_EQ(OfflineData::GetInt("LEVEL"), 12);
    OfflineData::ClearKey("LEVEL");
    EXPECT_FALSE(OfflineData::ContainsKey("LEVEL"));
    EXPECT_EQ(OfflineData::GetInt("LEVEL", -1), -1);
}

TEST(Logger, LineIsTagThenIdentityWhenKnownThenMessage) {
    struct Case {
        Logger::IdentityProvider provider;
        const char* line;
    };
    // No provider and a provider that returns no text give the same line, without empty brackets.
    // With an identity, the parts join as [Boot], [QF-123] and the message, with no spaces added.
    const Case cases[] = {
        {nullptr, "[Boot]config loaded"},
        {[] { return std::string(); }, "[Boot]config loaded"},
        {[] { return std::string("QF-123"); }, "[Boot][QF-123]config loaded"},
    };
    for (const Case& c : cases) {
        Logger::SetIdentityProvider(c.provider);
        engine::LogCapture log;
        Logger::Error("config loaded", "[Boot]");
        Logger::Important("config loaded", "[Boot]");
        const auto lines = log.Lines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].text, c.line);
        EXPECT_EQ(lines[0].level, engine::LogLevel::Error);
        // Error and Important build the same text and differ only in level.
        EXPECT_EQ(lines[1].text, c.line);
        EXPECT_EQ(lines[1].level, engine::LogLevel::Info);
    }
    // The provider is static. If it stayed set, the lines expected by the next test would carry
    // [QF-123] after their tag.
    Logger::SetIdentityProvider(nullptr);
}

TEST(Logger, InfoAndWarningPrintNothingAndDefaultTagAndObjectsWork) {
    engine::LogCapture log;
    Logger::Info("hidden");
    Logger::Warning("hidden", "[Boot]");
    Logger::Info(42);
    EXPECT_TRUE(log.Empty());
    Logger::Error(42);
    Logger::Important(std::string("text"));
    // Without a tag argument the default [Quillfen] is used, and the number 42 is turned into
    // text.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"[Quillfen]42", "[Quillfen]text"}));
}
