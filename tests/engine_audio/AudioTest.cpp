/*
 * Tests the mixer's level arithmetic alone, then real playback through SDL_mixer. Clips are short
 * sine waves built in memory; a source plays its clip on an SDL channel whose volume follows the
 * source's own volume and the gains of its mixer group up to the root. Playback runs in real time,
 * so the tests call Update in a loop until a condition holds or a time limit passes. Channel state
 * is read back from SDL_mixer itself, not only from the sources.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Log.h"

using namespace engine;

namespace {

// A mono 16-bit sine as a WAV file in memory.
std::vector<uint8_t> MakeWav(double seconds, int rate = 22050) {
    // One frame is one 16-bit sample, so 0.1 s at 22050 Hz is 2205 frames or 4410 bytes.
    const uint32_t frames = static_cast<uint32_t>(seconds * rate);
    const uint32_t dataBytes = frames * 2;
    std::vector<uint8_t> w;
    // WAV numbers are little-endian. Writing them byte by byte with shifts gives the same file
    // whatever the byte order of the machine.
    auto u32 = [&w](uint32_t v) {
        for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&w](uint16_t v) {
        w.push_back(static_cast<uint8_t>(v));
        w.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&w](const char* t) {
        for (int i = 0; i < 4; ++i) w.push_back(static_cast<uint8_t>(t[i]));
    };
    tag("RIFF");
    // The RIFF size leaves out its own 8-byte head: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's head make 36, plus the samples.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    // Format 1 is plain PCM; the next 1 is the channel count.
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    // Bytes per second: the rate times 2 bytes a frame. The frame size of 2 and the 16 bits a
    // sample that follow must agree with it.
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(dataBytes);
    // The peak of 8000 fits easily in 16 bits. The cast goes through int16_t first because turning
    // a negative floating-point value straight into an unsigned type is undefined.
    for (uint32_t i = 0; i < frames; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440 * i / rate))));
    return w;
}

// Steps the audio system like a frame loop until `done` or the time-out.
bool RunUntil(AudioSystem& audio, const std::function<bool()>& done, double timeoutSeconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (std::chrono::steady_clock::now() < end) {
        // Update comes before the check, so a condition set by a callback is seen in the same
        // turn. The short delay gives the audio thread time to play.
        audio.Update();
        if (done()) return true;
        SDL_Delay(5);
    }
    // One last update after the time-out, so that an end reached during the final delay still
    // counts.
    audio.Update();
    return done();
}

// The condition is never true, so this always keeps updating for the whole time.
void RunFor(AudioSystem& audio, double seconds) {
    RunUntil(
        audio, [] { return false; }, seconds);
}

// Each parent stands before its children, as loading requires. Voice exposes no parameter and can
// be set only by its group name.
const char* kGroups = R"({"groups": [
    {"name": "Master", "exposed": "MasterVolume"},
    {"name": "Music", "parent": "Master", "exposed": "MusicVolume"},
    {"name": "SFX", "parent": "Master", "exposed": "SFXVolume"},
    {"name": "Ambience", "parent": "Master", "decibels": -6, "exposed": "AmbienceVolume"},
    {"name": "Voice", "parent": "SFX"}]})";

}  // namespace

TEST(AudioMixer, DecibelsMapToSdlVolume) {
    struct Case {
        float db;
        int volume;
    };
    // The gain is 10^(dB/20), scaled to 128 and rounded: -20 dB gives 12.8 and so 13, -40 dB gives
    // 1.28 and so 1, and -60 dB gives 0.128 and so 0. Gains above 1 stop at 128, and NaN counts as
    // silence.
    const Case cases[] = {
        {0.0f, 128}, {-6.0206f, 64}, {-12.0412f, 32}, {-20.0f, 13}, {-40.0f, 1},
        {-60.0f, 0}, {-80.0f, 0},    {-200.0f, 0},    {6.0f, 128},  {NAN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.db);
        EXPECT_EQ(AudioMixer::GainToSdlVolume(AudioMixer::DecibelsToGain(c.db)), c.volume);
    }
    EXPECT_FLOAT_EQ(AudioMixer::DecibelsToGain(-20.0f), 0.1f);
    EXPECT_FLOAT_EQ(AudioMixer::DecibelsToGain(-80.0f), 0.0f);  // silent, not 1e-4
    EXPECT_NEAR(AudioMixer::DecibelsToGain(6.0f), 1.995f, 1e-3);
    EXPECT_FLOAT_EQ(AudioMixer::DecibelsToGain(100.0f), 10.0f);  // clamped to +20 dB
}

TEST(AudioMixer, EffectiveGainIsTheProductUpToTheRoot) {
    AudioMixer mixer;
    ASSERT_TRUE(mixer.LoadJson(nlohmann::json::parse(kGroups)));
    EXPECT_EQ(mixer.ParentOf("Voice"), "SFX");
    EXPECT_FLOAT_EQ(mixer.Decibels("Ambience"), -6.0f);
    // -6.0206 dB is a gain of one half, which keeps the products below easy to follow.
    ASSERT_TRUE(mixer.SetDecibels("Master", -6.0206f));
    ASSERT_TRUE(mixer.SetDecibels("SFX", -6.0206f));
    EXPECT_NEAR(mixer.EffectiveGain("Master"), 0.5f, 1e-4);
    EXPECT_NEAR(mixer.EffectiveGain("SFX"), 0.25f, 1e-4);
    // Voice is at 0 dB itself, so it simply inherits 0.5 x 0.5 from SFX and Master.
    EXPECT_NEAR(mixer.EffectiveGain("Voice"), 0.25f, 1e-4);
    EXPECT_NEAR(mixer.EffectiveGain("Music"), 0.5f, 1e-4);
    EXPECT_NEAR(mixer.EffectiveGain("NoSuchGroup"), 0.5f, 1e-4);  // plays through the root
    // A child above 0 dB can make up for a quiet parent.
    mixer.SetDecibels("Voice", 6.0206f);
    // +6.0206 dB doubles: 2 x 0.25 = 0.5. Gains above 1 are therefore kept in the product and not
    // clamped group by group.
    EXPECT_NEAR(mixer.EffectiveGain("Voice"), 0.5f, 1e-4);
    // The root at -80 dB silences everything.
    mixer.SetDecibels("Master", -80.0f);
    // Compared exactly: silence must be a true zero, not merely a very small gain.
    EXPECT_EQ(mixer.EffectiveGain("Voice"), 0.0f);

    // Exposed parameters set the group's level, clamped.
    int changes = 0;
    const int listener = mixer.AddListener([&] { ++changes; });
    EXPECT_TRUE(mixer.SetFloat("MusicVolume", -40.0f));
    float db = 0;
    EXPECT_TRUE(mixer.GetFloat("MusicVolume", db));
    EXPECT_FLOAT_EQ(db, -40.0f);
    EXPECT_TRUE(mixer.SetFloat("MusicVolume", -500.0f));
    EXPECT_TRUE(mixer.GetFloat("MusicVolume", db));
    EXPECT_FLOAT_EQ(db, -80.0f);
    EXPECT_FALSE(mixer.SetFloat("Nope", 0.0f));
    EXPECT_FALSE(mixer.GetFloat("Nope", db));
    // Only the two successful SetFloat calls notify. Reading a value or naming an unknown
    // parameter does not.
    EXPECT_EQ(changes, 2);
    mixer.RemoveListener(listener);
    mixer.SetFloat("MusicVolume", 0.0f);
    EXPECT_EQ(changes, 2);
    // A name already in use and a parent that does not exist are both refused.
    EXPECT_FALSE(mixer.AddGroup("SFX", "Master"));
    EXPECT_FALSE(mixer.AddGroup("Menu", "Missing"));
    EXPECT_TRUE(mixer.AddGroup("Menu", "Voice"));
    // Menu hangs below Voice, SFX and Master, and Master is still at -80 dB.
    EXPECT_NEAR(mixer.EffectiveGain("Menu"), 0.0f, 1e-6);
}

TEST(AudioMixer, MalformedDescriptionLeavesTheMixerUnchanged) {
    // In order: no group list, an empty list, a parent used before it is defined, a name used
    // twice, a group without a name, and a level that is not a number.
    const char* bad[] = {
        R"({})",
        R"({"groups": []})",
        R"({"groups": [{"name": "Master"}, {"name": "SFX", "parent": "Later"}, {"name": "Later", "parent": "Master"}]})",
        R"({"groups": [{"name": "Master"}, {"name": "Master"}]})",
        R"({"groups": [{"name": "Master"}, {"parent": "Master"}]})",
        R"({"groups": [{"name": "Master", "decibels": "loud"}]})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        AudioMixer mixer;
        // A level unlike the default, so that a description applied halfway before its error was
        // found would show.
        mixer.SetDecibels("Master", -10.0f);
        std::string error;
        LogCapture log;
        EXPECT_FALSE(mixer.LoadJson(nlohmann::json::parse(text), &error));
        // The caller and the log must get the same error text.
        EXPECT_TRUE(log.Contains("[Audio] Bad mixer description: " + error));
        EXPECT_FALSE(error.empty());
        EXPECT_FLOAT_EQ(mixer.Decibels("Master"), -10.0f);
        EXPECT_EQ(mixer.RootName(), "Master");
    }
}

TEST(AudioSystem, FallsBackToTheDummyDriver) {
    for (const char* driver : {"", "no-such-driver", "dummy"}) {
        SCOPED_TRACE(driver);
        AudioConfig config;
        config.driver = driver;
        LogCapture log;
        AudioSystem audio(config);
        ASSERT_TRUE(audio.IsOpen());
        // Made a std::string because comparing two char pointers would compare addresses, not
        // text.
        if (std::string(driver) == "no-such-driver") {
            EXPECT_TRUE(log.Contains("playing muted on the dummy driver"));
            EXPECT_EQ(audio.DriverName(), "dummy");
            EXPECT_TRUE(audio.IsMuted());
        }
        EXPECT_GT(audio.ChannelCount(), 0);
    }
}

TEST(AudioSystem, FallsBackWhenAudioWasAlreadyStartedOnADeadDriver) {
    // As when the app starts SDL with audio on a machine without a device:
    // alsa starts, but no device opens.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "alsa", SDL_HINT_OVERRIDE);
    // Starting may fail on some machines. The result is kept because SDL counts starts, and only a
    // successful one may be matched by a quit below.
    const bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // Without the reset, the override would also force alsa on the AudioSystem created next.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    {
        // The inner scope destroys the system and its source before the test gives up its own hold
        // on SDL audio.
        AudioSystem audio;
        ASSERT_TRUE(audio.IsOpen());
        auto clip = audio.LoadClip(MakeWav(0.05), "a.wav");
        ASSERT_TRUE(clip);
        AudioSource source(audio);
        bool finished = false;
        source.SetOnFinished([&](AudioSource&) { finished = true; });
        source.SetClip(clip);
        source.Play();
        // Being open is not enough: the clip has to run to its end, which shows that the fallback
        // device really consumes sound.
        EXPECT_TRUE(RunUntil(
            audio, [&] { return finished; }, 3.0));
    }
    if (started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// A system with the groups of kGroups loaded and a clip of 0.1 s, set up anew for each test.
class AudioPlayback : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(audio.IsOpen());
        ASSERT_TRUE(audio.Mixer().LoadJson(nlohmann::json::parse(kGroups)));
        shortClip = audio.LoadClip(MakeWav(0.1), "short.wav");
        ASSERT_TRUE(shortClip);
    }
    // Static, since it is called while the members are still being initialised. Starting with just
    // two channels makes the pool test grow them.
    static AudioConfig TwoChannels() {
        AudioConfig config;
        config.initialChannels = 2;
        return config;
    }
    AudioSystem audio{TwoChannels()};
    // Declared after audio, so this reference to the clip is dropped before the system closes.
    std::shared_ptr<AudioClip> shortClip;
};

TEST_F(AudioPlayback, ShortClipPlaysInRealTimeAndReportsItsEnd) {
    EXPECT_NEAR(shortClip->LengthSeconds(), 0.1, 0.01);
    AudioSource source(audio, "SFX");
    int finished = 0;
    source.SetOnFinished([&](AudioSource& s) {
        ++finished;
        // The source already counts as stopped when its callback runs.
        EXPECT_FALSE(s.IsPlaying());
    });
    source.SetClip(shortClip);
    const auto start = std::chrono::steady_clock::now();
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_GE(source.Channel(), 0);
    ASSERT_TRUE(RunUntil(
        audio, [&] { return finished > 0; }, 3.0));
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The bound is a little below the clip's 0.1 s to leave room for timing differences.
    EXPECT_GE(elapsed, 0.07);  // it played, it was not skipped
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(source.Channel(), -1);
    // Further updates must not report the same end again.
    RunFor(audio, 0.05);
    EXPECT_EQ(finished, 1);

    // The same source plays another clip (an OGG file) afterwards.
    auto ogg = audio.LoadClip(std::string(MW_SOURCE_DIR) + "/tests/engine_audio/data/tone.ogg");
    ASSERT_TRUE(ogg);
    EXPECT_NEAR(ogg->LengthSeconds(), 0.25, 0.02);
    source.SetClip(ogg);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    ASSERT_TRUE(RunUntil(
        audio, [&] { return finished == 2; }, 3.0));
}

TEST_F(AudioPlayback, LoopingKeepsPlayingAndStopStops) {
    AudioSource source(audio, "SFX");
    int finished = 0;
    source.SetOnFinished([&](AudioSource&) { ++finished; });
    source.SetClip(audio.LoadClip(MakeWav(0.03), "tick.wav"));
    source.SetLoop(true);
    source.Play();
    RunFor(audio, 0.3);  // ten times the clip's length
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(finished, 0);
    // Read before Stop, since the source answers -1 afterwards and SDL could no longer be asked
    // about the channel.
    const int channel = source.Channel();
    ASSERT_GE(channel, 0);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(Mix_Playing(channel), 0);
    EXPECT_EQ(source.Channel(), -1);
    RunFor(audio, 0.05);
    EXPECT_EQ(finished, 0);  // stopping is not finishing

    // Restarting a non-looping clip while it plays keeps one channel and one end.
    source.SetLoop(false);
    source.SetClip(shortClip);
    source.Play();
    const int first = source.Channel();
    RunFor(audio, 0.03);
    source.Play();
    // The restart takes over the channel it had. The run it cuts short must not report an end, so
    // the count below stays at 1.
    EXPECT_EQ(source.Channel(), first);
    ASSERT_TRUE(RunUntil(
        audio, [&] { return finished > 0; }, 3.0));
    RunFor(audio, 0.1);
    EXPECT_EQ(finished, 1);
}

TEST_F(AudioPlayback, GroupLevelsReachThePlayingChannels) {
    AudioSource sfx(audio, "SFX");
    sfx.SetClip(shortClip);
    sfx.SetLoop(true);
    sfx.SetVolume(0.5f);
    audio.Mixer().SetDecibels("SFX", -6.0206f);
    sfx.Play();
    ASSERT_GE(sfx.Channel(), 0);
    // A volume of -1 only asks SDL_mixer for the present value and changes nothing.
    EXPECT_EQ(Mix_Volume(sfx.Channel(), -1), 32);  // 0.5 x 0.5 of 128
    audio.Mixer().SetFloat("MasterVolume", -6.0206f);
    // The channel is already playing, so the mixer change has to reach it at once: 128 x 0.5 x 0.5
    // x 0.5 = 16.
    EXPECT_EQ(Mix_Volume(sfx.Channel(), -1), 16);
    audio.Mixer().SetFloat("MasterVolume", -80.0f);
    EXPECT_EQ(Mix_Volume(sfx.Channel(), -1), 0);
    audio.Mixer().SetFloat("MasterVolume", 0.0f);
    sfx.SetVolume(1.0f);
    // Master and the source are back at full, and SFX still halves: 128 x 0.5 = 64.
    EXPECT_EQ(Mix_Volume(sfx.Channel(), -1), 64);
    sfx.SetOutputGroup("Ambience");  // -6 dB from the description
    // -6 dB is a gain of about 0.501, or 64.2, which rounds to the same 64 as SFX.
    EXPECT_EQ(Mix_Volume(sfx.Channel(), -1), 64);
    sfx.SetOutputGroup("Music");
    EXPECT_EQ(Mix_Volume(sfx.Channel(), -1), 128);

    // The music source is an ordinary looping source on the music group.
    AudioSource& music = audio.Music();
    EXPECT_TRUE(music.Loop());
    EXPECT_EQ(music.OutputGroup(), "Music");
    music.SetClip(shortClip);
    audio.Mixer().SetFloat("MusicVolume", -20.0f);
    music.Play();
    ASSERT_GE(music.Channel(), 0);
    EXPECT_NE(music.Channel(), sfx.Channel());
    // -20 dB is a tenth: 12.8, rounded to 13.
    EXPECT_EQ(Mix_Volume(music.Channel(), -1), 13);
    RunFor(audio, 0.25);
    // 0.25 s is more than twice the clip's length, so only looping keeps it playing.
    EXPECT_TRUE(music.IsPlaying());
}

TEST_F(AudioPlayback, ChannelsGrowForAPoolOfSources) {
    std::vector<std::unique_ptr<AudioSource>> pool;
    for (int i = 0; i < 5; ++i) {
        pool.push_back(std::make_unique<AudioSource>(audio, "SFX"));
        pool.back()->SetClip(shortClip);
        pool.back()->SetLoop(true);
        pool.back()->Play();
    }
    // The system began with two channels, so the last three sources had to make it add more.
    EXPECT_GE(audio.ChannelCount(), 5);
    std::set<int> channels;
    for (auto& s : pool) {
        EXPECT_TRUE(s->IsPlaying());
        channels.insert(s->Channel());
    }
    // Five different channels show that no source took over another's.
    EXPECT_EQ(channels.size(), 5u);
    // A destroyed source frees its channel for the next one.
    const int freed = pool[2]->Channel();
    pool.erase(pool.begin() + 2);
    EXPECT_EQ(Mix_Playing(freed), 0);
    AudioSource next(audio, "SFX");
    next.SetClip(shortClip);
    next.Play();
    // The other four loop on and keep their channels, so the new source should reuse the freed
    // one.
    EXPECT_EQ(next.Channel(), freed);
}

TEST_F(AudioPlayback, PauseAllHoldsEverythingUntilResumeAll) {
    AudioSource clip(audio, "SFX"), held(audio, "SFX");
    int finished = 0;
    clip.SetOnFinished([&](AudioSource&) { ++finished; });
    clip.SetClip(shortClip);
    held.SetClip(shortClip);
    held.SetLoop(true);
    held.Play();
    // Paused on its own before PauseAll, to show that the two kinds of pause are kept apart.
    held.Pause();
    clip.Play();
    audio.PauseAll();
    AudioSource late(audio, "SFX");
    late.SetClip(shortClip);
    late.Play();  // starts held too
    RunFor(audio, 0.3);
    // Three times the clip's length has gone by, so an end would have been reported had the clip
    // not been held.
    EXPECT_EQ(finished, 0);
    // A source held by PauseAll still counts as playing, although its channel is paused.
    EXPECT_TRUE(clip.IsPlaying());
    EXPECT_TRUE(Mix_Paused(clip.Channel()));
    EXPECT_TRUE(Mix_Paused(late.Channel()));
    audio.ResumeAll();
    EXPECT_TRUE(held.IsPaused());
    EXPECT_TRUE(Mix_Paused(held.Channel()));  // paused on its own: stays paused
    EXPECT_FALSE(Mix_Paused(clip.Channel()));
    ASSERT_TRUE(RunUntil(
        audio, [&] { return finished == 1; }, 3.0));
    // late has no end callback, so its state is polled instead.
    EXPECT_TRUE(RunUntil(
        audio, [&] { return !late.IsPlaying(); }, 3.0));
    held.UnPause();
    EXPECT_TRUE(held.IsPlaying());
    EXPECT_FALSE(Mix_Paused(held.Channel()));
}

TEST_F(AudioPlayback, BadInputIsRefusedWithoutCrashing) {
    EXPECT_EQ(audio.LoadClip("/nonexistent/sound.wav"), nullptr);
    std::vector<uint8_t> damaged = MakeWav(0.1);
    // The header alone takes 44 bytes, so a cut at 30 falls inside the format chunk.
    damaged.resize(30);
    LogCapture log;
    EXPECT_EQ(audio.LoadClip(damaged, "damaged.wav"), nullptr);
    EXPECT_TRUE(log.Contains("[Audio] Cannot load clip damaged.wav"));
    EXPECT_EQ(audio.LoadClip(std::vector<uint8_t>{}, "empty.wav"), nullptr);
    AudioSource source(audio);
    source.Play();  // no clip
    EXPECT_FALSE(source.IsPlaying());
    source.SetVolume(NAN);
    // NaN becomes 0 and values above 1 become 1, so the volume stays between 0 and 1.
    EXPECT_EQ(source.Volume(), 0.0f);
    source.SetVolume(3.0f);
    EXPECT_EQ(source.Volume(), 1.0f);
}

TEST(AudioSystem, SourcesOutlivingTheSystemAreHarmless) {
    auto audio = std::make_unique<AudioSystem>();
    auto clip = audio->LoadClip(MakeWav(0.1), "a.wav");
    ASSERT_TRUE(clip);
    AudioSource source(*audio);
    source.SetClip(clip);
    source.Play();
    // Destroys the system while a source is playing and a clip is still referenced. Both outlive
    // it, so neither may reach into it from here on.
    audio.reset();
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    source.Stop();
    // Drops the test's own reference to the clip only after the system that loaded it has gone.
    clip.reset();
    // A second system can open afterwards.
    AudioSystem again;
    EXPECT_TRUE(again.IsOpen());
}
