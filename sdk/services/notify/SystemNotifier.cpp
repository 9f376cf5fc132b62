/*
 * Keeps a list of scheduled notices and, on a desktop that can show them, forks one waiting child
 * process per notice. The child sleeps and then becomes notify-send, so the process id kept in
 * waiters_ serves for both stages. Schedule and Cancel first end a waiter of the same id, which
 * keeps one notice per id.
 */
#include "sdk/services/notify/SystemNotifier.h"

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/core/CoreLog.h"

namespace Quillfen::Notify {

void LogNotifier::Schedule(const ScheduledNotice& notice) {
    std::erase_if(pending_, [&](const ScheduledNotice& n) { return n.id == notice.id; });
    pending_.push_back(notice);
    engine::CoreLog(engine::CoreLogLevel::Info,
                    "[Notify] scheduled " + notice.id + " at " + notice.when + ": " + notice.title);
}

void LogNotifier::Cancel(const std::string& id) {
    const auto removed = std::erase_if(pending_, [&](const ScheduledNotice& n) { return n.id == id; });
    if (removed) engine::CoreLog(engine::CoreLogLevel::Info, "[Notify] cancelled " + id);
}

bool DesktopNotifier::HasDesktopService() {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return false;
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::stringstream dirs(path);
    // With an error code, an unreadable directory counts as not found instead of throwing.
    std::error_code ec;
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && std::filesystem::exists(std::filesystem::path(dir) / "notify-send", ec)) return true;
    return false;
}

void DesktopNotifier::EndWaiter(const std::string& id) {
    for (auto it = waiters_.begin(); it != waiters_.end();) {
        if (it->first != id) {
            ++it;
            continue;
        }
        // The wait after the signal collects the child, so no zombie is left and the id can be
        // dropped.
        kill(it->second, SIGTERM);
        waitpid(it->second, nullptr, 0);
        it = waiters_.erase(it);
    }
}

void DesktopNotifier::Reap() {
    // With WNOHANG, 0 means still running; a process id means it ended and -1 that there is no
    // such child, so both are forgotten.
    std::erase_if(waiters_,
                  [](const std::pair<std::string, int>& w) { return waitpid(w.second, nullptr, WNOHANG) != 0; });
}

void DesktopNotifier::Schedule(const ScheduledNotice& notice) {
    // Listed first, so Pending shows the notice even when no waiter is started below.
    LogNotifier::Schedule(notice);
    Reap();
    EndWaiter(notice.id);
    if (notice.secondsFromNow < 0 || !HasDesktopService()) return;
    // The cap of 2,592,000 seconds fits an unsigned; the fraction is dropped, so 90.7 sleeps 90.
    const unsigned wait = static_cast<unsigned>(std::min(notice.secondsFromNow, 30.0 * 24 * 3600));
    const pid_t pid = fork();
    if (pid < 0) return;
    if (pid == 0) {
        // The waiter outlives the game, as a phone's scheduled notification does.
        setsid();
        sleep(wait);
        // The "--" keeps a title that starts with a dash from being read as an option.
        execlp("notify-send", "notify-send", "--app-name=Marrowick", "--", notice.title.c_str(), notice.body.c_str(),
               static_cast<char*>(nullptr));
        // Reached only when notify-send could not be started; _exit skips the exit handlers copied
        // from the game.
        _exit(127);
    }
    waiters_.emplace_back(notice.id, static_cast<int>(pid));
}

void DesktopNotifier::Cancel(const std::string& id) {
    EndWaiter(id);
    LogNotifier::Cancel(id);
}

namespace {
std::shared_ptr<SystemNotifier>& Current() {
    static std::shared_ptr<SystemNotifier> current = std::make_shared<DesktopNotifier>();
    return current;
}
}  // namespace

SystemNotifier& Notifier() { return *Current(); }
void SetNotifier(std::shared_ptr<SystemNotifier> notifier) {
    // Null installs a new DesktopNotifier with an empty list, so Notifier always has an object to
    // return.
    Current() = notifier ? std::move(notifier) : std::make_shared<DesktopNotifier>();
}

}  // namespace Quillfen::Notify
