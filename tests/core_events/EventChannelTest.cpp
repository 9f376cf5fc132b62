/*
 * Checks how event channels call their listeners: in what order, and what happens when listeners
 * are added, removed, disabled or left unwired. The fixture holds an engine, three channels and
 * one shared log. Add creates a listener, points it at a channel and registers it; a test then
 * raises the channel and compares the log, whose entries stand in call order. The during hook lets
 * a test change the registrations while a raise is still running.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/Channels.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace Marrowick;

namespace {

// A listener that records what it hears under a name and can act during a raise.
class Recorder : public IntEventListener {
public:
    std::string label;
    std::vector<std::string>* log = nullptr;
    // Runs after the log entry is written and before the base handler, so the log keeps the true
    // call order even when the hook changes the channel. Left empty, it is skipped.
    std::function<void()> during;
    void OnEventRaised(int value) override {
        log->push_back(label + ":" + std::to_string(value));
        if (during) during();
        IntEventListener::OnEventRaised(value);
    }
};

class EventChannelTest : public ::testing::Test {
protected:
    void SetUp() override { engine_ = std::make_unique<engine::Engine>(); }
    // Members are destroyed in reverse order of declaration, which would end the channels before
    // engine_. Resetting the engine here lets the listeners unregister while their channels still
    // exist.
    void TearDown() override { engine_.reset(); }

    Recorder* Add(const std::string& label, IntEvent* channel) {
        auto* r = engine::GameObject::Create(label)->AddComponent<Recorder>();
        r->label = label;
        r->log = &log_;
        r->Event = channel;
        // Event is assigned after AddComponent returns, so the registration is made explicitly.
        channel->RegisterListener(r);
        return r;
    }

    std::unique_ptr<engine::Engine> engine_;
    // Channels outlive the listeners, which unregister when the engine goes.
    IntEvent channel_, other_;
    BasicEvent basic_;
    std::vector<std::string> log_;
};

TEST_F(EventChannelTest, LastRegisteredHearsFirstAndDuplicatesAreIgnored) {
    auto* a = Add("A", &channel_);
    Add("B", &channel_);
    Add("C", &channel_);
    // A second registration neither adds an entry nor moves A to the end: the log would otherwise
    // hold four lines or begin with A:5.
    channel_.RegisterListener(a);
    channel_.Raise(5);
    EXPECT_EQ(log_, (std::vector<std::string>{"C:5", "B:5", "A:5"}));
}

TEST_F(EventChannelTest, ListenerAddedDuringARaiseWaitsForTheNextOne) {
    auto* a = Add("A", &channel_);
    Recorder* late = nullptr;
    a->during = [&] {
        // The guard adds Late once; without it the second raise would add another listener.
        if (!late) late = Add("Late", &channel_);
    };
    channel_.Raise(1);
    EXPECT_EQ(log_, (std::vector<std::string>{"A:1"}));
    log_.clear();
    channel_.Raise(2);
    EXPECT_EQ(log_, (std::vector<std::string>{"Late:2", "A:2"}));
}

TEST_F(EventChannelTest, SelfRemovalKeepsEarlierListenersAndRemovedOnesAreNotCalled) {
    Add("A", &channel_);
    Add("B", &channel_);
    auto* c = Add("C", &channel_);
    c->during = [&] { channel_.UnregisterListener(c); };
    channel_.Raise(1);
    EXPECT_EQ(log_, (std::vector<std::string>{"C:1", "B:1", "A:1"}));

    // A listener that removes the two others mid-raise: neither is called.
    log_.clear();
    auto* x = Add("X", &other_);
    auto* y = Add("Y", &other_);
    auto* z = Add("Z", &other_);
    z->during = [&] {
        other_.UnregisterListener(x);
        other_.UnregisterListener(y);
    };
    other_.Raise(3);
    EXPECT_EQ(log_, (std::vector<std::string>{"Z:3"}));
}

TEST_F(EventChannelTest, EachListenerIsCalledAtMostOncePerRaise) {
    // A listener removing others mid-raise: those still registered hear it once, in order.
    struct Case {
        const char* what;
        std::vector<int> removedByLast;  // indices into A, B, C, D
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"one below", {0}, {"D:1", "C:1", "B:1"}},
        {"the next one", {2}, {"D:1", "B:1", "A:1"}},
        {"two below", {0, 1}, {"D:1", "C:1"}},
        {"itself and one below", {3, 0}, {"D:1", "C:1", "B:1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IntEvent channel;
        std::vector<Recorder*> r;
        for (const char* n : {"A", "B", "C", "D"}) r.push_back(Add(n, &channel));
        // D registered last and is called first. Once it removes A, the others shift down to 0, 1
        // and 2: stepping from index 3 to 2 would meet D again, while the expected log goes on
        // with C.
        r[3]->during = [&] {
            for (int i : c.removedByLast) channel.UnregisterListener(r[static_cast<size_t>(i)]);
        };
        log_.clear();
        channel.Raise(1);
        EXPECT_EQ(log_, c.heard);
        // The channel ends with this iteration but the recorders live until TearDown. Clearing
        // Event keeps them from unregistering with a channel that is gone.
        for (auto* x : r) x->Event = nullptr;
    }
    // A basic channel behaves alike.
    int heardA = 0, heardB = 0;
    auto* owner = engine::GameObject::Create("Owner")->AddComponent<engine::Behaviour>();
    auto* a = ListenAtRunTime<BasicEventListener>(owner, &basic_, [&] { ++heardA; });
    BasicEventListener* b = nullptr;
    b = ListenAtRunTime<BasicEventListener>(owner, &basic_, [&] {
        ++heardB;
        basic_.UnregisterListener(a);
    });
    basic_.Raise();
    EXPECT_EQ(heardB, 1);
    EXPECT_EQ(heardA, 0) << "removed before its turn";
    (void)b;
}

TEST_F(EventChannelTest, EnableAndDisableRegisterOnce) {
    auto* r = engine::GameObject::Create("R")->AddComponent<Recorder>();
    r->label = "R";
    r->log = &log_;
    r->Event = &channel_;
    // Add is bypassed in this test, so the registration has to come from the enable toggles.
    r->SetEnabled(false);
    r->SetEnabled(true);
    r->SetEnabled(false);
    r->SetEnabled(true);
    EXPECT_EQ(channel_.eventListeners.size(), 1u);
    r->gameObject()->SetActive(false);
    EXPECT_TRUE(channel_.eventListeners.empty());
    channel_.Raise(9);
    EXPECT_TRUE(log_.empty());
}

TEST_F(EventChannelTest, RuntimeWiringHearsOncePerRaiseAndUnsetChannelsDoNothing) {
    auto* owner = engine::GameObject::Create("Owner")->AddComponent<engine::Behaviour>();
    int heard = 0;
    auto* listener = ListenAtRunTime<BasicEventListener>(owner, &basic_, [&] { ++heard; });
    basic_.Raise();
    basic_.Raise();
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(basic_.eventListeners.size(), 1u);
    listener->SetEnabled(false);
    // Off and on again must leave a single registration, so heard goes from 2 to 3 and not to 4.
    listener->SetEnabled(true);
    basic_.Raise();
    EXPECT_EQ(heard, 3);

    BasicEvent empty;
    empty.Raise();  // no listeners: nothing happens
    auto* d = engine::GameObject::Create("D")->AddComponent<BasicEventDispatcher>();
    // With no channel set the trigger leaves heard at 3; the next trigger, wired to basic_, makes
    // it 4.
    d->OnTriggerEvent();  // channel unset
    d->RaiseEvent = &basic_;
    d->OnTriggerEvent();
    EXPECT_EQ(heard, 4);
}

}  // namespace
