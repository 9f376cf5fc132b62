/*
 * Implements the scene tree: activation, component ownership, lookup by name or tag, and edits of
 * parent links that can keep the world pose. A change is written to the objects' own fields first,
 * and the engine is told afterwards so it can wake, enable or disable components; while
 * constructing_ is set, those calls are held back. An object is active only when it and its
 * ancestors have activeSelf_ set, so edits compare that answer before and after. Transforms link
 * to each other by raw pointers while components_ owns them, so both ends of a link must change
 * together.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

#include "engine/core/CoreLog.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine {

// ---- Component / Behaviour ----

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

// The flag is stored even when the engine is not told, which happens with no current engine, a
// dead or detached component, or an object still being built.
void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    Engine* e = Engine::Current();
    if (!e || !IsAlive() || !gameObject() || gameObject()->constructing()) return;
    if (value) e->EnableComponent(this);
    else e->DisableComponent(this);
}

// Returns an empty handle when the routine is refused. The test looks at the object's state in the
// hierarchy, not at enabled_, so a disabled behaviour on an active object passes it.
RoutineHandle Behaviour::StartRoutine(Routine r) {
    Engine* e = Engine::Current();
    if (!e || e->tearingDown()) return {};
    if (!IsAlive() || !gameObject() || !gameObject()->activeInHierarchy()) {
        CoreError("Routine couldn't be started because the game object '" +
                  (gameObject() ? gameObject()->name() : std::string()) + "' is inactive");
        return {};
    }
    // Passing this as the owner is what lets StopAllRoutines find the routine again.
    return e->routines().Start(std::move(r), this);
}

void Behaviour::StopRoutine(RoutineHandle h) {
    if (Engine* e = Engine::Current()) e->routines().Stop(h);
}

void Behaviour::StopAllRoutines() {
    if (Engine* e = Engine::Current()) e->routines().StopOwner(this);
}

bool Behaviour::IsRoutineRunning(RoutineHandle h) const {
    Engine* e = Engine::Current();
    return e && e->routines().IsRunning(h);
}

// ---- GameObject ----

GameObject::GameObject() = default;
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Engine::Get().CreateGameObject(std::move(name), parent, nullptr);
}

GameObject* GameObject::parentObject() const {
    return transform_ && transform_->parent() ? transform_->parent()->gameObject() : nullptr;
}

// Walks up to the root on each call, so the cost grows with depth.
bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->parentObject())
        if (!g->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value || !IsAlive()) return;
    // Compared with the state after the write: under an inactive parent both are false, so only
    // the flag changes and the engine is not called.
    const bool was = activeInHierarchy();
    activeSelf_ = value;
    const bool now = activeInHierarchy();
    if (constructing_) return;
    Engine* e = Engine::Current();
    if (!e) return;
    if (!was && now) e->ActivateTree(this);
    else if (was && !now) e->DeactivateTree(this);
}

// On a dead object the component passed in is freed on return, because ownership was already
// handed over.
Component* GameObject::Attach(std::unique_ptr<Component> c) {
    if (!IsAlive()) return nullptr;
    Component* raw = c.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    Engine& e = Engine::Get();
    e.RegisterComponent(raw);
    // Waking comes last, so code it runs finds the component already owned, linked and registered.
    if (!constructing_ && activeInHierarchy()) e.WakeComponent(raw);
    return raw;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c) {
    if (!c) return nullptr;
    if (auto* t = dynamic_cast<Transform*>(c.get())) {
        // Ownership must leave c before the new unique_ptr takes the same object, or both would
        // delete it.
        c.release();
        return ReplaceTransform(std::unique_ptr<Transform>(t));
    }
    return Attach(std::move(c));
}

// Swaps the transform while keeping the local pose, parent, children and slot in components_.
Component* GameObject::ReplaceTransform(std::unique_ptr<Transform> t) {
    if (!IsAlive()) return nullptr;
    if (!transform_) {  // the first transform of a new object
        transform_ = t.get();
        return Attach(std::move(t));
    }
    Transform* old = transform_;
    Transform* nt = t.get();
    nt->localPosition_ = old->localPosition_;
    nt->localScale_ = old->localScale_;
    nt->localRotation_ = old->localRotation_;
    nt->parent_ = old->parent_;
    nt->children_ = std::move(old->children_);
    // A moved-from vector has unspecified contents, so it is cleared to make sure the old
    // transform holds no children.
    old->children_.clear();
    old->parent_ = nullptr;
    // Replacing in place keeps the sibling index.
    if (nt->parent_) std::replace(nt->parent_->children_.begin(), nt->parent_->children_.end(), old, nt);
    for (Transform* ch : nt->children_) ch->parent_ = nt;
    nt->gameObject_ = this;
    transform_ = nt;
    Engine& e = Engine::Get();
    auto it = std::find_if(components_.begin(), components_.end(), [old](auto& c) { return c.get() == old; });
    // Taken out of the slot first; assigning over it would free the old transform while it is
    // still needed below.
    std::unique_ptr<Component> oldOwned = std::move(*it);
    *it = std::move(t);
    e.RegisterComponent(nt);
    e.DestroyNow(static_cast<Component*>(oldOwned.get()));
    e.Bury(std::move(oldOwned));
    if (!constructing_ && activeInHierarchy()) e.WakeComponent(nt);
    return nt;
}

// Each object stores its own scene pointer, so the whole subtree has to be rewritten.
void GameObject::SetSceneRecursive(Scene* s) {
    scene_ = s;
    for (Transform* ch : transform_->children()) ch->gameObject()->SetSceneRecursive(s);
}

namespace {
// Empty pieces are dropped: "/A//B/" gives "A" and "B", and an empty path gives nothing. The views
// point into the caller's text and must not outlive it.
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}
}  // namespace

// A name containing a slash is resolved from root objects only, so "/A" finds a root named A while
// plain "A" matches at any depth.
GameObject* GameObject::Find(std::string_view nameOrPath) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    if (nameOrPath.find('/') != std::string_view::npos) {
        auto parts = SplitPath(nameOrPath);
        if (parts.empty()) return nullptr;
        for (GameObject* g : e->objects()) {
            if (g->parentObject() || g->name() != parts[0] || !g->IsAlive()) continue;
            Transform* t = g->transform();
            // When a step fails, t becomes null and the search goes on with the next root of the
            // same name.
            for (size_t i = 1; t && i < parts.size(); ++i) t = t->Find(parts[i]);
            if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
        return nullptr;
    }
    for (GameObject* g : e->objects())
        if (g->IsAlive() && g->name() == nameOrPath && g->activeInHierarchy()) return g;
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    for (GameObject* g : e->objects())
        if (g->IsAlive() && g->tag_ == tag && g->activeInHierarchy()) return g;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    if (Engine* e = Engine::Current())
        for (GameObject* g : e->objects())
            if (g->IsAlive() && g->tag_ == tag && g->activeInHierarchy()) out.push_back(g);
    return out;
}

// Builds a separate list, so a caller's loop is not disturbed when the engine's own list changes.
// Null entries are skipped.
std::vector<Component*> AllComponents() {
    Engine* e = Engine::Current();
    if (!e) return {};
    std::vector<Component*> out;
    out.reserve(e->components().size());
    for (Component* c : e->components())
        if (c && c->IsAlive()) out.push_back(c);
    return out;
}

// ---- Transform ----

Matrix4x4 Transform::localToWorldMatrix() const {
    // The parent's matrix stands on the left, so a point passes through the local matrix first and
    // then up through the ancestors.
    return parent_ ? parent_->localToWorldMatrix() * localMatrix() : localMatrix();
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vector3 world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

// Angles are simply added and not wrapped: a parent at 350 and a local 20 give 370.
float Transform::rotation() const { return parent_ ? parent_->rotation() + localRotation_ : localRotation_; }

void Transform::SetRotation(float worldDegrees) {
    SetLocalRotation(parent_ ? worldDegrees - parent_->rotation() : worldDegrees);
}

// Multiplies scales axis by axis and ignores rotation, so skew from a rotated child under an
// unevenly scaled parent is not represented.
Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    Vector3 p = parent_->lossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

// The walk starts at this, so a transform counts as its own child; SetParent relies on that to
// refuse itself as parent.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[static_cast<size_t>(i)];
}

// Takes the first living child with each name and never backtracks: if two children are named A
// and only the second holds B, "A/B" fails. Inactive children match too, and an empty path returns
// this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    for (auto part : SplitPath(path)) {
        const Transform* next = nullptr;
        for (Transform* ch : t->children_)
            if (ch->IsAlive() && ch->gameObject()->name() == part) {
                next = ch;
                break;
            }
        if (!next) return nullptr;
        t = next;
    }
    return const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    // Roots have no parent list, so their index comes from the scene; 0 also stands for no scene
    // or not listed.
    if (!gameObject() || !gameObject()->scene()) return 0;
    auto roots = gameObject()->scene()->GetRootGameObjects();
    auto it = std::find(roots.begin(), roots.end(), gameObject());
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;  // roots keep their creation order
    auto& v = parent_->children_;
    auto it = std::find(v.begin(), v.end(), this);
    if (it == v.end()) return;
    v.erase(it);
    // Clamped after the erase, so the index refers to the list without this child. Moving A to 2
    // in A, B, C leaves B, C and inserts at the end: B, C, A.
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
    Changed();
    parent_->Changed();
}

// The child count is one past the last valid index; the clamp in SetSiblingIndex brings it back.
void Transform::SetAsLastSibling() { SetSiblingIndex(parent_ ? parent_->childCount() : 0); }

namespace {
void NotifyParentChanged(Transform* t) {
    for (auto& c : t->gameObject()->components())
        if (c->IsAlive() && c->awoken()) c->OnTransformParentChanged();
    // Iterates over a copy, since a callback may reparent transforms and change the child list.
    for (Transform* ch : std::vector<Transform*>(t->children())) NotifyParentChanged(ch);
}
void NotifyChildrenChanged(Transform* t) {
    if (!t || !t->IsAlive()) return;
    for (auto& c : t->gameObject()->components())
        if (c->IsAlive() && c->awoken()) c->OnTransformChildrenChanged();
}
}  // namespace

// Links are changed first, then the pose, then callbacks run, and activation follows last. A new
// child goes to the end of the parent's list; with a null parent the object keeps its current
// scene.
void Transform::SetParent(Transform* p, bool worldPositionStays) {
    if (p == parent_ || !IsAlive()) return;
    // A loop in the parent chain would make the upward walks here run forever.
    if (p && p->IsChildOf(this)) {
        CoreError("SetParent would make '" + gameObject()->name() + "' a child of itself");
        return;
    }
    GameObject* go = gameObject();
    // The active state and world pose depend on the parent chain, so they are read before the
    // links change.
    const bool wasActive = go->activeInHierarchy();
    const Vector3 worldPos = position();
    const float worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    Transform* oldParent = parent_;
    if (oldParent) std::erase(oldParent->children_, this);
    parent_ = p;
    if (p) {
        p->children_.push_back(this);
        go->SetSceneRecursive(p->gameObject()->scene());
    }
    if (worldPositionStays) {
        if (p) {
            localPosition_ = p->InverseTransformPoint(worldPos);
            localRotation_ = worldRot - p->rotation();
            Vector3 ps = p->lossyScale();
            // A parent scale near zero cannot be divided out, so the world value is kept: 6 under
            // 2 gives 3, 6 under 0 stays 6.
            auto div = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
            localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        } else {
            localPosition_ = worldPos;
            localRotation_ = worldRot;
            localScale_ = worldScale;
        }
    }
    Changed();
    if (go->constructing()) return;
    NotifyParentChanged(this);
    NotifyChildrenChanged(oldParent);
    NotifyChildrenChanged(p);
    // Read after the callbacks, so any change they made to the active state counts.
    const bool nowActive = go->activeInHierarchy();
    Engine* e = Engine::Current();
    if (!e) return;
    if (!wasActive && nowActive) e->ActivateTree(go);
    else if (wasActive && !nowActive) e->DeactivateTree(go);
}

}  // namespace engine
