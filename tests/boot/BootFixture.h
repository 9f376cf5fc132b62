/*
 * Lets boot tests run real engine frames and real HTTP transfers on one machine, with the device's
 * answers under the test's control. A test derives from BootTest, places files with WritePackaged,
 * starts work on the engine and calls RunUntil, which polls the network and steps frames until a
 * condition holds. LoopbackServer answers from its own thread and logs requests under a mutex, so
 * the test thread can read the log while transfers run. The zip helpers build bundles in memory,
 * ready to be written to disk or served.
 */
#pragma once
// Shared pieces of the boot tests: an engine with the platform pump, fresh data folders, a
// loopback HTTP server and a scriptable device platform.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <zip.h>

#include "core/GameConfig.h"
#include "core/GameInfo.h"
#include "core/Utils.h"
#include "engine/core/Engine.h"
#include "engine/platform/BinaryArchive.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/WebRequest.h"
#include "services/DeviceInfo.h"
#include "services/QuillfenSDK.h"

namespace boottest {

namespace fs = std::filesystem;

class LoopbackServer {
public:
    LoopbackServer() {
        // Each connection carries a single request and is then closed.
        server.set_keep_alive_max_count(1);
        // The system picks a free port, so tests can run side by side. Binding comes before the
        // thread starts, so `port` is already known when Base() is used.
        port = server.bind_to_any_port("127.0.0.1");
        // Listening blocks, so it gets its own thread. The loop below holds the constructor until
        // the server is running, so no test can send a request too early.
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        // stop() makes the listening call return; only then can join() finish. Destroying a thread
        // that was not joined would end the program.
        server.stop();
        thread.join();
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port) + "/"; }
    std::string Url(const std::string& path) const { return Base() + path; }
    // Requests seen so far (method + " " + path with query), thread-safe.
    void Note(const httplib::Request& r) {
        std::lock_guard lock(mutex);
        seen.push_back(r.method + " " + r.target);
        // An entry is added with or without the header, so `seen`, `tokens` and `bodies` keep the
        // same length and one index means the same request in all three.
        if (r.has_header("Quillfen-Token")) tokens.push_back(r.get_header_value("Quillfen-Token"));
        else tokens.push_back("");
        bodies.push_back(r.body);
    }
    std::vector<std::string> Seen() {
        std::lock_guard lock(mutex);
        // Returns a copy made under the lock, which the caller can read while more requests
        // arrive.
        return seen;
    }
    size_t Count(const std::string& part) {
        std::lock_guard lock(mutex);
        size_t n = 0;
        // Counts the requests that contain the text anywhere: "/b/episode4" matches both the
        // .level and the .scene address.
        for (auto& s : seen) n += s.find(part) != std::string::npos;
        return n;
    }

    httplib::Server server;
    int port = 0;
    std::mutex mutex;
    std::vector<std::string> seen, tokens, bodies;

private:
    std::thread thread;
};

// The phone, scripted.
class FakePlatform : public Quillfen::SDK::DevicePlatform {
public:
    bool online = true;
    bool adTracking = true;
    bool answerAdId = true;
    bool IsNetworkReachable() override { return online; }
    std::string CountryCode() override { return "de"; }
    bool IsAppInstalled(const std::string&) override { return false; }
    std::string DeviceModel() override { return "Pixel Test"; }
    std::string DeviceUniqueIdentifier() override { return "device-1"; }
    std::string OperatingSystem() override { return "Android 14"; }
    std::string ApplicationIdentifier() override { return "com.quillfen.marrowick"; }
    bool RequestAdvertisingIdentifier(AdvertisingIdAnswer answer) override {
        // With `answerAdId` off the callback is never called and the false result is the only
        // sign; otherwise the answer comes before this method returns.
        if (!answerAdId) return false;
        answer("ad-123", adTracking, "");
        return true;
    }
};

// A usable configuration (two levels, two labels).
inline Marrowick::GameConfig SmallConfig(const std::string& id = "test") {
    Marrowick::GameConfig c;
    c.cfgId = id;
    c.catalogs = {"apple", "house"};
    c.LevelsInfo = {{"apple", "Episode1/Level1", "", "an"}, {"house", "Episode1/Level2", "", "a"}};
    return c;
}

// A zip bundle in memory.
inline std::string ZipBytes(const std::vector<std::pair<std::string, std::string>>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &error);
    // Closing the archive releases its hold on the source. This extra reference keeps the buffer
    // alive so that the bytes can be read back, and zip_source_free drops it at the end.
    zip_source_keep(out);
    zip_t* z = zip_open_from_source(out, ZIP_TRUNCATE, &error);
    std::vector<std::string> keep;
    // libzip reads the entry data only in zip_close, so the strings must not move before then.
    // Reserving room for all of them keeps push_back from reallocating and leaving the earlier
    // pointers dangling.
    keep.reserve(entries.size());
    for (const auto& [name, content] : entries) {
        keep.push_back(content);
        zip_file_add(z, name.c_str(), zip_source_buffer(z, keep.back().data(), keep.back().size(), 0), ZIP_FL_OVERWRITE);
    }
    zip_close(z);
    zip_source_open(out);
    // Seeks to the end to learn the size, then back to the start to read that many bytes.
    zip_source_seek(out, 0, SEEK_END);
    const auto size = zip_source_tell(out);
    zip_source_seek(out, 0, SEEK_SET);
    std::string bytes(static_cast<size_t>(size), '\0');
    zip_source_read(out, bytes.data(), static_cast<zip_uint64_t>(size));
    zip_source_close(out);
    zip_source_free(out);
    return bytes;
}

// A bundle whose assets are (name, type, content); entries are stored at the asset name.
inline std::string BundleBytes(const std::string& name,
                               const std::vector<std::tuple<std::string, std::string, std::string>>& assets) {
    nlohmann::json m = {{"name", name}, {"assets", nlohmann::json::array()}};
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& [n, t, c] : assets) {
        // The zip path is a running number taken before the entry is added: the first asset is
        // "e/0", the second "e/1". The asset name goes only into the manifest, so a test can use
        // odd names without making odd zip paths.
        m["assets"].push_back({{"name", n}, {"type", t}, {"path", "e/" + std::to_string(entries.size())}});
        entries.push_back({"e/" + std::to_string(entries.size()), c});
    }
    // The manifest is put in front after the loop, so it does not shift the numbering of the
    // assets.
    entries.insert(entries.begin(), {"manifest.json", m.dump()});
    return ZipBytes(entries);
}

class BootTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drops preferences left open by an earlier test, so that the next use opens them in this
        // test's own data folders.
        engine::Preferences::CloseInstance();
        engine_ = std::make_unique<engine::Engine>();
        engine::InstallPlatform(*engine_);
        // Shared with the SDK, so a test can flip `online` and the other flags through `platform_`
        // while the code under test is using it.
        platform_ = std::make_shared<FakePlatform>();
        Quillfen::SDK::QuillfenSDK::SetPlatform(platform_);
        Quillfen::SDK::DeviceInfo::Instance().Reset();
    }
    void TearDown() override {
        // The engine goes while the fake platform is still set, so whatever it shuts down can
        // still ask the device.
        engine_.reset();
        Quillfen::SDK::QuillfenSDK::SetPlatform(nullptr);
        Quillfen::SDK::DeviceInfo::Instance().Reset();
        engine::Preferences::CloseInstance();
    }
    // Steps frames (real network underneath) until pred holds or `seconds` pass.
    bool RunUntil(const std::function<bool()>& pred, double seconds = 10) {
        // The deadline is wall-clock time, not engine time, because real transfers take real time
        // however many frames are stepped. The condition is tested first, so one that already
        // holds steps no frame.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end) return false;
            engine::WebRequestManager::Instance().Poll(2);
            engine_->Step(1.0f / 60);
        }
        return true;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->Step(1.0f / 60);
    }
    void WritePackaged(const std::string& rel, const std::string& bytes) {
        fs::path p = engine::Paths::PackagedDataPath() / rel;
        fs::create_directories(p.parent_path());
        // An existing file is replaced. Binary mode keeps the zip bytes unchanged, and the
        // temporary stream closes at the end of the statement, so the file is complete before the
        // next line runs.
        std::ofstream(p, std::ios::binary) << bytes;
    }
    void WritePackagedConfig(const Marrowick::GameConfig& c) {
        auto bytes = engine::BinaryArchive::ToBytes(c);
        WritePackaged("Config/data.bin", std::string(bytes.begin(), bytes.end()));
    }
    static void Fill(Marrowick::GameInfo& info, const LoopbackServer& server) {
        Marrowick::BuildSettings::SetBaseAddress(info, server.Base());
        info.quillfenToken = "test-token";
    }

    // Declared first and therefore destroyed last, after the engine and the platform.
    engine::ScopedDataRoots roots_;
    std::unique_ptr<engine::Engine> engine_;
    std::shared_ptr<FakePlatform> platform_;
};

}  // namespace boottest
