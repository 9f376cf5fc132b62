// The rewarded-video flow of the mediation against a hand-driven ad SDK: timing settings,
// back-off, judging a show, the tracked values and the impression record.
#include <chrono>

#include "AdsFixture.h"
#include "services/DeviceInfo.h"

using namespace adstest;
using Marrowick::AdsFrequencyDef;
using Marrowick::MopubMediation;

namespace {

// The delay defaults to 5 s, unlike the 0 of Start(), so a record made here and applied after
// Start(0) changes the delay as well.
AdsFrequencyDef Def(int retry, int waiting, int tries, int delay = 5) {
    AdsFrequencyDef d;
    d.RetryTime = retry;
    d.WaitingTime = waiting;
    d.NumOfRetry = tries;
    d.DelayLoadRV = delay;
    return d;
}

}  // namespace

// Zeros take the defaults (10 s, 300 s, 3 tries), negative times become 1 s and a negative number
// of tries becomes 0. Each case is applied over the one before, so a value left standing from an
// earlier record would show.
TEST_F(MediationTest, TimingSettingsFillZerosClampNegativesAndIgnoreAbsence) {
    EXPECT_EQ(mediation->AdsFrequency.WaitingTime, 10) << "before the configuration: a fresh record";
    struct Case {
        AdsFrequencyDef in;
        int retry, waiting, tries;
    } cases[] = {
        {Def(0, 0, 0), 10, 300, 3},
        {Def(7, 45, 1), 7, 45, 1},
        {Def(-5, -20, 2), 1, 1, 2},  // negative times would retry every frame
        {Def(-1, 30, -4), 1, 30, 0},
    };
    for (const auto& c : cases) {
        mediation->SetAdsFrequency(&c.in);
        EXPECT_EQ(mediation->AdsFrequency.RetryTime, c.retry);
        EXPECT_EQ(mediation->AdsFrequency.WaitingTime, c.waiting);
        EXPECT_EQ(mediation->AdsFrequency.NumOfRetry, c.tries);
    }
    // The last case left the waiting time at 30, which is what the null record must keep.
    mediation->SetAdsFrequency(nullptr);
    EXPECT_EQ(mediation->AdsFrequency.WaitingTime, 30) << "an absent record changes nothing";
}

// Three quick retries use up the tries, the fourth failure waits the long time, and the fifth
// starts a new round: 10, 10, 10, 300, 10.
TEST_F(MediationTest, FailedLoadsRetryQuicklyThenWaitAndStartCountingAgain) {
    Start(0);
    const AdsFrequencyDef def = Def(0, 0, 0);  // the defaults: 3 quick retries of 10 s, then 300 s
    // Applied after Start(0) has already made its request, so the 5 s delay in this record does
    // not hold up the first load.
    mediation->SetAdsFrequency(&def);
    ASSERT_EQ(ads->Count("request unit-1"), 1) << "DelayLoadRV 0 loads at once";
    std::vector<double> gaps;
    for (int failure = 1; failure <= 5; ++failure) {
        const size_t before = ads->calls.size();
        const double failedAt = Now();
        ads->L().rewardedLoadFailed(UNIT, "NO_FILL");
        // 4000 frames of 0.1 s are 400 s, enough for the 300 s wait, yet the loop still ends if no
        // retry comes.
        int guard = 0;
        while (ads->calls.size() == before && ++guard < 4000) Frames(1, 0.1f);
        ASSERT_GT(ads->calls.size(), before) << "no retry after failure " << failure;
        // Measured from the failure to the time stamped on the new request, so the tolerance of
        // 0.25 s only has to cover a few frames of 0.1 s.
        gaps.push_back(ads->calls.back().at - failedAt);
    }
    const double expected[] = {10, 10, 10, 300, 10};
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(gaps[i], expected[i], 0.25) << "failure " << i + 1;

    // A negative retry time from the configuration waits a second, not a frame.
    const AdsFrequencyDef negative = Def(-3, -3, 3);
    // Both times are negative and both become 1 s, so the expected gap is the same whether the
    // next failure counts as a quick retry or as a long wait.
    mediation->SetAdsFrequency(&negative);
    const size_t before = ads->calls.size();
    const double failedAt = Now();
    ads->L().rewardedLoadFailed(UNIT, "NO_FILL");
    while (ads->calls.size() == before) Frames(1, 0.05f);
    EXPECT_NEAR(ads->calls.back().at - failedAt, 1.0, 0.1);
}

// 2 s before the pause and 6 s during it make 8 s, past the 5 s delay. The load is therefore
// already due at the resume, and the gap measured from there is the extra wait alone.
TEST_F(MediationTest, DelayedLoadWaitsOutAPauseAndThreeSecondsMore) {
    Start(5);
    EXPECT_EQ(ads->Count("request unit-1"), 0);
    Seconds(2);
    engine.SendApplicationPause(true);
    Seconds(6);  // the 5 s pass while paused
    EXPECT_EQ(ads->Count("request unit-1"), 0) << "no load while the app is paused";
    engine.SendApplicationPause(false);
    const double resumed = Now();
    while (ads->Count("request unit-1") == 0 && Now() - resumed < 10) Frames(1);
    EXPECT_NEAR(ads->calls.back().at - resumed, MopubMediation::DELAY_AFTER_INTERRUPT_TIMER, 0.1);
}

// How one show ends, and what the caller hears. One mediation plays all of them in a row,
// so a late notification of one case meets the next.
TEST_F(MediationTest, ShowsAreJudgedAfterTheirCloseWithAGracePeriod) {
    // The settings are applied once and the mediation is kept for all cases, so state left over
    // from one show would change the result of a later one.
    Start(0);
    struct Case {
        const char* name;
        bool rewardBeforeClose;
        double rewardAfterClose;  // < 0: none
        enum { Close, FailToPlay, Expire } end;
        bool result;
    } cases[] = {
        {"reward then close", true, -1, Case::Close, true},
        {"reward 2 s after the close", false, 2, Case::Close, true},
        {"reward 4 s after the close", false, 4, Case::Close, false},
        {"no reward (the late one of the case before has no effect)", false, -1, Case::Close, false},
        {"failed to play after a reward", true, -1, Case::FailToPlay, false},
        {"expired while on screen", false, -1, Case::Expire, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded();
        ASSERT_TRUE(mediation->IsRewardedVideoReady());
        int closed = 0, results = 0;
        // Starts as the opposite of the expected result, so a callback that is not called cannot
        // pass for the right answer.
        bool result = !c.result;
        loadingRaises.clear();
        const int requests = ads->Count("request unit-1");
        mediation->ShowRewardedVideo([&](bool ok) { ++results, result = ok; }, [&] { ++closed; });
        // The distance from the start of the array is the case's index, and the calls are not
        // cleared between cases: the third case (index 2) expects 3 shows in all.
        EXPECT_EQ(ads->Count("show unit-1"), static_cast<int>(&c - cases) + 1);
        EXPECT_FALSE(mediation->IsRewardedVideoReady());
        Seconds(1);
        if (c.rewardBeforeClose) ads->L().rewardedReceived(UNIT, "coins", 1);
        if (c.end == Case::Close) ads->L().rewardedClosed(UNIT);
        if (c.end == Case::FailToPlay) ads->L().rewardedFailedToPlay(UNIT, "broken");
        if (c.end == Case::Expire) ads->L().rewardedExpired(UNIT);
        const double closedAt = Now();
        Frames(1);
        // The closed callback comes within a frame of the end of the show, while the result may
        // still be waiting for a late reward.
        EXPECT_EQ(closed, 1);
        // The limit of 6 s lies beyond the 3 s grace. With a reward at 2 s the loop delivers it
        // and leaves; with one at 4 s the result arrives at about 3 s and ends the loop first.
        while (results == 0 && Now() - closedAt < 6) {
            if (c.rewardAfterClose >= 0 && Now() - closedAt >= c.rewardAfterClose) {
                ads->L().rewardedReceived(UNIT, "coins", 1);
                Frames(1);
                break;
            }
            Frames(1);
        }
        Seconds(1.5);
        // True only for the case of the 4 s reward. The loop ended at about 3 s and 1.5 s more
        // have passed, so this reward comes at about 4.5 s, after the judgement, and must not
        // change the result or call back again.
        if (c.rewardAfterClose >= 0 && results == 1 && !c.result)
            ads->L().rewardedReceived(UNIT, "coins", 1);  // too late
        Frames(2);
        EXPECT_EQ(results, 1);
        EXPECT_EQ(result, c.result);
        if (!c.result && c.end == Case::Close) {
            // The last call recorded is the load that follows the judgement, so its time stamp
            // shows when the show was judged.
            EXPECT_NEAR(ads->calls.back().at - closedAt, 3.0, 0.1) << "judged after 3 s";
        }
        // One raise of true and one of false per show, however it ended; a missing false would
        // leave the loading indicator up.
        EXPECT_EQ(loadingRaises, (std::vector<bool>{true, false}));
        EXPECT_EQ(ads->Count("request unit-1"), requests + 1) << "every show ends with a new load";
        EXPECT_EQ(closed, 1);
    }
    // The first four cases end with a close; the play failure and the expiry do not count as one.
    EXPECT_EQ(Count("closed_rewarded_video"), 4);
    EXPECT_EQ(ValueOf("closed_rewarded_video"), UNIT);
    // Cases one, two, three and five deliver a reward. The third is tracked although it came too
    // late to count.
    EXPECT_EQ(Count("video_reward_received"), 4);
}

TEST_F(MediationTest, AShowIsIgnoredWhileOneIsOnScreenAndAnsweredAtOnceWithoutAVideo) {
    Start(0);
    int closed = 0, results = 0;
    // Without a video only the closed callback runs. The result callback stays silent, which the
    // final count of one result confirms.
    mediation->ShowRewardedVideo([&](bool) { ++results; }, [&] { ++closed; });
    EXPECT_EQ(closed, 1) << "nothing ready: the closed callback at once";
    EXPECT_EQ(ads->Count("show unit-1"), 0);
    Loaded();
    mediation->ShowRewardedVideo([&](bool) { ++results; }, [&] { ++closed; });
    // Adds 100 instead of 1, so a callback of the ignored show would stand out in the totals
    // checked below.
    mediation->ShowRewardedVideo([&](bool) { results += 100; }, [&] { closed += 100; });
    EXPECT_EQ(ads->Count("show unit-1"), 1);
    ads->L().rewardedClicked(UNIT);
    ads->L().rewardedReceived(UNIT, "coins", 1);
    ads->L().rewardedClosed(UNIT);
    // The reward came before the close, so no grace is needed and half a second is enough for the
    // result.
    Seconds(0.5);
    EXPECT_EQ(ValueOf("clicked_rewarded_video"), UNIT);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(results, 1);
}

// A failure reported outside a show (a late play failure) must not fail the next show.
TEST_F(MediationTest, TheFailureFlagIsClearedWhenTheNextShowStarts) {
    // Three steps: a whole show that ends well, a play failure reported with no show open, then a
    // second whole show. If the failure were still remembered when the second show is judged, its
    // reward would be lost.
    Start(0);
    Loaded();
    mediation->ShowRewardedVideo([](bool) {}, {});
    ads->L().rewardedReceived(UNIT, "coins", 1);
    ads->L().rewardedClosed(UNIT);
    Seconds(0.5);
    // Makes sure the first show is over; otherwise the failure below would belong to it and the
    // test would prove nothing.
    ASSERT_FALSE(mediation->IsShowInProgress());
    ads->L().rewardedFailedToPlay(UNIT, "late report of the show before");
    Frames(1);
    Loaded();
    bool result = false;
    mediation->ShowRewardedVideo([&](bool ok) { result = ok; }, {});
    ads->L().rewardedReceived(UNIT, "coins", 1);
    ads->L().rewardedClosed(UNIT);
    Seconds(0.5);
    EXPECT_TRUE(result) << "a whole video watched for nothing";
}

TEST_F(MediationTest, AnExpiryOutsideAShowWithdrawsTheVideoAndLoadsAnother) {
    Start(0);
    Loaded();
    ASSERT_TRUE(mediation->IsRewardedVideoReady());
    const int requests = ads->Count("request unit-1");
    ads->L().rewardedExpired(UNIT);
    Frames(1);
    EXPECT_FALSE(mediation->IsRewardedVideoReady());
    // The replacement is requested within the frame that handles the expiry, with no retry wait.
    EXPECT_EQ(ads->Count("request unit-1"), requests + 1);
    int closed = 0;
    // The request is still unanswered, so this show finds nothing ready and gets its closed
    // callback at once.
    mediation->ShowRewardedVideo([](bool) {}, [&] { ++closed; });
    EXPECT_EQ(ads->Count("show unit-1"), 0) << "an expired video is not shown";
    EXPECT_EQ(closed, 1);
}

// The pause stands for the video covering the game. No close is delivered, so only the time since
// the resume can end the show, and the 8 s spent paused must not count towards it.
TEST_F(MediationTest, AShowWhoseCloseNeverComesEndsFiveSecondsAfterTheResume) {
    Start(0);
    Loaded();
    bool result = false;
    int results = 0;
    mediation->ShowRewardedVideo([&](bool ok) { ++results, result = ok; }, {});
    engine.SendApplicationPause(true);
    Seconds(8);  // the video plays as long as it likes
    // Delivered during the pause with no frame run before the resume, so the reward is handled
    // after the game is back and must still count for the open show.
    ads->L().rewardedReceived(UNIT, "coins", 1);
    engine.SendApplicationPause(false);
    const double resumed = Now();
    while (results == 0 && Now() - resumed < 20) Frames(1);
    EXPECT_EQ(results, 1);
    EXPECT_TRUE(result) << "the reward came before the missing close";
    EXPECT_NEAR(Now() - resumed, MopubMediation::CLOSE_AFTER_RESUME_SECONDS, 0.1);
    EXPECT_EQ(loadingRaises, (std::vector<bool>{true, false})) << "the loading indicator comes down";
    EXPECT_FALSE(mediation->IsShowInProgress());
    // The next show works.
    Loaded();
    mediation->ShowRewardedVideo([&](bool ok) { ++results, result = ok; }, {});
    EXPECT_EQ(ads->Count("show unit-1"), 2);
    // Closed without a reward: the result comes after the 3 s grace, inside the 3.5 s run here. It
    // is false, so the first show's reward has not carried over.
    ads->L().rewardedClosed(UNIT);
    Seconds(3.5);
    EXPECT_EQ(results, 2);
    EXPECT_FALSE(result);
}

// Frame time stops with a time scale of 0 (and jumps after a long pause); the grace does not.
TEST_F(MediationTest, TheGracePeriodRunsOnTheRealClock) {
    Start(0);
    // On scaled time a grace of 3 s would not end at scale 0, would take 12 s at 0.25 (past the
    // loop's 10 s limit) and only 0.75 s at 4.
    for (float scale : {0.0f, 0.25f, 4.0f}) {
        SCOPED_TRACE(scale);
        Loaded();
        int results = 0;
        mediation->ShowRewardedVideo([&](bool) { ++results; }, {});
        ads->L().rewardedClosed(UNIT);
        engine::Time::SetTimeScale(scale);
        const double closedAt = Now();
        while (results == 0 && Now() - closedAt < 10) Frames(1);
        // Back to normal before the next load, so that the scale affects the grace period alone.
        engine::Time::SetTimeScale(1);
        EXPECT_EQ(results, 1);
        EXPECT_NEAR(Now() - closedAt, MopubMediation::REWARD_GRACE_SECONDS, 0.1);
    }
}

TEST_F(MediationTest, LoadedCallbacksRunOverACopySoOneMayUnregisterItself) {
    Start(0);
    int a = 0, b = 0;
    // Only the addresses matter, as keys for registering and unregistering; the values are not
    // used.
    const int keyA = 0, keyB = 0;
    mediation->RegisterRewardedLoadedCallback(&keyA, [&] {
        // Removes its own entry while the callbacks are being called. Run over the live list, that
        // could skip the next entry or break the loop.
        ++a;
        mediation->UnRegisterRewardedLoadedCallback(&keyA);
    });
    mediation->RegisterRewardedLoadedCallback(&keyB, [&] { ++b; });
    mediation->RegisterRewardedLoadedCallback(&keyB, [&] { b += 100; });  // no duplicates
    Loaded();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1) << "the one after the self-removing callback still runs";
    Loaded();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    // Only keyB is left: keyA removed itself and the second registration under keyB was not added.
    EXPECT_EQ(mediation->LoadedCallbackCount(), 1u);
}

// The value is the seconds part of the time since the load request, so whole minutes drop out: 75
// s gives "15", and 2 s later 77 s gives "17". The level is a count that starts at "0".
TEST_F(MediationTest, LoadAndImpressionEventsCarryTheSecondsSinceTheFirstRequestAndTheCount) {
    const auto t0 = engine::WallClock::Now();
    engine::WallClock::Set(t0);
    Start(0);
    engine::WallClock::Advance(std::chrono::seconds(75));
    Loaded();
    EXPECT_EQ(ValueOf("video_reward_availability"), UNIT);
    EXPECT_EQ(ValueOf("loaded_rewarded_video"), "15") << "the seconds part of 75 s";
    EXPECT_EQ(LevelOf("loaded_rewarded_video"), "0");
    mediation->ShowRewardedVideo([](bool) {}, {});
    engine::WallClock::Advance(std::chrono::seconds(2));
    // Empty data still gives a tracked impression event; only the impression record is left out.
    ads->L().impressionTracked(UNIT, {});
    Frames(1);
    EXPECT_EQ(LevelOf("impression_rewarded_video"), "0") << "the first impression of the run";
    EXPECT_EQ(ValueOf("impression_rewarded_video"), "17");
    ads->L().rewardedReceived(UNIT, "coins", 1);
    ads->L().rewardedClosed(UNIT);
    Seconds(0.5);  // the next load request resets the timer
    engine::WallClock::Advance(std::chrono::seconds(4));
    // The load after the show restarted the timer, so the value is 4 and does not go on from the
    // 77 s reached before.
    Loaded();
    EXPECT_EQ(ValueOf("loaded_rewarded_video"), "4");
    EXPECT_EQ(LevelOf("loaded_rewarded_video"), "1");
    EXPECT_TRUE(impressions.empty()) << "empty impression data: no record";
}

TEST_F(MediationTest, EachImpressionWithDataGivesOneRecord) {
    Start(0);
    Quillfen::SDK::AdImpressionData withRevenue;
    withRevenue.adUnitName = "RV";
    withRevenue.adFormat = "Rewarded Video";
    withRevenue.currency = "USD";
    withRevenue.publisherRevenue = 0.0125;
    withRevenue.adGroupPriority = 2;
    withRevenue.country = "DE";
    withRevenue.precision = "exact";
    withRevenue.networkName = "net";
    withRevenue.networkPlacementId = "p1";
    // Copied first and then stripped of the two optional values, so the records differ only in
    // what is missing and in the unit.
    Quillfen::SDK::AdImpressionData withoutRevenue = withRevenue;
    withoutRevenue.publisherRevenue.reset();
    withoutRevenue.adGroupPriority.reset();
    ads->L().impressionTracked(UNIT, withRevenue);
    ads->L().impressionTracked("another-unit", withoutRevenue);
    // Both impressions are delivered before this frame, and their records must come out in the
    // order of arrival.
    Frames(1);
    ASSERT_EQ(impressions.size(), 2u);
    const auto& a = impressions[0];
    EXPECT_EQ(a.adUnitId, UNIT);
    EXPECT_EQ(a.adUnitName, "RV");
    EXPECT_EQ(a.adUnit, "Rewarded Video");
    EXPECT_DOUBLE_EQ(a.revenue, 0.0125);
    EXPECT_EQ(a.adgroupPriority, 2);
    // The country is put in lower case for the record: "DE" becomes "de". The other texts pass
    // through unchanged.
    EXPECT_EQ(a.country, "de");
    EXPECT_EQ(a.adNetwork, "net");
    EXPECT_EQ(a.placement, "p1");
    EXPECT_EQ(a.precision, "exact");
    EXPECT_EQ(a.impressions, 1);
    EXPECT_EQ(a.mediation, "mopub");
    EXPECT_EQ(a.platform, "android");
    EXPECT_EQ(a.userId, Quillfen::SDK::DeviceInfo::Instance().QFUID());
    const double nowMs = static_cast<double>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    // The time stamp is in milliseconds of the system clock, so 5000 allows 5 s between making the
    // record and this check.
    EXPECT_NEAR(a.timestamp, nowMs, 5000);
    // A missing revenue is recorded as 0 and a missing priority as -1, so that it differs from a
    // real priority of 0.
    EXPECT_DOUBLE_EQ(impressions[1].revenue, 0);
    EXPECT_EQ(impressions[1].adgroupPriority, -1);
    EXPECT_EQ(impressions[1].adUnitId, "another-unit");
    EXPECT_EQ(Count("impression_rewarded_video"), 1) << "only the rewarded unit counts as a rewarded impression";
}

// What the drawing screens ask: each screen that registers is called (a rebuilt screen
// registers again), and readiness is the mediation's.
TEST_F(MediationTest, EveryDrawingScreenThatRegistersHearsTheVideoArrive) {
    Start(0);
    int first = 0, second = 0;
    // Two elements of one array have different addresses and so give two different keys.
    const int screens[2] = {};
    mediation->RegisterRewardedLoadedCallback(&screens[0], [&] { ++first; });
    mediation->RegisterRewardedLoadedCallback(&screens[1], [&] { ++second; });
    EXPECT_FALSE(mediation->IsRewardedVideoReady());
    Loaded();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(mediation->IsRewardedVideoReady());
}
