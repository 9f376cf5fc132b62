#pragma once
// Mixer groups: a tree of named groups whose levels are set in decibels. A
// group's effective gain is the product of the linear gains from it up to
// the root ("Master"). Groups are data (see LoadJson).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class AudioMixer {
public:
    static constexpr float kMinDecibels = -80.0f;  // silence
    static constexpr float kMaxDecibels = 20.0f;
    static constexpr int kMaxSdlVolume = 128;

    // 10^(dB/20), with dB clamped to [kMinDecibels, kMaxDecibels]; 0 at or below
    // kMinDecibels (and for NaN).
    static float DecibelsToGain(float decibels);
    // A linear gain as an SDL_mixer volume 0..128 (rounded, clamped).
    static int GainToSdlVolume(float gain);

    // A mixer with one root group named `rootName` at 0 dB.
    explicit AudioMixer(std::string rootName = "Master");

    // Replaces all groups with those of
    //   {"groups": [{"name": "Master"},
    //               {"name": "Music", "parent": "Master", "decibels": 0, "exposed": "MusicVolume"}]}
    // The first group is the root; every other group names a parent listed
    // before it. On a malformed description the mixer is left unchanged, the
    // reason goes to the log and to *error, and false is returned.
    bool LoadJson(const nlohmann::json& description, std::string* error = nullptr);

    // Adds `name` under `parent`; false (and a log line) when the name is taken
    // or the parent does not exist.
    bool AddGroup(const std::string& name, const std::string& parent);
    bool HasGroup(const std::string& name) const { return index_.count(name) != 0; }
    const std::string& RootName() const { return groups_.front().name; }
    std::string ParentOf(const std::string& name) const;

    // Level of a group, clamped to [kMinDecibels, kMaxDecibels]. False when unknown.
    bool SetDecibels(const std::string& group, float decibels);
    float Decibels(const std::string& group) const;  // kMinDecibels when unknown
    // Product of the group's gain and its ancestors'; unknown groups read as the root.
    float EffectiveGain(const std::string& group) const;

    // Exposed parameters: names under which a group's level is set from data.
    bool Expose(const std::string& parameter, const std::string& group);
    bool SetFloat(const std::string& parameter, float decibels);
    bool GetFloat(const std::string& parameter, float& decibels) const;

    // Listeners called after any level or tree change (the audio system
    // re-applies channel volumes through one). Returns an id for RemoveListener.
    int AddListener(std::function<void()> callback);
    void RemoveListener(int id);

private:
    struct Group {
        std::string name;
        int parent = -1;
        float decibels = 0;
    };
    int Find(const std::string& name) const;
    void Changed();

    std::vector<Group> groups_;
    std::map<std::string, int> index_;
    std::map<std::string, std::string> exposed_;
    std::map<int, std::function<void()>> listeners_;
    int nextListener_ = 1;
};

}  // namespace engine
