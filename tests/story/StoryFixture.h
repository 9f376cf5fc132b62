/*
 * Runs story code on an engine without the application shell and records what that code asks of
 * the outside. SetUp registers the types and channels, replaces the global settings, hooks and
 * text source, and then wires a holder to the fixture's own channels. Tests drive time through
 * Frames and Tap, and read menu requests and tracking events from two vectors. Because the hooks
 * are global and point back into the fixture, TearDown resets them before the fixture goes.
 */
#pragma once
// A bare engine with the story's holder and channels, one level table and text hooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/Channels.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "core/GameSettings.h"
#include "progress/RoundInfo.h"
#include "levels/story/SOHolder.h"
#include "levels/story/StoryHooks.h"
#include "levels/story/StoryTypes.h"
#include "progress/ServiceHooks.h"
#include "services/TrackingManager.h"
#include "ui/Localization.h"

namespace Marrowick::storytest {

struct Pushed {
    MenuType type;
    bool popOld;
};

class StoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEventChannels();
        RegisterStoryTypes();
        engine::Input::Reset();
        // No application loop runs here, so the engine's own step has to begin each input frame.
        eng.hooks.input.Add([] { engine::Input::BeginFrame(); });
        GameSettings::ResetToDefaults();
        std::vector<LevelInfoParams> levels;
        // A hundred rows make five pages of twenty in the scroller tests. Index 1, the second
        // level, has a two-word item, which the text keys below spell LIGHT_BULB.
        for (int i = 0; i < 100; ++i) levels.push_back({i == 1 ? "light bulb" : "apple", "L", "", "a"});
        GameSettings::Levels = levels;
        ServiceHooks::Get() = {};
        Localization::SetTextSource([](const std::string& key) {
            // The doubled backslash puts a backslash and an n into the text, not a line break, and
            // {0} is left for the item's name.
            if (key == "DIALOG_LIGHT_BULB") return std::string("The lamp is broken.\\nIt needs a new {0}!");
            if (key == "ITEM_LIGHT_BULB") return std::string("light bulb");
            return key;
        });
        StoryHooks::Get() = {};
        StoryHooks::Get().pushMenu = [this](MenuType t, bool popOld, std::function<void()> onShown) {
            pushed.push_back({t, popOld});
            // The callback runs inside the push, as if the menu were shown at once, so no frames
            // are needed before its effects can be checked.
            if (onShown) onShown();
        };
        // Events are kept as "name:value"; the third argument is dropped.
        TrackingManager::SetObserver(
            [this](const std::string& e, const std::string& v, const std::string&) { tracked.push_back(e + ":" + v); });

        auto* holderObject = engine::GameObject::Create("SOHolder");
        holder = holderObject->AddComponent<SOHolder>();
        holder->roundInfo = &roundInfo;
        holder->MenuFocus = &menuFocus;
        holder->CinematicEvent = &cinematicEvent;
        holder->SwitchCamera = &switchCamera;
        holder->SkipCinematic = &skipCinematic;
        holder->EndAnimationSequencesEvent = &endSequence;
        holder->EndEntranceAnimationEvent = &endEntrance;
    }
    void TearDown() override {
        StoryHooks::Get() = {};
        ServiceHooks::Get() = {};
        TrackingManager::SetObserver(nullptr);
        Localization::SetTextSource(nullptr);
        GameSettings::ResetToDefaults();
        engine::Input::Reset();
    }

    void Frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) eng.Step(dt);
    }
    // Press and release go into separate steps, so that code polling once a frame sees both.
    void Tap() {
        engine::Input::Push({engine::InputEvent::Kind::TouchDown, 0, {270, 480}});
        eng.Step(0.02f);
        engine::Input::Push({engine::InputEvent::Kind::TouchUp, 0, {270, 480}});
        eng.Step(0.02f);
    }

    // The channels outlive the engine: its objects' listeners leave them as they go.
    RoundInfo roundInfo;
    MenuTypeEvent menuFocus, menuDefocus;
    StringEvent cinematicEvent;
    BasicEvent switchCamera, skipCinematic, endSequence, endEntrance;
    // Members are destroyed in reverse order, so standing after the channels makes the engine go
    // first, while its listeners can still unregister.
    engine::Engine eng;
    SOHolder* holder = nullptr;
    std::vector<Pushed> pushed;
    std::vector<std::string> tracked;
};

}  // namespace Marrowick::storytest
