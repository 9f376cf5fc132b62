#pragma once
// A decoded sound (WAV, OGG, ... whatever SDL_mixer reads), in the device's format.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace engine {

class AudioClip {
public:
    // Both need an open AudioSystem (decoding converts to the device format).
    // nullptr and a log line when the data cannot be decoded.
    static std::shared_ptr<AudioClip> FromFile(const std::string& path);
    static std::shared_ptr<AudioClip> FromMemory(const std::vector<uint8_t>& bytes, std::string name);

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return name_; }
    double LengthSeconds() const { return length_; }
    Mix_Chunk* Chunk() const { return chunk_; }

private:
    AudioClip(Mix_Chunk* chunk, std::string name);
    Mix_Chunk* chunk_ = nullptr;
    std::string name_;
    double length_ = 0;
};

}  // namespace engine
