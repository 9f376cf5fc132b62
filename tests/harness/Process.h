#pragma once
// The game and the back end as processes, for the tests that run the executables: spawn with
// the headless drivers, wait with a deadline, stop, and the back end on a free loopback port.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace harness {

std::filesystem::path GameExe();
std::filesystem::path ServerExe();

// The whole file; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& p);

// Starts argv with the headless drivers and then `env` ("NAME=value") in its environment, both
// output streams to `log` (appended to when `append`); the child's pid.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::filesystem::path& log,
            bool append = false);
// The exit code; -1 when it was killed at the deadline, -2 when a signal ended it.
int Wait(pid_t pid, double seconds);
// Spawn, then Wait.
int Run(const std::vector<std::string>& argv, const std::vector<std::string>& env, const std::filesystem::path& log,
        double seconds);
// Sends `sig` and reaps the child.
void Stop(pid_t pid, int sig);

// A game's key-value store between its runs: the value as text (integers in decimal),
// `fallback` when absent; and setting one. The store is closed again after each call.
std::string PrefIn(const std::filesystem::path& data, const std::string& key, const std::string& fallback = "<absent>");
void SetPrefIn(const std::filesystem::path& data, const std::string& key, const std::string& value);
void SetPrefIn(const std::filesystem::path& data, const std::string& key, int value);

// The reference back end on a free loopback port with its test hooks: a token file and the
// client settings file (the game's `--backend`) in `dir`; stopped (SIGTERM) with the object.
class Backend {
public:
    Backend(std::filesystem::path dir, std::string token);
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    // False when the settings file did not come within 10 s or names no address.
    bool Start(const std::vector<std::string>& extra = {});
    void Stop();

    std::filesystem::path Settings() const { return dir_ / "backend.json"; }
    std::filesystem::path Log() const { return dir_ / "server.log"; }
    const std::filesystem::path& Dir() const { return dir_; }
    const std::string& Token() const { return token_; }
    const std::string& Base() const { return base_; }
    int Port() const { return port_; }
    pid_t Pid() const { return pid_; }

    // A client of the back end, the token in its headers unless `withToken` is false.
    httplib::Client Client(bool withToken = true) const;
    httplib::Result Post(const std::string& path, const std::string& body, bool withToken = true) const;
    httplib::Result Get(const std::string& path) const;
    // The test hooks' counters ("/test/stats"); null when they do not answer.
    nlohmann::json Stats() const;
    // Sets test hooks ("/test/hooks"); fails the test when they are refused.
    void Hooks(const nlohmann::json& hooks) const;

private:
    std::filesystem::path dir_;
    std::string token_, base_;
    int port_ = 0;
    pid_t pid_ = 0;
};

}  // namespace harness
