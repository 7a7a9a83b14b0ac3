/*
 * Appends markers to the frame's list; a sphere stores its center as `end` too, a line radius 0.
 */
#include "engine/core/debug_shapes.h"

namespace engine {

void DebugShapes::sphere(Vector3 center, float radius, Color color) {
    shapes_.push_back({DebugShape::Kind::Sphere, center, center, radius, color});
}

void DebugShapes::line(Vector3 from, Vector3 to, Color color) {
    shapes_.push_back({DebugShape::Kind::Line, from, to, 0, color});
}

}  // namespace engine
