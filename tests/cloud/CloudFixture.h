#pragma once
// The cloud save against the reference back end in-process: an engine with the platform pump,
// a fresh data folder, a scripted login and the save game.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "boot/BootFixture.h"
#include "core/OfflineData.h"
#include "core/events/Channels.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "core/GameSettings.h"
#include "progress/SaveGameData.h"
#include "CloudServer.h"
#include "engine/core/Time.h"
#include "sdk/services/social/FakeSocialNetwork.h"
#include "social/FBManager.h"
#include "social/SyncDataManager.h"

namespace cloudtest {

using Marrowick::SyncDataManager;
using Marrowick::SyncGameData;

struct ConflictProbe : Marrowick::BasicEventListener {
    int count = 0;
    void OnEventRaised() override { ++count; }
};

inline SyncGameData Record(int levels, int hearts, std::string invited = "") {
    SyncGameData r;
    r.LevelsUnlocked = levels;
    r.Hearts = hearts;
    r.FriendsInvited = std::move(invited);
    return r;
}

class CloudTest : public boottest::BootTest {
protected:
    void SetUp() override {
        BootTest::SetUp();
        Marrowick::GameSettings::ResetToDefaults();
        server_ = std::make_unique<CloudServer>(FreshDir("cloud"));
        Marrowick::BuildSettings::SetBaseAddress(info_, server_->Base());
        info_.quillfenToken = kToken;
        Quillfen::Utilities::OfflineData::SetString("QFUID", "9d1c0f6a2b3e4d5c6b7a8f9e0d1c2b3a");
        Quillfen::SDK::DeviceInfo::Instance().Init(nullptr);
        // The login as FBManager reads it from a scripted network.
        network_ = std::make_shared<Quillfen::Social::FakeSocialNetwork>();
        network_->initialized = true;
        Quillfen::Social::SetNetwork(network_);
        engine::GameObject::Create("Social")->AddComponent<Marrowick::FBManager>();
        save_ = std::make_unique<Marrowick::SaveGameData>();
        save_->gameData = Record(2, 5);
        auto* go = engine::GameObject::Create("Sync");
        conflict_.reset(new Marrowick::BasicEvent());
        probe_ = go->AddComponent<ConflictProbe>();
        probe_->Event = conflict_.get();
        conflict_->RegisterListener(probe_);
        sync_ = go->AddComponent<SyncDataManager>();
        sync_->gameInfo = &info_;
        sync_->saveGameData = save_.get();
        sync_->DataConflictEvent = conflict_.get();
    }
    void TearDown() override {
        engine_.reset();
        Quillfen::Social::SetNetwork(nullptr);
        server_.reset();
        BootTest::TearDown();
    }

    static std::string App() { return "com.quillfen.marrowick"; }
    // The server's copy for a Facebook id, "<none>" when it holds none.
    std::string Cloud(const std::string& fb) { return server_->Storage().LoadSave({App(), fb, ""}).value_or("<none>"); }
    void PutCloud(const std::string& fb, const SyncGameData& r) {
        server_->Storage().StoreSave({App(), fb, ""}, r.ToJson());
    }
    // The next `count` POSTs to path wait delayMs, then answer status and body (status 0: the
    // handler answers after the wait).
    void Fault(const std::string& path, int status, const std::string& body, long delayMs = 0, int count = 1) {
        nlohmann::json f = {{"path", path}, {"status", status}, {"body", body}, {"delayMs", delayMs}, {"count", count}};
        ASSERT_TRUE(server_->PostJson("/test/hooks", {{"fault", f}}).is_object());
    }
    void Slow(const std::string& path, long delayMs, int count = 1) { Fault(path, 0, "", delayMs, count); }
    // Steps frames until no request of the manager is in flight (and one more frame).
    bool Settle(double seconds = 10) {
        Frames(2);
        bool ok = RunUntil([this] { return !sync_->IsContactingServer(); }, seconds);
        Frames(2);
        return ok;
    }
    // The network's session is `id`'s ("" logs out), valid for an hour.
    void SetUser(const std::string& id) {
        user_ = id;
        if (id.empty()) network_->token.reset();
        else
            network_->token = Quillfen::Social::AccessToken{"token-" + id, id,
                                                            engine::WallClock::Now() + std::chrono::hours(1)};
    }
    void LogIn(const std::string& id, bool interactive) {
        SetUser(id);
        sync_->OnFacebookLogin();
        if (interactive) sync_->OnSynchronizationData();
    }

    std::unique_ptr<CloudServer> server_;
    Marrowick::GameInfo info_;
    std::unique_ptr<Marrowick::SaveGameData> save_;
    std::unique_ptr<Marrowick::BasicEvent> conflict_;
    ConflictProbe* probe_ = nullptr;
    SyncDataManager* sync_ = nullptr;
    std::shared_ptr<Quillfen::Social::FakeSocialNetwork> network_;
    std::string user_;
};

}  // namespace cloudtest
