#pragma once

namespace engine {

class Runtime;

/// A service the runtime steps each frame (physics, navigation, input, audio, rendering).
/// Each hook runs at its place in the frame order; the default does nothing.
class System {
public:
    virtual ~System() = default;
    /// Input phase, first in the frame.
    virtual void onInput(Runtime&) {}
    /// After the components' fixed-step hooks, once per fixed step (physics).
    virtual void onFixedStep(Runtime&, float /*stepSeconds*/) {}
    /// After the frame hooks and before the routine phase (agents, animation).
    virtual void onFrame(Runtime&) {}
    /// After the late frame hooks (drawing, sound mixing).
    virtual void onRender(Runtime&) {}
    /// When a scene is about to be replaced, before its entities are destroyed.
    virtual void onSceneUnload(Runtime&) {}
};

}  // namespace engine
