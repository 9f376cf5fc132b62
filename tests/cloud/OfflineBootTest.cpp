// An offline start still hands the device identity of an earlier run to push registration,
// so a token that comes once the network is back can be registered.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "boot/Boot.h"
#include "boot/GameRuntime.h"
#include "engine/app/Application.h"
#include "engine/core/Scene.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "sdk/services/os/NativeOS.h"
#include "services/FireBaseMgr.h"
#include "harness/Game.h"

namespace fs = std::filesystem;

namespace {

TEST(OfflineBootTest, TheStoredIdentityReachesPushRegistration) {
    engine::ScopedDataRoots roots;
    engine::ScopedTempFolder data("mw-offline-push");
    engine::Paths::SetPersistentDataPath(data.Path());
    engine::Preferences::Instance().SetString("QFUID", "0f0e0d0c0b0a09080706050403020100");
    Quillfen::SDK::NativeOS::Set(std::make_unique<Quillfen::SDK::FakeNativeOS>());
    {
        const harness::GameStart start;  // no back-end settings: offline
        harness::PrepareStart(start);
        engine::Application app(harness::HeadlessOptions());
        ASSERT_NO_FATAL_FAILURE(harness::BootApp(app, start));
        for (int i = 0; i < 1200 && !Marrowick::Boot::IsReadyToPlay(); ++i) app.Frame();
        ASSERT_TRUE(Marrowick::Boot::IsReadyToPlay());
        Marrowick::FireBaseMgr* push = Marrowick::FireBaseMgr::Instance();
        ASSERT_NE(push, nullptr);
        EXPECT_EQ(push->qfuid, "0f0e0d0c0b0a09080706050403020100");
        EXPECT_TRUE(push->isSetUp);
    }
    Quillfen::SDK::NativeOS::Set(nullptr);
    engine::Preferences::CloseInstance();
}

}  // namespace
