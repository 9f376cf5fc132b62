#pragma once
// The attribution service: connected at start (Boot) and on every resume. Its API key is a
// setting of the build (the CMake cache entry MARROWICK_ATTRIBUTION_KEY), never logged.
#include <string>

#include "core/Singletons.h"

namespace Marrowick {

class QuillfenTenjin : public Quillfen::Utilities::SingletonPersistentAutoCreate<QuillfenTenjin> {
public:
    static constexpr const char* TAG = "[QuillfenTenjin]";
    // The build's key ("" when the build has none).
    static std::string BuildKey();
    // 32 upper-case letters and digits.
    static bool IsWellFormedKey(const std::string& key);

    std::string tenjinAPIKey = BuildKey();

    void Init();
    void OnApplicationPause(bool paused) override;
    int Connects() const { return connects_; }

private:
    void Connect();
    bool initialized_ = false;
    int connects_ = 0;
};

}  // namespace Marrowick
