/*
 * Checks that log captures and temporary data roots behave as scopes: a later object takes over
 * while it lives, and its destructor undoes the change. The assertions therefore sit on both sides
 * of closing braces.
 */
#include <gtest/gtest.h>

#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"

namespace fs = std::filesystem;

TEST(Log, CaptureCollectsLevelsAndNestedCapturesRestore) {
    engine::LogCapture outer;
    engine::Log::Info("one");
    {
        engine::LogCapture inner(/*forward=*/true);
        engine::Log::Error("two");
        ASSERT_EQ(inner.Lines().size(), 1u);
        EXPECT_EQ(inner.Lines()[0].level, engine::LogLevel::Error);
    }
    engine::Log::Warning("three");
    const auto lines = outer.Lines();
    ASSERT_EQ(lines.size(), 3u);  // "two" forwarded from the inner capture
    EXPECT_EQ(lines[1].text, "two");
    EXPECT_EQ(lines[2].level, engine::LogLevel::Warning);
    const engine::LogLevel error = engine::LogLevel::Error;
    // Both "two" and "three" contain a "t", so it is the level filter that brings the count down
    // to one.
    EXPECT_EQ(outer.Count("t", &error), 1u);
}

TEST(Paths, ScopedRootsAreFreshAndRestored) {
    fs::path first;
    {
        engine::ScopedDataRoots roots;
        first = roots.Persistent();
        EXPECT_EQ(engine::Paths::PersistentDataPath(), first);
        EXPECT_EQ(engine::Paths::PackagedDataPath(), roots.Packaged());
        EXPECT_TRUE(fs::is_directory(first));
        EXPECT_TRUE(fs::is_empty(first));
        engine::ScopedDataRoots nested;
    }
    EXPECT_FALSE(fs::exists(first)) << "temp folder removed";
}
