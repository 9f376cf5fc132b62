/*
 * Runs the real back end inside the test process and offers two ways in: HTTP through Client and
 * PostJson, and the stored rows directly through Storage. Both see the same data, so a test can
 * plant a row and read it over HTTP, or the reverse. The server demands the same token that the
 * client sends.
 */
#pragma once
// The back end in-process on a free loopback port over a fresh data folder, test hooks on.
// Stopping it closes every connection, idle ones too.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "BackEnd.h"
#include "HttpServer.h"
#include "ServerLog.h"
#include "SqliteStorage.h"

namespace cloudtest {

namespace fs = std::filesystem;
inline constexpr const char* kToken = "cloud-token-77";

// The process id keeps parallel test runs apart. A folder left by an earlier run under the same
// name is emptied first.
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
        server_ = std::make_unique<mwserver::HttpServer>(options.http);
        backEnd_->Install(*server_);
        // Port 0 lets the system choose, so the back end learns its own port only after the bind
        // and before the first request is served.
        port_ = server_->Bind("127.0.0.1", 0);
        backEnd_->SetPort(port_);
        server_->Start(2);
    }
    ~CloudServer() {
        // Requests must have ended before the folder and the members they use go away.
        server_->Stop();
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
    // Gives null on a failed connection or any status but 200, and a discarded value, not an
    // exception, for a malformed body.
    nlohmann::json PostJson(const std::string& path, const nlohmann::json& body) const {
        const httplib::Result r = Client().Post(path.c_str(), body.dump(), "application/json");
        if (!r || r->status != 200) return nullptr;
        return nlohmann::json::parse(r->body, nullptr, false);
    }

private:
    fs::path dir_;
    std::unique_ptr<mwserver::SqliteStorage> storage_;
    std::unique_ptr<mwserver::BackEnd> backEnd_;
    std::unique_ptr<mwserver::HttpServer> server_;
    int port_ = 0;
};

}  // namespace cloudtest
