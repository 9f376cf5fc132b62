/*
 * Gives drawing tests one graphics device for the whole process and a new rig with its own data
 * folders for each test. A derived fixture can change the rig through RigOptions, which SetUp
 * calls after the device is known to exist.
 */
#pragma once
// A process-wide headless device and a guess rig per test, with fresh data folders.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/gfx/GraphicsDevice.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "recognition/GuessRig.h"

namespace drawtest {

// Built on the first call only. A failure is kept as well: later calls return null again with the
// same reason in error.
inline engine::GraphicsDevice* Device(std::string* error = nullptr) {
    static std::string why;
    static std::unique_ptr<engine::GraphicsDevice> dev = [] {
        engine::GraphicsDeviceOptions o;
        o.headless = true;
        o.screenWidth = 1080;
        o.screenHeight = 1920;
        return engine::GraphicsDevice::Create(o, &why);
    }();
    if (error) *error = why;
    return dev.get();
}

class RigTest : public ::testing::Test {
protected:
    // Options before SetUp runs the rig.
    virtual Marrowick::GuessRig::Options RigOptions() {
        Marrowick::GuessRig::Options o;
        o.labels = {"apple"};
        // Without a model nothing answers a guess, so the tests send verdicts themselves.
        o.withModel = false;
        return o;
    }
    void SetUp() override {
        std::string error;
        ASSERT_NE(Device(&error), nullptr) << "no headless GLES context: " << error;
        rig = std::make_unique<Marrowick::GuessRig>(RigOptions());
        ASSERT_TRUE(rig->ok()) << rig->error();
    }
    void TearDown() override {
        rig.reset();
        engine::Preferences::CloseInstance();
    }

    // Declared before the rig, so the folders exist before it and outlive it.
    engine::ScopedDataRoots roots;
    std::unique_ptr<Marrowick::GuessRig> rig;
};

}  // namespace drawtest
