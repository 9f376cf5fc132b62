/*
 * Converts the sound settings to and from JSON text. Reading starts from an object holding the
 * defaults and overwrites just the keys that are present.
 */
#include "ui/AudioSetting.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace Marrowick {

std::string AudioSetting::ToJson() const {
    // Insertion order keeps the fields in their declared order.
    nlohmann::ordered_json j;
    j["sfxVolume"] = sfxVolume;
    j["musicVolume"] = musicVolume;
    j["ambVolume"] = ambVolume;
    j["musicEnabled"] = musicEnabled;
    j["sfxEnabled"] = sfxEnabled;
    j["ambEnabled"] = ambEnabled;
    return j.dump();
}

std::unique_ptr<AudioSetting> AudioSetting::FromJson(const std::string& json) {
    const nlohmann::json j = nlohmann::json::parse(json);
    if (j.is_null()) return nullptr;
    if (!j.is_object()) throw std::runtime_error("expected a JSON object, got " + std::string(j.type_name()));
    auto s = std::make_unique<AudioSetting>();
    auto number = [&](const char* key, float& out) {
        // A stored 1.7 becomes 1 and -0.2 becomes 0. A string or null value makes get throw, which
        // ends the whole load.
        if (j.contains(key)) out = ClampVolume(j.at(key).get<float>());
    };
    auto flag = [&](const char* key, bool& out) {
        // Only JSON true and false are accepted; a number such as 1 throws.
        if (j.contains(key)) out = j.at(key).get<bool>();
    };
    number("sfxVolume", s->sfxVolume);
    number("musicVolume", s->musicVolume);
    number("ambVolume", s->ambVolume);
    flag("musicEnabled", s->musicEnabled);
    flag("sfxEnabled", s->sfxEnabled);
    flag("ambEnabled", s->ambEnabled);
    return s;
}

}  // namespace Marrowick
