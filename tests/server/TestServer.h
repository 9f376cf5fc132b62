#pragma once
// The back end in-process on a free loopback port, over a fresh data folder.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "BackEnd.h"
#include "HttpServer.h"
#include "ServerLog.h"
#include "SqliteStorage.h"

namespace servertest {

namespace fs = std::filesystem;
inline constexpr const char* kToken = "test-token-5f1c";

inline void WriteFile(const fs::path& p, std::string_view bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

inline fs::path FreshDir(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("mw-server-test-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

class TestServer {
public:
    // storage: none for SQLite in the folder.
    explicit TestServer(fs::path dir, mwserver::BackEndOptions options = {},
                        std::unique_ptr<mwserver::Storage> storage = nullptr, int threads = 4)
        : dir_(std::move(dir)), storage_(std::move(storage)) {
        mwserver::SetLogQuiet(true);
        options.dataDir = dir_;
        options.token = kToken;
        if (options.configFile.empty()) options.configFile = dir_ / "GameConfig.json";
        options.testHooks = true;
        if (!storage_) storage_ = std::make_unique<mwserver::SqliteStorage>((dir_ / "marrowick.db").string());
        backEnd_ = std::make_unique<mwserver::BackEnd>(options, *storage_);
        server_ = std::make_unique<mwserver::HttpServer>(options.http);
        backEnd_->Install(*server_);
        port_ = server_->Bind("127.0.0.1", 0);
        backEnd_->SetPort(port_);
        server_->Start(threads);
    }
    ~TestServer() { server_->Stop(); }

    int Port() const { return port_; }
    std::string Base() const { return backEnd_->BaseUrl(); }
    mwserver::Storage& Storage() { return *storage_; }
    mwserver::HttpServer& Http() { return *server_; }

    // A client that sends the token unless told otherwise.
    httplib::Client Client(bool withToken = true) const {
        httplib::Client client("127.0.0.1", port_);
        if (withToken) client.set_default_headers({{"Quillfen-Token", kToken}});
        client.set_read_timeout(5);
        return client;
    }
    httplib::Result Post(const std::string& path, const std::string& body) const {
        return Client().Post(path.c_str(), body, "application/json");
    }
    nlohmann::json PostJson(const std::string& path, const nlohmann::json& body) const {
        const httplib::Result r = Post(path, body.dump());
        if (!r || r->status != 200) return nullptr;
        return nlohmann::json::parse(r->body);
    }

private:
    fs::path dir_;
    std::unique_ptr<mwserver::Storage> storage_;
    std::unique_ptr<mwserver::BackEnd> backEnd_;
    std::unique_ptr<mwserver::HttpServer> server_;
    int port_ = 0;
};

// Path and query of an address of the test server ("http://127.0.0.1:P/x?y" -> "/x?y").
inline std::string PathOf(const std::string& url) {
    const size_t slash = url.find('/', std::string("http://").size());
    return slash == std::string::npos ? "/" : url.substr(slash);
}

}  // namespace servertest
