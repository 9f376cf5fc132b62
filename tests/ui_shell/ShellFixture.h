/*
 * Runs UIManager in an engine without the real scenes, using menus whose animations are plain
 * frame counters. SetUp registers one template per entry of kItems, the four event assets and a
 * UIManager that refers to them by name, then attaches two probes to the focus events. A test asks
 * the manager for menus, steps frames with Step or Settle, and compares the shared record, the
 * probes and the stacks with what it expects. The record is static and is emptied at the start of
 * each test.
 */
#pragma once
// A bare engine with the menu manager: test menus and popups whose show and hide
// animations last a few frames, a record of what each was told, and stepping helpers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot/GameRuntime.h"
#include "core/events/Channels.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "ui/MenuItem.h"
#include "ui/UIManager.h"

namespace shelltest {

using namespace Marrowick;

// Being an inline function with a local static, this gives one list to all who include the header,
// so the menus and the tests see the same entries in the order they happened.
inline std::vector<std::string>& Record() {
    static std::vector<std::string> r;
    return r;
}

// Show and hide take `frames` frames each.
template <class Base>
class Slow : public Base {
public:
    MenuType menuType = MenuType::MENU_DEFAULT;
    int frames = 3;
    MenuType GetMenuType() override { return menuType; }
    void PlayShowAnimation() override {
        // The flag, the counter and the direction are set before the base class is told, so
        // anything it triggers already sees the menu as being in transition.
        this->isInMenuTransision = true;
        left_ = frames;
        showing_ = true;
        Log("show");
        this->OnStartPlayingAnimShow();
    }
    void PlayHideAnimation() override {
        this->isInMenuTransision = true;
        // Hiding during a show restarts the counter and turns the direction, so the interrupted
        // show never reports its end.
        left_ = frames;
        showing_ = false;
        Log("hide");
        this->OnStartPlayingAnimHide();
    }
    void Update() override {
        // With 3 frames the counter goes 3, 2, 1, 0 and the end is reported on the third Update,
        // once, since it then stays at 0. A value of 0 for frames would never report an end, so it
        // must be at least 1.
        if (left_ > 0 && --left_ == 0) showing_ ? this->OnEndPlayingAnimShow() : this->OnEndPlayingAnimHide();
    }
    void OnMenuFocus() override { Log("focus"); }
    void OnMenuDefocus() override { Log("defocus"); }
    void OnBackPressed() override {
        // Logged before the base class acts, so "back" stands in the record ahead of any hide it
        // causes.
        Log("back");
        Base::OnBackPressed();
    }
    void Log(const std::string& what) { Record().push_back(this->gameObject()->name() + "." + what); }

private:
    int left_ = 0;
    bool showing_ = true;
};
using SlowMenu = Slow<MenuItem>;
using SlowPopup = Slow<PopupItem>;

struct TypeProbe : GameEventListenerBase<MenuType> {
    std::vector<MenuType> values;
    void OnEventRaised(MenuType v) override { values.push_back(v); }
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        Record().clear();
        // The component registry is shared by the whole process, so the static initialiser
        // registers the types once, however many tests run.
        static bool registered = [] {
            engine::RegisterEngineComponents();
            RegisterGameTypes();
            auto& reg = engine::ComponentRegistry::Instance();
            reg.Register<SlowMenu>("SlowMenu").Base<MenuItem>().Field("menuType", &SlowMenu::menuType);
            reg.Register<SlowPopup>("SlowPopup").Base<PopupItem>().Field("menuType", &SlowPopup::menuType);
            return true;
        }();
        (void)registered;
        // Input is static as well; without the reset, keys left over from one test could reach the
        // next.
        engine::Input::Reset();
        eng.hooks.input.Add([] { engine::Input::BeginFrame(); });
        nlohmann::json rows = nlohmann::json::array();
        for (auto [type, name] : kItems) {
            // The number decides the class: 102 makes Settings a SlowPopup, while 3 makes InGame a
            // SlowMenu. The same number goes into the template's menuType field and into the
            // manager's row, so the two agree.
            const bool popup = type >= 100;
            eng.scenes().RegisterTemplate(
                name, {{"name", name},
                       {"components", {{{"type", popup ? "SlowPopup" : "SlowMenu"}, {"fields", {{"menuType", type}}}}}}});
            rows.push_back({{"type", type}, {"resourcePath", name}});
        }
        // These assets have to exist before the manager is instantiated below, because its fields
        // name them as PushEv, PopEv, FocusEv and DefocusEv.
        for (const char* ch : {"Push", "Pop", "Focus", "Defocus"})
            eng.assets().Register({{"name", std::string(ch) + "Ev"}, {"type", "MenuTypeEvent"}});
        const nlohmann::json manager = {
            {"name", "UI"},
            {"components",
             {{{"type", "UIManager"},
               {"fields",
                {{"PositionsTransforms", {"Background", "Foreground", "Overlay"}},
                 {"menus", rows},
                 {"PushMenuEvent", "PushEv"},
                 {"PopMenuEvent", "PopEv"},
                 {"MenuFocusEvent", "FocusEv"},
                 {"MenuDefocusEvent", "DefocusEv"}}}}}},
            {"children", {{{"name", "Background"}}, {{"name", "Foreground"}}, {{"name", "Overlay"}}}}};
        engine::GameObject* go = engine::Template::Instantiate(manager);
        ASSERT_NE(go, nullptr);
        ui = go->GetComponent<UIManager>();
        ASSERT_NE(ui, nullptr);
        focus.Register(eng.assets().Get<MenuTypeEvent>("FocusEv"));
        defocus.Register(eng.assets().Get<MenuTypeEvent>("DefocusEv"));
    }
    void TearDown() override {
        // TearDown also runs when an assertion in SetUp failed early. The probes then have no
        // event yet, and the null check in Unregister covers that case.
        focus.Unregister();
        defocus.Unregister();
    }

    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) eng.Step(1.0f / 60);
    }
    // Steps until nothing is in transition (at most 300 frames).
    void Settle() {
        // One frame passes before the first question, so a change that was only just requested has
        // the chance to start.
        Step();
        for (int i = 0; i < 300 && ui->IsMenuInTransition(); ++i) Step();
    }
    void PressBack() {
        engine::InputEvent e;
        e.kind = engine::InputEvent::Kind::KeyDown;
        e.key = engine::KeyCode::Back;
        // Both events are only queued here, so the press has no effect until the test steps a
        // frame.
        engine::Input::Push(e);
        e.kind = engine::InputEvent::Kind::KeyUp;
        engine::Input::Push(e);
    }
    std::vector<std::string> Names(const std::vector<engine::Ref<MenuItem>>& stack) const {
        std::vector<std::string> out;
        // A destroyed menu keeps its place as "<dead>", so the positions still match the stack.
        for (const auto& r : stack) out.push_back(r ? r->gameObject()->name() : "<dead>");
        return out;
    }
    static std::vector<std::string> Only(const std::string& suffix) {
        std::vector<std::string> out;
        // Entries look like "Main.show". Pass the suffix with its dot: "focus" alone would also
        // match "Main.defocus", while ".focus" doesn't.
        for (const auto& e : Record())
            if (e.size() > suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(e);
        return out;
    }

    static constexpr std::pair<int, const char*> kItems[] = {{1, "Main"},   {2, "Levels"},     {3, "InGame"},
                                                             {4, "Result"}, {102, "Settings"}, {111, "Languages"},
                                                             {100, "Name"}, {116, "Rate"}};

    engine::ScopedDataRoots roots;
    // Declared after the data roots, so the engine is destroyed before they are.
    engine::Engine eng;
    UIManager* ui = nullptr;
    struct Probe : TypeProbe {
        MenuTypeEvent* ev = nullptr;
        void Register(MenuTypeEvent* e) {
            ev = e;
            if (ev) ev->RegisterListener(this);
        }
        void Unregister() {
            if (ev) ev->UnregisterListener(this);
        }
    } focus, defocus;
};

}  // namespace shelltest
