/*
 * Checks the flight trigger in a single probe run over four distances, so each state carries on
 * from the one before.
 */
#include <gtest/gtest.h>

#include "game/wildlife/deer_world.h"
#include "game/wildlife/testing_probe.h"

namespace {

using FlightTriggerTest = gametest::DeerWorld;

}  // namespace

TEST_F(FlightTriggerTest, TheFlightStartsAtTenMetresOnceAndIsNeverArmedAgain) {
    const std::vector<gametest::FlightState> s =
        gametest::approachFlightTrigger(world.rt, *playerObject, {10.01f, 10.0f, 30.0f, 5.0f});
    ASSERT_EQ(s.size(), 4u);
    EXPECT_TRUE(s[0].armed) << "just beyond 10 m";
    EXPECT_FALSE(s[0].onFlightPath);

    EXPECT_FALSE(s[1].armed) << "at exactly 10 m";
    EXPECT_EQ(s[1].response, 3);
    EXPECT_EQ(s[1].speed, 4);
    EXPECT_TRUE(s[1].onFlightPath);
    EXPECT_EQ(s[1].targetWaypoint, 0) << "it goes to the path's start first";

    // At 30 m the player is well out of range, which would re-arm a trigger that could be; the
    // return to 5 m would then set it off again.
    for (size_t i = 2; i < s.size(); ++i) {
        EXPECT_FALSE(s[i].armed);
        EXPECT_TRUE(s[i].onFlightPath);
        EXPECT_EQ(s[i].targetWaypoint, 0) << "coming near again does not restart the flight";
    }
}
