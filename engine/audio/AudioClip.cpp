/*
 * Decodes sound files or memory blocks into SDL_mixer chunks and owns the result. Both loaders
 * check that the mixer is open, decode, then pass the chunk to the private constructor, which
 * measures it; the destructor frees it.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioLog.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace engine {

using audio_detail::LogFormat;

AudioClip::AudioClip(Mix_Chunk* chunk, std::string name) : chunk_(chunk), name_(std::move(name)) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&freq, &format, &channels) && freq > 0 && channels > 0) {
        const int bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
        // The chunk is already in the device's format, so that format gives the length: at 44100
        // Hz, stereo, 16 bit, 352800 bytes last 2 seconds.
        length_ = static_cast<double>(chunk->alen) / (static_cast<double>(freq) * channels * bytesPerSample);
    }
}

AudioClip::~AudioClip() {
    if (chunk_) Mix_FreeChunk(chunk_);  // halts any channel still playing it
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& path) {
    // Mix_QuerySpec returns 0 while no audio device is open.
    if (!Mix_QuerySpec(nullptr, nullptr, nullptr)) {
        Log::Error(LogFormat("[Audio] Cannot load %s: audio is not open", path.c_str()));
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        Log::Error(LogFormat("[Audio] Cannot load clip %s: %s", path.c_str(), Mix_GetError()));
        return nullptr;
    }
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<AudioClip>(new AudioClip(chunk, path));
}

std::shared_ptr<AudioClip> AudioClip::FromMemory(const std::vector<uint8_t>& bytes, std::string name) {
    if (!Mix_QuerySpec(nullptr, nullptr, nullptr)) {
        Log::Error(LogFormat("[Audio] Cannot load %s: audio is not open", name.c_str()));
        return nullptr;
    }
    if (bytes.empty()) {
        Log::Error(LogFormat("[Audio] Cannot load clip %s: no data", name.c_str()));
        return nullptr;
    }
    // The bytes are not copied, but decoding ends before this returns, so they need to live just
    // for the call.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands rw to the mixer, which closes it even when decoding fails.
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        Log::Error(LogFormat("[Audio] Cannot load clip %s: %s", name.c_str(), Mix_GetError()));
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(new AudioClip(chunk, std::move(name)));
}

}  // namespace engine
