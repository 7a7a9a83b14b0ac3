/*
 * Once the reaction time has passed, each aim() call moves a wandering offset, turns towards the
 * wanted angles plus that offset, and updates the steady time. That time feeds back through
 * error() into the size of later offsets, so a hold tightens as it lasts. turn() clears both
 * timers.
 */
#include "game/bot/human_aim.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/mathf.h"

using engine::Mathf;

HumanAim::HumanAim(std::uint64_t seed, HumanPace pace) : pace_(pace), random_(seed) {}

float HumanAim::error() const {
    // At the default pace this is 2.0 degrees at first, about 0.93 after 0.5 steady seconds, and
    // nears 0.3.
    return pace_.restError + (pace_.movedError - pace_.restError) * std::exp(-steadyFor_ / pace_.settleSeconds);
}

void HumanAim::lose() {
    seen_ = false;
    seenFor_ = 0;
}

HumanAim::Angles HumanAim::aim(Angles now, Angles wanted, bool zoomed, float seconds) {
    if (!seen_) {
        seen_ = true;
        seenFor_ = 0;
    }
    seenFor_ += seconds;
    if (seenFor_ < pace_.reactionSeconds) return now;
    wander(seconds);
    const Angles to{wanted.yaw + offset_.yaw, wanted.pitch + offset_.pitch};
    const Angles next = limitTurn(now, to, zoomed ? pace_.zoomedTurnRate : pace_.turnRate, seconds);
    // Measured to the offset point, not the wanted one, so the deliberate error doesn't itself
    // count as unsteady.
    const float gap = std::hypot(Mathf::deltaAngle(next.yaw, to.yaw), to.pitch - next.pitch);
    if (gap > pace_.steadyGap) {
        steadyFor_ = 0;
    } else {
        steadyFor_ += seconds;
    }
    return next;
}

HumanAim::Angles HumanAim::turn(Angles now, Angles wanted, float seconds) {
    lose();
    steadyFor_ = 0;
    return limitTurn(now, wanted, pace_.turnRate, seconds);
}

HumanAim::Angles HumanAim::limitTurn(Angles now, Angles to, float rate, float seconds) {
    const float dYaw = Mathf::deltaAngle(now.yaw, to.yaw);
    const float dPitch = to.pitch - now.pitch;
    const float length = std::hypot(dYaw, dPitch);
    const float step = rate * seconds;
    // Also keeps a zero length from the division below. Adding dYaw takes the short way round:
    // from 350 to 10 the yaw becomes 370, not a jump back.
    if (length <= step || length <= 0) return {now.yaw + dYaw, to.pitch};
    const float k = step / length;
    return {now.yaw + dYaw * k, now.pitch + dPitch * k};
}

void HumanAim::wander(float seconds) {
    wanderFor_ -= seconds;
    if (wanderFor_ <= 0) {
        wanderFor_ = pace_.wanderSeconds;
        const float angle = random_.range(0.0f, 2 * Mathf::kPi);
        const float size = error() * random_.range(0.5f, 1.0f);
        offsetGoal_ = {std::cos(angle) * size, std::sin(angle) * size};
    }
    // The hold drifts towards its next offset rather than jumping there.
    const float k = std::min(1.0f, seconds / pace_.wanderSeconds);
    offset_.yaw += (offsetGoal_.yaw - offset_.yaw) * k;
    offset_.pitch += (offsetGoal_.pitch - offset_.pitch) * k;
}
