#include "sdk/services/notify/SystemNotifier.h"

#include <algorithm>

#include "engine/core/CoreLog.h"

namespace Quillfen::Notify {

void LogNotifier::Schedule(const ScheduledNotice& notice) {
    std::erase_if(pending_, [&](const ScheduledNotice& n) { return n.id == notice.id; });
    pending_.push_back(notice);
    engine::CoreLog(engine::CoreLogLevel::Info, "[Notify] scheduled " + notice.id + " at " + notice.when + ": " + notice.title);
}

void LogNotifier::Cancel(const std::string& id) {
    const auto removed = std::erase_if(pending_, [&](const ScheduledNotice& n) { return n.id == id; });
    if (removed) engine::CoreLog(engine::CoreLogLevel::Info, "[Notify] cancelled " + id);
}

namespace {
std::shared_ptr<SystemNotifier>& Current() {
    static std::shared_ptr<SystemNotifier> current = std::make_shared<LogNotifier>();
    return current;
}
}  // namespace

SystemNotifier& Notifier() { return *Current(); }
void SetNotifier(std::shared_ptr<SystemNotifier> notifier) {
    Current() = notifier ? std::move(notifier) : std::make_shared<LogNotifier>();
}

}  // namespace Quillfen::Notify
