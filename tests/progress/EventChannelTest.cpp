#include <gtest/gtest.h>

#include "ProgressFixture.h"

namespace Marrowick {
namespace {
using testsupport::BasicProbe;
using testsupport::Recorder;

TEST(EventChannelTest, LastRegisteredHearsFirstAndNobodyTwice) {
    BasicEvent channel;
    Recorder rec;
    BasicProbe a, b, c;
    a.name = "A", b.name = "B", c.name = "C";
    a.recorder = b.recorder = c.recorder = &rec;
    channel.Raise();  // no listeners: nothing happens
    channel.RegisterListener(&a);
    channel.RegisterListener(&b);
    channel.RegisterListener(&c);
    channel.RegisterListener(&a);
    channel.Raise();
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"C", "B", "A"}));
    channel.UnregisterListener(&b);
    channel.UnregisterListener(&b);
    rec.calls.clear();
    channel.Raise();
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"C", "A"}));
}

TEST(EventChannelTest, ChangesDuringARaise) {
    BasicEvent channel;
    Recorder rec;
    BasicProbe a, b, c, late;
    a.name = "A", b.name = "B", c.name = "C", late.name = "late";
    a.recorder = b.recorder = c.recorder = late.recorder = &rec;
    channel.RegisterListener(&a);
    channel.RegisterListener(&b);
    channel.RegisterListener(&c);
    // C registers a listener and B removes itself: the earlier ones are still notified,
    // the new one only from the next raise.
    c.onRaise = [&] { channel.RegisterListener(&late); };
    b.onRaise = [&] { channel.UnregisterListener(&b); };
    channel.Raise();
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"C", "B", "A"}));
    c.onRaise = nullptr;
    rec.calls.clear();
    channel.Raise();
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"late", "C", "A"}));

    // Removing listeners not yet reached ends the raise at the first index past the list.
    channel.UnregisterListener(&late);
    rec.calls.clear();
    c.onRaise = [&] { channel.UnregisterListener(&a); channel.UnregisterListener(&c); };
    channel.Raise();
    EXPECT_EQ(rec.calls, std::vector<std::string>{"C"});
}

TEST(EventChannelTest, IntPayloadReachesEveryListener) {
    IntEvent channel;
    testsupport::IntProbe x, y;
    channel.RegisterListener(&x);
    channel.RegisterListener(&y);
    channel.Raise(-7);
    EXPECT_EQ(x.values, std::vector<int>{-7});
    EXPECT_EQ(y.values, std::vector<int>{-7});
}

}  // namespace
}  // namespace Marrowick
