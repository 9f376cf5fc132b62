/*
 * Opens the one SDL_mixer device, falling back to SDL's silent dummy driver, and lends its mixing
 * channels to AudioSources. owners_ holds the state they share: slot n is the source on mixer
 * channel n, or null when that channel is free. AcquireChannel and ReleaseChannel fill and clear
 * slots, while Update, called once per frame, clears those whose clip has ended and then notifies.
 * Without an open device, clips load as null and no channel is handed out.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioLog.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/AudioSource.h"

namespace engine {

using audio_detail::LogFormat;

namespace {
bool g_deviceInUse = false;  // SDL_mixer has a single device
}

// On success the audio subsystem stays held until the destructor gives it back. Failures after
// SDL_InitSubSystem release it here, so the constructor can call again with another driver.
bool AudioSystem::TryOpen(const char* driver) {
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    const int initResult = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (initResult != 0) {
        Log::Warning(
            LogFormat("[Audio] Audio driver %s not available: %s", driver ? driver : "(default)", SDL_GetError()));
        return false;
    }
    // Audio may already have been started by someone else on another driver.
    const char* current = SDL_GetCurrentAudioDriver();
    // SDL counts subsystem users: if audio was already running, the init above only raised the
    // count and ignored the hint. Hence the driver in use is compared by name and restarted when
    // it differs.
    if (driver && (!current || std::strcmp(current, driver) != 0)) {
        SDL_AudioQuit();
        if (SDL_AudioInit(driver) != 0) {
            Log::Warning(LogFormat("[Audio] Audio driver %s not available: %s", driver, SDL_GetError()));
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
    }
    if (Mix_OpenAudio(config_.frequency, AUDIO_S16SYS, config_.outputChannels, config_.chunkSize) != 0) {
        Log::Warning(LogFormat("[Audio] Cannot open audio device on %s: %s",
                               SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "(none)", Mix_GetError()));
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

AudioSystem::AudioSystem(AudioConfig config) : config_(std::move(config)) {
    // Gain changes in the mixer must also reach channels that are already playing.
    mixer_.AddListener([this] { ApplyAllVolumes(); });
    if (g_deviceInUse) {
        Log::Error(LogFormat("[Audio] An audio system is already open"));
    } else {
        open_ = TryOpen(config_.driver.empty() ? nullptr : config_.driver.c_str());
        if (!open_) {
            Log::Warning(LogFormat("[Audio] No sound device; playing muted on the dummy driver"));
            open_ = TryOpen("dummy");
        }
        if (open_) {
            g_deviceInUse = true;
            // SDL_mixer marks a paused channel with the tick count, so a pause in
            // the first millisecond after SDL started would not hold.
            while (SDL_GetTicks() == 0) SDL_Delay(1);
            const char* name = SDL_GetCurrentAudioDriver();
            driver_ = name ? name : "";
            const int decoders = Mix_Init(MIX_INIT_OGG);
            if ((decoders & MIX_INIT_OGG) == 0) Log::Warning(LogFormat("[Audio] No OGG decoder: %s", Mix_GetError()));
            const int channels = std::max(1, config_.initialChannels);
            // Sized by what SDL_mixer really allocated, which can be less than requested.
            owners_.assign(static_cast<size_t>(Mix_AllocateChannels(channels)), nullptr);
        } else {
            Log::Error(LogFormat("[Audio] Audio could not be opened at all; sounds are skipped"));
        }
    }
    const std::string musicGroup = config_.musicGroup;
    // Made even when nothing could be opened, because Music() dereferences it unconditionally.
    music_ = std::make_unique<AudioSource>(*this, musicGroup);
    music_->SetLoop(true);
}

AudioSystem::~AudioSystem() {
    // Sources are stopped while the device is still open. Those that outlive the system get a null
    // system_ instead of a dangling pointer.
    music_.reset();
    for (AudioSource* s : std::set<AudioSource*>(sources_)) {
        s->Stop();
        s->system_ = nullptr;
    }
    sources_.clear();
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_deviceInUse = false;
    }
}

std::shared_ptr<AudioClip> AudioSystem::LoadClip(const std::string& path) const {
    return open_ ? AudioClip::FromFile(path) : nullptr;
}

std::shared_ptr<AudioClip> AudioSystem::LoadClip(const std::vector<uint8_t>& bytes, std::string name) const {
    return open_ ? AudioClip::FromMemory(bytes, std::move(name)) : nullptr;
}

// Takes the lowest free channel, or grows the pool, and returns -1 when neither works. With 16
// channels all taken it asks for 32 and the source gets channel 16; with 1 taken it asks for 8.
int AudioSystem::AcquireChannel(AudioSource* source) {
    if (!open_) return -1;
    auto it = std::find(owners_.begin(), owners_.end(), nullptr);
    if (it == owners_.end()) {
        const size_t before = owners_.size();
        const int grown = Mix_AllocateChannels(static_cast<int>(std::max<size_t>(before * 2, 8)));
        owners_.resize(static_cast<size_t>(std::max<int>(grown, static_cast<int>(before))), nullptr);
        if (owners_.size() == before) return -1;
        it = owners_.begin() + static_cast<std::ptrdiff_t>(before);
    }
    *it = source;
    return static_cast<int>(it - owners_.begin());
}

// The range check makes a call with -1 do nothing. The source's own channel_ is not changed here.
void AudioSystem::ReleaseChannel(int channel) {
    if (channel < 0 || channel >= static_cast<int>(owners_.size())) return;
    Mix_HaltChannel(channel);
    owners_[channel] = nullptr;
}

void AudioSystem::ApplyVolume(const AudioSource& source) const {
    if (open_ && source.channel_ >= 0) Mix_Volume(source.channel_, source.SdlVolume());
}

void AudioSystem::ApplyAllVolumes() const {
    for (const AudioSource* s : owners_)
        if (s) ApplyVolume(*s);
}

void AudioSystem::Update() {
    if (!open_) return;
    // Collect first: a callback may play, stop or destroy sources.
    std::vector<AudioSource*> finished;
    for (size_t ch = 0; ch < owners_.size(); ++ch) {
        AudioSource* s = owners_[ch];
        // Mix_Playing also counts paused channels as playing, so a paused source is not taken for
        // finished.
        if (s && !Mix_Playing(static_cast<int>(ch))) {
            // Slot and source are reset before any callback runs, so a callback can play the same
            // source again.
            owners_[ch] = nullptr;
            s->channel_ = -1;
            s->paused_ = false;
            finished.push_back(s);
        }
    }
    for (AudioSource* s : finished) {
        // An earlier callback may have destroyed this source, so its pointer is looked up in
        // sources_ before it is dereferenced.
        if (sources_.count(s) && s->onFinished_) {
            auto callback = s->onFinished_;  // the callback may replace itself
            callback(*s);
        }
    }
}

// Leaves each source's paused_ untouched; that is how ResumeAll tells sources paused on their own
// from those held here. A second call changes nothing.
void AudioSystem::PauseAll() {
    if (pausedAll_) return;
    pausedAll_ = true;
    if (!open_) return;
    for (size_t ch = 0; ch < owners_.size(); ++ch)
        if (owners_[ch] && !owners_[ch]->paused_) Mix_Pause(static_cast<int>(ch));
}

void AudioSystem::ResumeAll() {
    if (!pausedAll_) return;
    pausedAll_ = false;
    if (!open_) return;
    for (size_t ch = 0; ch < owners_.size(); ++ch)
        if (owners_[ch] && !owners_[ch]->paused_) Mix_Resume(static_cast<int>(ch));
}

}  // namespace engine
