/*
 * Gives tests a back end to talk to, either inside the test process or as a child process.
 * TestServer wires a storage, a BackEnd and an HttpServer together, listens on a port the system
 * picks, and hands out clients that carry the shared token; a test can look into the storage
 * behind the answers. ServerChild starts the executable instead, learns the port from its first
 * line of output, and offers its process id, log and memory use. The folders come from FreshDir,
 * and the caller removes them.
 */
#pragma once
// The back end in-process on a free loopback port, over a fresh data folder.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "BackEnd.h"
#include "HttpServer.h"
#include "ServerLog.h"
#include "SqliteStorage.h"

namespace servertest {

namespace fs = std::filesystem;
// Both sides use it: TestServer sets it as the server's token and sends it from its clients,
// ServerChild writes it to the token file.
inline constexpr const char* kToken = "test-token-5f1c";

// The stream is a temporary, closed at the end of the statement, so the bytes are written out
// before a child process is started to read them. A failed write is not reported.
inline void WriteFile(const fs::path& p, std::string_view bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// The process id keeps test binaries that run side by side apart. A second call with the same name
// in one process empties the first folder.
inline fs::path FreshDir(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("mw-server-test-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Owns the whole back end. The members go in reverse order of declaration: the HTTP server first,
// then the back end, and last the storage that was handed to it.
class TestServer {
public:
    // storage: none for SQLite in the folder.
    explicit TestServer(fs::path dir, mwserver::BackEndOptions options = {},
                        std::unique_ptr<mwserver::Storage> storage = nullptr, int threads = 4)
        : dir_(std::move(dir)), storage_(std::move(storage)) {
        mwserver::SetLogQuiet(true);
        // The folder, the token and the test hooks are set here whatever the caller put in the
        // options; a config file the caller named is kept.
        options.dataDir = dir_;
        options.token = kToken;
        if (options.configFile.empty()) options.configFile = dir_ / "GameConfig.json";
        options.testHooks = true;
        if (!storage_) storage_ = std::make_unique<mwserver::SqliteStorage>((dir_ / "marrowick.db").string());
        backEnd_ = std::make_unique<mwserver::BackEnd>(options, *storage_);
        server_ = std::make_unique<mwserver::HttpServer>(options.http);
        backEnd_->Install(*server_);
        // Port 0 lets the system choose, so the real port is known from here on. The back end has
        // to learn it before Start, because BaseUrl() is asked of it.
        port_ = server_->Bind("127.0.0.1", 0);
        backEnd_->SetPort(port_);
        server_->Start(threads);
    }
    // Stops the server while the back end and the storage still exist.
    ~TestServer() { server_->Stop(); }

    int Port() const { return port_; }
    std::string Base() const { return backEnd_->BaseUrl(); }
    mwserver::Storage& Storage() { return *storage_; }
    mwserver::HttpServer& Http() { return *server_; }

    // A client that sends the token unless told otherwise.
    httplib::Client Client(bool withToken = true) const {
        httplib::Client client("127.0.0.1", port_);
        if (withToken) client.set_default_headers({{"Quillfen-Token", kToken}});
        // A request that hangs ends as an empty result after five seconds and does not block the
        // test run.
        client.set_read_timeout(5);
        return client;
    }
    // Makes a new client for each call, so calls share no connection state.
    httplib::Result Post(const std::string& path, const std::string& body) const {
        return Client().Post(path.c_str(), body, "application/json");
    }
    // JSON null stands for no answer as well as for any status but 200; a test that needs the
    // status uses Post. A 200 whose body is not JSON throws from parse.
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

// marrowick-server as a child process on a free port over dir (token kToken, its
// stderr in dir/server.log); stopped with SIGTERM when it goes. Port() is 0 when it did not start.
class ServerChild {
public:
    // Returns once the child has printed its first line or closed its output, so Port() is final
    // afterwards.
    explicit ServerChild(const fs::path& dir, const std::vector<std::string>& extra = {}) : log_(dir / "server.log") {
        WriteFile(dir / "token", std::string(kToken) + "\n");
        std::vector<std::string> args{
            MW_SERVER_BIN, "--port", "0", "--data", (dir / "data").string(), "--token-file", (dir / "token").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        int out[2];
        // Without a pipe there is no child: the process id stays -1, the port 0, and the
        // destructor has nothing to stop.
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            // What the child writes to stderr lands in the log, where Log() finds the reason of a
            // failed start.
            FILE* err = std::fopen(log_.c_str(), "w");
            if (err) ::dup2(fileno(err), 2);
            ::close(out[0]);
            std::vector<char*> argv;
            // The pointers lead into the strings of args, which must not change or go before
            // execv.
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(MW_SERVER_BIN, argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        // The parent has closed its own writing end, so a child that dies without a word gives end
        // of file here and not an endless wait.
        FILE* stream = ::fdopen(out[0], "r");
        char line[256] = {};
        if (std::fgets(line, sizeof line, stream)) {
            const std::string text = line;
            const size_t colon = text.rfind(':');
            if (text.find("listening on") != std::string::npos && colon != std::string::npos)
                port_ = std::atoi(text.c_str() + colon + 1);
        }
        std::fclose(stream);
    }
    ~ServerChild() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        // Waiting until the child has ended leaves no zombie and lets the caller remove the folder
        // afterwards.
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    int Port() const { return port_; }
    pid_t Pid() const { return pid_; }
    std::string Log() const {
        std::ifstream in(log_);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Resident memory of the child in KiB (VmRSS of /proc/<pid>/status), -1 when unknown.
    long ResidentKiB() const {
        // When the process is gone the file does not open, the loop does not run and the result is
        // -1. In a line such as "VmRSS:   12345 kB" the number is read from behind the six
        // characters of the label.
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.starts_with("VmRSS:")) return std::atol(line.c_str() + 6);
        return -1;
    }

private:
    fs::path log_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// Path and query of an address of the test server ("http://127.0.0.1:P/x?y" -> "/x?y").
inline std::string PathOf(const std::string& url) {
    const size_t slash = url.find('/', std::string("http://").size());
    return slash == std::string::npos ? "/" : url.substr(slash);
}

}  // namespace servertest
