/*
 * Checks the callback lists that carry events between components, first alone and then inside the
 * scene's hub. An entry is an owner pointer plus either a method or a name, and the same pair is
 * needed to remove it again. Invoke calls the entries in the order they were added, working from
 * the list as it stood at the start.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "core/events/EventListener.h"

using AIGuessing::CallbackSet;
using AIGuessing::EventListener;

namespace {
// Writes each call as text, so one vector shows who was called, with what and in which order. The
// log pointer must be set before the first call.
struct Hearer {
    std::vector<std::string>* log = nullptr;
    std::string name;
    void Hear(std::string item, bool correct) { log->push_back(name + ":" + item + (correct ? "+" : "-")); }
    void Other(std::string item, bool) { log->push_back(name + " other:" + item); }
};
}  // namespace

TEST(EventListenerTest, AddAppendsRemoveTakesTheMostRecentEqualEntry) {
    std::vector<std::string> log;
    Hearer a{&log, "a"}, b{&log, "b"};
    CallbackSet<std::string, bool> set;
    set.Invoke("x", true);  // nobody listens: nothing happens
    set.Add(&a, &Hearer::Hear);
    set.Add(&b, &Hearer::Hear);
    set.Add(&a, &Hearer::Hear);  // twice: heard twice
    set.Add(&a, &Hearer::Other);
    set.Invoke("cup", false);
    EXPECT_EQ(log, (std::vector<std::string>{"a:cup-", "b:cup-", "a:cup-", "a other:cup"}));

    log.clear();
    set.Remove(&a, &Hearer::Hear);   // the later of a's two Hear entries
    set.Remove(&b, &Hearer::Other);  // not there: nothing
    set.Add(&b, &Hearer::Other);
    set.Invoke("hat", true);
    // Had the earlier entry been removed, "b:hat+" would come first.
    EXPECT_EQ(log, (std::vector<std::string>{"a:hat+", "b:hat+", "a other:hat", "b other:hat"}));
    EXPECT_EQ(set.Count(), 4u);
}

TEST(EventListenerTest, ADispatchKeepsCallingTheListItStartedWith) {
    std::vector<std::string> log;
    Hearer late{&log, "late"}, second{&log, "second"};
    CallbackSet<std::string, bool> set;
    // A lambda cannot be compared, so the name "first" stands in for the method when the entry is
    // removed below.
    set.Add(&log, "first", [&](std::string item, bool) {
        log.push_back("first:" + item);
        set.Remove(&second, &Hearer::Hear);  // taken out during the dispatch: still called this time
        set.Add(&late, &Hearer::Hear);       // added during it: called from the next one
    });
    set.Add(&second, &Hearer::Hear);
    set.Invoke("cup", false);
    // second is called although already removed, so a listener must stay alive until a running
    // dispatch ends.
    EXPECT_EQ(log, (std::vector<std::string>{"first:cup", "second:cup-"}));
    log.clear();
    set.Remove(&log, "first");
    set.Invoke("hat", false);
    EXPECT_EQ(log, (std::vector<std::string>{"late:hat-"}));
}

TEST(EventListenerTest, HubIsTheScenesSingleton) {
    engine::Engine e;
    // The hub needs a live engine, so the engine is created first.
    auto* hub = engine::GameObject::Create("Hub")->AddComponent<EventListener>();
    EXPECT_EQ(EventListener::Instance(), hub);
    std::vector<std::string> log;
    Hearer h{&log, "h"};
    hub->OnPredictionReturn.Add(&h, &Hearer::Hear);
    hub->DispatchPredictionReturn("clock", true);
    int images = 0;
    // Counts only null textures, which proves that the hub passes null on to its listeners.
    hub->StartGuessingEvent.Add(&h, "image", [&](engine::Texture2D* t) { images += t == nullptr; });
    hub->DispatchGuessingItem(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"h:clock+"}));
    EXPECT_EQ(images, 1);
}

TEST(EventListenerTest, AFailingCallbackIsLoggedAndTheOthersStillHear) {
    engine::LogCapture log;
    std::vector<std::string> heard;
    CallbackSet<std::string, bool> set;
    // The thrower is added first, so the second entry is reached only if the dispatch carries on
    // after an exception.
    set.Add(&heard, "thrower", [](std::string, bool) { throw std::runtime_error("no level table"); });
    set.Add(&heard, "second", [&](std::string item, bool) { heard.push_back(item); });
    set.Invoke("cup", false);
    EXPECT_EQ(heard, (std::vector<std::string>{"cup"}));
    EXPECT_TRUE(log.Contains("no level table"));
}
