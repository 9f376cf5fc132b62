/*
 * Translates target groups to names and back by searching one table, so a group without a row
 * there is accepted neither by name nor by number.
 */
#include "progress/TargetGroup.h"

#include <array>
#include <utility>

namespace Marrowick {
namespace {
// Keep the size equal to the rows; a spare row would hold a null name, which TargetGroupFromName
// would then compare.
constexpr std::array<std::pair<TargetGroup, const char*>, 8> kNames{{
    {TargetGroup::INVITE_FRIEND, "INVITE_FRIEND"},
    {TargetGroup::FINISH_LEVEL, "FINISH_LEVEL"},
    {TargetGroup::WATCH_STORY, "WATCH_STORY"},
    {TargetGroup::SEND_GIFT, "SEND_GIFT"},
    {TargetGroup::HAVE_FRIENDS, "HAVE_FRIENDS"},
    {TargetGroup::ENTER_DAILY, "ENTER_DAILY"},
    {TargetGroup::ALWAYS_UNLOCKED, "ALWAYS_UNLOCKED"},
    {TargetGroup::NONE, "NONE"},
}};
}  // namespace

const char* TargetGroupName(TargetGroup group) {
    for (auto& [g, name] : kNames)
        if (g == group) return name;
    return "NONE";
}

std::optional<TargetGroup> TargetGroupFromName(const std::string& name) {
    for (auto& [g, n] : kNames)
        if (name == n) return g;
    return std::nullopt;
}

// Searching instead of casting rejects gaps such as 7.
std::optional<TargetGroup> TargetGroupFromValue(long long value) {
    for (auto& [g, n] : kNames)
        if (static_cast<long long>(g) == value) return g;
    return std::nullopt;
}

}  // namespace Marrowick
