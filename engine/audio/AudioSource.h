#pragma once
// A player of one clip at a time on a mixing channel of the AudioSystem.
// Reusable: set another clip and play again. Pools keep a list of sources
// and take one that is not playing.
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioSystem;

class AudioSource {
public:
    explicit AudioSource(AudioSystem& system, std::string outputGroup = "Master");
    ~AudioSource();  // stops
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    void SetClip(std::shared_ptr<AudioClip> clip);  // stops what was playing
    const std::shared_ptr<AudioClip>& Clip() const { return clip_; }

    // Starts the clip from its beginning (restarts when already playing).
    void Play();
    // Stops and frees the channel; no finished notification.
    void Stop();
    void Pause();
    void UnPause();
    // Started, not paused, not yet at its end (stays true during PauseAll).
    bool IsPlaying() const;
    bool IsPaused() const { return paused_; }

    void SetLoop(bool loop) { loop_ = loop; }  // takes effect at the next Play
    bool Loop() const { return loop_; }
    // 0..1, multiplied with the output group's effective gain.
    void SetVolume(float volume);
    float Volume() const { return volume_; }
    // A mixer group name; unknown names play through the root group.
    void SetOutputGroup(std::string group);
    const std::string& OutputGroup() const { return group_; }
    // The SDL_mixer volume (0..128) this source plays at.
    int SdlVolume() const;

    // Called from AudioSystem::Update when a clip ends by itself.
    void SetOnFinished(std::function<void(AudioSource&)> callback) { onFinished_ = std::move(callback); }

    int Channel() const { return channel_; }  // -1 when none

private:
    friend class AudioSystem;
    AudioSystem* system_;
    std::shared_ptr<AudioClip> clip_;
    std::string group_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool paused_ = false;
    int channel_ = -1;
    std::function<void(AudioSource&)> onFinished_;
};

}  // namespace engine
