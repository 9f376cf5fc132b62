#pragma once
// An engine on the virtual clock with the UI, animation, channel and widget types registered, a
// canvas on the 540 x 960 screen, the shipped animation controllers and scripted touches.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/events/Channels.h"
#include "engine/anim/Animator.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIGraphics.h"
#include "engine/ui/Widgets.h"
#include "ui/widgets/UIWidgets.h"

namespace Marrowick::widgettest {

class WidgetTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60;

    void SetUp() override {
        engine::RegisterUIComponents();
        engine::RegisterAnimationComponents();
        RegisterEventChannels();
        RegisterUIWidgets();
        engine::Screen::SetSize(540, 960);
        engine::Input::Reset();
        engine_ = std::make_unique<engine::Engine>();
        engine_->assets().AddFolder(std::string(MW_CONTENT_DIR) + "/anim");
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
    }
    void TearDown() override {
        engine_.reset();
        engine::Input::Reset();
    }

    double Now() const { return engine_->time().time; }
    // One frame: the script's due events, then the engine.
    void Frame() {
        script.Pump(Now() + kDt);
        engine::Input::BeginFrame();
        engine_->Step(kDt);
    }
    // Frames of kDt covering `seconds` of unscaled time (scaled time may stand still).
    void RunFor(double seconds) {
        for (long n = std::lround(seconds / kDt); n > 0; --n) Frame();
    }

    void Down(double t, engine::Vector2 p) { script.Add(t, {engine::InputEvent::Kind::TouchDown, 0, p}); }
    void Up(double t, engine::Vector2 p) { script.Add(t, {engine::InputEvent::Kind::TouchUp, 0, p}); }

    engine::GameObject* Instantiate(const nlohmann::json& j) {
        return engine::Template::Instantiate(j, canvas->transform());
    }

    std::unique_ptr<engine::Engine> engine_;
    engine::GameObject* canvas = nullptr;
    engine::InputScript script;
};

}  // namespace Marrowick::widgettest
