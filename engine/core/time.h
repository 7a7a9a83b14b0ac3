#pragma once
#include <cstdint>

namespace engine {

/// The clock every component reads. Written only by the runtime, once per frame.
struct Time {
    float timeScale = 1.0f;
    /// Scaled seconds of this frame (the fixed step while fixed steps run).
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float smoothDeltaTime = 0;
    /// Fixed step length in scaled seconds.
    float fixedDeltaTime = 0.02f;
    /// Longest unscaled frame time counted; a longer frame is cut to it.
    float maximumDeltaTime = 1.0f / 3.0f;
    /// Scaled seconds since start.
    double time = 0;
    double unscaledTime = 0;
    double sceneLoadTime = 0;
    uint64_t frameCount = 0;
    bool inFixedStep = false;

    double timeSinceLevelLoad() const { return time - sceneLoadTime; }
};

}  // namespace engine
