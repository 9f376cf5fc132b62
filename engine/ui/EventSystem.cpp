#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

Ref<EventSystem>& Current() {
    static Ref<EventSystem> c;
    return c;
}

struct RaycasterEntry {
    int id;
    WorldRaycaster r;
};
std::vector<RaycasterEntry>& Raycasters() {
    static std::vector<RaycasterEntry> list;
    return list;
}

// A component that isn't a Behaviour has no enabled flag, so being alive on an active object is
// enough for it.
bool Usable(Component* c) {
    if (!c || !c->IsAlive()) return false;
    auto* b = dynamic_cast<Behaviour*>(c);
    return (!b || b->enabled()) && c->gameObject()->activeInHierarchy();
}

// Returns a separate list, so Execute doesn't walk the object's component list while handlers run
// and perhaps change it.
template <class H>
std::vector<H*> HandlersOn(GameObject* go) {
    std::vector<H*> out;
    for (const auto& c : go->components())
        if (Usable(c.get()))
            if (auto* h = dynamic_cast<H*>(c.get())) out.push_back(h);
    return out;
}

// Returns the nearest object, starting with go itself, that has at least one usable handler of
// type H, or null. Disabled handlers don't count, so the search passes on to the parent.
template <class H>
GameObject* FirstHandler(GameObject* go) {
    for (GameObject* g = go; g; g = g->parentObject())
        if (!HandlersOn<H>(g).empty()) return g;
    return nullptr;
}

// Calls fn on every handler of exactly go.
template <class H>
bool Execute(GameObject* go, PointerEventData& d, void (H::*fn)(PointerEventData&)) {
    // Handlers can destroy objects between events, so each delivery checks its target anew; a null
    // target is simply ignored.
    if (!go || !go->IsAlive()) return false;
    auto hs = HandlersOn<H>(go);
    for (H* h : hs) (h->*fn)(d);
    return !hs.empty();
}

// Nearest first: go, its parent, up to the root. HandleEnterExit relies on this order to stop at
// the first shared ancestor.
std::vector<GameObject*> Ancestors(GameObject* go) {
    std::vector<GameObject*> out;
    for (GameObject* g = go; g; g = g->parentObject()) out.push_back(g);
    return out;
}

}  // namespace

template <class Handler>
GameObject* ExecuteHierarchy(GameObject* go, PointerEventData& data, void (Handler::*fn)(PointerEventData&)) {
    GameObject* target = FirstHandler<Handler>(go);
    if (target) Execute<Handler>(target, data, fn);
    return target;
}
template GameObject* ExecuteHierarchy<IPointerDownHandler>(GameObject*, PointerEventData&,
                                                           void (IPointerDownHandler::*)(PointerEventData&));

GameObject* GetEventHandlerDown(GameObject* go) { return FirstHandler<IPointerDownHandler>(go); }
GameObject* GetEventHandlerClick(GameObject* go) { return FirstHandler<IPointerClickHandler>(go); }
GameObject* GetEventHandlerDrag(GameObject* go) { return FirstHandler<IDragHandler>(go); }

bool BoxCollider2D::OverlapPoint(Vector2 world) const {
    // The test runs in local space, so the transform's rotation and scale are accounted for. A
    // size of 2 reaches 1 unit either side of the offset, edges included.
    Vector3 local = transform()->InverseTransformPoint({world.x, world.y, 0});
    return std::fabs(local.x - offset.x) <= size.x * 0.5f && std::fabs(local.y - offset.y) <= size.y * 0.5f;
}

bool CircleCollider2D::OverlapPoint(Vector2 world) const {
    Vector3 local = transform()->InverseTransformPoint({world.x, world.y, 0});
    float dx = local.x - offset.x, dy = local.y - offset.y;
    // Comparing squares saves the root. The radius is in local units, so an unevenly scaled circle
    // is an ellipse in the world.
    return dx * dx + dy * dy <= radius * radius;
}

EventSystem* EventSystem::current() { return Current().Get(); }

void EventSystem::OnEnable() { Current() = this; }
void EventSystem::OnDisable() {
    if (Current() == this) Current().Reset();
}

int EventSystem::AddWorldRaycaster(WorldRaycaster r) {
    // Ids count up from 1 and aren't reused after a removal, so an old id can't remove a newer
    // raycaster.
    static int next = 0;
    Raycasters().push_back({++next, std::move(r)});
    return next;
}

void EventSystem::RemoveWorldRaycaster(int id) {
    std::erase_if(Raycasters(), [id](const RaycasterEntry& e) { return e.id == id; });
}

// Returns hits from front to back: UI graphics first, then colliders, so a UI hit wins over a
// collider under the same point. Callers take the front entry as the target.
std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen) const {
    std::vector<RaycastResult> out;
    // Lays out the canvases first, so the hit tests see this frame's rectangles and screen size.
    Canvas::UpdateAll();
    auto canvases = Canvas::AllCanvases();
    // Canvases and graphics come in drawing order; walking both backwards finds the one drawn
    // last, which is on top, first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        auto graphics = (*it)->GraphicsInOrder();
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            Graphic* gr = *g;
            if (!gr->raycastTarget || !ui::GroupBlocksRaycasts(gr->gameObject())) continue;
            if (!gr->Raycast(screen)) continue;
            out.push_back({gr->gameObject(), {screen.x, screen.y, 0}, screen, true});
        }
    }
    // Colliders: the raycasters with the highest order first.
    auto rays = Raycasters();
    std::stable_sort(rays.begin(), rays.end(), [](auto& a, auto& b) { return a.r.order > b.r.order; });
    std::vector<Collider2D*> colliders;
    for (const auto& c : AllComponents())
        if (auto* col = dynamic_cast<Collider2D*>(c); col && Usable(col)) colliders.push_back(col);
    for (const auto& e : rays) {
        Vector3 world;
        // A raycaster without a conversion function, or whose function returns false for this
        // point, contributes no hits.
        if (!e.r.screenToWorld || !e.r.screenToWorld(screen, world)) continue;
        for (auto it = colliders.rbegin(); it != colliders.rend(); ++it) {
            Collider2D* col = *it;
            // Layer 5 tests bit 32 of the mask. The & 31 keeps the shift within the 32 bits.
            if (!(e.r.layerMask & (1u << (col->gameObject()->layer() & 31)))) continue;
            if (col->OverlapPoint({world.x, world.y})) out.push_back({col->gameObject(), world, screen, false});
        }
    }
    return out;
}

const PointerEventData* EventSystem::GetPointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

bool EventSystem::IsPointerOverUIObject(int pointerId) const {
    const PointerEventData* p = GetPointer(pointerId);
    return p && p->pointerCurrentRaycast.isValid() && p->pointerCurrentRaycast.isUI;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* p = GetPointer(pointerId);
    return p && p->pointerCurrentRaycast.isValid();
}

void EventSystem::HandleEnterExit(PointerEventData& p, GameObject* target) {
    std::erase_if(p.hovered, [](const Ref<GameObject>& g) { return !g; });
    // The entered object was destroyed: what the finger is still over is the deepest of
    // the hovered objects that live on (its ancestors), which stay entered.
    if (!p.pointerEnter && !p.hovered.empty()) {
        GameObject* deepest = nullptr;
        size_t depth = 0;
        for (const auto& g : p.hovered)
            if (size_t d = Ancestors(g.Get()).size(); d > depth) depth = d, deepest = g.Get();
        p.pointerEnter = deepest;
    }
    GameObject* entered = p.pointerEnter.Get();
    if (target == entered) return;
    auto newChain = target ? Ancestors(target) : std::vector<GameObject*>{};
    auto oldChain = entered ? Ancestors(entered) : std::vector<GameObject*>{};
    // Exit from the old chain up to the common ancestor, then enter the new one. Handlers
    // may destroy objects of either chain; Execute skips the dead ones.
    for (GameObject* g : oldChain) {
        if (std::find(newChain.begin(), newChain.end(), g) != newChain.end()) break;
        std::erase(p.hovered, g);
        Execute<IPointerExitHandler>(g, p, &IPointerExitHandler::OnPointerExit);
    }
    p.pointerEnter = target;
    for (GameObject* g : newChain) {
        if (std::find(oldChain.begin(), oldChain.end(), g) != oldChain.end()) break;
        p.hovered.push_back(g);
        Execute<IPointerEnterHandler>(g, p, &IPointerEnterHandler::OnPointerEnter);
    }
}

void EventSystem::ProcessPress(PointerEventData& p, const Touch& t) {
    p.eligibleForClick = true;
    p.delta = {};
    p.dragging = false;
    p.useDragThreshold = true;
    p.pressPosition = p.position;
    p.pointerPressRaycast = p.pointerCurrentRaycast;
    p.pressure = t.pressure;
    GameObject* hit = p.pointerCurrentRaycast.gameObject.Get();
    HandleEnterExit(p, hit);
    GameObject* press = hit ? ExecuteHierarchy<IPointerDownHandler>(hit, p, &IPointerDownHandler::OnPointerDown)
                            : nullptr;
    if (!press && hit) press = GetEventHandlerClick(hit);
    p.pointerPress = press;
    p.rawPointerPress = hit;
    p.clickCount = 1;
    p.pointerDrag = hit ? GetEventHandlerDrag(hit) : nullptr;
    if (p.pointerDrag)
        Execute<IInitializePotentialDragHandler>(p.pointerDrag, p,
                                                 &IInitializePotentialDragHandler::OnInitializePotentialDrag);
}

void EventSystem::ProcessMove(PointerEventData& p) {
    if (!p.pointerDrag) return;
    if (!p.dragging) {
        Vector2 d = p.position - p.pressPosition;
        if (!p.useDragThreshold || d.Magnitude() >= pixelDragThreshold) {
            Execute<IBeginDragHandler>(p.pointerDrag, p, &IBeginDragHandler::OnBeginDrag);
            p.dragging = true;
        }
    }
    if (p.dragging && (p.delta.x != 0 || p.delta.y != 0)) {
        // A press on something other than the dragged object stops being a click.
        if (p.pointerPress != p.pointerDrag) {
            Execute<IPointerUpHandler>(p.pointerPress, p, &IPointerUpHandler::OnPointerUp);
            p.eligibleForClick = false;
            p.pointerPress = nullptr;
            p.rawPointerPress = nullptr;
        }
        Execute<IDragHandler>(p.pointerDrag, p, &IDragHandler::OnDrag);
    }
}

void EventSystem::ProcessRelease(PointerEventData& p) {
    if (p.pointerPress) Execute<IPointerUpHandler>(p.pointerPress, p, &IPointerUpHandler::OnPointerUp);
    // An up handler may destroy what the finger is over: read the hit after it.
    GameObject* hit = p.pointerCurrentRaycast.gameObject.Get();
    GameObject* clickHandler = hit ? GetEventHandlerClick(hit) : nullptr;
    if (p.pointerPress && p.pointerPress == clickHandler && p.eligibleForClick)
        Execute<IPointerClickHandler>(p.pointerPress, p, &IPointerClickHandler::OnPointerClick);
    if (p.pointerDrag && p.dragging) Execute<IEndDragHandler>(p.pointerDrag, p, &IEndDragHandler::OnEndDrag);
    p.eligibleForClick = false;
    p.pointerPress = nullptr;
    p.rawPointerPress = nullptr;
    p.dragging = false;
    p.pointerDrag = nullptr;
    // A finger that lifts leaves whatever it was over.
    HandleEnterExit(p, nullptr);
}

void EventSystem::Process() {
    for (const Touch& t : Input::touches()) {
        PointerEventData& p = pointers_[t.fingerId];
        p.pointerId = t.fingerId;
        p.delta = t.position - p.position;
        if (t.phase == TouchPhase::Began) p.delta = {};
        p.position = t.position;
        p.pressure = t.pressure;
        p.maximumPressure = t.maximumPossiblePressure;
        p.touchType = t.type;
        p.used = false;
        auto hits = RaycastAll(t.position);
        p.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
        switch (t.phase) {
            case TouchPhase::Began: ProcessPress(p, t); break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                HandleEnterExit(p, p.pointerCurrentRaycast.gameObject.Get());
                ProcessMove(p);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                HandleEnterExit(p, p.pointerCurrentRaycast.gameObject.Get());
                ProcessMove(p);
                ProcessRelease(p);
                break;
        }
    }
    // Pointers whose touch is gone keep their last raycast for queries until reused.
}

void RegisterEventSystemComponents() {
    auto& reg = ComponentRegistry::Instance();
    reg.Register<EventSystem>("EventSystem").Field("pixelDragThreshold", &EventSystem::pixelDragThreshold).Base<Behaviour>();
    reg.Register<EventTrigger>("EventTrigger")
        .Field("PointerDown", &EventTrigger::PointerDown)
        .Field("PointerUp", &EventTrigger::PointerUp)
        .Field("PointerClick", &EventTrigger::PointerClick)
        .Field("PointerEnter", &EventTrigger::PointerEnter)
        .Field("PointerExit", &EventTrigger::PointerExit)
        .Field("BeginDrag", &EventTrigger::BeginDrag)
        .Field("Drag", &EventTrigger::Drag)
        .Field("EndDrag", &EventTrigger::EndDrag)
        .Base<Behaviour>();
    // Registers the base collider with the shared offset field; the box and circle name it as
    // their base and add only their own size or radius.
    reg.Register<Collider2D>("Collider2D").Field("offset", &Collider2D::offset).Base<Behaviour>();
    reg.Register<BoxCollider2D>("BoxCollider2D").Field("size", &BoxCollider2D::size).Base<Collider2D>();
    reg.Register<CircleCollider2D>("CircleCollider2D").Field("radius", &CircleCollider2D::radius).Base<Collider2D>();
}

}  // namespace engine
