#pragma once
#include <string>

#include "engine/core/component.h"

/// Plays the clip of the animation state machine's current state on the clip player of the same
/// object whenever the state changes, so the events of those clips (a deer's kick in its hit
/// reaction) fire while the state machine decides what the animal shows. Runs after the
/// animation step of the frame; the new clip starts moving from the next frame.
class AnimatorClipSync : public engine::Behavior {
public:
    void onEnable() override;
    void onLateFrame() override;

private:
    std::string shownState_;
};
