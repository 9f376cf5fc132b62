#pragma once
// The operating system's local notifications: one notice per id, shown at a local time. One
// narrow interface; the desktop stand-in logs every schedule and cancel and keeps the list (a
// phone's binding schedules for real).
#include <memory>
#include <string>
#include <vector>

namespace Quillfen::Notify {

struct ScheduledNotice {
    std::string id, title, body;
    std::string when;  // the local time, in the game's long date form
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

// The notifier the game uses (a LogNotifier unless one is installed).
SystemNotifier& Notifier();
void SetNotifier(std::shared_ptr<SystemNotifier> notifier);

}  // namespace Quillfen::Notify
