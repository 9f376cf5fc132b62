#pragma once
// The tracking manager on an engine of its own, against the reference back end in-process on a
// free loopback port. Frames are stepped on the virtual clock; requests really travel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot/BootFixture.h"
#include "server/TestServer.h"
#include "services/TrackingManager.h"

namespace tracktest {

// The back end as the server tests run it, in-process on a free loopback port.
class BackEndServer {
public:
    explicit BackEndServer(const std::filesystem::path& dir) : dir_(dir), server_(dir) {}
    std::string Base() const { return server_.Base(); }
    const std::filesystem::path& Dir() const { return dir_; }
    mwserver::Storage& Storage() { return server_.Storage(); }
    httplib::Client Client() const { return server_.Client(); }
    nlohmann::json PostJson(const std::string& path, const nlohmann::json& body) const {
        return server_.PostJson(path, body);
    }
    nlohmann::json GetJson(const std::string& path) const {
        const httplib::Result r = Client().Get(path.c_str());
        if (!r || r->status != 200) return nullptr;
        return nlohmann::json::parse(r->body, nullptr, false);
    }

private:
    std::filesystem::path dir_;
    servertest::TestServer server_;
};

using Marrowick::TrackingManager;

class TrackingTest : public boottest::BootTest {
protected:
    void SetUp() override {
        BootTest::SetUp();
        Quillfen::SDK::DeviceInfo::Instance().Init(nullptr);
        TrackingManager::Instance().Reset();
        Marrowick::BuildSettings::SetBaseAddress(info, server.Base());
        info.quillfenToken = servertest::kToken;
        info.buildVersion = "2.3.0";
        info.buildNumber = "41";
        TrackingManager::Instance().Initialize(info);
    }
    void TearDown() override {
        TrackingManager::Instance().Reset();
        BootTest::TearDown();
    }
    TrackingManager& Manager() { return TrackingManager::Instance(); }
    double Now() const { return engine_->time().time; }

    // Steps frames of 1/60 s for `seconds` of virtual time; each frame lets the network run a little.
    void Step(double seconds) {
        const double until = Now() + seconds;
        while (Now() < until) {
            engine::WebRequestManager::Instance().Poll(1);
            engine_->Step(1.0f / 60);
        }
    }
    // The server's read-back of one kind ("events", "xpromo", "impression").
    nlohmann::json ReadBack(const std::string& kind = "events") { return server.GetJson("/test/tracking/" + kind); }
    size_t Batches(const std::string& kind = "events") { return ReadBack(kind)["batches"].size(); }
    std::vector<std::string> StoredNames(const std::string& kind = "events") {
        std::vector<std::string> names;
        const nlohmann::json back = ReadBack(kind);
        for (const auto& e : back["events"]) names.push_back(e["eventName"]);
        return names;
    }
    // Arms a fault on a path; returns the server's answer (its "faults" tell what is left armed).
    nlohmann::json Fault(const std::string& path, int status, int count, long delayMs = 0, bool handle = false) {
        return server.PostJson(
            "/test/hooks",
            {{"fault", {{"path", path}, {"status", status}, {"count", count}, {"delayMs", delayMs}, {"handle", handle}}}});
    }
    // Armed answers left on a path.
    int FaultsLeft(const std::string& path) {
        nlohmann::json state = server.PostJson("/test/hooks", nlohmann::json::object());
        return state["faults"].contains(path) ? state["faults"][path].get<int>() : 0;
    }
    void Queue(int n, const std::string& prefix = "e") {
        for (int i = 0; i < n; ++i) TrackingManager::SendEvent(prefix + std::to_string(i));
    }
    std::vector<std::string> Names(const std::vector<Marrowick::TrackingEvent>& events) {
        std::vector<std::string> names;
        for (const auto& e : events) names.push_back(e.eventName);
        return names;
    }
    std::vector<std::string> QueueNames() {
        const auto& q = Manager().GetQueue();
        return Names({q.begin(), q.end()});
    }
    std::vector<std::string> FileNames() {
        return Names(
            Quillfen::Utilities::Utils::LoadFile<Marrowick::TrackingEventList>(TrackingManager::TRACKING_SAVE).events);
    }
    bool FileExists() { return Quillfen::Utilities::Utils::IsSaveFileExist(TrackingManager::TRACKING_SAVE); }

    engine::ScopedTempFolder serverDir{"mw-tracking-server"};
    BackEndServer server{serverDir.Path()};
    Marrowick::GameInfo info;
};

inline std::vector<std::string> Seq(const std::string& prefix, int from, int to) {
    std::vector<std::string> v;
    for (int i = from; i < to; ++i) v.push_back(prefix + std::to_string(i));
    return v;
}

}  // namespace tracktest
