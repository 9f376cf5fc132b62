#pragma once
// A boot test whose back end is a RawListener of the test: a small packaged configuration, the
// game's info pointing at BackEnd() with a token, and routines run to their end.
#include "RawListener.h"
#include "boot/AssetBundleMgr.h"
#include "boot/BootFixture.h"
#include "boot/RemoteConfig.h"
#include "engine/core/GameObject.h"

namespace netsafety {

// The path of a request head ("GET /a/b HTTP/1.1" -> "/a/b"); empty for anything else.
inline std::string PathOf(const std::string& head) {
    const size_t a = head.find(' '), b = head.find(' ', a + 1);
    return a == std::string::npos || b == std::string::npos ? "" : head.substr(a + 1, b - a - 1);
}

class RawBackEndTest : public boottest::BootTest {
protected:
    virtual RawListener& BackEnd() = 0;

    void SetUp() override {
        BootTest::SetUp();
        Marrowick::RemoteConfig::Instance().Reset();
        WritePackagedConfig(boottest::SmallConfig("packaged"));
        Marrowick::BuildSettings::SetBaseAddress(info, BackEnd().Base());
        info.quillfenToken = "test-token";
    }
    void TearDown() override {
        Marrowick::RemoteConfig::Instance().Reset();
        BootTest::TearDown();
    }
    // Runs a routine to its end; false when `seconds` went by first.
    bool RunToEnd(engine::Routine r, double seconds) {
        bool ended = false;
        auto wrap = [](engine::Routine inner, bool& e) -> engine::Routine {
            co_await std::move(inner);
            e = true;
        };
        engine_->StartRoutine(wrap(std::move(r), ended));
        return RunUntil([&] { return ended; }, seconds);
    }
    // The bundle manager with episode 4's two bundles at the back end.
    Marrowick::AssetBundleMgr* EpisodeFourBundles() {
        auto* mgr = engine::GameObject::Create("Bundles")->AddComponent<Marrowick::AssetBundleMgr>();
        mgr->SetBackEnd(BackEnd().Base(), "test-token");
        Marrowick::AssetBundleConfig bundles;
        bundles.assetsNames = {"episode4"};
        bundles.bundleInfos = {{BackEnd().Url("b/episode4.level"), BackEnd().Url("b/episode4.scene"), "", 1}};
        mgr->Initialize(bundles);
        return mgr;
    }

    Marrowick::GameInfo info;
};

}  // namespace netsafety
