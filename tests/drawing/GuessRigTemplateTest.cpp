#include <gtest/gtest.h>

#include <string>

#include "DrawingFixture.h"
#include "drawing/DrawController.h"
#include "engine/core/CoreLog.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

using namespace Marrowick;

// The classify command's screen is the template content/recognition/GuessRig.json: every
// type, field and reference in it must load, or the screen runs quietly without a piece.
TEST(GuessRigTemplate, TheScreenLoadsFromItsTemplateWithoutAnError) {
    std::string error;
    ASSERT_NE(drawtest::Device(&error), nullptr) << "no headless GLES context: " << error;
    engine::ScopedDataRoots roots;
    {
        std::string errors;  // the engine core's lines (template loading) and the game's
        engine::SetCoreLogSink([&errors](engine::CoreLogLevel level, std::string_view text) {
            if (level == engine::CoreLogLevel::Error) errors += std::string(text) + "\n";
        });
        engine::LogCapture log;
        GuessRig::Options o;
        o.labels = {"apple"};
        o.withModel = false;
        GuessRig rig(o);
        ASSERT_TRUE(rig.ok()) << rig.error();
        engine::SetCoreLogSink(nullptr);
        for (const engine::LogLine& line : log.Lines())
            if (line.level == engine::LogLevel::Error) errors += line.text + "\n";
        EXPECT_EQ(errors, "");
        engine::Transform* parent = rig.controller()->transform()->parent();
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(parent->gameObject()->name(), GuessRig::TEMPLATE);
    }
    engine::Preferences::CloseInstance();
}
