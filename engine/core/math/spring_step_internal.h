#pragma once
#include <algorithm>

namespace engine {

// One step of the critically damped spring that Mathf::smoothDamp and Vector3::smoothDamp share,
// so the two move alike: the spring's rate for the smoothing time, and the share of the motion
// one step keeps (a cubic fit of exp(-x), close for the small steps a frame takes).
struct SpringStep {
    float smoothTime;  // raised to at least 0.0001 s: a zero time would divide by zero
    float omega;
    float decay;

    static SpringStep of(float smoothTime, float deltaTime) {
        const float time = std::max(0.0001f, smoothTime);
        const float omega = 2.0f / time;
        const float x = omega * deltaTime;
        return {time, omega, 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x)};
    }
};

}  // namespace engine
