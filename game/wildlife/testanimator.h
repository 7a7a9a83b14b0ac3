#pragma once
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

/// Drives an animation state machine from the keyboard while trying out its states: A, B and C
/// set "move" to 1, 2 and 3 (the last held of them wins).
class Testanimator : public engine::Behavior {
public:
    void onStart() override;
    void onFrame() override;

private:
    engine::Handle<engine::Animator> anime;
};
