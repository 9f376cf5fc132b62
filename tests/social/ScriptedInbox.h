#pragma once
// A scripted inbox on a free loopback port: the answer of each path is set by the test, every
// request is recorded.
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <httplib.h>

namespace socialtest {

// The inbox: its answers set by the test; every request recorded.
class ScriptedInbox {
public:
    ScriptedInbox() {
        server_.Post(R"(/player/messages(/send|/mark)?)", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            calls.push_back(req.path + " " + req.body);
            const auto it = answers.find(req.path);
            const auto& [status, body] = it == answers.end() ? std::pair<int, std::string>{200, "{}"} : it->second;
            res.status = status;
            res.set_content(body, "application/json");
        });
        server_.set_keep_alive_max_count(1);  // no connection held open past the test
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ScriptedInbox() {
        server_.stop();
        thread_.join();
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    void Set(const std::string& path, int status, std::string body) {
        std::lock_guard lock(mutex_);
        answers[path] = {status, std::move(body)};
    }
    std::vector<std::string> Calls() {
        std::lock_guard lock(mutex_);
        return calls;
    }
    int Count(const std::string& path) {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& c : calls)
            if (c.rfind(path + " ", 0) == 0) ++n;
        return n;
    }
    std::vector<std::string> calls;

private:
    httplib::Server server_;
    std::thread thread_;
    std::mutex mutex_;
    int port_ = 0;
    std::map<std::string, std::pair<int, std::string>> answers;
};

}  // namespace socialtest
