/*
 * Exercises a SoundSystem against a working AudioSystem and Engine, and checks what arrives at the
 * players, at the mixer levels and in the stored preferences. The fixture builds the audio system
 * first and makes it the active one, then the engine; a sound system made from generated tones
 * starts on the next engine step. Two clocks are in play: engine steps run object start and
 * destruction, while playback ends only as real time passes and the audio system is updated. A
 * sound ID is an index into the clip table, so the tests compare a player's clip with a table
 * slot. The closing test uses a whole headless Application instead, to show that the settings
 * survive each way of quitting.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <csignal>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/OfflineData.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "ui/SoundSystem.h"
#include "ui/SoundTrigger.h"
#include "harness/Game.h"

using namespace Marrowick;
using Quillfen::Utilities::OfflineData;

namespace {

// A mono 16-bit tone as a WAV file in memory.
std::vector<uint8_t> MakeWav(double seconds, int rate = 22050) {
    // The product is cut down to a whole number of frames: 0.05 s at 22050 Hz gives 1102.5, so
    // 1102 frames and 2204 data bytes.
    const uint32_t frames = static_cast<uint32_t>(seconds * rate);
    std::vector<uint8_t> w;
    auto u32 = [&w](uint32_t v) {
        // WAV numbers are little-endian, so the low byte goes first whatever the byte order of the
        // machine.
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
    // The RIFF size leaves out the 8 bytes of its own tag and size field. What remains is 36
    // header bytes plus two bytes a frame, so 2240 for 1102 frames. It must agree with the data
    // size written further down.
    u32(36 + frames * 2);
    tag("WAVE");
    tag("fmt ");
    // A 16-byte format block: PCM, one channel, the sample rate, bytes per second (rate times 2),
    // bytes per frame and bits per sample. The rate, frame size and bit depth depend on one
    // another, so a change to stereo or another sample width has to touch them together, and the
    // sizes above and below too.
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(frames * 2);
    // A 440 Hz sine with a peak of 6000 out of 32767. The value goes through int16_t first so that
    // negative samples keep their two's complement bits when they are written as unsigned.
    for (uint32_t i = 0; i < frames; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>(6000 * std::sin(2 * M_PI * 440.0 * i / rate))));
    return w;
}

// Shared set-up for the sound tests. The data roots are declared first and so destroyed last,
// after TearDown has closed the preferences that were opened under them.
class SoundSystemTest : public ::testing::Test {
protected:
    // The audio system is active before the engine exists, and the sound types are registered
    // before a test creates components. If the device does not open, the fatal assertion skips the
    // test body, but TearDown still runs, so it must cope with an engine that was not made.
    void SetUp() override {
        audio = std::make_unique<engine::AudioSystem>();
        ASSERT_TRUE(audio->IsOpen());
        engine::SetActiveAudioSystem(audio.get());
        engine_ = std::make_unique<engine::Engine>();
        RegisterSoundTypes();
    }
    // Takes things down in the reverse order: the engine with its players goes while the audio
    // system is still there, and the active pointer is cleared before the object behind it is
    // freed. The other-audio check and the preferences instance are shared by the whole process,
    // so both are reset to keep one test from affecting the next.
    void TearDown() override {
        engine_.reset();
        engine::SetActiveAudioSystem(nullptr);
        audio.reset();
        SoundSystem::SetOtherAudioCheck({});
        engine::Preferences::CloseInstance();
    }

    // Moves engine time by one fixed step. Sounds do not get nearer their end through this;
    // RunUntil is what waits for them.
    void Frame() { engine_->Step(1.0f / 60); }

    // A sound system with `clipCount` short clips, started.
    SoundSystem* Make(int clipCount = 6, double clipSeconds = 0.05) {
        // The engine owns the object, so the returned pointer is good only until that object is
        // destroyed. Clip i lands in slot i, which is the slot that the sound ID with value i
        // plays.
        auto* go = engine::GameObject::Create("SoundSystem");
        auto* s = go->AddComponent<SoundSystem>();
        for (int i = 0; i < clipCount; ++i)
            s->clips.push_back(audio->LoadClip(MakeWav(clipSeconds), "clip" + std::to_string(i)));
        Frame();  // Start
        return s;
    }

    float Level(const char* parameter) const {
        // 123 is a value no test expects, so a parameter the mixer does not know also fails the
        // caller's comparison. EXPECT is used because the fatal ASSERT macros cannot return from a
        // function that gives back a value.
        float db = 123;
        EXPECT_TRUE(audio->Mixer().GetFloat(parameter, db)) << parameter;
        return db;
    }

    // Polls in real time, about every 5 ms, updating the audio system before each look at the
    // condition. It uses the steady clock so that a change of the system time cannot shorten or
    // stretch the timeout.
    bool RunUntil(const std::function<bool()>& done, double timeoutSeconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
        while (std::chrono::steady_clock::now() < end) {
            audio->Update();
            if (done()) return true;
            SDL_Delay(5);
        }
        // One last look after the deadline, so a condition that came true during the final sleep
        // still counts.
        audio->Update();
        return done();
    }

    engine::ScopedDataRoots roots;
    std::unique_ptr<engine::AudioSystem> audio;
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(SoundSystemTest, PlayTakesTheChannelsPlayerAndReturnsNoneOutsideTheClipTable) {
    SoundSystem* s = Make(6);
    // With six clips the valid IDs are 0 to 5: -1 is just below, 6 just past the end, and 100 far
    // outside.
    for (int id : {-1, 6, 100}) {
        EXPECT_EQ(s->Play(SoundType::SFX, static_cast<SoundIDs>(id), false), nullptr) << id;
        EXPECT_EQ(s->Play(SoundType::MUSIC, static_cast<SoundIDs>(id), true), nullptr) << id;
    }
    EXPECT_TRUE(s->sfxPool.empty()) << "nothing is made for an ID outside the table";

    engine::AudioSourceComponent* music = s->PlayBGM(SoundIDs::BGM_01);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music, s->MusicPlayer.Get());
    EXPECT_TRUE(music->loop);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(music->Clip(), s->clips[0]);

    // AMB_DRAWING plays slot 5, the last of the six, so this test needs the full table. Its player
    // comes from the ambience pool and must leave the effect pool empty.
    engine::AudioSourceComponent* amb = s->PlayAmbience(SoundIDs::AMB_DRAWING, true);
    ASSERT_NE(amb, nullptr);
    EXPECT_EQ(amb->Clip(), s->clips[5]);
    EXPECT_TRUE(amb->loop);
    ASSERT_EQ(s->ambPool.size(), 1u);
    EXPECT_TRUE(s->sfxPool.empty()) << "ambience and effects have their own pools";
    EXPECT_EQ(amb->outputAudioMixerGroup, "Ambience");
    amb->Stop();  // the caller ends the drawing sound
    EXPECT_FALSE(amb->IsPlaying());

    engine::AudioSourceComponent* sfx = s->PlaySFX(SoundIDs::SFX_WIN);
    ASSERT_NE(sfx, nullptr);
    EXPECT_FALSE(sfx->loop);
    EXPECT_EQ(sfx->Clip(), s->clips[4]);
    EXPECT_EQ(sfx->outputAudioMixerGroup, "SFX");
}

TEST_F(SoundSystemTest, EffectPoolGrowsForOverlappingSoundsAndReusesFinishedPlayers) {
    SoundSystem* s = Make(6, 0.05);
    // No frame and no audio update lies between the two calls, so the first player is still busy
    // when the second effect asks for one and the pool has to grow to two.
    engine::AudioSourceComponent* first = s->PlaySFX(SoundIDs::SFX_ACCEPT);
    engine::AudioSourceComponent* second = s->PlaySFX(SoundIDs::SFX_BACK);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second) << "two effects in one frame need two players";
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_TRUE(second->IsPlaying());
    EXPECT_EQ(first->transform()->parent(), s->transform());

    // Both have to finish. If the first were still playing, the next effect would take the second
    // player and the reuse checks below would fail.
    ASSERT_TRUE(RunUntil([&] { return !first->IsPlaying() && !second->IsPlaying(); }, 3.0));
    // A player taken elsewhere comes back under the sound system when reused.
    auto* elsewhere = engine::GameObject::Create("Elsewhere");
    first->transform()->SetParent(elsewhere->transform());

    engine::AudioSourceComponent* third = s->PlaySFX(SoundIDs::SFX_WIN);
    EXPECT_EQ(third, first) << "the first player that is not playing is reused";
    EXPECT_EQ(third->Clip(), s->clips[4]);
    EXPECT_EQ(third->transform()->parent(), s->transform());
    EXPECT_EQ(s->sfxPool.size(), 2u) << "the pool never grows past what played at once";

    // While the reused one plays, the next effect takes the second player.
    EXPECT_EQ(s->PlaySFX(SoundIDs::SFX_ACCEPT), second);
    EXPECT_EQ(s->sfxPool.size(), 2u);
}

TEST_F(SoundSystemTest, ChannelLevelsFollowVolumeAndEnableFlags) {
    SoundSystem* s = Make();
    // Pointers to members let the same steps run on the three channels, each reading its own
    // volume and enabled flag from the setting.
    struct Case {
        SoundType type;
        const char* parameter;
        float AudioSetting::*volume;
        bool AudioSetting::*enabled;
    };
    const Case cases[] = {
        {SoundType::MUSIC, SoundSystem::MUSIC_VOLUME, &AudioSetting::musicVolume, &AudioSetting::musicEnabled},
        {SoundType::SFX, SoundSystem::SFX_VOLUME, &AudioSetting::sfxVolume, &AudioSetting::sfxEnabled},
        {SoundType::AMBIENCE, SoundSystem::AMB_VOLUME, &AudioSetting::ambVolume, &AudioSetting::ambEnabled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        // The levels expected in this file lie on a straight line from -80 dB at volume 0 to 0 dB
        // at volume 1: 80 * (0.5 - 1) = -40, and 80 * (0.25 - 1) = -60.
        s->OnVolumeChanged(c.type, 0.5f);
        EXPECT_FLOAT_EQ(Level(c.parameter), -40.0f);
        EXPECT_FLOAT_EQ(s->setting.get()->*c.volume, 0.5f);

        s->OnSoundStatusChanged(c.type, false);
        EXPECT_FLOAT_EQ(Level(c.parameter), -80.0f);
        EXPECT_FALSE(s->setting.get()->*c.enabled);
        EXPECT_FLOAT_EQ(s->setting.get()->*c.volume, 0.5f) << "disabling keeps the volume";

        s->OnVolumeChanged(c.type, 0.25f);
        EXPECT_FLOAT_EQ(Level(c.parameter), -80.0f) << "a disabled channel stays silent";
        EXPECT_FLOAT_EQ(s->setting.get()->*c.volume, 0.25f);

        // Twice 0.25 would be 0.5, but without the force flag the stored 0.25 has to stay. The
        // channel is still disabled at this point, so enabling it next must give the level for
        // 0.25.
        s->OnVolumeChangeByPercent(c.type, 2.0f, false);
        EXPECT_FLOAT_EQ(s->setting.get()->*c.volume, 0.25f) << "not stored without forceSettingChange";

        s->OnSoundStatusChanged(c.type, true);
        EXPECT_FLOAT_EQ(Level(c.parameter), -60.0f);
        // With the flag set the product is kept: 0.25 * 2 = 0.5, which is heard as -40 dB.
        s->OnVolumeChangeByPercent(c.type, 2.0f, true);
        EXPECT_FLOAT_EQ(Level(c.parameter), -40.0f);
        EXPECT_FLOAT_EQ(s->setting.get()->*c.volume, 0.5f);
    }
    EXPECT_TRUE(s->IsMusicEnable() && s->IsSFXsEnable() && s->IsAmbienceEnable());

    s->OnMasterVolumeChange(0.5f);
    EXPECT_FLOAT_EQ(Level(SoundSystem::MASTER_VOLUME), -40.0f);
}

TEST_F(SoundSystemTest, ReducingLoopTypesLowersMusicAndAmbienceWithoutStoringIt) {
    SoundSystem* s = Make();
    s->OnVolumeChanged(SoundType::SFX, 0.5f);
    s->OnEnableAmb(true);
    // From full volume both loop channels drop to -16 dB, the level of a volume of 0.8 on the same
    // line: 80 * (0.8 - 1). The stored volumes stay at 1, which is what lets the resume below
    // bring back 0 dB.
    s->ReduceLoopTypeVolume();
    EXPECT_FLOAT_EQ(Level(SoundSystem::MUSIC_VOLUME), -16.0f);
    EXPECT_FLOAT_EQ(Level(SoundSystem::AMB_VOLUME), -16.0f);
    EXPECT_FLOAT_EQ(Level(SoundSystem::SFX_VOLUME), -40.0f) << "effects are not a loop type";
    EXPECT_FLOAT_EQ(s->setting->musicVolume, 1.0f);
    EXPECT_FLOAT_EQ(s->setting->ambVolume, 1.0f);
    s->ResumeLoopTypeVolume();
    EXPECT_FLOAT_EQ(Level(SoundSystem::MUSIC_VOLUME), 0.0f);
    EXPECT_FLOAT_EQ(Level(SoundSystem::AMB_VOLUME), 0.0f);

    // Reducing must not bring a disabled channel back: writing -16 dB here would make muted music
    // audible.
    s->OnEnableMusic(false);
    s->ReduceLoopTypeVolume();
    EXPECT_FLOAT_EQ(Level(SoundSystem::MUSIC_VOLUME), -80.0f) << "disabled music stays off";
}

TEST_F(SoundSystemTest, StartReadsTheStoredSettingOrFallsBackToDefaults) {
    struct Case {
        const char* name;
        const char* stored;  // null: no key
        const char* errorPart;
        float musicDb, sfxDb;
        bool musicEnabled;
    };
    // In the stored case music has volume 0.25 but is disabled, so -80 dB is expected rather than
    // -60. In the last case -3 is clamped to 0, giving -80 dB, and 5 to 1, giving 0 dB. The two
    // unreadable records must fall back as a whole, even where one field could be read.
    const Case cases[] = {
        {"no key", nullptr, nullptr, 0, 0, true},
        {"stored",
         R"({"sfxVolume":0.5,"musicVolume":0.25,"ambVolume":1,"musicEnabled":false,"sfxEnabled":true,"ambEnabled":true})",
         nullptr, -80, -40, false},
        {"damaged", "{\"sfxVolume\":0.5,", "[Quillfen]Can't read the AudioSetting from device:", 0, 0, true},
        {"wrong kind", R"({"sfxVolume":"loud"})", "[Quillfen]Can't read the AudioSetting from device:", 0, 0, true},
        {"null", "null", "[SoundSystem]Soundsystem Make a new setting for audio", 0, 0, true},
        {"out of range: clamped", R"({"sfxVolume":-3,"musicVolume":5})", nullptr, 0, -80, true},
    };
    // A designer's mixer with the four exposed levels.
    ASSERT_TRUE(audio->Mixer().LoadJson(nlohmann::json::parse(R"({"groups": [
        {"name": "Master", "exposed": "MasterVolume"},
        {"name": "Music", "parent": "Master", "exposed": "MusicVolume"},
        {"name": "SFX", "parent": "Master", "exposed": "SFXVolume"},
        {"name": "Ambience", "parent": "Master", "exposed": "AmbienceVolume"}]})")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OfflineData::ClearKey(SoundSystem::AUDIO_SETTING_KEY);
        if (c.stored) OfflineData::SetString(SoundSystem::AUDIO_SETTING_KEY, c.stored);
        // Start values chosen so that a change, or the lack of one, can be seen: the master must
        // rise from -80 to 0, while the ambience must still stand at -30 afterwards.
        audio->Mixer().SetFloat(SoundSystem::AMB_VOLUME, -30);
        audio->Mixer().SetFloat(SoundSystem::MASTER_VOLUME, -80);
        // Capturing begins before the sound system is made, so that messages logged while it
        // starts are counted.
        engine::LogCapture log;
        SoundSystem* s = Make();
        ASSERT_NE(s->setting, nullptr);
        EXPECT_EQ(s->setting->musicEnabled, c.musicEnabled);
        EXPECT_FLOAT_EQ(Level(SoundSystem::MUSIC_VOLUME), c.musicDb);
        EXPECT_FLOAT_EQ(Level(SoundSystem::SFX_VOLUME), c.sfxDb);
        EXPECT_FLOAT_EQ(Level(SoundSystem::MASTER_VOLUME), 0.0f) << "master opened at start";
        EXPECT_FLOAT_EQ(Level(SoundSystem::AMB_VOLUME), -30.0f) << "ambience level is not set at start";
        if (c.errorPart) EXPECT_EQ(log.Count(c.errorPart), 1u) << c.errorPart;
        else EXPECT_TRUE(log.Empty());
        if (c.errorPart && std::string(c.name) != "null") {
            EXPECT_FLOAT_EQ(s->setting->sfxVolume, 1.0f) << "defaults, not a half-read record";
        }
        EXPECT_TRUE(OfflineData::ContainsKey(SoundSystem::AUDIO_SETTING_KEY) == (c.stored != nullptr))
            << "start never writes the store";
        // The old system has to be gone before the next case, because a second one living beside
        // it would be destroyed as a duplicate. The destruction takes effect during the step that
        // follows.
        engine::Object::Destroy(s->gameObject());
        Frame();
    }
}

TEST_F(SoundSystemTest, VolumesAreClampedWhenSet) {
    SoundSystem* s = Make();
    // NaN fails every ordered comparison, so a clamp made of plain comparisons could let it
    // through; it has to end as silence. The last pair shows that a value within range is kept as
    // given.
    const std::pair<float, float> cases[] = {{5.0f, 1.0f}, {-2.0f, 0.0f}, {NAN, 0.0f}, {0.5f, 0.5f}};
    for (auto [given, kept] : cases) {
        s->OnVolumeChanged(SoundType::MUSIC, given);
        EXPECT_FLOAT_EQ(s->setting->musicVolume, kept) << given;
        EXPECT_FLOAT_EQ(Level(SoundSystem::MUSIC_VOLUME), SoundSystem::ToDecibels(kept)) << given;
    }
    s->OnVolumeChanged(SoundType::SFX, 1.0f);
    // 1.0 * 3 is 3, which has to be clamped back to 1 before it is stored or turned into a level.
    s->OnVolumeChangeByPercent(SoundType::SFX, 3.0f, true);
    EXPECT_FLOAT_EQ(s->setting->sfxVolume, 1.0f);
    EXPECT_LE(Level(SoundSystem::SFX_VOLUME), 0.0f) << "never above full level";
}

TEST_F(SoundSystemTest, PauseStoresTheSettingAndResumeChecksTheMaster) {
    SoundSystem* s = Make();
    s->OnVolumeChanged(SoundType::MUSIC, 0.5f);
    s->OnEnableSFX(false);
    EXPECT_FALSE(OfflineData::ContainsKey(SoundSystem::AUDIO_SETTING_KEY)) << "kept in memory until pause";

    engine_->SendApplicationPause(true);
    const std::string stored = OfflineData::GetString(SoundSystem::AUDIO_SETTING_KEY);
    // The whole text is compared, so field names, their order and the way numbers are printed are
    // all fixed by this test.
    EXPECT_EQ(
        stored,
        R"({"sfxVolume":1.0,"musicVolume":0.5,"ambVolume":1.0,"musicEnabled":true,"sfxEnabled":false,"ambEnabled":true})");
    auto back = AudioSetting::FromJson(stored);
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->musicVolume, 0.5f);
    EXPECT_FALSE(back->sfxEnabled);

    // The master is muted by hand first; otherwise the 0 dB expected after resuming could be left
    // over from the start.
    audio->Mixer().SetFloat(SoundSystem::MASTER_VOLUME, -80);
    engine_->SendApplicationPause(false);
    EXPECT_FLOAT_EQ(Level(SoundSystem::MASTER_VOLUME), 0.0f);

    // The check belongs to the class and not to this object, so it would outlive the test if
    // TearDown did not clear it.
    SoundSystem::SetOtherAudioCheck([] { return true; });
    s->CheckMasterVolume();
    EXPECT_FLOAT_EQ(Level(SoundSystem::MASTER_VOLUME), -80.0f) << "another app's audio mutes the game";
}

TEST_F(SoundSystemTest, SceneDataWiresClipsByNameAndTriggersPlayEffects) {
    // The clip folder applies to the process and not to this scene, so it is set back at the end
    // of the test.
    engine::SetClipFolder(std::string(MW_ASSETS_DIR) + "/Resources");
    const auto desc = nlohmann::json::parse(R"({
      "name": "Sound",
      "components": [{"type": "SoundSystem", "fields": {"clips": [
        "Sounds/BGM_01", "Sounds/SFX_COMPLETE_LEVEL", "Sounds/SFX_ACCEPT", "Sounds/SFX_BACK", "Sounds/SFX_WIN",
        "Sounds/AMB_DRAWING", "Sounds/NO_SUCH_SOUND"]}}],
      "children": [
        {"name": "Accept", "components": [{"type": "SoundTrigger", "fields": {"ID": 2}}]},
        {"name": "Silent", "components": [{"type": "SoundTrigger"}]}
      ]})");
    engine::LogCapture log;
    engine::GameObject* root = engine::Template::Instantiate(desc);
    ASSERT_NE(root, nullptr);
    auto* s = root->GetComponent<SoundSystem>();
    ASSERT_NE(s, nullptr);
    // Seven names give seven slots even though the last has no file. Dropping a failed clip
    // instead would shift the later ones and make IDs play the wrong sound.
    ASSERT_EQ(s->clips.size(), 7u) << "a clip that cannot be loaded keeps its slot";
    for (int i = 0; i < 6; ++i) EXPECT_NE(s->clips[static_cast<size_t>(i)], nullptr) << i;
    EXPECT_EQ(s->clips[6], nullptr);
    EXPECT_TRUE(log.Contains("NO_SUCH_SOUND"));
    Frame();

    auto* silent = root->transform()->Find("Silent")->gameObject()->GetComponent<SoundTrigger>();
    ASSERT_NE(silent, nullptr);
    // The Silent object gives no ID in its data, so the default must be the empty one, and
    // triggering it must not even create a player.
    EXPECT_EQ(silent->ID, SoundIDs::EMPTY);
    silent->TriggerSFX();
    EXPECT_TRUE(s->sfxPool.empty());

    auto* accept = root->transform()->Find("Accept")->gameObject()->GetComponent<SoundTrigger>();
    ASSERT_NE(accept, nullptr);
    accept->TriggerSFX();
    ASSERT_EQ(s->sfxPool.size(), 1u);
    EXPECT_EQ(s->sfxPool[0]->Clip(), s->clips[2]);
    EXPECT_TRUE(s->sfxPool[0]->IsPlaying());

    // ID 6 lies inside this table of seven, so a player does come back, but with no clip. In a
    // table of six the same ID gives a null pointer.
    EXPECT_EQ(s->Play(SoundType::SFX, static_cast<SoundIDs>(6), false)->Clip(), nullptr)
        << "a slot without a clip plays nothing";
    engine::SetClipFolder("");
}

TEST_F(SoundSystemTest, PlayersFollowTheActiveAudioSystem) {
    SoundSystem* s = Make();
    engine::AudioSourceComponent* player = s->PlaySFX(SoundIDs::SFX_ACCEPT);
    ASSERT_TRUE(player->IsPlaying());

    // The system goes away (the app shuts its device): players fall silent, nothing dangles.
    engine::SetActiveAudioSystem(nullptr);
    audio.reset();
    EXPECT_FALSE(player->IsPlaying());
    // The idle player is still handed out with no audio system behind it, so callers get a pointer
    // they can use, though nothing sounds.
    EXPECT_EQ(s->PlaySFX(SoundIDs::SFX_ACCEPT), player);
    EXPECT_FALSE(player->IsPlaying());

    audio = std::make_unique<engine::AudioSystem>();
    engine::SetActiveAudioSystem(audio.get());
    // The clips loaded earlier came from the system that is gone. Slot 2 is the one SFX_ACCEPT
    // plays, so it alone is loaded again.
    s->clips[2] = audio->LoadClip(MakeWav(0.05), "again");
    EXPECT_EQ(s->PlaySFX(SoundIDs::SFX_ACCEPT), player);
    EXPECT_TRUE(player->IsPlaying()) << "a new system gets a new source";
    s->OnVolumeChanged(SoundType::SFX, 0.5f);
    EXPECT_FLOAT_EQ(Level(SoundSystem::SFX_VOLUME), -40.0f) << "levels go to the new system's mixer";
}

TEST_F(SoundSystemTest, SecondSoundSystemIsDestroyedAndDestroyingTheFirstIsReported) {
    SoundSystem* first = Make();
    EXPECT_FALSE(SoundSystem::IsDestroy());
    auto* extra = engine::GameObject::Create("Extra")->AddComponent<SoundSystem>();
    // The reference turns false once its object is destroyed, so it can be tested after the step,
    // when the raw pointer must no longer be used.
    engine::Ref<engine::GameObject> extraObject(extra->gameObject());
    Frame();
    EXPECT_FALSE(extraObject);
    EXPECT_EQ(SoundSystem::Instance(), first);
    EXPECT_FALSE(SoundSystem::IsDestroy()) << "a duplicate going away is not the sound system";

    engine::Object::Destroy(first->gameObject());
    Frame();
    EXPECT_TRUE(SoundSystem::IsDestroy());
    EXPECT_EQ(SoundSystem::Instance(), nullptr);
}

}  // namespace

namespace {
// Each way of quitting stores the audio settings, as going to the background does.
TEST(QuitPathTest, EveryWayOfQuittingSavesWhatPauseSaves) {
    // Runs without the fixture, since the Application builds its own engine and audio. The
    // headless drivers are chosen before the first Application is made.
    harness::UseHeadlessDrivers();
    struct Case {
        const char* name;
        std::function<void(engine::Application&)> quit;
    };
    // The first case goes through the SDL event queue. The SIGTERM case depends on a handler being
    // installed while the application lives, as the default action would end the test process. The
    // last case does nothing and leaves the saving to the destructor.
    const Case cases[] = {
        {"window closed",
         [](engine::Application&) {
             SDL_Event e{};
             e.type = SDL_QUIT;
             SDL_PushEvent(&e);
         }},
        {"SIGTERM", [](engine::Application&) { std::raise(SIGTERM); }},
        {"the engine asked to quit", [](engine::Application& app) { app.engine().Quit(); }},
        {"the application goes away", [](engine::Application&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh data folders for each case, so a record saved by one way of quitting cannot make
        // the next one pass.
        engine::ScopedDataRoots roots;
        {
            engine::ApplicationOptions o;
            o.headless = true;
            engine::Application app(o);
            ASSERT_TRUE(app.ok()) << app.error();
            RegisterSoundTypes();
            auto* s = engine::GameObject::Create("SoundSystem")->AddComponent<SoundSystem>();
            app.Frame();
            s->OnVolumeChanged(SoundType::MUSIC, 0.25f);
            // Shows that the new volume is still in memory alone, so the record read later must
            // come from the quitting itself.
            ASSERT_FALSE(OfflineData::ContainsKey(SoundSystem::AUDIO_SETTING_KEY));
            c.quit(app);
            if (std::string(c.name) != "the application goes away") {
                EXPECT_FALSE(app.Frame()) << "the loop ends";
                EXPECT_FALSE(app.Frame());
            }
        }
        // Read after the inner block has destroyed the application. A missing key yields the text
        // null, which cannot be mistaken for a record with a volume of 0.25.
        auto stored = AudioSetting::FromJson(OfflineData::GetString(SoundSystem::AUDIO_SETTING_KEY, "null"));
        ASSERT_NE(stored, nullptr);
        EXPECT_FLOAT_EQ(stored->musicVolume, 0.25f);
        // Closed while this case's folders still exist, so the next case opens the store anew
        // under its own.
        engine::Preferences::CloseInstance();
    }
}
}  // namespace
