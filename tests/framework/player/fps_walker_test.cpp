/*
 * Puts the player's walker through its movement in a physics world supplied by the shared fixture,
 * whose helpers hold the stick, press buttons and run time forward. Input goes in, frames are
 * stepped, and the walker's public state, its position and the fake player's damage are read back.
 * Gaits and trees run from tables; jumps, falls, leaning, sprinting and stance have tests of their
 * own.
 */
#include "framework/player/fps_walker.h"

#include <gtest/gtest.h>

#include "tests/framework/player/walker_fixture.h"

using namespace engine;
using namespace walker_fixture;

namespace {

TEST_F(WalkerTest, StandsOnTheGround) {
    EXPECT_TRUE(walker->grounded);
    EXPECT_FALSE(walker->jumping);
    EXPECT_FLOAT_EQ(walker->fallingDistance, 0);
    // The position is the middle of the capsule, so on the ground it is half the capsule's height
    // up.
    EXPECT_NEAR(position().y, walker->capsuleHeight() / 2, 0.05f);
}

struct GaitCase {
    const char* name;
    float x, y;
    bool sprint;
    const char* stanceButton;  // pressed once before moving, or null
    float moveSpeedMult;
    float speed;  // metres per second once up to speed
};
// Tests are listed by their case, not by the bytes of it.
void PrintTo(const GaitCase& c, std::ostream* os) {
    *os << c.name;
}

class WalkerGaitTest : public WalkerTest, public ::testing::WithParamInterface<GaitCase> {};

TEST_P(WalkerGaitTest, MovesAtItsSpeed) {
    const GaitCase& c = GetParam();
    if (c.stanceButton) press(c.stanceButton);
    // Gives the stance change time to finish before the speed is measured.
    run(0.5f);
    walker->moveSpeedMult = c.moveSpeedMult;
    hold(c.x, c.y, c.sprint);
    run(0.5f);  // up to speed
    EXPECT_NEAR(groundSpeedOver(1), c.speed, 0.1f);
    EXPECT_EQ(walker->sprintActive, c.sprint);
    EXPECT_TRUE(walker->grounded);
}

// Backward, strafe, crouch and prone are 0.6, 0.8, 0.5 and 0.2 of the walking speed of 4. The
// diagonal 3.62 is 4 forward and 3.2 sideways, each scaled by 0.707: the root of 8 + 5.12. A stick
// at 0.05 counts as rest and gives no movement.
INSTANTIATE_TEST_SUITE_P(Gaits, WalkerGaitTest,
                         ::testing::Values(GaitCase{"Walk", 0, 1, false, nullptr, 1, 4},
                                           GaitCase{"WalkDiagonal", 1, 1, false, nullptr, 1, 3.62f},
                                           GaitCase{"Backward", 0, -1, false, nullptr, 1, 2.4f},
                                           GaitCase{"Strafe", 1, 0, false, nullptr, 1, 3.2f},
                                           GaitCase{"Sprint", 0, 1, true, nullptr, 1, 6.5f},
                                           GaitCase{"Crouched", 0, 1, false, "Crouch", 1, 2},
                                           GaitCase{"Prone", 0, 1, false, "Prone", 1, 0.8f},
                                           GaitCase{"BulletTimeWalk", 0, 1, false, nullptr, 2, 8},
                                           GaitCase{"StickAtRest", 0.05f, 0.05f, false, nullptr, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WalkerTest, WalksWhereTheViewLooks) {
    // Dividing by the sensitivity makes this one frame's turn 90 degrees, from +z to +x. The axis
    // is then zeroed, or the view would go on turning.
    input->setAxis("Mouse X", 90 / look->sensitivity);
    rt.step(kFrame);
    input->setAxis("Mouse X", 0);
    hold(0, 1);
    run(1);
    Vector3 p = position();
    EXPECT_GT(p.x, 2.5f);
    EXPECT_NEAR(p.z, 0, 0.1f);
}

TEST_F(WalkerTest, SprintStopsWhenCancelledAndWaitsForTheButtonAgain) {
    hold(0, 1, true);
    run(0.5f);
    ASSERT_TRUE(walker->sprintActive);
    // The button stays held, so the sprint must not pick up again by itself.
    walker->cancelSprint = true;
    run(0.5f);
    EXPECT_FALSE(walker->sprintActive);
    // The stop came half a second ago; 0.02 s allows for about one frame.
    EXPECT_NEAR(walker->sprintStopTime, rt.time().time - 0.5, 0.02);
    EXPECT_NEAR(groundSpeedOver(0.5f), 4, 0.1f);
    // One frame with the button up is what lets the next press start a sprint.
    hold(0, 1, false);
    rt.step(kFrame);
    hold(0, 1, true);
    run(0.5f);
    EXPECT_TRUE(walker->sprintActive);
}

TEST_F(WalkerTest, JumpsAboutAMetreAndLandsAgain) {
    float standY = position().y;
    press("Jump");
    EXPECT_FALSE(walker->grounded);
    EXPECT_TRUE(walker->jumping);
    float highest = standY;
    bool fellAfterTheTop = false;
    // Two seconds at most, so a walker that never lands fails below instead of looping for ever.
    for (int i = 0; i < 120 && !walker->grounded; ++i) {
        rt.step(kFrame);
        highest = std::max(highest, position().y);
        if (!walker->grounded && walker->fallingDistance > 0) fellAfterTheTop = true;
        // A hop never counts as landed before it is down: the camera waits for it.
        if (!walker->grounded) {
            EXPECT_TRUE(walker->jumping);
        }
    }
    EXPECT_NEAR(highest - standY, 1.0f, 0.1f);
    EXPECT_TRUE(fellAfterTheTop);
    EXPECT_TRUE(walker->grounded);
    EXPECT_FALSE(walker->jumping);
    EXPECT_FLOAT_EQ(walker->fallingDistance, 0);
    EXPECT_NEAR(position().y, standY, 0.05f);
    EXPECT_TRUE(player->calls.empty());  // a hop does not hurt
}

struct FallCase {
    float height;
    float damage;
};

TEST_F(WalkerTest, FallsMeasureTheirDistanceAndLongOnesHurt) {
    // Damage is 6 for each metre beyond 5.5, so 3 m costs nothing and 10 m costs 4.5 * 6 = 27.
    const FallCase cases[] = {{3, 0}, {10, (10 - 5.5f) * 6}};
    for (const FallCase& c : cases) {
        player->calls.clear();
        player->damageTaken = 0;
        // The box is 1 m thick around its centre, so its top lies at exactly the case's height.
        Entity& ledge = addBox("ledge", {0, c.height - 0.5f, 50}, {4, 1, 4});
        walker->teleport({0, c.height + 1, 50}, 0);
        run(0.5f);
        ASSERT_TRUE(walker->grounded);
        hold(0, 1);
        float deepest = 0;
        bool wasAirborne = false;
        // The walker starts on the ledge, grounded, so landing counts only after it has been in
        // the air.
        for (int i = 0; i < 300 && !(wasAirborne && walker->grounded); ++i) {
            rt.step(kFrame);
            wasAirborne = wasAirborne || !walker->grounded;
            // The distance returns to 0 on landing, so the largest value has to be kept while
            // falling.
            deepest = std::max(deepest, walker->fallingDistance);
        }
        hold(0, 0);
        // The last frame of the fall and the rounded capsule rolling off the edge are not counted.
        EXPECT_NEAR(deepest, c.height, 0.5f) << c.height << " m";
        EXPECT_FALSE(walker->jumping);
        EXPECT_FLOAT_EQ(walker->fallingDistance, 0);
        // A tolerance of 3 is half a metre of fall at 6 a metre, the same slack as the distance
        // has.
        EXPECT_NEAR(player->damageTaken, c.damage, 3) << c.height << " m";
        rt.destroy(ledge);
        // Lets the removal take effect before the next case builds its ledge in the same spot.
        rt.step(kFrame);
    }
}

struct TreeCase {
    const char* name;
    bool playerCollidesWithItsLayer;
};
void PrintTo(const TreeCase& c, std::ostream* os) {
    *os << c.name;
}

class WalkerTreeTest : public WalkerTest, public ::testing::WithParamInterface<TreeCase> {};

TEST_P(WalkerTreeTest, ATreeStopsTheWalkerUnlessItsLayerIsIgnored) {
    const TreeCase& c = GetParam();
    // The last argument says whether to ignore the pair, hence the negation.
    world->ignoreLayerCollision(kPlayerLayer, kBrushLayer, !c.playerCollidesWithItsLayer);
    addBox("tree", {0, 2, 3}, {0.6f, 4, 0.6f}, kBrushLayer);
    hold(0, 1);
    run(2);
    float z = position().z;
    if (c.playerCollidesWithItsLayer) {
        // The near face of the trunk is at z = 2.7, and the walker's centre stops one capsule
        // radius before it.
        EXPECT_LT(z, 3 - 0.3f - walker->capsuleRadius + 0.05f);
        EXPECT_GT(z, 2);
        EXPECT_LT(walker->horizontalSpeed(), 0.5f);  // pressing into the trunk, not walking
    } else {
        // 2 s at 4 m/s, less the ramp up to speed.
        float ramp = walker->walkSpeed / walker->acceleration;
        // Reaching speed v takes v / a seconds, and even acceleration covers half the distance of
        // full speed in that time, so v * ramp / 2 is lost.
        EXPECT_NEAR(z, 2 * walker->walkSpeed - walker->walkSpeed * ramp / 2, 0.1f);
    }
}

INSTANTIATE_TEST_SUITE_P(Trees, WalkerTreeTest,
                         ::testing::Values(TreeCase{"Solid", true}, TreeCase{"IgnoredLayer", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WalkerTest, CannotStandUpUnderALowRoof) {
    press("Crouch");
    run(0.2f);
    ASSERT_TRUE(walker->crouched);
    // Its underside is at 1.4 m, and it is added once the walker is already crouched beneath it.
    addBox("roof", {0, 1.5f, 0}, {4, 0.2f, 4});
    // This press asks to stand up; for lack of headroom the crouch and its capsule height must
    // remain.
    press("Crouch");
    EXPECT_TRUE(walker->crouched);
    EXPECT_FLOAT_EQ(walker->capsuleHeight(), walker->crouchHeight);
}

TEST_F(WalkerTest, LeansSidewaysAndMovesTheLeanObject) {
    Entity& lean = rt.createEntity("lean", &playerObj->transform());
    walker->leanObj = &lean;
    input->setButton("Lean Right", true);
    // Long enough for the lean to reach its full amount; the same wait after release brings it
    // back to 0.
    run(0.5f);
    EXPECT_FLOAT_EQ(walker->leanAmt, 1);
    EXPECT_FLOAT_EQ(walker->leanPos, walker->leanDistance);
    EXPECT_FLOAT_EQ(lean.transform().localPosition().x, walker->leanDistance);
    input->setButton("Lean Right", false);
    run(0.5f);
    EXPECT_FLOAT_EQ(walker->leanAmt, 0);
    EXPECT_FLOAT_EQ(walker->leanPos, 0);
}

TEST_F(WalkerTest, StampsTheDropTimeWhenACarriedObjectIsLetGo) {
    walker->holdingObject = true;
    run(0.5f);
    // Still negative, the value before any drop, since carrying an object does not stamp a time.
    EXPECT_LT(walker->dropTime, 0);
    walker->holdingObject = false;
    // The stamp comes in the first frame that finds the object let go, so one step is enough.
    rt.step(kFrame);
    EXPECT_NEAR(walker->dropTime, rt.time().time, 1e-4);
}

TEST_F(WalkerTest, ADeadPlayerStopsWalking) {
    hold(0, 1);
    run(0.5f);
    // The stick is still held forward, so the halt must come from the walker noticing the lost hit
    // points.
    player->hitPoints = 0;
    run(0.5f);
    EXPECT_NEAR(groundSpeedOver(0.5f), 0, 0.05f);
    EXPECT_FLOAT_EQ(walker->inputY, 0);
}

}  // namespace
