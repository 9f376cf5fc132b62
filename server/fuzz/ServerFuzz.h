#pragma once
// Fuzz entry of the back end's request handling: the bytes are one or more raw
// HTTP requests, fed through cpp-httplib's request parser into the real routes,
// limits and handlers (storage in memory). Returns "" or a broken invariant.
// The libFuzzer main (FuzzServerMain.cpp) and the corpus replay in
// tests/server call it.
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include <httplib.h>

#include "BackEnd.h"
#include "ServerLog.h"
#include "SqliteStorage.h"

namespace serverfuzz {

inline constexpr const char* kToken = "fuzz-token";
inline constexpr int kPort = 8321;

// A connection made of the input bytes; the answer is collected.
class MemoryStream final : public httplib::Stream {
public:
    explicit MemoryStream(std::span<const uint8_t> in) : in_(in) {}
    bool is_readable() const override { return pos_ < in_.size(); }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, size_t size) override {
        const size_t n = std::min(size, in_.size() - pos_);
        std::memcpy(ptr, in_.data() + pos_, n);
        pos_ += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char* ptr, size_t size) override {
        if (out_.size() < (1u << 22)) out_.append(ptr, size);
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override { ip = "127.0.0.1", port = 40000; }
    void get_local_ip_and_port(std::string& ip, int& port) const override { ip = "127.0.0.1", port = kPort; }
    socket_t socket() const override { return INVALID_SOCKET; }
    size_t Position() const { return pos_; }
    const std::string& Output() const { return out_; }

private:
    std::span<const uint8_t> in_;
    size_t pos_ = 0;
    std::string out_;
};

class FeedableServer final : public httplib::Server {
public:
    bool Feed(MemoryStream& stream, bool& closed) {
        return process_request(stream, false, closed, [](httplib::Request& req) {
            req.remote_addr = "127.0.0.1";
            req.remote_port = 40000;
        });
    }
};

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
        options.maxBody = 64 << 10;
        options.testHooks = true;
        storage_ = std::make_unique<mwserver::SqliteStorage>(":memory:");
        backEnd_ = std::make_unique<mwserver::BackEnd>(options, *storage_);
        backEnd_->Install(server_);
        backEnd_->SetPort(kPort);
    }
    ~Harness() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Up to four requests of one connection.
    std::string Run(std::span<const uint8_t> data) {
        MemoryStream stream(data);
        for (int i = 0; i < 4 && stream.is_readable(); ++i) {
            const size_t before = stream.Position();
            bool closed = false;
            const bool ok = server_.Feed(stream, closed);
            if (!ok || closed || stream.Position() == before) break;
        }
        const std::string& out = stream.Output();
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
    FeedableServer server_;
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
