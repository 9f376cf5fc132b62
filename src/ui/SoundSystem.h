#pragma once
// Music, effects and ambience by SoundIDs, the player's sound settings and the
// mixer's four exposed levels (decibels: volume * 80 - 80).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Singletons.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Object.h"
#include "ui/AudioSetting.h"
#include "ui/SoundIDs.h"
#include "ui/SoundType.h"

namespace Marrowick {

class SoundSystem : public Quillfen::Utilities::SingletonComponent<SoundSystem> {
public:
    static constexpr const char* MASTER_VOLUME = "MasterVolume";
    static constexpr const char* MUSIC_VOLUME = "MusicVolume";
    static constexpr const char* SFX_VOLUME = "SFXVolume";
    static constexpr const char* AMB_VOLUME = "AmbienceVolume";
    static constexpr float MIN_MIXER_VALUE = -80.0f;
    static constexpr const char* AUDIO_SETTING_KEY = "AUDIO_SETTING";

    // Scene fields. Mixer: null uses the active audio system's mixer.
    engine::AudioMixer* Mixer = nullptr;
    engine::Ref<engine::AudioSourceComponent> MusicPlayer;
    std::string SFXPlayerPreb;  // template names of the pooled players
    std::string AmbPlayerPreb;
    std::vector<std::shared_ptr<engine::AudioClip>> clips;

    std::vector<engine::Ref<engine::AudioSourceComponent>> sfxPool;
    std::vector<engine::Ref<engine::AudioSourceComponent>> ambPool;
    std::unique_ptr<AudioSetting> setting;

    // Null when soundID is outside the clip table.
    engine::AudioSourceComponent* Play(SoundType type, SoundIDs soundID, bool loop);
    engine::AudioSourceComponent* PlaySFX(SoundIDs id);
    engine::AudioSourceComponent* PlayBGM(SoundIDs id);
    // Tests hear every clip that starts (type, id); null: nobody listens.
    using PlayObserver = std::function<void(SoundType, SoundIDs)>;
    static void SetPlayObserver(PlayObserver observer);
    // The episode's tune (1-based); the one already playing goes on without a restart.
    engine::AudioSourceComponent* PlayEpisodeMusic(int episode);
    engine::AudioSourceComponent* PlayAmbience(SoundIDs id, bool loop);

    engine::AudioSourceComponent* GetSFXAudioSource();
    engine::AudioSourceComponent* GetAmbAudioSource();
    void ReturnAudioSource(engine::Transform* audioTransform);

    void OnEnableMusic(bool enable);
    void OnEnableSFX(bool enable);
    void OnEnableAmb(bool enable);
    bool IsMusicEnable() const;
    bool IsSFXsEnable() const;
    bool IsAmbienceEnable() const;

    void OnMusicVolumeChange(float value, bool settingChange);
    void OnSFXVolumeChange(float value, bool settingChange);
    void OnAmbVolumeChange(float value, bool settingChange);
    void OnSoundStatusChanged(SoundType type, bool enable);
    void OnVolumeChanged(SoundType type, float volume);
    void OnVolumeChangeByPercent(SoundType type, float percent, bool forceSettingChange);
    void ReduceLoopTypeVolume();
    void ResumeLoopTypeVolume();
    void CheckMasterVolume();
    void OnMasterVolumeChange(float value);

    static bool IsDestroy() { return isDestroy; }

    // Whether another app is playing audio (muted master); this platform answers no.
    static void SetOtherAudioCheck(std::function<bool()> check) { otherAudioPlaying_ = std::move(check); }

    // Level in decibels for a volume 0..1.
    static float ToDecibels(float volume) { return volume * 80.0f - 80.0f; }

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    engine::AudioSourceComponent* TakeFromPool(std::vector<engine::Ref<engine::AudioSourceComponent>>& pool,
                                               const std::string& templateName, const char* group);
    void SetLevel(const char* parameter, float volume);
    AudioSetting& Setting();
    engine::AudioMixer* CurrentMixer() const;
    void EnsureMixerLevels(engine::AudioMixer* mixer);
    static inline bool isDestroy = false;
    static inline std::function<bool()> otherAudioPlaying_;
};

// Registers SoundSystem, SoundTrigger and the audio components.
void RegisterSoundTypes();

}  // namespace Marrowick
