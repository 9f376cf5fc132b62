#pragma once
// The pool of stroke polylines the drawing module draws with; at least MAX_POOLS are kept ready.
#include <string>
#include <vector>

#include "core/Singletons.h"

namespace engine {
class LineRenderer;
}

namespace Marrowick {

class LineRenderersPool : public Quillfen::Utilities::SingletonPersistent<LineRenderersPool> {
public:
    static constexpr int MAX_POOLS = 10;
    static constexpr const char* LINE_LAYER = "LineRender";
    static inline bool isDestroyed = false;

    std::vector<engine::LineRenderer*> pools;

    void Awake() override;
    void OnDestroy() override;

    engine::LineRenderer* GetNewLineRenderer();
    engine::LineRenderer* GetActice();
    int CountActive() const;
    int DeactiveLast();
    void DeactiveAll();
    std::vector<engine::LineRenderer*>& Pools() { return pools; }
};

}  // namespace Marrowick
