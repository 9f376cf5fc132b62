#pragma once
// The offered languages, in the order the language popup shows them.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "ui/LanguageInfo.h"

namespace Marrowick {

class LanguageData : public engine::DataAsset {
public:
    std::vector<LanguageInfo> infos;

    // The first entry named `language`; throws std::runtime_error
    // "Language <code> has not supported yet" when there is none.
    LanguageInfo& GetLanguageInfo(const std::string& language);
};

}  // namespace Marrowick
