/*
 * Connects scene components to the active audio system and finds clips by name. Shared state holds
 * that system, the clip folder, a clip cache and the components that own an engine source. A
 * component keeps its settings in its own fields and makes its AudioSource on first use, then
 * copies the settings into it. When the active system changes, the cache is emptied and live
 * components drop their sources, so no source outlives the switch.
 */
#include "engine/audio/AudioComponents.h"

#include <filesystem>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Registry.h"

namespace engine {
namespace {

// The cache holds weak pointers, so it never keeps a clip in memory by itself. The live set lists
// components with an engine source, and they must leave it before they are destroyed.
struct AudioComponentState {
    AudioSystem* active = nullptr;
    std::string clipFolder;
    std::map<std::string, std::weak_ptr<AudioClip>> clips;
    std::set<AudioSourceComponent*> live;
};

AudioComponentState& State() {
    static AudioComponentState state;
    return state;
}

}  // namespace

void SetActiveAudioSystem(AudioSystem* system) {
    AudioComponentState& s = State();
    // Setting the same system again keeps cached clips and playing sources.
    if (s.active == system) return;
    s.active = system;
    s.clips.clear();  // decoded for the old device
    // Sources belong to one system; components make new ones on their next use.
    for (AudioSourceComponent* c : std::set<AudioSourceComponent*>(s.live)) c->ReleaseSource();
}

AudioSystem* ActiveAudioSystem() { return State().active; }

void SetClipFolder(const std::string& folder) {
    State().clipFolder = folder;
    State().clips.clear();
}

const std::string& ClipFolder() { return State().clipFolder; }

// A cached clip that is still in use is returned even without an open system. Only decoding needs
// one.
std::shared_ptr<AudioClip> LoadNamedClip(const std::string& name) {
    AudioComponentState& s = State();
    if (auto it = s.clips.find(name); it != s.clips.end())
        if (auto clip = it->second.lock()) return clip;
    if (!s.active || !s.active->IsOpen()) {
        Log::Warning("[Audio] No audio system for clip " + name);
        return nullptr;
    }
    namespace fs = std::filesystem;
    const fs::path base = s.clipFolder.empty() ? fs::path(name) : fs::path(s.clipFolder) / name;
    // With folder "sfx" and name "click" this tries sfx/click, sfx/click.ogg, then sfx/click.wav.
    // The first regular file decides the result: if it fails to decode, null is returned and later
    // extensions are not tried.
    for (const char* ext : {"", ".ogg", ".wav"}) {
        fs::path p = base;
        p += ext;
        // With an error code, is_regular_file reports a missing or unreadable path as false
        // instead of throwing.
        std::error_code ec;
        if (!fs::is_regular_file(p, ec)) continue;
        auto clip = s.active->LoadClip(p.string());
        if (clip) s.clips[name] = clip;
        return clip;
    }
    Log::Error("[Audio] Clip not found: " + base.string());
    return nullptr;
}

// Null is a valid value and clears the clip. A name that cannot be loaded returns false with out
// set to null, and the reason is in the log, not in ctx.
bool ReadField(std::shared_ptr<AudioClip>& out, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_string()) {
        ctx.Error("expected a clip name");
        return false;
    }
    out = LoadNamedClip(j.get<std::string>());
    return out != nullptr;
}

AudioSourceComponent::~AudioSourceComponent() { State().live.erase(this); }

// A source is reused only while its system is still the active one. Otherwise it is dropped and
// rebuilt from the component's fields, and the component joins the live set.
AudioSource* AudioSourceComponent::Source() {
    AudioSystem* system = State().active;
    if (source_ && sourceSystem_ == system) return source_.get();
    source_.reset();
    sourceSystem_ = system;
    if (!system) return nullptr;
    source_ = std::make_unique<AudioSource>(*system, outputAudioMixerGroup);
    source_->SetVolume(volume);
    source_->SetLoop(loop);
    State().live.insert(this);
    return source_.get();
}

void AudioSourceComponent::SetClip(std::shared_ptr<AudioClip> c) {
    clip = std::move(c);
    // AudioSource::SetClip stops playback, so changing the clip of a playing component silences it
    // until the next Play().
    if (source_) source_->SetClip(clip);
}

void AudioSourceComponent::SetVolume(float value) {
    volume = value;
    if (source_) source_->SetVolume(value);
}

void AudioSourceComponent::SetOutputGroup(std::string group) {
    outputAudioMixerGroup = std::move(group);
    if (source_) source_->SetOutputGroup(outputAudioMixerGroup);
}

// Fields are public and may have been written directly, so they are copied to the source again
// here. Clip and group are compared first: setting a clip stops the source, and setting an unknown
// group logs a warning.
void AudioSourceComponent::Play() {
    AudioSource* s = Source();
    if (!s || !clip) return;
    if (s->Clip() != clip) s->SetClip(clip);
    s->SetLoop(loop);
    s->SetVolume(volume);
    if (s->OutputGroup() != outputAudioMixerGroup) s->SetOutputGroup(outputAudioMixerGroup);
    s->Play();
}

// Stop, Pause and UnPause use source_ directly, not Source(), so they never create a source just
// to silence it.
void AudioSourceComponent::Stop() {
    if (source_ && sourceSystem_ == State().active) source_->Stop();
}

void AudioSourceComponent::Pause() {
    if (source_ && sourceSystem_ == State().active) source_->Pause();
}

void AudioSourceComponent::UnPause() {
    if (source_ && sourceSystem_ == State().active) source_->UnPause();
}

bool AudioSourceComponent::IsPlaying() const {
    return source_ && sourceSystem_ == State().active && source_->IsPlaying();
}

void AudioSourceComponent::Awake() {
    if (playOnAwake) Play();
}

void AudioSourceComponent::OnDisable() { Stop(); }

void AudioSourceComponent::OnDestroy() { ReleaseSource(); }

// Leaves the clip and settings untouched, so a later Play() can build an equivalent source. It
// edits the live set, which is why SetActiveAudioSystem() walks a copy.
void AudioSourceComponent::ReleaseSource() {
    source_.reset();
    sourceSystem_ = nullptr;
    State().live.erase(this);
}

// Volume and mixer group go through setters, so a change from data reaches an existing source at
// once. Clip and loop are plain fields and take effect at the next Play().
void RegisterAudioComponents() {
    ComponentRegistry::Instance()
        .Register<AudioSourceComponent>("AudioSource")
        .Field("clip", &AudioSourceComponent::clip)
        .Field("loop", &AudioSourceComponent::loop)
        .Setter("volume", std::function<void(AudioSourceComponent&, float)>(
                              [](AudioSourceComponent& c, float v) { c.SetVolume(v); }))
        .Field("playOnAwake", &AudioSourceComponent::playOnAwake)
        .Setter("outputAudioMixerGroup",
                std::function<void(AudioSourceComponent&, std::string)>(
                    [](AudioSourceComponent& c, std::string g) { c.SetOutputGroup(std::move(g)); }))
        .Method("Play", &AudioSourceComponent::Play)
        .Method("Stop", &AudioSourceComponent::Stop)
        .Method("Pause", &AudioSourceComponent::Pause)
        .Method("UnPause", &AudioSourceComponent::UnPause);
}

}  // namespace engine
