#pragma once
// The player's sound settings, stored as JSON under "AUDIO_SETTING".
#include <memory>
#include <string>

namespace Marrowick {

struct AudioSetting {
    float sfxVolume = 1.0f;
    float musicVolume = 1.0f;
    float ambVolume = 1.0f;
    bool musicEnabled = true;
    bool sfxEnabled = true;
    bool ambEnabled = true;

    // {"sfxVolume":..,"musicVolume":..,"ambVolume":..,"musicEnabled":..,"sfxEnabled":..,"ambEnabled":..}
    std::string ToJson() const;
    // Null for the JSON text "null"; throws std::exception (with a readable
    // message) on text that is not such an object. Absent fields keep their defaults.
    static std::unique_ptr<AudioSetting> FromJson(const std::string& json);
};

}  // namespace Marrowick
