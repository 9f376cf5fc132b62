/*
 * Runs the game and the back end as child processes and talks to the back end over HTTP. Spawn
 * forks a child with its output in a log file, and Wait or Stop must later reap it. Backend builds
 * on these: Start launches the server and learns its port from the settings file it writes, and
 * the request methods then use that port and the token. The preference helpers open a game's store
 * from this process and close it after each call.
 */
#include "harness/Process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "harness/Game.h"

namespace harness {

namespace fs = std::filesystem;

fs::path GameExe() { return fs::path(MW_BINARY_DIR) / "app" / "marrowick"; }
fs::path ServerExe() { return fs::path(MW_BINARY_DIR) / "server" / "marrowick-server"; }

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& log, bool append) {
    std::vector<std::string> all = HeadlessEnv();
    // The caller's entries come after the driver entries and are applied in order, so a repeated
    // name takes the later value: SDL_VIDEODRIVER=offscreen followed by SDL_VIDEODRIVER=x11 leaves
    // x11.
    all.insert(all.end(), env.begin(), env.end());
    const pid_t pid = fork();
    if (pid == 0) {
        if (FILE* out = std::fopen(log.c_str(), append ? "a" : "w")) {
            dup2(fileno(out), 1);
            dup2(fileno(out), 2);
        }
        // putenv keeps the pointer rather than a copy, so these strings must stay alive and
        // unmoved until execv.
        for (auto& e : all) putenv(e.data());
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        // No PATH search is done, so argv[0] must be a path to the executable. execv returns only
        // on failure; _exit then ends the child without running the exit handlers or flushing the
        // buffers inherited from the test, and Wait reports 127.
        execv(args[0], args.data());
        _exit(127);
    }
    return pid;
}

int Wait(pid_t pid, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    // With WNOHANG, 0 means the child is still running, so this polls every 20 ms until it ends or
    // the deadline passes.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(pid, SIGKILL);
            // The killed child still has to be reaped, or it would remain as a zombie.
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

int Run(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& log, double seconds) {
    return Wait(Spawn(argv, env, log), seconds);
}

// Blocks with no deadline until the child is gone, so the signal must be one that ends it.
void Stop(pid_t pid, int sig) {
    kill(pid, sig);
    waitpid(pid, nullptr, 0);
}

Backend::Backend(fs::path dir, std::string token) : dir_(std::move(dir)), token_(std::move(token)) {}

Backend::~Backend() { Stop(); }

bool Backend::Start(const std::vector<std::string>& extra) {
    fs::create_directories(dir_);
    std::ofstream(dir_ / "token") << token_ << "\n";
    // The appearance of this file is the sign that the server is up. One left from an earlier run
    // would end the wait at once and give an old port.
    fs::remove(Settings());
    std::vector<std::string> argv = {ServerExe().string(),
                                     "--port",
                                     "0",
                                     "--data",
                                     dir_.string(),
                                     "--token-file",
                                     (dir_ / "token").string(),
                                     "--client-settings",
                                     Settings().string(),
                                     "--test-hooks"};
    argv.insert(argv.end(), extra.begin(), extra.end());
    pid_ = Spawn(argv, {}, Log());
    // 400 waits of 25 ms make the 10 s limit.
    for (int i = 0; i < 400 && !fs::exists(Settings()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    // With exceptions off, bad JSON gives a discarded value that is not an object, so a file that
    // never came, read as empty text, also ends in false.
    const auto j = nlohmann::json::parse(ReadText(Settings()), nullptr, false);
    if (!j.is_object()) return false;
    base_ = j.value("apiURL", "");
    // The last colon is taken because the scheme has one too; a base ending in ":8123" gives port
    // 8123.
    const auto colon = base_.rfind(':');
    if (base_.empty() || colon == std::string::npos) return false;
    port_ = std::stoi(base_.substr(colon + 1));
    return true;
}

void Backend::Stop() {
    // Zero means no child, which makes a second Stop, such as the destructor's, harmless. It also
    // matters because kill with pid 0 would signal the test's own process group.
    if (pid_ > 0) {
        harness::Stop(pid_, SIGTERM);
        pid_ = 0;
    }
}

httplib::Client Backend::Client(bool withToken) const {
    httplib::Client c("127.0.0.1", port_);
    if (withToken) c.set_default_headers({{"Quillfen-Token", token_}});
    return c;
}

httplib::Result Backend::Post(const std::string& path, const std::string& body, bool withToken) const {
    return Client(withToken).Post("/" + path, body, "application/json");
}

httplib::Result Backend::Get(const std::string& path) const { return Client().Get("/" + path); }

nlohmann::json Backend::Stats() const {
    auto r = Get("test/stats");
    return r && r->status == 200 ? nlohmann::json::parse(r->body, nullptr, false) : nlohmann::json();
}

void Backend::Hooks(const nlohmann::json& hooks) const {
    auto r = Post("test/hooks", hooks.dump());
    // A failed assertion leaves this method alone; the calling test goes on unless it checks for
    // the fatal failure.
    ASSERT_TRUE(r && r->status == 200) << (r ? r->body : "no answer");
}

std::string PrefIn(const fs::path& data, const std::string& key, const std::string& fallback) {
    // The folder is set before the store is opened, and it stays set after the call.
    engine::Paths::SetPersistentDataPath(data);
    auto& p = engine::Preferences::Instance();
    std::string v = p.HasKey(key) ? (p.KindOf(key) == engine::Preferences::Kind::Int ? std::to_string(p.GetInt(key, 0))
                                                                                     : p.GetString(key, ""))
                                  : fallback;
    engine::Preferences::CloseInstance();
    return v;
}

void SetPrefIn(const fs::path& data, const std::string& key, const std::string& value) {
    engine::Paths::SetPersistentDataPath(data);
    engine::Preferences::Instance().SetString(key, value);
    engine::Preferences::CloseInstance();
}

void SetPrefIn(const fs::path& data, const std::string& key, int value) {
    engine::Paths::SetPersistentDataPath(data);
    engine::Preferences::Instance().SetInt(key, value);
    engine::Preferences::CloseInstance();
}

}  // namespace harness
