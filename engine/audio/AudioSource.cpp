/*
 * Plays one clip on one SDL_mixer channel borrowed from an AudioSystem. Play() acquires a channel
 * if none is held, and Stop() gives it back; channel_ is -1 while there is none. The source
 * registers itself with its system for its lifetime, and its volume is combined with the gain of
 * its mixer group.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioLog.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"

namespace engine {

using audio_detail::LogFormat;

AudioSource::AudioSource(AudioSystem& system, std::string outputGroup)
    : system_(&system), group_(std::move(outputGroup)) {
    system_->sources_.insert(this);
}

AudioSource::~AudioSource() {
    if (!system_) return;
    Stop();
    system_->sources_.erase(this);
}

// Stops first, because the channel may still be reading the old clip's samples when the last
// reference to it goes.
void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::Play() {
    if (!system_ || !system_->open_) return;
    if (!clip_ || !clip_->Chunk()) {
        Log::Warning(LogFormat("[Audio] Play without a clip"));
        return;
    }
    // A channel still held from an earlier Play() is reused, and playing on it starts the clip
    // over.
    if (channel_ < 0) channel_ = system_->AcquireChannel(this);
    if (channel_ < 0) {
        Log::Error(LogFormat("[Audio] No free mixing channel"));
        return;
    }
    paused_ = false;
    system_->ApplyVolume(*this);
    // The loop count is the number of repeats: -1 repeats without end, 0 plays once.
    if (Mix_PlayChannel(channel_, clip_->Chunk(), loop_ ? -1 : 0) < 0) {
        Log::Error(LogFormat("[Audio] Cannot play %s: %s", clip_->Name().c_str(), Mix_GetError()));
        system_->ReleaseChannel(channel_);
        channel_ = -1;
        return;
    }
    // A source started during a system-wide pause is held at once and keeps its channel.
    if (system_->pausedAll_) Mix_Pause(channel_);
}

void AudioSource::Stop() {
    if (!system_ || channel_ < 0) return;
    system_->ReleaseChannel(channel_);
    channel_ = -1;
    paused_ = false;
}

void AudioSource::Pause() {
    if (!system_ || channel_ < 0 || paused_) return;
    paused_ = true;
    Mix_Pause(channel_);
}

void AudioSource::UnPause() {
    if (!system_ || channel_ < 0 || !paused_) return;
    paused_ = false;
    // During a system-wide pause only the source's own flag is cleared, so the channel stays
    // silent for now.
    if (!system_->pausedAll_) Mix_Resume(channel_);
}

// Mix_Playing also counts paused channels as playing, hence the separate test of paused_.
bool AudioSource::IsPlaying() const { return system_ && channel_ >= 0 && !paused_ && Mix_Playing(channel_) != 0; }

void AudioSource::SetVolume(float volume) {
    volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (system_) system_->ApplyVolume(*this);
}

void AudioSource::SetOutputGroup(std::string group) {
    group_ = std::move(group);
    if (system_) {
        if (!system_->mixer_.HasGroup(group_))
            Log::Warning(LogFormat("[Audio] Unknown mixer group '%s'; using '%s'", group_.c_str(),
                                   system_->mixer_.RootName().c_str()));
        system_->ApplyVolume(*this);
    }
}

// The limit applies to the product, not to the group gain: volume 0.1 in a group at +20 dB gives
// 0.1 * 10 = 1, which is 128.
int AudioSource::SdlVolume() const {
    const float groupGain = system_ ? system_->mixer_.EffectiveGain(group_) : 1.0f;
    return AudioMixer::GainToSdlVolume(volume_ * groupGain);
}

}  // namespace engine
