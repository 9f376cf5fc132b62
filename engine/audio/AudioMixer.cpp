/*
 * Keeps a tree of mixer groups and turns their decibel levels into linear gains and SDL volumes.
 * Groups sit in a vector and refer to their parent by index; a parent always comes before its
 * children, so a walk towards the root must end. A name map finds groups, and a second map lets
 * data set a level through an exposed parameter. Level and tree changes call the listeners, so
 * that whoever applies volumes can do so again.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioLog.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

using audio_detail::LogFormat;

float AudioMixer::DecibelsToGain(float decibels) {
    // Written as a negated comparison because any comparison with NaN is false, which sends NaN to
    // silence too.
    if (!(decibels > kMinDecibels)) return 0.0f;  // also NaN
    // For example, -20 dB gives 0.1, 0 dB gives 1 and 20 dB gives 10.
    return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20.0f);
}

// A gain of 0.5 becomes 64. Gains above 1 stop at 128, so a boost can only make up for attenuation
// elsewhere. NaN gives 0.
int AudioMixer::GainToSdlVolume(float gain) {
    if (!(gain > 0.0f)) return 0;
    return static_cast<int>(std::lround(std::min(gain, 1.0f) * kMaxSdlVolume));
}

// The root is at index 0 with parent -1, which is what ends the walk in EffectiveGain().
AudioMixer::AudioMixer(std::string rootName) {
    groups_.push_back({rootName, -1, 0.0f});
    index_[rootName] = 0;
}

// Ids start at 1 and are not reused, so removing with an old id cannot hit a newer listener.
int AudioMixer::AddListener(std::function<void()> callback) {
    listeners_[nextListener_] = std::move(callback);
    return nextListener_++;
}

void AudioMixer::RemoveListener(int id) { listeners_.erase(id); }

// Runs the callbacks while walking the map, so a callback must not remove its own entry.
void AudioMixer::Changed() {
    for (auto& [id, callback] : listeners_)
        if (callback) callback();
}

int AudioMixer::Find(const std::string& name) const {
    auto it = index_.find(name);
    return it == index_.end() ? -1 : it->second;
}

bool AudioMixer::AddGroup(const std::string& name, const std::string& parent) {
    const int p = Find(parent);
    // Requiring an existing parent and a new name is what keeps the tree free of cycles.
    if (name.empty() || Find(name) >= 0 || p < 0) {
        Log::Error(LogFormat("[Audio] Cannot add mixer group '%s' under '%s'", name.c_str(), parent.c_str()));
        return false;
    }
    index_[name] = static_cast<int>(groups_.size());
    groups_.push_back({name, p, 0.0f});
    Changed();
    return true;
}

std::string AudioMixer::ParentOf(const std::string& name) const {
    const int g = Find(name);
    // Zero is the root and -1 an unknown name; both give an empty string.
    return g > 0 ? groups_[groups_[g].parent].name : std::string{};
}

bool AudioMixer::SetDecibels(const std::string& group, float decibels) {
    const int g = Find(group);
    if (g < 0) return false;
    // std::clamp would pass NaN through, so it is replaced by silence first.
    groups_[g].decibels = std::isnan(decibels) ? kMinDecibels : std::clamp(decibels, kMinDecibels, kMaxDecibels);
    Changed();
    return true;
}

float AudioMixer::Decibels(const std::string& group) const {
    const int g = Find(group);
    return g < 0 ? kMinDecibels : groups_[g].decibels;
}

// Max turns the -1 of an unknown group into index 0, the root. With Music at -20 dB under Master
// at -20 dB, the result is 0.1 * 0.1 = 0.01. One silent ancestor makes the whole product 0.
float AudioMixer::EffectiveGain(const std::string& group) const {
    int g = std::max(Find(group), 0);
    float gain = 1.0f;
    for (; g >= 0; g = groups_[g].parent) gain *= DecibelsToGain(groups_[g].decibels);
    return gain;
}

// Exposing a parameter again points it to the new group.
bool AudioMixer::Expose(const std::string& parameter, const std::string& group) {
    if (parameter.empty() || Find(group) < 0) return false;
    exposed_[parameter] = group;
    return true;
}

bool AudioMixer::SetFloat(const std::string& parameter, float decibels) {
    auto it = exposed_.find(parameter);
    return it != exposed_.end() && SetDecibels(it->second, decibels);
}

// The output is left untouched when the parameter is unknown.
bool AudioMixer::GetFloat(const std::string& parameter, float& decibels) const {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end()) return false;
    decibels = Decibels(it->second);
    return true;
}

bool AudioMixer::LoadJson(const nlohmann::json& description, std::string* error) {
    auto fail = [&](const std::string& why) {
        Log::Error(LogFormat("[Audio] Bad mixer description: %s", why.c_str()));
        if (error) *error = why;
        return false;
    };
    if (!description.is_object() || !description.contains("groups") || !description["groups"].is_array() ||
        description["groups"].empty())
        return fail("no \"groups\" list");
    // The description is built in a scratch mixer, so any failure returns before this one changes.
    // Its default root is removed because the first listed group must take index 0.
    AudioMixer loaded(std::string{});
    loaded.groups_.clear();
    loaded.index_.clear();
    for (const auto& g : description["groups"]) {
        if (!g.is_object() || !g.contains("name") || !g["name"].is_string() || g["name"].get<std::string>().empty())
            return fail("a group without a name");
        const std::string name = g["name"].get<std::string>();
        if (loaded.Find(name) >= 0) return fail("group '" + name + "' listed twice");
        int parent = -1;
        if (!loaded.groups_.empty()) {
            // A missing parent reads as an empty name. Empty group names are refused above, so the
            // lookup fails and the group is reported.
            const std::string parentName = g.contains("parent") && g["parent"].is_string()
                                               ? g["parent"].get<std::string>()
                                               : "";
            parent = loaded.Find(parentName);
            if (parent < 0) return fail("group '" + name + "' has no parent listed before it");
        }
        float db = 0.0f;
        if (g.contains("decibels")) {
            if (!g["decibels"].is_number()) return fail("group '" + name + "' has a non-numeric level");
            db = std::clamp(g["decibels"].get<float>(), kMinDecibels, kMaxDecibels);
        }
        loaded.index_[name] = static_cast<int>(loaded.groups_.size());
        loaded.groups_.push_back({name, parent, db});
        if (g.contains("exposed") && g["exposed"].is_string()) loaded.exposed_[g["exposed"].get<std::string>()] = name;
    }
    // Listeners are not replaced: those registered here stay and are told once, after all three
    // containers are in place.
    groups_ = std::move(loaded.groups_);
    index_ = std::move(loaded.index_);
    exposed_ = std::move(loaded.exposed_);
    Changed();
    return true;
}

}  // namespace engine
