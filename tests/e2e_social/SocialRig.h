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
#include "harness/Process.h"

namespace social_e2e {

namespace fs = std::filesystem;

inline const fs::path kGame = harness::GameExe();
inline const fs::path kServer = harness::ServerExe();
using harness::ReadText;
using harness::Spawn;
using harness::Wait;

using Server = harness::Backend;

// One device: a data folder and the runs of the game on it.
class Device {
public:
    explicit Device(std::string name) : name_(std::move(name)) {}
    const fs::path& Data() const { return data_.Path(); }

    std::vector<std::string> Argv(const Server& server, const std::vector<std::string>& extra) const {
        std::vector<std::string> argv = {kGame.string(),  "--headless", "--data",
                                         Data().string(), "--backend",  server.Settings().string()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return argv;
    }
    pid_t Start(const Server& server, const std::vector<std::string>& extra, std::vector<std::string> env = {}) {
        lastLog_ = Data() / (name_ + "-run" + std::to_string(++runs_) + ".log");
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
        return Run(server, extra, 300, std::move(env));
    }
    std::string Log() const { return ReadText(lastLog_); }

    std::string Pref(const std::string& key, const std::string& fallback = "<absent>") const {
        return harness::PrefIn(Data(), key, fallback);
    }
    void SetPref(const std::string& key, const std::string& value) const { harness::SetPrefIn(Data(), key, value); }
    void SetPrefInt(const std::string& key, int value) const { harness::SetPrefIn(Data(), key, value); }

    // The saved progress record.
    nlohmann::json Save() const { return nlohmann::json::parse(Pref("SAVE_GAME_DATA", "{}"), nullptr, false); }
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
