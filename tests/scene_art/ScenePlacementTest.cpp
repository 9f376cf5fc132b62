// Every level of the packaged episodes lays its scene out so that it can be seen: the props the
// character's line speaks of and the place of the won item lie inside the view, below the header,
// and not behind the speech bubble; the won item's place is also inside the result card's picture.
#include <algorithm>

#include "scenario_levels/GameFixture.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Renderers.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/RectTransform.h"
#include "levels/story/Character.h"

using namespace Marrowick;

namespace {

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float Area() const { return std::max(0.f, x1 - x0) * std::max(0.f, y1 - y0); }
    Box Cut(const Box& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    bool Inside(const Box& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << b.x0 << ", " << b.y0 << ")-(" << b.x1 << ", " << b.y1 << ")";
}

// The sprite's rectangle in world units.
Box WorldBox(const engine::SpriteRenderer& r) {
    const auto& s = *r.sprite;
    const engine::Vector2 size = s.Size(), pivot = s.pivot();
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (float u : {0.f, 1.f})
        for (float v : {0.f, 1.f}) {
            const engine::Vector3 p = r.transform()->TransformPoint({(u - pivot.x) * size.x, (v - pivot.y) * size.y, 0});
            b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
        }
    return b;
}

Box ScreenBox(const engine::Camera& cam, const Box& w) {
    const engine::Vector3 a = cam.WorldToScreenPoint({w.x0, w.y0, 0}), b = cam.WorldToScreenPoint({w.x1, w.y1, 0});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

class ScenePlacementTest : public scenario::GameTest {
protected:
    void Load(int level) {
        round->SetLevel(level - 1);
        bool ready = false;
        UIManager::Instance()->StartCheckingEpisode(
            GameSettings::EpisodeOfLevel(level - 1), [&] { ready = true; }, false, false);
        ASSERT_TRUE(driver->WaitFor(60, [&] { return ready; })) << "episode content of level " << level;
        // A new episode's content comes with the loading menu over the main menu.
        if (Current() != MenuType::MENU_MAIN) UIManager::Instance()->PushMenu(MenuType::MENU_MAIN, {}, true);
        ASSERT_TRUE(WaitMenu(MenuType::MENU_MAIN));
        LevelSpawner::Instance()->LoadLevel(level);
        ASSERT_TRUE(driver->WaitFor(20, [&] { return LevelSpawner::Instance()->HasLevel(level); })) << level;
        driver->Frame();
    }
};

}  // namespace

TEST_F(ScenePlacementTest, PropsAndTheWonItemAreInViewAndNotBehindTheBubble) {
    // The bubble is made with the in-game menu: in once, then back to the main menu.
    ASSERT_TRUE(driver->TapButton("Play"));
    ASSERT_TRUE(driver->WaitFor(20, [] { return Dialog::Instance() && Dialog::Instance()->waitForInput; }));
    UIManager::Instance()->PushMenu(MenuType::MENU_MAIN, {}, true);
    ASSERT_TRUE(WaitMenu(MenuType::MENU_MAIN));
    engine::Camera* cam = engine::Camera::main();
    Dialog* bubble = Dialog::Instance();
    ASSERT_TRUE(cam);
    ASSERT_TRUE(bubble);
    ASSERT_TRUE(bubble->DialogRectTransfrom);
    // The main camera's view below the in-game header (the top tenth of the screen).
    const engine::Vector3 mc = cam->transform()->position();
    const float mh = cam->orthographicSize, mw = mh * cam->Aspect();
    const Box view{mc.x - mw, mc.y - mh, mc.x + mw, mc.y + mh * 0.8f};
    engine::Camera* resultCam = nullptr;  // off until the result screen
    for (auto* c : engine::FindObjectsOfType<engine::Camera>(true))
        if (c->gameObject()->name() == "ResultCamera") resultCam = c;
    ASSERT_TRUE(resultCam && resultCam->targetTexture);
    const engine::Vector3 rc = resultCam->transform()->position();
    const float rh = resultCam->orthographicSize, rw = rh * resultCam->Aspect();
    const Box card{rc.x - rw, rc.y - rh, rc.x + rw, rc.y + rh};

    for (int level = 1; level <= 60; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_NO_FATAL_FAILURE(Load(level));
        engine::GameObject* scene = LevelSpawner::Instance()->currentLevel.Get();
        ASSERT_TRUE(scene);
        Character* speaker = nullptr;
        for (auto* c : scene->GetComponentsInChildren<Character>(true))
            if (c->autoTriggerDialog) speaker = c;
        ASSERT_TRUE(speaker);
        bubble->Show(speaker->transform()->position(), false);
        engine::Vector3 corners[4];
        bubble->DialogRectTransfrom->GetWorldCorners(corners);
        const Box said{corners[0].x, corners[0].y, corners[2].x, corners[2].y};
        bubble->Hide();

        int items = 0;
        for (auto* r : scene->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
            const std::string& name = r->gameObject()->name();
            const bool item = name == "PlacedItem";
            if (!r->sprite || !(item || name.rfind("Prop", 0) == 0)) continue;
            items += item;
            const Box w = WorldBox(*r);
            const Box s = ScreenBox(*cam, w);
            EXPECT_TRUE(w.Inside(view)) << name << " " << w << " outside the view " << view;
            EXPECT_LE(s.Cut(said).Area(), 0.25f * s.Area()) << name << " " << s << " behind the bubble " << said;
            if (item) {
                EXPECT_TRUE(w.Inside(card)) << "the won item " << w << " outside the result picture " << card;
            }
        }
        EXPECT_EQ(items, 1) << "one place for the won item";
    }
}
