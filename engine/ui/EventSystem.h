#pragma once
// Pointer events: each frame the event system raycasts every touch against the
// UI (top-most graphic first) and then against 2D colliders in the world, and
// delivers pointer down, up, click, enter, exit and drag to the first object up
// the hit's hierarchy that handles them.
#include <functional>
#include <map>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"

namespace engine {

class GameObject;

// Pointer data outlives frames, so every object in it is a weak reference: it reads as
// null once its object is destroyed.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Vector3 worldPosition;  // canvas space for UI hits, world space for colliders
    Vector2 screenPosition;
    bool isUI = false;
    bool isValid() const { return gameObject != nullptr; }
};

class BaseEventData {
public:
    virtual ~BaseEventData() = default;
    bool used = false;
    void Use() { used = true; }
};

class PointerEventData : public BaseEventData {
public:
    int pointerId = 0;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    float pressure = 1;
    float maximumPressure = 1;
    TouchType touchType = TouchType::Direct;
    int clickCount = 0;
    bool dragging = false;
    bool eligibleForClick = false;
    bool useDragThreshold = true;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;
    Ref<GameObject> pointerDrag;
    Ref<GameObject> rawPointerPress;
    std::vector<Ref<GameObject>> hovered;
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData&) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData&) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData&) = 0;
};
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData&) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData&) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData&) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData&) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData&) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData&) = 0;
};

// 2D colliders: what world raycasts hit.
class Collider2D : public Behaviour {
public:
    Vector2 offset;
    virtual bool OverlapPoint(Vector2 world) const = 0;
};

class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1, 1};
    bool OverlapPoint(Vector2 world) const override;
};

class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;
    bool OverlapPoint(Vector2 world) const override;
};

// Turns screen points into world points for collider raycasts (a world camera
// registers one; the lowest `order` is tried first... the highest is in front).
struct WorldRaycaster {
    int order = 0;
    uint32_t layerMask = 0xFFFFFFFFu;
    std::function<bool(Vector2 screen, Vector3& world)> screenToWorld;
};

// Wires template callbacks to pointer events of its object.
class EventTrigger : public Behaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    CallbackList<BaseEventData*> PointerDown, PointerUp, PointerClick, PointerEnter, PointerExit, BeginDrag, Drag,
        EndDrag;
    void OnPointerDown(PointerEventData& e) override { PointerDown.Invoke(&e); }
    void OnPointerUp(PointerEventData& e) override { PointerUp.Invoke(&e); }
    void OnPointerClick(PointerEventData& e) override { PointerClick.Invoke(&e); }
    void OnPointerEnter(PointerEventData& e) override { PointerEnter.Invoke(&e); }
    void OnPointerExit(PointerEventData& e) override { PointerExit.Invoke(&e); }
    void OnBeginDrag(PointerEventData& e) override { BeginDrag.Invoke(&e); }
    void OnDrag(PointerEventData& e) override { Drag.Invoke(&e); }
    void OnEndDrag(PointerEventData& e) override { EndDrag.Invoke(&e); }
};

class EventSystem : public Behaviour {
public:
    float pixelDragThreshold = 5;

    static EventSystem* current();

    // Every hit under a screen point, front first: UI, then colliders.
    std::vector<RaycastResult> RaycastAll(Vector2 screen) const;
    // Whether the pointer's current raycast is over a UI object.
    bool IsPointerOverUIObject(int pointerId) const;
    // Whether the pointer's current raycast is over any object.
    bool IsPointerOverGameObject(int pointerId) const;
    const PointerEventData* GetPointer(int pointerId) const;

    // World raycasters (cameras register themselves); returns an id.
    static int AddWorldRaycaster(WorldRaycaster r);
    static void RemoveWorldRaycaster(int id);

    // Processes this frame's touches (Update calls it).
    void Process();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override { Process(); }

private:
    void ProcessPress(PointerEventData& p, const Touch& t);
    void ProcessMove(PointerEventData& p);
    void ProcessRelease(PointerEventData& p);
    void HandleEnterExit(PointerEventData& p, GameObject* target);
    std::map<int, PointerEventData> pointers_;
};

// Sends an event to the first object from go up its parents that handles it;
// returns that object (null when none).
template <class Handler>
GameObject* ExecuteHierarchy(GameObject* go, PointerEventData& data, void (Handler::*fn)(PointerEventData&));
GameObject* GetEventHandlerDown(GameObject* go);
GameObject* GetEventHandlerClick(GameObject* go);
GameObject* GetEventHandlerDrag(GameObject* go);

void RegisterEventSystemComponents();

}  // namespace engine
