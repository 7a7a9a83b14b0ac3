/*
 * Checks when and on which thread scheduled work runs. In manual mode it waits for the caller's
 * advance; in threaded mode the loop runs it on a thread of its own in real time.
 */
#include "engine/platform/ads/ad_event_loop.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

TEST(AdEventLoop, ManualModeRunsDueWorkInDueOrderOnlyWhenAdvanced) {
    AdEventLoop loop(AdEventLoop::Mode::Manual);
    std::vector<std::string> ran;
    loop.schedule(1.0f, [&] { ran.push_back("late"); });
    loop.schedule(0.5f, [&] { ran.push_back("early a"); });
    loop.schedule(0.5f, [&] { ran.push_back("early b"); });
    loop.schedule(0.0f, [&] {
        ran.push_back("now");
        // Work that schedules more work due within the same advance sees it run there too.
        loop.schedule(0.2f, [&] { ran.push_back("chained"); });
    });
    EXPECT_TRUE(ran.empty()) << "nothing runs inside schedule";

    loop.advance(0.0f);
    EXPECT_EQ(ran, (std::vector<std::string>{"now"}));
    // Reaches 0.6: the chained work, due at 0.2, goes before both items due at 0.5, which keep the
    // order they were scheduled in.
    loop.advance(0.6f);
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "chained", "early a", "early b"}));
    // Stops at 0.99, just short of the item due at 1.
    loop.advance(0.39f);
    EXPECT_EQ(ran.size(), 4u);
    loop.advance(0.02f);
    EXPECT_EQ(ran.back(), "late");
    EXPECT_NEAR(loop.now(), 1.01, 1e-6);
}

TEST(AdEventLoop, ThreadedModeRunsWorkOnItsOwnThreadAndDropsWhatIsNotDueAtTheEnd) {
    std::promise<std::thread::id> ranOn;
    // Declared outside the block, so it outlives the loop and can be read once the loop has ended.
    bool lateRan = false;
    {
        AdEventLoop loop(AdEventLoop::Mode::Threaded);
        loop.advance(100.0f);  // no effect: the thread keeps real time
        loop.schedule(3600.0f, [&] { lateRan = true; });
        loop.schedule(0.0f, [&] { ranOn.set_value(std::this_thread::get_id()); });
        auto id = ranOn.get_future();
        ASSERT_EQ(id.wait_for(std::chrono::seconds(10)), std::future_status::ready);
        EXPECT_NE(id.get(), std::this_thread::get_id());
    }
    EXPECT_FALSE(lateRan);
}
