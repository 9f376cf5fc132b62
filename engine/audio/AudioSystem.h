#pragma once
// The audio device, its channels and the mixer groups. One AudioSystem may be
// open at a time (SDL_mixer has one device). Main thread only.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

class AudioSource;

struct AudioConfig {
    int frequency = 48000;
    int outputChannels = 2;            // stereo
    int chunkSize = 1024;              // sample frames per device buffer
    int initialChannels = 16;          // mixing channels; more are made as needed
    std::string driver;                // SDL audio driver to try first; empty: SDL's choice
    std::string musicGroup = "Music";  // output group of Music() (the root if absent)
};

class AudioSystem {
public:
    // Opens the device. When that fails (no sound device) the "dummy" driver
    // is opened instead: silent, but clips play in real time and finish.
    explicit AudioSystem(AudioConfig config = {});
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    bool IsOpen() const { return open_; }
    // True when running on the silent dummy driver.
    bool IsMuted() const { return driver_ == "dummy"; }
    const std::string& DriverName() const { return driver_; }

    AudioMixer& Mixer() { return mixer_; }
    const AudioMixer& Mixer() const { return mixer_; }

    std::shared_ptr<AudioClip> LoadClip(const std::string& path) const;
    std::shared_ptr<AudioClip> LoadClip(const std::vector<uint8_t>& bytes, std::string name) const;

    // The one music source (looping by default, output group config.musicGroup).
    AudioSource& Music() { return *music_; }

    // Once per frame: delivers the finished notifications of sources whose
    // clip ended since the last call and frees their channels.
    void Update();

    // App pause: everything that plays holds still; ResumeAll restarts what
    // PauseAll stopped (sources paused on their own stay paused).
    void PauseAll();
    void ResumeAll();
    bool IsPausedAll() const { return pausedAll_; }

    int ChannelCount() const { return static_cast<int>(owners_.size()); }

private:
    friend class AudioSource;
    bool TryOpen(const char* driver);
    int AcquireChannel(AudioSource* source);
    void ReleaseChannel(int channel);
    void ApplyVolume(const AudioSource& source) const;
    void ApplyAllVolumes() const;

    AudioConfig config_;
    bool open_ = false;
    std::string driver_;
    bool pausedAll_ = false;
    AudioMixer mixer_;
    std::vector<AudioSource*> owners_;  // per mixing channel; null when free
    std::set<AudioSource*> sources_;    // every live source bound to this system
    std::unique_ptr<AudioSource> music_;
};

}  // namespace engine
