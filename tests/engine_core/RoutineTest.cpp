/*
 * Checks when routines, which are C++ coroutines, start, wait, resume and end within the engine's
 * frames, and that their coroutine frames are freed however they end. A routine runs at once to
 * its first wait; Step then resumes it between Update and LateUpdate, or after rendering for
 * EndOfFrame. Order is checked through a shared log, timing through the frame number a routine
 * writes out, and freeing through a guard object living in the coroutine frame. Routines write
 * through pointers to test locals, so those must outlive the running routine.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "CoreTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"

using namespace engine;
using Strings = std::vector<std::string>;

namespace {

// A global, because the host, the render hook and the free-standing coroutines all write to it;
// SetUp clears it.
Strings g_log;

// Logs its Update and LateUpdate so routine steps can be placed between them.
class Host : public Behaviour {
public:
    void Update() override { g_log.push_back("U"); }
    void LateUpdate() override { g_log.push_back("L"); }
};

// Counts destroyed frames: a routine holding one proves its frame was freed.
struct FrameGuard {
    int* count;
    explicit FrameGuard(int* c) : count(c) {}
    // Runs when the coroutine frame holding the guard is destroyed, whether the body ended, threw
    // or was stopped while waiting.
    ~FrameGuard() { ++*count; }
};

class Routines : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        go = GameObject::Create("Host");
        host = go->AddComponent<Host>();
        engine.hooks.render.Add([] { g_log.push_back("render"); });
    }

public:
    // Public because the stop functions further down reach host and go through a Routines
    // reference, which protected access would not allow from a derived test class.
    Engine engine;
    GameObject* go = nullptr;
    Host* host = nullptr;
};

Routine Steps() {
    g_log.push_back("r0");
    co_await NextFrame{};
    g_log.push_back("r1");
    co_await EndOfFrame{};
    g_log.push_back("eof");
    co_await NextFrame{};
    g_log.push_back("r2");
}

TEST_F(Routines, RunAtOnceThenBetweenUpdateAndLateUpdate) {
    // Start-up is done before the log is cleared, so the following frames show just the regular
    // calls.
    engine.Step(0.1f);  // Host starts
    g_log.clear();
    RoutineHandle h = host->StartRoutine(Steps());
    EXPECT_EQ(g_log, (Strings{"r0"})) << "runs to its first wait at once";
    engine.Step(0.1f);
    // r1 comes between U and L, and eof after the render hook. The wait begun at the end of this
    // frame resumes in the next one, so r2 is not here yet.
    EXPECT_EQ(g_log, (Strings{"r0", "U", "r1", "L", "render", "eof"}));
    g_log.clear();
    engine.Step(0.1f);
    EXPECT_EQ(g_log, (Strings{"U", "r2", "L", "render"}));
    EXPECT_FALSE(host->IsRoutineRunning(h));
    EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

// Frame (1-based, counted from the first Step) in which a routine resumed.
struct Case {
    const char* name;
    float dt;
    float timeScale;
    std::function<Routine(int*)> make;
    // -1 means that the routine is not expected to resume within the 20 steps the test allows.
    int expectedFrame;
};

Routine AwaitSeconds(int* frame, float s) {
    co_await WaitForSeconds{s};
    *frame = static_cast<int>(Time::frameCount());
}
Routine AwaitRealtime(int* frame, float s) {
    co_await WaitForSecondsRealtime{s};
    *frame = static_cast<int>(Time::frameCount());
}
Routine AwaitFrames(int* frame, int n) {
    // With n = 0 there is no wait, so the routine ends during StartRoutine; the handle test below
    // uses this.
    for (int i = 0; i < n; ++i) co_await NextFrame{};
    *frame = static_cast<int>(Time::frameCount());
}
Routine AwaitUntilFrame(int* frame, int target) {
    co_await WaitUntil([target] { return Time::frameCount() >= static_cast<uint64_t>(target); });
    *frame = static_cast<int>(Time::frameCount());
}
Routine AwaitWhileBefore(int* frame, int target) {
    co_await WaitWhile([target] { return Time::frameCount() < static_cast<uint64_t>(target); });
    *frame = static_cast<int>(Time::frameCount());
}

TEST_F(Routines, EachTimedWaitResumesInTheRightFrame) {
    // Scaled waits add up dt times the time scale: 0.25 x 0.5 = 0.125 per frame needs 8 frames for
    // 1 s, while the realtime wait adds the full 0.25 and needs 4. Ten steps of 0.1 must be enough
    // despite float rounding. At scale 0 the sum never grows.
    const Case cases[] = {
        {"next frame x3", 0.1f, 1, [](int* f) { return AwaitFrames(f, 3); }, 3},
        {"1 s at 0.25 s frames", 0.25f, 1, [](int* f) { return AwaitSeconds(f, 1); }, 4},
        {"1 s at 0.1 s frames", 0.1f, 1, [](int* f) { return AwaitSeconds(f, 1); }, 10},
        {"1 s at half speed", 0.25f, 0.5f, [](int* f) { return AwaitSeconds(f, 1); }, 8},
        {"realtime ignores the scale", 0.25f, 0.5f, [](int* f) { return AwaitRealtime(f, 1); }, 4},
        {"0 s still waits a frame", 0.25f, 1, [](int* f) { return AwaitSeconds(f, 0); }, 1},
        {"frozen time never ends a scaled wait", 0.25f, 0, [](int* f) { return AwaitSeconds(f, 0.5f); }, -1},
        {"wait until", 0.1f, 1, [](int* f) { return AwaitUntilFrame(f, 5); }, 5},
        {"wait while", 0.1f, 1, [](int* f) { return AwaitWhileBefore(f, 6); }, 6},
    };
    for (const Case& c : cases) {
        // A new engine for each case starts the frame count afresh, so the expected numbers count
        // from its first Step.
        Engine e;
        GameObject* g = GameObject::Create("G");
        auto* h = g->AddComponent<Host>();
        Time::SetTimeScale(c.timeScale);
        int frame = -1;
        h->StartRoutine(c.make(&frame));
        // Ends as soon as the routine has written its frame, or after 20 steps.
        for (int i = 0; i < 20 && frame < 0; ++i) e.Step(c.dt);
        EXPECT_EQ(frame, c.expectedFrame) << c.name;
    }
}

Routine AwaitTrueAlready(int* frame) {
    co_await WaitUntil([] { return true; });
    co_await WaitWhile([] { return false; });
    *frame = static_cast<int>(Time::frameCount());
}

TEST_F(Routines, SatisfiedConditionDoesNotSuspend) {
    int frame = -1;
    host->StartRoutine(AwaitTrueAlready(&frame));
    // Frame 0 means before any Step: conditions are tested before suspending, unlike
    // WaitForSeconds with 0, which costs a frame.
    EXPECT_EQ(frame, 0);
}

class ManualOp : public AsyncOperation {
public:
    // Lets the test complete the operation and move its progress by hand.
    void Finish() { Complete(); }
    void Progress(float p) { SetProgress(p); }
};

Routine AwaitOp(std::shared_ptr<ManualOp> op, int* frame) {
    co_await op;
    *frame = static_cast<int>(Time::frameCount());
}

TEST_F(Routines, AsyncOperationResumesInTheFrameItCompletes) {
    auto op = std::make_shared<ManualOp>();
    int frame = -1;
    bool callback = false;
    op->OnCompleted([&](AsyncOperation& o) { callback = o.isDone(); });
    // Platform events are handled before routines are resumed, so an operation finished there
    // wakes its waiter in the same frame 3.
    engine.hooks.platformEvents.Add([&] {
        if (Time::frameCount() == 3) op->Finish();
    });
    host->StartRoutine(AwaitOp(op, &frame));
    op->Progress(0.4f);
    EXPECT_FLOAT_EQ(op->progress(), 0.4f);
    for (int i = 0; i < 5; ++i) engine.Step(0.1f);
    EXPECT_EQ(frame, 3);
    EXPECT_TRUE(callback);
    // Completing raises the progress to 1, whatever was reported last.
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
}

Routine Child(int n) {
    for (int i = 0; i < n; ++i) {
        g_log.push_back("child" + std::to_string(i));
        co_await NextFrame{};
    }
    g_log.push_back("child end");
}
Routine Grandparent() {
    g_log.push_back("gp start");
    // The middle level is a lambda called on the spot. It captures nothing, so its coroutine
    // doesn't depend on the lambda object.
    co_await []() -> Routine {
        g_log.push_back("parent start");
        co_await Child(2);
        g_log.push_back("parent end");
    }();
    g_log.push_back("gp end");
}

TEST_F(Routines, NestedRoutinesRunInsideTheirCaller) {
    engine.Step(0.1f);
    g_log.clear();
    RoutineHandle h = host->StartRoutine(Grandparent());
    // Starting runs down through the three levels to the first wait, in Child.
    EXPECT_EQ(g_log, (Strings{"gp start", "parent start", "child0"}));
    g_log.clear();
    engine.Step(0.1f);
    EXPECT_EQ(g_log, (Strings{"U", "child1", "L", "render"}));
    g_log.clear();
    engine.Step(0.1f);
    EXPECT_EQ(g_log, (Strings{"U", "child end", "parent end", "gp end", "L", "render"}))
        << "callers go on in the frame their callee ends";
    EXPECT_FALSE(host->IsRoutineRunning(h));
}

Routine Waiter(RoutineHandle other, int* frame) {
    co_await other;
    *frame = static_cast<int>(Time::frameCount());
}

TEST_F(Routines, AwaitingAHandleWaitsForThatRoutine) {
    int unused = 0, unusedToo = 0;
    RoutineHandle a = host->StartRoutine(AwaitFrames(&unusedToo, 0));  // ends at once
    RoutineHandle b = host->StartRoutine(AwaitFrames(&unused, 2));
    int fa = -1, fb = -1;
    // The first routine has already ended, so awaiting its handle doesn't suspend and fa is 0. The
    // second ends in frame 2, and its waiter goes on in that same frame.
    host->StartRoutine(Waiter(a, &fa));
    host->StartRoutine(Waiter(b, &fb));
    EXPECT_EQ(fa, 0);
    for (int i = 0; i < 4; ++i) engine.Step(0.1f);
    EXPECT_EQ(fb, 2);
}

Routine Guarded(int* destroyed, int* resumed) {
    FrameGuard g(destroyed);
    // Never ends by itself, so the guard can count only when the routine is stopped or its owner
    // goes away.
    for (;;) {
        co_await NextFrame{};
        ++*resumed;
    }
}
Routine GuardedNested(int* destroyed, int* resumed) {
    // Together with the guard in the nested call, stopping this routine must count 2: one for the
    // outer frame and one for the inner.
    FrameGuard g(destroyed);
    co_await Guarded(destroyed, resumed);
}

TEST_F(Routines, StoppedRoutinesFreeTheirFrames) {
    struct Stopper {
        const char* name;
        std::function<void(Routines&, RoutineHandle)> stop;
        int framesFreed;
    };
    const Stopper stoppers[] = {
        {"StopRoutine", [](Routines& t, RoutineHandle h) { t.host->StopRoutine(h); }, 2},
        {"StopAllRoutines", [](Routines& t, RoutineHandle) { t.host->StopAllRoutines(); }, 2},
        {"object deactivated", [](Routines& t, RoutineHandle) { t.go->SetActive(false); }, 2},
        {"owner destroyed", [](Routines& t, RoutineHandle) { Object::Destroy(t.host); }, 2},
    };
    for (const Stopper& s : stoppers) {
        int destroyed = 0, resumed = 0;
        // Undoes what the previous stopper did: the object may be inactive or the host destroyed.
        go->SetActive(true);
        if (!IsAlive(host)) host = go->AddComponent<Host>();
        RoutineHandle h = host->StartRoutine(GuardedNested(&destroyed, &resumed));
        engine.Step(0.1f);
        EXPECT_EQ(resumed, 1) << s.name;
        s.stop(*this, h);
        // Destroying the owner takes effect at the end of a frame, so the routine may run once
        // more; this is why up to 2 resumes are accepted below.
        engine.Step(0.1f);
        engine.Step(0.1f);
        EXPECT_EQ(destroyed, s.framesFreed) << s.name;
        EXPECT_LE(resumed, 2) << s.name;
        EXPECT_FALSE(engine.routines().IsRunning(h)) << s.name;
    }
}

TEST_F(Routines, DisablingTheBehaviourKeepsItsRoutinesRunning) {
    int destroyed = 0, resumed = 0;
    host->StartRoutine(Guarded(&destroyed, &resumed));
    // Disabling stops the host's updates but not its routines, unlike deactivating the object.
    host->SetEnabled(false);
    engine.Step(0.1f);
    engine.Step(0.1f);
    EXPECT_EQ(resumed, 2);
    EXPECT_EQ(destroyed, 0);
    host->StopAllRoutines();  // before the counters above go out of scope
    EXPECT_EQ(destroyed, 1);
}

Routine StopsItself(Behaviour* b, RoutineHandle* self, int* after) {
    co_await NextFrame{};
    // The handle is read through a pointer after the first wait, because it is assigned only once
    // StartRoutine has returned.
    b->StopRoutine(*self);
    ++*after;  // runs to the next wait, then the frame goes
    co_await NextFrame{};
    ++*after;
}

TEST_F(Routines, RoutineCanStopItself) {
    RoutineHandle self;
    int after = 0;
    self = host->StartRoutine(StopsItself(host, &self, &after));
    for (int i = 0; i < 3; ++i) engine.Step(0.1f);
    // The first increment happens; the second lies behind a wait that is never resumed.
    EXPECT_EQ(after, 1);
    EXPECT_FALSE(host->IsRoutineRunning(self));
}

Routine Throws(int* destroyed) {
    FrameGuard g(destroyed);
    co_await NextFrame{};
    throw std::runtime_error("routine boom");
}

TEST_F(Routines, ExceptionEndsTheRoutineWithALogLine) {
    coretest::LogCapture log;
    int destroyed = 0;
    RoutineHandle h = host->StartRoutine(Throws(&destroyed));
    // The exception must not leave Step; it ends the routine, frees its frame and is logged.
    engine.Step(0.1f);
    EXPECT_TRUE(log.Contains("routine boom"));
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(host->IsRoutineRunning(h));
}

TEST_F(Routines, StartingOnAnInactiveObjectFails) {
    coretest::LogCapture log;
    go->SetActive(false);
    int destroyed = 0, resumed = 0;
    RoutineHandle h = host->StartRoutine(Guarded(&destroyed, &resumed));
    EXPECT_FALSE(h);
    EXPECT_TRUE(log.Contains("inactive"));
    EXPECT_EQ(destroyed, 0) << "never started, so the guard was never built";
}

TEST(RoutineTeardown, EngineTeardownFreesSuspendedFrames) {
    // Declared outside the block, because the guards write to the counter while the engine is
    // being destroyed.
    int destroyed = 0, resumed = 0;
    {
        Engine local;  // becomes current for this block
        GameObject* g = GameObject::Create("G");
        g->AddComponent<Host>()->StartRoutine(GuardedNested(&destroyed, &resumed));
        // This routine belongs to the engine itself and not to a behaviour, so teardown has to
        // free both kinds.
        local.StartRoutine(Guarded(&destroyed, &resumed));
        local.Step(0.1f);
    }
    // Two frames from the nested routine and one from the engine's own.
    EXPECT_EQ(destroyed, 3);
}

}  // namespace
