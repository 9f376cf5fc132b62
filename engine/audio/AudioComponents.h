#pragma once
// Scene components over the audio module: an AudioSourceComponent wraps one
// engine::AudioSource of the active AudioSystem. Pools keep these components
// and take one that is not playing.
//
// Fields (data): "clip" (a clip file name, see SetClipFolder), "loop",
// "volume", "playOnAwake", "outputAudioMixerGroup".
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;
class LoadContext;

// The system that audio components play through (null: they stay silent).
void SetActiveAudioSystem(AudioSystem* system);
AudioSystem* ActiveAudioSystem();

// Where clip names given in data are looked up ("<folder>/<name>", then with
// ".ogg" and ".wav" appended). Clips are cached by name while in use.
void SetClipFolder(const std::string& folder);
const std::string& ClipFolder();
std::shared_ptr<AudioClip> LoadNamedClip(const std::string& name);

// Reads a clip field: a name (loaded through LoadNamedClip) or null.
bool ReadField(std::shared_ptr<AudioClip>& out, const nlohmann::json& j, LoadContext& ctx);

class AudioSourceComponent : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    float volume = 1.0f;
    bool playOnAwake = false;
    std::string outputAudioMixerGroup = "Master";

    ~AudioSourceComponent() override;

    void SetClip(std::shared_ptr<AudioClip> c);
    const std::shared_ptr<AudioClip>& Clip() const { return clip; }
    void SetLoop(bool value) { loop = value; }
    void SetVolume(float value);
    void SetOutputGroup(std::string group);

    // Starts the clip from its beginning; nothing without a clip or audio system.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const;
    bool isPlaying() const { return IsPlaying(); }

    // The engine source, made on first use (null without an audio system).
    AudioSource* Source();
    // Drops the engine source (it is made again on the next use).
    void ReleaseSource();

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::unique_ptr<AudioSource> source_;
    AudioSystem* sourceSystem_ = nullptr;
};

void RegisterAudioComponents();

}  // namespace engine
