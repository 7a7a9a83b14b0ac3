// The human pace: late to react, limited in its turn, and off the point by an error that shrinks
// as the hold steadies, so far shots miss more than near ones.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/mathf.h"
#include "game/bot/human_aim.h"

namespace {

constexpr float kFrame = 1.0f / 60;

/// Aims from 20 degrees off until the hold is steady and its error small enough for a person
/// to fire (as the bot fires by hand), and gives the angle off the point then.
HumanAim::Angles firstShot(HumanAim& aim) {
    HumanAim::Angles view{20, 5};
    for (int frame = 0; frame < 600; ++frame) {
        view = aim.aim(view, {0, 0}, false, kFrame);
        if (aim.steady() && aim.error() <= 0.6f) break;
    }
    return view;
}

}  // namespace

TEST(HumanAim, WaitsItsReactionTimeThenTurnsNoFasterThanItsRate) {
    HumanAim aim(7);
    HumanAim::Angles view{90, 0};
    for (int frame = 0; frame < 14; ++frame) {  // 0.23 s: not yet
        view = aim.aim(view, {0, 0}, false, kFrame);
        EXPECT_EQ(view.yaw, 90) << "frame " << frame;
    }
    float turned = 0;
    for (int frame = 0; frame < 30; ++frame) {
        const HumanAim::Angles next = aim.aim(view, {0, 0}, false, kFrame);
        const float step = std::abs(engine::Mathf::deltaAngle(view.yaw, next.yaw));
        EXPECT_LE(step, 180 * kFrame + 1e-3f);
        turned += step;
        view = next;
    }
    EXPECT_GT(turned, 60) << "it does turn once it has reacted";
    aim.lose();
    const HumanAim::Angles held = aim.aim(view, {45, 0}, false, kFrame);
    EXPECT_EQ(held.yaw, view.yaw) << "a new sighting waits again";
}

TEST(HumanAim, ItsErrorShrinksWhileTheHoldIsSteady) {
    HumanAim aim(3);
    HumanAim::Angles view{30, 0};
    for (int frame = 0; frame < 60; ++frame) view = aim.aim(view, {0, 0}, false, kFrame);
    const float early = aim.error();
    for (int frame = 0; frame < 180; ++frame) view = aim.aim(view, {0, 0}, false, kFrame);
    EXPECT_LT(aim.error(), early);
    EXPECT_LT(aim.error(), 0.5f);
    EXPECT_LT(std::hypot(view.yaw, view.pitch), 0.6f) << "it holds near the point";
}

TEST(HumanAim, FarShotsMissMoreThanNearOnes) {
    // A deer's vitals and body from the side: a 0.5 m by 0.6 m target round the aim point.
    struct Case {
        float metres;
        float minRate, maxRate;
    };
    const Case cases[] = {{30, 0.6f, 1.0f}, {80, 0.1f, 0.5f}, {150, 0.0f, 0.2f}};
    float previous = 2;
    for (const Case& c : cases) {
        int hits = 0;
        constexpr int kTries = 200;
        for (int seed = 1; seed <= kTries; ++seed) {
            HumanAim aim(static_cast<std::uint64_t>(seed));
            const HumanAim::Angles off = firstShot(aim);
            const float across = std::tan(off.yaw * engine::Mathf::kDeg2Rad) * c.metres;
            const float up = std::tan(off.pitch * engine::Mathf::kDeg2Rad) * c.metres;
            hits += std::abs(across) <= 0.25f && std::abs(up) <= 0.3f;
        }
        const float rate = static_cast<float>(hits) / kTries;
        EXPECT_GE(rate, c.minRate) << c.metres << " m";
        EXPECT_LE(rate, c.maxRate) << c.metres << " m";
        EXPECT_LT(rate, previous) << c.metres << " m: the hit rate falls with the distance";
        previous = rate;
    }
}

TEST(HumanAim, TheSameSeedAimsTheSameWay) {
    HumanAim a(11), b(11), c(12);
    HumanAim::Angles va{10, 2}, vb{10, 2}, vc{10, 2};
    for (int frame = 0; frame < 120; ++frame) {
        va = a.aim(va, {0, 0}, false, kFrame);
        vb = b.aim(vb, {0, 0}, false, kFrame);
        vc = c.aim(vc, {0, 0}, false, kFrame);
    }
    EXPECT_EQ(va.yaw, vb.yaw);
    EXPECT_EQ(va.pitch, vb.pitch);
    EXPECT_NE(va.yaw, vc.yaw);
}
