// Delivery of the event queue to the real back end: batches, pacing, failures and back-off.
#include "TrackingFixture.h"

#include "engine/platform/Log.h"

using namespace tracktest;

// Follows twelve events through the whole path: held back without a QFUID, sent in three batches
// once it is set, stored on the server without copies, then removed from the queue and the save
// file.
TEST_F(TrackingTest, TwelveEventsGoInBatchesOfFiveFiveAndTwoASecondApartOnceEach) {
    Queue(12);
    // Without a QFUID nothing leaves the device.
    Step(12);
    EXPECT_EQ(Batches(), 0u);
    EXPECT_EQ(Manager().GetQueue().size(), 12u);

    Manager().SetQFUID("qf-twelve");
    // The time at which each batch was first seen on the server, for measuring the gaps between
    // them.
    std::vector<double> seen;
    const double start = Now();
    // Six seconds is only a limit for a run that stalls, since three batches need little more than
    // two.
    while (seen.size() < 3 && Now() - start < 6) {
        // Advances a frame at a time, because a longer step would blur the arrival times checked
        // below.
        Step(1.0 / 60);
        const size_t n = Batches();
        while (seen.size() < n) seen.push_back(Now());
    }
    const nlohmann::json back = ReadBack();
    EXPECT_EQ(back["batches"], nlohmann::json::array({5, 5, 2}));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_LT(seen[0] - start, 0.5) << "a QFUID sends at once";
    for (int i = 1; i < 3; ++i) {
        // Slightly below one second, to allow for the arrival being seen only at the end of a
        // step.
        EXPECT_GE(seen[i] - seen[i - 1], 0.98) << i;
        EXPECT_LE(seen[i] - seen[i - 1], 1.5) << i;
    }
    EXPECT_EQ(StoredNames(), Seq("e", 0, 12));
    EXPECT_EQ(back["copies"], 0);
    // What was delivered is gone from the queue and from the disk.
    EXPECT_TRUE(RunUntil([&] { return Manager().GetQueue().empty(); }, 2));
    EXPECT_FALSE(FileExists());
    for (const auto& e : back["events"]) {
        EXPECT_EQ(e["appVersion"], "2.3.0-41");
        EXPECT_EQ(e["cfgId"], "localConfig");
        EXPECT_EQ(e["id"], Manager().SessionId());
    }
}

TEST_F(TrackingTest, FourEventsWaitTenSecondsAndAFifthSendsAtOnce) {
    Manager().SetQFUID("qf-four");
    Queue(4);
    // Half a second short of the ten-second wait that an incomplete batch gets.
    Step(9.5);
    EXPECT_EQ(Batches(), 0u);
    // The fifth event fills a batch, which sends it without waiting for the timer.
    TrackingManager::SendEvent("fifth");
    Step(0.5);
    EXPECT_EQ(ReadBack()["batches"], nlohmann::json::array({5}));
    // The timer of the first four was cancelled: nothing more comes.
    Queue(1, "late");
    // Runs past the moment when the first timer would have fired. If it were still active, "late"
    // would go out early.
    Step(5);
    EXPECT_EQ(Batches(), 1u);
    // Now eleven seconds after "late" was queued, so its own timer has run out.
    Step(6);
    EXPECT_EQ(ReadBack()["batches"], nlohmann::json::array({5, 1})) << "one event waits its own ten seconds";
}

TEST_F(TrackingTest, AServerErrorKeepsTheBatchInFrontAndRetriesWithBackoffUntilDelivered) {
    Manager().SetQFUID("qf-500");
    // The next three requests get status 500, which gives back-offs of 10, 20 and 40 seconds
    // before the fourth attempt succeeds.
    Fault("tracking/events", 500, 3);
    Queue(5);
    Step(0.3);
    EXPECT_EQ(FaultsLeft("/tracking/events"), 2) << "one refused attempt";
    EXPECT_EQ(Manager().GetQueue().size(), 5u);
    EXPECT_TRUE(Manager().IsBackingOff());
    EXPECT_DOUBLE_EQ(Manager().CurrentBackoff(), 10.0);
    // Newer events go behind the refused batch and do not start a run of their own.
    Queue(5, "n");
    Step(9);
    EXPECT_EQ(FaultsLeft("/tracking/events"), 2) << "nothing is resent during the back-off";
    // 9 + 1.5 = 10.5 seconds in total, just past the first back-off. The later pairs of steps
    // bracket the second one in the same way.
    Step(1.5);
    EXPECT_EQ(FaultsLeft("/tracking/events"), 1);
    EXPECT_DOUBLE_EQ(Manager().CurrentBackoff(), 20.0);
    Step(19);
    EXPECT_EQ(FaultsLeft("/tracking/events"), 1);
    Step(1.5);
    EXPECT_EQ(FaultsLeft("/tracking/events"), 0);
    EXPECT_DOUBLE_EQ(Manager().CurrentBackoff(), 40.0);
    EXPECT_EQ(Batches(), 0u);
    // Covers the 40 seconds and also the one-second gap before the second batch.
    Step(41.5);
    EXPECT_EQ(ReadBack()["batches"], nlohmann::json::array({5, 5}));
    // The refused events must come first, in their old order, with the newer ones behind them.
    std::vector<std::string> want = Seq("e", 0, 5);
    for (auto& n : Seq("n", 0, 5)) want.push_back(n);
    EXPECT_EQ(StoredNames(), want);
    EXPECT_FALSE(Manager().IsBackingOff());
}

TEST_F(TrackingTest, TheBackoffDoublesUpToFiveMinutesAndAResumeTriesAtOnce) {
    Manager().SetQFUID("qf-long");
    Fault("tracking/events", 503, 1000);
    Queue(5);
    double expected = 10;
    Step(0.3);
    // The values checked are 10, 20, 40, 80, 160, 300 and 300: doubling 160 would give 320, which
    // is capped.
    for (int i = 0; i < 7; ++i) {
        EXPECT_DOUBLE_EQ(Manager().CurrentBackoff(), expected) << i;
        Step(expected + 0.5);
        expected = std::min(expected * 2, 300.0);
    }
    EXPECT_DOUBLE_EQ(Manager().CurrentBackoff(), 300.0);
    // Read before the fault is disarmed, since that resets the count.
    const int left = FaultsLeft("/tracking/events");
    Fault("tracking/events", 503, 0);  // disarmed: the server is back
    Manager().OnApplicationPause(true);
    Manager().OnApplicationPause(false);
    Step(0.3);
    EXPECT_EQ(ReadBack()["batches"], nlohmann::json::array({5})) << "the resume does not wait out 5 minutes";
    // The first attempt plus one after each of the seven steps makes eight.
    EXPECT_EQ(1000 - left, 8) << "one attempt per back-off step";
}

TEST_F(TrackingTest, ClientErrorsDropTheBatchButTimeOutsAndThrottlingAreRetried) {
    Manager().SetQFUID("qf-4xx");
    // Each status is paired with whether the batch must stay in the queue.
    const std::pair<int, bool> table[] = {{400, false}, {404, false}, {413, false}, {408, true}, {429, true}};
    for (auto [status, kept] : table) {
        // The save file goes before the reset, so that events kept for one status are not loaded
        // again for the next.
        Quillfen::Utilities::Utils::DeleteSaveFile(TrackingManager::TRACKING_SAVE);
        Manager().Reset();
        Manager().Initialize(info);
        Manager().SetQFUID("qf-4xx");
        // Created inside the loop, so a "dropped" message from an earlier status cannot satisfy
        // the check.
        engine::LogCapture log;
        Fault("tracking/events", status, 1);
        Queue(5, "s" + std::to_string(status) + "-");
        Step(0.3);
        EXPECT_EQ(Manager().GetQueue().size(), kept ? 5u : 0u) << status;
        EXPECT_EQ(Manager().IsBackingOff(), kept) << status;
        if (!kept) {
            EXPECT_TRUE(log.Contains("dropped")) << status;
        }
    }
}

TEST_F(TrackingTest, OtherSuccessfulStatusesEndTheBatchAndNothingIsResent) {
    Manager().SetQFUID("qf-204");
    // The injected reply takes the place of normal handling, so the server stores no batch, yet
    // the client must treat any such success as final.
    Fault("tracking/events", 204, 1);
    Queue(5);
    Step(2);
    EXPECT_TRUE(Manager().GetQueue().empty());
    EXPECT_FALSE(Manager().IsBackingOff());
    EXPECT_EQ(Batches(), 0u);
}

TEST_F(TrackingTest, TheQueueKeeps3000EventsAndTheNextOneDropsTheOldest) {
    // One more than the limit: e0 is dropped, which leaves e1 to e3000.
    Queue(3001);
    EXPECT_EQ(Manager().GetQueue().size(), 3000u);
    EXPECT_EQ(Manager().GetQueue().front().eventName, "e1");
    EXPECT_EQ(Manager().GetQueue().back().eventName, "e3000");
    // A single frame is enough for the queue to reach the disk.
    Step(1.0 / 60);
    const auto stored = FileNames();
    ASSERT_EQ(stored.size(), 3000u);
    EXPECT_EQ(stored.front(), "e1");
    // The cross-promotion queue waits for the QFUID too, within the same bound.
    for (int i = 0; i < 3001; ++i) TrackingManager::SendCrossPromoEvent("x" + std::to_string(i));
    EXPECT_EQ(Manager().XPromoQueue().size(), 3000u);
    EXPECT_EQ(Manager().XPromoQueue().front().eventName, "x1");
}

TEST_F(TrackingTest, CrossPromotionEventsGoToTheirOwnEndpointAndAreNeverStored) {
    Manager().SetQFUID("qf-x");
    TrackingManager::SendCrossPromoEvent("impression_cross_promo", "camp-1");
    TrackingManager::SendEvent("open");
    // Long enough to save but not to send. The file must hold only "open", although the other
    // event was queued first.
    Step(1.0 / 60);
    EXPECT_EQ(FileNames(), std::vector<std::string>{"open"});
    // Neither queue has five events, so both go out after the ten-second wait.
    Step(10.5);
    EXPECT_EQ(StoredNames("xpromo"), std::vector<std::string>{"impression_cross_promo"});
    EXPECT_EQ(ReadBack("xpromo")["events"][0]["value"], "camp-1");
    EXPECT_EQ(StoredNames("events"), std::vector<std::string>{"open"});
}

TEST_F(TrackingTest, OfflineARunSendsNothingAndTheNextTriggerDelivers) {
    Manager().SetQFUID("qf-off");
    platform_->online = false;
    // Six events would normally send a batch at once, so being offline is what holds them back.
    Queue(6);
    Step(12);
    EXPECT_EQ(Batches(), 0u);
    EXPECT_EQ(Manager().GetQueue().size(), 6u);
    platform_->online = true;
    // Pausing and resuming serves as the next trigger. Going online is not relied on to start a
    // run.
    Manager().OnApplicationPause(true);
    Manager().OnApplicationPause(false);
    // Leaves room for the one-second gap between the batch of five and the single event after it.
    Step(1.5);
    EXPECT_EQ(ReadBack()["batches"], nlohmann::json::array({5, 1}));
}
