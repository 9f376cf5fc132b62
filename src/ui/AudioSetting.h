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

    // A volume within 0..1 (not a number gives 0).
    static float ClampVolume(float volume) { return volume >= 0.0f ? (volume <= 1.0f ? volume : 1.0f) : 0.0f; }

    // {"sfxVolume":..,"musicVolume":..,"ambVolume":..,"musicEnabled":..,"sfxEnabled":..,"ambEnabled":..}
    std::string ToJson() const;
    // Null for the JSON text "null"; throws std::exception (with a readable
    // message) on text that is not such an object. Absent fields keep their defaults; volumes
    // are clamped to 0..1.
    static std::unique_ptr<AudioSetting> FromJson(const std::string& json);
};

}  // namespace Marrowick
