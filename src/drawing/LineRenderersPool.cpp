/*
 * Hands out line renderers from a list that is filled at wake-up and grows on demand. Whether a
 * line is in use is recorded only by its object's active flag. Taking the first inactive line and
 * releasing the last active one keeps the used lines together at the front, in the order they were
 * taken.
 */
#include "drawing/LineRenderersPool.h"

#include "engine/core/GameObject.h"
#include "engine/gfx/Renderers.h"
#include "engine/gfx/SortingLayer.h"

namespace Marrowick {

void LineRenderersPool::Awake() {
    SingletonPersistent<LineRenderersPool>::Awake();
    // A duplicate must leave the static flag alone and build no lines of its own; OnDestroy makes
    // the same check.
    if (IsDuplicate()) return;
    isDestroyed = false;
    pools.clear();
    for (int i = 0; i < MAX_POOLS; ++i) pools.push_back(GetNewLineRenderer());
}

void LineRenderersPool::OnDestroy() {
    if (!IsDuplicate()) isDestroyed = true;
}

engine::LineRenderer* LineRenderersPool::GetNewLineRenderer() {
    auto* go = engine::GameObject::Create("LineRendererObj", transform());
    auto* line = go->AddComponent<engine::LineRenderer>();
    // Drawn in the object's plane, no shadows or occlusion culling in this renderer.
    line->useWorldSpace = false;
    engine::SortingLayer::Add(LINE_LAYER);  // keeps the id when it exists
    line->SetSortingLayerName(LINE_LAYER);
    go->SetActive(false);
    return line;
}

engine::LineRenderer* LineRenderersPool::GetActice() {
    for (auto* line : pools)
        if (!line->gameObject()->activeSelf()) {
            line->gameObject()->SetActive(true);
            return line;
        }
    // All lines are in use, so the pool grows by one, and the new line stays pooled until
    // DeactiveAll trims the list.
    auto* line = GetNewLineRenderer();
    line->gameObject()->SetActive(true);
    pools.push_back(line);
    return line;
}

int LineRenderersPool::CountActive() const {
    // The index of the first inactive line equals the count only while active lines form an
    // unbroken run from the start.
    for (size_t i = 0; i < pools.size(); ++i)
        if (!pools[i]->gameObject()->activeSelf()) return static_cast<int>(i);
    return static_cast<int>(pools.size());
}

int LineRenderersPool::DeactiveLast() {
    if (isDestroyed) return -1;
    for (int i = static_cast<int>(pools.size()) - 1; i >= 0; --i) {
        auto* line = pools[static_cast<size_t>(i)];
        if (line->gameObject()->activeSelf()) {
            // Emptied before release so that the next user does not start with the old stroke's
            // points.
            line->SetPositionCount(0);
            line->gameObject()->SetActive(false);
            return i;
        }
    }
    return -1;
}

void LineRenderersPool::DeactiveAll() {
    if (isDestroyed) return;
    // Lines beyond MAX_POOLS are destroyed from the back: with 13 lines, the last 3 go and 10 are
    // kept for reuse.
    while (pools.size() > static_cast<size_t>(MAX_POOLS)) {
        engine::Object::Destroy(pools.back()->gameObject());
        pools.pop_back();
    }
    for (auto* line : pools) {
        line->SetPositionCount(0);
        line->gameObject()->SetActive(false);
    }
}

}  // namespace Marrowick
