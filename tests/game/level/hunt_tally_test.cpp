/*
 * Feeds a tally with shots and hits by hand and checks its counts and debrief lines. Three shots
 * with two hits give 66.7, shown as 67 %, and 31.6 m is shown as 32 m. The 90 m hit has no open
 * shot, so it changes neither the hits nor the longest distance.
 */
#include <gtest/gtest.h>

#include "game/level/hunt_tally.h"

TEST(HuntTally, AShotCountsOneHitUnderTheFirstBodyPartItMet) {
    HuntTally tally;
    tally.recordShot();
    tally.recordHit("Vitals", 31.6f);
    tally.recordHit("Body", 31.6f);  // a second pellet of the same shell
    tally.recordShot();              // a miss
    tally.recordShot();
    tally.recordHit("Head", 12);
    tally.recordHit("Legs", 90);  // no shot left it
    EXPECT_EQ(tally.shots(), 3);
    EXPECT_EQ(tally.hits(), 2);
    EXPECT_EQ(tally.hitsIn(HuntTally::Zone::Vitals), 1);
    EXPECT_EQ(tally.hitsIn(HuntTally::Zone::Body), 0);
    EXPECT_EQ(tally.hitsIn(HuntTally::Zone::Legs), 0);
    EXPECT_EQ(tally.accuracyPercent(), 67);
    EXPECT_EQ(tally.debrief()[0], "Shots 3   Hits 2   Accuracy 67 %");
    EXPECT_EQ(tally.debrief()[1], "Longest 32 m   Vitals 1   Headshots 1");
    EXPECT_EQ(HuntTally().debrief()[0], "Shots 0   Hits 0   Accuracy 0 %");
}
