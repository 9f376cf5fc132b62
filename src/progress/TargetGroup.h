#pragma once
#include <optional>
#include <string>

namespace Marrowick {

// Which progress counter an unlock rule watches.
enum class TargetGroup : int {
    INVITE_FRIEND = 0,
    FINISH_LEVEL = 1,
    WATCH_STORY = 2,
    SEND_GIFT = 3,
    HAVE_FRIENDS = 4,
    ENTER_DAILY = 5,
    ALWAYS_UNLOCKED = 6,
    NONE = 1000,
};

const char* TargetGroupName(TargetGroup group);
// Accepts the names above; nothing for any other text.
std::optional<TargetGroup> TargetGroupFromName(const std::string& name);
// Accepts the values above; nothing for any other number.
std::optional<TargetGroup> TargetGroupFromValue(long long value);

}  // namespace Marrowick
