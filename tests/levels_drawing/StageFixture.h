/*
 * Base class for tests that draw on a stage without a window. A test calls Stroke with world
 * points, which become screen pixels and then scripted touches; the event trigger on the drawing
 * area passes these to the stroke record, and the module shows what the record holds. Requests
 * raised on the capture channel end up in a list the tests read. Data objects and channels are
 * members of the fixture that the components point at, so the application has to be gone before
 * they are, and TearDown sees to that.
 */
#pragma once
// A headless application with a drawing stage built in code: the main camera at the origin
// (half-height 12), the line pool, the drawing area (the stroke record, over the whole
// screen) and a drawing module that shows it, with their channels, the colour catalogue of
// content/shop and a save game in a fresh data folder. Touches go through the application's
// input script on the virtual clock and the event system, as in the game.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "core/events/Channels.h"
#include "drawing/CameraRaycaster.h"
#include "drawing/DrawController.h"
#include "drawing/DrawingModule.h"
#include "drawing/LineRenderersPool.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Renderers.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/EventSystem.h"
#include "core/GameSettings.h"
#include "progress/RoundInfo.h"
#include "progress/SaveGameData.h"
#include "progress/ShopData.h"
#include "harness/Game.h"

namespace stage {

class StageTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness::UseHeadlessDrivers();
        // The temporary data folder is in place before the application is made, and it is released
        // last.
        roots = std::make_unique<engine::ScopedDataRoots>();
        engine::ApplicationOptions o;
        o.headless = true;
        o.screenWidth = 1080;
        o.screenHeight = 1920;
        o.audio = false;
        app = std::make_unique<engine::Application>(o);
        // A fatal failure here keeps the test body from running, but TearDown is still called, so
        // it has to cope with a stage that is half built.
        ASSERT_TRUE(app->ok()) << app->error();
        // The level table is static and would leak into the next test, which is why TearDown
        // resets it. Index 0 is a name with a capital and a space, index 1 a plain one, so tests
        // can tell display names from keys.
        Marrowick::GameSettings::Levels = std::vector<Marrowick::LevelInfoParams>{{"Alarm Clock", "", "", ""},
                                                                                  {"apple", "", "", ""}};
        ASSERT_TRUE(shop.LoadCatalogueFile(std::string(MW_SOURCE_DIR) + "/content/shop/colors.json"));
        // Colour id 3 sits at position 2, so mixing up ids and positions gives a wrong result
        // there.
        shop.pickerItems = {0, 1, 3};
        round.gameData = &save;
        round.SetLevel(0);

        auto* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();
        // With 24 units over 1920 pixels a world unit is 80 pixels, and the screen is 13.5 units
        // wide. Strokes should stay within 6.75 to each side and 12 up or down.
        camera->orthographicSize = 12;
        camera->backgroundColor = engine::Color::White();
        cam->AddComponent<Marrowick::CameraRaycaster>();
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        pool = engine::GameObject::Create("Pool")->AddComponent<Marrowick::LineRenderersPool>();

        engine::GameObject* area = engine::GameObject::Create("DrawingArea");
        // The same 13.5 x 24 units as the camera's view, so a touch anywhere on the screen hits
        // the area.
        area->AddComponent<engine::BoxCollider2D>()->size = {24.0f * 1080 / 1920, 24};
        record = area->AddComponent<Marrowick::DrawController>();
        record->shopData = &shop;
        record->gameData = &save;
        record->roundInfo = &round;
        record->StorageException = &storageError;
        auto* trigger = area->AddComponent<engine::EventTrigger>();
        // The handlers capture this local pointer, not the fixture. The record sits on the same
        // object as the trigger.
        Marrowick::DrawController* c = record;
        trigger->PointerDown.AddListener([c](engine::BaseEventData* d) { c->OnTouchDown(d); });
        trigger->Drag.AddListener([c](engine::BaseEventData* d) { c->OnTouchDrag(d); });
        trigger->PointerUp.AddListener([c](engine::BaseEventData* d) { c->OnTouchUp(d); });
        trigger->PointerEnter.AddListener([c](engine::BaseEventData* d) { c->OnTouchEnter(d); });
        trigger->PointerExit.AddListener([c](engine::BaseEventData* d) { c->OnTouchExit(d); });

        module = engine::GameObject::Create("Drawing")->AddComponent<Marrowick::DrawingModule>();
        module->shopData = &shop;
        module->gameData = &save;
        module->roundInfo = &round;
        module->StorageException = &storageError;
        module->CaptureImageEvent = &capture;
        module->lineWidth = 0.1f;
        module->strokeRecord = record;
        module->SetEnabled(false);  // enabled again: it shows the record from now on
        module->SetEnabled(true);
        // The list grows over the whole test, so a test that wants to count from some point on
        // clears it first.
        capturedListener = Marrowick::ListenAtRunTime<Marrowick::RectEventListener>(
            module, &capture, [this](engine::Rect r) { captures.push_back(r); });
        app->Frame();
    }
    void TearDown() override {
        // Goes first, while the data folder and the members that components point at still exist.
        // Left to the destructors, the members declared after the application would be destroyed
        // before it.
        app.reset();
        // The preferences are closed before their folder goes.
        engine::Preferences::CloseInstance();
        Marrowick::GameSettings::Levels.reset();
        roots.reset();
    }

    // Screen pixel of a world point.
    engine::Vector2 Screen(engine::Vector2 w) const {
        engine::Vector3 s = camera->WorldToScreenPoint({w.x, w.y, 0});
        return {s.x, s.y};
    }
    // One stroke through world points, one point a frame, then frames until it has ended.
    void Stroke(const std::vector<engine::Vector2>& world, engine::TouchType type = engine::TouchType::Direct) {
        std::vector<engine::Vector2> px;
        for (auto p : world) px.push_back(Screen(p));
        // The touch begins just after the current time, so the next frame sees it as new.
        const double now = app->engine().time().time;
        // Gives the time at which the scripted touch ends. The loop runs three frames beyond it,
        // so the release and what it sets off are done before the test goes on.
        const double end = app->script().Stroke(now + 0.001, px, 1.0 / 60, 0, type);
        while (app->engine().time().time < end + 3.0 / 60) app->Frame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Frame();
    }
    std::vector<engine::LineRenderer*> ActiveLines() const {
        std::vector<engine::LineRenderer*> out;
        // Lines come in the order of the pool, and idle ones are left out. Tests use the index as
        // the order of strokes. The pointers belong to the application's objects and must not be
        // used after TearDown.
        for (auto* l : pool->Pools())
            if (l->gameObject()->activeSelf()) out.push_back(l);
        return out;
    }

    std::unique_ptr<engine::ScopedDataRoots> roots;
    std::unique_ptr<engine::Application> app;
    Marrowick::ShopData shop;
    Marrowick::SaveGameData save;
    Marrowick::RoundInfo round;
    Marrowick::BasicEvent storageError;
    Marrowick::RectEvent capture;
    engine::Camera* camera = nullptr;
    Marrowick::LineRenderersPool* pool = nullptr;
    Marrowick::DrawController* record = nullptr;
    Marrowick::DrawingModule* module = nullptr;
    Marrowick::RectEventListener* capturedListener = nullptr;
    std::vector<engine::Rect> captures;
};

}  // namespace stage
