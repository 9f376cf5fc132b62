#pragma once
// Two real game processes against the reference back end (and its social stand-in), each with
// its own data folder; the server on a free loopback port, stopped with the rig.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"

namespace social_e2e {

namespace fs = std::filesystem;

inline const fs::path kGame = fs::path(MW_BINARY_DIR) / "app" / "marrowick";
inline const fs::path kServer = fs::path(MW_BINARY_DIR) / "server" / "marrowick-server";

inline std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Starts argv with env added, both streams to `log`; returns the child's pid.
inline pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const fs::path& log) {
    pid_t pid = fork();
    if (pid == 0) {
        FILE* out = std::fopen(log.c_str(), "w");
        if (out) {
            dup2(fileno(out), 1);
            dup2(fileno(out), 2);
        }
        for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    return pid;
}

// Exit code, -1 when killed at the deadline, -2 when ended by a signal.
inline int Wait(pid_t pid, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > end) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

class Server {
public:
    Server(fs::path dir, std::string token) : dir_(std::move(dir)), token_(std::move(token)) {}
    ~Server() { Stop(); }
    bool Start(const std::vector<std::string>& extra = {}) {
        fs::create_directories(dir_);
        std::ofstream(dir_ / "token") << token_ << "\n";
        fs::remove(Settings());
        std::vector<std::string> argv = {kServer.string(), "--port", "0", "--data", dir_.string(), "--token-file",
                                         (dir_ / "token").string(), "--client-settings", Settings().string(),
                                         "--test-hooks"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        pid_ = Spawn(argv, {}, dir_ / "server.log");
        for (int i = 0; i < 200 && !fs::exists(Settings()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(25));
        auto j = nlohmann::json::parse(ReadText(Settings()), nullptr, false);
        if (!j.is_object()) return false;
        base_ = j.value("apiURL", "");
        if (base_.empty()) return false;
        port_ = std::stoi(base_.substr(base_.rfind(':') + 1));
        return true;
    }
    void Stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = 0;
        }
    }
    fs::path Settings() const { return dir_ / "backend.json"; }
    const fs::path& Dir() const { return dir_; }
    int Port() const { return port_; }
    httplib::Result Post(const std::string& path, const std::string& body) {
        httplib::Client c("127.0.0.1", port_);
        return c.Post("/" + path, httplib::Headers{{"Quillfen-Token", token_}}, body, "application/json");
    }
    httplib::Result Get(const std::string& path) {
        httplib::Client c("127.0.0.1", port_);
        return c.Get("/" + path, httplib::Headers{{"Quillfen-Token", token_}});
    }

private:
    fs::path dir_;
    std::string token_, base_;
    int port_ = 0;
    pid_t pid_ = 0;
};

// One device: a data folder and the runs of the game on it.
class Device {
public:
    explicit Device(std::string name) : name_(std::move(name)) {}
    const fs::path& Data() const { return data_.Path(); }

    std::vector<std::string> Argv(const Server& server, const std::vector<std::string>& extra) const {
        std::vector<std::string> argv = {kGame.string(), "--headless", "--data", Data().string(), "--backend",
                                         server.Settings().string()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return argv;
    }
    pid_t Start(const Server& server, const std::vector<std::string>& extra, std::vector<std::string> env = {}) {
        lastLog_ = Data() / (name_ + "-run" + std::to_string(++runs_) + ".log");
        env.push_back("SDL_VIDEODRIVER=offscreen");
        env.push_back("SDL_AUDIODRIVER=dummy");
        return Spawn(Argv(server, extra), env, lastLog_);
    }
    // Runs to its end; the exit code.
    int Run(const Server& server, const std::vector<std::string>& extra, double seconds = 90,
            std::vector<std::string> env = {}) {
        return Wait(Start(server, extra, std::move(env)), seconds);
    }
    // Runs a script of input (lines of ScriptedInput) to its end.
    int Play(const Server& server, const std::string& script, std::vector<std::string> extra = {},
             std::vector<std::string> env = {}) {
        const fs::path file = Data() / (name_ + "-script" + std::to_string(runs_ + 1) + ".txt");
        std::ofstream(file) << script;
        extra.insert(extra.begin(), {"--input", file.string()});
        return Run(server, extra, 120, std::move(env));
    }
    std::string Log() const { return ReadText(lastLog_); }

    std::string Pref(const std::string& key, const std::string& fallback = "<absent>") const {
        engine::Paths::SetPersistentDataPath(Data());
        auto& p = engine::Preferences::Instance();
        std::string v = p.HasKey(key) ? (p.KindOf(key) == engine::Preferences::Kind::Int ? std::to_string(p.GetInt(key, 0))
                                                                                          : p.GetString(key, ""))
                                      : fallback;
        engine::Preferences::CloseInstance();
        return v;
    }
    void SetPref(const std::string& key, const std::string& value) const {
        engine::Paths::SetPersistentDataPath(Data());
        engine::Preferences::Instance().SetString(key, value);
        engine::Preferences::CloseInstance();
    }
    void SetPrefInt(const std::string& key, int value) const {
        engine::Paths::SetPersistentDataPath(Data());
        engine::Preferences::Instance().SetInt(key, value);
        engine::Preferences::CloseInstance();
    }

    // The saved progress record.
    nlohmann::json Save() const {
        return nlohmann::json::parse(Pref("SAVE_GAME_DATA", "{}"), nullptr, false);
    }
    int Hearts() const {
        const auto j = Save();
        return j.is_object() ? j.value("Hearts", -1) : -1;
    }

private:
    std::string name_;
    engine::ScopedTempFolder data_{"mw-e2e-social"};
    fs::path lastLog_;
    int runs_ = 0;
};

}  // namespace social_e2e
