/*
 * Drives the UI layer through a real engine on a 540 x 960 screen: canvas scaling, layout groups,
 * buttons, scroll views, event triggers and the event system. Most tests build objects, queue
 * timed touches in an InputScript, let the fixture's Run step the engine over them, then check
 * counters or the events a probe recorded. Layout-only tests call Canvas::UpdateAll instead of
 * stepping. Input and Screen are static state shared between tests, so the fixture sets them
 * before each test. Positions passed to Box are canvas units, while touches and WorldRect are
 * screen pixels, with two units to a pixel.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UI.h"
#include "engine/ui/Widgets.h"

using namespace engine;
using nlohmann::json;

namespace {

// Records the pointer events it gets, with the world point of the hit.
class PointerProbe : public Behaviour {
public:
    // Gets one entry per call, whereas hits grows only for real pointer events, so equal indices
    // match only while both have the same length.
    std::vector<std::string> events;
    std::vector<Vector3> hits;
    void Record(const char* what, BaseEventData* d) {
        auto* p = dynamic_cast<PointerEventData*>(d);
        // The cast gives null for another event type or a null pointer; a marker text is stored
        // then, so a comparison with the expected list fails instead of the call being dropped
        // silently.
        events.push_back(p ? what : "not a pointer event");
        if (p) hits.push_back(p->pointerCurrentRaycast.worldPosition);
    }
    void OnDown(BaseEventData* d) { Record("down", d); }
    void OnDrag(BaseEventData* d) { Record("drag", d); }
    void OnUp(BaseEventData* d) { Record("up", d); }
    void OnEnter(BaseEventData* d) { Record("enter", d); }
    void OnExit(BaseEventData* d) { Record("exit", d); }
};

class UiTest : public ::testing::Test {
protected:
    // Registration comes first because templates name components and methods by text: the "OnDown"
    // in a template's JSON is found through the names given here.
    void SetUp() override {
        RegisterUIComponents();
        ComponentRegistry::Instance()
            .Register<PointerProbe>("PointerProbe")
            .Method("OnDown", &PointerProbe::OnDown)
            .Method("OnDrag", &PointerProbe::OnDrag)
            .Method("OnUp", &PointerProbe::OnUp)
            .Method("OnEnter", &PointerProbe::OnEnter)
            .Method("OnExit", &PointerProbe::OnExit)
            .Base<Behaviour>();
        Screen::SetSize(540, 960);
        Input::Reset();
        engine_ = std::make_unique<Engine>();
        // Created after the engine, since it is a game object of that engine; a new one is needed
        // for each test.
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    }
    void TearDown() override {
        // The engine and its objects go before the input state is cleared, so nothing is left
        // running that could still read it.
        engine_.reset();
        Input::Reset();
    }
    // Steps the engine by fixed frames while feeding it the script. Script times are absolute
    // engine times, not offsets from this call, so a test that has already run frames must add the
    // current time to its touches.
    void Run(InputScript& s, int frames, float dt = 1.0f / 60) {
        for (int i = 0; i < frames; ++i) {
            // The engine's clock has not advanced yet, so adding dt pumps the touches due by the
            // end of the coming step. They must be in before Step, which handles them in the same
            // frame.
            s.Pump(engine_->time().time + dt);
            Input::BeginFrame();
            engine_->Step(dt);
        }
    }
    // A canvas (reference 1080 x 1920, so scale 0.5 on a 540 x 960 screen).
    GameObject* MakeCanvas() {
        auto* c = GameObject::Create("Canvas");
        c->AddComponent<RectTransform>();
        c->AddComponent<Canvas>();
        return c;
    }
    // Adds a child whose position and size are in canvas units. With the default centred anchors,
    // {0, 0} lands at screen (270, 480), where most tests tap. The Graphic is what lets a pointer
    // hit the box even without a button.
    GameObject* Box(const std::string& name, GameObject* parent, Vector2 anchoredPos, Vector2 size) {
        auto* go = GameObject::Create(name, parent->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchoredPosition(anchoredPos);
        rt->SetSizeDelta(size);
        go->AddComponent<Graphic>();
        return go;
    }
    std::unique_ptr<Engine> engine_;
};

TEST_F(UiTest, CanvasScalesReferenceResolutionToTheScreen) {
    auto* canvas = MakeCanvas();
    auto* box = Box("Box", canvas, {0, 0}, {200, 100});
    auto* rt = dynamic_cast<RectTransform*>(box->transform());
    rt->SetAnchors({1, 1}, {1, 1});  // top-right corner
    rt->SetPivot({1, 1});
    Canvas::UpdateAll();
    EXPECT_FLOAT_EQ(canvas->GetComponent<Canvas>()->scaleFactor(), 0.5f);
    Rect w = rt->WorldRect();  // screen pixels
    // At scale 0.5 the 200 x 100 box is 100 x 50 pixels. Its top-right pivot sits on the screen
    // corner (540, 960) with y pointing up, so the lower-left corner is (540 - 100, 960 - 50) =
    // (440, 910).
    EXPECT_NEAR(w.x, 440, 1e-3);
    EXPECT_NEAR(w.y, 910, 1e-3);
    EXPECT_NEAR(w.width, 100, 1e-3);
    EXPECT_NEAR(w.height, 50, 1e-3);

    // Stretched with a margin: anchors 0..1 and a negative size delta.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({-100, -100});
    Canvas::UpdateAll();
    w = rt->WorldRect();
    // The size delta is added to the stretched size: 1080 - 100 = 980 units, or 490 pixels. The
    // centred pivot splits the 100 units into 50 per side, which is 25 pixels.
    EXPECT_NEAR(w.x, 25, 1e-3);
    EXPECT_NEAR(w.width, 490, 1e-3);
}

TEST_F(UiTest, TapReachesTheTopMostButtonAndBlockedGroupsAreSkipped) {
    auto* canvas = MakeCanvas();
    auto* back = Box("Back", canvas, {0, 0}, {400, 400});
    auto* front = Box("Front", canvas, {0, 0}, {200, 200});
    auto* backButton = back->AddComponent<Button>();
    auto* frontButton = front->AddComponent<Button>();
    int backClicks = 0, frontClicks = 0;
    backButton->onClick.AddListener([&] { ++backClicks; });
    frontButton->onClick.AddListener([&] { ++frontClicks; });

    InputScript s;
    s.Tap(0.05, {270, 480});       // centre: both cover it, Front is drawn last
    // Front reaches only 50 pixels from the centre, up to x = 320, so x = 340 misses it and still
    // lies within Back, which ends at 370.
    s.Tap(0.20, {270 + 70, 480});  // inside Back only (Back spans 100 px each side at scale 0.5)
    Run(s, 30);
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 1);

    // Front stays visible and on top, but the pointer now passes through it, so the same centre
    // tap counts for Back.
    front->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    InputScript s2;
    s2.Tap(engine_->time().time + 0.05, {270, 480});
    Run(s2, 10);
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 2);

    backButton->SetInteractable(false);
    InputScript s3;
    s3.Tap(engine_->time().time + 0.05, {270, 480});
    Run(s3, 10);
    EXPECT_EQ(backClicks, 2) << "a disabled button does not click";
}

TEST_F(UiTest, ATapOnASwitchedOffButtonReachesItsDisabledListOnlyWhileItsGroupTakesInput) {
    auto* canvas = MakeCanvas();
    auto* box = Box("B", canvas, {0, 0}, {200, 200});
    auto* b = box->AddComponent<Button>();
    int clicks = 0, disabledClicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    b->onDisabledClick.AddListener([&] { ++disabledClicks; });
    // Each tap gets its own script timed from the current clock; 10 frames are about 0.17 s,
    // enough for a tap that starts after 0.05 s.
    const auto tap = [&] {
        InputScript s;
        s.Tap(engine_->time().time + 0.05, {270, 480});
        Run(s, 10);
    };
    tap();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(disabledClicks, 0);
    b->SetInteractable(false);
    tap();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(disabledClicks, 1);
    // A whole screen switched off (as during a transition) is not the button's own state.
    box->AddComponent<CanvasGroup>()->interactable = false;
    // The button's own switch is still off here, so the only change from the previous tap is the
    // group, and that alone must silence the disabled list.
    tap();
    EXPECT_EQ(disabledClicks, 1);
}

TEST_F(UiTest, DragOffTheButtonCancelsTheClick) {
    auto* canvas = MakeCanvas();
    auto* b = Box("B", canvas, {0, 0}, {200, 200})->AddComponent<Button>();
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    InputScript s;
    // The button covers y from 430 to 530, so the press at 480 is inside it and the lift at 700 is
    // outside. A click needs both on the button.
    s.Stroke(0.05, {{270, 480}, {270, 600}, {270, 700}}, 0.05);
    Run(s, 20);
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, TemplateEventTriggerDeliversDownDragUpEnterExitToAWorldCollider) {
    // A world area 10 x 10 units at the origin, seen by a camera of half-height 12
    // on a 540 x 960 screen: 40 screen pixels per world unit.
    json area = json::parse(R"({
      "name": "Area", "layer": 0,
      "components": [
        {"type": "BoxCollider2D", "fields": {"size": [10, 10]}},
        {"type": "PointerProbe"},
        {"type": "EventTrigger", "fields": {
          "PointerDown": [{"target": ".", "component": "PointerProbe", "method": "OnDown"}],
          "Drag": [{"target": ".", "method": "OnDrag"}],
          "PointerUp": [{"target": ".", "method": "OnUp"}],
          "PointerEnter": [{"target": ".", "method": "OnEnter"}],
          "PointerExit": [{"target": ".", "method": "OnExit"}]}}]})");
    GameObject* go = Template::Instantiate(area);
    ASSERT_TRUE(go);
    auto* probe = go->GetComponent<PointerProbe>();
    auto* trigger = go->GetComponent<EventTrigger>();
    // Checks that the JSON listener was really bound, so that a template problem is not mistaken
    // for a failure of pointer delivery.
    ASSERT_EQ(trigger->PointerDown.GetPersistentEventCount(), 1u);
    // Stands in for a camera: it maps the screen centre (270, 480) to the world origin at 40
    // pixels per unit. The press at (310, 520) becomes (40 / 40, 40 / 40) = (1, 1).
    int ray = EventSystem::AddWorldRaycaster({0, 0xFFFFFFFFu, [](Vector2 s, Vector3& w) {
                                                  w = {(s.x - 270) / 40.0f, (s.y - 480) / 40.0f, 0};
                                                  return true;
                                              }});

    InputScript s;
    // Down at world (1, 1), drag to (2, 1), out to (8, 1) and back, up at (3, 1).
    s.Stroke(0.05, {{310, 520}, {350, 520}, {590 - 70, 520}, {390, 520}}, 0.05);
    Run(s, 20);
    EventSystem::RemoveWorldRaycaster(ray);

    // The collider ends at x = 5. The third point, 520 pixels, maps to 250 / 40 = 6.25 and so
    // leaves it, while the last, 390, maps back to 3. Drags keep going to the pressed object even
    // outside its area, and within a frame enter or exit comes before the drag. Lifting the finger
    // ends the hover too, hence the final exit.
    std::vector<std::string> expected = {"enter", "down", "drag", "exit", "drag", "enter", "drag", "up", "exit"};
    EXPECT_EQ(probe->events, expected);
    // Equal sizes mean each event carried pointer data, which makes the indices below line up: 0
    // is enter, 1 is down, 2 is the first drag.
    ASSERT_EQ(probe->hits.size(), expected.size());
    EXPECT_NEAR(probe->hits[1].x, 1.0f, 1e-4) << "the press reports the world hit point";
    EXPECT_NEAR(probe->hits[1].y, 1.0f, 1e-4);
    EXPECT_NEAR(probe->hits[2].x, 2.0f, 1e-4);
    auto* es = EventSystem::current();
    ASSERT_TRUE(es);
    // The pointer hit a world collider, which must not count as UI.
    EXPECT_FALSE(es->IsPointerOverUIObject(0));
}

TEST_F(UiTest, ScrollViewFollowsDragAndReportsNormalisedPosition) {
    auto* canvas = MakeCanvas();
    auto* view = Box("View", canvas, {0, 0}, {400, 200});
    auto* content = GameObject::Create("Content", view->transform());
    auto* crt = content->AddComponent<RectTransform>();
    // Anchoring and pivoting at the left edge makes anchoredPosition.x the plain scroll offset: 0
    // at the start and -(1200 - 400) = -800 at the end.
    crt->SetAnchors({0, 0.5f}, {0, 0.5f});
    crt->SetPivot({0, 0.5f});
    crt->SetSizeDelta({1200, 200});
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = crt;
    // Without this the content could glide on after the lift, and the final position would not
    // follow from the drag distance alone.
    scroll->inertia = false;
    Canvas::UpdateAll();
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.0f, 1e-4);

    scroll->SetHorizontalNormalizedPosition(0.5f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-4);
    EXPECT_NEAR(crt->anchoredPosition().x, -400, 1e-3);

    // Drag 100 screen pixels to the left = 200 canvas units = a quarter of the range.
    InputScript s;
    s.Stroke(0.05, {{300, 480}, {290, 480}, {250, 480}, {200, 480}}, 0.05);
    Run(s, 20);
    // Starts from 0.5 and adds 200 / 800 = 0.25. The tolerance of 0.02 allows 16 units, or 8
    // screen pixels, of the drag to be lost or gained.
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.75f, 0.02f);

    scroll->SetHorizontalNormalizedPosition(3.0f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1.0f, 1e-4) << "clamped";
}

TEST_F(UiTest, LayoutGroupsPlaceChildrenAndFitterFollowsContent) {
    auto* canvas = MakeCanvas();
    auto* row = GameObject::Create("Row", canvas->transform());
    auto* rrt = row->AddComponent<RectTransform>();
    rrt->SetSizeDelta({1000, 100});
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    h->spacing = 10;
    h->padding = {20, 20, 5, 5};
    std::vector<RectTransform*> kids;
    for (int i = 0; i < 3; ++i) {
        auto* k = GameObject::Create("K" + std::to_string(i), row->transform())->AddComponent<RectTransform>();
        k->SetSizeDelta({100, 50});
        kids.push_back(k);
    }
    auto* fit = row->AddComponent<ContentSizeFitter>();
    fit->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    Canvas::UpdateAll();
    // The fitter replaces the 1000 set above with left padding, three children, two gaps and right
    // padding: 20 + 300 + 20 + 20 = 360.
    EXPECT_NEAR(rrt->rect().width, 20 + 100 * 3 + 10 * 2 + 20, 1e-3);
    // Children from the left edge, each 110 apart.
    float left = rrt->rect().x;
    for (int i = 0; i < 3; ++i) {
        Vector3 c[4];
        kids[static_cast<size_t>(i)]->GetWorldCorners(c);
        // Converting back to the row's local space removes the canvas scale, so the corner
        // compares directly in canvas units: 20, 130 and 240 from the left edge.
        Vector3 local = rrt->InverseTransformPoint(c[0]);
        EXPECT_NEAR(local.x - left, 20 + 110 * i, 1e-3);
    }

    auto* grid = GameObject::Create("Grid", canvas->transform());
    auto* grt = grid->AddComponent<RectTransform>();
    grt->SetSizeDelta({300, 300});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 100};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 2;
    for (int i = 0; i < 3; ++i) GameObject::Create("C", grid->transform())->AddComponent<RectTransform>();
    Canvas::UpdateAll();
    // Three children in two fixed columns need two rows of 100, with no spacing set.
    EXPECT_NEAR(g->PreferredSize().y, 200, 1e-3);
    // Index 2 is the first cell of the second row, so it is back at the left edge and one cell
    // height below the top.
    auto* third = dynamic_cast<RectTransform*>(grid->transform()->GetChild(2));
    Vector3 c[4];
    third->GetWorldCorners(c);
    Vector3 local = grt->InverseTransformPoint(c[1]);  // top-left corner of the third cell
    EXPECT_NEAR(local.x, grt->rect().x, 1e-3);
    EXPECT_NEAR(local.y, grt->rect().yMax() - 100, 1e-3);
}

// Objects destroyed under a held finger: the event system lets go of them. A new object
// made right after (often at the freed address) must not inherit the dead one's gesture.
TEST_F(UiTest, ObjectsDestroyedUnderAHeldFingerGetNoMoreEvents) {
    struct Case {
        const char* name;
        int destroyAtFrame;  // frames after the press
    };
    for (const Case& c : {Case{"right after the press", 1}, Case{"during the drag", 4}}) {
        SCOPED_TRACE(c.name);
        auto* canvas = MakeCanvas();
        // Covers 400 x 400 pixels around the centre, so the whole stroke, lift included, stays
        // inside the panel and only the button is lost.
        auto* panel = Box("Panel", canvas, {0, 0}, {800, 800});
        auto* button = Box("Button", panel, {0, 0}, {200, 200});
        auto* panelProbe = panel->AddComponent<PointerProbe>();
        auto* panelTrigger = panel->AddComponent<EventTrigger>();
        panelTrigger->PointerEnter.AddListener([panelProbe](BaseEventData* d) { panelProbe->OnEnter(d); });
        panelTrigger->PointerExit.AddListener([panelProbe](BaseEventData* d) { panelProbe->OnExit(d); });
        int clicks = 0, callsAfterDeath = 0;
        bool dead = false;
        auto* b = button->AddComponent<Button>();
        b->onClick.AddListener([&] { ++clicks; });
        auto* trigger = button->AddComponent<EventTrigger>();
        for (auto* list : {&trigger->PointerUp, &trigger->PointerExit, &trigger->Drag, &trigger->EndDrag})
            list->AddListener([&](BaseEventData*) { callsAfterDeath += dead; });

        // Press on the button, drag across it and off the panel's centre, lift inside the panel.
        InputScript s;
        const double t0 = engine_->time().time + 0.02;
        s.Stroke(t0, {{270, 480}, {275, 485}, {290, 500}, {300, 510}, {320, 520}, {330, 530}, {340, 540}}, 1.0 / 60);
        // The press is due 0.02 s from now. The first frame pumps up to 0.0167 s and misses it,
        // the second up to 0.0333 s and delivers it, hence the extra 1. With destroyAtFrame 4 the
        // finger has already moved but has not lifted.
        Run(s, 1 + c.destroyAtFrame);
        // Destruction is deferred, so the button is only marked here and goes away in the next
        // frame, while the finger is still down.
        Object::Destroy(button);
        Run(s, 1);  // freed at the end of this frame
        dead = true;
        // A fresh object (the allocator may hand it the button's memory) under no finger.
        auto* other = Box("Other", canvas, {-300, 300}, {100, 100});
        auto* otherProbe = other->AddComponent<PointerProbe>();
        auto* otherTrigger = other->AddComponent<EventTrigger>();
        for (auto* list : {&otherTrigger->PointerUp, &otherTrigger->PointerExit, &otherTrigger->Drag,
                           &otherTrigger->EndDrag, &otherTrigger->PointerClick})
            list->AddListener([otherProbe](BaseEventData* d) { otherProbe->Record("event", d); });
        auto* otherButton = other->AddComponent<Button>();
        int otherClicks = 0;
        otherButton->onClick.AddListener([&] { ++otherClicks; });
        // Plays the rest of the stroke, including the lift, when a stale press or drag target
        // would be called.
        Run(s, 20);

        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(callsAfterDeath, 0);
        EXPECT_TRUE(otherProbe->events.empty()) << otherProbe->events.size() << " events for an object never touched";
        EXPECT_EQ(otherClicks, 0);
        // The panel stays hovered through the button's death: entered once, left once at the lift.
        EXPECT_EQ(panelProbe->events, (std::vector<std::string>{"enter", "exit"}));
        // The step carries out the deferred destruction, so the next case does not start with this
        // canvas still on screen.
        Object::Destroy(canvas);
        engine_->Step(1.0f / 60);
    }
}

// The last raycast of a lifted finger is kept for queries; its object may die meanwhile.
TEST_F(UiTest, PointerQueriesAfterTheObjectUnderALiftedFingerIsDestroyed) {
    auto* canvas = MakeCanvas();
    auto* box = Box("Box", canvas, {0, 0}, {200, 200});
    InputScript s;
    s.Tap(engine_->time().time + 0.02, {270, 480});
    // Five frames cover the tap and its lift, so the query below asks about a finger that is no
    // longer down.
    Run(s, 5);
    auto* es = EventSystem::current();
    ASSERT_TRUE(es);
    EXPECT_TRUE(es->IsPointerOverUIObject(0));
    Object::Destroy(box);
    engine_->Step(1.0f / 60);
    EXPECT_FALSE(es->IsPointerOverUIObject(0));
    EXPECT_FALSE(es->IsPointerOverGameObject(0));
    // The pointer record outlives the object; only its reference to the hit object must read as
    // null.
    const PointerEventData* p = es->GetPointer(0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->pointerCurrentRaycast.gameObject, nullptr);
}

// A second transform component replaces the first, which is destroyed: the fields meant
// for the first land on its replacement, not on the destroyed object.
TEST_F(UiTest, ReplacedTransformGetsTheFieldsMeantForIt) {
    GameObject* g = Template::Instantiate(json::parse(R"({"name":"A","components":[
        {"type":"RectTransform","fields":{"sizeDelta":[10,20]}},
        {"type":"RectTransform","fields":{"pivot":[0,1]}}]})"));
    ASSERT_NE(g, nullptr);
    auto* rt = dynamic_cast<RectTransform*>(g->transform());
    ASSERT_NE(rt, nullptr);
    // The size came from the first entry and the pivot from the second, so finding both on the
    // surviving transform shows that neither entry's fields were lost.
    EXPECT_EQ(rt->sizeDelta(), (Vector2{10, 20}));
    EXPECT_EQ(rt->pivot(), (Vector2{0, 1}));
    engine_->Step(1.0f / 60);  // the replaced transform is freed here
}

}  // namespace
