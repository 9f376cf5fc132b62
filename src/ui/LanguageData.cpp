/*
 * Looks up a language entry by exact, case-sensitive name.
 */
#include "ui/LanguageData.h"

namespace Marrowick {

// The reference points into infos, so adding or removing entries can invalidate it.
LanguageInfo& LanguageData::GetLanguageInfo(const std::string& language) {
    for (auto& info : infos)
        if (info.Name == language) return info;
    throw std::runtime_error("Language " + language + " has not supported yet");
}

}  // namespace Marrowick
