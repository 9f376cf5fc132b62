#pragma once
// Fuzz entry of the back end's request handling: the bytes are one or more raw
// HTTP requests of one connection, fed through the HTTP server's parser and
// limits into the real routes and handlers (storage in memory). Returns "" or a
// broken invariant. The libFuzzer main (FuzzServerMain.cpp) and the corpus
// replay in tests/server call it.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "BackEnd.h"
#include "HttpServer.h"
#include "ServerLog.h"
#include "SqliteStorage.h"

namespace serverfuzz {

inline constexpr const char* kToken = "fuzz-token";
inline constexpr int kPort = 8321;

// A data folder with a configuration, a bundle, promotions and a build number.
class Harness {
public:
    Harness() {
        mwserver::SetLogQuiet(true);
        namespace fs = std::filesystem;
        dir_ = fs::temp_directory_path() / ("mw-server-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "bundles" / "episode4" / "1");
        Write(dir_ / "GameConfig.json", R"({"cfgId":"fuzz","MaxHearts":5,"LevelsInfo":[{"ItemName":"apple"}]})");
        Write(dir_ / "bundles" / "episode4" / "1" / "episode4.level", "PK level bundle bytes");
        Write(dir_ / "bundles" / "episode4" / "1" / "episode4.scene", "PK scene bundle bytes");
        Write(dir_ / "crosspromo.json", R"([{"name":"Other","bundleId":"com.other","resolution":"256x256"}])");
        Write(dir_ / "build_number", "106\n");
        mwserver::BackEndOptions options;
        options.dataDir = dir_;
        options.token = kToken;
        options.configFile = dir_ / "GameConfig.json";
        options.http.maxBody = 64 << 10;
        options.testHooks = true;
        storage_ = std::make_unique<mwserver::SqliteStorage>(":memory:");
        backEnd_ = std::make_unique<mwserver::BackEnd>(options, *storage_);
        server_ = std::make_unique<mwserver::HttpServer>(options.http);
        backEnd_->Install(*server_);
        backEnd_->SetPort(kPort);
    }
    ~Harness() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Up to four requests of one connection.
    std::string Run(std::span<const uint8_t> data) {
        const std::string out = server_->Exchange(
            std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), 4);
        if (!out.empty() && !out.starts_with("HTTP/1.1 ")) return "answer does not start with a status line";
        if (out.find("HTTP/1.1 500") != std::string::npos) return "a request made the server fail (500)";
        if (out.find(kToken) != std::string::npos) return "the token appears in an answer";
        return {};
    }

private:
    static void Write(const std::filesystem::path& p, std::string_view text) {
        std::ofstream(p, std::ios::binary) << text;
    }
    std::filesystem::path dir_;
    std::unique_ptr<mwserver::SqliteStorage> storage_;
    std::unique_ptr<mwserver::BackEnd> backEnd_;
    std::unique_ptr<mwserver::HttpServer> server_;
};

inline std::string FuzzRequest(std::span<const uint8_t> data) {
    // A fresh in-memory store now and then keeps memory flat over a long run.
    static std::unique_ptr<Harness> harness;
    static unsigned runs = 0;
    if (!harness || ++runs % 20000 == 0) {
        harness.reset();
        harness = std::make_unique<Harness>();
    }
    return harness->Run(data);
}

}  // namespace serverfuzz
