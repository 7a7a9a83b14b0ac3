// The frame-time watch: a verdict at the end of each window of frames, from their median, so a
// few slow frames never trip it and a window of mostly slow ones always does.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/frame_time_watch.h"

using engine::FrameTimeWatch;

namespace {

// Feeds `seconds` worth of frames of `each` seconds; the frames (0-based) at which it said true.
std::vector<int> feed(FrameTimeWatch& w, float seconds, float each, std::vector<int> trips = {}, int first = 0) {
    const int n = static_cast<int>(std::lround(seconds / each));
    for (int i = 0; i < n; ++i) {
        if (w.add(each)) trips.push_back(first + i);
    }
    return trips;
}

}  // namespace

TEST(FrameTimeWatch, TripsOnceAWindowOfLongFramesHasRunAndAgainAfterAnotherWindow) {
    FrameTimeWatch w;  // 3 s, 20 ms
    // Frames of 1/32 s (exact in binary): 96 of them make the first 3 s, 192 the next.
    EXPECT_EQ(feed(w, 6.5f, 1 / 32.0f), (std::vector<int>{95, 191}));
}

TEST(FrameTimeWatch, NeverTripsOnFramesInBudgetOrAFewLongOnes) {
    struct Case {
        const char* what;
        std::vector<float> pattern;  // repeated for 10 s
    };
    const Case cases[] = {
        {"steady 60 fps", {1 / 60.0f}},
        {"just in budget", {0.0199f}},
        {"one long frame of ten", {0.016f, 0.016f, 0.016f, 0.016f, 0.016f, 0.016f, 0.016f, 0.016f, 0.016f, 0.2f}},
        {"a long frame every other frame", {0.016f, 0.03f, 0.016f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameTimeWatch w;
        float fed = 0;
        bool tripped = false;
        for (size_t i = 0; fed < 10; ++i) {
            const float t = c.pattern[i % c.pattern.size()];
            tripped = w.add(t) || tripped;
            fed += t;
        }
        EXPECT_FALSE(tripped);
    }
}

TEST(FrameTimeWatch, OneHitchOfSecondsDoesNotTripIt) {
    FrameTimeWatch w;
    EXPECT_FALSE(w.add(5.0f)) << "a scene load: one frame, whatever its length";
    EXPECT_TRUE(feed(w, 6, 1 / 60.0f).empty());
    FrameTimeWatch few;
    few.windowSeconds = 0.1f;
    EXPECT_TRUE(feed(few, 0.3f, 0.04f).empty()) << "under leastFrames frames: no verdict yet";
    EXPECT_EQ(feed(few, 0.1f, 0.04f).size(), 1u);
}

TEST(FrameTimeWatch, ARestartForgetsTheFramesGatheredSoFar) {
    FrameTimeWatch w;
    feed(w, 2.9f, 0.04f);
    w.restart();
    EXPECT_TRUE(feed(w, 2.9f, 0.04f).empty()) << "2.9 s since the restart: no window yet";
    EXPECT_EQ(feed(w, 0.2f, 0.04f).size(), 1u);
}

TEST(FrameTimeWatch, NonsenseTimesCountAsNothing) {
    FrameTimeWatch w;
    for (float t : {-1.0f, NAN, INFINITY}) EXPECT_FALSE(w.add(t));
    EXPECT_TRUE(feed(w, 2.9f, 0.04f).empty()) << "they added no time to the window";
}
