/*
 * Exercises a typed key-value store kept in a file, mostly by writing through one object and
 * reading through a second one opened on the same path. Besides plain round trips it covers the
 * fallbacks for damaged files and unusable folders, and the shared instance that follows the
 * current data root. The last test kills a writing child process to check that a successful set is
 * already durable.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"

using engine::Preferences;
namespace fs = std::filesystem;

namespace {
struct PreferencesTest : ::testing::Test {
    engine::ScopedTempFolder dir{"prefs"};
    fs::path File() const { return dir / "p.db"; }
};
}  // namespace

TEST_F(PreferencesTest, ValuesOfEachKindSurviveReopen) {
    {
        Preferences p(File());
        p.SetInt("I", -7);
        p.SetFloat("F", 2.5f);
        // The explicit length keeps the embedded zero: a, zero, b and the two bytes of é make 5.
        // Without it the literal would end after the first letter.
        p.SetString("S", std::string("a\0b\xc3\xa9", 5));
        p.SetString("E", "");
        p.SetInt("I", 42);  // overwrite
    }
    Preferences p(File());
    EXPECT_EQ(p.GetInt("I", 0), 42);
    EXPECT_FLOAT_EQ(p.GetFloat("F", 0), 2.5f);
    EXPECT_EQ(p.GetString("S", "x"), std::string("a\0b\xc3\xa9", 5));
    EXPECT_EQ(p.GetString("E", "x"), "");
    EXPECT_TRUE(p.HasKey("E"));
    EXPECT_EQ(p.Keys(), (std::vector<std::string>{"E", "F", "I", "S"}));
}

TEST_F(PreferencesTest, ReadingThroughAnotherKindOrMissingKeyGivesDefault) {
    Preferences p(File());
    p.SetInt("i", 5);
    p.SetFloat("f", 1.5f);
    p.SetString("s", "7");
    EXPECT_EQ(p.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(p.GetString("i", "d"), "d");
    EXPECT_EQ(p.GetInt("f", -1), -1);
    // The stored string "7" is not parsed as a number; a read through the wrong kind counts as a
    // miss.
    EXPECT_EQ(p.GetInt("s", -1), -1);
    EXPECT_EQ(p.GetInt("missing", 9), 9);
    EXPECT_EQ(p.GetInt("I", 9), 9) << "keys are case-sensitive";
    // Rewriting under another kind replaces the value.
    p.SetString("i", "now text");
    EXPECT_EQ(p.GetInt("i", -1), -1);
    EXPECT_EQ(p.KindOf("i"), Preferences::Kind::String);
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAll) {
    Preferences p(File());
    p.SetInt("a", 1);
    p.SetInt("b", 2);
    p.DeleteKey("a");
    p.DeleteKey("never");
    EXPECT_FALSE(p.HasKey("a"));
    EXPECT_TRUE(p.HasKey("b"));
    p.DeleteAll();
    EXPECT_TRUE(p.Keys().empty());
    // The first store is still open here, so the deletion must be visible to a second one without
    // waiting for a close.
    Preferences again(File());
    EXPECT_FALSE(again.HasKey("b"));
}

TEST_F(PreferencesTest, DamagedFileIsMovedAsideAndAFreshStoreWorks) {
    std::ofstream(File()) << "this is not a database, just some text that fills the first page........";
    engine::LogCapture log;
    Preferences p(File());
    EXPECT_TRUE(p.IsPersistent());
    EXPECT_TRUE(log.Contains("moving it aside"));
    EXPECT_TRUE(fs::exists(File().string() + ".damaged"));
    p.SetInt("k", 3);
    EXPECT_EQ(Preferences(File()).GetInt("k", 0), 3);
}

TEST_F(PreferencesTest, UnwritableLocationFallsBackToMemory) {
    std::ofstream(dir / "blocker") << "x";  // a file where a folder should be
    engine::LogCapture log;
    // The parent of this path is a regular file, so no folder can be created there and the store
    // has to work without a file.
    Preferences p(dir / "blocker" / "p.db");
    EXPECT_FALSE(p.IsPersistent());
    EXPECT_TRUE(p.SetInt("k", 1));
    EXPECT_EQ(p.GetInt("k", 0), 1);
    EXPECT_FALSE(log.Empty());
}

TEST_F(PreferencesTest, SharedInstanceFollowsThePersistentFolder) {
    engine::ScopedDataRoots roots;
    Preferences::Instance().SetString("where", "first");
    EXPECT_TRUE(fs::exists(roots.Persistent() / Preferences::kFileName));
    {
        // Moving the roots makes the shared instance use another, empty folder; when they are
        // restored, the first folder's value is readable again.
        engine::ScopedDataRoots other;
        EXPECT_FALSE(Preferences::Instance().HasKey("where"));
    }
    EXPECT_EQ(Preferences::Instance().GetString("where"), "first");
    // Closed while the temporary folder still exists, because the roots are destroyed after this
    // line.
    Preferences::CloseInstance();
}

// A child process stores values and acknowledges each one through a pipe; it is killed
// with SIGKILL in the middle of writing. Every acknowledged value must be on disk.
class PreferencesKill : public ::testing::TestWithParam<Preferences::Journal> {};

TEST_P(PreferencesKill, EveryAcknowledgedSetSurvivesSigkill) {
    engine::ScopedTempFolder dir{"prefs-kill"};
    const fs::path file = dir / "p.db";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        Preferences p(file, GetParam());
        for (int32_t i = 0; i < 1000000; ++i) {
            const std::string k = std::to_string(i);
            // Each call stands before "&& ok", so all three run even if an earlier one failed. For
            // i = 5 the entries are i5 = 15, f5 = 5.25 and s5 = "value 5".
            bool ok = p.SetInt("i" + k, i * 3);
            ok = p.SetFloat("f" + k, static_cast<float>(i) + 0.25f) && ok;
            ok = p.SetString("s" + k, "value " + k) && ok;
            // The index is sent after all three sets have returned, which makes it an
            // acknowledgement for the whole group. _exit ends the child without running exit
            // handlers inherited from the test process.
            if (!ok || write(fds[1], &i, sizeof i) != sizeof i) _exit(2);
        }
        pause();
        _exit(0);
    }
    // The parent must drop its own copy of the write end, or the draining read after the kill
    // would never see end of file.
    close(fds[1]);
    int32_t acked = -1, i;
    while (acked < 199 && read(fds[0], &i, sizeof i) == sizeof i) acked = i;
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    while (read(fds[0], &i, sizeof i) == sizeof i) acked = i;  // acks sent before the kill landed
    close(fds[0]);
    // A child that gave up through _exit(2) is not reported as signalled, so failed sets are not
    // mistaken for a kill.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended before the kill";
    ASSERT_GE(acked, 199);

    Preferences p(file, GetParam());
    int missing = 0;
    for (int32_t n = 0; n <= acked; ++n) {
        const std::string k = std::to_string(n);
        // Exact float comparison works because i + 0.25 is representable for all indices below one
        // million.
        if (p.GetInt("i" + k, -1) != n * 3 || p.GetFloat("f" + k, -1) != static_cast<float>(n) + 0.25f ||
            p.GetString("s" + k) != "value " + k)
            ++missing;
    }
    EXPECT_EQ(missing, 0) << "of " << acked + 1 << " acknowledged entries";
}

INSTANTIATE_TEST_SUITE_P(Journals, PreferencesKill,
                         ::testing::Values(Preferences::Journal::Wal, Preferences::Journal::RollbackFull),
                         [](const auto& info) {
                             return info.param == Preferences::Journal::Wal ? std::string("Wal")
                                                                            : std::string("RollbackFull");
                         });
