/*
 * Plays clips by index into a table and keeps the mixer's levels in step with the stored audio
 * settings. Play picks a source by sound type: music has one shared player, while effects and
 * ambience draw on pools that grow when no idle player is found. Volume and on/off changes all end
 * in SetLevel, which clamps, converts to decibels and writes one mixer parameter. Awake prepares
 * the mixer and the music player, Start then loads the settings and applies them, and pausing the
 * application saves them. Registration at the end exposes the components to scene data by name.
 */
#include "ui/SoundSystem.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "core/Logger.h"
#include "core/OfflineData.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "ui/SoundTrigger.h"

namespace Marrowick {

using Quillfen::Utilities::Logger;
using Quillfen::Utilities::OfflineData;

namespace {
// These names join two places: EnsureMixerLevels ties the volume parameters to these groups, and
// players created in code send their output to them. If the two differed, a volume change would
// miss those players.
constexpr const char* kMusicGroup = "Music";
constexpr const char* kSFXGroup = "SFX";
constexpr const char* kAmbienceGroup = "Ambience";
}  // namespace

void SoundSystem::Awake() {
    SingletonComponent::Awake();
    // A duplicate stops here, so it neither clears the shared isDestroy flag nor creates a second
    // music player.
    if (IsDuplicate()) return;
    isDestroy = false;
    EnsureMixerLevels(CurrentMixer());
    // A player assigned by the scene is kept with its own output group; one is built only when
    // that field is empty.
    if (!MusicPlayer) {
        auto* go = engine::GameObject::Create("MusicPlayer", transform());
        auto* player = go->AddComponent<engine::AudioSourceComponent>();
        player->SetOutputGroup(kMusicGroup);
        player->loop = true;
        MusicPlayer = player;
    }
}

// A mixer without the four exposed levels gets them on groups of its own.
void SoundSystem::EnsureMixerLevels(engine::AudioMixer* mixer) {
    if (!mixer) return;
    float unused = 0;
    // GetFloat serves only as a probe for whether the parameter is exposed, and the value read is
    // discarded. This makes repeated calls harmless, which SetLevel relies on.
    if (!mixer->GetFloat(MASTER_VOLUME, unused)) mixer->Expose(MASTER_VOLUME, mixer->RootName());
    const std::pair<const char*, const char*> levels[] = {
        {MUSIC_VOLUME, kMusicGroup}, {SFX_VOLUME, kSFXGroup}, {AMB_VOLUME, kAmbienceGroup}};
    for (const auto& [parameter, group] : levels) {
        if (mixer->GetFloat(parameter, unused)) continue;
        // An existing group of that name is reused, so only the parameter is added to it.
        if (!mixer->HasGroup(group)) mixer->AddGroup(group, mixer->RootName());
        mixer->Expose(parameter, group);
    }
}

void SoundSystem::Start() {
    setting.reset();
    if (OfflineData::ContainsKey(AUDIO_SETTING_KEY)) {
        try {
            setting = AudioSetting::FromJson(OfflineData::GetString(AUDIO_SETTING_KEY));
        } catch (const std::exception& e) {
            // Unreadable saved data falls back to defaults, so the exception never leaves Start.
            setting = std::make_unique<AudioSetting>();
            Logger::Error(std::string("Can't read the AudioSetting from device:") + e.what(), "[Quillfen]");
        }
    } else {
        setting = std::make_unique<AudioSetting>();
    }
    // Every other path has already made a setting, so this catches only a null result from
    // FromJson.
    if (!setting) {
        setting = std::make_unique<AudioSetting>();
        Logger::Important("Soundsystem Make a new setting for audio", "[SoundSystem]");
    }
    CheckMasterVolume();
    OnEnableMusic(setting->musicEnabled);
    OnEnableSFX(setting->sfxEnabled);
}

// Settings are written here rather than on each change. On resume the master level is worked out
// again, because other audio may have started or stopped in the meantime.
void SoundSystem::OnApplicationPause(bool paused) {
    if (paused) {
        if (setting) OfflineData::SetString(AUDIO_SETTING_KEY, setting->ToJson());
    } else {
        CheckMasterVolume();
    }
}

void SoundSystem::OnDestroy() {
    // Only the registered instance raises the flag, so a duplicate being destroyed does not make
    // the live system look gone.
    if (Instance() == this) isDestroy = true;
}

// Creates defaults on demand, so the volume and enable methods work before Start. Start discards
// that object and loads its own.
AudioSetting& SoundSystem::Setting() {
    if (!setting) setting = std::make_unique<AudioSetting>();
    return *setting;
}

// Null when no mixer is assigned and no audio system is active; SetLevel then does nothing.
engine::AudioMixer* SoundSystem::CurrentMixer() const {
    if (Mixer) return Mixer;
    engine::AudioSystem* system = engine::ActiveAudioSystem();
    return system ? &system->Mixer() : nullptr;
}

void SoundSystem::SetLevel(const char* parameter, float volume) {
    engine::AudioMixer* mixer = CurrentMixer();
    if (!mixer) return;
    // Clamping comes before the decibel conversion to keep the level in the mixer's range: 0 gives
    // -80, 0.5 gives -40 and 1 gives 0.
    volume = AudioSetting::ClampVolume(volume);
    if (!mixer->SetFloat(parameter, ToDecibels(volume))) {
        EnsureMixerLevels(mixer);  // a mixer made after this sound system started
        mixer->SetFloat(parameter, ToDecibels(volume));
    }
}

namespace {
// The static local is built on first use and shared by all instances, so an observer can be set
// before any SoundSystem exists.
SoundSystem::PlayObserver& PlayObserverRef() {
    static SoundSystem::PlayObserver observer;
    return observer;
}
}  // namespace

engine::AudioSourceComponent* SoundSystem::Play(SoundType type, SoundIDs soundID, bool loop) {
    const int index = static_cast<int>(soundID);
    // Checked before a player is chosen, so EMPTY (-1) or an ID past the table cannot add a player
    // to a pool.
    if (index < 0 || index >= static_cast<int>(clips.size())) return nullptr;
    engine::AudioSourceComponent* player = nullptr;
    switch (type) {
        case SoundType::MUSIC: player = MusicPlayer.Get(); break;
        case SoundType::SFX: player = GetSFXAudioSource(); break;
        case SoundType::AMBIENCE: player = GetAmbAudioSource(); break;
    }
    if (!player) return nullptr;
    player->SetLoop(loop);
    player->SetClip(clips[static_cast<size_t>(index)]);
    player->Play();
    if (PlayObserverRef()) PlayObserverRef()(type, soundID);
    return player;
}

void SoundSystem::SetPlayObserver(PlayObserver observer) { PlayObserverRef() = std::move(observer); }

engine::AudioSourceComponent* SoundSystem::PlaySFX(SoundIDs id) { return Play(SoundType::SFX, id, false); }
engine::AudioSourceComponent* SoundSystem::PlayBGM(SoundIDs id) { return Play(SoundType::MUSIC, id, true); }
// The playing clip is compared with the table entry for the episode. Episode 7, for example, gives
// (7 - 1) % 5 = 1, which is BGM_02 at index 13. If the table is too short the comparison is
// skipped and PlayBGM returns null.
engine::AudioSourceComponent* SoundSystem::PlayEpisodeMusic(int episode) {
    const int index = static_cast<int>(EpisodeMusic(episode));
    engine::AudioSourceComponent* player = MusicPlayer.Get();
    if (player && index < static_cast<int>(clips.size()) && player->IsPlaying() &&
        player->Clip() == clips[static_cast<size_t>(index)])
        return player;
    return PlayBGM(EpisodeMusic(episode));
}
engine::AudioSourceComponent* SoundSystem::PlayAmbience(SoundIDs id, bool loop) {
    return Play(SoundType::AMBIENCE, id, loop);
}

engine::AudioSourceComponent* SoundSystem::TakeFromPool(std::vector<engine::Ref<engine::AudioSourceComponent>>& pool,
                                                        const std::string& templateName, const char* group) {
    for (auto& ref : pool) {
        engine::AudioSourceComponent* player = ref.Get();
        // Idle means not playing; nothing marks a player as taken. Two requests with no Play
        // between them can therefore return the same player.
        if (!player || player->IsPlaying()) continue;
        // A caller may have moved the player under another object, so it is brought back before
        // reuse.
        ReturnAudioSource(player->transform());
        return player;
    }
    engine::GameObject* go = nullptr;
    if (!templateName.empty()) go = engine::Template::InstantiateNamed(templateName, transform());
    engine::AudioSourceComponent* player = nullptr;
    if (go) {
        player = go->GetComponent<engine::AudioSourceComponent>();
        if (!player) player = go->AddComponent<engine::AudioSourceComponent>();
    } else {
        go = engine::GameObject::Create(std::string(group) + "Player", transform());
        player = go->AddComponent<engine::AudioSourceComponent>();
        // Only a player built here gets its group set; one from a template keeps the routing it
        // came with.
        player->SetOutputGroup(group);
    }
    pool.emplace_back(player);
    return player;
}

engine::AudioSourceComponent* SoundSystem::GetSFXAudioSource() {
    return TakeFromPool(sfxPool, SFXPlayerPreb, kSFXGroup);
}
engine::AudioSourceComponent* SoundSystem::GetAmbAudioSource() {
    return TakeFromPool(ambPool, AmbPlayerPreb, kAmbienceGroup);
}

void SoundSystem::ReturnAudioSource(engine::Transform* audioTransform) {
    if (audioTransform && audioTransform->parent() != transform()) audioTransform->SetParent(transform());
}

void SoundSystem::OnEnableMusic(bool enable) {
    // Setting() must run first, since it guarantees the object that the next line reads through
    // the raw pointer. Disabling leaves musicVolume untouched, so enabling again restores the old
    // level.
    Setting().musicEnabled = enable;
    SetLevel(MUSIC_VOLUME, enable ? setting->musicVolume : 0.0f);
}

void SoundSystem::OnEnableSFX(bool enable) {
    Setting().sfxEnabled = enable;
    SetLevel(SFX_VOLUME, enable ? setting->sfxVolume : 0.0f);
}

void SoundSystem::OnEnableAmb(bool enable) {
    Setting().ambEnabled = enable;
    SetLevel(AMB_VOLUME, enable ? setting->ambVolume : 0.0f);
}

bool SoundSystem::IsMusicEnable() const { return setting && setting->musicEnabled; }
bool SoundSystem::IsSFXsEnable() const { return setting && setting->sfxEnabled; }
bool SoundSystem::IsAmbienceEnable() const { return setting && setting->ambEnabled; }

// With settingChange false the level is temporary and the stored volume stays. While music is
// disabled a new volume can be stored but the mixer is not touched, so moving a slider does not
// unmute it.
void SoundSystem::OnMusicVolumeChange(float value, bool settingChange) {
    value = AudioSetting::ClampVolume(value);
    if (settingChange) Setting().musicVolume = value;
    if (IsMusicEnable()) SetLevel(MUSIC_VOLUME, value);
}

void SoundSystem::OnSFXVolumeChange(float value, bool settingChange) {
    value = AudioSetting::ClampVolume(value);
    if (settingChange) Setting().sfxVolume = value;
    if (IsSFXsEnable()) SetLevel(SFX_VOLUME, value);
}

void SoundSystem::OnAmbVolumeChange(float value, bool settingChange) {
    value = AudioSetting::ClampVolume(value);
    if (settingChange) Setting().ambVolume = value;
    if (IsAmbienceEnable()) SetLevel(AMB_VOLUME, value);
}

void SoundSystem::OnSoundStatusChanged(SoundType type, bool enable) {
    switch (type) {
        case SoundType::MUSIC: OnEnableMusic(enable); break;
        case SoundType::SFX: OnEnableSFX(enable); break;
        case SoundType::AMBIENCE: OnEnableAmb(enable); break;
    }
}

void SoundSystem::OnVolumeChanged(SoundType type, float volume) {
    switch (type) {
        case SoundType::MUSIC: OnMusicVolumeChange(volume, true); break;
        case SoundType::SFX: OnSFXVolumeChange(volume, true); break;
        case SoundType::AMBIENCE: OnAmbVolumeChange(volume, true); break;
    }
}

// The percentage applies to the stored volume, not the current level. Forcing the setting stores
// the product, so repeated calls compound: 0.5 at 0.8 becomes 0.4, then 0.32.
void SoundSystem::OnVolumeChangeByPercent(SoundType type, float percent, bool forceSettingChange) {
    AudioSetting& s = Setting();
    switch (type) {
        case SoundType::MUSIC: OnMusicVolumeChange(s.musicVolume * percent, forceSettingChange); break;
        case SoundType::SFX: OnSFXVolumeChange(s.sfxVolume * percent, forceSettingChange); break;
        case SoundType::AMBIENCE: OnAmbVolumeChange(s.ambVolume * percent, forceSettingChange); break;
    }
}

void SoundSystem::ReduceLoopTypeVolume() {
    OnVolumeChangeByPercent(SoundType::AMBIENCE, 0.8f, false);
    OnVolumeChangeByPercent(SoundType::MUSIC, 0.8f, false);
}

void SoundSystem::ResumeLoopTypeVolume() {
    OnVolumeChangeByPercent(SoundType::AMBIENCE, 1.0f, false);
    OnVolumeChangeByPercent(SoundType::MUSIC, 1.0f, false);
}

void SoundSystem::CheckMasterVolume() {
    // With no check installed the answer is false and the master stays at full level.
    const bool otherPlaying = otherAudioPlaying_ && otherAudioPlaying_();
    OnMasterVolumeChange(otherPlaying ? 0.0f : 1.0f);
}

void SoundSystem::OnMasterVolumeChange(float value) { SetLevel(MASTER_VOLUME, value); }

void SoundTrigger::TriggerSFX() {
    if (ID == SoundIDs::EMPTY) return;
    if (SoundSystem* sound = SoundSystem::Instance()) sound->PlaySFX(ID);
}

void RegisterSoundTypes() {
    engine::RegisterAudioComponents();
    auto& reg = engine::ComponentRegistry::Instance();
    using SS = SoundSystem;
    reg.Register<SoundSystem>("SoundSystem")
        .Field("MusicPlayer", &SS::MusicPlayer)
        .Field("SFXPlayerPreb", &SS::SFXPlayerPreb)
        .Field("AmbPlayerPreb", &SS::AmbPlayerPreb)
        // Clips by name; one that cannot be loaded keeps its slot (null) so the IDs stay in place.
        .Setter("clips", std::function<void(SS&, nlohmann::json)>([](SS& s, nlohmann::json names) {
                    // The old table is dropped before the type check, so a value that is not a
                    // list leaves it empty and Play returns null for every ID.
                    s.clips.clear();
                    if (!names.is_array()) {
                        Logger::Error("clips: expected a list of clip names", "[SoundSystem]");
                        return;
                    }
                    for (const auto& n : names)
                        s.clips.push_back(n.is_string() ? engine::LoadNamedClip(n.get<std::string>()) : nullptr);
                }))
        .MethodFn("PlaySFX", std::function<void(SS&, SoundIDs)>([](SS& s, SoundIDs id) { s.PlaySFX(id); }))
        .MethodFn("PlayBGM", std::function<void(SS&, SoundIDs)>([](SS& s, SoundIDs id) { s.PlayBGM(id); }))
        .Method("OnEnableMusic", &SS::OnEnableMusic)
        .Method("OnEnableSFX", &SS::OnEnableSFX)
        .Method("OnEnableAmb", &SS::OnEnableAmb)
        .Method("OnMasterVolumeChange", &SS::OnMasterVolumeChange)
        .Method("ReduceLoopTypeVolume", &SS::ReduceLoopTypeVolume)
        .Method("ResumeLoopTypeVolume", &SS::ResumeLoopTypeVolume)
        .Method("CheckMasterVolume", &SS::CheckMasterVolume);
    reg.Register<SoundTrigger>("SoundTrigger").Field("ID", &SoundTrigger::ID).Method("TriggerSFX", &SoundTrigger::TriggerSFX);
}

}  // namespace Marrowick
