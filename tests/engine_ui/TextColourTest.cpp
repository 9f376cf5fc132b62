// Rich-text colour runs on screen: a run's tag colour replaces the label's colour (the
// label's alpha still applies), read back from the rendered pixels.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Bitmap.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIGraphics.h"
#include "harness/Game.h"

using namespace engine;

namespace {

struct Case {
    const char* what;
    Color label;
    const char* text;
    Color32 expected;  // the colour of the glyphs' fully covered pixels
};

// Pixels of `rect` within `tol` of `want` on every channel.
int CountNear(const Bitmap& shot, Rect rect, Color32 want, int tol) {
    int n = 0;
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.yMax()); ++y)
        for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.xMax()); ++x) {
            Color32 p = shot.GetPixel(x, y);
            n += std::abs(p.r - want.r) <= tol && std::abs(p.g - want.g) <= tol && std::abs(p.b - want.b) <= tol;
        }
    return n;
}

TEST(TextColourTest, ColourTagsReplaceTheLabelColourAndKeepItsAlpha) {
    harness::UseHeadlessDrivers();
    ApplicationOptions o;
    o.headless = true;
    Application app(o);
    ASSERT_TRUE(app.ok()) << app.error();
    const Color grey{0.5f, 0.5f, 0.5f, 1};  // #808080 behind every label
    const Case cases[] = {
        {"red run on a near-black label", {0.1f, 0.08f, 0.06f, 1}, "<color=#FF7A7A>00</color>", {255, 122, 122, 255}},
        {"green run on a black label", {0, 0, 0, 1}, "<color=#1FB315>11</color>/10", {31, 179, 21, 255}},
        {"untagged text keeps the label colour", {0.2f, 0.4f, 0.8f, 1}, "00", {51, 102, 204, 255}},
        {"tagged text after plain text", {0, 0, 0, 1}, "0<color=#2050FF>00</color>", {32, 80, 255, 255}},
        {"the label's alpha fades the run over the background",
         {0, 0, 0, 0.5f},
         "<color=#FF0000>00</color>",
         {191, 64, 64, 255}},
    };
    auto* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<RectTransform>();
    auto* canvas = canvasGo->AddComponent<Canvas>();
    canvas->referenceResolution = {540, 960};  // one canvas unit per screen pixel
    auto* bg = canvasGo->AddComponent<UIImage>();
    bg->color = grey;
    std::vector<Text*> labels;
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto* go = GameObject::Create(cases[i].what, canvasGo->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchoredPosition({0, 360 - 160.0f * static_cast<float>(i)});
        rt->SetSizeDelta({500, 150});
        auto* t = go->AddComponent<Text>();
        t->fontSize = 120;
        t->bold = true;
        t->color = cases[i].label;
        t->text = cases[i].text;
        labels.push_back(t);
    }
    for (int i = 0; i < 3; ++i) app.Frame();
    const Bitmap shot = app.device()->CaptureScreen();
    for (size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const Rect r = labels[i]->rectTransform()->WorldRect();
        EXPECT_GT(CountNear(shot, r, cases[i].expected, 6), 200);
    }
    // The plain digit before the tag stays in the label's black.
    const Rect mixed = labels[3]->rectTransform()->WorldRect();
    EXPECT_GT(CountNear(shot, mixed, {0, 0, 0, 255}, 6), 100);
}

}  // namespace
