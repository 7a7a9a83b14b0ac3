#pragma once
#include <cstdint>

#include "engine/core/random.h"

/// The figures of a person's pace.
struct HumanPace {
    float reactionSeconds = 0.25f;
    /// Degrees a second.
    float turnRate = 180;
    float zoomedTurnRate = 90;
    /// Degrees off the point after a long steady hold, and right after moving.
    float restError = 0.3f;
    float movedError = 2.0f;
    /// Seconds over which the error falls from the moved to the rest figure (to 1/e).
    float settleSeconds = 0.5f;
    /// Seconds between two turns of the error's wander.
    float wanderSeconds = 0.35f;
    /// A hold is steady after this long with the view on its aim (within `steadyGap` degrees),
    /// following a moving target as well as a still one.
    float steadySeconds = 0.35f;
    float steadyGap = 0.25f;
};

/// How a person's view comes onto a point and holds it: it starts to turn only `reactionSeconds`
/// after the target comes into view, turns at most `turnRate` degrees a second (`zoomedTurnRate`
/// while zoomed), and settles off the point by an error that is large just after the view moved
/// and shrinks while the hold stays steady, wandering slowly as a held weapon does. Seeded: the
/// same seed and the same frames give the same view.
class HumanAim {
  public:
    struct Angles {
        float yaw = 0;
        float pitch = 0;
    };

    explicit HumanAim(std::uint64_t seed, HumanPace pace = {});

    /// The view's angles for a frame of `seconds`, from `now` towards `wanted` (degrees).
    Angles aim(Angles now, Angles wanted, bool zoomed, float seconds);
    /// The view's angles for a frame of `seconds` while walking: the turn is limited, the hold
    /// unsettled, and the next target waits the reaction time again.
    Angles turn(Angles now, Angles wanted, float seconds);
    /// The target went out of view or changed: the next aim waits the reaction time.
    void lose();
    /// The hold has been steady long enough for a person to squeeze the trigger.
    bool steady() const { return steadyFor_ >= pace_.steadySeconds; }
    /// Degrees the aim is off the point now.
    float error() const;

  private:
    Angles limitTurn(Angles now, Angles to, float rate, float seconds);
    void wander(float seconds);

    HumanPace pace_;
    engine::Random random_;
    float seenFor_ = 0;
    bool seen_ = false;
    float steadyFor_ = 0;
    float wanderFor_ = 0;
    Angles offset_;
    Angles offsetGoal_;
};
