// Push registration and messages (a scripted push service, then the back end's relay with its
// stand-in of the service), and the local notification times.
#include "CloudFixture.h"

#include "engine/platform/MainThreadQueue.h"
#include "progress/LocalClock.h"
#include "sdk/services/notify/SystemNotifier.h"
#include "sdk/services/push/FakePushMessaging.h"
#include "sdk/services/push/PushRelayClient.h"
#include "services/FireBaseMgr.h"
#include "progress/LocalPNMgr.h"

namespace cloudtest {
namespace {

using Marrowick::FireBaseMgr;
using Quillfen::Push::FakePushMessaging;

// Keeps the bodies in the order they were raised, empty ones included, so tests can check both the
// count and the content.
struct BodyProbe : Marrowick::GameEventListenerBase<std::string> {
    std::vector<std::string> bodies;
    void OnEventRaised(std::string body) override { bodies.push_back(std::move(body)); }
};

// Adds the push component and a listener for its messages to the cloud fixture. No messaging
// service is installed here: each test sets its own before it calls OnInitializeFireBaseMessenger.
class PushTest : public CloudTest {
protected:
    void SetUp() override {
        CloudTest::SetUp();
        // The queue is shared by the whole process, so work left by an earlier test could
        // otherwise run against objects that no longer exist.
        engine::MainThreadQueue::Clear();
        auto* go = engine::GameObject::Create("Push");
        push_ = go->AddComponent<FireBaseMgr>();
        notify_.reset(new Marrowick::StringEvent());
        probe_ = go->AddComponent<BodyProbe>();
        notify_->RegisterListener(probe_);
        push_->MessageNotifyEvent = notify_.get();
    }
    void TearDown() override {
        // The service is removed and its queued work dropped while the push component still
        // exists. The base class then destroys the engine that owns the component.
        Quillfen::Push::SetMessaging(nullptr);
        engine::MainThreadQueue::Clear();
        CloudTest::TearDown();
    }
    // Frames with the main-thread queue drained, until pred holds.
    bool Until(const std::function<bool()>& pred, double seconds = 10) {
        return RunUntil(
            [&] {
                // The queue is drained here, once per check, so callbacks posted to the main
                // thread run before the condition is looked at.
                engine::MainThreadQueue::Drain();
                // Waiting for the registration to end as well means that the server's row can be
                // read as soon as this returns true.
                return pred() && !push_->IsRegistering();
            },
            seconds);
    }
    // Reads the server's storage directly, so it shows what really arrived and not what the client
    // believes it sent.
    std::string TokenOf(const std::string& qfUid) {
        auto r = server_->Storage().PushOf(App(), qfUid);
        return r ? r->token : "<none>";
    }

    FireBaseMgr* push_ = nullptr;
    std::unique_ptr<Marrowick::StringEvent> notify_;
    BodyProbe* probe_ = nullptr;
};

TEST_F(PushTest, RegistersWhenBothAreKnownAndAgainWhenEitherChanges) {
    auto fake = std::make_shared<FakePushMessaging>();
    Quillfen::Push::SetMessaging(fake);
    engine::LogCapture log;
    // Not started (no gift yet): a QFUID alone registers nothing.
    push_->SetupInfo(&info_, "q1");
    // A few frames in which an unwanted start would show up in the count of dependency checks.
    Frames(3);
    EXPECT_EQ(fake->dependencyChecks, 0);

    // The second call must change nothing: after both, the dependencies have been checked once.
    push_->OnInitializeFireBaseMessenger();
    push_->OnInitializeFireBaseMessenger();
    // The token callback is set once the component has subscribed. Before that the fake has nobody
    // to hand a token to.
    ASSERT_TRUE(Until([&] { return static_cast<bool>(fake->onToken); }));
    EXPECT_EQ(fake->dependencyChecks, 1);

    struct Step {
        const char* what;
        std::function<void()> act;
        std::string qfUid, token;  // what the server holds for qfUid afterwards
        size_t registrations;      // "push registered" lines so far
    };
    // The rows build on each other and cannot be reordered. The running total goes 1, 2, 2, 2, 3:
    // a repeated t2 and an empty QFUID add nothing, while q2 registers again with the unchanged
    // token t2.
    const Step steps[] = {
        {"a late token", [&] { fake->IssueToken("t1"); }, "q1", "t1", 1},
        {"a new token", [&] { fake->IssueToken("t2"); }, "q1", "t2", 2},
        {"the same token again", [&] { fake->IssueToken("t2"); }, "q1", "t2", 2},
        {"an empty QFUID keeps the last", [&] { push_->SetupInfo(&info_, ""); }, "q1", "t2", 2},
        {"a new QFUID", [&] { push_->SetupInfo(&info_, "q2"); }, "q2", "t2", 3},
    };
    for (const Step& s : steps) {
        s.act();
        ASSERT_TRUE(Until([&] { return log.Count("push registered") >= s.registrations; })) << s.what;
        // In the rows where the total does not rise, the wait above is over at once. These frames
        // are what let a surplus registration appear before the exact comparison below.
        Frames(3);
        EXPECT_EQ(TokenOf(s.qfUid), s.token) << s.what;
        EXPECT_EQ(log.Count("push registered"), s.registrations) << s.what;
    }
}

TEST_F(PushTest, AnEmptyQfuidAtTheStartRegistersNothingUntilOneComes) {
    auto fake = std::make_shared<FakePushMessaging>();
    Quillfen::Push::SetMessaging(fake);
    push_->SetupInfo(&info_, "");
    push_->OnInitializeFireBaseMessenger();
    ASSERT_TRUE(Until([&] { return static_cast<bool>(fake->onToken); }));
    fake->IssueToken("t1");
    ASSERT_TRUE(Until([&] { return push_->token == "t1"; }));
    // The token is known by now but the QFUID is not, so these frames would reveal a registration
    // made with half of the data.
    Frames(5);
    EXPECT_TRUE(push_->RegisteredToken().empty());
    // The token has to be remembered from before: no second one is issued, yet the server must end
    // up with t1 under q9.
    push_->SetupInfo(&info_, "q9");  // the identity request of a focus gain answered
    ASSERT_TRUE(Until([&] { return !push_->RegisteredToken().empty(); }));
    EXPECT_EQ(TokenOf("q9"), "t1");
}

TEST_F(PushTest, MessagesRaiseTheirBodyAndADataOnlyMessageRaisesAnEmptyOne) {
    auto fake = std::make_shared<FakePushMessaging>();
    Quillfen::Push::SetMessaging(fake);
    push_->OnInitializeFireBaseMessenger();
    ASSERT_TRUE(Until([&] { return static_cast<bool>(fake->onMessage); }));
    fake->Deliver({Quillfen::Push::Notification{"Marrowick", "Ada sent you a gift!"}, {}});
    // Without a notification part there is no text to pass on, but the event is still raised, with
    // an empty string. Listeners therefore cannot take a non-empty body for granted.
    fake->Deliver({std::nullopt, {{"messageType", "gift"}}});
    ASSERT_TRUE(Until([&] { return probe_->bodies.size() == 2; }));
    EXPECT_EQ(probe_->bodies, (std::vector<std::string>{"Ada sent you a gift!", ""}));
}

TEST_F(PushTest, UnavailableDependenciesAreLoggedAndNothingSubscribes) {
    auto fake = std::make_shared<FakePushMessaging>();
    fake->status = Quillfen::Push::DependencyStatus::Unavailable;
    Quillfen::Push::SetMessaging(fake);
    engine::LogCapture log;
    push_->OnInitializeFireBaseMessenger();
    // The log line is the signal that the check has finished. Looking at the callbacks earlier
    // would pass simply because nothing had run yet.
    ASSERT_TRUE(Until([&] { return log.Contains("Could not resolve all Firebase dependencies: 1"); }));
    EXPECT_FALSE(fake->onToken);
    EXPECT_FALSE(fake->onMessage);
}

// The relay: a gift sent to B reaches B's registered token, also when the token came late and
// when the service replaced it.
TEST_F(PushTest, AGiftSentToAPlayerReachesTheirDeviceThroughTheRelay) {
    // The first two registrations are answered with 503, so a token is held only if the client
    // keeps trying. The wait for it below is longer than the others for that reason.
    Fault("push/token", 503, R"({"message":"not yet"})", 0, 2);
    Quillfen::Push::SetMessaging(std::make_shared<Quillfen::Push::PushRelayClient>(server_->Base(), 0.1));
    // B's device: logged in as fb-B (its cloud-save fetch links the device to the account).
    // Logged in on this device before: no new identity request changes the QFUID meanwhile.
    Quillfen::Utilities::OfflineData::SetString("FBUID", "fb-B");
    SetUser("fb-B");
    sync_->OnFacebookLogin();
    ASSERT_TRUE(Settle());
    // Read after the login has settled. A gift is addressed to a Facebook id, and the server finds
    // the push token through the device that the login linked to that id, so the token must be
    // registered under this same QFUID.
    push_->SetupInfo(&info_, Quillfen::SDK::DeviceInfo::Instance().QFUID());
    push_->OnInitializeFireBaseMessenger();
    ASSERT_TRUE(Until([&] { return !push_->RegisteredToken().empty(); }, 15));
    const std::string first = push_->RegisteredToken();

    // The recipients are one comma-separated string. No device in this test belongs to fb-C, so
    // each send should raise one body here.
    auto send = [&](const std::string& text) {
        nlohmann::json m = {{"bundleId", App()}, {"fromFacebookId", "fb-A"}, {"toFacebookId", "fb-B,fb-C"},
                            {"message", "1"},    {"messageType", "gift"},    {"text", text}};
        ASSERT_TRUE(server_->PostJson("/player/messages/send", m).is_object());
    };
    send("fb-A sent you a gift!");
    ASSERT_TRUE(Until([&] { return probe_->bodies.size() == 1; }, 10));
    EXPECT_EQ(probe_->bodies[0], "fb-A sent you a gift!");

    // The service forgets the token: a new one is issued, registered, and the next gift uses it.
    ASSERT_TRUE(server_->PostJson("/test/hooks", {{"dropPushTokens", true}}).is_object());
    // Both conditions are needed: the registered token may be empty for a while between the old
    // one and its replacement, and that would already differ from the first.
    ASSERT_TRUE(Until([&] { return push_->RegisteredToken() != first && !push_->RegisteredToken().empty(); }, 10));
    send("another gift");
    ASSERT_TRUE(Until([&] { return probe_->bodies.size() == 2; }, 10));
    EXPECT_EQ(probe_->bodies[1], "another gift");
    // The wait above ends at the second body, so a duplicate could still be on its way. These
    // frames give it time to arrive before the count is checked again.
    Frames(10);
    EXPECT_EQ(probe_->bodies.size(), 2u) << "a notice came twice";
}

// Replaces the system's notifier with one that records what is scheduled, so the times can be read
// back through Pending without waiting for them.
class LocalNotificationsTest : public CloudTest {
protected:
    void SetUp() override {
        CloudTest::SetUp();
        notifier_ = std::make_shared<Quillfen::Notify::LogNotifier>();
        Quillfen::Notify::SetNotifier(notifier_);
        auto* go = engine::GameObject::Create("Notifications");
        mgr_ = go->AddComponent<Marrowick::LocalPNMgr>();
        mgr_->gameData = save_.get();
        full_.reset(new Marrowick::LocalNotificationQF());
        full_->AlertTitleID = "PN_FULL_HEARTS_TITLE";
        mgr_->FullHeartsPN = full_.get();
    }
    void TearDown() override {
        // Taken out before the base class ends the engine, so the next test does not inherit this
        // notifier.
        Quillfen::Notify::SetNotifier(nullptr);
        CloudTest::TearDown();
    }
    std::shared_ptr<Quillfen::Notify::LogNotifier> notifier_;
    Marrowick::LocalPNMgr* mgr_ = nullptr;
    std::unique_ptr<Marrowick::LocalNotificationQF> full_;
};

TEST_F(LocalNotificationsTest, TheHeartsFullTimeIsNeverInThePast) {
    struct Case {
        const char* what;
        int maxHearts, extraCap, refill, hearts;
        std::string countDown;
        std::string expected;  // "" when nothing is scheduled
    };
    // The cap is the sum of the first two numbers: 5 and 0 make 5 in the first row, 5 and 5 make
    // 10 in the second. With 9 hearts the second row is past MaxHearts yet still below the cap, so
    // it is scheduled, while 10 and 14 are not.
    const Case cases[] = {
        {"2 of 5, refill 600 s", 5, 0, 600, 2, "12/23/2026 12:00:00", "12/23/2026 12:50:00"},
        {"9 of 10, refill 300 s", 5, 5, 300, 9, "12/23/2026 12:00:00", "12/23/2026 12:30:00"},
        {"at the cap", 5, 5, 300, 10, "12/23/2026 12:00:00", ""},
        {"above the cap", 5, 5, 300, 14, "12/23/2026 12:00:00", ""},
        {"no refill running", 5, 5, 300, 3, "", ""},
        {"unreadable countdown", 5, 5, 300, 3, "soon", ""},
    };
    for (const Case& c : cases) {
        Marrowick::GameSettings::MaxHearts = c.maxHearts;
        Marrowick::GameSettings::ExtraHeartCap = c.extraCap;
        Marrowick::GameSettings::BonusHeartTime = c.refill;
        save_->gameData.Hearts = c.hearts;
        save_->gameData.CountDownTime = c.countDown;
        // The notifier is shared by all rows. Without this, the notice scheduled for 9 of 10 would
        // still be pending in the next row, which expects none.
        full_->CancelNotification();
        // A new capture for each row, so a line logged for an earlier row cannot satisfy or spoil
        // this one.
        engine::LogCapture log;
        mgr_->ScheduleFullHearts();
        const auto pending = notifier_->Pending();
        if (c.expected.empty()) {
            EXPECT_TRUE(pending.empty()) << c.what;
            EXPECT_FALSE(log.Contains("Schedule for Full Hearts at: ")) << c.what;
        } else {
            ASSERT_EQ(pending.size(), 1u) << c.what;
            EXPECT_EQ(pending[0].when, c.expected) << c.what;
            EXPECT_TRUE(log.Contains("Schedule for Full Hearts at: " + c.expected)) << c.what;
        }
    }
}

TEST_F(LocalNotificationsTest, TheDailyRewardIsScheduledOnlyInTheFirstWeek) {
    auto daily = std::make_unique<Marrowick::LocalNotificationQF>();
    mgr_->DailyRewardPN = daily.get();
    // The scheduled time is expected to be this stored date, unchanged.
    Quillfen::Utilities::OfflineData::SetString("RETENTION_DAY", "12/24/2026 00:00:00");
    // One day on each side of the limit: day 3 is within 7 and gives one pending notice, day 8 is
    // not and gives none. The cancel inside the loop keeps the notice of day 3 out of the count
    // for day 8.
    for (int day : {3, 8}) {
        save_->gameData.RetentionDay = day;
        daily->CancelNotification();
        engine::LogCapture log;
        mgr_->ScheduleDaily();
        EXPECT_EQ(log.Contains("Schedule for DailyReward at: 12/24/2026 00:00:00"), day <= 7) << day;
        EXPECT_EQ(notifier_->Pending().size(), day <= 7 ? 1u : 0u) << day;
    }
}

}  // namespace
}  // namespace cloudtest

namespace cloudtest {
namespace {

// The desktop shows a notice at its time through its notification service; a cancelled one never.
TEST(DesktopNotifierTest, ShowsANoticeAtItsTimeAndNeverOneCancelled) {
    engine::ScopedTempFolder dir("mw-notify");
    const fs::path shown = dir.Path() / "shown.txt";
    {
        // The inner block closes the script before it is run, as Linux refuses to execute a file
        // that is still open for writing. The script stands in for notify-send: it drops its first
        // two arguments and appends the next two, title and text, to the file as one line.
        std::ofstream script(dir.Path() / "notify-send");
        script << "#!/bin/sh\nshift; shift\necho \"$1|$2\" >> '" << shown.string() << "'\n";
    }
    // A newly written file is not executable, so the shell script could not be started without
    // this.
    fs::permissions(dir.Path() / "notify-send", fs::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    const char* oldDisplay = std::getenv("DISPLAY");
    // The value is copied because a later setenv may invalidate the pointer from getenv. After
    // that the pointer only tells whether the variable was set at all.
    const std::string keptDisplay = oldDisplay ? oldDisplay : "";
    // The script's folder goes in front of the old path, so it is found before any installed
    // notify-send, while sh and other tools stay reachable.
    setenv("PATH", (dir.Path().string() + ":" + oldPath).c_str(), 1);
    setenv("DISPLAY", ":99", 1);

    Quillfen::Notify::DesktopNotifier notifier;
    ASSERT_TRUE(Quillfen::Notify::DesktopNotifier::HasDesktopService());
    notifier.Schedule({"FullHeartsPN", "Hearts are full!", "Come back", "12/23/2026 12:50:00", 0});
    notifier.Schedule({"DailyRewardPN", "Daily reward", "Play", "12/24/2026 00:00:00", 1});
    notifier.Cancel("DailyRewardPN");
    // Real time has to pass here, since no engine frames drive this notifier. The output is read
    // once, after the wait, so a cancelled notice that was shown anyway within it would appear as
    // a second line.
    std::this_thread::sleep_for(std::chrono::milliseconds(1800));
    std::ifstream in(shown);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "Hearts are full!|Come back\n");
    EXPECT_EQ(notifier.Pending().size(), 1u);

    // The environment belongs to the whole process, so later tests would see these values. A
    // DISPLAY that was not set before is removed, not left as an empty string.
    setenv("PATH", oldPath.c_str(), 1);
    if (oldDisplay) setenv("DISPLAY", keptDisplay.c_str(), 1);
    else unsetenv("DISPLAY");
}

}  // namespace
}  // namespace cloudtest
