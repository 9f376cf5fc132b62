/*
 * Checks a pool that hands out line renderers and takes them back. The fixture builds a fresh
 * engine and one pool component for each test; the tests take lines with GetActice, return them
 * with DeactiveLast or DeactiveAll, and then read the list, the active count and the lines
 * themselves. The rule behind them is that active lines sit at the front of the list, so the index
 * of the last active one also tells where the next take lands. The final test sets the class-wide
 * destroyed flag and shows that both return calls then do nothing.
 */
#include <gtest/gtest.h>

#include "drawing/LineRenderersPool.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Renderers.h"

using namespace Marrowick;

namespace {
class LineRenderersPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The engine is created before the object, so the pool component starts its life inside a
        // running engine.
        engine_ = std::make_unique<engine::Engine>();
        pool = engine::GameObject::Create("Pool")->AddComponent<LineRenderersPool>();
    }
    void TearDown() override { engine_.reset(); }
    std::unique_ptr<engine::Engine> engine_;
    LineRenderersPool* pool = nullptr;
};
}  // namespace

TEST_F(LineRenderersPoolTest, StartsWithTenInactiveLinesOnTheLineLayer) {
    ASSERT_EQ(pool->Pools().size(), 10u);
    EXPECT_EQ(pool->CountActive(), 0);
    for (auto* line : pool->Pools()) {
        EXPECT_FALSE(line->gameObject()->activeSelf());
        EXPECT_EQ(line->gameObject()->name(), "LineRendererObj");
        EXPECT_EQ(line->sortingLayerName(), "LineRender");
        EXPECT_EQ(line->transform()->parent(), pool->transform());
    }
    EXPECT_EQ(LineRenderersPool::Instance(), pool);
}

TEST_F(LineRenderersPoolTest, ActivesFormAPrefixAndTheLastIsTakenBackFirst) {
    EXPECT_EQ(pool->DeactiveLast(), -1) << "none active";
    // Four takes fill indices 0 to 3, so the last active line is the one at index 3.
    for (int i = 0; i < 4; ++i) pool->GetActice()->SetPositions({{0, 0, 0}, {1, 1, 0}});
    EXPECT_EQ(pool->CountActive(), 4);
    auto* third = pool->Pools()[3];
    EXPECT_EQ(pool->DeactiveLast(), 3);
    EXPECT_FALSE(third->gameObject()->activeSelf());
    EXPECT_EQ(third->positionCount(), 0);
    EXPECT_EQ(pool->CountActive(), 3);
    // With indices 0 to 2 still active, the first inactive line is index 3 again.
    EXPECT_EQ(pool->GetActice(), third) << "the first inactive one is reused";
}

TEST_F(LineRenderersPoolTest, GrowsWhenAllAreActiveAndDeactiveAllTrimsBackToTen) {
    // Ten takes use up the initial lines and the other four each add one, giving 14.
    for (int i = 0; i < 14; ++i) pool->GetActice()->SetPositions({{0, 0, 0}, {2, 0, 0}});
    ASSERT_EQ(pool->Pools().size(), 14u);
    EXPECT_EQ(pool->CountActive(), 14);
    pool->DeactiveAll();
    ASSERT_EQ(pool->Pools().size(), 10u);
    for (auto* line : pool->Pools()) {
        EXPECT_FALSE(line->gameObject()->activeSelf());
        EXPECT_EQ(line->positionCount(), 0);
    }
}

TEST_F(LineRenderersPoolTest, AfterThePoolIsDestroyedNothingIsTakenBack) {
    pool->GetActice();
    engine::Object::Destroy(pool->gameObject());
    // The flag is read after one step, by which time a destroy that waits for the frame to end has
    // been carried out.
    engine_->Step(0.016f);
    EXPECT_TRUE(LineRenderersPool::isDestroyed);
    // A pool object still reached after the class-wide flag is set, holding active lines of
    // its own: neither call may touch them.
    LineRenderersPool stale;
    // Two lines above the limit, so a trim by DeactiveAll would show in the size.
    for (int i = 0; i < LineRenderersPool::MAX_POOLS + 2; ++i)
        stale.pools.push_back(engine::GameObject::Create("Line")->AddComponent<engine::LineRenderer>());
    // Two positions give the last check something that a clearing call would have wiped.
    stale.pools[0]->SetPositions({{0, 0, 0}, {1, 0, 0}});
    EXPECT_EQ(stale.DeactiveLast(), -1);
    stale.DeactiveAll();
    EXPECT_EQ(stale.pools.size(), static_cast<size_t>(LineRenderersPool::MAX_POOLS + 2)) << "nothing destroyed";
    for (auto* line : stale.pools) EXPECT_TRUE(line->gameObject()->activeSelf());
    EXPECT_EQ(stale.pools[0]->positionCount(), 2);
}
