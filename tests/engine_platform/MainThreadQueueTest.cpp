/*
 * Checks that MainThreadQueue holds posted tasks until Drain runs them, in order, on the calling
 * thread. Drain returns how many tasks it ran, and the tests compare that number with the tasks'
 * side effects. The queue is shared, so each test clears it first.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/platform/MainThreadQueue.h"

using engine::MainThreadQueue;

TEST(MainThreadQueueTest, TasksFromOtherThreadsRunOnTheDrainingThreadInOrder) {
    MainThreadQueue::Clear();
    std::vector<int> seen;
    std::vector<std::thread::id> ranOn;
    std::thread poster([&] {
        for (int i = 0; i < 100; ++i)
            MainThreadQueue::Post([&, i] {
                seen.push_back(i);
                ranOn.push_back(std::this_thread::get_id());
            });
    });
    // Joining first guarantees that all 100 tasks are queued, so the count from Drain is exact.
    poster.join();
    EXPECT_TRUE(seen.empty());  // nothing runs before the frame loop drains
    EXPECT_EQ(MainThreadQueue::Drain(), 100);
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[i], i);
    for (auto id : ranOn) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(MainThreadQueue::Drain(), 0);
}

TEST(MainThreadQueueTest, ATaskPostedWhileDrainingWaitsForTheNextDrainAndAThrowDoesNotStopTheRest) {
    MainThreadQueue::Clear();
    int later = 0, after = 0;
    MainThreadQueue::Post([&] { MainThreadQueue::Post([&] { ++later; }); });
    MainThreadQueue::Post([] { throw std::runtime_error("boom"); });
    MainThreadQueue::Post([&] { ++after; });
    // The count includes the throwing task but not the one posted during this drain, which runs in
    // the next.
    EXPECT_EQ(MainThreadQueue::Drain(), 3);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(MainThreadQueue::Drain(), 1);
    EXPECT_EQ(later, 1);
    MainThreadQueue::Post([&] { ++later; });
    MainThreadQueue::Clear();
    EXPECT_EQ(MainThreadQueue::Drain(), 0);
    EXPECT_EQ(later, 1);
}
