#include "engine/platform/Culture.h"

namespace engine {
namespace {
CultureInfo& CurrentCulture() {
    static CultureInfo culture;
    return culture;
}
}  // namespace

const CultureInfo& CultureInfo::Current() { return CurrentCulture(); }
void CultureInfo::SetCurrent(CultureInfo culture) { CurrentCulture() = std::move(culture); }

}  // namespace engine
