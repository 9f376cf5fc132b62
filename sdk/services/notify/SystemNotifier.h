#pragma once
// The operating system's local notifications: one notice per id, shown at a local time. One
// narrow interface; the desktop stand-in logs every schedule and cancel, keeps the list, and
// shows a notice at its time where the desktop has a notification service (a phone's binding
// schedules with the system).
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Quillfen::Notify {

struct ScheduledNotice {
    std::string id, title, body;
    std::string when;           // the local time, in the game's long date form
    double secondsFromNow = 0;  // the same moment, from now
};

class SystemNotifier {
public:
    virtual ~SystemNotifier() = default;
    // Replaces a notice of the same id.
    virtual void Schedule(const ScheduledNotice& notice) = 0;
    virtual void Cancel(const std::string& id) = 0;
    virtual std::vector<ScheduledNotice> Pending() const = 0;
};

// Logs "[Notify] scheduled <id> at <when>: <title>" and keeps the notice until cancelled.
class LogNotifier : public SystemNotifier {
public:
    void Schedule(const ScheduledNotice& notice) override;
    void Cancel(const std::string& id) override;
    std::vector<ScheduledNotice> Pending() const override { return pending_; }

private:
    std::vector<ScheduledNotice> pending_;
};

// A LogNotifier that also shows each notice at its time where the desktop has a notification
// service (`notify-send` on the PATH and a display): a detached waiter process shows it then;
// a cancel, or a new notice of the same id, ends the waiter.
class DesktopNotifier : public LogNotifier {
public:
    void Schedule(const ScheduledNotice& notice) override;
    void Cancel(const std::string& id) override;
    static bool HasDesktopService();

private:
    void EndWaiter(const std::string& id);
    // Forgets waiters that have shown their notice.
    void Reap();
    std::vector<std::pair<std::string, int>> waiters_;  // id, process id
};

// The notifier the game uses (a DesktopNotifier unless one is installed).
SystemNotifier& Notifier();
void SetNotifier(std::shared_ptr<SystemNotifier> notifier);

}  // namespace Quillfen::Notify
