#pragma once
// The device's regional settings that date texts depend on.
#include <string>

namespace engine {

struct CultureInfo {
    std::string name;  // "" = invariant
    std::string dateSeparator = "/";
    std::string timeSeparator = ":";

    static CultureInfo Invariant() { return {}; }
    // The regional settings of the process's environment (desktop: the POSIX locale of
    // LC_ALL / LC_TIME / LANG); invariant when there is none.
    static CultureInfo FromSystem();
    // From a locale name and its strftime date and time formats ("%d.%m.%Y", "%H:%M:%S"):
    // the text between the fields, when it is the same between all of them; else "/" or ":".
    static CultureInfo FromPosixFormats(std::string localeName, const std::string& dateFormat,
                                        const std::string& timeFormat);
    // The current culture (invariant until the app or a test sets one).
    static const CultureInfo& Current();
    static void SetCurrent(CultureInfo culture);
};

// Sets the current culture for its lifetime (tests).
class ScopedCulture {
public:
    explicit ScopedCulture(CultureInfo culture) : previous_(CultureInfo::Current()) {
        CultureInfo::SetCurrent(std::move(culture));
    }
    ~ScopedCulture() { CultureInfo::SetCurrent(std::move(previous_)); }
    ScopedCulture(const ScopedCulture&) = delete;
    ScopedCulture& operator=(const ScopedCulture&) = delete;

private:
    CultureInfo previous_;
};

}  // namespace engine
