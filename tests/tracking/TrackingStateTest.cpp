// The queue's file, sessions, the stamped fields, listeners and impressions.
#include "TrackingFixture.h"

#include <regex>

#include "core/OfflineData.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "services/Records.h"

using namespace tracktest;
using Marrowick::TrackingAppEvent;
using Marrowick::TrackingEvent;
using Marrowick::TrackingEventList;
using Quillfen::Utilities::Utils;

namespace {
// Builds the contents of a queue file as an earlier run would leave it, so a test can put it on
// disk before the manager reads it.
TrackingEventList ListOf(const std::vector<std::string>& names) {
    TrackingEventList list;
    for (const auto& n : names) {
        TrackingEvent e;
        e.eventName = n;
        e.id = "s-old";
        // The list size before the push is the event's index, so "a" is stamped 1000 and "b" 1001:
        // no two events share a stamp.
        e.timeInMs = 1000 + static_cast<int64_t>(list.events.size());
        list.events.push_back(e);
    }
    return list;
}
}  // namespace

TEST_F(TrackingTest, QueuedEventsAreOnDiskByTheEndOfTheFrameAndTheBatchInFlightStaysThere) {
    Manager().SetQFUID("qf-file");
    // The server takes its time with the first batch (stores it, then answers late).
    Fault("tracking/events", 200, 1, 1500, true);
    Queue(3);
    Step(1.0 / 60);
    EXPECT_EQ(FileNames(), Seq("e", 0, 3));
    Queue(2, "f");
    Step(0.5);
    // Fatal, because the pause check below proves something only while all five events are out and
    // unanswered; the late answer keeps that window open.
    ASSERT_EQ(Manager().InFlight(), 5u);
    // A pause while the batch is out keeps it: a kill now must not lose it.
    Manager().OnApplicationPause(true);
    std::vector<std::string> want = Seq("e", 0, 3);
    want.push_back("f0"), want.push_back("f1");
    EXPECT_EQ(FileNames(), want);
    Manager().OnApplicationPause(false);
    ASSERT_TRUE(RunUntil([&] { return Manager().InFlight() == 0; }, 5));
    // Answered: the file no longer holds it, so the next start does not send it again.
    EXPECT_FALSE(FileExists());
    EXPECT_EQ(StoredNames(), want);
}

// The back end receives the same five events twice. The game has to send them again because it
// can't tell a lost batch from a late answer, so dropping the duplicates falls to the server.
TEST_F(TrackingTest, ABatchTheServerStoredButNeverAnsweredInTimeIsKeptOnceByTheServer) {
    Manager().SetQFUID("qf-late");
    // Stored, then answered after the 5-second time-out: the game must try again.
    Fault("tracking/events", 200, 1, 6000, true);
    Queue(5);
    ASSERT_TRUE(RunUntil([&] { return Manager().IsBackingOff(); }, 8));
    // The timed-out batch counts as undelivered, so its events are still in the queue while the
    // manager backs off.
    EXPECT_EQ(Manager().GetQueue().size(), 5u);
    Step(10.5);
    ASSERT_TRUE(RunUntil([&] { return Manager().GetQueue().empty(); }, 5));
    ASSERT_TRUE(RunUntil([&] { return Batches() == 2; }, 3));
    const nlohmann::json back = ReadBack();
    // The second delivery repeats all five events, hence 5 copies, while the stored list still
    // names each one once.
    EXPECT_EQ(back["copies"], 5);
    EXPECT_EQ(StoredNames(), Seq("e", 0, 5));
}

TEST_F(TrackingTest, TheFileIsReadAtStartAndASaveBeforeTheFirstReadKeepsIt) {
    ASSERT_TRUE(Utils::SaveFile(ListOf({"a", "b"}), TrackingManager::TRACKING_SAVE));
    Manager().Reset();  // a new run: the queue is not read yet
    // Saving with an unread queue has to load the file first; writing the empty in-memory queue
    // would wipe "a" and "b".
    Manager().SaveTrackingEvents();
    EXPECT_EQ(FileNames(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(QueueNames(), (std::vector<std::string>{"a", "b"}));

    // Delivered from the file once a QFUID comes, then the file goes.
    Manager().Initialize(info);
    Manager().SetQFUID("qf-start");
    ASSERT_TRUE(RunUntil([&] { return Batches() == 1; }, 5));
    // The server counts the batch before the game has handled the answer, and the file goes only
    // after that, so a few more frames are needed.
    Step(0.2);
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(FileExists());
}

TEST_F(TrackingTest, ADamagedFileIsLoggedAndReplacedAtTheNextSave) {
    // The hex escape ends at the "g", which is not a hex digit, so the byte 1 is followed by the
    // plain text.
    servertest::WriteFile(engine::Paths::PersistentDataPath() / TrackingManager::TRACKING_SAVE, "MWBO\x01garbage");
    Manager().Reset();
    // The capture must exist before GetQueue, because the file is read, and the damage logged, on
    // that first access.
    engine::LogCapture log;
    EXPECT_TRUE(Manager().GetQueue().empty());
    EXPECT_TRUE(log.Contains("[Quillfen]"));
    TrackingManager::SendEvent("after");
    Step(1.0 / 60);
    EXPECT_EQ(FileNames(), std::vector<std::string>{"after"});
}

TEST_F(TrackingTest, EngineEndWritesTheQueueAndANewEngineReadsItAgain) {
    // No frame is stepped after queuing, so the save at the end of a frame has not run and the
    // write must come from the engine's destruction.
    Queue(3);
    engine_.reset();  // the process ends (no pause came)
    engine_ = std::make_unique<engine::Engine>();
    engine::InstallPlatform(*engine_);
    EXPECT_EQ(QueueNames(), Seq("e", 0, 3));
}

TEST_F(TrackingTest, ASessionSurvivesAShortPauseAndANewOneStartsAfterSixtySeconds) {
    // The clock is fixed before Reset so that the new session and its stamps start from a known
    // time.
    engine::WallClock::Set(std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000)));
    Manager().Reset();
    const std::string first = Manager().SessionId();
    EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}")))
        << first;
    Manager().OnApplicationPause(true);
    engine::WallClock::Advance(std::chrono::seconds(30));
    Manager().OnApplicationPause(false);
    EXPECT_EQ(Manager().SessionId(), first);
    Manager().OnApplicationPause(true);
    engine::WallClock::Advance(std::chrono::seconds(61));
    Manager().OnApplicationPause(false);
    const std::string second = Manager().SessionId();
    EXPECT_NE(second, first);
    // The wall clock now stands at 1'800'000'000 + 30 + 61 s, which gives the first event
    // 1'800'000'091'000 ms; the second is moved on by 1 ms.
    TrackingManager::SendEvent("x");
    TrackingManager::SendEvent("x");
    const auto& q = Manager().GetQueue();
    EXPECT_EQ(q.back().id, second);
    // Two events of one name in one millisecond still differ in their stamp.
    EXPECT_EQ(q[q.size() - 2].timeInMs, 1'800'000'091'000LL);
    EXPECT_EQ(q.back().timeInMs, 1'800'000'091'001LL);
    engine::WallClock::Reset();
}

TEST_F(TrackingTest, EventsCarryTheConfigurationAndTheBuildEvenWhenQueuedBeforeInitialize) {
    Quillfen::Utilities::OfflineData::SetString("CFGID", "cfg-stored");
    Manager().Reset();
    TrackingManager::SendEvent("early", "v", "7");
    Manager().Initialize(info);
    // Applies to events sent from here on: the early one keeps the identifier read from the
    // offline data.
    Manager().SetCFGID("cfg-remote");
    TrackingManager::SendEvent("later");
    const auto& q = Manager().GetQueue();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].cfgId, "cfg-stored");
    EXPECT_EQ(q[0].appVersion, "2.3.0-41");
    EXPECT_EQ(q[0].value, "v");
    EXPECT_EQ(q[0].level, "7");
    EXPECT_EQ(q[1].cfgId, "cfg-remote");
    EXPECT_EQ(q[1].value, "");
}

TEST_F(TrackingTest, ListenersHearEveryEventWithItsNumberAndMayRemoveThemselves) {
    std::vector<TrackingAppEvent> heard;
    std::vector<std::string> once;
    // Declared ahead of the lambda, which captures it by reference and reads it only when called,
    // after AddListener has returned the number.
    int selfId = 0;
    const int all = TrackingManager::AddListener([&](const TrackingAppEvent& e) { heard.push_back(e); });
    selfId = TrackingManager::AddListener([&](const TrackingAppEvent& e) {
        once.push_back(e.eventName);
        // Removes an entry while the event is being handed out; the other listener must still hear
        // all four events.
        TrackingManager::RemoveListener(selfId);
    });
    std::vector<std::string> observed;
    TrackingManager::SetObserver(
        [&](const std::string& n, const std::string&, const std::string&) { observed.push_back(n); });
    TrackingManager::SendEvent("loading_end", "12.5");
    TrackingManager::SendEvent("press_hint_button", "apple");
    TrackingManager::SendCrossPromoEvent("clicked_cross_promo", "7");
    TrackingManager::SendFBEvent("fb_only", "2");
    // Both callbacks write to locals of this test, so they are detached before it returns.
    TrackingManager::RemoveListener(all);
    TrackingManager::SetObserver(nullptr);
    TrackingManager::SendEvent("unheard");

    ASSERT_EQ(heard.size(), 4u);
    EXPECT_FALSE(heard[3].queued);
    EXPECT_EQ(heard[3].valueToSum, 2.0);
    // The three are "loading_end", "press_hint_button" and "unheard"; the cross-promo event is not
    // in this queue either.
    EXPECT_EQ(Manager().GetQueue().size(), 3u) << "an app event alone is not queued";
    EXPECT_EQ(heard[0].valueToSum, 12.5);
    // "apple" is not a number, so there is no sum, and the text is passed on as it is.
    EXPECT_EQ(heard[1].valueToSum, std::nullopt);
    EXPECT_EQ(heard[1].eventValue, "apple");
    EXPECT_TRUE(heard[2].crossPromo);
    EXPECT_EQ(once, std::vector<std::string>{"loading_end"});
    // The observer hears plain SendEvent calls, but neither the cross-promo nor the app-only
    // event.
    EXPECT_EQ(observed, (std::vector<std::string>{"loading_end", "press_hint_button"}));
    // The record keeps the value as text either way.
    EXPECT_EQ(Manager().GetQueue()[0].value, "12.5");
}

// ----- impressions -----

namespace {
Quillfen::SDK::TrackingImpressionEvent Impression() {
    Quillfen::SDK::TrackingImpressionEvent e;
    e.adUnitId = "unit-1";
    e.revenue = 0.0125;
    e.adNetwork = "standin";
    e.advertisingId = "ad-123";
    e.userId = "qf-imp";
    return e;
}
}  // namespace

TEST_F(TrackingTest, AnImpressionIsStoredOnceAndWithLimitedAdTrackingCarriesNoAdvertisingId) {
    TrackingManager::SendImpressionData(Impression());
    ASSERT_TRUE(RunUntil([&] { return ReadBack("impression")["batches"].size() == 1; }, 5));
    // Longer than both retry waits together (2 + 10 s), so a needless retry would show up as a
    // second batch.
    Step(13);
    EXPECT_EQ(ReadBack("impression")["batches"].size(), 1u);
    auto stored = server.Storage().TrackingBodies("impression");
    EXPECT_EQ(nlohmann::json::parse(stored[0])["advertisingId"], "ad-123");
    EXPECT_EQ(nlohmann::json::parse(stored[0])["revenue"], 0.0125);

    platform_->adTracking = false;
    // The device info is set up anew so that it picks up the changed ad tracking setting. The
    // event still carries "ad-123", so the identifier is blanked on sending.
    Quillfen::SDK::DeviceInfo::Instance().Reset();
    Quillfen::SDK::DeviceInfo::Instance().Init(nullptr);
    TrackingManager::SendImpressionData(Impression());
    ASSERT_TRUE(RunUntil([&] { return ReadBack("impression")["batches"].size() == 2; }, 5));
    stored = server.Storage().TrackingBodies("impression");
    EXPECT_EQ(nlohmann::json::parse(stored[1])["advertisingId"], "");
}

TEST_F(TrackingTest, AnImpressionIsRetriedOnlyOnServerErrorsAfterTwoThenTenSeconds) {
    // status -> attempts made (the fault answers up to 3 of them).
    const std::pair<int, int> table[] = {{500, 3}, {503, 3}, {201, 1}, {204, 1}, {400, 1}, {404, 1}};
    // Each row checks at about 0.3, 2.3, 11.3 and 12.8 s after sending. For 500 the attempts seen
    // are 1, 2, 2 and 3, since the third is due only about 12 s in; for 404 it stays at 1.
    for (auto [status, attempts] : table) {
        Fault("tracking/impression", status, 3);
        TrackingManager::SendImpressionData(Impression());
        Step(0.3);
        // Each request uses up one of the three armed answers, so three minus what is left is the
        // number of attempts.
        EXPECT_EQ(3 - FaultsLeft("/tracking/impression"), 1) << status;
        Step(2);
        EXPECT_EQ(3 - FaultsLeft("/tracking/impression"), std::min(attempts, 2)) << status << " after 2 s";
        Step(9);
        EXPECT_EQ(3 - FaultsLeft("/tracking/impression"), std::min(attempts, 2)) << status << " within 10 s";
        Step(1.5);
        EXPECT_EQ(3 - FaultsLeft("/tracking/impression"), attempts) << status;
        // A row with a single attempt leaves two answers armed; a count of 0 clears them before
        // the next row.
        Fault("tracking/impression", 500, 0);
    }
    // These faults answer without handling the request, so nothing is stored, even for 201 and
    // 204.
    EXPECT_TRUE(server.Storage().TrackingBodies("impression").empty());
}
