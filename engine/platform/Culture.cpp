/*
 * Turns the device's locale into separators for date and time texts and holds one process-wide
 * current culture. FromSystem takes a locale name from the environment, asks the C library for its
 * formats and hands them to FromPosixFormats, which trims the name and reduces each format to a
 * separator. Detecting the system's culture does not make it current; that takes a SetCurrent
 * call.
 */
#include "engine/platform/Culture.h"

#include <clocale>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>

namespace engine {
namespace {
CultureInfo& CurrentCulture() {
    static CultureInfo culture;
    return culture;
}

// The one separator used between the fields of a strftime format, or `fallback`.
std::string SeparatorOf(const std::string& format, const std::string& fallback) {
    // These formats stand for several fields at once. The loop below would count each as a single
    // field and return the fallback.
    if (format == "%D") return "/";
    if (format == "%F") return "-";
    if (format == "%T" || format == "%R") return ":";
    std::string separator;
    int fields = 0;
    std::string between;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            between += format[i];
            continue;
        }
        if (i + 1 < format.size() && (format[i + 1] == 'E' || format[i + 1] == 'O')) ++i;  // modifiers
        ++i;
        // Text before the first field is ignored, and every later gap must equal the first:
        // "%d.%m.%Y" gives ".", "%d/%m-%Y" gives the fallback.
        if (fields > 0) {
            if (fields == 1) separator = between;
            else if (between != separator) return fallback;
        }
        between.clear();
        ++fields;
    }
    if (fields < 2 || separator.empty() || separator.size() > 4) return fallback;
    for (char c : separator)
        if ((c >= '0' && c <= '9') || c == '%') return fallback;
    return separator;
}
}  // namespace

const CultureInfo& CultureInfo::Current() { return CurrentCulture(); }
void CultureInfo::SetCurrent(CultureInfo culture) { CurrentCulture() = std::move(culture); }

CultureInfo CultureInfo::FromPosixFormats(std::string localeName, const std::string& dateFormat,
                                          const std::string& timeFormat) {
    // The suffix goes first, so "C.UTF-8" also ends up with the invariant's empty name;
    // "de_DE.UTF-8" becomes "de-DE".
    if (const auto dot = localeName.find_first_of(".@"); dot != std::string::npos) localeName.resize(dot);
    if (localeName == "C" || localeName == "POSIX") localeName.clear();
    for (char& c : localeName)
        if (c == '_') c = '-';
    CultureInfo culture;
    culture.name = localeName;
    culture.dateSeparator = SeparatorOf(dateFormat, "/");
    culture.timeSeparator = SeparatorOf(timeFormat, ":");
    return culture;
}

CultureInfo CultureInfo::FromSystem() {
    const char* name = nullptr;
    for (const char* var : {"LC_ALL", "LC_TIME", "LANG"})
        if (const char* v = std::getenv(var); v && *v) {
            name = v;
            break;
        }
    if (!name) return Invariant();
    // A locale object of its own: the process's C locale (number formats) stays as it is.
    locale_t loc = newlocale(LC_TIME_MASK, name, static_cast<locale_t>(nullptr));
    // Null means the C library has no such locale.
    if (!loc) return Invariant();
    // Both formats are used up before freelocale, which may invalidate their text.
    CultureInfo culture = FromPosixFormats(name, nl_langinfo_l(D_FMT, loc), nl_langinfo_l(T_FMT, loc));
    freelocale(loc);
    return culture;
}

}  // namespace engine
