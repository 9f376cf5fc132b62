#pragma once
// The back end in-process on a free loopback port over a fresh data folder, test hooks on.
// Connections are not kept alive, so stopping it never waits for an idle client.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "BackEnd.h"
#include "ServerLog.h"
#include "SqliteStorage.h"

namespace cloudtest {

namespace fs = std::filesystem;
inline constexpr const char* kToken = "cloud-token-77";

inline fs::path FreshDir(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("mw-cloud-test-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

class CloudServer {
public:
    explicit CloudServer(fs::path dir) : dir_(std::move(dir)) {
        mwserver::SetLogQuiet(true);
        mwserver::BackEndOptions options;
        options.dataDir = dir_;
        options.token = kToken;
        options.configFile = dir_ / "GameConfig.json";
        options.testHooks = true;
        storage_ = std::make_unique<mwserver::SqliteStorage>((dir_ / "marrowick.db").string());
        backEnd_ = std::make_unique<mwserver::BackEnd>(options, *storage_);
        backEnd_->Install(server_);
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        backEnd_->SetPort(port_);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~CloudServer() {
        server_.stop();
        thread_.join();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::string Base() const { return backEnd_->BaseUrl(); }
    mwserver::Storage& Storage() { return *storage_; }
    httplib::Client Client() const {
        httplib::Client client("127.0.0.1", port_);
        client.set_default_headers({{"Quillfen-Token", kToken}});
        client.set_read_timeout(5);
        return client;
    }
    nlohmann::json PostJson(const std::string& path, const nlohmann::json& body) const {
        const httplib::Result r = Client().Post(path.c_str(), body.dump(), "application/json");
        if (!r || r->status != 200) return nullptr;
        return nlohmann::json::parse(r->body, nullptr, false);
    }

private:
    fs::path dir_;
    std::unique_ptr<mwserver::SqliteStorage> storage_;
    std::unique_ptr<mwserver::BackEnd> backEnd_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace cloudtest
