/*
 * Runs the server executable for a test and speaks HTTP to it. The constructor writes the token
 * file, forks, and waits for the line that names the port; Post and PostJson then use that port
 * and token. Stop ends the process with a signal of the test's choice, and the destructor goes the
 * same way with SIGTERM. A start that failed shows as port 0, so tests check Port() first and
 * print Log(). The data stays in the folder, and a second ServerChild over it carries on from
 * there.
 */
#pragma once
// marrowick-server as a child process on a free loopback port, over SQLite in its
// data folder or over a PostgreSQL database.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace servertest {

namespace fs = std::filesystem;
inline constexpr const char* kPgToken = "pg-test-token-7d21";

inline fs::path FreshDir(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("mw-server-pg-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A file that is missing or cannot be read gives an empty text, not an error.
inline std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ServerChild {
public:
    // storage "sqlite" or a libpq address (PostgreSQL). Blocks until it listens.
    ServerChild(const fs::path& dir, const std::string& storage, std::vector<std::string> extra = {}) : dir_(dir) {
        // Creates dir itself on the way, which the token file below needs. An existing data folder
        // is left as it is, so files put there beforehand or by an earlier run remain.
        fs::create_directories(dir / "data");
        std::ofstream(dir / "token") << kPgToken << "\n";
        std::vector<std::string> args = {
            MW_SERVER_BIN, "--port", "0", "--data", (dir / "data").string(), "--token-file", (dir / "token").string(),
            "--threads",   "8"};
        if (storage != "sqlite")
            args.insert(args.end(), {"--storage", "postgres", "--pg-url", storage, "--pg-pool", "4"});
        args.insert(args.end(), extra.begin(), extra.end());
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            // Appends, so a second process over the same folder keeps the log of the first.
            const int err = ::open((dir / "server.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            ::dup2(err, 2);
            ::close(out[0]);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        FILE* f = ::fdopen(out[0], "r");
        char line[256] = {};
        // Blocks until the child prints a line or ends; in the second case the port stays 0.
        if (std::fgets(line, sizeof line, f)) {
            std::smatch m;
            const std::string text = line;
            // Matches the loopback address alone, so the port is the one the instance listens on
            // even when it was given a public address.
            if (std::regex_search(text, m, std::regex(R"(listening on http://127\.0\.0\.1:(\d+)/)")))
                port_ = std::stoi(m[1]);
        }
        std::fclose(f);
    }
    ~ServerChild() { Stop(SIGTERM); }
    // A copy would signal and wait for the same process a second time.
    ServerChild(const ServerChild&) = delete;
    ServerChild& operator=(const ServerChild&) = delete;

    int Port() const { return port_; }
    pid_t Pid() const { return pid_; }
    std::string Log() const { return ReadAll(dir_ / "server.log"); }
    // Ends the process; its exit status (or 128 + signal).
    int Stop(int signal) {
        // Also the way out for a child that did not start or was stopped before, so the destructor
        // may follow an explicit Stop.
        if (pid_ <= 0) return -1;
        ::kill(pid_, signal);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        // A process ended by SIGKILL gives 128 + 9 = 137, as a shell would report it.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    httplib::Result Post(const std::string& path, const std::string& body) const {
        httplib::Client client("127.0.0.1", port_);
        client.set_read_timeout(10);
        return client.Post(path.c_str(), {{"Quillfen-Token", kPgToken}}, body, "application/json");
    }
    nlohmann::json PostJson(const std::string& path, const nlohmann::json& body) const {
        const httplib::Result r = Post(path, body.dump());
        // Null covers a missing answer and any status but 200; use Post where the status matters.
        if (!r || r->status != 200) return nullptr;
        return nlohmann::json::parse(r->body);
    }

private:
    fs::path dir_;
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace servertest
