#pragma once
#include <vector>

#include "engine/core/math/color.h"
#include "engine/core/math/vector3.h"
#include "engine/core/system.h"

namespace engine {

/// One developer's marker in the world: a wire sphere, or a line from `center` to `end`.
struct DebugShape {
    enum class Kind { Sphere, Line };
    Kind kind = Kind::Sphere;
    Vector3 center;
    /// The line's far end (lines only).
    Vector3 end;
    /// Metres (spheres only).
    float radius = 0;
    Color color = Color::white();
};

/// The frame's debug shapes: components add spheres and lines during the frame, a renderer's
/// debug overlay draws them in its render hook, and the next frame's input phase clears them.
/// Without this system in the runtime nothing is drawn and adding costs nothing. Game thread only.
class DebugShapes : public System {
public:
    /// Adds a wire sphere of `radius` metres at `center` for this frame.
    void sphere(Vector3 center, float radius, Color color);
    /// Adds a line between two world points for this frame.
    void line(Vector3 from, Vector3 to, Color color);
    /// The shapes added since this frame's input phase, in the order they were added.
    const std::vector<DebugShape>& shapes() const { return shapes_; }

    /// Clears the previous frame's shapes.
    void onInput(Runtime&) override { shapes_.clear(); }

private:
    std::vector<DebugShape> shapes_;
};

}  // namespace engine
